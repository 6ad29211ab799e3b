// Draws one frame of a small scene through the scene graph and the render queue and saves the
// window as a PNG:  scenedemo [output.png] [frames]
// Two viewports look at the same world: an animated sprite sheet, a particle burst, a circle and
// texts in the game's three fonts; a HUD title is drawn once over the whole window.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Core_Runtime.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "math/Math_Box.h"
#include "platform/PAL_FileSystem.h"
#include "render/Renderer_Frame.h"
#include "render/Renderer_IRenderer.h"
#include "scene/Engine_BitmapFont.h"
#include "scene/Engine_Camera.h"
#include "scene/Engine_Circle.h"
#include "scene/Engine_Group.h"
#include "scene/Engine_ParticleSystem.h"
#include "scene/Engine_SceneGraph.h"
#include "scene/Engine_Sprite.h"
#include "scene/Engine_Text.h"
#include "scene/Engine_Viewport.h"
#include "tools/common/Tools_DemoWindow.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// An 8-frame sheet of 64 x 64 cells in two rows: a ball that squashes as it lands. Frame row 0
// is the bottom strip of the image, so frames 0..3 sit in the lower row.
Renderer::DecodedImage MakeSheet()
{
    const int w = 256, h = 128;
    Renderer::DecodedImage sheet{w, h, Renderer::PixelBytes(static_cast<size_t>(w) * h * 4, 0)};
    for (int frame = 0; frame < 8; ++frame) {
        const int cellX = (frame % 4) * 64;
        const int cellTop = frame < 4 ? 64 : 0;  // image rows count from the top
        const float t = static_cast<float>(frame) / 8.0f;
        const float squash = 1.0f - 0.35f * std::fabs(std::sin(t * 6.2831853f));
        const float rx = 26.0f / std::sqrt(squash), ry = 26.0f * squash;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - 32.0f) / rx;
                const float dy = (static_cast<float>(y) + 0.5f - (64.0f - ry - 4.0f)) / ry;
                const float d = dx * dx + dy * dy;
                if (d > 1.0f) continue;
                uint8_t* p = &sheet.pixels[(static_cast<size_t>(cellTop + y) * w + cellX + x) * 4];
                const float shade = 1.0f - 0.5f * d;
                const float hue = static_cast<float>(frame) / 8.0f;
                p[0] = static_cast<uint8_t>(255 * shade);
                p[1] = static_cast<uint8_t>(255 * shade * (0.3f + 0.6f * hue));
                p[2] = static_cast<uint8_t>(255 * shade * (0.9f - 0.7f * hue));
                p[3] = d > 0.9f ? 160 : 255;
            }
        }
    }
    return sheet;
}

Renderer::DecodedImage MakeDot()
{
    const int size = 32;
    Renderer::DecodedImage dot{size, size, Renderer::PixelBytes(static_cast<size_t>(size) * size * 4, 255)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
            const float dy = (static_cast<float>(y) + 0.5f - 16.0f) / 16.0f;
            const float falloff = 1.0f - std::sqrt(dx * dx + dy * dy);
            dot.pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] =
                static_cast<uint8_t>(255 * std::max(0.0f, falloff));
        }
    }
    return dot;
}

Core::SmartPointer<Engine::TransformationGroup> GroupAt(float x, float y, float z = 0.0f)
{
    Core::SmartPointer<Engine::TransformationGroup> group(LUD_NEW Engine::TransformationGroup());
    group->SetTransformation(Math::Matrix4::Translation(x, y, z));
    return group;
}

void AddText(Engine::Group& parent, const char* font, const char* text, float x, float y, const Math::Color& color,
             bool hud = false)
{
    auto node = GroupAt(x, y, 1.0f);
    Core::SmartPointer<Engine::Text> label(LUD_NEW Engine::Text(text, false));
    label->SetFont(Engine::FontCache::GetFont(PAL::GetDirectory() + "\\Resources\\Fonts\\" + font + "\\" + font));
    label->SetColor(color);
    label->SetHUDObject(hud);
    node->AddChild(label);
    parent.AddChild(node);
}

// The demo's two pictures, written to a folder of its own under the temporary folder for the
// textures to load from, and removed with it when done; throws when no folder can be made.
struct DemoImages {
    const CoreTesting::TemporaryFolder folder{"scenedemo"};
    const std::string sheet = folder.File("ball.png"), dot = folder.File("dot.png");
    const bool written = Renderer::WritePng(MakeSheet(), sheet) && Renderer::WritePng(MakeDot(), dot);
};

// The animated sheet, eight frames at 12 per second, looping: five balls side by side, each at a
// speed of its own, every other one flipped.
void AddBalls(Engine::Group& world, const std::string& sheet)
{
    std::vector<Engine::SpriteAnimation::Frame> cells;
    for (int i = 0; i < 8; ++i) cells.push_back({i % 4, i / 4, 1.0f / 12.0f});
    Core::SmartPointer<Engine::SpriteAnimation> bounce(
        LUD_NEW Engine::SpriteAnimation(Renderer::GetTexture(sheet, true), 64, 64, cells));
    for (int i = 0; i < 5; ++i) {
        auto node = GroupAt(-260.0f + 130.0f * static_cast<float>(i), -150.0f, 0.5f);
        node->SetTransformation(node->GetTransformation() * Math::Matrix4::Scale(1.6f, 1.6f, 1.0f));
        Core::SmartPointer<Engine::Sprite> sprite(LUD_NEW Engine::Sprite({bounce}));
        sprite->SetPlaying(true);
        sprite->SetAnimationSpeed(0.6f + 0.2f * static_cast<float>(i));
        sprite->SetFlipHorizontal(i % 2 == 1);
        node->AddChild(sprite);
        world.AddChild(node);
    }
}

// A ring with a particle burst inside it.
void AddRing(Engine::Group& world, const std::string& dot)
{
    auto ringNode = GroupAt(0.0f, 20.0f, -2.0f);
    Core::SmartPointer<Engine::Circle> ring(LUD_NEW Engine::Circle(130.0f, 5));
    ring->SetColor(Math::Color(1.0f, 0.85f, 0.2f, 1.0f));
    ringNode->AddChild(ring);
    world.AddChild(ringNode);
    const int burstCount = 48;
    Core::SmartPointer<Engine::ParticleSystem> burst(
        LUD_NEW Engine::ParticleSystem(Renderer::GetTexture(dot, false), burstCount));
    burst->SetBoundingBoxSize(300.0f);
    burst->SetBlendFactors(6, 1);  // additive glow
    for (int k = 0; k < burstCount; ++k) {
        const float angle = static_cast<float>(k) * 6.2831853f / static_cast<float>(burstCount);
        const float radius = 30.0f + 80.0f * static_cast<float>((k * 7) % 5) / 4.0f;
        auto& p = burst->GetParticle(k);
        p = {radius * std::cos(angle), radius * std::sin(angle), 0.0f, 0.6f + 0.1f * static_cast<float>(k % 4),
             0.6f + 0.1f * static_cast<float>(k % 4), 0.0f, 1.0f, 0.3f + 0.5f * static_cast<float>(k % 3) / 2.0f,
             0.1f, 0.9f};
    }
    ringNode->AddChild(burst);
}

// A line in each of the game's three fonts, and a HUD title over both views.
void AddTexts(Engine::Group& world)
{
    AddText(world, "BigGothic", "BigGothic 12:34", -300.0f, 290.0f, Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    AddText(world, "DefaultFont", "DefaultFont: the quick brown fox jumps over the lazy dog.", -300.0f, 245.0f,
            Math::Color(0.8f, 0.95f, 1.0f, 1.0f));
    AddText(world, "Font1", "Font1: Cheat Enabled !", -300.0f, 200.0f, Math::Color(0.6f, 1.0f, 0.6f, 1.0f));
    AddText(world, "BigGothic", "HUD over both views", -230.0f, -340.0f, Math::Color(1.0f, 0.5f, 0.3f, 1.0f), true);
}

// Two cameras on the same world, each in a half of the window: the left one sees all of it, the
// right one closer in.
struct Views {
    std::vector<Core::SmartPointer<Engine::Camera>> cameras;
    std::vector<Core::SmartPointer<Engine::Viewport>> viewports;
};

Views AddViews(Engine::SceneGraph& graph)
{
    struct View {
        float x, y, distance;
        Math::Color clear;
    };
    const View views[2] = {{0.0f, 0.0f, 900.0f, Math::Color(0.08f, 0.1f, 0.22f, 1.0f)},
                           {0.0f, 60.0f, 520.0f, Math::Color(0.1f, 0.2f, 0.12f, 1.0f)}};
    Views made;
    for (int i = 0; i < 2; ++i) {
        auto node = GroupAt(views[i].x, views[i].y, views[i].distance);
        Core::SmartPointer<Engine::Camera> camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 5000.0f));
        node->AddChild(camera);
        graph.AddChild(node);
        made.cameras.push_back(camera);
        Core::SmartPointer<Engine::Viewport> viewport(LUD_NEW Engine::Viewport(i * kWidth / 2, 0, kWidth / 2, kHeight, 0));
        viewport->SetClearColor(views[i].clear);
        made.viewports.push_back(viewport);
    }
    return made;
}

// `frames` frames of the scene at 60 a second, both views each frame; the last is left on the screen.
void Play(Engine::SceneGraph& graph, const Views& views, int frames, Renderer::IRenderer& renderer)
{
    for (int frame = 0; frame < frames; ++frame) {
        graph.UpdateScene(1.0f / 60.0f);
        graph.ClearScreen(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
        graph.SetViewportCount(2);
        for (int i = 0; i < 2; ++i) {
            graph.SetCurrentViewport(i);
            graph.Render(views.cameras[static_cast<size_t>(i)], views.viewports[static_cast<size_t>(i)]);
        }
        if (frame + 1 < frames) renderer.SwapBuffers();
    }
}

int Run(const std::string& output, int frames)
{
    Tools::DemoWindow window("scenedemo", kWidth, kHeight);
    if (!window.IsOpen()) return 1;
    std::unique_ptr<const DemoImages> images;
    try {
        images = std::make_unique<const DemoImages>();
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "scenedemo: %s\n", error.what());
        return 1;
    }
    if (!images->written) return 1;
    Core::SmartPointer<Engine::SceneGraph> graph(LUD_NEW Engine::SceneGraph(&window.GetRenderer()));
    auto world = GroupAt(0.0f, 0.0f);
    graph->AddChild(world);
    AddBalls(*world, images->sheet);
    AddRing(*world, images->dot);
    AddTexts(*world);
    const Views views = AddViews(*graph);
    Play(*graph, views, frames, window.GetRenderer());
    return window.SavePicture(output) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string output = argc > 1 ? argv[1] : "scenedemo.png";
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    Core::Runtime::Initialize();
    Math::CreateScratchBoxes();
    const int status = Run(output, frames);
    Math::DestroyScratchBoxes();
    Core::Runtime::Shutdown();
    if (status == 0) std::printf("scenedemo: wrote %s\n", output.c_str());
    return status;
}
