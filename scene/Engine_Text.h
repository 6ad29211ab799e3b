#pragma once
// Engine::Text: the leaf that draws a string with a bitmap font. Each submission lays the string
// out into its own mesh (six vertices per character, one font cell per glyph, lines going down by
// the font's line height) and queues it with the text colour and opacity.

#include "core/Core_String.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "render/Engine_Mesh.h"
#include "render/Renderer_Effect.h"
#include "scene/Engine_BitmapFont.h"
#include "scene/Engine_Node.h"

namespace Engine {

class Text : public Node {
    LUD_CLASS(Text)
public:
    Text();
    Text(const Core::String& text, bool nearest);
    Text(const Text& other);
    Text* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void SetText(const Core::String& text) { m_text = text; }
    const Core::String& GetText() const { return m_text; }
    void SetFont(const BitmapFontPtr& font) { m_font = font; }
    const BitmapFontPtr& GetFont() const { return m_font; }
    void SetColor(const Math::Color& color) { m_color = color; }
    const Math::Color& GetColor() const { return m_color; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    float GetOpacity() const { return m_opacity; }
    bool IsNearestSampling() const { return m_nearest; }
    const MeshPtr& GetMesh() const { return m_mesh; }
    const Renderer::EffectPtr& GetEffect() const { return m_effect; }

    // Rebuilds the mesh from the text and font; the box of the glyph cells (local space) is
    // returned through the extremes.
    void Layout(float& minX, float& minY, float& maxX, float& maxY);

    void Update(float seconds) override { RunUpdateCallback(seconds); }
    // Drawn at its parent's world transformation: it keeps none of its own.
    void UpdateWorld() override {}
    void Draw(const Math::Frustum& frustum) override { (void)frustum; Submit(); }
    void SubmitTree() override { Submit(); }
    void Submit() override;

private:
    static Renderer::EffectPtr MakeEffect(bool nearest);
    // The stored fields after the node's, in stream order, walked by Save, Load and the copy
    // constructor (core/Core_StoredFields.h); `fontName` is the font's, which the copy shares.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, Core::String& fontName);

    Core::String m_text;
    MeshPtr m_mesh;
    BitmapFontPtr m_font;
    Math::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_opacity = 1.0f;
    Math::Vector2D m_storedVector;
    bool m_nearest = false;
    float m_stored1 = 0.0f;
    float m_stored2 = 0.0f;
    Renderer::EffectPtr m_effect;
    float m_stored3 = 1.0f;
    float m_stored4 = 0.0f;
};

using TextPtr = Core::SmartPointer<Text>;

} // namespace Engine
