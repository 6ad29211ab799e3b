/*
 * Checks the icon encoder, the output writer and the family registry without needing any generated
 * resources. Icons are rendered from a small procedural picture, encoded in memory and read back
 * through the platform layer's own decoder, so both sides must agree on the format. The writer
 * works on real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/testing/Core_TemporaryFolder.h"
#include "platform/PAL_Icon.h"
#include "tools/resgen/Resgen_Canvas.h"
#include "tools/resgen/Resgen_Ico.h"
#include "tools/resgen/Resgen_Registry.h"

namespace
{

// Colour depends on position alone, so a flipped or shifted image shows up as a mismatch; the
// lower left quarter has half alpha to exercise partial transparency.
Resgen::Rgba Quadrants(float u, float v)
{
    if (u < 0.5f && v < 0.5f)
        return Resgen::Rgba{1, 0, 0, 1};
    if (u >= 0.5f && v < 0.5f)
        return Resgen::Rgba{0, 1, 0, 1};
    if (u < 0.5f)
        return Resgen::Rgba{0, 0, 1, 0.5f};
    return Resgen::Rgba{};
}

TEST(ResgenIco, EncodedIconsReadBackPixelForPixel)
{
    std::vector<Resgen::Image> images;
    for (int32_t side : {16, 33, 256})
        images.push_back(Resgen::Render(&Quadrants, side, side, 2));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Resgen::EncodeIco(images, bytes));
    SDL_Surface* s = PAL::DecodeIcon(bytes.data(), bytes.size());
    ASSERT_NE(s, nullptr);
    // The decoder is expected to pick the 256 pixel image, so the largest side must stay last in
    // the list.
    const Resgen::Image& big = images.back();
    ASSERT_EQ(s->w, big.width);
    ASSERT_EQ(s->h, big.height);
    // Samples a grid: rows 0 to 255 by 17 and columns 0 to 247 by 13, 320 pixels in all.
    for (int32_t y = 0; y < big.height; y += 17)
    {
        for (int32_t x = 0; x < big.width; x += 13)
        {
            uint32_t argb = 0;
            std::memcpy(&argb, static_cast<const uint8_t*>(s->pixels) + s->pitch * y + x * 4, 4);
            const uint8_t* p = big.Pixel(x, y);
            // Reorders R, G, B, A bytes into one ARGB value: opaque red 255, 0, 0, 255 becomes
            // 0xFFFF0000.
            const uint32_t expected = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            ASSERT_EQ(argb, expected) << x << "," << y;
        }
    }
    SDL_FreeSurface(s);
}

TEST(ResgenIco, RefusesWhatAnIconCannotHold)
{
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(Resgen::EncodeIco({}, bytes));
    // One pixel past the 256 accepted above.
    EXPECT_FALSE(Resgen::EncodeIco({Resgen::Render(&Quadrants, 257, 257, 1)}, bytes));
    // Has a size but is given no pixels.
    Resgen::Image broken;
    broken.width = 4;
    broken.height = 4;
    EXPECT_FALSE(Resgen::EncodeIco({broken}, bytes));
}

TEST(ResgenOutput, WritesUnderEnginePathsAndKeepsUnchangedFiles)
{
    const CoreTesting::TemporaryFolder folder("lud_resgen");
    const std::filesystem::path& root = folder.Path();
    const Resgen::Output output(root);
    const std::vector<uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(output.Write("Family\\Sub\\file.bin", bytes));
    const std::filesystem::path file = root / "Family" / "Sub" / "file.bin";
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto stamp = std::filesystem::last_write_time(file);
    // Backdating by an hour makes any rewrite visible, even where file times are coarse.
    std::filesystem::last_write_time(file, stamp - std::chrono::hours(1));
    ASSERT_TRUE(output.Write("Family\\Sub\\file.bin", bytes)); // same bytes: untouched
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp - std::chrono::hours(1));
    ASSERT_TRUE(output.Write("Family\\Sub\\file.bin", {9}));
    EXPECT_EQ(std::filesystem::file_size(file), 1u);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    std::filesystem::remove_all(root);
}

TEST(ResgenRegistry, FamiliesComeInNameOrder)
{
    const std::vector<Resgen::Family> families = Resgen::GetFamilies();
    // Strictly less, so duplicate names fail too.
    for (size_t i = 1; i < families.size(); ++i)
        EXPECT_LT(std::strcmp(families[i - 1].name, families[i].name), 0);
}

} // namespace
