// Renderer::DepthBufferState: Depth test: compare function, test switch and depth writes.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class DepthBufferState : public State {
    LUD_RENDER_STATE(DepthBufferState)

public:
    int32_t function = 1;
    bool enabled = true;
    bool writeEnabled = true;
};

} // namespace Renderer
