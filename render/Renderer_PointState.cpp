/*
 * Reset returns the size to the one a new state has.
 */
#include "render/Renderer_PointState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(PointState, PointState)

void PointState::Reset() {
    size = 1.0f;
}

} // namespace Renderer
