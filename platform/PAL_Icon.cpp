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

// The classic form: a BITMAPINFOHEADER whose height counts the colour rows and the mask rows,
// an optional palette, the colour rows bottom-up, then the 1-bit mask rows bottom-up.
SDL_Surface* DecodeDib(const uint8_t* p, size_t n)
{
    if (n < kInfoHeaderBytes)
        return nullptr;
    const uint32_t headerSize = U32(p);
    const int32_t width = static_cast<int32_t>(U32(p + 4));
    const int32_t doubleHeight = static_cast<int32_t>(U32(p + 8));
    const uint16_t planes = U16(p + 12);
    const uint16_t bits = U16(p + 14);
    const uint32_t compression = U32(p + 16);
    uint32_t colorsUsed = U32(p + 32);
    if (headerSize < kInfoHeaderBytes || headerSize > n || planes != 1 || compression != 0)
        return nullptr;
    if (width <= 0 || static_cast<uint32_t>(width) > kMaxSide || doubleHeight <= 0 || (doubleHeight % 2) != 0 ||
        static_cast<uint32_t>(doubleHeight / 2) > kMaxSide)
        return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return nullptr;
    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(doubleHeight / 2);

    uint32_t paletteCount = 0;
    if (bits <= 8)
    {
        const uint32_t maxColors = 1u << bits;
        paletteCount = colorsUsed == 0 ? maxColors : colorsUsed;
        if (paletteCount > maxColors)
            return nullptr;
    }
    const size_t paletteOffset = headerSize;
    const size_t paletteBytes = static_cast<size_t>(paletteCount) * 4;
    const size_t colorStride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    const size_t colorOffset = paletteOffset + paletteBytes;
    const size_t maskOffset = colorOffset + colorStride * h;
    const size_t end = maskOffset + maskStride * h;
    // 32-bit images carry alpha; some writers leave the mask out of them.
    const bool hasMask = end <= n;
    if (!hasMask && (bits != 32 || maskOffset > n))
        return nullptr;

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    const uint8_t* palette = p + paletteOffset;
    bool anyAlpha = false;
    for (uint32_t row = 0; row < h; ++row)
    {
        const uint8_t* src = p + colorOffset + colorStride * (h - 1 - row);
        const uint8_t* mask = hasMask ? p + maskOffset + maskStride * (h - 1 - row) : nullptr;
        uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(s->pitch) * row);
        for (uint32_t x = 0; x < w; ++x)
        {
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
                if (index < paletteCount)
                {
                    b = palette[index * 4];
                    g = palette[index * 4 + 1];
                    r = palette[index * 4 + 2];
                }
            }
            if (mask && bits != 32 && ((mask[x / 8] >> (7 - x % 8)) & 1))
                a = 0;
            dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // A 32-bit image whose alpha is all zero is an old writer's: its mask decides.
    if (bits == 32 && !anyAlpha)
    {
        for (uint32_t row = 0; row < h; ++row)
        {
            const uint8_t* mask = hasMask ? p + maskOffset + maskStride * (h - 1 - row) : nullptr;
            uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(s->pitch) * row);
            for (uint32_t x = 0; x < w; ++x)
            {
                const bool clear = mask && ((mask[x / 8] >> (7 - x % 8)) & 1);
                dst[x] = clear ? (dst[x] & 0x00FFFFFFu) : (dst[x] | 0xFF000000u);
            }
        }
    }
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
