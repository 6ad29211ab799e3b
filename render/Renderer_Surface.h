// Renderer::Surface: an image in memory, 8-bit RGBA with the bottom row first (as OpenGL expects).
// Filled from a PNG, BMP or JPEG file, from the engine's raw surface file, or, when neither can be
// read, from a fixed 256 x 256 pattern: making a surface from a name never fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

namespace Renderer {

// Images announcing a side longer than this are refused before decoding; raw files too.
constexpr int32_t kMaxImageSide = 16384;
// Compressed files far above what a 16384-pixel square needs are not read at all.
constexpr std::size_t kMaxImageFileBytes = 256u << 20;

// Pixel storage that a resize leaves as it finds it (every writer fills all of it): images are
// large, and clearing them only to overwrite them costs as much as a copy.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() noexcept = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

// A decoded image as the file stores it: RGBA bytes, top row first, rows width * 4 bytes apart.
struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    PixelBytes pixels;
};

class Surface : public Core::Object {
public:
    // The given size and format; pitch width * 4; all pixels zero.
    Surface(int32_t width, int32_t height, int32_t format = 0);
    // Format 0, the given size and pitch width * 4, its pixels left for the caller to write, every one.
    struct Unfilled {};
    Surface(int32_t width, int32_t height, Unfilled);
    // Decodes the named image or raw surface file; the fallback pattern when neither reads, the file
    // then named once on standard error with the reason.
    explicit Surface(const Core::String& name);

    int32_t GetFormat() const { return m_format; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetPitch() const { return m_pitch; }
    uint8_t* GetPixels() { return m_pixels.data(); }
    const uint8_t* GetPixels() const { return m_pixels.data(); }
    // The four bytes of the pixel in row (0 = bottom) and column.
    const uint8_t* GetPixel(int32_t row, int32_t column) const {
        return m_pixels.data() + (static_cast<std::size_t>(row) * m_width + column) * 4;
    }

    // Decodes name when it ends (in any case) with .png, .bmp or .jpg; false otherwise or when
    // the file cannot be read or decoded, leaving the surface as it was.
    bool LoadImage(const Core::String& name);
    // The same from bytes already in memory; the name only chooses the decoder.
    bool LoadImageBytes(const Core::String& name, const uint8_t* data, std::size_t size);
    // The raw surface file from memory: false (surface unchanged) for a bad header or short data.
    bool LoadRawBytes(const uint8_t* data, std::size_t size);
    // Format 0, 256 x 256, pixel (i, j) = (i ^ j, i ^ j, i ^ j, 255).
    void MakeFallbackPattern();
    // Becomes a flipped copy of a top-down image, transparent texels filled from their neighbours.
    void FillFromImage(const DecodedImage& image);
    // Gives each fully transparent pixel the colour FillTransparentTexel finds among its neighbours,
    // in place (what FillFromImage does after its copy); large surfaces share the rows among the
    // pixel workers.
    void FillTransparentTexels();

private:
    // The raw surface file: false for a bad header or short pixels (the surface is then to be refilled).
    bool LoadRawFile(const Core::String& name);
    // Sets the shape and sizes the pixels, leaving them as they are (each caller fills every byte).
    void Shape(int32_t width, int32_t height, int32_t format, int32_t pitch);
    // Shape, with every pixel cleared.
    void Resize(int32_t width, int32_t height, int32_t format, int32_t pitch);

    int32_t m_format = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pitch = 0;
    PixelBytes m_pixels;
};

using SurfacePtr = Core::SmartPointer<Surface>;

struct Texel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// For a fully transparent pixel at (x, y) of top-down RGBA data: the average colour of its opaque
// neighbours (of the eight) with alpha 0, or the pixel itself when no neighbour is opaque.
Texel FillTransparentTexel(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t x,
                           int32_t y);

// Whether a name ends with .PNG, .BMP or .JPG, compared in upper case.
bool HasImageExtension(const Core::String& name);
// Reads the width and height a PNG, BMP or JPEG header announces; false when it cannot tell.
bool ReadImageHeaderSize(const uint8_t* data, std::size_t size, int32_t& width, int32_t& height);
// Decodes PNG, BMP or JPEG bytes to top-down RGBA; false, out left as it was, for a bad file or one
// whose header announces a side above kMaxImageSide (refused before any decoding). PNG and JPEG are
// read as ImageMagick reads them (a CMYK or YCCK JPEG converted to its colours), every kind to 8 bits
// a channel; their decoders' complaints never reach standard error.
bool DecodeImage(const uint8_t* data, std::size_t size, DecodedImage& out);
// The same with a tighter side limit (the fuzz target keeps decoded sizes small).
bool DecodeImage(const uint8_t* data, std::size_t size, DecodedImage& out, int32_t maxSide);
// The size an image file's header announces, without decoding it; false for a name without an
// image ending, a missing file or a header it cannot read or whose sides lie outside 1..kMaxImageSide.
bool ReadImageFileSize(const Core::String& name, int32_t& width, int32_t& height);
// Reads a whole file (engine path) into memory, refusing files above maxBytes.
bool ReadFileBytes(const Core::String& name, std::vector<uint8_t>& out, std::size_t maxBytes);

} // namespace Renderer
