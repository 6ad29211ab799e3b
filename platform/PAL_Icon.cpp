#include "platform/PAL_Icon.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Core_ByteOrder.h"
#include "core/Core_FileNotice.h"
#include "core/Core_Path.h"
#include "platform/PAL_Png.h"

namespace PAL
{
namespace
{
constexpr size_t kDirBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr size_t kInfoHeaderBytes = 40;
// The colour masks of a BITFIELDS image follow a 40-byte header; longer headers hold them, and from
// 56 bytes on the alpha mask too.
constexpr size_t kMasksBytes = 12;
constexpr size_t kAlphaMaskHeaderBytes = 56;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitfields = 3;
constexpr uint32_t kMaxSide = 256;
constexpr uint16_t kMaxEntries = 256;
constexpr size_t kPngHeaderBytes = 26; // signature, IHDR length and type, width, height, depth, colour type

using Core::ReadBigEndian32;
using Core::ReadLittleEndian16;
using Core::ReadLittleEndian32;

// One image of the file, with the size and depth its own header gives (the directory's are often 0).
struct Candidate
{
    const uint8_t* data;
    size_t bytes;
    uint32_t width;
    uint32_t height;
    uint32_t bits;
};

bool IsPng(const uint8_t* p, size_t n)
{
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return n >= 8 && std::memcmp(p, kSig, 8) == 0;
}

// The size and bits per pixel of a PNG from its header, before anything is decompressed.
bool ReadPngSize(const uint8_t* p, size_t n, Candidate& c)
{
    static const uint8_t kHeaderChunk[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (n < kPngHeaderBytes || std::memcmp(p + 8, kHeaderChunk, 8) != 0)
        return false;
    c.width = ReadBigEndian32(p + 16);
    c.height = ReadBigEndian32(p + 20);
    static const uint32_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4}; // by colour type; palette images count one
    const uint32_t type = p[25];
    c.bits = type < 7 ? p[24] * kChannels[type] : 0;
    return c.width > 0 && c.width <= kMaxSide && c.height > 0 && c.height <= kMaxSide && c.bits > 0;
}

// One colour channel of a 16- or 32-bit pixel: the bits it takes. A width of 0 is no channel.
struct Channel
{
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t width = 0;
};

// Where the parts of a classic DIB lie: a BITMAPINFOHEADER (or a longer one) whose height counts the
// colour rows and the mask rows, the channel masks of a BITFIELDS image, an optional palette, the
// colour rows bottom-up, then the 1-bit mask rows bottom-up.
struct DibLayout
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 0;
    uint32_t compression = kCompressionNone;
    Channel red, green, blue, alpha; // 16 and 32 bits only
    uint32_t paletteCount = 0;
    size_t paletteOffset = 0;
    size_t colorOffset = 0;
    size_t colorStride = 0;
    size_t maskOffset = 0;
    size_t maskStride = 0;
    bool hasMask = false;
};

bool HasAlpha(const DibLayout& layout)
{
    return layout.alpha.width > 0;
}

// The header's sizes and form, when they are ones this reader takes.
bool ReadDibSize(const uint8_t* p, size_t n, DibLayout& layout, uint32_t& headerSize)
{
    if (n < kInfoHeaderBytes)
        return false;
    headerSize = ReadLittleEndian32(p);
    const int32_t width = static_cast<int32_t>(ReadLittleEndian32(p + 4));
    const int32_t doubleHeight = static_cast<int32_t>(ReadLittleEndian32(p + 8));
    const uint16_t planes = ReadLittleEndian16(p + 12);
    const uint16_t bits = ReadLittleEndian16(p + 14);
    const uint32_t compression = ReadLittleEndian32(p + 16);
    if (headerSize < kInfoHeaderBytes || headerSize > n || planes != 1)
        return false;
    if (width <= 0 || static_cast<uint32_t>(width) > kMaxSide || doubleHeight <= 0 || (doubleHeight % 2) != 0 ||
        static_cast<uint32_t>(doubleHeight / 2) > kMaxSide)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    const bool masked = bits == 16 || bits == 32;
    if (compression != kCompressionNone && !(compression == kCompressionBitfields && masked))
        return false;
    layout.width = static_cast<uint32_t>(width);
    layout.height = static_cast<uint32_t>(doubleHeight / 2);
    layout.bits = bits;
    layout.compression = compression;
    return true;
}

// The channel a mask selects; false unless its bits are one run inside a pixel of that many bits.
bool ReadChannel(uint32_t mask, uint32_t bits, Channel& channel)
{
    channel = Channel{};
    if (mask == 0)
        return true;
    if (bits < 32 && (mask >> bits) != 0)
        return false;
    const uint32_t shift = static_cast<uint32_t>(std::countr_zero(mask));
    const uint32_t run = mask >> shift;
    if ((run & (run + 1)) != 0)
        return false;
    channel = Channel{mask, shift, static_cast<uint32_t>(std::popcount(mask))};
    return true;
}

// The channel masks of a 16- or 32-bit image without BITFIELDS: 5-5-5, or a byte each with alpha in
// the top one.
constexpr uint32_t kPlainMasks16[4] = {0x7C00u, 0x03E0u, 0x001Fu, 0};
constexpr uint32_t kPlainMasks32[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};

// The masks of a BITFIELDS image (red, green, blue, alpha), after a 40-byte header or inside a longer
// one; tableOffset moves past those that follow the header. A header too short to give an alpha mask
// leaves alpha in a 32-bit pixel's top byte when no colour takes it, as in the plain form. False when
// a colour has no bits or two channels share one.
bool ReadBitfieldMasks(const uint8_t* p, size_t n, uint32_t headerSize, uint32_t bits, uint32_t (&masks)[4],
                       size_t& tableOffset)
{
    if (headerSize == kInfoHeaderBytes)
    {
        if (n < kInfoHeaderBytes + kMasksBytes)
            return false;
        tableOffset += kMasksBytes;
    }
    else if (headerSize < kInfoHeaderBytes + kMasksBytes)
        return false;
    for (int i = 0; i < 3; ++i)
        masks[i] = ReadLittleEndian32(p + kInfoHeaderBytes + 4 * i);
    const uint32_t colours = masks[0] | masks[1] | masks[2];
    if (headerSize >= kAlphaMaskHeaderBytes)
        masks[3] = ReadLittleEndian32(p + kInfoHeaderBytes + kMasksBytes);
    else
        masks[3] = bits == 32 && (colours & 0xFF000000u) == 0 ? 0xFF000000u : 0;
    const bool shared = (masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0 ||
                        (colours & masks[3]) != 0;
    return masks[0] != 0 && masks[1] != 0 && masks[2] != 0 && !shared;
}

// The channels of a 16- or 32-bit image.
bool ReadChannels(const uint8_t* p, size_t n, uint32_t headerSize, DibLayout& layout, size_t& tableOffset)
{
    uint32_t masks[4];
    std::memcpy(masks, layout.bits == 32 ? kPlainMasks32 : kPlainMasks16, sizeof(masks));
    if (layout.compression == kCompressionBitfields &&
        !ReadBitfieldMasks(p, n, headerSize, layout.bits, masks, tableOffset))
        return false;
    return ReadChannel(masks[0], layout.bits, layout.red) && ReadChannel(masks[1], layout.bits, layout.green) &&
           ReadChannel(masks[2], layout.bits, layout.blue) && ReadChannel(masks[3], layout.bits, layout.alpha);
}

// The layout of the n bytes at p, or false where they do not hold a whole image.
bool ReadDibLayout(const uint8_t* p, size_t n, DibLayout& layout)
{
    uint32_t headerSize = 0;
    if (!ReadDibSize(p, n, layout, headerSize))
        return false;
    size_t tableOffset = headerSize;
    if (layout.bits <= 8)
    {
        const uint32_t maxColors = 1u << layout.bits;
        const uint32_t colorsUsed = ReadLittleEndian32(p + 32);
        layout.paletteCount = colorsUsed == 0 ? maxColors : colorsUsed;
        if (layout.paletteCount > maxColors)
            return false;
    }
    else if (layout.bits != 24 && !ReadChannels(p, n, headerSize, layout, tableOffset))
        return false;
    layout.paletteOffset = tableOffset;
    layout.colorStride = ((static_cast<size_t>(layout.width) * layout.bits + 31) / 32) * 4;
    layout.maskStride = ((static_cast<size_t>(layout.width) + 31) / 32) * 4;
    layout.colorOffset = layout.paletteOffset + static_cast<size_t>(layout.paletteCount) * 4;
    layout.maskOffset = layout.colorOffset + layout.colorStride * layout.height;
    const size_t end = layout.maskOffset + layout.maskStride * layout.height;
    // Images with alpha need no mask; some writers leave it out of them.
    layout.hasMask = end <= n;
    return layout.hasMask || (HasAlpha(layout) && layout.maskOffset <= n);
}

// The mask row of a surface row (rows are stored bottom-up), or null without a mask.
const uint8_t* MaskRow(const DibLayout& layout, const uint8_t* p, uint32_t row)
{
    return layout.hasMask ? p + layout.maskOffset + layout.maskStride * (layout.height - 1 - row) : nullptr;
}

bool MaskClear(const uint8_t* mask, uint32_t x)
{
    return mask && ((mask[x / 8] >> (7 - x % 8)) & 1);
}

uint32_t* SurfaceRow(SDL_Surface* s, uint32_t row)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(s->pitch) * row);
}

// A PNG image through the PNG decoder the pictures use: its RGBA rows into an ARGB surface. why
// gets what libpng said of an image it cannot decode.
SDL_Surface* DecodePngImage(const uint8_t* p, size_t n, std::string& why)
{
    std::vector<uint8_t> rgba;
    uint32_t width = 0;
    uint32_t height = 0;
    const auto target = [&](uint32_t w, uint32_t h) {
        width = w;
        height = h;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        return rgba.data();
    };
    if (!DecodePng(p, n, kMaxSide, target, &why))
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s)
    {
        why = SDL_GetError();
        return nullptr;
    }
    // Both formats hold 8 bits a channel, so the conversion only moves bytes.
    if (SDL_ConvertPixels(s->w, s->h, SDL_PIXELFORMAT_RGBA32, rgba.data(), s->w * 4, s->format->format, s->pixels,
                          s->pitch) != 0)
    {
        why = SDL_GetError();
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// A channel's value as a byte: a wider channel keeps its top 8 bits, a narrower one repeats its bits
// down the byte, so that its largest value is 255.
uint32_t ChannelByte(uint32_t raw, const Channel& channel)
{
    const uint32_t value = (raw & channel.mask) >> channel.shift;
    if (channel.width >= 8)
        return value >> (channel.width - 8);
    uint32_t repeated = 0;
    uint32_t filled = 0;
    for (; filled < 8; filled += channel.width)
        repeated = (repeated << channel.width) | value;
    return repeated >> (filled - 8);
}

// Pixel x of a colour row as ARGB, before the mask; anyAlpha notes a pixel with alpha.
uint32_t DibPixel(const DibLayout& layout, const uint8_t* palette, const uint8_t* src, uint32_t x, bool& anyAlpha)
{
    const uint32_t bits = layout.bits;
    uint32_t b = 0, g = 0, r = 0, a = 255;
    if (bits == 24)
    {
        const uint8_t* px = src + x * 3;
        b = px[0];
        g = px[1];
        r = px[2];
    }
    else if (bits > 8)
    {
        const uint8_t* px = src + x * (bits / 8);
        const uint32_t raw = bits == 16 ? ReadLittleEndian16(px) : ReadLittleEndian32(px);
        r = ChannelByte(raw, layout.red);
        g = ChannelByte(raw, layout.green);
        b = ChannelByte(raw, layout.blue);
        if (HasAlpha(layout))
        {
            a = ChannelByte(raw, layout.alpha);
            anyAlpha = anyAlpha || a != 0;
        }
    }
    else
    {
        const uint32_t perByte = 8 / bits;
        const uint32_t byte = src[x / perByte];
        const uint32_t shift = 8 - bits * (x % perByte + 1);
        const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
        if (index < layout.paletteCount)
        {
            b = palette[index * 4];
            g = palette[index * 4 + 1];
            r = palette[index * 4 + 2];
        }
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// An image whose alpha is all zero is an old writer's: its mask decides.
void ApplyMaskAsAlpha(const DibLayout& layout, const uint8_t* p, SDL_Surface* s)
{
    for (uint32_t row = 0; row < layout.height; ++row)
    {
        const uint8_t* mask = MaskRow(layout, p, row);
        uint32_t* dst = SurfaceRow(s, row);
        for (uint32_t x = 0; x < layout.width; ++x)
            dst[x] = MaskClear(mask, x) ? (dst[x] & 0x00FFFFFFu) : (dst[x] | 0xFF000000u);
    }
}

SDL_Surface* DecodeDib(const uint8_t* p, size_t n)
{
    DibLayout layout;
    if (!ReadDibLayout(p, n, layout))
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(layout.width), static_cast<int>(layout.height),
                                                    32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    const uint8_t* palette = p + layout.paletteOffset;
    const bool alpha = HasAlpha(layout);
    bool anyAlpha = false;
    for (uint32_t row = 0; row < layout.height; ++row)
    {
        const uint8_t* src = p + layout.colorOffset + layout.colorStride * (layout.height - 1 - row);
        const uint8_t* mask = MaskRow(layout, p, row);
        uint32_t* dst = SurfaceRow(s, row);
        for (uint32_t x = 0; x < layout.width; ++x)
        {
            const uint32_t pixel = DibPixel(layout, palette, src, x, anyAlpha);
            dst[x] = !alpha && MaskClear(mask, x) ? pixel & 0x00FFFFFFu : pixel;
        }
    }
    if (alpha && !anyAlpha)
        ApplyMaskAsAlpha(layout, p, s);
    return s;
}

// The image at p ranked by the size and depth its own header gives; false when even that header
// cannot be read.
bool ReadCandidate(const uint8_t* p, size_t n, Candidate& c)
{
    c.data = p;
    c.bytes = n;
    if (IsPng(p, n))
        return ReadPngSize(p, n, c);
    DibLayout layout;
    uint32_t headerSize = 0;
    if (!ReadDibSize(p, n, layout, headerSize))
        return false;
    c.width = layout.width;
    c.height = layout.height;
    c.bits = layout.bits;
    return true;
}

std::string SizeOf(const Candidate& c)
{
    return std::to_string(c.width) + " x " + std::to_string(c.height);
}

// The image as a surface; null, with what is wrong with it in why, when it does not decode.
SDL_Surface* DecodeCandidate(const Candidate& c, std::string& why)
{
    if (IsPng(c.data, c.bytes))
    {
        std::string said;
        if (SDL_Surface* s = DecodePngImage(c.data, c.bytes, said))
            return s;
        why = "its " + SizeOf(c) + " PNG image is damaged: " + said;
        return nullptr;
    }
    if (SDL_Surface* s = DecodeDib(c.data, c.bytes))
        return s;
    why = "its " + SizeOf(c) + " image of " + std::to_string(c.bits) + " bits is cut short or malformed";
    return nullptr;
}
} // namespace

SDL_Surface* DecodeIcon(const uint8_t* data, size_t size, std::string* why)
{
    if (!data || size < kDirBytes || size > kMaxIconFileBytes)
        return nullptr;
    if (ReadLittleEndian16(data) != 0 || ReadLittleEndian16(data + 2) != 1)
        return nullptr;
    const uint16_t count = ReadLittleEndian16(data + 4);
    if (count == 0 || count > kMaxEntries || kDirBytes + static_cast<size_t>(count) * kEntryBytes > size)
        return nullptr;

    std::vector<Candidate> candidates;
    candidates.reserve(count);
    for (uint16_t i = 0; i < count; ++i)
    {
        const uint8_t* e = data + kDirBytes + static_cast<size_t>(i) * kEntryBytes;
        const uint32_t bytes = ReadLittleEndian32(e + 8);
        const uint32_t offset = ReadLittleEndian32(e + 12);
        Candidate c{};
        if (bytes == 0 || offset > size || bytes > size - offset || !ReadCandidate(data + offset, bytes, c))
            continue;
        candidates.push_back(c);
    }
    // The largest image wins, among equal sizes the deepest, among equal depths the first listed;
    // one that does not decode gives way to the next.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        const uint32_t areaA = a.width * a.height;
        const uint32_t areaB = b.width * b.height;
        return areaA > areaB || (areaA == areaB && a.bits > b.bits);
    });
    for (const Candidate& c : candidates)
    {
        std::string wrong;
        if (SDL_Surface* s = DecodeCandidate(c, wrong))
            return s;
        if (why)
            *why += (why->empty() ? "" : "; ") + wrong;
    }
    return nullptr;
}

SDL_Surface* LoadIconFile(const Core::String& path)
{
    const Core::String native = Core::NativePath(path);
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f)
        return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    size_t got = 0;
    bool tooBig = false;
    while ((got = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
    {
        if (bytes.size() + got > kMaxIconFileBytes)
        {
            tooBig = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(f);
    if (tooBig || bytes.empty())
        return nullptr;
    std::string why;
    SDL_Surface* icon = DecodeIcon(bytes.data(), bytes.size(), &why);
    if (!why.empty())
        Core::NoteUnreadableFile("picture", path.View(),
                                 icon ? why + "; its " + std::to_string(icon->w) + " x " + std::to_string(icon->h) +
                                            " image is shown instead"
                                      : why);
    return icon;
}

} // namespace PAL
