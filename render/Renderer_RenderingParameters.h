// The record a renderer is created from: screen size, display mode, buffer depths, the window to
// draw into and the full-screen and v-sync switches. Copied by value into and out of the renderer.
#pragma once

#include <cstdint>

namespace PAL {
class Window;
}

namespace Renderer {

struct RenderingParameters {
    // Size zero, desktop-independent defaults; used where a record is filled in later.
    RenderingParameters() = default;
    // The given size with the refresh rate and colour depth of the desktop's current mode.
    RenderingParameters(int32_t width, int32_t height);

    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 60;
    int32_t multisampleSamples = 0;
    int32_t colorBits = 32;
    int32_t depthBits = 24;
    int32_t stencilBits = 8;
    PAL::Window* window = nullptr;
    bool fullScreen = false;
    bool vSync = false;
};

} // namespace Renderer
