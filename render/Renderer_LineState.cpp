/*
 * Reset returns the width to the one a new state has.
 */
#include "render/Renderer_LineState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(LineState, LineState)

void LineState::Reset() {
    width = 1.0f;
}

} // namespace Renderer
