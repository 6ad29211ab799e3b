/*
 * Reset puts back the header's initial values, function 7 against 0.0 with testing off.
 */
#include "render/Renderer_AlphaTestingState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(AlphaTestingState, AlphaTestingState)

void AlphaTestingState::Reset() {
    function = 7;
    reference = 0.0f;
    enabled = false;
}

} // namespace Renderer
