// Feeds arbitrary bytes to the image and raw-surface readers. The first byte picks the reader:
// even bytes the raw surface file, odd bytes the PNG / BMP / JPEG decoder.
#include <cstddef>
#include <cstdint>

#include "render/Renderer_Surface.h"

namespace {
// Keeps decoded images small enough for the fuzzer's memory limit.
constexpr int32_t kFuzzMaxSide = 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    ++data;
    --size;
    Core::SmartPointer<Renderer::Surface> surface(LUD_NEW Renderer::Surface(1, 1));
    if ((selector & 1) == 0) {
        surface->LoadRawBytes(data, size);
        return 0;
    }
    int32_t width = 0, height = 0;
    Renderer::ReadImageHeaderSize(data, size, width, height);
    Renderer::DecodedImage image;
    if (Renderer::DecodeImage(data, size, image, kFuzzMaxSide)) surface->FillFromImage(image);
    return 0;
}
