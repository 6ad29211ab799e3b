/*
 * Reset switches the rescaling off, which is also how a new state starts.
 */
#include "render/Renderer_NormalizeNormalsState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(NormalizeNormalsState, NormalizeNormalsState)

void NormalizeNormalsState::Reset() {
    enabled = false;
}

} // namespace Renderer
