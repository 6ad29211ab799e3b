/*
 * Reset gives back the values a new state starts with, so lighting ends up off.
 */
#include "render/Renderer_LightingState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(LightingState, LightingState)

void LightingState::Reset() {
    ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
    localViewer = true;
    enabled = false;
}

} // namespace Renderer
