/*
 * Reset restores the header's initial values except colour, so a reset clone keeps its source's
 * colour.
 */
#include "render/Renderer_FogState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(FogState, FogState)

void FogState::Reset() {
    mode = 0;
    start = 0.0f;
    end = 100.0f;
    density = 0.0f;
    enabled = false;
}

} // namespace Renderer
