// Renderer::AlphaBlendingState: Blending: source and destination factors and the switch.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class AlphaBlendingState : public State {
    LUD_RENDER_STATE(AlphaBlendingState)

public:
    int32_t source = 6;
    int32_t destination = 7;
    bool enabled = false;
};

} // namespace Renderer
