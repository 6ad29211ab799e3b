/*
 * Reset returns the mode to 2, the filled default in the header.
 */
#include "render/Renderer_FillingState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(FillingState, FillingState)

void FillingState::Reset() {
    mode = 2;
}

} // namespace Renderer
