/*
 * Sets up what the scene tests run against and the objects they compare. The fixture installs a
 * recording renderer with a scene graph on it, and its queries read the recorded calls back as
 * indices and matrices. The font fixture encodes its fields into font bytes, kept in memory or
 * written to disk. The seeded node builders rest on two helpers: SeedNode fills the part common to
 * nodes, and LoadTail reaches fields without a setter through the end of a stored form. Where both
 * are used, LoadTail runs first, while the object is still new.
 */
#include "scene/tests/Scene_TestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Core_File.h"
#include "core/testing/Core_StoredForm.h"
#include "platform/PAL_FileSystem.h"

namespace SceneTest {

namespace {
Renderer::RenderingParameters WindowParameters()
{
    Renderer::RenderingParameters parameters;
    parameters.width = 1280;
    parameters.height = 720;
    return parameters;
}
} // namespace

SceneFixture::SceneFixture() : renderer(LUD_NEW Renderer::RecordingRenderer(WindowParameters()))
{
    renderer->Install();
    graph = LUD_NEW Engine::SceneGraph(renderer.Get());
    // One viewport, made current, so the first viewport is also the last one, where the render
    // queue draws and empties its HUD items.
    graph->SetViewportCount(1);
    graph->SetCurrentViewport(0);
}

SceneFixture::~SceneFixture()
{
    // The graph was built on a bare pointer to the renderer, so it goes first, while that renderer
    // is still installed and alive; the fixture's own handle lets go of the renderer only after
    // this body.
    graph.Reset();
    Renderer::SetRenderer(nullptr);
}

int SceneFixture::FindCall(const std::string& name, int from) const
{
    // `from` must not be negative, as it becomes an index; one past the end simply gives -1. To
    // find the next call of the same name, pass the last result plus one.
    const auto& calls = renderer->GetCalls();
    for (int i = from; i < static_cast<int>(calls.size()); ++i) {
        if (calls[static_cast<size_t>(i)].name == name) return i;
    }
    return -1;
}

std::vector<Math::Matrix4> SceneFixture::WorldsOfDraws() const
{
    std::vector<Math::Matrix4> worlds;
    Math::Matrix4 world;
    for (const auto& call : renderer->GetCalls()) {
        // The matrix carries over: set A, draw, draw, set B, draw gives A, A, B. A draw recorded
        // before any matrix was set gets a default-constructed one.
        if (call.name == "SetWorldMatrix") world = call.matrix;
        if (call.name == "DrawRange" || call.name == "Draw") worlds.push_back(world);
    }
    return worlds;
}

FontFixture::FontFixture()
{
    for (int i = 0; i < 96; ++i) {
        Engine::Glyph& g = glyphs[i];
        // Codes run from 32 to 127, one for each of the 96 glyphs.
        g.code = static_cast<int16_t>(32 + i);
        g.width = 10;
        g.advance = 12;
        g.height = 14;
        g.leftOffset = 2.0f;
        g.kerning = 0;
        g.topOffset = 3;
    }
}

std::vector<uint8_t> FontFixture::Bytes() const
{
    std::vector<uint16_t> name;
    // Letters repeat after 26, and a length of 3 gives a, b, c. The list stops at 1000 units and
    // is empty for a negative length, while the encoder still gets faceNameLength as it stands, so
    // a test can store a length that disagrees with the name.
    for (int32_t i = 0; i < faceNameLength && i < 1000; ++i) name.push_back(static_cast<uint16_t>('a' + i % 26));
    return Engine::EncodeFontFile(faceNameLength, name, metrics, glyphs);
}

std::string FontFixture::WriteTo(const std::string& folder, const std::string& name) const
{
    const std::string path = folder + "/" + name;
    const std::vector<uint8_t> bytes = Bytes();
    FILE* file = std::fopen((path + ".fbf").c_str(), "wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

Engine::BitmapFont* MakeFontWithoutContext(const Core::String& name)
{
    return LUD_NEW Engine::BitmapFont(name, MakeTexture(256, 256));
}

namespace {

// Sixteen values of their own, none 0 or 1, counting up from `first`.
Math::Matrix4 CountingMatrix(float first)
{
    Math::Matrix4 m;
    // From 20 the entries run 20.25 to 35.25, so starting points 20 apart never share a value.
    for (int i = 0; i < 16; ++i) m[i] = first + static_cast<float>(i) + 0.25f;
    return m;
}

// The reserved flag has no setter: only a derived class reaches it.
struct NodeFields : Engine::Node {
    // Naming the member through the derived class is what grants access; the resulting member
    // pointer belongs to Engine::Node and so works on any node, without a cast.
    static void SetReserved(Engine::Node& node, bool reserved) { node.*&NodeFields::m_reserved = reserved; }
};

// Fields only a stored form sets (kept and stored, read by nothing) are set by loading the form of a
// new object with their bytes, `tail`, in place of the last ones.
template <class T>
void LoadTail(T& object, const std::vector<uint8_t>& tail)
{
    std::vector<uint8_t> form = CoreTesting::StoredForm(object);
    // The tail must match the last stored fields in order and size and be no longer than the form,
    // since the copy starts that many bytes before its end.
    std::copy(tail.begin(), tail.end(), form.end() - static_cast<std::ptrdiff_t>(tail.size()));
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    object.Load(in);
    EXPECT_FALSE(in.Failed());
}

} // namespace

void SeedNode(Engine::Node& node, int seed, const char* name)
{
    const bool odd = seed == 1;
    node.SetWorldMatrix(CountingMatrix(20.0f * static_cast<float>(seed)));
    Engine::NodePtr holder(LUD_NEW Engine::Node());
    // One node serves as both parent, passed as a bare pointer, and attached object, passed as a
    // counted handle.
    holder->SetName(Core::String("holder ") + name);
    node.SetParent(holder.Get());
    node.SetAttachedObject(Core::SmartPointer<Core::Object>(holder.Get()));
    NodeFields::SetReserved(node, odd);
    node.SetContributesToParent(!odd);
    node.ShowBoundingVolume(odd, false);
    node.SetVisible(!odd, false);
    node.SetHUDObject(odd);
    node.SetName(Core::String(name) + " " + std::to_string(seed));
}

Core::SmartPointer<Engine::Group> SeededGroup(int seed)
{
    Core::SmartPointer<Engine::Group> group(LUD_NEW Engine::Group());
    SeedNode(*group, seed, "group");
    // Seed 1 gets "child 10" and "child 11", seed 2 "child 20" to "child 22", so the child counts
    // differ too.
    for (int i = 0; i < seed + 1; ++i) {
        Engine::NodePtr child(LUD_NEW Engine::Node());
        child->SetName(Core::String("child ") + std::to_string(10 * seed + i));
        child->SetWorldMatrix(CountingMatrix(200.0f + 20.0f * static_cast<float>(i)));
        group->AddChild(child);
    }
    return group;
}

Core::SmartPointer<Engine::TransformationGroup> SeededTransformationGroup(int seed, bool storedMatrices)
{
    Core::SmartPointer<Engine::TransformationGroup> group(LUD_NEW Engine::TransformationGroup());
    if (storedMatrices) {
        Core::MemoryFile tail;
        // Seed 1 stores matrices starting at 100.25 and 120.25, apart from its world at 20.25 and
        // its transformation at 80.25.
        Math::WriteMatrix4(tail, CountingMatrix(60.0f + 40.0f * static_cast<float>(seed)));
        Math::WriteMatrix4(tail, CountingMatrix(80.0f + 40.0f * static_cast<float>(seed)));
        LoadTail(*group, CoreTesting::BytesOf(tail));
    }
    SeedNode(*group, seed, "transformation group");
    for (int i = 0; i < seed; ++i) group->AddChild(Engine::NodePtr(LUD_NEW Engine::Node()));
    group->SetTransformation(CountingMatrix(40.0f + 40.0f * static_cast<float>(seed)));
    return group;
}

Core::SmartPointer<Engine::SpriteAnimation> SeededAnimation(int seed, int index)
{
    // Seed 1 with index 2 gives 12: "sheet 12.png", sizes 42 and 62, and a first frame of 14, 19
    // and 3.0.
    const int k = 10 * seed + index;
    std::vector<Engine::SpriteAnimation::Frame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({k + i + 2, k + i + 7, 0.25f * static_cast<float>(k + i)});
    Core::SmartPointer<Engine::SpriteAnimation> animation(LUD_NEW Engine::SpriteAnimation(
        MakeTexture(512, 256, ("sheet " + std::to_string(k) + ".png").c_str()), 30 + k, 50 + k, frames));
    animation->SetName(Core::String("animation ") + std::to_string(k));
    // Index 2 loops over frame 3 alone, the others over frames 1 to 3.
    animation->SetLoopStartingFrame(index == 2 ? 3 : 1);
    animation->SetLoopEndingFrame(3);
    return animation;
}

// Seed 1 pauses on frame 2 with time on its frame clock; seed 2 plays just past the end of its loop,
// which takes it back to frame 3.
Core::SmartPointer<Engine::Sprite> SeededSprite(int seed)
{
    const float s = static_cast<float>(seed);
    Core::SmartPointer<Engine::Sprite> sprite(
        LUD_NEW Engine::Sprite({SeededAnimation(seed, 0), SeededAnimation(seed, 1), SeededAnimation(seed, 2)}));
    SeedNode(*sprite, seed, "sprite");
    sprite->SetModulationColor(Math::Color(0.125f * s, 0.25f * s, 0.375f * s, 0.0625f * s));
    sprite->SetOpacity(0.75f / s);
    sprite->SetAnimationSpeed(0.5f + s);
    sprite->SetLoop(true);
    sprite->SetCurrentAnimationIndex(static_cast<uint32_t>(seed), true);
    if (seed == 1) {
        sprite->SetCurrentFrameIndex(2, false);
        sprite->SetPlaying(true);
        sprite->Animate(0.0625f);
        sprite->Pause();
        sprite->SetFlipVertical(true);
    } else {
        sprite->SetCurrentFrameIndex(3, false);
        sprite->SetPlaying(true);
        sprite->Animate(1000.0f);
        // Looping is switched off only after Animate, which needs it on to wrap back to frame 3;
        // the stored flag then differs from seed 1's.
        sprite->SetLoop(false);
        sprite->SetFlipHorizontal(true);
    }
    return sprite;
}

// The vector, the nearest-sampling flag and the four values after it end the form; only a stored
// form sets the vector and the four values.
Core::SmartPointer<Engine::Text> SeededText(int seed)
{
    const float s = static_cast<float>(seed);
    const bool odd = seed == 1;
    Core::SmartPointer<Engine::Text> text(LUD_NEW Engine::Text(Core::String("text ") + std::to_string(seed), odd));
    Core::MemoryFile tail;
    Math::WriteVector2D(tail, Math::Vector2D(3.5f * s, 4.5f * s));
    // The flag lies between values that only a form can set, so it has to be written as well, with
    // the same value the constructor got, or loading would change it.
    tail.WriteValue(odd);
    for (int i = 0; i < 4; ++i) tail.WriteValue(5.5f * s + static_cast<float>(i));
    LoadTail(*text, CoreTesting::BytesOf(tail));
    SeedNode(*text, seed, "text");
    const std::string font = "Seed" + std::to_string(seed);
    text->SetFont(Engine::BitmapFontPtr(
        MakeFontWithoutContext(PAL::GetDirectory() + "\\Resources\\Fonts\\" + font + "\\" + font)));
    text->SetColor(Math::Color(0.125f * s, 0.25f * s, 0.375f * s, 0.0625f * s));
    text->SetOpacity(0.75f / s);
    return text;
}

} // namespace SceneTest
