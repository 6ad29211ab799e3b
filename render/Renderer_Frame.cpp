/*
 * Takes the renderer's picture as three-byte pixels, turns it into a four-byte image with the rows
 * reversed, and writes that as PNG. Sizes are checked at each step, so an empty frame gives an
 * empty image, which WritePng refuses.
 */
#include "render/Renderer_Frame.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstddef>

#include "render/Renderer_IRenderer.h"

namespace Renderer {

void ReadFrame(IRenderer& renderer, Frame& frame) {
    const RenderingParameters parameters = renderer.GetParameters();
    frame.width = parameters.width > 0 ? parameters.width : 0;
    frame.height = parameters.height > 0 ? parameters.height : 0;
    // ReadPixels receives no size, so the buffer must be sized first: 640 x 480 needs 921600
    // bytes.
    frame.rgb.assign(static_cast<std::size_t>(frame.width) * frame.height * 3, 0);
    if (!frame.rgb.empty()) renderer.ReadPixels(frame.rgb.data());
}

DecodedImage ToImage(const Frame& frame) {
    DecodedImage image;
    const std::size_t row = static_cast<std::size_t>(frame.width) * 3;
    if (frame.width <= 0 || frame.height <= 0 || frame.rgb.size() != row * frame.height) return image;
    image.width = frame.width;
    image.height = frame.height;
    image.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    uint8_t* out = image.pixels.data();
    // Rows are taken last to first: with height 3, frame rows 2, 1, 0 become image rows 0, 1, 2.
    for (int32_t y = frame.height - 1; y >= 0; --y) {
        const uint8_t* in = frame.rgb.data() + row * y;
        for (int32_t x = 0; x < frame.width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
    return image;
}

bool WritePng(const DecodedImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return false;
    // The surface borrows the image's pixels without copying, so they must outlive it, and freeing
    // it leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}

} // namespace Renderer
