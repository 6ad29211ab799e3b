/*
 * Submit drives a frame's work: it has Layout rebuild the mesh and hand the font texture to the
 * effect, tests the resulting box against the view, then queues mesh and effect for later drawing.
 * The queued item refers to the mesh itself, so another Layout before the queue renders changes
 * what is drawn, while SetText alone does not. Saving, loading and copying share one walk over the
 * stored fields; the font travels as a name in the stream and as a shared pointer in a copy.
 */
#include "scene/Engine_Text.h"

#include <cfloat>
#include <cstdint>
#include <cmath>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "platform/PAL_FileSystem.h"
#include "render/Renderer_PresetEffects.h"
#include "scene/Renderer_RenderQueue.h"

namespace Engine {

LUD_REGISTER_CLASS(Text, "Engine::Text");

namespace {

// A saved font name comes from outside: only its last component is kept, and it names a font
// folder under the fonts folder ("" or anything else gives the default font).
Core::String StoredFontPath(const Core::String& stored)
{
    const Core::String name = Core::LastPathComponent(stored.View());
    if (!Core::IsBareName(name.View())) return Core::String();
    // The folder and the font share one name: "Menu" gives a path ending in
    // \Resources\Fonts\Menu\Menu, with no extension added here.
    return PAL::GetDirectory() + "\\Resources\\Fonts\\" + name + "\\" + name;
}

} // namespace

Text::Text() : Text(Core::String(), false) {}

Text::Text(const Core::String& text, bool nearest)
    : m_text(text), m_mesh(LUD_NEW Mesh()), m_nearest(nearest), m_effect(MakeEffect(nearest))
{
    // The part names its first and last vertex, both inclusive: two characters give 0 to 11.
    // Layout replaces it whenever the text is laid out.
    m_mesh->AddPart(Mesh::Part{0, 6 * static_cast<int32_t>(m_text.size()) - 1, -1, true});
    m_mesh->AddEffect(Core::SmartPointer<Core::Object>(m_effect.Get()));
}

// The order of this chain is the stream format, so moving a field changes how stored data is read.
// The walk stops at the first field that returns false.
template <class Self, class Walker>
bool Text::WalkStored(Self& o, Walker& walk, Core::String& fontName)
{
    return walk(o.m_text) && walk(Core::NotCopied(fontName)) && walk(o.m_color) && walk(o.m_opacity) &&
           walk(o.m_storedVector) && walk(o.m_nearest) && walk(o.m_stored1) && walk(o.m_stored2) &&
           walk(o.m_stored3) && walk(o.m_stored4);
}

// The mesh is cloned because Layout rewrites it in place; font and effect are shared with the
// source. The walk copies the plain fields, and its font name goes to a throwaway string since the
// font pointer is already set.
Text::Text(const Text& other)
    : Node(other), m_mesh(other.m_mesh ? other.m_mesh->Clone() : LUD_NEW Mesh()), m_font(other.m_font),
      m_effect(other.m_effect)
{
    Core::String unused;
    Core::CopyWalkedFields(other, *this, [&unused](auto& o, auto& walk) { return WalkStored(o, walk, unused); });
}

Text* Text::Clone() const { return LUD_NEW Text(*this); }

Renderer::EffectPtr Text::MakeEffect(bool nearest)
{
    return nearest ? Renderer::CreateUnfilteredTextEffect() : Renderer::CreateColorEffect();
}

void Text::Save(Core::File& file)
{
    Node::Save(file);
    // A text without a font writes an empty name, so the stream keeps the same sequence of fields.
    Core::String fontName = m_font ? m_font->GetName() : Core::String();
    StrictWriter writer(file);
    WalkStored(*this, writer, fontName);
}

void Text::Load(Core::File& file)
{
    Core::String fontName;
    // Font and effect are derived from loaded values, so they are rebuilt only after the walk
    // succeeds; on failure both stay as they were.
    if (!LoadStored<StrictStager>(file, [&](StrictStager& staged) { return WalkStored(*this, staged, fontName); }))
        return;
    m_font = FontCache::CreateFont(StoredFontPath(fontName));
    m_effect = MakeEffect(m_nearest);
}

// A pen moves along the line, and each byte of the text must add exactly six vertices, drawn or
// not, because the part's range is computed from the text length alone.
void Text::Layout(float& minX, float& minY, float& maxX, float& maxY)
{
    const int32_t length = static_cast<int32_t>(m_text.size());
    m_mesh->Clear();
    m_mesh->AddPart(Mesh::Part{0, 6 * length - 1, -1, true});
    // Slot 1 is the one RenderQueue::DrawItems reads when it binds an item's texture.
    if (m_font) m_effect->SetTexture(1, m_font->GetTexture());
    minX = minY = FLT_MAX;
    maxX = maxY = FLT_MIN;
    if (!m_font) return;
    const BitmapFont& font = *m_font;
    const float c = static_cast<float>(font.GetCellSize());
    const int32_t spaceAdvance = font.GetGlyph(32).advance;
    float penX = 0.0f;
    float penY = 0.0f;
    // Six equal points make two triangles without area: nothing is drawn, but the vertex count
    // stays in step with the text.
    auto addEmpty = [this]() {
        for (int k = 0; k < 6; ++k) {
            m_mesh->AddPosition(Math::Vector3D());
            m_mesh->AddTexCoord(Math::Vector2D());
        }
    };
    for (char byte : m_text) {
        // The cast fixes the sign whatever the platform's char is: byte 0xE9 is looked up as -23.
        const int ch = static_cast<int8_t>(byte);
        switch (ch) {
        case 10:
            // Y grows upwards, so a new line lowers the pen. A pen at 0 also marks the next glyph
            // as the first on its line.
            penY -= font.GetLineHeight();
            penX = 0.0f;
            addEmpty();
            continue;
        case 32:
            penX += static_cast<float>(spaceAdvance);
            addEmpty();
            continue;
        case 9:
            // In 64 bits: a font made from metrics of any origin stays defined.
            penX += static_cast<float>(4 * int64_t{spaceAdvance});
            addEmpty();
            continue;
        // A carriage return leaves the pen alone, so "\r\n" moves down one line only.
        case 13:
            addEmpty();
            continue;
        default:
            break;
        }
        const Glyph& glyph = font.GetGlyph(ch);
        const GlyphQuad& quad = font.GetGlyphQuad(ch);
        float left;
        // Within a line the left offset is rounded up and the kerning shifts the glyph; at pen 0
        // the offset is used as it is. With pen 20, kerning -1, left offset 1.5 and advance 10,
        // the cell starts at 19 - 2 = 17.
        if (penX != 0.0f) {
            left = std::ceil(glyph.leftOffset);
            penX += static_cast<float>(glyph.kerning);
        } else {
            left = glyph.leftOffset;
        }
        const float x0 = penX;
        penX += static_cast<float>(glyph.advance);
        // Taking the kerning back keeps the shift to this one glyph: in the example above the pen
        // goes from 19 to 29, then to 30.
        if (penX != 0.0f) penX -= static_cast<float>(glyph.kerning);
        const float gx = x0 - left;
        const Math::Vector3D p[4] = {Math::Vector3D(gx, penY, 0.0f), Math::Vector3D(gx + c, penY, 0.0f),
                                     Math::Vector3D(gx + c, penY + c, 0.0f), Math::Vector3D(gx, penY + c, 0.0f)};
        // The extremes cover whole font cells, not the visible shape of the glyphs, and spaces do
        // not widen them.
        minX = std::min(minX, gx);
        maxX = std::max(maxX, gx + c);
        minY = std::min(minY, penY);
        maxY = std::max(maxY, penY + c);
        // Two triangles share the diagonal from corner 0 to corner 2. Corner k takes its texture
        // coordinates from uv[2k] and uv[2k + 1], so corner 3 reads uv[6] and uv[7].
        static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
        for (int k : kOrder) {
            m_mesh->AddPosition(p[k]);
            m_mesh->AddTexCoord(Math::Vector2D(quad.uv[2 * k], quad.uv[2 * k + 1]));
        }
    }
}

void Text::Submit()
{
    if (!m_visible || m_text.empty() || m_nearest) return;
    float minX, minY, maxX, maxY;
    Layout(minX, minY, maxX, maxY);
    const Math::Matrix4& parentWorld = ParentWorld();
    // HUD text skips the view test because DrawHUDItems draws it with a camera of its own. For
    // other text the flat layout gets a depth from 0 to -1 so that it forms a box of eight
    // corners.
    if (!m_hudObject) {
        Math::Box box;
        const Math::Vector3D corners[8] = {{maxX, maxY, 0.0f},  {minX, maxY, 0.0f},  {minX, maxY, -1.0f},
                                           {maxX, maxY, -1.0f}, {maxX, minY, 0.0f},  {minX, minY, 0.0f},
                                           {minX, minY, -1.0f}, {maxX, minY, -1.0f}};
        for (int i = 0; i < 8; ++i) box.corners[i] = parentWorld * corners[i];
        if (IsOutsideView(box)) return;
    }
    Renderer::RenderQueue* queue = Renderer::RenderQueue::Get();
    if (!queue) return;
    Renderer::RenderItem item;
    item.world = parentWorld;
    item.effect = m_effect;
    item.mesh = m_mesh;
    // The alpha stored in the text colour is ignored; opacity takes its place.
    item.color = Math::Color(m_color.r, m_color.g, m_color.b, m_opacity);
    item.partIndex = 0;
    item.primitiveType = Renderer::kTriangles;
    item.hudObject = m_hudObject;
    queue->AddRenderItem(item);
}

} // namespace Engine
