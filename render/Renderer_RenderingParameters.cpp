/*
 * Builds a windowless record of a given size, asking for the current display mode once per copied
 * field.
 */
#include "render/Renderer_RenderingParameters.h"

#include "render/Renderer_AdapterInformation.h"

namespace Renderer {

RenderingParameters::RenderingParameters(int32_t w, int32_t h) : width(w), height(h) {
    refreshRate = DisplayModes::GetCurrentDisplayMode().refreshRate;
    colorBits = DisplayModes::GetCurrentDisplayMode().bitsPerPixel;
}

} // namespace Renderer
