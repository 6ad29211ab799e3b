#include "render/Renderer_Jpeg.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h uses FILE and size_t without including their headers

#include <jerror.h>
#include <jpeglib.h>

namespace Renderer {

namespace {

// A real progressive picture has about ten scans; each scan is a pass over the whole picture, so a
// file of many tiny ones would take long for nothing.
constexpr int kMaxScans = 1000;

// libjpeg's error manager, where to leave to and what libjpeg said: its messages come here, never
// to standard error. The decoder's client data points to it.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf leave;
    std::string said;
    long warnings = 0;
};

JpegErrors& ErrorsOf(j_common_ptr info) { return *static_cast<JpegErrors*>(info->client_data); }

void Say(JpegErrors& errors, const char* message) {
    if (!errors.said.empty()) errors.said += "; ";
    errors.said += message;
}

[[noreturn]] void Fail(j_common_ptr info, const char* reason) {
    JpegErrors& errors = ErrorsOf(info);
    Say(errors, reason);
    std::longjmp(errors.leave, 1);
}

[[noreturn]] void OnJpegError(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    Fail(info, text);
}

// A warning (corrupt data libjpeg reads past) is kept, the first only, for the reason of a failure
// after it; trace messages are dropped.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    JpegErrors& errors = ErrorsOf(info);
    if (errors.warnings++ > 0) return;
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    Say(errors, text);
}

void OnProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        Fail(info, "it has more than 1000 scans");
}

// The bytes in memory are libjpeg's whole input: asked for more, the file is cut short.
void StartSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info) { Fail(reinterpret_cast<j_common_ptr>(info), "the file ends before its picture does"); }

void SkipSource(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = *info->src;
    if (count <= 0) return;
    if (static_cast<unsigned long>(count) > source.bytes_in_buffer) FillSource(info);
    source.next_input_byte += count;
    source.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void EndSource(j_decompress_ptr) {}

// ImageMagick's CMYK to sRGB on samples stored inverted: each colour c * k / 255, rounded. In place,
// four bytes a pixel either way.
void CmykToRgba(PixelBytes& pixels) {
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        const uint32_t k = pixels[at + 3];
        for (std::size_t channel = 0; channel < 3; ++channel)
            pixels[at + channel] = static_cast<uint8_t>((pixels[at + channel] * k + 127) / 255);
        pixels[at + 3] = 255;
    }
}

// libjpeg leaves by longjmp on an error, so nothing made here needs a destructor: the structs and
// out belong to the caller. The rows after the last are not read: a file cut after them shows.
bool ReadJpeg(jpeg_decompress_struct& info, JpegErrors& errors, jpeg_source_mgr& source, jpeg_progress_mgr& progress,
              int32_t maxSide, DecodedImage& out) {
    if (setjmp(errors.leave)) return false;
    jpeg_create_decompress(&info);
    info.src = &source;
    info.progress = &progress;
    jpeg_read_header(&info, TRUE);
    // libjpeg turns YCCK into CMYK itself; grey, YCbCr and RGB it turns into RGBA.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const auto side = static_cast<JDIMENSION>(maxSide);
    if (info.output_width > side || info.output_height > side || info.output_components != 4)
        Fail(reinterpret_cast<j_common_ptr>(&info), "its frame differs from its header");
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 4;
    out.width = static_cast<int32_t>(info.output_width);
    out.height = static_cast<int32_t>(info.output_height);
    out.pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (cmyk) CmykToRgba(out.pixels);
    return true;
}

} // namespace

bool DecodeJpeg(const uint8_t* data, std::size_t size, int32_t maxSide, DecodedImage& out, std::string* why) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    info.client_data = &errors; // kept by jpeg_create_decompress
    errors.manager.error_exit = &OnJpegError;
    errors.manager.emit_message = &OnJpegMessage;
    jpeg_source_mgr source{};
    source.next_input_byte = data;
    source.bytes_in_buffer = data ? size : 0;
    source.init_source = &StartSource;
    source.fill_input_buffer = &FillSource;
    source.skip_input_data = &SkipSource;
    source.resync_to_restart = &jpeg_resync_to_restart;
    source.term_source = &EndSource;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = &OnProgress;
    DecodedImage decoded;
    const bool ok = ReadJpeg(info, errors, source, progress, maxSide, decoded);
    jpeg_destroy_decompress(&info);
    if (ok) out = std::move(decoded);
    else if (why) *why = errors.said.empty() ? "libjpeg gave no reason" : errors.said;
    return ok;
}

} // namespace Renderer
