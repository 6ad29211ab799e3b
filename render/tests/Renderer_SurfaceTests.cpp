// Image surfaces: decoded files, the raw surface file, the fallback pattern and the treatment of
// transparent texels. No display needed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "render/Renderer_Surface.h"
#include "render/Renderer_WorkerPool.h"

namespace {

using namespace Renderer;

// A scratch folder with image files made by SDL's own encoders.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = CoreTesting::MakeTemporaryFolder("lud_surface");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // A file of the pictures kept beside the tests.
    static std::string TestData(const std::string& name) { return std::string(LUD_RENDER_TEST_DATA) + "/" + name; }

    // Top-down RGBA pixels into an SDL surface.
    static SDL_Surface* MakeImage(int w, int h, const std::vector<uint8_t>& rgba) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba.data() + y * w * 4, w * 4);
        return s;
    }
    std::string WritePng(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
        SDL_Surface* s = MakeImage(w, h, rgba);
        EXPECT_EQ(IMG_SavePNG(s, Path(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return Path(name);
    }
    std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::vector<uint8_t> RawHeader(int32_t format, int32_t w, int32_t h, int32_t pitch) {
        std::vector<uint8_t> bytes(16);
        const int32_t fields[4] = {format, w, h, pitch};
        std::memcpy(bytes.data(), fields, 16);
        return bytes;
    }
    static void ExpectFallback(const Surface& s, const char* what) {
        ASSERT_EQ(s.GetWidth(), 256) << what;
        ASSERT_EQ(s.GetHeight(), 256) << what;
        const uint8_t* p = s.GetPixel(3, 5);
        EXPECT_EQ(p[0], 6) << what;
        EXPECT_EQ(p[3], 255) << what;
    }

    std::filesystem::path dir;
};

TEST_F(SurfaceTest, FallbackPatternIsRowXorColumn) {
    Surface missing(Core::String(Path("nothing.png")));
    ExpectFallback(missing, "missing file");
    const uint8_t* p = missing.GetPixel(3, 5);
    EXPECT_EQ(p[1], 6);
    EXPECT_EQ(p[2], 6);
    EXPECT_EQ(missing.GetPixel(0, 0)[0], 0);
    EXPECT_EQ(missing.GetPixel(0, 0)[3], 255);
    EXPECT_EQ(missing.GetPixel(255, 0)[0], 255);
    EXPECT_EQ(missing.GetPitch(), 1024);
    ExpectFallback(Surface(Core::String()), "empty name");
}

TEST_F(SurfaceTest, DecodedPngIsBottomRowFirst) {
    // Top row: red, green; bottom row: blue, white.
    const std::string path = WritePng("tiny.png", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    Surface s{Core::String(path)};
    ASSERT_EQ(s.GetWidth(), 2);
    ASSERT_EQ(s.GetHeight(), 2);
    const uint8_t* topLeft = s.GetPixel(1, 0);
    EXPECT_EQ(std::vector<uint8_t>(topLeft, topLeft + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    const uint8_t* bottomLeft = s.GetPixel(0, 0);
    EXPECT_EQ(std::vector<uint8_t>(bottomLeft, bottomLeft + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(s.GetPitch(), 8);
}

TEST_F(SurfaceTest, DecodesBmpAndJpegByContent) {
    std::vector<uint8_t> grey;
    for (int i = 0; i < 8; ++i) grey.insert(grey.end(), {200, 200, 200, 255});
    SDL_Surface* image = MakeImage(4, 2, grey);
    ASSERT_EQ(SDL_SaveBMP(image, Path("pic.BMP").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(image, Path("pic.jpg").c_str(), 95), 0);
    SDL_FreeSurface(image);
    for (const char* name : {"pic.BMP", "pic.jpg"}) {
        const std::vector<uint8_t> bytes = ReadBytes(Path(name));
        int32_t w = 0, h = 0;
        ASSERT_TRUE(ReadImageHeaderSize(bytes.data(), bytes.size(), w, h)) << name;
        EXPECT_EQ(w, 4) << name;
        EXPECT_EQ(h, 2) << name;
        Surface s{Core::String(Path(name))};
        EXPECT_EQ(s.GetWidth(), 4) << name;
        EXPECT_NEAR(s.GetPixel(0, 0)[0], 200, 3) << name;
        EXPECT_EQ(s.GetPixel(0, 0)[3], 255) << name;
    }
}

TEST_F(SurfaceTest, ImageEndingIsTestedInUpperCase) {
    EXPECT_TRUE(HasImageExtension("a.png"));
    EXPECT_TRUE(HasImageExtension("A.JpG"));
    EXPECT_FALSE(HasImageExtension("a.jpeg"));
    EXPECT_FALSE(HasImageExtension("a.png.bak"));
    // A PNG under another ending goes to the raw reader, whose header it fails.
    const std::string png = WritePng("copy.png", 1, 1, {1, 2, 3, 255});
    std::filesystem::copy_file(png, Path("copy.png.bak"));
    ExpectFallback(Surface(Core::String(Path("copy.png.bak"))), "png under .bak");
}

TEST_F(SurfaceTest, TransparentTexelTakesAverageOfOpaqueNeighbours) {
    const uint8_t row[] = {255, 0, 0, 255, 9, 9, 9, 0, 0, 0, 255, 255};
    const Texel t = FillTransparentTexel(row, 3, 1, 12, 1, 0);
    EXPECT_EQ(t.r, 127);
    EXPECT_EQ(t.g, 0);
    EXPECT_EQ(t.b, 127);
    EXPECT_EQ(t.a, 0);

    const uint8_t alone[] = {0, 0, 0, 0, 9, 8, 7, 0, 0, 0, 0, 0};
    const Texel kept = FillTransparentTexel(alone, 3, 1, 12, 1, 0);
    EXPECT_EQ(kept.r, 9);
    EXPECT_EQ(kept.g, 8);
    EXPECT_EQ(kept.b, 7);
    EXPECT_EQ(kept.a, 0);

    // Diagonal neighbours count; the stride is honoured.
    const uint8_t grid[] = {90, 0, 0, 255, 0, 0, 0, 0, 0xEE, 0xEE,
                            0, 0, 0, 0,    0, 0, 0, 0, 0xEE, 0xEE};
    const Texel diagonal = FillTransparentTexel(grid, 2, 2, 10, 1, 1);
    EXPECT_EQ(diagonal.r, 90);

    // And on the decoding path.
    const std::string path = WritePng("edge.png", 3, 1, {255, 0, 0, 255, 9, 9, 9, 0, 0, 0, 255, 255});
    Surface s{Core::String(path)};
    const uint8_t* middle = s.GetPixel(0, 1);
    EXPECT_EQ(std::vector<uint8_t>(middle, middle + 4), (std::vector<uint8_t>{127, 0, 127, 0}));
}

// The fill works in place, its rows shared among the pixel workers, and passes over whole stretches
// of pixels at once: every transparent texel must still see its neighbours as the decoded image has
// them, not as already filled, on wide clear areas with lone opaque or barely visible pixels as on
// dense noise, at the borders and on images only a few pixels across.
TEST_F(SurfaceTest, FillingInPlaceGivesWhatFillingACopyWould) {
    enum class Kind { Noise, Islands, Blocks };
    struct Case {
        int32_t width, height;
        Kind kind;
    };
    const Case cases[] = {
        {301, 299, Kind::Noise}, {301, 299, Kind::Islands}, {256, 130, Kind::Blocks}, {1, 7, Kind::Noise},
        {2, 2, Kind::Islands},   {3, 9, Kind::Noise},       {5, 5, Kind::Islands},    {7, 3, Kind::Blocks},
        {9, 1, Kind::Noise},     {37, 41, Kind::Islands},
    };
    unsigned seed = 5;
    int filled = 0;
    for (const Case& c : cases) {
        DecodedImage image;
        image.width = c.width;
        image.height = c.height;
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * c.width + x) * 4;
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(rand_r(&seed) >> 5);
                switch (c.kind) {
                case Kind::Noise: p[3] = rand_r(&seed) % 3 == 0 ? 0 : 255; break;
                case Kind::Islands: p[3] = rand_r(&seed) % 40 == 0 ? static_cast<uint8_t>(1 + rand_r(&seed) % 255) : 0; break;
                case Kind::Blocks: p[3] = ((x / 11) % 3 == 1 && (y / 7) % 2 == 1) ? 255 : 0; break;
                }
            }
        }
        Surface s(1, 1);
        s.FillFromImage(image);
        const int32_t stride = image.width * 4;
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                const uint8_t* source = image.pixels.data() + static_cast<std::size_t>(y) * stride + x * 4;
                Texel want{source[0], source[1], source[2], source[3]};
                if (source[3] == 0)
                    want = FillTransparentTexel(image.pixels.data(), image.width, image.height, stride, x, y);
                const uint8_t* got = s.GetPixel(image.height - 1 - y, x);
                ASSERT_EQ((std::vector<int>{got[0], got[1], got[2], got[3]}),
                          (std::vector<int>{want.r, want.g, want.b, want.a}))
                    << c.width << " x " << c.height << " kind " << int(c.kind) << ", pixel " << x << ", " << y;
                filled += source[3] == 0 && (want.r != source[0] || want.g != source[1] || want.b != source[2]);
            }
        }
    }
    EXPECT_GT(filled, 10000) << "the images must exercise the fill";
}

// The pixel workers fill the rows in slices; the rows either side of a boundary between two slices
// are where one worker's reads meet another's writes. A picture opaque but for a few transparent
// pixels in those rows, each with opaque neighbours (so its colour changes), filled as a single
// thread would fill it. Under ThreadSanitizer this is also the test that the slices share nothing.
TEST_F(SurfaceTest, SliceEdgesAreFilledAsOneThreadWould) {
    // Four grains of rows: ParallelFor's slices are then exactly a grain each, whatever the number
    // of workers (it gives each participant at most four slices, and none below the grain).
    constexpr int32_t kWidth = 256;
    const int32_t grain = kPixelsPerSlice / kWidth;
    const int32_t height = 4 * grain;
    DecodedImage image;
    image.width = kWidth;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(kWidth) * height * 4);
    unsigned seed = 11;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        for (int k = 0; k < 3; ++k) image.pixels[i + k] = static_cast<uint8_t>(rand_r(&seed) >> 7);
        image.pixels[i + 3] = 255;
    }
    const int32_t stride = kWidth * 4;
    const int32_t columns[] = {9, 10, 41, 96, 97, 98, 160, 233};
    int transparent = 0;
    for (int32_t boundary = grain; boundary < height; boundary += grain) {
        for (int32_t surfaceRow : {boundary - 1, boundary}) {
            const int32_t y = height - 1 - surfaceRow;  // the surface keeps the bottom row first
            for (int32_t x : columns) {
                image.pixels[static_cast<std::size_t>(y) * stride + x * 4 + 3] = 0;
                ++transparent;
            }
        }
    }
    if (WorkerPool::Get().GetWorkerCount() == 0) GTEST_SKIP() << "a single processor: no slices run at once";
    for (int round = 0; round < 8; ++round) {
        Surface s(1, 1);
        s.FillFromImage(image);
        int changed = 0;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint8_t* source = image.pixels.data() + static_cast<std::size_t>(y) * stride + x * 4;
                Texel want{source[0], source[1], source[2], source[3]};
                if (source[3] == 0) want = FillTransparentTexel(image.pixels.data(), kWidth, height, stride, x, y);
                const uint8_t* got = s.GetPixel(height - 1 - y, x);
                ASSERT_EQ((std::vector<int>{got[0], got[1], got[2], got[3]}),
                          (std::vector<int>{want.r, want.g, want.b, want.a}))
                    << "round " << round << ", pixel " << x << ", " << y;
                changed += source[3] == 0 && (want.r != source[0] || want.g != source[1] || want.b != source[2]);
            }
        }
        EXPECT_GT(changed, transparent * 9 / 10) << "nearly every transparent pixel takes its neighbours' colour";
    }
}

TEST_F(SurfaceTest, RawSurfaceFileKeepsBytesInOrder) {
    std::vector<uint8_t> bytes = RawHeader(7, 2, 1, 99);
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    Surface s{Core::String(WriteBytes("two.raw", bytes))};
    ASSERT_EQ(s.GetWidth(), 2);
    ASSERT_EQ(s.GetHeight(), 1);
    EXPECT_EQ(s.GetFormat(), 7);
    EXPECT_EQ(s.GetPitch(), 99) << "the stored pitch is kept, not used";
    EXPECT_EQ(std::vector<uint8_t>(s.GetPixels(), s.GetPixels() + 8), pixels);

    Surface fromMemory(1, 1);
    ASSERT_TRUE(fromMemory.LoadRawBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(fromMemory.GetWidth(), 2);
}

// What follows the pixels is not read: a file whose end chunk is lost still gives its picture,
// read to its very last byte; one cut before that is refused and changes nothing.
TEST_F(SurfaceTest, APngCutAfterItsPixelsStillDecodes) {
    std::vector<uint8_t> png = ReadBytes(WritePng("cut.png", 3, 2, std::vector<uint8_t>(3 * 2 * 4, 60)));
    ASSERT_GT(png.size(), 12u);
    png.resize(png.size() - 12); // IEND: its length, type and check sum
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(std::vector<int>(image.pixels.begin(), image.pixels.end()), std::vector<int>(3 * 2 * 4, 60));

    // Cut inside its pixels it is refused, and the image given keeps what it held.
    png.resize(png.size() - 20);
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(std::vector<int>(image.pixels.begin(), image.pixels.end()), std::vector<int>(3 * 2 * 4, 60));
}

// The decoder reads only the bytes it is given: each cut of a PNG, held in a buffer of exactly its
// length (so one byte read past it is a fault the sanitizer names), decodes from the cut after its
// pixels on and is refused before.
TEST_F(SurfaceTest, EveryCutOfAPngIsReadWithinItsBytes) {
    const std::vector<uint8_t> png = ReadBytes(WritePng("cuts.png", 3, 2, std::vector<uint8_t>(3 * 2 * 4, 90)));
    const std::size_t pixelsEnd = png.size() - 12; // before IEND: its length, type and check sum
    for (std::size_t length = 0; length <= png.size(); ++length) {
        const std::unique_ptr<uint8_t[]> exact(new uint8_t[length]);
        std::copy(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(length), exact.get());
        DecodedImage image;
        EXPECT_EQ(DecodeImage(exact.get(), length, image), length >= pixelsEnd) << length << " bytes";
    }
}

// Raw bytes in memory are taken only when they hold the whole picture: a buffer of exactly the
// header and the pixels, and one byte longer, are taken; one byte shorter is refused and changes
// nothing (each held in a buffer of exactly its length, so a read past it is a fault).
TEST_F(SurfaceTest, RawBytesInMemoryAreTakenOnlyWithEveryPixel) {
    std::vector<uint8_t> raw = RawHeader(0, 4, 4, 16);
    const std::size_t whole = raw.size() + 4 * 4 * 4;
    raw.resize(whole + 1, 33);
    for (const std::size_t length : {whole - 1, whole, whole + 1}) {
        const std::unique_ptr<uint8_t[]> exact(new uint8_t[length]);
        std::copy(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length), exact.get());
        Surface s(1, 1);
        const bool taken = length >= whole;
        EXPECT_EQ(s.LoadRawBytes(exact.get(), length), taken) << length;
        EXPECT_EQ(s.GetWidth(), taken ? 4 : 1) << length;
    }
}

// A side of 16384 is the largest taken, from a raw file as from a picture; 16385 is refused.
TEST_F(SurfaceTest, TheLargestSideIsTakenAndOneMoreRefused) {
    for (const int32_t side : {kMaxImageSide, kMaxImageSide + 1}) {
        const bool taken = side == kMaxImageSide;
        std::vector<uint8_t> raw = RawHeader(0, side, 1, side * 4);
        raw.resize(raw.size() + static_cast<std::size_t>(side) * 4, 9);
        Surface fromRaw(1, 1);
        EXPECT_EQ(fromRaw.LoadRawBytes(raw.data(), raw.size()), taken) << side;
        EXPECT_EQ(fromRaw.GetWidth(), taken ? side : 1) << side;

        const std::vector<uint8_t> png =
            ReadBytes(WritePng("side.png", side, 1, std::vector<uint8_t>(static_cast<std::size_t>(side) * 4, 7)));
        DecodedImage image;
        EXPECT_EQ(DecodeImage(png.data(), png.size(), image), taken) << side;
        EXPECT_EQ(image.width, taken ? side : 0) << side;
    }
}

TEST_F(SurfaceTest, BadFilesGiveTheFallbackPattern) {
    const std::string good = WritePng("good.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 128));
    std::vector<uint8_t> truncated = ReadBytes(good);
    truncated.resize(truncated.size() / 2);

    std::vector<uint8_t> shortRaw = RawHeader(0, 4, 4, 16);
    shortRaw.resize(16 + 63); // one byte short
    std::vector<uint8_t> tooLong = RawHeader(0, 16385, 1, 0);
    tooLong.resize(16 + 16385 * 4);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"truncated.png", truncated},
        {"empty.png", {}},
        {"empty.raw", {}},
        {"huge.raw", RawHeader(0, 100000, 100000, 400000)},
        {"short.raw", shortRaw},
        {"negative.raw", RawHeader(0, -2, 2, 0)},
        {"zero.raw", RawHeader(0, 0, 5, 0)},
        {"wide.raw", tooLong},
        {"header.raw", std::vector<uint8_t>{1, 2, 3}},
    };
    for (const Case& c : cases) ExpectFallback(Surface(Core::String(WriteBytes(c.name, c.bytes))), c.name);
}

// A picture that cannot be read keeps the fallback and is named on standard error with the reason,
// once however often it is loaded; a good file and an empty name say nothing.
TEST_F(SurfaceTest, AnUnreadablePictureIsNamedOnceWithTheReason) {
    const std::vector<uint8_t> whole = ReadBytes(WritePng("whole.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 128)));
    std::vector<uint8_t> damaged(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    // The pixels whole, but the check sum of their chunk changed.
    std::vector<uint8_t> changed = whole;
    const auto idat = std::search(changed.begin(), changed.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, changed.end());
    const uint32_t length = (uint32_t{idat[-4]} << 24) | (uint32_t{idat[-3]} << 16) | (uint32_t{idat[-2]} << 8) | idat[-1];
    idat[4 + static_cast<std::ptrdiff_t>(length)] ^= 0x40;
    std::vector<uint8_t> wide = ReadBytes(WritePng("wide.png", 1, 1, {1, 2, 3, 255}));
    const uint8_t width[4] = {0x00, 0x00, 0x4E, 0x20}; // 20000, big-endian
    std::memcpy(wide.data() + 16, width, 4);
    std::filesystem::create_directories(dir / "folder.png");
    const std::string text = "not a picture at all";
    const std::vector<uint8_t> jpeg = ReadBytes(TestData("cmyk.jpg"));
    // 12 bits a sample, which the libjpeg of 8 bits cannot decode: the precision is the frame
    // header's first byte after its length.
    std::vector<uint8_t> deep = ReadBytes(TestData("rgb.jpg"));
    const uint8_t progressiveFrame[2] = {0xFF, 0xC2};
    const auto frame = std::search(deep.begin(), deep.end(), std::begin(progressiveFrame), std::end(progressiveFrame));
    ASSERT_NE(frame, deep.end());
    frame[4] = 12;
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {Path("missing.png"), "No such file or directory"},
        {WriteBytes("damaged.png", damaged), "it is a damaged PNG picture: the file ends before its picture does"},
        {WriteBytes("changed.png", changed), "it is a damaged PNG picture: IDAT: CRC error"},
        {WriteBytes("cut.png", std::vector<uint8_t>(damaged.begin(), damaged.begin() + 12)),
         "it is a damaged PNG picture: its header cannot be read"},
        {WriteBytes("text.png", std::vector<uint8_t>(text.begin(), text.end())), "it is not a PNG, BMP or JPEG picture"},
        {WriteBytes("wide.png", wide), "its size, 20000 x 1, is outside 1 to 16384 pixels a side"},
        {WriteBytes("cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2))),
         "it is a JPEG picture that cannot be decoded: the file ends before its picture does"},
        {WriteBytes("deep.jpg", deep), "it is a JPEG picture that cannot be decoded: Unsupported JPEG data precision 12"},
        {Path("folder.png"), "it is a folder"},
        {WriteBytes("short.raw", RawHeader(0, 4, 4, 16)), "it is not a raw surface file, or its pixels are cut short"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        ExpectFallback(Surface(Core::String(c.path)), c.path.c_str());
        ExpectFallback(Surface(Core::String(c.path)), c.path.c_str());
        // The decoder's own complaints are the notice's reason, never lines of their own.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cannot read the picture \"" + c.path + "\": " + c.why + "\n")
            << "named once, and nothing besides";
    }
    ::testing::internal::CaptureStderr();
    Surface good{Core::String(WritePng("good.png", 2, 2, std::vector<uint8_t>(16, 200)))};
    Surface unnamed{Core::String()};
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(good.GetWidth(), 2);
}

// JPEG pictures come out as ImageMagick shows them and, read by the same libjpeg, pixel for pixel:
// each file in data/ lies beside what `convert NAME.jpg -depth 8 rgba:NAME.rgba` gave of it. Their
// source is a red-to-blue gradient darkening downwards, 48 x 40. cmyk.jpg is ImageMagick's own CMYK
// (`convert src.png -colorspace CMYK`, which stores YCCK with Adobe's marker); cmyk_plain.jpg and
// cmyk_unmarked.jpg hold its `cmyk:` samples compressed by libjpeg as CMYK, inverted with Adobe's
// marker and as they are without one (ImageMagick takes both as inverted); rgb.jpg is progressive
// with its colour halved both ways (`-sampling-factor 2x2 -interlace JPEG`); grey.jpg is grey.
TEST_F(SurfaceTest, JpegPicturesDecodeAsImageMagickShowsThem) {
    for (const char* name : {"cmyk", "cmyk_plain", "cmyk_unmarked", "rgb", "grey"}) {
        const std::vector<uint8_t> jpeg = ReadBytes(TestData(std::string(name) + ".jpg"));
        const std::vector<uint8_t> shown = ReadBytes(TestData(std::string(name) + ".rgba"));
        ASSERT_EQ(shown.size(), 48u * 40u * 4u) << name;
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), image)) << name;
        EXPECT_EQ(image.width, 48) << name;
        ASSERT_EQ(image.height, 40) << name;
        const std::vector<uint8_t> decoded(image.pixels.begin(), image.pixels.end());
        const std::size_t first = CoreTesting::FirstDifference(decoded, shown);
        // A byte of either for the failure; a picture of another size may end before the other.
        const auto byteAt = [first](const std::vector<uint8_t>& bytes) {
            return first < bytes.size() ? std::to_string(bytes[first]) : std::string("nothing");
        };
        EXPECT_EQ(first, std::string::npos) << name << ": first at pixel " << first / 4 << ", channel " << first % 4
                                            << ": " << byteAt(decoded) << " for " << byteAt(shown);
    }
    // Read from its file it says nothing.
    ::testing::internal::CaptureStderr();
    Surface cmyk{Core::String(TestData("cmyk.jpg"))};
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(cmyk.GetWidth(), 48);
}

// A PNG of any kind libpng writes, from its rows as the file stores them.
struct PngKind {
    const char* what;
    int width, height, colourType, bitDepth;
    bool interlaced;
    std::vector<uint8_t> stored;  // the rows as stored, each padded to whole bytes
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;
    std::optional<png_color_16> transparent;
    std::vector<int> rgba;  // what the reader gives, top row first
};

std::vector<uint8_t> EncodePng(const PngKind& k) {
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, k.width, k.height, k.bitDepth, k.colourType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!k.palette.empty()) png_set_PLTE(png, info, k.palette.data(), static_cast<int>(k.palette.size()));
    if (!k.paletteAlpha.empty() || k.transparent) {
        png_color_16 key = k.transparent.value_or(png_color_16{});
        png_set_tRNS(png, info, k.paletteAlpha.empty() ? nullptr : k.paletteAlpha.data(),
                     static_cast<int>(k.paletteAlpha.size()), k.transparent ? &key : nullptr);
    }
    std::vector<uint8_t> stored = k.stored;
    const std::size_t rowBytes = stored.size() / static_cast<std::size_t>(k.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < k.height; ++y) rows.push_back(stored.data() + rowBytes * static_cast<std::size_t>(y));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// 16-bit samples as stored, high byte first.
std::vector<uint8_t> Wide(std::initializer_list<uint16_t> samples) {
    std::vector<uint8_t> bytes;
    for (uint16_t v : samples) bytes.insert(bytes.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    return bytes;
}

// Every kind of PNG comes out as RGBA with 8 bits a channel, as ImageMagick reads it. 25900 (257 *
// 100 + 200) tells the rules apart: a colour goes down to 100 (the high byte, or rounding, would
// give 101), an alpha up to 101 (ImageMagick narrows the opacity it keeps).
TEST_F(SurfaceTest, EveryKindOfPngDecodesToRgba) {
    const PngKind kinds[] = {
        {"palette of 4 bits with partial alpha", 3, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x01, 0x20},
         {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, {0, 128}, std::nullopt,
         {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255}},
        {"grey of 2 bits", 4, 1, PNG_COLOR_TYPE_GRAY, 2, false, {0x1B}, {}, {}, std::nullopt,
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        {"grey with a transparent value", 2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {77, 78}, {}, {},
         png_color_16{0, 0, 0, 0, 77}, {77, 77, 77, 0, 78, 78, 78, 255}},
        {"grey and alpha", 2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {9, 0, 200, 99}, {}, {}, std::nullopt,
         {9, 9, 9, 0, 200, 200, 200, 99}},
        {"grey and alpha of 16 bits", 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, Wide({25900, 25900}), {}, {},
         std::nullopt, {100, 100, 100, 101}},
        {"RGB of 16 bits", 2, 1, PNG_COLOR_TYPE_RGB, 16, false, Wide({25900, 0xFF00, 0xFFFF, 0, 256, 257}), {}, {},
         std::nullopt, {100, 254, 255, 255, 0, 0, 1, 255}},
        {"RGB of 16 bits with a transparent colour", 2, 1, PNG_COLOR_TYPE_RGB, 16, false,
         Wide({25900, 25900, 25900, 25900, 25900, 25901}), {}, {}, png_color_16{0, 25900, 25900, 25900, 0},
         {100, 100, 100, 0, 100, 100, 100, 255}},
        {"RGBA of 16 bits", 1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, Wide({0xFFFF, 25900, 0, 25900}), {}, {},
         std::nullopt, {255, 100, 0, 101}},
        {"interlaced RGB with a transparent colour", 3, 3, PNG_COLOR_TYPE_RGB, 8, true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 14, 15, 16, 17, 18, 19, 20, 21, 22, 1, 2, 3}, {}, {},
         png_color_16{0, 1, 2, 3, 0},
         {1, 2, 3, 0, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 0, 14, 15, 16, 255, 17, 18, 19, 255, 20,
          21, 22, 255, 1, 2, 3, 0}},
    };
    for (const PngKind& k : kinds) {
        const std::vector<uint8_t> png = EncodePng(k);
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(png.data(), png.size(), image)) << k.what;
        EXPECT_EQ(image.width, k.width) << k.what;
        EXPECT_EQ(image.height, k.height) << k.what;
        EXPECT_EQ(std::vector<int>(image.pixels.begin(), image.pixels.end()), k.rgba) << k.what;
    }
}

TEST_F(SurfaceTest, OversizedHeaderIsRefusedBeforeDecoding) {
    std::vector<uint8_t> png = ReadBytes(WritePng("big.png", 1, 1, {1, 2, 3, 255}));
    const uint8_t width[4] = {0x00, 0x00, 0x4E, 0x20}; // 20000, big-endian
    std::memcpy(png.data() + 16, width, 4);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ReadImageHeaderSize(png.data(), png.size(), w, h));
    EXPECT_EQ(w, 20000);
    DecodedImage image;
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), image));
    EXPECT_TRUE(image.pixels.empty());

    Surface s(1, 1);
    EXPECT_FALSE(s.LoadImageBytes("big.png", png.data(), png.size()));
    EXPECT_EQ(s.GetWidth(), 1) << "a refused image leaves the surface as it was";
}

TEST_F(SurfaceTest, HeaderSizesOfHandMadeFiles) {
    // A top-down BMP stores a negative height; a BMP core header uses 16-bit sizes.
    std::vector<uint8_t> bmp(30, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    const int32_t info[3] = {40, 300, -200};
    std::memcpy(bmp.data() + 14, info, 12);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ReadImageHeaderSize(bmp.data(), bmp.size(), w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);

    // JPEG: an APP0 segment to skip, then a baseline frame header.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0,
                                       0x00, 0x0B, 0x08, 0x01, 0x2C, 0x02, 0x58, 0x01, 0x01, 0x11, 0x00};
    ASSERT_TRUE(ReadImageHeaderSize(jpeg.data(), jpeg.size(), w, h));
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 300);
    EXPECT_FALSE(ReadImageHeaderSize(jpeg.data(), 10, w, h)) << "a cut header tells nothing";

    // Every frame marker from C0 to CF gives the size, except the tables that share the range (C4
    // Huffman, C8 reserved, CC arithmetic coding), which are passed over to the frame after them.
    const struct {
        uint8_t marker;
        bool frame;
    } markers[] = {{0xC0, true}, {0xC2, true}, {0xCF, true}, {0xC4, false}, {0xC8, false}, {0xCC, false}};
    for (const auto& m : markers) {
        const std::vector<uint8_t> marked = {0xFF, 0xD8, 0xFF, m.marker, 0x00, 0x0B, 0x08, 0x00, 0x07, 0x00, 0x09,
                                             0x01, 0x01, 0x11, 0x00, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x01, 0x2C,
                                             0x02, 0x58, 0x01, 0x01, 0x11, 0x00};
        ASSERT_TRUE(ReadImageHeaderSize(marked.data(), marked.size(), w, h)) << int{m.marker};
        EXPECT_EQ(w, m.frame ? 9 : 600) << int{m.marker};
        EXPECT_EQ(h, m.frame ? 7 : 300) << int{m.marker};
    }
    const uint8_t junk[] = {'G', 'I', 'F', '8'};
    EXPECT_FALSE(ReadImageHeaderSize(junk, sizeof junk, w, h));
}

TEST_F(SurfaceTest, FileSizeComesFromTheHeaderAlone) {
    const std::string good = WritePng("good.png", 8, 6, std::vector<uint8_t>(8 * 6 * 4, 128));
    std::vector<uint8_t> bytes = ReadBytes(good);
    std::vector<uint8_t> cut = bytes;
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> oversized = bytes;
    const uint8_t width[4] = {0x00, 0x00, 0x4E, 0x20}; // 20000, big-endian
    std::memcpy(oversized.data() + 16, width, 4);
    std::filesystem::copy_file(good, Path("good.txt"));
    // Tables of 80 KB before the frame header: more than the first bytes read.
    std::vector<uint8_t> longJpeg = {0xFF, 0xD8};
    for (int segment = 0; segment < 2; ++segment) {
        const std::vector<uint8_t> app = {0xFF, 0xE1, 0x9C, 0x40}; // 40000 bytes with the length
        longJpeg.insert(longJpeg.end(), app.begin(), app.end());
        longJpeg.insert(longJpeg.end(), 40000 - 2, 0x00);
    }
    const std::vector<uint8_t> frame = {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x01, 0x2C, 0x02, 0x58, 0x01, 0x01, 0x11, 0x00};
    longJpeg.insert(longJpeg.end(), frame.begin(), frame.end());

    struct Case {
        std::string path;
        bool known;
        int32_t width, height;
    };
    const Case cases[] = {
        {good, true, 8, 6},
        {WriteBytes("cut.png", cut), true, 8, 6}, // the body is never read
        {WriteBytes("tables.jpg", longJpeg), true, 600, 300},
        {WriteBytes("cut.jpg", std::vector<uint8_t>(longJpeg.begin(), longJpeg.end() - 8)), false, 0, 0},
        {WriteBytes("oversized.png", oversized), false, 0, 0},
        {WriteBytes("empty.png", {}), false, 0, 0},
        {Path("missing.png"), false, 0, 0},
        {Path("good.txt"), false, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        EXPECT_EQ(ReadImageFileSize(Core::String(c.path), w, h), c.known) << c.path;
        EXPECT_EQ(w, c.width) << c.path;
        EXPECT_EQ(h, c.height) << c.path;
    }

    // A file written again after its size was read is read again.
    const std::string changing = WritePng("changing.png", 8, 6, std::vector<uint8_t>(8 * 6 * 4, 1));
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ReadImageFileSize(Core::String(changing), w, h));
    EXPECT_EQ(w, 8);
    WritePng("changing.png", 5, 3, std::vector<uint8_t>(5 * 3 * 4, 2));
    ASSERT_TRUE(ReadImageFileSize(Core::String(changing), w, h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    std::filesystem::remove(changing);
    EXPECT_FALSE(ReadImageFileSize(Core::String(changing), w, h)) << "a file gone is not sized from memory";
}

} // namespace
