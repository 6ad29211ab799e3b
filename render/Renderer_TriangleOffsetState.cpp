/*
 * Expands the render-state macro for the depth offset and resets it to off.
 */
#include "render/Renderer_TriangleOffsetState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TriangleOffsetState, TriangleOffsetState)

void TriangleOffsetState::Reset() {
    factor = 0.0f;
    units = 0.0f;
    enabled = false;
}

} // namespace Renderer
