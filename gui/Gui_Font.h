#pragma once
// The GUI's view of a bitmap font: the few metrics its text layout reads, behind one set of
// functions so that the layout does not depend on how the font stores them. Fonts come from the
// application's font cache by full path without extension.

#include <cstdint>

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "math/Math_Vector2D.h"
#include "render/Renderer_ITexture.h"
#include "scene/Engine_BitmapFont.h"

namespace GUI {

using FontPtr = Core::SmartPointer<Engine::BitmapFont>;

// The cached font of that path (loaded on first use).
FontPtr GetFont(const Core::String& path);

struct GlyphMetrics {
    int32_t advance = 0;
    float offset = 0.0f;
    int32_t spacing = 0;
    Math::Vector2D quad[4];  // texture corners: lower left, lower right, upper right, upper left
};
GlyphMetrics GetGlyphMetrics(const Engine::BitmapFont& font, int32_t character);
float GetLineHeight(const Engine::BitmapFont& font);
float GetCellSize(const Engine::BitmapFont& font);
void MeasureText(const Engine::BitmapFont& font, const Core::String& text, float& width, float& height);
Renderer::TexturePtr GetFontTexture(const Engine::BitmapFont& font);
Core::String GetFontName(const Engine::BitmapFont& font);

}  // namespace GUI
