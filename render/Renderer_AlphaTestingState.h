// Renderer::AlphaTestingState: Alpha test: compare function against a reference alpha, and its switch.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class AlphaTestingState : public State {
    LUD_RENDER_STATE(AlphaTestingState)

public:
    int32_t function = 7;
    float reference = 0.0f;
    bool enabled = false;
};

} // namespace Renderer
