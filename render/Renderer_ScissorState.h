// Renderer::ScissorState: Scissor test: the clip rectangle in window pixels (origin bottom left) and its switch.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class ScissorState : public State {
    LUD_RENDER_STATE(ScissorState)

public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 640;
    int32_t height = 480;
    bool enabled = false;
};

} // namespace Renderer
