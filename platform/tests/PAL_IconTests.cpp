/*
 * Builds icon files byte by byte in memory, damages some of them, and checks which image the
 * decoder picks and the exact pixels it returns. Dib and Png each make a single image and Ico puts
 * a directory in front of a list of them. The bytes then go to PAL::DecodeIcon, or through a
 * temporary file to PAL::LoadIconFile, and PixelAt reads the resulting surface. The tests of
 * 16-bit PNG images start from stored data files instead, and the last test needs the generated
 * game icon on disk.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/Core_ByteOrder.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "platform/PAL_FileSystem.h"
#include "platform/PAL_Icon.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Little-endian, as icon and bitmap headers store their numbers. It writes in place and does not
// grow the buffer, so b must already hold at + 2 bytes; bits above the low 16 are dropped.
void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Low byte first as well: 0x11223344 is stored as 44 33 22 11. The buffer must already reach at +
// 4.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// How an image's header is written: its size, its compression (3 is BITFIELDS) and the channel masks
// red, green, blue and alpha, which follow a 40-byte header and lie inside a longer one.
struct Form
{
    uint32_t headerSize = 40;
    uint32_t compression = 0;
    // Dib writes these from byte 40 whatever the header size. After a 40-byte header they are
    // extra bytes, in one of 56 or 124 bytes they lie inside, and in one of 44 only the first
    // fits, while the rest land where the pixels go and are overwritten.
    std::vector<uint32_t> masks;
};

// One classic image: header, masks, palette, colour rows bottom-up, mask rows bottom-up.
// pixel(x, y) gives the palette index (bits <= 8), the stored 16- or 32-bit value (0xAARRGGBB in the
// plain 32-bit form) or 0xRRGGBB (24 bits); masked(x, y) sets the mask bit.
Bytes Dib(uint32_t w, uint32_t h, uint32_t bits, const std::vector<uint32_t>& palette,
          const std::function<uint32_t(uint32_t, uint32_t)>& pixel, const std::function<bool(uint32_t, uint32_t)>& masked,
          const Form& form = {})
{
    // Rows are padded to whole groups of four bytes. For 20 pixels of 4 bits, (80 + 31) / 32 * 4
    // gives 12 bytes where 10 hold data; a mask row of 20 bits takes (20 + 31) / 32 * 4 = 4.
    const size_t colorStride = ((w * bits + 31) / 32) * 4;
    const size_t maskStride = ((w + 31) / 32) * 4;
    const size_t masksAfter = form.headerSize == 40 ? form.masks.size() * 4 : 0;
    const size_t colors = form.headerSize + masksAfter + palette.size() * 4;
    Bytes b(colors + colorStride * h + maskStride * h, 0);
    Put32(b, 0, form.headerSize);
    Put32(b, 4, w);
    // The stored height counts colour rows and mask rows together, so an image 20 high says 40.
    Put32(b, 8, h * 2);
    Put16(b, 12, 1);
    Put16(b, 14, bits);
    Put32(b, 16, form.compression);
    // The number of colours listed. It may be lower than the depth allows, such as two colours at
    // 4 bits, and is zero for images without a palette.
    Put32(b, 32, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < form.masks.size(); ++i)
        Put32(b, 40 + i * 4, form.masks[i]);
    for (size_t i = 0; i < palette.size(); ++i)
        Put32(b, form.headerSize + masksAfter + i * 4, palette[i]);
    const size_t mask = colors + colorStride * h;
    for (uint32_t y = 0; y < h; ++y)
    {
        // Row 0 of the picture is stored last: with h = 20, y = 0 goes to stored row 19. Colours
        // and mask share this order.
        const uint32_t row = h - 1 - y;
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint32_t v = pixel(x, y);
            uint8_t* p = &b[colors + colorStride * row];
            if (bits == 32)
                Put32(b, colors + colorStride * row + x * 4, v);
            else if (bits == 16)
                Put16(b, colors + colorStride * row + x * 2, v);
            else if (bits == 24)
            {
                // Blue comes first in the file, then green and red.
                p[x * 3] = static_cast<uint8_t>(v);
                p[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
                p[x * 3 + 2] = static_cast<uint8_t>(v >> 16);
            }
            else
            {
                // The leftmost pixel takes the highest bits. At 4 bits two pixels share a byte: x
                // = 0 shifts by 8 - 4 * 1 = 4 and x = 1 by 0. Values are OR-ed in, so the byte
                // must start at zero and v must fit the depth, or it would spill into its
                // neighbour.
                const uint32_t perByte = 8 / bits;
                p[x / perByte] |= static_cast<uint8_t>(v << (8 - bits * (x % perByte + 1)));
            }
            // A set bit marks the pixel as transparent, again highest bit first: x = 1 sets 0x40
            // in the first byte of the row.
            if (masked(x, y))
                b[mask + maskStride * row + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return b;
}

// Lays out a 6-byte file header, a 16-byte entry for each image, then the images end to end in the
// given order. The entries always claim 32 bits, whatever the image holds, and the side is cut to
// one byte, so 256 is written as 0. Tests use both to show that the decoder goes by the image's
// own header.
Bytes Ico(const std::vector<std::pair<Bytes, uint32_t>>& images) // image bytes, side
{
    Bytes b(6 + 16 * images.size(), 0);
    Put16(b, 2, 1);
    Put16(b, 4, static_cast<uint32_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i)
    {
        const size_t e = 6 + 16 * i;
        b[e] = static_cast<uint8_t>(images[i].second & 0xFF);
        b[e + 1] = static_cast<uint8_t>(images[i].second & 0xFF);
        Put16(b, e + 4, 1);
        Put16(b, e + 6, 32);
        Put32(b, e + 8, static_cast<uint32_t>(images[i].first.size()));
        // The offset has to be taken before the insert, while b.size() is still the place where
        // this image will start. For a file of one image that is 6 + 16 = 22, the base the tests
        // below use when they cut out or damage an image.
        Put32(b, e + 12, static_cast<uint32_t>(b.size()));
        b.insert(b.end(), images[i].first.begin(), images[i].first.end());
    }
    return b;
}

// Assumes four bytes a pixel. It steps by pitch because a surface may pad its rows, and copies
// with memcpy so that alignment does not matter. The tests read the value as 0xAARRGGBB:
// 0xFF0000FF is opaque blue.
uint32_t PixelAt(SDL_Surface* s, int x, int y)
{
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + s->pitch * y;
    uint32_t v;
    std::memcpy(&v, row + x * 4, 4);
    return v;
}

// Lets a unique_ptr free the surface through SDL, even when a failed ASSERT leaves the test early.
struct SurfaceDeleter
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

TEST(IconReader, DecodesEachBitDepthWithItsMask)
{
    // Entries are 0x00RRGGBB with a top byte of zero, yet the decoded pixels must be opaque: at
    // these depths alpha comes from the mask, not from the palette.
    const std::vector<uint32_t> palette = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF};
    const struct
    {
        uint32_t bits;
        std::vector<uint32_t> palette;
    } cases[] = {{1, {0x00000000, 0x00FF0000}}, {4, palette}, {8, palette}, {24, {}}, {32, {}}};
    for (const auto& c : cases)
    {
        const uint32_t side = 20; // rows need padding at every depth
        // Only the 32-bit image gives the masked pixel a zero alpha of its own. At the other
        // depths the mask bit alone must make it transparent.
        auto pixel = [&](uint32_t x, uint32_t y) -> uint32_t {
            if (c.bits == 32)
                return (x == 1 && y == 0) ? 0x00000000u : 0xFF00FF00u;
            if (c.bits == 24)
                return 0x000000FFu;
            return (x + y) % c.palette.size();
        };
        auto masked = [](uint32_t x, uint32_t y) { return x == 1 && y == 0; };
        const Bytes file = Ico({{Dib(side, side, c.bits, c.palette, pixel, masked), side}});
        Surface s(PAL::DecodeIcon(file.data(), file.size()));
        ASSERT_TRUE(s) << c.bits;
        EXPECT_EQ(s->w, 20);
        EXPECT_EQ(s->h, 20);
        EXPECT_EQ(PixelAt(s.get(), 1, 0) >> 24, 0u) << "masked pixel, bits " << c.bits;
        if (c.bits <= 8)
        {
            // Pixel (3, 2) has index 5 modulo the palette size, which is 1 for two colours as for
            // four. That is red, 0xFFFF0000, at 1 bit and green, 0xFF00FF00, at 4 and 8 bits.
            const uint32_t expect = 0xFF000000u | (c.palette[(3 + 2) % c.palette.size()] & 0xFFFFFF);
            EXPECT_EQ(PixelAt(s.get(), 3, 2), expect) << c.bits;
        }
        else if (c.bits == 24)
            EXPECT_EQ(PixelAt(s.get(), 5, 5), 0xFF0000FFu);
        else
            EXPECT_EQ(PixelAt(s.get(), 5, 5), 0xFF00FF00u);
    }
}

// A PNG image of the given side, one colour, as a writer of icons stores it: 8-bit RGBA.
Bytes Png(int side, uint32_t argb)
{
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over the encoded file in pieces. The callback gets the vector back through the
    // io pointer and appends each piece, so bytes has to stay in place until writing has ended.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    Bytes row;
    // The samples go out as red, green, blue, alpha, while argb keeps alpha on top. All rows are
    // alike, so one is built and written side times.
    for (int x = 0; x < side; ++x)
        row.insert(row.end(), {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                               static_cast<uint8_t>(argb >> 24)});
    for (int y = 0; y < side; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A file that cannot be opened gives an empty vector and no error; the callers' own assertions
// then fail.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string TestData(const std::string& name)
{
    return std::string(LUD_PLATFORM_TEST_DATA) + "/" + name;
}

// data/icon16.ico holds one 32 x 32 PNG image of 16 bits a sample, spread over their whole range;
// data/icon16.rgba is what ImageMagick shows of it (`convert icon16.ico -depth 8 rgba:icon16.rgba`):
// a colour v / 257 rounded down, an alpha through its opacity, so rounded up. The high byte alone
// misses about one sample in eight by one.
TEST(IconReader, ASixteenBitPngImageComesOutAsImageMagickShowsIt)
{
    const Bytes file = ReadFile(TestData("icon16.ico"));
    const Bytes shown = ReadFile(TestData("icon16.rgba"));
    ASSERT_EQ(shown.size(), 32u * 32u * 4u);
    Surface s(PAL::DecodeIcon(file.data(), file.size()));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, 32);
    ASSERT_EQ(s->h, 32);
    int differing = 0;
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            // The file is bare R, G, B, A bytes without a header, so pixel (x, y) starts at (y *
            // 32 + x) * 4. The bytes are put together here in the order PixelAt returns.
            const uint8_t* rgba = &shown[(static_cast<size_t>(y) * 32 + x) * 4];
            const uint32_t expected = (uint32_t{rgba[3]} << 24) | (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
            const uint32_t got = PixelAt(s.get(), x, y);
            // Only the first difference is reported with its place; the others are just counted,
            // so one wrong rounding does not print up to 1024 failures.
            if (got != expected && differing++ == 0)
                ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << std::hex << got << " for " << expected;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels unlike ImageMagick's";
}

// A PNG image libpng cannot decode names the icon once, in the reader's own words, with the image
// shown instead when there is one; libpng says nothing of its own. So does a classic image cut short.
TEST(IconReader, ADamagedPngImageNamesTheIconOnce)
{
    Bytes damaged = ReadFile(TestData("icon16.ico"));
    const char idat[4] = {'I', 'D', 'A', 'T'};
    const auto chunk = std::search(damaged.begin(), damaged.end(), std::begin(idat), std::end(idat));
    ASSERT_NE(chunk, damaged.end());
    // A PNG chunk is a big-endian length, a four-letter name, the data and a check sum. Counting
    // from the name, the length is at -4 and the check sum at 4 + length. Flipping a bit there
    // leaves the pixel data itself untouched.
    const uint32_t length = Core::ReadBigEndian32(&chunk[-4]);
    chunk[4 + static_cast<std::ptrdiff_t>(length)] ^= 0x40; // the check sum of the pixels' chunk
    // Drops the file header and the single directory entry, 6 + 16 = 22 bytes, to leave the bare
    // PNG image that Ico can wrap again.
    Bytes image(damaged.begin() + 22, damaged.end());
    auto solid = [](uint32_t, uint32_t) { return 0xFF112233u; };
    auto none = [](uint32_t, uint32_t) { return false; };
    const Bytes fallback = Dib(16, 16, 32, {}, solid, none);
    Bytes cut = Dib(48, 48, 32, {}, solid, none);
    // Half the bytes still hold the whole header, so the message can name the size and depth, but
    // many of the pixel rows are gone.
    cut.resize(cut.size() / 2);
    const CoreTesting::TemporaryFolder folder("lud_icon");
    // The messages list the images that failed in the order they are tried, largest first, and
    // then the one shown instead.
    const struct
    {
        const char* name;
        Bytes file;
        int side; // 0: none shown
        std::string why;
    } cases[] = {
        {"with_fallback.ico", Ico({{image, 32}, {fallback, 16}}), 16,
         "its 32 x 32 PNG image is damaged: IDAT: CRC error; its 16 x 16 image is shown instead"},
        {"alone.ico", damaged, 0, "its 32 x 32 PNG image is damaged: IDAT: CRC error"},
        {"classic.ico", Ico({{cut, 48}, {image, 32}, {fallback, 16}}), 16,
         "its 48 x 48 image of 32 bits is cut short or malformed; its 32 x 32 PNG image is damaged: IDAT: CRC error; "
         "its 16 x 16 image is shown instead"},
    };
    for (const auto& c : cases)
    {
        const std::string path = folder.File(c.name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.file.data()),
                                                    static_cast<std::streamsize>(c.file.size()));
        ::testing::internal::CaptureStderr();
        // The second load must give the same result in silence: the captured text is compared with
        // a single message for both loads.
        for (int load = 0; load < 2; ++load)
        {
            Surface s(PAL::LoadIconFile(Core::String(path)));
            EXPECT_EQ(s ? s->w : 0, c.side) << c.name;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cannot read the picture \"" + path + "\": " + c.why + "\n")
            << "named once, and nothing besides";
    }
}

// An index past the colours a palette lists is black, from the first such index on.
TEST(IconReader, AnIndexPastTheListedColoursIsBlack)
{
    // The columns repeat the indexes 0 to 3 while the palette lists two colours, so indexes 2 and
    // 3 lie past its end. They must come out as opaque black, not as whatever bytes follow the
    // palette.
    const Bytes file = Ico({{Dib(8, 8, 4, {0x00FF0000u, 0x0000FF00u}, [](uint32_t x, uint32_t) { return x % 4; },
                                 [](uint32_t, uint32_t) { return false; }),
                             8}});
    Surface s(PAL::DecodeIcon(file.data(), file.size()));
    ASSERT_TRUE(s);
    const uint32_t expected[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF000000u, 0xFF000000u};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAt(s.get(), x, 0), expected[x]) << "index " << x;
}

// The limits of the reader met exactly: a side of 256 is taken and 257 is not, for a PNG image as for
// a classic one; a directory of 256 entries is read and one of 257 refused.
TEST(IconReader, TakesImagesAndDirectoriesUpToTheLimits)
{
    // The inner function copies the colour, because the parameter of the outer one is gone by the
    // time Dib calls it.
    auto solid = [](uint32_t colour) { return [colour](uint32_t, uint32_t) { return colour; }; };
    auto none = [](uint32_t, uint32_t) { return false; };
    const Bytes fallback = Dib(16, 16, 32, {}, solid(0xFF0000FFu), none);
    const struct
    {
        const char* what;
        Bytes image;
        int side; // the side decoded: the image's, or the fallback's 16 when it is refused
    } sides[] = {
        {"a PNG 256 wide", Png(256, 0xFF112233u), 256},
        {"a PNG 257 wide", Png(257, 0xFF112233u), 16},
        {"a classic image 256 wide", Dib(256, 256, 32, {}, solid(0xFF112233u), none), 256},
        {"a classic image 257 wide", Dib(257, 257, 32, {}, solid(0xFF112233u), none), 16},
    };
    for (const auto& c : sides)
    {
        // The directory gives a side of 0 for every case, 257 included, so the limit has to be
        // applied to the size in the image's own header. A refused image shows itself by the 16 of
        // the fallback.
        const Bytes file = Ico({{c.image, 0}, {fallback, 16}});
        Surface s(PAL::DecodeIcon(file.data(), file.size()));
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->w, c.side) << c.what;
    }
    for (const size_t count : {size_t{256}, size_t{257}})
    {
        // Every entry is a complete one-pixel image with a correct offset and size, so the number
        // of entries alone decides whether the file is read.
        const std::vector<std::pair<Bytes, uint32_t>> images(count, {Dib(1, 1, 32, {}, solid(0xFF112233u), none), 1});
        const Bytes file = Ico(images);
        Surface s(PAL::DecodeIcon(file.data(), file.size()));
        EXPECT_EQ(s != nullptr, count == 256) << count << " entries";
    }
}

TEST(IconReader, TakesTheLargestImage)
{
    auto solid = [](uint32_t colour) { return [colour](uint32_t, uint32_t) { return colour; }; };
    auto none = [](uint32_t, uint32_t) { return false; };
    // The largest image stands in the middle, so picking simply the first or the last entry would
    // fail.
    const Bytes file = Ico({{Dib(16, 16, 32, {}, solid(0xFFFF0000u), none), 16},
                            {Dib(48, 48, 32, {}, solid(0xFF0000FFu), none), 48},
                            {Dib(32, 32, 32, {}, solid(0xFF00FF00u), none), 32}});
    Surface s(PAL::DecodeIcon(file.data(), file.size()));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 48);
    EXPECT_EQ(PixelAt(s.get(), 0, 0), 0xFF0000FFu);
}

// 16-bit images and BITFIELDS ones: each channel where its mask says, fewer than 8 bits repeated down
// the byte (31 of 5 bits is 255, 16 is 132), more than 8 cut to their top 8. Without an alpha channel
// the mask decides, with one the alpha does.
TEST(IconReader, DecodesSixteenBitAndChannelMaskImages)
{
    // In the 5-6-5 case green is 32 of 6 bits, 100000, which repeats to 10000010 or 0x82, and blue
    // 1 of 5 bits becomes 00001000 or 0x08. In the 10-bit case 512 and 4 lose their two low bits
    // and give 0x80 and 0x01. Three masks after a 40-byte header name no alpha, yet at 32 bits the
    // unused top byte counts as alpha, so 0x80112233 comes out unchanged.
    const struct
    {
        const char* what;
        uint32_t bits;
        Form form;
        uint32_t stored;
        uint32_t expect;
        bool alpha;
    } cases[] = {
        {"16 bits, plain 5-5-5", 16, {}, 0x7C00u | (16u << 5) | 3u, 0xFFFF8418u, false},
        {"16 bits, 5-6-5 masks", 16, {40, 3, {0xF800, 0x07E0, 0x001F}}, 0xF800u | (32u << 5) | 1u, 0xFFFF8208u, false},
        {"16 bits, 4-4-4-4 with alpha from a 56-byte header", 16, {56, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}}, 0x8F3Cu,
         0x88FF33CCu, true},
        {"32 bits, masks after a 40-byte header, alpha in the free top byte", 32, {40, 3, {0xFF0000, 0xFF00, 0xFF}},
         0x80112233u, 0x80112233u, true},
        {"32 bits, red in the low byte, alpha mask of a 124-byte header", 32,
         {124, 3, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 0x40332211u, 0x40112233u, true},
        {"32 bits, 10-bit channels without alpha", 32, {124, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
         (1023u << 20) | (512u << 10) | 4u, 0xFFFF8001u, false},
    };
    for (const auto& c : cases)
    {
        const Bytes file = Ico({{Dib(20, 20, c.bits, {}, [&](uint32_t, uint32_t) { return c.stored; },
                                     [](uint32_t x, uint32_t y) { return x == 1 && y == 0; }, c.form),
                                 20}});
        Surface s(PAL::DecodeIcon(file.data(), file.size()));
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(PixelAt(s.get(), 5, 5), c.expect) << c.what;
        EXPECT_EQ(PixelAt(s.get(), 1, 0) >> 24, c.alpha ? c.expect >> 24 : 0u) << "masked pixel, " << c.what;
    }

    // These files hold no second image to fall back on, so a refused form must give null. The mask
    // 0x06E0 has bits 5 to 7, 9 and 10 but not 8, which is the gap; 0xF8000 reaches bit 19 of a
    // 16-bit pixel; 0xFFFF shares its low byte with 0xFF.
    const struct
    {
        const char* what;
        uint32_t bits;
        Form form;
    } refused[] = {
        {"overlapping masks", 32, {40, 3, {0xFF0000, 0xFFFF, 0xFF}}},
        {"a mask of nothing", 16, {40, 3, {0xF800, 0, 0x1F}}},
        {"a mask with a gap", 16, {40, 3, {0xF800, 0x06E0, 0x1F}}},
        {"a mask wider than the pixel", 16, {40, 3, {0xF8000, 0x7E0, 0x1F}}},
        {"alpha over a colour", 32, {124, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF00FF00}}},
        {"alpha taking a colour's bits", 32, {124, 3, {0xFF0000, 0xFF00, 0xFF, 0xFFFF0000}}},
        {"masks in a 44-byte header", 32, {44, 3, {0xFF0000, 0xFF00, 0xFF}}},
        {"masks at 24 bits", 24, {40, 3, {0xFF0000, 0xFF00, 0xFF}}},
    };
    for (const auto& c : refused)
    {
        const Bytes file = Ico({{Dib(20, 20, c.bits, {}, [](uint32_t, uint32_t) { return 0x1234u; },
                                     [](uint32_t, uint32_t) { return false; }, c.form),
                                 20}});
        Surface s(PAL::DecodeIcon(file.data(), file.size()));
        EXPECT_FALSE(s) << c.what;
    }
}

// The largest image is the one a damaged file may have lost: the best one that still decodes is
// taken, and only a file with none is refused. Size and depth are the image's own, not the directory's.
TEST(IconReader, TakesTheBestImageThatDecodes)
{
    auto solid = [](uint32_t colour) { return [colour](uint32_t, uint32_t) { return colour; }; };
    auto none = [](uint32_t, uint32_t) { return false; };
    // The image is taken by value, so the whole original stays usable in the other cases.
    auto cut = [](Bytes image) {
        image.resize(image.size() / 2);
        return image;
    };
    const Bytes small = Dib(16, 16, 32, {}, solid(0xFFFF0000u), none);
    const Bytes middle = Dib(32, 32, 32, {}, solid(0xFF00FF00u), none);
    const Bytes large = Dib(48, 48, 32, {}, solid(0xFF0000FFu), none);
    const Bytes masked48 =
        Dib(48, 48, 32, {}, solid(0xC0FFFF00u), none, {124, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}});
    // Each of these has one palette colour and index 0 everywhere, so the colour tells which was
    // decoded: magenta for 4 bits, cyan for 8. Ico claims 32 bits for both, which leaves only
    // their own headers to tell the deeper one.
    const Bytes fourBit = Dib(32, 32, 4, {0x00FF00FFu}, solid(0), none);
    const Bytes eightBit = Dib(32, 32, 8, {0x0000FFFFu}, solid(0), none);
    // A PNG whose header holds 256 x 256 but whose checksum and data are gone.
    Bytes brokenPng = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 1, 0, 0, 0, 1, 0, 8, 6};
    // The filler takes the place of the last three header bytes, the check sum and all that
    // follows. The size can still be read as 256 x 256, which makes this the largest candidate in
    // its cases, and decoding it then has to fail.
    brokenPng.resize(200, 0xAB);

    // Candidates are ranked by size first and by depth within a size. With the 32-bit image of
    // side 32 cut short, the 8-bit one of the same side is next, ahead of the intact 32-bit image
    // of side 16.
    const struct
    {
        const char* what;
        std::vector<std::pair<Bytes, uint32_t>> images;
        int side; // 0: refused
        uint32_t colour;
    } cases[] = {
        {"a channel-mask image is the largest", {{small, 16}, {masked48, 48}, {middle, 32}}, 48, 0xC0FFFF00u},
        {"the largest cut short", {{small, 16}, {cut(large), 48}, {middle, 32}}, 32, 0xFF00FF00u},
        {"the largest a broken PNG", {{brokenPng, 0}, {middle, 32}, {small, 16}}, 32, 0xFF00FF00u},
        {"the deepest of one size cut short", {{cut(middle), 32}, {eightBit, 32}, {small, 16}}, 32, 0xFF00FFFFu},
        {"the depth the image's own header gives", {{fourBit, 32}, {eightBit, 32}}, 32, 0xFF00FFFFu},
        {"none whole", {{cut(large), 48}, {cut(middle), 32}, {brokenPng, 0}}, 0, 0},
    };
    for (const auto& c : cases)
    {
        const Bytes file = Ico(c.images);
        Surface s(PAL::DecodeIcon(file.data(), file.size()));
        if (c.side == 0)
        {
            EXPECT_FALSE(s) << c.what;
            continue;
        }
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->w, c.side) << c.what;
        EXPECT_EQ(PixelAt(s.get(), 3, 3), c.colour) << c.what;
    }
}

TEST(IconReader, RejectsMalformedFiles)
{
    auto pixel = [](uint32_t, uint32_t) { return 0xFF112233u; };
    auto none = [](uint32_t, uint32_t) { return false; };
    const Bytes good = Ico({{Dib(16, 16, 32, {}, pixel, none), 16}});
    {
        // The undamaged file must decode, or the refusals below would prove nothing about the
        // damage.
        Surface s(PAL::DecodeIcon(good.data(), good.size()));
        ASSERT_TRUE(s);
    }
    // Offsets are built from the layout: the only directory entry starts at 6, with the image's
    // size at 6 + 8 and its offset at 6 + 12, and the image starts at 22, with width at 4, height
    // at 8, depth at 14, compression at 16 and colour count at 32 of its header.
    const struct
    {
        const char* what;
        // Some damage needs its numbers. In the wrapping case 22 + 0xFFFFFFFF is 21 in 32 bits,
        // which a sum of that width would pass as inside the file. The truncated file keeps 40
        // header bytes and 100 of the 1024 pixel bytes, and its entry says 140, so the directory
        // is right and only the image is short. The long palette lists 3 colours where 1 bit can
        // choose between 2.
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"not an icon", [](Bytes& b) { Put16(b, 2, 2); }},
        {"no images", [](Bytes& b) { Put16(b, 4, 0); }},
        {"more entries than the file holds", [](Bytes& b) { Put16(b, 4, 4000); }},
        {"offset past the end", [](Bytes& b) { Put32(b, 6 + 12, 0xFFFFFFF0u); }},
        {"size past the end", [](Bytes& b) { Put32(b, 6 + 8, 0x7FFFFFFFu); }},
        {"offset plus size wraps", [](Bytes& b) { Put32(b, 6 + 8, 0xFFFFFFFFu); }},
        {"truncated pixels", [](Bytes& b) { b.resize(22 + 40 + 100); Put32(b, 6 + 8, 140); }},
        {"huge width", [](Bytes& b) { Put32(b, 22 + 4, 100000); }},
        {"negative height", [](Bytes& b) { Put32(b, 22 + 8, 0xFFFFFFE0u); }},
        {"odd height", [](Bytes& b) { Put32(b, 22 + 8, 31); }},
        {"compressed", [](Bytes& b) { Put32(b, 22 + 16, 1); }},
        {"bad depth", [](Bytes& b) { Put16(b, 22 + 14, 7); }},
        {"header larger than the image", [](Bytes& b) { Put32(b, 22, 5000); }},
        {"palette too long", [](Bytes& b) { Put16(b, 22 + 14, 1); Put32(b, 22 + 32, 3); }},
        {"broken PNG", [](Bytes& b) { const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10}; std::memcpy(&b[22], sig, 8); }},
    };
    for (const auto& c : cases)
    {
        // Each case starts from a new copy, so damage does not add up.
        Bytes bad = good;
        c.damage(bad);
        Surface s(PAL::DecodeIcon(bad.data(), bad.size()));
        EXPECT_FALSE(s) << c.what;
    }
    // A null pointer must give null even when the size claims there are bytes to read.
    EXPECT_EQ(PAL::DecodeIcon(nullptr, 100), nullptr);
}

TEST(IconReader, ReadsTheGeneratedGameIcon)
{
    // The icon is looked up next to the test program, with backslashes in the path, so the
    // resource generator has to have put it there before this test runs.
    const Core::String path = PAL::GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico";
    Surface s(PAL::LoadIconFile(path));
    ASSERT_TRUE(s) << "run the resource generator first: " << path;
    EXPECT_EQ(s->w, 256);
    EXPECT_EQ(s->h, 256);
    // A file that does not exist gives null as well.
    EXPECT_EQ(PAL::LoadIconFile(PAL::GetDirectory() + "\\Resources\\GameIcon\\Missing.ico"), nullptr);
}

} // namespace
