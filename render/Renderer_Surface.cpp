#include "render/Renderer_Surface.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>

#include "core/Core_ByteOrder.h"
#include "core/Core_File.h"
#include "core/Core_FileNotice.h"
#include "core/Core_Path.h"
#include "platform/PAL_Png.h"
#include "render/Renderer_Jpeg.h"
#include "render/Renderer_WorkerPool.h"

namespace Renderer {

namespace {

constexpr int32_t kFallbackSide = 256;
constexpr std::size_t kRawHeaderBytes = 16;

using Core::ReadBigEndian16;
using Core::ReadBigEndian32;

int32_t ReadSignedLittleEndian32(const uint8_t* p) { return static_cast<int32_t>(Core::ReadLittleEndian32(p)); }

enum class ImageKind { None, Png, Bmp, Jpeg };

ImageKind DetectKind(const uint8_t* data, std::size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && std::memcmp(data, png, 8) == 0) return ImageKind::Png;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageKind::Bmp;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageKind::Jpeg;
    return ImageKind::None;
}

bool JpegFrameSize(const uint8_t* data, std::size_t size, int32_t& width, int32_t& height) {
    std::size_t pos = 2;
    while (pos + 1 < size) {
        if (data[pos] != 0xFF) return false;
        uint8_t marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length field
        if (marker == 0xD9 || pos + 2 > size) return false;
        const uint16_t length = ReadBigEndian16(data + pos);
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || pos + 7 > size) return false;
            height = ReadBigEndian16(data + pos + 3);
            width = ReadBigEndian16(data + pos + 5);
            return true;
        }
        pos += length;
    }
    return false;
}

// A raw header is usable when both sides lie in 1..kMaxImageSide and the pixels fit in what the
// file still holds after it (the stored pitch plays no part in sizing).
bool RawHeaderFits(const uint8_t* header, uint64_t available, int32_t& width, int32_t& height) {
    width = ReadSignedLittleEndian32(header + 4);
    height = ReadSignedLittleEndian32(header + 8);
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 <= available;
}

} // namespace

// ---- Header inspection and decoding ----------------------------------------------------------

bool HasImageExtension(const Core::String& name) {
    Core::String upper = name;
    upper.ToUpper();
    return upper.EndsWith(".PNG") || upper.EndsWith(".BMP") || upper.EndsWith(".JPG");
}

bool ReadImageHeaderSize(const uint8_t* data, std::size_t size, int32_t& width, int32_t& height) {
    if (!data) return false;
    switch (DetectKind(data, size)) {
    case ImageKind::Png: {
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        const uint32_t w = ReadBigEndian32(data + 16), h = ReadBigEndian32(data + 20);
        if (w > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
            h > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
            return false;
        width = static_cast<int32_t>(w);
        height = static_cast<int32_t>(h);
        return true;
    }
    case ImageKind::Bmp: {
        if (size < 26) return false;
        const int32_t headerSize = ReadSignedLittleEndian32(data + 14);
        if (headerSize == 12) {
            width = Core::ReadLittleEndian16(data + 18);
            height = Core::ReadLittleEndian16(data + 20);
            return true;
        }
        width = ReadSignedLittleEndian32(data + 18);
        const int32_t h = ReadSignedLittleEndian32(data + 22);
        if (width < 0 || h == std::numeric_limits<int32_t>::min()) return false;
        height = h < 0 ? -h : h; // negative heights mark top-down files
        return true;
    }
    case ImageKind::Jpeg: return JpegFrameSize(data, size, width, height);
    case ImageKind::None: break;
    }
    return false;
}

namespace {

// PNG bytes to top-down RGBA through the platform's PNG decoder, which icons read through too: false,
// out left as it was, with what libpng said in why when given.
bool DecodePng(const uint8_t* data, std::size_t size, DecodedImage& out, int32_t maxSide, std::string* why) {
    DecodedImage decoded;
    const auto target = [&decoded](uint32_t width, uint32_t height) {
        decoded.width = static_cast<int32_t>(width);
        decoded.height = static_cast<int32_t>(height);
        decoded.pixels.resize(static_cast<std::size_t>(width) * height * 4);
        return decoded.pixels.data();
    };
    if (!PAL::DecodePng(data, size, static_cast<uint32_t>(maxSide), target, why)) return false;
    out = std::move(decoded);
    return true;
}

} // namespace

bool DecodeImage(const uint8_t* data, std::size_t size, DecodedImage& out, int32_t maxSide) {
    int32_t width = 0, height = 0;
    const ImageKind kind = data ? DetectKind(data, size) : ImageKind::None;
    if (kind == ImageKind::None || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    // Refused before the decoder sees a byte.
    if (!ReadImageHeaderSize(data, size, width, height) || width <= 0 || height <= 0 || width > maxSide ||
        height > maxSide)
        return false;

    if (kind == ImageKind::Png) return DecodePng(data, size, out, maxSide, nullptr);
    if (kind == ImageKind::Jpeg) return DecodeJpeg(data, size, maxSide, out, nullptr);

    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) return false;
    SDL_Surface* decoded = IMG_LoadTyped_RW(stream, 1, "BMP");
    if (!decoded) return false;
    // A BMP through SDL_image, converted when it does not decode as RGBA.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) return false;
    }
    // The decoder's own idea of the size wins, within the same limit.
    bool ok = rgba->w > 0 && rgba->h > 0 && rgba->w <= maxSide && rgba->h <= maxSide;
    if (ok && SDL_LockSurface(rgba) == 0) {
        out.width = rgba->w;
        out.height = rgba->h;
        const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        out.pixels.resize(rowBytes * rgba->h);
        const auto* source = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.pixels.data() + rowBytes * y, source + static_cast<std::size_t>(rgba->pitch) * y, rowBytes);
        SDL_UnlockSurface(rgba);
    } else {
        ok = false;
    }
    SDL_FreeSurface(rgba);
    return ok;
}

bool DecodeImage(const uint8_t* data, std::size_t size, DecodedImage& out) {
    return DecodeImage(data, size, out, kMaxImageSide);
}

namespace {

// What a file's header said, and the file it was said of: a file changed since (rewritten, replaced,
// touched) is read again.
struct HeaderRecord {
    struct stat stamp {};
    bool known = false;
    int32_t width = 0, height = 0;
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool ReadHeaderSize(const Core::String& name, int32_t& width, int32_t& height) {
    // Most headers lie in the first bytes; JPEG puts its frame header after the tables, which may
    // take more, and then the rest is read too.
    constexpr std::size_t kFirstBytes = 64u << 10;
    constexpr std::size_t kMaxHeaderFileBytes = 64u << 20;
    Core::DiskFile file(name, Core::DiskFile::kRead);
    if (!file.IsOpen()) return false;
    const int64_t size = file.Remaining();
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxHeaderFileBytes) return false;
    std::vector<uint8_t> bytes(std::min<std::size_t>(kFirstBytes, static_cast<std::size_t>(size)));
    if (!file.Read(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
    if (ReadImageHeaderSize(bytes.data(), bytes.size(), width, height)) return true;
    if (bytes.size() == static_cast<std::size_t>(size)) return false;
    const std::size_t first = bytes.size();
    bytes.resize(static_cast<std::size_t>(size));
    return file.Read(bytes.data() + first, static_cast<int32_t>(bytes.size() - first)) &&
           ReadImageHeaderSize(bytes.data(), bytes.size(), width, height);
}

} // namespace

bool ReadImageFileSize(const Core::String& name, int32_t& width, int32_t& height) {
    if (!HasImageExtension(name)) return false;
    // Every sprite sheet a level loads is sized this way on each build, many of them several times
    // over: each file's header is read once for as long as the file stays as it was.
    static std::mutex mutex;
    static std::map<Core::String, HeaderRecord> records;
    struct stat stamp {};
    if (::stat(Core::NativePath(name).c_str(), &stamp) != 0) return false;
    HeaderRecord record{};
    bool cached = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = records.find(name);
        cached = found != records.end() && SameFile(found->second.stamp, stamp);
        if (cached) record = found->second;
    }
    if (!cached) {
        record.stamp = stamp;
        int32_t w = 0, h = 0;
        record.known = ReadHeaderSize(name, w, h) && w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
        record.width = record.known ? w : 0;
        record.height = record.known ? h : 0;
        const std::lock_guard<std::mutex> lock(mutex);
        records[name] = record;
    }
    if (!record.known) return false;
    width = record.width;
    height = record.height;
    return true;
}

bool ReadFileBytes(const Core::String& name, std::vector<uint8_t>& out, std::size_t maxBytes) {
    Core::DiskFile file(name, Core::DiskFile::kRead);
    if (!file.IsOpen()) return false;
    const int64_t size = file.Remaining();
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes ||
        size > static_cast<int64_t>(std::numeric_limits<int32_t>::max()))
        return false;
    out.resize(static_cast<std::size_t>(size));
    return size == 0 || file.Read(out.data(), static_cast<int32_t>(size));
}

Texel FillTransparentTexel(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t x,
                           int32_t y) {
    uint32_t sum[3] = {0, 0, 0};
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const uint8_t* p = pixels + static_cast<std::size_t>(ny) * stride + static_cast<std::size_t>(nx) * 4;
            if (p[3] == 0) continue;
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            ++count;
        }
    }
    const uint8_t* self = pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
    if (count == 0) return Texel{self[0], self[1], self[2], self[3]};
    const float n = static_cast<float>(count);
    return Texel{static_cast<uint8_t>(static_cast<float>(sum[0]) / n), static_cast<uint8_t>(static_cast<float>(sum[1]) / n),
                 static_cast<uint8_t>(static_cast<float>(sum[2]) / n), 0};
}

namespace {

// Why a named file gave no picture: looked for again only once it has failed, for the notice.
std::string WhyNoPicture(const Core::String& name) {
    const std::string native = Core::NativePath(name.View());
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!HasImageExtension(name)) return "it is not a raw surface file, or its pixels are cut short";
    if (static_cast<uint64_t>(info.st_size) > kMaxImageFileBytes)
        return "it is larger than the " + std::to_string(kMaxImageFileBytes >> 20) + " MiB a picture may take";
    std::vector<uint8_t> bytes;
    errno = 0;
    if (!ReadFileBytes(name, bytes, kMaxImageFileBytes)) return errno ? std::strerror(errno) : "it cannot be read";
    const ImageKind kind = DetectKind(bytes.data(), bytes.size());
    const char* kindName = kind == ImageKind::Png ? "PNG" : kind == ImageKind::Bmp ? "BMP" : "JPEG";
    if (kind == ImageKind::None) return "it is not a PNG, BMP or JPEG picture";
    int32_t width = 0, height = 0;
    if (!ReadImageHeaderSize(bytes.data(), bytes.size(), width, height))
        return std::string("it is a damaged ") + kindName + " picture: its header cannot be read";
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return "its size, " + std::to_string(width) + " x " + std::to_string(height) + ", is outside 1 to " +
               std::to_string(kMaxImageSide) + " pixels a side";
    std::string said = "its pixels cannot be decoded";
    DecodedImage ignored;
    if (kind == ImageKind::Jpeg) {
        DecodeJpeg(bytes.data(), bytes.size(), kMaxImageSide, ignored, &said);
        return "it is a JPEG picture that cannot be decoded: " + said;
    }
    if (kind == ImageKind::Png) DecodePng(bytes.data(), bytes.size(), ignored, kMaxImageSide, &said);
    return std::string("it is a damaged ") + kindName + " picture: " + said;
}

}  // namespace

// ---- Surface -------------------------------------------------------------------------------

Surface::Surface(int32_t width, int32_t height, int32_t format) {
    Resize(width > 0 ? width : 0, height > 0 ? height : 0, format, (width > 0 ? width : 0) * 4);
}

Surface::Surface(int32_t width, int32_t height, Unfilled) {
    Shape(width > 0 ? width : 0, height > 0 ? height : 0, 0, (width > 0 ? width : 0) * 4);
}

Surface::Surface(const Core::String& name) {
    if (LoadImage(name) || LoadRawFile(name)) return;
    MakeFallbackPattern();
    if (!name.empty()) Core::NoteUnreadableFile("picture", name.View(), WhyNoPicture(name));
}

bool Surface::LoadRawFile(const Core::String& name) {
    if (name.empty()) return false;
    Core::DiskFile file(name, Core::DiskFile::kRead);
    if (!file.IsOpen()) return false;
    uint8_t header[kRawHeaderBytes];
    const int64_t total = file.Remaining();
    if (total < static_cast<int64_t>(kRawHeaderBytes) || !file.Read(header, kRawHeaderBytes)) return false;
    int32_t width = 0, height = 0;
    if (!RawHeaderFits(header, static_cast<uint64_t>(file.Remaining()), width, height)) return false;
    Resize(width, height, ReadSignedLittleEndian32(header), ReadSignedLittleEndian32(header + 12));
    return file.Read(m_pixels.data(), static_cast<int32_t>(m_pixels.size()));
}

void Surface::Shape(int32_t width, int32_t height, int32_t format, int32_t pitch) {
    m_format = format;
    m_width = width;
    m_height = height;
    m_pitch = pitch;
    m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

void Surface::Resize(int32_t width, int32_t height, int32_t format, int32_t pitch) {
    Shape(width, height, format, pitch);
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t{0});
}

void Surface::MakeFallbackPattern() {
    Resize(kFallbackSide, kFallbackSide, 0, kFallbackSide * 4);
    for (int32_t i = 0; i < kFallbackSide; ++i) {
        for (int32_t j = 0; j < kFallbackSide; ++j) {
            uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(i) * kFallbackSide + j) * 4;
            p[0] = p[1] = p[2] = static_cast<uint8_t>(i ^ j);
            p[3] = 255;
        }
    }
}

bool Surface::LoadImage(const Core::String& name) {
    if (!HasImageExtension(name)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(name, bytes, kMaxImageFileBytes)) return false;
    return LoadImageBytes(name, bytes.data(), bytes.size());
}

bool Surface::LoadImageBytes(const Core::String& name, const uint8_t* data, std::size_t size) {
    if (!HasImageExtension(name)) return false;
    DecodedImage image;
    if (!DecodeImage(data, size, image)) return false;
    FillFromImage(image);
    return true;
}

bool Surface::LoadRawBytes(const uint8_t* data, std::size_t size) {
    int32_t width = 0, height = 0;
    if (!data || size < kRawHeaderBytes || !RawHeaderFits(data, size - kRawHeaderBytes, width, height)) return false;
    Resize(width, height, ReadSignedLittleEndian32(data), ReadSignedLittleEndian32(data + 12));
    std::memcpy(m_pixels.data(), data + kRawHeaderBytes, m_pixels.size());
    return true;
}

void Surface::FillFromImage(const DecodedImage& image) {
    Shape(image.width, image.height, 0, image.width * 4);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int32_t row = 0; row < image.height; ++row) // bottom row first
        std::memcpy(m_pixels.data() + static_cast<std::size_t>(row) * stride,
                    image.pixels.data() + static_cast<std::size_t>(image.height - 1 - row) * stride, stride);
    FillTransparentTexels();
}

namespace {

// FillTransparentTexel for the pixel at x of line, with the rows beside it given apart: above and
// below (null past the image's edge) may be copies, and every neighbour is read through them.
Texel FillTexelBetween(const uint8_t* above, const uint8_t* line, const uint8_t* below, int32_t x, int32_t width) {
    uint32_t sum[3] = {0, 0, 0};
    int count = 0;
    for (const uint8_t* row : {above, line, below}) {
        if (!row) continue;
        for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
            if ((row == line && nx == x) || nx < 0 || nx >= width) continue;
            const uint8_t* n = row + static_cast<std::size_t>(nx) * 4;
            if (n[3] == 0) continue;
            sum[0] += n[0];
            sum[1] += n[1];
            sum[2] += n[2];
            ++count;
        }
    }
    const uint8_t* self = line + static_cast<std::size_t>(x) * 4;
    if (count == 0) return Texel{self[0], self[1], self[2], self[3]};
    const float n = static_cast<float>(count);
    return Texel{static_cast<uint8_t>(static_cast<float>(sum[0]) / n), static_cast<uint8_t>(static_cast<float>(sum[1]) / n),
                 static_cast<uint8_t>(static_cast<float>(sum[2]) / n), 0};
}

// The same for a pixel with all eight neighbours inside the image, read without bounds tests: false
// when no neighbour is opaque (the pixel keeps its colour), which is most transparent pixels of a
// picture.
bool FillInsideTexel(const uint8_t* above, const uint8_t* line, const uint8_t* below, int32_t x, Texel& out) {
    const std::size_t at = static_cast<std::size_t>(x) * 4;
    const uint8_t* neighbours[8] = {above + at - 4, above + at, above + at + 4, line + at - 4,
                                    line + at + 4,  below + at - 4, below + at, below + at + 4};
    uint32_t sum[3] = {0, 0, 0};
    int count = 0;
    for (const uint8_t* n : neighbours) {
        if (n[3] == 0) continue;
        sum[0] += n[0];
        sum[1] += n[1];
        sum[2] += n[2];
        ++count;
    }
    if (count == 0) return false;
    const float c = static_cast<float>(count);
    out = Texel{static_cast<uint8_t>(static_cast<float>(sum[0]) / c), static_cast<uint8_t>(static_cast<float>(sum[1]) / c),
                static_cast<uint8_t>(static_cast<float>(sum[2]) / c), 0};
    return true;
}

// How many pixels from x on, four at a time, need no change: each either opaque or with no opaque
// neighbour. Rows with a row above and below, and a pixel to either side of every group of four.
int32_t SkipSettledPixels(const uint8_t* above, const uint8_t* line, const uint8_t* below, int32_t x, int32_t width) {
    int32_t start = x;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x >= 1 && x + 5 <= width; x += 4) {
        const std::size_t at = static_cast<std::size_t>(x) * 4;
        const int transparent =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at)), zero)) & 0x8888;
        if (transparent == 0) continue;
        __m128i around = zero;
        for (const uint8_t* row : {above + at, line + at, below + at}) {
            around = _mm_or_si128(around, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row - 4)));
            around = _mm_or_si128(around, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4)));
            around = _mm_or_si128(around, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
        }
        // Some alpha around the group is not zero: those pixels are looked at one by one.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(around, zero)) & 0x8888) != 0x8888) break;
    }
#else
    (void)above;
    (void)line;
    (void)below;
    (void)width;
#endif
    return x - start;
}

// Fills the transparent pixels of one row in place, reading the rows beside it through above and
// below (null past the image's edge).
void FillRow(uint8_t* line, const uint8_t* above, const uint8_t* below, int32_t width) {
    const bool insideRow = above && below;
    for (int32_t x = 0; x < width; ++x) {
        if (insideRow) {
            x += SkipSettledPixels(above, line, below, x, width);
            if (x >= width) break;
        }
        uint8_t* p = line + static_cast<std::size_t>(x) * 4;
        if (p[3] != 0) continue;
        Texel t;
        if (insideRow && x > 0 && x + 1 < width) {
            if (!FillInsideTexel(above, line, below, x, t)) continue;
        } else {
            t = FillTexelBetween(above, line, below, x, width);
        }
        if (t.r == p[0] && t.g == p[1] && t.b == p[2]) continue;
        p[0] = t.r;
        p[1] = t.g;
        p[2] = t.b;
    }
}

} // namespace

void Surface::FillTransparentTexels() {
    const int32_t width = m_width, height = m_height;
    if (width <= 0 || height <= 0) return;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    uint8_t* pixels = m_pixels.data();
    // Only the colour of fully transparent pixels changes, and only alphas and the colour of opaque
    // neighbours are read: the rows can be filled in place and in any order, and the result is the
    // one a copy would give. The rows are shared among the pixel workers in bands. A band reads and
    // writes only its own rows, but for the row beside each of its two ends, which the neighbouring
    // band writes: that row is read from a copy taken before the pass (whole groups of pixels are
    // read at once, so in place a band would read the colour bytes its neighbour writes).
    WorkerPool& workers = WorkerPool::Get();
    const int32_t grain = std::max(1, kPixelsPerSlice / width);
    const int32_t participants = workers.GetWorkerCount() + 1;
    const int32_t bandRows = std::max(grain, (height + participants * 4 - 1) / (participants * 4));
    const int32_t bands = (height + bandRows - 1) / bandRows;
    // For the boundary below band k (k = 1 ... bands - 1): the last row of band k - 1, then the first
    // of band k.
    PixelBytes edges(static_cast<std::size_t>(bands - 1) * 2 * stride);
    for (int32_t k = 1; k < bands; ++k)
        std::memcpy(edges.data() + static_cast<std::size_t>(k - 1) * 2 * stride,
                    pixels + static_cast<std::size_t>(k * bandRows - 1) * stride, 2 * stride);
    const auto fillBand = [&](int32_t band) {
        const int32_t first = band * bandRows, end = std::min(height, first + bandRows);
        for (int32_t row = first; row < end; ++row) {
            uint8_t* line = pixels + static_cast<std::size_t>(row) * stride;
            const uint8_t* above = row == 0 ? nullptr
                                   : row == first ? edges.data() + static_cast<std::size_t>(band - 1) * 2 * stride
                                                  : line - stride;
            const uint8_t* below = row + 1 == height ? nullptr
                                   : row + 1 == end ? edges.data() + (static_cast<std::size_t>(band) * 2 + 1) * stride
                                                    : line + stride;
            FillRow(line, above, below, width);
        }
    };
    workers.ParallelFor(bands, 1, [&](int32_t begin, int32_t end) {
        for (int32_t band = begin; band < end; ++band) fillBand(band);
    });
}

} // namespace Renderer
