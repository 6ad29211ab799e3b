#include "tools/resgen/Gen_Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene/Engine_FontFile.h"
#include "tools/resgen/Resgen_Png.h"
#include "tools/resgen/Resgen_Registry.h"

namespace Resgen
{
namespace
{

constexpr int32_t kGlyphCount = 96;
constexpr int32_t kCellsPerRow = 10;
// Empty columns left of every glyph's ink (its outline included) inside its cell, so filtering never
// reaches a neighbour.
constexpr int32_t kClearColumns = 2;

struct FontSpec
{
    const char* name;      // folder and file name below Fonts\.
    const char* face;      // file under the DejaVu folder
    int32_t imageSize;     // square image edge, pixels
    int32_t cellSize;      // glyph cell edge, pixels
    int32_t pixelSize;     // wanted em size; shrunk until ascender, descender and outline fit a cell
    int32_t outline;       // width of the dark outline round the white glyphs, pixels (0: none)
};

// A plain sans for the interface, a heavy sans for big titles and counters (outlined: the heads-up
// display's clock and score stay readable over white clouds and bright skies), and a bold monospace
// for console-like messages.
constexpr FontSpec kFonts[] = {
    {"DefaultFont", "DejaVuSans.ttf", 256, 25, 18, 0},
    {"BigGothic", "DejaVuSans-Bold.ttf", 512, 51, 40, 2},
    {"Font1", "DejaVuSansMono-Bold.ttf", 512, 51, 36, 0},
};

// The outline's ink, under the white glyph.
constexpr uint8_t kOutlineInk[3] = {24, 22, 48};

// The glyph's coverage grown by the outline's width: each pixel takes the strongest coverage within
// that distance, softened over its last pixel.
std::vector<uint8_t> Grown(const std::vector<uint8_t>& coverage, int32_t cell, int32_t width)
{
    std::vector<uint8_t> grown(coverage.size(), 0);
    for (int32_t y = 0; y < cell; ++y)
        for (int32_t x = 0; x < cell; ++x)
        {
            float strongest = 0.0f;
            for (int32_t dy = -width - 1; dy <= width + 1; ++dy)
                for (int32_t dx = -width - 1; dx <= width + 1; ++dx)
                {
                    const int32_t sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= cell || sy >= cell)
                        continue;
                    const float reach = std::clamp(static_cast<float>(width) + 0.5f -
                                                       std::sqrt(static_cast<float>(dx * dx + dy * dy)),
                                                   0.0f, 1.0f);
                    strongest = std::max(strongest, reach * coverage[static_cast<size_t>(sy * cell + sx)]);
                }
            grown[static_cast<size_t>(y * cell + x)] = static_cast<uint8_t>(std::lround(strongest));
        }
    return grown;
}

// The white glyph over its outline, into its cell of the image (straight alpha).
void PutGlyph(std::vector<uint8_t>& rgba, int32_t imageSize, int32_t cellX, int32_t cellY, int32_t cell,
              const std::vector<uint8_t>& coverage, int32_t outline)
{
    const std::vector<uint8_t> under = outline > 0 ? Grown(coverage, cell, outline) : std::vector<uint8_t>();
    for (int32_t y = 0; y < cell; ++y)
        for (int32_t x = 0; x < cell; ++x)
        {
            const size_t at = static_cast<size_t>(y * cell + x);
            const float glyph = coverage[at] / 255.0f;
            const float ring = outline > 0 ? under[at] / 255.0f : 0.0f;
            const float alpha = glyph + ring * (1.0f - glyph);
            const size_t pixel = (static_cast<size_t>(cellY + y) * imageSize + cellX + x) * 4;
            rgba[pixel + 3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
            if (alpha <= 0.0f)
            {
                // Clear pixels take the ink of the edge they border, so filtering adds no pale fringe.
                if (outline > 0)
                    std::copy_n(kOutlineInk, 3, &rgba[pixel]);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                rgba[pixel + c] = static_cast<uint8_t>(
                    std::lround((255.0f * glyph + kOutlineInk[c] * ring * (1.0f - glyph)) / alpha));
        }
}

constexpr const char* kFaceFolder = "/usr/share/fonts/truetype/dejavu/";

using GlyphRecord = Engine::Glyph;

int32_t Round26(FT_Pos value)
{
    return static_cast<int32_t>((value + 32) >> 6);
}

int32_t Ceil26(FT_Pos value)
{
    return static_cast<int32_t>((value + 63) >> 6);
}

std::vector<uint8_t> EncodeMetrics(const std::string& faceName, const int32_t (&metrics)[10],
                                   const std::vector<GlyphRecord>& glyphs)
{
    std::vector<uint16_t> name;
    for (char c : faceName)
        name.push_back(static_cast<uint16_t>(static_cast<unsigned char>(c)));
    return Engine::EncodeFontFile(static_cast<int32_t>(name.size()), name, metrics, glyphs);
}

bool BuildFont(FT_Library library, const FontSpec& spec, const Output& output)
{
    const std::string facePath = std::string(kFaceFolder) + spec.face;
    FT_Face face = nullptr;
    if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0)
    {
        std::fprintf(stderr, "resgen: cannot read the face %s\n", facePath.c_str());
        return false;
    }
    const int32_t cell = spec.cellSize;
    int32_t pixelSize = spec.pixelSize;
    int32_t ascender = 0;
    int32_t descender = 0;
    for (; pixelSize > 4; --pixelSize)
    {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        ascender = Ceil26(face->size->metrics.ascender);
        descender = Ceil26(-face->size->metrics.descender);
        if (ascender + descender + 2 + 2 * spec.outline <= cell)
            break;
    }
    const int32_t inkColumn = kClearColumns + spec.outline;
    // Row of the baseline counted from the cell's top; the slack is shared above and below.
    const int32_t baseline = (cell - ascender - descender) / 2 + ascender;
    const int32_t lineHeight = Round26(face->size->metrics.height);

    const int32_t size = spec.imageSize;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;

    std::vector<GlyphRecord> glyphs(kGlyphCount);
    int32_t spaceAdvance = 0;
    for (int32_t i = 0; i < kGlyphCount; ++i)
    {
        const int32_t code = 32 + i;
        GlyphRecord& record = glyphs[static_cast<size_t>(i)];
        record.code = static_cast<int16_t>(code);
        record.leftOffset = static_cast<float>(inkColumn);
        if (code == 127)
        {
            // DEL has no picture: it spaces like a blank.
            record.advance = spaceAdvance;
            continue;
        }
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        record.advance = Round26(slot->advance.x);
        if (code == 32)
        {
            spaceAdvance = record.advance;
            continue;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        record.width = static_cast<int32_t>(bitmap.width);
        record.height = static_cast<int32_t>(bitmap.rows);
        // The pen stands leftOffset pixels right of the cell's edge; the ink starts at the pen
        // plus the glyph's own bearing.
        record.leftOffset = static_cast<float>(inkColumn - slot->bitmap_left);
        record.topOffset = baseline - slot->bitmap_top;
        std::vector<uint8_t> coverage(static_cast<size_t>(cell) * cell, 0);
        for (int32_t y = 0; y < static_cast<int32_t>(bitmap.rows); ++y)
        {
            const int32_t row = baseline - slot->bitmap_top + y;
            if (row < 0 || row >= cell)
                continue;
            for (int32_t x = 0; x < static_cast<int32_t>(bitmap.width); ++x)
            {
                const int32_t column = inkColumn + x;
                if (column >= cell - 1 - spec.outline)
                    continue;
                coverage[static_cast<size_t>(row * cell + column)] = bitmap.buffer[y * bitmap.pitch + x];
            }
        }
        PutGlyph(rgba, size, (i % kCellsPerRow) * cell, (i / kCellsPerRow) * cell, cell, coverage, spec.outline);
    }

    int32_t metrics[10] = {};
    metrics[0] = pixelSize;
    metrics[1] = cell - baseline;  // the pen line sits this far above a cell's bottom edge
    metrics[2] = size;
    metrics[3] = cell;
    metrics[4] = kCellsPerRow;
    metrics[5] = baseline;
    metrics[8] = ascender;
    metrics[9] = lineHeight;

    const std::string faceName = face->family_name ? face->family_name : spec.name;
    FT_Done_Face(face);

    std::vector<uint8_t> png;
    if (!EncodePng(Image{size, size, std::move(rgba)}, png, kDefaultDeflate))
        return false;
    const std::string base = std::string("Fonts\\") + spec.name + "\\" + spec.name;
    return output.Write(base + ".png", png) && output.Write(base + ".fbf", EncodeMetrics(faceName, metrics, glyphs));
}

} // namespace

bool GenerateFonts(const Output& output)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    bool ok = true;
    for (const FontSpec& spec : kFonts)
        ok = BuildFont(library, spec, output) && ok;
    FT_Done_FreeType(library);
    return ok;
}

bool WriteFonts(const std::filesystem::path& resourcesFolder)
{
    return GenerateFonts(Output(resourcesFolder));
}

} // namespace Resgen

LUD_RESGEN_FAMILY("Fonts", Resgen::GenerateFonts);
