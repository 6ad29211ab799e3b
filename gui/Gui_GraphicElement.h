#pragma once
// The GUI's drawing: GUI::GraphicElement, the one shared pen (colour, opacity, depth, clip, flips,
// smoothing, font) that turns textured rectangles and texts into screen objects of the render
// queue; GUI::ImageEffect, the render effect of every GUI quad; GUI::ImageRenderContext, one GUI
// quad; Engine::StringRenderContext, a string of glyph quads; and the GUI's screen size.

#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "gui/Gui_Font.h"
#include "gui/Gui_Rectangle.h"
#include "math/Math_Color.h"
#include "render/Renderer_Effect.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_TextureUnit0State.h"
#include "scene/Engine_ScreenObject.h"

namespace Core {
class File;
}

namespace Engine {

// Glyph quads of one text: indexed triangles over four corners per glyph.
class StringRenderContext : public ScreenObject {
public:
    StringRenderContext() = default;

    int32_t GetKind() const override { return kStringContext; }
    Renderer::EffectPtr GetEffect() const override { return effect; }
    Renderer::TexturePtr GetTexture() const override { return texture; }
    const Math::Matrix4& GetTransformation() const override { return transformation; }
    const Math::Matrix4& GetTextureTransformation() const override { return textureTransformation; }
    const Math::Vector3D* GetVertices() const override { return vertices.empty() ? nullptr : vertices.data(); }
    const Math::Vector2D* GetTexCoords() const override { return texCoords.empty() ? nullptr : texCoords.data(); }
    Math::Color GetColor() const override { return color; }
    const uint16_t* GetIndices() const override { return indices.empty() ? nullptr : indices.data(); }
    int32_t GetIndexCount() const override { return static_cast<int32_t>(indices.size()); }
    float GetDepth() const override { return depth; }
    void Reset() override;
    bool GetFlag() const override { return visible; }
    bool IsDrawable() const override { return effect && texture; }
    void PrepareDraw() override {}
    int32_t GetPrimitiveType() const override { return 4; }

    Renderer::EffectPtr effect;
    Renderer::TexturePtr texture;
    Math::Matrix4 transformation;
    Math::Matrix4 textureTransformation;
    std::vector<Math::Vector3D> vertices;
    std::vector<Math::Vector2D> texCoords;
    Math::Color color = Math::Color::White();
    std::vector<uint16_t> indices;
    float depth = 0.0f;
    bool visible = true;
};

}  // namespace Engine

namespace GUI {

// Modulated texturing, depth test without writes, source-alpha blending, alpha test against 0, no
// lighting; the filter (0 nearest, 1 linear) is pushed into the texture state before each draw.
class ImageEffect : public Renderer::Effect {
public:
    explicit ImageEffect(int32_t filter = 0);
    void UpdateParameters() override;

    int32_t filter = 0;
    Core::SmartPointer<Renderer::TextureUnit0State> textureState;
};

// One GUI quad; its filter flag goes into its effect just before it is drawn.
class ImageRenderContext : public Engine::TextRenderContext {
public:
    ImageRenderContext() = default;
    void Reset() override;
    void PrepareDraw() override;

    int32_t filter = 0;
};

using ImageContextPtr = Core::SmartPointer<ImageRenderContext>;
using StringContextPtr = Core::SmartPointer<Engine::StringRenderContext>;
using QuadContextPtr = Core::SmartPointer<Engine::TextRenderContext>;

// The screen size the GUI works in: the process renderer's parameters (1280 x 720 in the game, and
// when no renderer exists yet).
int GetScreenWidth();
int GetScreenHeight();

class GraphicElement {
public:
    GraphicElement();
    ~GraphicElement();
    GraphicElement(const GraphicElement&) = delete;
    GraphicElement& operator=(const GraphicElement&) = delete;

    // The element the HUD publishes (null while no HUD exists).
    static GraphicElement* GetShared();
    static void SetShared(GraphicElement* element);

    // Clip to the whole screen, no flips, depth 0, opacity 1, white, smoothing off.
    void Reset();

    void SetColor(const Math::Color& c) { m_color = c; }
    const Math::Color& GetColor() const { return m_color; }
    void SetOpacity(float o) { m_opacity = o; }
    float GetOpacity() const { return m_opacity; }
    void SetDepth(float d) { m_depth = d; }
    float GetDepth() const { return m_depth; }
    void SetSmooth(bool s) { m_smooth = s; }
    bool GetSmooth() const { return m_smooth; }
    void SetFont(const FontPtr& font) { m_font = font; }
    const FontPtr& GetFont() const { return m_font; }
    // Copies the area; the clip's texture coordinates stay.
    void SetClipRectangle(const NRectangle& clip);
    const TRectangle& GetClipRectangle() const { return m_clip; }
    void SetFlipHorizontal(bool f) { m_flipHorizontal = f; }
    void SetFlipVertical(bool f) { m_flipVertical = f; }

    // Fills a quad context from the area clipped by the clip rectangle; an empty result leaves the
    // context invisible.
    void FillImage(Engine::TextRenderContext& context, const TRectangle& area, const Renderer::TexturePtr& texture);
    void QueueImage(const QuadContextPtr& context);
    // Lays a text out from (x, y) with the font into glyph quads clipped by the clip rectangle.
    void FillText(Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                  const Engine::BitmapFont* font);
    void QueueText(const StringContextPtr& context);

    void Save(Core::File& file) const;
    void Load(Core::File& file);
    // Takes what the stored form of `other` holds: its settings and its font.
    void TakeStoredSettings(const GraphicElement& other);

    const Core::SmartPointer<ImageEffect>& GetNearestEffect() const { return m_nearest; }
    const Core::SmartPointer<ImageEffect>& GetLinearEffect() const { return m_linear; }
    const Renderer::TexturePtr& GetWhiteTexture() const { return m_white; }

private:
    // The stored fields in stream order, walked by Save, Load and TakeStoredSettings
    // (core/Core_StoredFields.h); `fontName` is the font's bare name, which the copy leaves.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, Core::String& fontName);

    Math::Color m_color = Math::Color::White();
    Core::SmartPointer<ImageEffect> m_nearest;
    Core::SmartPointer<ImageEffect> m_linear;
    Renderer::EffectPtr m_colorEffect;
    FontPtr m_font;
    Renderer::TexturePtr m_white;
    TRectangle m_clip;
    float m_depth = 0.0f;
    float m_opacity = 1.0f;
    // Kept and stored, read by no drawing operation.
    int32_t m_style = 1;
    uint16_t m_pattern = 0xAAAA;
    uint8_t m_styleByte = 0;
    bool m_flipHorizontal = false;
    bool m_flipVertical = false;
    bool m_smooth = false;
};

}  // namespace GUI
