// Power-of-two helpers and the level sizes of uploads; no display needed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/testing/Core_TemporaryFolder.h"
#include "render/Internal_TextureOGL.h"

namespace {

using namespace Renderer;

// Checks the power-of-two helpers, the level sizes that ComputeLevelSizes returns, and textures
// loaded while no GL context is current. The first three tests compare plain arithmetic with
// literal tables. The last one writes a small PNG to a temporary folder and loads it back through
// GetTexture.
TEST(PowerOfTwoTest, Helpers) {
    struct Case {
        uint32_t n, nearest, next, previous;
        bool power;
    };
    // Ties round up: 384 lies midway between 256 and 512 and must give 512. Next and previous are
    // strict for larger powers, so 256 gives 512 and 128, while 0 and 1 bottom out at a previous
    // of 1.
    const Case cases[] = {
        {0, 1, 1, 1, false},       {1, 1, 2, 1, true},        {3, 4, 4, 2, false},
        {256, 256, 512, 128, true}, {300, 256, 512, 256, false}, {384, 512, 512, 256, false},
        {400, 512, 512, 256, false}, {0x80000000u, 0x80000000u, 0x80000000u, 0x40000000u, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestPowerOfTwo(c.n), c.nearest) << c.n;
        EXPECT_EQ(NextPowerOfTwo(c.n), c.next) << c.n;
        EXPECT_EQ(PreviousPowerOfTwo(c.n), c.previous) << c.n;
        EXPECT_EQ(IsPowerOfTwo(c.n), c.power) << c.n;
    }
    EXPECT_EQ(NextPowerOfTwo(0xC0000000u), 0x80000000u) << "the highest bit caps the result";
}

TEST(TextureLevelsTest, MipmappedChainRunsDownToOneByOne) {
    // The sides halve separately and stop at 1: 64 gets there after six halvings, 256 after eight,
    // which makes nine levels.
    const auto levels = ComputeLevelSizes(256, 64, true, true, 4096);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4},
                                                               {8, 2},    {4, 1},    {2, 1},   {1, 1}};
    EXPECT_EQ(levels, expected);
}

TEST(TextureLevelsTest, TargetSizeFollowsDriverLimits) {
    using Sizes = std::vector<std::pair<int32_t, int32_t>>;
    // With the fourth argument false, each side goes to its nearest power of two; 200 rises to 256
    // because it is above the midpoint 192.
    EXPECT_EQ(ComputeLevelSizes(300, 200, false, false, 4096), (Sizes{{256, 256}}));
    EXPECT_EQ(ComputeLevelSizes(300, 200, false, true, 4096), (Sizes{{300, 200}}));
    // Each side is clamped alone, so the aspect ratio is not kept.
    EXPECT_EQ(ComputeLevelSizes(5000, 100, false, true, 2048), (Sizes{{2048, 100}}));
    EXPECT_EQ(ComputeLevelSizes(100, 5000, false, true, 2048), (Sizes{{100, 2048}}));
    EXPECT_EQ(ComputeLevelSizes(2048, 2048, false, true, 2048), (Sizes{{2048, 2048}})) << "the limit itself";
    EXPECT_EQ(ComputeLevelSizes(1, 1, true, false, 4096), (Sizes{{1, 1}}));
}

// Upper layers test on the recording renderer with no GL context: textures still know their size.
TEST(TextureWithoutContextTest, ReadsTheSizeAndUploadsNothing) {
    // The handle and opacity expected below hold only while no context is current, so the test
    // stops here otherwise.
    ASSERT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    const CoreTesting::TemporaryFolder folder("lud_tex");
    const std::string path = folder.File("white.png");
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 12, 5, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(image, nullptr, 0xFFFFFFFFu); // opaque white
    ASSERT_EQ(IMG_SavePNG(image, path.c_str()), 0);
    SDL_FreeSurface(image);

    TexturePtr texture = GetTexture(Core::String(path), true);
    EXPECT_EQ(texture->GetWidth(), 12);
    EXPECT_EQ(texture->GetHeight(), 5);
    EXPECT_EQ(texture->GetHandle(), 0u);
    EXPECT_TRUE(texture->IsMipmapped());
    EXPECT_EQ(texture->GetType(), 1);
    EXPECT_FALSE(texture->IsOpaque()) << "no pixel was read: not known to be opaque";
    TexturePtr missing = GetTexture("no such file.png", false);
    EXPECT_EQ(missing->GetWidth(), 256) << "the fallback pattern";
}

} // namespace
