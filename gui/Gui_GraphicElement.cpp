/*
 * Turns textured rectangles and strings into clipped screen objects and hands them to the render
 * queue. Drawing takes two steps: a Fill method works out a context from the current pen settings,
 * and a Queue method hands it over, so a filled context can be queued again without new work. A
 * later change of the pen does not touch contexts filled before it. Image quads share two effects,
 * one per filter. Stored settings are applied only once all of them have been read.
 */
#include "gui/Gui_GraphicElement.h"

#include <algorithm>
#include <cmath>

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Stream.h"
#include "render/Renderer_AlphaBlendingState.h"
#include "render/Renderer_AlphaTestingState.h"
#include "render/Renderer_DepthBufferState.h"
#include "render/Renderer_IRenderer.h"
#include "render/Renderer_LightingState.h"
#include "render/Renderer_PresetEffects.h"
#include "scene/Renderer_RenderQueue.h"

namespace Engine {

void StringRenderContext::Reset() {
    indices.clear();
    effect = nullptr;
    texture = nullptr;
    transformation = Math::Matrix4();
    textureTransformation = Math::Matrix4();
    vertices.clear();
    texCoords.clear();
    color = Math::Color::White();
    visible = true;
}

}  // namespace Engine

namespace GUI {

// The filter goes into the texture state at once. That state is kept as a member because the
// filter can change later; the other states are fixed here.
ImageEffect::ImageEffect(int32_t filterFlag) : filter(filterFlag) {
    textureState = LUD_NEW Renderer::TextureUnit0State();
    textureState->enabled = true;
    textureState->mode = 2;
    textureState->filter = filter;
    textureState->wrapS = 2;
    textureState->wrapT = 2;
    Core::SmartPointer<Renderer::DepthBufferState> depth(LUD_NEW Renderer::DepthBufferState());
    depth->function = 1;
    depth->enabled = true;
    // Blended quads leave the depth buffer alone, so a see-through quad does not hide what is
    // drawn behind it afterwards.
    depth->writeEnabled = false;
    Core::SmartPointer<Renderer::AlphaBlendingState> blending(LUD_NEW Renderer::AlphaBlendingState());
    blending->source = 6;
    blending->destination = 7;
    blending->enabled = true;
    Core::SmartPointer<Renderer::AlphaTestingState> alphaTest(LUD_NEW Renderer::AlphaTestingState());
    alphaTest->function = 6;
    alphaTest->reference = 0.0f;
    alphaTest->enabled = true;
    Core::SmartPointer<Renderer::LightingState> lighting(LUD_NEW Renderer::LightingState());
    lighting->ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
    lighting->localViewer = true;
    lighting->enabled = false;

    Renderer::PassPtr pass(LUD_NEW Renderer::Pass());
    pass->SetState(Renderer::StatePtr(textureState.Get()));
    pass->SetState(Renderer::StatePtr(depth.Get()));
    pass->SetState(Renderer::StatePtr(blending.Get()));
    pass->SetState(Renderer::StatePtr(alphaTest.Get()));
    pass->SetState(Renderer::StatePtr(lighting.Get()));
    Renderer::TechniquePtr technique(LUD_NEW Renderer::Technique());
    technique->AddPass(pass);
    technique->BuildStateList();
    AddTechnique(technique);
    SetBlended(true);
}

void ImageEffect::UpdateParameters() {
    if (textureState) textureState->filter = filter;
}

void ImageRenderContext::Reset() {
    filter = 0;
    TextRenderContext::Reset();
}

void ImageRenderContext::PrepareDraw() {
    // Contexts share their effect, so each sets its own filter right before its draw; otherwise
    // the last one set would apply to all.
    if (auto* image = dynamic_cast<ImageEffect*>(effect.Get())) {
        image->filter = filter;
        image->UpdateParameters();
    }
}

int GetScreenWidth() {
    Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    return renderer ? renderer->GetParameters().width : 1280;
}

int GetScreenHeight() {
    Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    return renderer ? renderer->GetParameters().height : 720;
}

namespace {
GraphicElement* g_shared = nullptr;
}

GraphicElement* GraphicElement::GetShared() { return g_shared; }
void GraphicElement::SetShared(GraphicElement* element) { g_shared = element; }

GraphicElement::GraphicElement() {
    m_nearest = LUD_NEW ImageEffect(0);
    m_linear = LUD_NEW ImageEffect(1);
    m_linear->UpdateParameters();
    m_colorEffect = Renderer::CreateColorEffect();
    m_white = Renderer::GetTexture(GetSkinsFolder() + "\\White.png", true);
    Reset();
}

GraphicElement::~GraphicElement() {
    // Only the published element clears the slot. Reading a stored HUD builds a temporary element,
    // whose end must leave the HUD's own one published.
    if (g_shared == this) g_shared = nullptr;
}

// The screen size is asked for anew on each call, so a changed size reaches the clip with the next
// Reset. The font and the effects stay.
void GraphicElement::Reset() {
    m_clip.SetLeft(0.0f);
    m_clip.SetBottom(0.0f);
    m_clip.SetWidth(static_cast<float>(GetScreenWidth()));
    m_clip.SetHeight(static_cast<float>(GetScreenHeight()));
    m_flipHorizontal = false;
    m_flipVertical = false;
    m_depth = 0.0f;
    m_opacity = 1.0f;
    m_color = Math::Color::White();
    m_style = 1;
    m_pattern = 0xAAAA;
    m_styleByte = 0;
    m_smooth = false;
}

void GraphicElement::SetClipRectangle(const NRectangle& clip) {
    m_clip.SetLeft(clip.GetLeft());
    m_clip.SetBottom(clip.GetBottom());
    m_clip.SetWidth(clip.GetWidth());
    m_clip.SetHeight(clip.GetHeight());
}

// Clips first, so that corners and texture coordinates both come from the visible part. When
// nothing is visible only the flag is written, and the other fields keep their earlier values.
void GraphicElement::FillImage(Engine::TextRenderContext& context, const TRectangle& area,
                               const Renderer::TexturePtr& texture) {
    TRectangle r;
    if (!TRectangle::ClipTextured(r, area, m_clip)) {
        context.flag = false;
        return;
    }
    context.flag = true;
    context.effect = m_smooth ? Renderer::EffectPtr(m_linear.Get()) : Renderer::EffectPtr(m_nearest.Get());
    // The shared effects take their filter from the context at draw time, so the context carries
    // the smoothing choice.
    if (auto* image = dynamic_cast<ImageRenderContext*>(&context)) image->filter = m_smooth ? 1 : 0;
    context.texture = texture;
    // Opacity replaces the colour's own alpha: a colour with alpha 0.5 under opacity 1 is drawn
    // with alpha 1.
    context.color = Math::Color(m_color.r, m_color.g, m_color.b, m_opacity);
    context.corners[0] = Math::Vector3D(r.GetLeft(), r.GetBottom(), 0.0f);
    context.corners[1] = Math::Vector3D(r.GetRight(), r.GetBottom(), 0.0f);
    context.corners[2] = Math::Vector3D(r.GetRight(), r.GetTop(), 0.0f);
    context.corners[3] = Math::Vector3D(r.GetLeft(), r.GetTop(), 0.0f);
    context.depth = m_depth;
    // Flips leave the corner positions alone and permute the texture coordinates. The horizontal
    // flip alone gives index 1: corner 0, left bottom, takes coordinate 1 and corner 3, left top,
    // takes coordinate 2, which mirrors left and right. Both flips give index 3, where each corner
    // takes the opposite one.
    static const int kOrders[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};
    const int* order = kOrders[(m_flipHorizontal ? 1 : 0) + (m_flipVertical ? 2 : 0)];
    for (int i = 0; i < 4; ++i) context.texCoords[i] = r.GetTextureCoordinate(order[i]);
}

// A null context, one whose fill found nothing visible, or a missing queue makes this a no-op.
void GraphicElement::QueueImage(const QuadContextPtr& context) {
    if (!context || !context->flag) return;
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::Get())
        queue->AddScreenObject(Core::SmartPointer<Engine::ScreenObject>(context.Get()));
}

void GraphicElement::QueueText(const StringContextPtr& context) {
    if (!context || !context->visible) return;
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::Get())
        queue->AddScreenObject(Core::SmartPointer<Engine::ScreenObject>(context.Get()));
}

// Walks the string with a pen position: blanks and line ends only move it, and a glyph adds a quad
// unless the clip removes it. The old geometry goes first, so an early return leaves no quads of
// the previous text.
void GraphicElement::FillText(Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                              const Engine::BitmapFont* font) {
    context.vertices.clear();
    context.texCoords.clear();
    context.indices.clear();
    if (!font) {
        context.visible = false;
        return;
    }
    float width = 0.0f, height = 0.0f;
    MeasureText(*font, text, width, height);
    NRectangle box;
    if (!NRectangle::Intersect(box, NRectangle(x, y, width, height), m_clip)) {
        context.visible = false;
        return;
    }
    context.visible = true;
    // 16-bit indices: at most 16384 glyph quads per context.
    const std::size_t glyphs = std::min<std::size_t>(text.size(), 16384);
    context.vertices.reserve(4 * glyphs);
    context.texCoords.reserve(4 * glyphs);
    context.indices.reserve(6 * glyphs);
    const GlyphMetrics space = GetGlyphMetrics(*font, ' ');
    const float cell = GetCellSize(*font);
    const float lineHeight = GetLineHeight(*font);
    float penX = x, penY = y;
    uint32_t n = 0;
    for (char ch : text) {
        if (ch == '\t') {
            penX += 4.0f * static_cast<float>(space.advance);
        } else if (ch == ' ') {
            penX += static_cast<float>(space.advance);
        } else if (ch == '\n') {
            penY -= lineHeight;
            penX = x;
        } else if (ch == '\r') {
        } else {
            if (n >= 16384) break;
            const GlyphMetrics g = GetGlyphMetrics(*font, static_cast<unsigned char>(ch));
            float h = g.offset;
            // Away from 0 the spacing shifts only the drawn quad and is taken off again after the
            // advance. With pen 10, offset 1.5, spacing 2 and advance 9, h is 2, left is 12, the
            // quad starts at 10 and the pen ends at 12 + 9 - 2 = 19.
            if (penX != 0.0f) {
                h = std::ceil(g.offset);
                penX += static_cast<float>(g.spacing);
            }
            const float left = penX;
            penX = left + static_cast<float>(g.advance);
            if (penX != 0.0f) penX -= static_cast<float>(g.spacing);
            TRectangle quad(left - h, penY, cell, cell);
            for (int corner = 0; corner < 4; ++corner) quad.SetTextureCoordinate(corner, g.quad[corner]);
            TRectangle clipped;
            // The pen has already moved, so a clipped glyph still takes its room, while n stays
            // and no indices are used up.
            if (!TRectangle::ClipTextured(clipped, quad, m_clip)) continue;
            context.effect = Renderer::EffectPtr(m_nearest.Get());
            context.texture = GetFontTexture(*font);
            context.color = Math::Color(m_color.r, m_color.g, m_color.b, m_opacity);
            context.depth = m_depth;
            context.vertices.emplace_back(clipped.GetLeft(), clipped.GetBottom(), 0.0f);
            context.vertices.emplace_back(clipped.GetRight(), clipped.GetBottom(), 0.0f);
            context.vertices.emplace_back(clipped.GetRight(), clipped.GetTop(), 0.0f);
            context.vertices.emplace_back(clipped.GetLeft(), clipped.GetTop(), 0.0f);
            for (int corner = 0; corner < 4; ++corner) context.texCoords.push_back(clipped.GetTextureCoordinate(corner));
            // n is at most 16383 here, so base is at most 65532 and the last corner 65535, the
            // largest 16-bit value. The second quad, n = 1, gives 4, 5, 6, 4, 6, 7: two triangles
            // sharing a diagonal.
            const uint16_t base = static_cast<uint16_t>(4 * n);
            for (uint16_t i : {0, 1, 2, 0, 2, 3}) context.indices.push_back(static_cast<uint16_t>(base + i));
            ++n;
        }
    }
}

// The order here is the stream format, so moving or inserting a field misreads streams saved
// before. Self is const for saving and plain for loading. The chain stops at the first field that
// fails.
template <class Self, class Walker>
bool GraphicElement::WalkStored(Self& o, Walker& walk, Core::String& fontName) {
    return walk(o.m_color) && walk(o.m_clip) && walk(o.m_depth) && walk(o.m_opacity) && walk(o.m_style) &&
           walk(o.m_pattern) && walk(o.m_styleByte) && walk(o.m_flipHorizontal) && walk(o.m_flipVertical) &&
           walk(o.m_smooth) && walk(Core::NotCopied(fontName));
}

void GraphicElement::Save(Core::File& file) const {
    Core::String fontName = m_font ? Core::GetFileName(GetFontName(*m_font)) : Core::String();
    FieldWriter writer(file);
    WalkStored(*this, writer, fontName);
}

void GraphicElement::Load(Core::File& file) {
    Core::String fontName;
    FieldStager staged(file);
    if (!WalkStored(*this, staged, fontName)) return;
    // The font name is one of the staged fields, so the font can be looked up only after this.
    staged.Commit();
    // The stored name is bare; it is resolved under the fonts folder only when it is one.
    m_font = fontName.empty() || !Core::IsBareName(fontName.View()) ? FontPtr() : GUI::GetFont(GetFontPath(fontName));
}

// The HUD copies into its live element this way instead of replacing it, so the published pointer
// stays valid. The font is assigned separately because the walk does not copy its name.
void GraphicElement::TakeStoredSettings(const GraphicElement& other) {
    Core::String unused;
    Core::CopyWalkedFields(other, *this, [&unused](auto& o, auto& walk) { return WalkStored(o, walk, unused); });
    m_font = other.m_font;
}

}  // namespace GUI
