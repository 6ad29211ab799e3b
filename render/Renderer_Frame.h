#pragma once
// Renderer::Frame: the back buffer read back into memory, for the tools that picture a frame and the
// checks that look at one, and the PNG file such a picture is written to.

#include <cstdint>
#include <string>
#include <vector>

#include "render/Renderer_Surface.h"

namespace Renderer {

class IRenderer;

// The back buffer as ReadPixels gives it: tightly packed RGB bytes, the bottom row first.
struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// Reads the renderer's back buffer at the renderer's current size into frame, reusing its storage.
void ReadFrame(IRenderer& renderer, Frame& frame);
// The frame as a picture file holds it: RGBA, the top row first, every pixel opaque. Empty when the
// frame's bytes do not match its size.
DecodedImage ToImage(const Frame& frame);
// Writes top-down RGBA as a PNG file; false for an empty image or a file that cannot be written.
bool WritePng(const DecodedImage& image, const std::string& path);

} // namespace Renderer
