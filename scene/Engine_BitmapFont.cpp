/*
 * Loads bitmap fonts, turns their grid of cells into texture coordinates, measures text and shares
 * fonts by name. A font settles its name, texture and metrics first and computes its quads last,
 * since these depend on the texture width and the cell size. FontCache's static functions work on
 * two file-wide pointers, the installed map and the installed maker, and both of its ways to get a
 * font go through MakeFont.
 */
#include "scene/Engine_BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/PAL_FileSystem.h"

namespace Engine {

namespace {

FontCache::FontMap* g_fontMap = nullptr;
FontCache::FontMaker g_fontMaker = nullptr;

// An installed maker replaces normal loading for GetFont and CreateFont alike. Both callers wrap
// the raw pointer in a BitmapFontPtr at once.
BitmapFont* MakeFont(const Core::String& name)
{
    if (g_fontMaker) return g_fontMaker(name);
    return LUD_NEW BitmapFont(name);
}

struct MeasureBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Both ends are included: 65536 and -65536 pass, 65537 does not.
bool InRange(int32_t value)
{
    return value >= -BitmapFont::kMaximumMetric && value <= BitmapFont::kMaximumMetric;
}

MeasureBox MakeBox(float left, float top, float width, float height)
{
    return MeasureBox{left, top, left + width, top + height};
}

} // namespace

// The name must be settled before the body runs, because the texture path and LoadFile both build
// on m_name.
BitmapFont::BitmapFont(const Core::String& name) : m_name(name.empty() ? DefaultFontPath() : name)
{
    m_texture = Renderer::GetTexture(m_name + ".png", true);
    LoadFile();
    ComputeQuads();
}

BitmapFont::BitmapFont(const Core::String& name, const Renderer::TexturePtr& texture)
    : m_name(name.empty() ? DefaultFontPath() : name), m_texture(texture)
{
    LoadFile();
    ComputeQuads();
}

BitmapFont::BitmapFont(const Core::String& name, const Renderer::TexturePtr& texture, const Metrics& metrics)
    : m_glyphs(metrics.glyphs), m_name(name.empty() ? DefaultFontPath() : name), m_metrics(metrics.values),
      m_texture(texture)
{
    ComputeQuads();
}

Core::String BitmapFont::DefaultFontPath()
{
    return PAL::GetDirectory() + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
}

bool BitmapFont::ReadMetrics(Core::File& file, Metrics& out)
{
    int32_t nameLength = 0;
    if (!file.ReadValue(nameLength)) return false;
    // Checked before the length sizes the buffer: a negative value cast to size_t would ask for a
    // huge allocation.
    if (nameLength < 0 || nameLength > kMaximumFaceName) return false;
    // The face name is not used: it is only stepped over.
    std::vector<uint16_t> faceName(static_cast<size_t>(nameLength) + 1);
    // The length counts 16-bit units, so a name of 5 moves the stream on by 10 bytes.
    if (nameLength > 0 && !file.Read(faceName.data(), nameLength * 2)) return false;
    Metrics read;
    // Each value goes to the slot that kFileMetricOrder names, so the sequence in the file need
    // not follow the metric numbers.
    for (int32_t index : kFileMetricOrder) {
        if (!file.ReadValue(read.values[index]) || !InRange(read.values[index])) return false;
    }
    for (Glyph& glyph : read.glyphs) {
        // The && chain runs left to right, so the order of these calls is the record layout in the
        // file; swapping two of them would misread every glyph.
        const bool ok = file.ReadValue(glyph.code) && file.ReadValue(glyph.width) && file.ReadValue(glyph.advance) &&
                        file.ReadValue(glyph.height) && file.ReadValue(glyph.reserved1) &&
                        file.ReadValue(glyph.reserved2) && file.ReadValue(glyph.leftOffset) &&
                        file.ReadValue(glyph.kerning) && file.ReadValue(glyph.topOffset);
        if (!ok) return false;
        // The reserved fields are kept but never used.
        for (int32_t value : {glyph.width, glyph.advance, glyph.height, glyph.kerning, glyph.topOffset})
            if (!InRange(value)) return false;
        // Written as a negated <= so that NaN is refused too: every ordered comparison with NaN is
        // false, and a plain > test would let it through.
        if (!(std::fabs(glyph.leftOffset) <= static_cast<float>(kMaximumMetric))) return false;
    }
    out = read;
    return true;
}

// Failure is silent: the font still constructs, and with a cell size of 0 each of its quads
// shrinks to a single point.
void BitmapFont::LoadFile()
{
    Core::DiskFile file(m_name + ".fbf", Core::DiskFile::kRead);
    if (!file.IsOpen()) return;
    Metrics metrics;
    // An unreadable file leaves the zero metrics of a missing one.
    if (!ReadMetrics(file, metrics)) return;
    m_metrics = metrics.values;
    m_glyphs = metrics.glyphs;
}

// Glyph i sits at column i % 10 and row i / 10, and v grows upwards while rows count downwards.
// With a texture 320 wide and cells of 32, 'A' (code 65, i = 33) is in column 3, row 3: u runs
// from 0.3 to 0.4 and v from 0.6 to 0.7.
void BitmapFont::ComputeQuads()
{
    m_quads = {};
    const float w = m_texture ? static_cast<float>(m_texture->GetWidth()) : 0.0f;
    // Avoids dividing by zero; without a texture the quads stay all zero.
    if (w == 0.0f) return;
    const float c = static_cast<float>(m_metrics[kCellSize]);
    for (int32_t i = 0; i < kGlyphCount; ++i) {
        const float column = static_cast<float>(i % 10);
        const float row = static_cast<float>(i / 10);
        const float x = column * c;
        const float left = x / w;
        const float right = (x + c) / w;
        const float rowTop = row * c;
        // The width serves both axes: the image is square, the first row at its top.
        const float bottom = (w - rowTop - c) / w;
        const float top = (w - rowTop) / w;
        GlyphQuad& quad = m_quads[static_cast<size_t>(i)];
        const float uv[8] = {left, bottom, right, bottom, right, top, left, top};
        std::copy(uv, uv + 8, quad.uv);
    }
}

const Glyph& BitmapFont::GetGlyph(int code) const
{
    // Codes outside 32 to 127 fall back to the entry of the space character, so the index stays
    // within the array.
    if (code < kFirstCharacter || code >= kFirstCharacter + kGlyphCount) return m_glyphs[0];
    return m_glyphs[static_cast<size_t>(code - kFirstCharacter)];
}

const GlyphQuad& BitmapFont::GetGlyphQuad(int code) const
{
    // The same fallback as in GetGlyph, so that a code's metrics and its quad belong to the same
    // cell.
    if (code < kFirstCharacter || code >= kFirstCharacter + kGlyphCount) return m_quads[0];
    return m_quads[static_cast<size_t>(code - kFirstCharacter)];
}

// Moves a pen (x, y) through the text and returns the size of the union of all boxes, not the
// pen's travel. With width 9, advance 10 and kerning 2, the first of two glyphs covers 0 to 9 and
// leaves x at 8; the second adds its kerning, covers 10 to 19, and the width is 19.
void BitmapFont::MeasureString(const Core::String& text, float& width, float& height) const
{
    width = 0.0f;
    height = 0.0f;
    if (text.empty()) return;
    const float firstOffset = static_cast<float>(m_metrics[kFirstOffset]);
    const float secondOffset = static_cast<float>(m_metrics[kSecondOffset]);
    const float lineHeight = static_cast<float>(m_metrics[kLineHeight]);
    const float space = static_cast<float>(GetGlyph(32).advance);
    float x = 0.0f;
    float y = static_cast<float>(m_metrics[kCellSize]);
    MeasureBox united;
    bool any = false;
    for (char byte : text) {
        // The cast gives the same result whether char is signed or not: byte 200 becomes -56,
        // which GetGlyph maps to its fallback entry.
        const int ch = static_cast<int8_t>(byte);
        MeasureBox box;
        // A carriage return adds no box, so a text made only of these measures 0 by 0.
        if (ch == 13) {
            x = 0.0f;
            continue;
        }
        if (ch == 10) {
            box = MakeBox(x, y, 1.0f, lineHeight);
            y += lineHeight;
        } else {
            const Glyph& glyph = GetGlyph(ch);
            // Kerning is left out at the start of a line. A tab takes the space's kerning, as code
            // 9 falls back to that entry.
            if (x != 0.0f) x += static_cast<float>(glyph.kerning);
            if (ch == 32) {
                box = MakeBox(x, y - firstOffset, space, 1.0f);
                x += space;
            } else if (ch == 9) {
                box = MakeBox(x, y - firstOffset, 4.0f * space, 1.0f);
                x += 4.0f * space;
            } else {
                box = MakeBox(x, y - (secondOffset + firstOffset) + static_cast<float>(glyph.topOffset),
                              static_cast<float>(glyph.width), static_cast<float>(glyph.height));
                // In 64 bits: a font made from metrics of any origin stays defined.
                x += static_cast<float>(int64_t{glyph.advance} - glyph.kerning);
            }
        }
        // The first box replaces the zero-initialised one; merging with it would stretch the union
        // to the origin.
        if (!any) {
            united = box;
            any = true;
        } else {
            united.left = std::min(united.left, box.left);
            united.top = std::min(united.top, box.top);
            united.right = std::max(united.right, box.right);
            united.bottom = std::max(united.bottom, box.bottom);
        }
    }
    width = united.right - united.left;
    height = united.bottom - united.top;
}

// ---- FontCache ---------------------------------------------------------------------------------

void FontCache::SetFontMap(FontMap* map) { g_fontMap = map; }

FontCache::FontMap* FontCache::GetFontMap() { return g_fontMap; }

void FontCache::SetFontMaker(FontMaker maker) { g_fontMaker = maker; }

BitmapFontPtr FontCache::CreateFont(const Core::String& name) { return BitmapFontPtr(MakeFont(name)); }

BitmapFontPtr FontCache::GetFont(const Core::String& name)
{
    if (!g_fontMap) return BitmapFontPtr(MakeFont(name));
    auto found = g_fontMap->find(name);
    if (found != g_fontMap->end()) return found->second;
    BitmapFontPtr font(MakeFont(name));
    // The key is the name as passed, so an empty name and the default path written out are
    // separate entries.
    g_fontMap->emplace(name, font);
    return font;
}

} // namespace Engine
