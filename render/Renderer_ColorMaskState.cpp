/*
 * Reset turns all four channel writes back on, the same values the header starts with.
 */
#include "render/Renderer_ColorMaskState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(ColorMaskState, ColorMaskState)

void ColorMaskState::Reset() {
    red = true;
    green = true;
    blue = true;
    alpha = true;
}

} // namespace Renderer
