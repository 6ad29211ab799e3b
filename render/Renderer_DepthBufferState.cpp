/*
 * Reset puts back the header's initial values, function 1 with testing and writing on.
 */
#include "render/Renderer_DepthBufferState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(DepthBufferState, DepthBufferState)

void DepthBufferState::Reset() {
    function = 1;
    enabled = true;
    writeEnabled = true;
}

} // namespace Renderer
