// The three fonts the resource generator writes: metrics readable by the font reader, images of
// the size the metrics name, every glyph's ink inside its own cell.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <string>

#include "core/Core_File.h"
#include "platform/PAL_FileSystem.h"
#include "scene/Engine_BitmapFont.h"

namespace {

using Engine::BitmapFont;

// Walks each font from its metrics file to its picture. The 96 glyph records follow the codes from
// 32 up, and record i names the cell at column i % 10, row i / 10, so metrics and pixels can be
// checked against each other glyph by glyph.
TEST(GeneratedFontsTest, MetricsAndImagesAgree)
{
    for (const char* name : {"DefaultFont", "BigGothic", "Font1"}) {
        SCOPED_TRACE(name);
        const std::string base = (PAL::GetDirectory() + "/Resources/Fonts/" + name + "/" + name).ToStd();
        Core::DiskFile file(Core::String(base + ".fbf"), Core::DiskFile::kRead);
        // The skip returns from the whole test, so the first font missing from the directory also
        // ends the loop for the names after it.
        if (!file.IsOpen()) GTEST_SKIP() << "no generated resources beside the tests";
        BitmapFont::Metrics metrics;
        ASSERT_TRUE(BitmapFont::ReadMetrics(file, metrics));
        // Bytes left over would mean that writer and reader disagree on the record layout.
        EXPECT_EQ(file.Remaining(), 0);
        const int32_t cell = metrics.values[BitmapFont::kCellSize];
        const int32_t size = metrics.values[2];
        ASSERT_GT(cell, 0);
        // Ten cells stand side by side, so a cell of 25 needs an image at least 250 wide.
        EXPECT_LE(cell * 10, size);
        EXPECT_GT(metrics.values[BitmapFont::kLineHeight], cell / 2);
        EXPECT_LE(metrics.values[BitmapFont::kLineHeight], cell);
        EXPECT_EQ(metrics.values[BitmapFont::kFirstOffset] + metrics.values[BitmapFont::kSecondOffset], cell);
        EXPECT_GT(metrics.glyphs[0].advance, 0);

        SDL_Surface* loaded = IMG_Load((base + ".png").c_str());
        ASSERT_NE(loaded, nullptr);
        // RGBA32 puts the bytes in the order R, G, B, A on any platform, which is what lets the
        // lookup below find alpha at byte 3 of a pixel.
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed before the next assertion, which would return and leak it.
        SDL_FreeSurface(loaded);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, size);
        EXPECT_EQ(image->h, size);
        // Rows are stepped by the pitch, in bytes, since SDL may pad a row beyond four bytes per
        // pixel.
        auto alpha = [&](int x, int y) { return static_cast<const uint8_t*>(image->pixels)[y * image->pitch + x * 4 + 3]; };
        for (int i = 0; i < BitmapFont::kGlyphCount; ++i) {
            const Engine::Glyph& glyph = metrics.glyphs[static_cast<size_t>(i)];
            EXPECT_EQ(glyph.code, 32 + i);
            const int code = 32 + i;
            const bool printable = code > 32 && code < 127;
            // The space and code 127 need no ink, so just their codes are checked.
            if (!printable) continue;
            EXPECT_GT(glyph.width, 0) << code;
            EXPECT_GT(glyph.advance, 0) << code;
            EXPECT_GE(glyph.topOffset, 0) << code;
            EXPECT_LE(glyph.topOffset + glyph.height, cell) << code;
            // For 'A', i is 33: column 3, row 3, which with a cell of 25 starts at pixel (75, 75).
            const int cellX = (i % 10) * cell, cellY = (i / 10) * cell;
            int ink = 0;
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) ink += alpha(cellX + x, cellY + y) > 0 ? 1 : 0;
                // The cell's last column stays clear so filtering never picks up a neighbour.
                EXPECT_EQ(alpha(cellX + cell - 1, cellY + y), 0) << code;
            }
            EXPECT_GT(ink, 0) << code;
        }
        SDL_FreeSurface(image);
    }
}

} // namespace
