/*
 * Reset turns dithering back on, the value the header starts with.
 */
#include "render/Renderer_DitheringState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(DitheringState, DitheringState)

void DitheringState::Reset() {
    enabled = true;
}

} // namespace Renderer
