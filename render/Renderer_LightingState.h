// Renderer::LightingState: Fixed-function lighting switch with the global ambient light and the local-viewer model.
#pragma once

#include <cstdint>

#include "math/Math_Color.h"
#include "render/Renderer_State.h"

namespace Renderer {

class LightingState : public State {
    LUD_RENDER_STATE(LightingState)

public:
    Math::Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    bool localViewer = true;
    bool enabled = false;
};

} // namespace Renderer
