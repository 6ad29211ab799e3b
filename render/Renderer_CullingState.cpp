/*
 * Reset puts back the header's initial values, face 0 with culling on.
 */
#include "render/Renderer_CullingState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(CullingState, CullingState)

void CullingState::Reset() {
    face = 0;
    enabled = true;
}

} // namespace Renderer
