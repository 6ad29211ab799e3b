/*
 * Forwards the shading model to the renderer; Reset restores smooth shading.
 */
#include "render/Renderer_ShadingState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(ShadingState, ShadingState)

void ShadingState::Reset() {
    model = 1;
}

} // namespace Renderer
