/*
 * Restores the stencil defaults, which repeat the header's member initializers: change both
 * together.
 */
#include "render/Renderer_StencilBufferState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(StencilBufferState, StencilBufferState)

void StencilBufferState::Reset() {
    function = 7;
    failOperation = 0;
    depthFailOperation = 0;
    passOperation = 0;
    reference = 0;
    // All 32 bits set, so masking drops none.
    compareMask = 0xFFFFFFFFu;
    writeMask = 0xFFFFFFFFu;
    enabled = false;
}

} // namespace Renderer
