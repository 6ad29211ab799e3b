#pragma once
// Engine::BitmapFont: 96 glyphs (characters 32 to 127) in a square texture of ten cells per row,
// first row at the top, with per-glyph and font-wide metrics read from the font's ".fbf" file.
// Engine::FontCache: fonts shared by name through the rendering application's font map.

#include <array>
#include <cstdint>
#include <map>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "render/Renderer_ITexture.h"
#include "scene/Engine_FontFile.h"

namespace Engine {

// Corners bottom left, bottom right, top right, top left, as (u, v) pairs.
struct GlyphQuad {
    float uv[8] = {};
};

class BitmapFont : public Core::Object {
public:
    static constexpr int32_t kGlyphCount = 96;
    static constexpr int32_t kFirstCharacter = 32;
    static constexpr int32_t kMetricCount = 10;
    // Metric numbers the engine reads.
    static constexpr int32_t kFirstOffset = 1;
    static constexpr int32_t kCellSize = 3;
    static constexpr int32_t kSecondOffset = 5;
    static constexpr int32_t kLineHeight = 9;
    // Longest face name a font file may declare, in 16-bit characters.
    static constexpr int32_t kMaximumFaceName = 256;
    // Largest magnitude of a metric or glyph field a font file may hold, in pixels: far beyond any
    // texture, and small enough that layout sums of a few of them stay within int32.
    static constexpr int32_t kMaximumMetric = 1 << 16;

    // What the ".fbf" file holds.
    struct Metrics {
        std::array<int32_t, kMetricCount> values{};
        std::array<Glyph, kGlyphCount> glyphs{};
    };

    // Loads name + ".png" through the texture cache and name + ".fbf"; "" means the default font
    // beside the executable.
    explicit BitmapFont(const Core::String& name);
    // The same with a texture already at hand (tools and tests without a texture cache).
    BitmapFont(const Core::String& name, const Renderer::TexturePtr& texture);
    // The same with metrics already read (ReadMetrics); no file is opened.
    BitmapFont(const Core::String& name, const Renderer::TexturePtr& texture, const Metrics& metrics);

    // Parses a whole ".fbf" stream. False (metrics untouched) when a field is missing, the
    // face-name length is negative or above kMaximumFaceName, a metric or glyph field lies beyond
    // kMaximumMetric either way, or a left offset is not a finite number in that range.
    static bool ReadMetrics(Core::File& file, Metrics& out);
    static Core::String DefaultFontPath();

    const Glyph& GetGlyph(int code) const;
    const GlyphQuad& GetGlyphQuad(int code) const;
    float GetLineHeight() const { return static_cast<float>(m_metrics[kLineHeight]); }
    int32_t GetMetric(int32_t index) const { return index >= 0 && index < kMetricCount ? m_metrics[index] : 0; }
    int32_t GetCellSize() const { return m_metrics[kCellSize]; }
    const Renderer::TexturePtr& GetTexture() const { return m_texture; }
    const Core::String& GetName() const { return m_name; }
    void MeasureString(const Core::String& text, float& width, float& height) const;

private:
    void LoadFile();
    void ComputeQuads();

    std::array<Glyph, kGlyphCount> m_glyphs{};
    std::array<GlyphQuad, kGlyphCount> m_quads{};
    Core::String m_name;
    std::array<int32_t, kMetricCount> m_metrics{};
    Renderer::TexturePtr m_texture;
};

using BitmapFontPtr = Core::SmartPointer<BitmapFont>;

class FontCache {
public:
    // Exact byte-wise keys; the map keeps its fonts until its owner clears it.
    using FontMap = std::map<Core::String, BitmapFontPtr>;

    // The rendering application installs its map at construction and removes it (null) before
    // it clears the map at destruction.
    static void SetFontMap(FontMap* map);
    static FontMap* GetFontMap();

    // How a missing font is made; tests without a graphics context install their own maker,
    // null restores loading through the texture cache.
    using FontMaker = BitmapFont* (*)(const Core::String& name);
    static void SetFontMaker(FontMaker maker);

    // The font stored under name, made and stored first when there is none. Without an installed
    // map every call builds a new, unshared font.
    static BitmapFontPtr GetFont(const Core::String& name);
    // A new font that the map does not keep (loaded texts own theirs), made like a cached one.
    static BitmapFontPtr CreateFont(const Core::String& name);
};

} // namespace Engine
