#include "platform/PAL_Icon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Core_Path.h"

namespace PAL
{
namespace
{
constexpr size_t kDirBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr size_t kInfoHeaderBytes = 40;
constexpr uint32_t kMaxSide = 256;
constexpr uint16_t kMaxEntries = 256;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Entry
{
    uint32_t width;
    uint32_t height;
    uint32_t bits;
    uint32_t bytes;
    uint32_t offset;
};

bool IsPng(const uint8_t* p, size_t n)
{
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return n >= 8 && std::memcmp(p, kSig, 8) == 0;
}

SDL_Surface* DecodePng(const uint8_t* p, size_t n)
{
    if (n > kMaxIconFileBytes)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(p, static_cast<int>(n));
    if (!rw)
        return nullptr;
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!loaded)
        return nullptr;
    if (static_cast<uint32_t>(loaded->w) > kMaxSide || static_cast<uint32_t>(loaded->h) > kMaxSide)
    {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* out = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return out;
}

// Where the parts of a classic DIB lie: a BITMAPINFOHEADER whose height counts the colour rows and
// the mask rows, an optional palette, the colour rows bottom-up, then the 1-bit mask rows bottom-up.
struct DibLayout
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 0;
    uint32_t paletteCount = 0;
    size_t paletteOffset = 0;
    size_t colorOffset = 0;
    size_t colorStride = 0;
    size_t maskOffset = 0;
    size_t maskStride = 0;
    bool hasMask = false;
};

// The header's sizes, when they are ones this reader takes.
bool ReadDibSize(const uint8_t* p, size_t n, DibLayout& layout, uint32_t& headerSize)
{
    if (n < kInfoHeaderBytes)
        return false;
    headerSize = U32(p);
    const int32_t width = static_cast<int32_t>(U32(p + 4));
    const int32_t doubleHeight = static_cast<int32_t>(U32(p + 8));
    const uint16_t planes = U16(p + 12);
    const uint16_t bits = U16(p + 14);
    const uint32_t compression = U32(p + 16);
    if (headerSize < kInfoHeaderBytes || headerSize > n || planes != 1 || compression != 0)
        return false;
    if (width <= 0 || static_cast<uint32_t>(width) > kMaxSide || doubleHeight <= 0 || (doubleHeight % 2) != 0 ||
        static_cast<uint32_t>(doubleHeight / 2) > kMaxSide)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    layout.width = static_cast<uint32_t>(width);
    layout.height = static_cast<uint32_t>(doubleHeight / 2);
    layout.bits = bits;
    return true;
}

// The layout of the n bytes at p, or false where they do not hold a whole image.
bool ReadDibLayout(const uint8_t* p, size_t n, DibLayout& layout)
{
    uint32_t headerSize = 0;
    if (!ReadDibSize(p, n, layout, headerSize))
        return false;
    if (layout.bits <= 8)
    {
        const uint32_t maxColors = 1u << layout.bits;
        const uint32_t colorsUsed = U32(p + 32);
        layout.paletteCount = colorsUsed == 0 ? maxColors : colorsUsed;
        if (layout.paletteCount > maxColors)
            return false;
    }
    layout.paletteOffset = headerSize;
    layout.colorStride = ((static_cast<size_t>(layout.width) * layout.bits + 31) / 32) * 4;
    layout.maskStride = ((static_cast<size_t>(layout.width) + 31) / 32) * 4;
    layout.colorOffset = layout.paletteOffset + static_cast<size_t>(layout.paletteCount) * 4;
    layout.maskOffset = layout.colorOffset + layout.colorStride * layout.height;
    const size_t end = layout.maskOffset + layout.maskStride * layout.height;
    // 32-bit images carry alpha; some writers leave the mask out of them.
    layout.hasMask = end <= n;
    return layout.hasMask || (layout.bits == 32 && layout.maskOffset <= n);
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

// Pixel x of a colour row as ARGB, before the mask; anyAlpha notes a 32-bit pixel with alpha.
uint32_t DibPixel(const DibLayout& layout, const uint8_t* palette, const uint8_t* src, uint32_t x, bool& anyAlpha)
{
    const uint32_t bits = layout.bits;
    uint32_t b = 0, g = 0, r = 0, a = 255;
    if (bits >= 24)
    {
        const uint8_t* px = src + x * (bits / 8);
        b = px[0];
        g = px[1];
        r = px[2];
        if (bits == 32)
        {
            a = px[3];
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

// A 32-bit image whose alpha is all zero is an old writer's: its mask decides.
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
    bool anyAlpha = false;
    for (uint32_t row = 0; row < layout.height; ++row)
    {
        const uint8_t* src = p + layout.colorOffset + layout.colorStride * (layout.height - 1 - row);
        const uint8_t* mask = MaskRow(layout, p, row);
        uint32_t* dst = SurfaceRow(s, row);
        for (uint32_t x = 0; x < layout.width; ++x)
        {
            const uint32_t pixel = DibPixel(layout, palette, src, x, anyAlpha);
            dst[x] = layout.bits != 32 && MaskClear(mask, x) ? pixel & 0x00FFFFFFu : pixel;
        }
    }
    if (layout.bits == 32 && !anyAlpha)
        ApplyMaskAsAlpha(layout, p, s);
    return s;
}
} // namespace

SDL_Surface* DecodeIcon(const uint8_t* data, size_t size)
{
    if (!data || size < kDirBytes || size > kMaxIconFileBytes)
        return nullptr;
    if (U16(data) != 0 || U16(data + 2) != 1)
        return nullptr;
    const uint16_t count = U16(data + 4);
    if (count == 0 || count > kMaxEntries || kDirBytes + static_cast<size_t>(count) * kEntryBytes > size)
        return nullptr;

    // The largest image wins; among equal sizes the deepest.
    const Entry* best = nullptr;
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint16_t i = 0; i < count; ++i)
    {
        const uint8_t* e = data + kDirBytes + static_cast<size_t>(i) * kEntryBytes;
        Entry entry;
        entry.width = e[0] == 0 ? 256 : e[0];
        entry.height = e[1] == 0 ? 256 : e[1];
        entry.bits = U16(e + 6);
        entry.bytes = U32(e + 8);
        entry.offset = U32(e + 12);
        if (entry.bytes == 0 || entry.offset > size || entry.bytes > size - entry.offset)
            continue;
        entries.push_back(entry);
    }
    for (const Entry& e : entries)
    {
        if (!best || e.width * e.height > best->width * best->height ||
            (e.width * e.height == best->width * best->height && e.bits > best->bits))
            best = &e;
    }
    if (!best)
        return nullptr;
    const uint8_t* image = data + best->offset;
    if (IsPng(image, best->bytes))
        return DecodePng(image, best->bytes);
    return DecodeDib(image, best->bytes);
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
    return DecodeIcon(bytes.data(), bytes.size());
}

} // namespace PAL
