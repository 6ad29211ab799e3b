#include "platform/PAL_Png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "core/Core_ByteOrder.h"

namespace PAL {

namespace {

// A PNG in memory as libpng reads it, and what libpng said of it: its errors and warnings come to
// the reader's own handlers, never to standard error, and make the reason a notice gives.
struct PngInput {
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    std::string said;
};

void Say(PngInput& input, const char* message) {
    if (!input.said.empty()) input.said += "; ";
    input.said += message ? message : "libpng gave no reason";
}

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (input->size - input->at < length) png_error(png, "the file ends before its picture does");
    std::memcpy(out, input->data + input->at, length);
    input->at += length;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    Say(*static_cast<PngInput*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp png, png_const_charp message) {
    Say(*static_cast<PngInput*>(png_get_error_ptr(png)), message);
}

// Where libpng writes the rows: the picture itself, or for 16 bits a channel the wide samples first.
struct PngRows {
    std::vector<png_bytep> rows;
    std::vector<uint8_t> wide;
};

// A 16-bit sample as ImageMagick narrows it to 8 bits: a colour rounded down (v / 257), an alpha
// through the opacity it keeps, so rounded up.
uint8_t NarrowSample(const uint8_t* sample, bool alpha) {
    const uint32_t v = Core::ReadBigEndian16(sample);
    return static_cast<uint8_t>(alpha ? 255 - (65535 - v) / 257 : v / 257);
}

// libpng leaves by longjmp on an error, so nothing made here needs a destructor: the target's
// pixels and the buffers belong to the caller.
bool ReadPng(png_structp png, png_infop info, uint32_t maxSide, const RgbaTarget& target, PngRows& buffers) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, maxSide, maxSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const bool wide = png_get_bit_depth(png, info) == 16;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t readBytes = wide ? rowBytes * 2 : rowBytes;
    if (png_get_rowbytes(png, info) != readBytes) png_error(png, "its pixels do not expand to RGBA");
    uint8_t* const pixels = target(width, height);
    if (!pixels) png_error(png, "there is no room for its pixels");
    if (wide) buffers.wide.resize(readBytes * height);
    uint8_t* const rows = wide ? buffers.wide.data() : pixels;
    buffers.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) buffers.rows[y] = rows + readBytes * y;
    // What follows the pixels (text, time, the end chunk) is not read: a file cut after them shows.
    png_read_image(png, buffers.rows.data());
    if (wide)
        for (std::size_t i = 0; i < rowBytes * height; ++i) pixels[i] = NarrowSample(buffers.wide.data() + i * 2, i % 4 == 3);
    return true;
}

} // namespace

bool DecodePng(const uint8_t* data, std::size_t size, uint32_t maxSide, const RgbaTarget& target, std::string* why) {
    PngInput input{data, data ? size : 0, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, &OnPngError, &OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngRows buffers;
    bool ok = false;
    if (info) {
        png_set_read_fn(png, &input, &ReadPngBytes);
        ok = ReadPng(png, info, maxSide, target, buffers);
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (!ok && why) *why = input.said.empty() ? "libpng could not start" : input.said;
    return ok;
}

} // namespace PAL
