// The engine's box filter held against GLU's gluScaleImage, which it stands in for, on images of
// several kinds and sizes; and the mipmap levels of a texture held against GLU scaling each level
// from the full image. GLU reads the pixel-store state, so these run on a GL context (Xvfb).
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/Core_TemporaryFolder.h"
#include "render/Internal_TextureOGL.h"
#include "render/Renderer_ImageScaler.h"

namespace {

using namespace Renderer;

// A hidden window with a current context, and the pixel-store state GLU is called with.
class ScalerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = SDL_CreateWindow("scaler", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Without a display the tests are skipped, not failed. The skip leaves SetUp at once and
        // the test body does not run, but TearDown still does, with both pointers null.
        if (!window) GTEST_SKIP() << "no display: " << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        // Alignment 1 means rows follow each other without padding, as they do in the vectors used
        // here. The pack setting governs what GL and GLU write to memory, the unpack setting what
        // they read from it.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    void TearDown() override {
        // The context goes before the window it was created for. Either may be null when SetUp
        // ended early.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

enum class Pattern { Noise, Gradient, Checker };

// Fills a w by h RGBA picture. The seed is passed by value and advanced locally, so the same
// arguments give the same picture on every run; only Noise uses it.
DecodedImage Make(int32_t w, int32_t h, Pattern pattern, unsigned seed) {
    DecodedImage image;
    image.width = w;
    image.height = h;
    // Widened before multiplying, so the byte count is not computed in 32-bit int.
    image.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            for (int c = 0; c < 4; ++c) {
                switch (pattern) {
                // Drops the seven lowest bits of the random number and keeps the next eight.
                case Pattern::Noise: p[c] = static_cast<uint8_t>(rand_r(&seed) >> 7); break;
                // Rises from 0 to 255 across the row, shifted per row by a different amount in
                // each channel, and wraps past 255. With w = 300, x = 299, y = 2 and c = 1 it is
                // 255 + 4 = 259, stored as 3. The max keeps a picture one pixel wide from dividing
                // by zero.
                case Pattern::Gradient: p[c] = static_cast<uint8_t>((x * 255 / std::max(1, w - 1) + y * (c + 1)) & 0xFF); break;
                // Blocks three pixels wide and two high, with neighbouring channels opposite: at x
                // = 4, y = 3 the sum is 1 + 1 + c, so channel 0 gets 0 and channel 1 gets 255.
                case Pattern::Checker: p[c] = ((x / 3 + y / 2 + c) % 2) ? 255 : 0; break;
                }
            }
        }
    }
    return image;
}

// Makes the reference picture. GLU needs a current GL context, so only ScalerTest tests may call
// this. It answers 0 on success, and a failure is recorded without stopping because a function
// that returns a value cannot use ASSERT.
std::vector<uint8_t> Glu(const DecodedImage& source, int32_t w, int32_t h) {
    std::vector<uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    EXPECT_EQ(gluScaleImage(GL_RGBA, source.width, source.height, GL_UNSIGNED_BYTE, source.pixels.data(), w, h,
                            GL_UNSIGNED_BYTE, out.data()),
              0);
    return out;
}

// The largest difference of any byte, and how many bytes differ at all.
struct Difference {
    int largest = 0;
    std::size_t count = 0;
};

// Looks only as far as the shorter input, so callers must make sure of the sizes themselves.
// Comparing {10, 20, 30} with {10, 21, 28} gives a largest difference of 2 and a count of 2.
template <class A, class B>
Difference Compare(const A& a, const B& b) {
    Difference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int diff = std::abs(int(a[i]) - int(b[i]));
        d.largest = std::max(d.largest, diff);
        d.count += diff != 0;
    }
    return d;
}

TEST_F(ScalerTest, GivesGlusPixelsWithinOneStep) {
    struct Case {
        int32_t sw, sh, tw, th;
        const char* what;
    };
    const Case cases[] = {
        {300, 200, 150, 100, "an exact halving"},
        {22, 8, 11, 4, "a halving with columns past the last group of four"},
        {300, 200, 75, 50, "a whole 4:1 box"},
        {300, 200, 37, 25, "boxes with fractional edges"},
        {1280, 720, 5, 2, "large boxes, rows shared among the workers"},
        {1280, 720, 640, 360, "a halving shared among the workers"},
        {1000, 600, 333, 200, "fractional boxes shared among the workers"},
        {300, 200, 1, 1, "the whole image in one pixel"},
        {64, 48, 128, 96, "an enlargement, wrapping at the edges"},
        {300, 200, 256, 256, "smaller across, larger down"},
        {7, 5, 3, 2, "a small odd image"},
        {9, 1, 4, 1, "a single row"},
        {13, 11, 13, 11, "the same size"},
    };
    const Pattern patterns[] = {Pattern::Noise, Pattern::Gradient, Pattern::Checker};
    unsigned seed = 1;
    for (const Case& c : cases) {
        for (Pattern pattern : patterns) {
            // Each picture gets the next seed, so the noise differs between cases yet repeats from
            // run to run.
            const DecodedImage source = Make(c.sw, c.sh, pattern, seed++);
            DecodedImage ours;
            ASSERT_TRUE(ScaleImage(source, c.tw, c.th, ours)) << c.what;
            ASSERT_EQ(ours.width, c.tw);
            ASSERT_EQ(ours.height, c.th);
            const std::vector<uint8_t> glu = Glu(source, c.tw, c.th);
            const Difference d = Compare(ours.pixels, glu);
            // GLU sums in single precision, which drifts over large boxes: a rare byte differs by one.
            EXPECT_LE(d.largest, 1) << c.what << ", pattern " << int(pattern);
            // One byte in a thousand may differ, plus two so that tiny results have some room: a
            // 150 x 100 target has 60000 bytes and may differ in 62, a 1 x 1 target in 2.
            EXPECT_LE(d.count, glu.size() / 1000 + 2) << c.what << ", pattern " << int(pattern) << ": " << d.count
                                                  << " of " << glu.size() << " bytes differ";
            // A halving GLU sums in integers and rounds as ours does: every byte the same.
            if (c.sw == 2 * c.tw && c.sh == 2 * c.th) {
                // Reached by the cases that halve both sides exactly, such as 22 x 8 to 11 x 4;
                // here the allowance above shrinks to nothing.
                EXPECT_EQ(d.count, 0u) << c.what << ", pattern " << int(pattern) << ": " << d.count << " of "
                                       << glu.size() << " bytes differ from GLU's exact halving";
            }
        }
    }
}

TEST_F(ScalerTest, RefusesEmptySizes) {
    const DecodedImage source = Make(4, 4, Pattern::Noise, 7);
    DecodedImage out;
    EXPECT_FALSE(ScaleImage(source, 0, 4, out));
    EXPECT_FALSE(ScaleImage(DecodedImage{}, 2, 2, out));
    // Checked after both refusals: neither a zero target width nor an empty source may leave a
    // size behind in the output.
    EXPECT_EQ(out.width, 0);
}

// Several sizes made in one pass down the image come out byte for byte as each made by itself,
// whichever way the boxes fall.
TEST(ScaleImageLevelsTest, MatchesEachSizeScaledAlone) {
    struct Case {
        int32_t sw, sh;
        std::vector<std::pair<int32_t, int32_t>> sizes;
        const char* what;
    };
    const Case cases[] = {
        {1280, 720, ComputeLevelSizes(1280, 720, true, true, 4096), "a mipmap chain of exact halvings and boxes"},
        {300, 200, ComputeLevelSizes(300, 200, true, true, 4096), "a chain with fractional boxes"},
        {37, 1000, ComputeLevelSizes(37, 1000, true, true, 4096), "a tall odd chain"},
        {2000, 3, ComputeLevelSizes(2000, 3, true, true, 4096), "a wide chain down to single rows"},
        {300, 200, ComputeLevelSizes(300, 200, true, false, 4096), "powers of two, the first enlarged downwards"},
        {301, 199, {{100, 66}}, "one box size alone"},
        {300, 200, {{150, 100}, {300, 200}, {75, 50}, {299, 13}}, "sizes in any order"},
        {64, 48, {{128, 96}, {10, 7}, {3, 40}}, "enlargements among them"},
        {1, 1, {{1, 1}}, "a single pixel"},
    };
    unsigned seed = 11;
    for (const Case& c : cases) {
        for (Pattern pattern : {Pattern::Noise, Pattern::Checker}) {
            for (bool flip : {false, true}) {
                const DecodedImage source = Make(c.sw, c.sh, pattern, seed++);
                std::vector<std::vector<uint8_t>> together, alone;
                std::vector<ScaleTarget> targets;
                for (const auto& [w, h] : c.sizes) {
                    // The two buffers start with different fill bytes, so a byte that neither call
                    // writes shows up as a mismatch instead of passing as equal.
                    together.emplace_back(static_cast<std::size_t>(w) * h * 4, 0xA5);
                    alone.emplace_back(static_cast<std::size_t>(w) * h * 4, 0x5A);
                    // The pointer stays good while the outer vector grows, because moving an inner
                    // vector hands over its heap buffer without copying it.
                    targets.push_back(ScaleTarget{w, h, together.back().data()});
                }
                ScaleImageLevels(source.pixels.data(), c.sw, c.sh, targets, flip);
                for (std::size_t i = 0; i < c.sizes.size(); ++i) {
                    // Same source, size and flip as the combined call, so any difference comes
                    // from making the levels together.
                    ScaleImageInto(source.pixels.data(), c.sw, c.sh, c.sizes[i].first, c.sizes[i].second,
                                   alone[i].data(), flip);
                    EXPECT_TRUE(together[i] == alone[i])
                        << c.what << ": " << c.sizes[i].first << " x " << c.sizes[i].second << ", pattern "
                        << int(pattern) << (flip ? ", flipped" : "");
                }
            }
        }
    }
}

// An opaque picture of one colour is uploaded as one texel of it: that is exact only because every
// level its chain would have is that colour in every texel.
TEST(ScaleImageLevelsTest, AnOpaquePictureOfOneColourIsThatColourAtEveryLevel) {
    // Alpha is 255 throughout. Extremes and unequal channels are both present, so a rounding slip
    // or swapped channels would show.
    const uint8_t colours[][4] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {13, 200, 77, 255}, {1, 2, 254, 255}};
    const struct {
        int32_t w, h;
        bool npot;
    } sizes[] = {{1280, 1440, true}, {300, 200, true}, {37, 1000, true}, {300, 200, false}};
    for (const auto& colour : colours) {
        for (const auto& size : sizes) {
            DecodedImage source;
            source.width = size.w;
            source.height = size.h;
            source.pixels.resize(static_cast<std::size_t>(size.w) * size.h * 4);
            for (std::size_t i = 0; i < source.pixels.size(); i += 4) std::memcpy(&source.pixels[i], colour, 4);
            std::vector<std::vector<uint8_t>> levels;
            std::vector<ScaleTarget> targets;
            for (const auto& [w, h] : ComputeLevelSizes(size.w, size.h, true, size.npot, 4096)) {
                // The fill byte, 165, occurs in none of the colours, so a texel left unwritten
                // fails the comparison.
                levels.emplace_back(static_cast<std::size_t>(w) * h * 4, 0xA5);
                targets.push_back(ScaleTarget{w, h, levels.back().data()});
            }
            ScaleImageLevels(source.pixels.data(), size.w, size.h, targets, true);
            for (std::size_t l = 0; l < levels.size(); ++l) {
                bool same = true;
                // Compares whole four-byte texels and stops at the first wrong one, which is
                // enough to fail the level.
                for (std::size_t i = 0; i < levels[l].size() && same; i += 4)
                    same = std::memcmp(&levels[l][i], colour, 4) == 0;
                EXPECT_TRUE(same) << "colour " << int(colour[0]) << "," << int(colour[1]) << "," << int(colour[2])
                                  << ", " << size.w << " x " << size.h << ", level " << l;
            }
        }
    }
}

// Each level of a mipmapped texture is drawn from the full image (GLU from the full image, within a
// step), bottom row first.
TEST_F(ScalerTest, MipmapLevelsAreScaledFromTheFullImage) {
    const int32_t w = 300, h = 200;
    DecodedImage image = Make(w, h, Pattern::Noise, 99);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255; // no transparent texel
    const CoreTesting::TemporaryFolder folder("lud_scaler");
    const std::string path = folder.File("scaled.png");
    // RGBA32 names the byte order in memory, whatever the machine's endianness, so rows of the
    // picture can be copied in unchanged.
    SDL_Surface* file = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(file->pixels) + y * file->pitch, image.pixels.data() + y * w * 4, w * 4);
    // PNG is lossless, so the texture loads exactly the pixels that GLU is given below.
    ASSERT_EQ(IMG_SavePNG(file, path.c_str()), 0);
    SDL_FreeSurface(file);

    TextureOGL texture(Core::String(path), false);
    ASSERT_TRUE(texture.LoadImageFile(Core::String(path), true, true, 4096));
    // glGetTexImage reads from whichever texture is bound, so this must come before the loop.
    glBindTexture(GL_TEXTURE_2D, texture.GetHandle());
    const auto sizes = ComputeLevelSizes(w, h, true, true, 4096);
    // Halving and rounding down takes the width through 300, 150, 75, 37, 18, 9, 4, 2 and 1, which
    // is nine levels.
    ASSERT_EQ(sizes.size(), 9u);
    for (std::size_t level = 0; level < sizes.size(); ++level) {
        const auto [lw, lh] = sizes[level];
        std::vector<uint8_t> uploaded(static_cast<std::size_t>(lw) * lh * 4);
        glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
        // Scaled anew from the full picture for each level. Scaling from the previous level would
        // round repeatedly and could drift from the uploaded texels.
        const std::vector<uint8_t> topDown = Glu(image, lw, lh);
        std::vector<uint8_t> expected(topDown.size());
        // Turns GLU's result upside down to match the upload: in a level 25 rows high, expected
        // row 0 is GLU's row 24.
        for (int32_t row = 0; row < lh; ++row)
            std::memcpy(expected.data() + static_cast<std::size_t>(row) * lw * 4,
                        topDown.data() + static_cast<std::size_t>(lh - 1 - row) * lw * 4, static_cast<std::size_t>(lw) * 4);
        EXPECT_LE(Compare(uploaded, expected).largest, 1) << "level " << level << ", " << lw << " x " << lh;
    }
}

} // namespace
