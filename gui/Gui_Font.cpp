/*
 * Adapts Engine::BitmapFont to the plain values the GUI layout reads. Fonts come from the font
 * cache by path; the other functions forward to a font the caller holds and keep no state.
 */
#include "gui/Gui_Font.h"

namespace GUI {

FontPtr GetFont(const Core::String& path) { return Engine::FontCache::GetFont(path); }

GlyphMetrics GetGlyphMetrics(const Engine::BitmapFont& font, int32_t character) {
    const Engine::Glyph& glyph = font.GetGlyph(character);
    const Engine::GlyphQuad& quad = font.GetGlyphQuad(character);
    GlyphMetrics m;
    m.advance = glyph.advance;
    m.offset = glyph.leftOffset;
    m.spacing = glyph.kerning;
    // The corners lie in uv as flat pairs, so corner 2 reads elements 4 and 5; their order is
    // passed on unchanged.
    for (int corner = 0; corner < 4; ++corner) m.quad[corner] = Math::Vector2D(quad.uv[2 * corner], quad.uv[2 * corner + 1]);
    return m;
}

float GetLineHeight(const Engine::BitmapFont& font) { return font.GetLineHeight(); }

float GetCellSize(const Engine::BitmapFont& font) { return static_cast<float>(font.GetCellSize()); }

void MeasureText(const Engine::BitmapFont& font, const Core::String& text, float& width, float& height) {
    font.MeasureString(text, width, height);
}

Renderer::TexturePtr GetFontTexture(const Engine::BitmapFont& font) { return font.GetTexture(); }

Core::String GetFontName(const Engine::BitmapFont& font) { return font.GetName(); }

}  // namespace GUI
