/*
 * Ties the clip rectangle to the renderer's Set and Get; Reset leaves tag alone.
 */
#include "render/Renderer_ScissorState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(ScissorState, ScissorState)

void ScissorState::Reset() {
    x = 0;
    y = 0;
    width = 640;
    height = 480;
    enabled = false;
}

} // namespace Renderer
