/*
 * Reset puts back the header's initial values, factors 6 and 7 with blending off.
 */
#include "render/Renderer_AlphaBlendingState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(AlphaBlendingState, AlphaBlendingState)

void AlphaBlendingState::Reset() {
    source = 6;
    destination = 7;
    enabled = false;
}

} // namespace Renderer
