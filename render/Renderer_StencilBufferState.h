// Renderer::StencilBufferState: Stencil test: compare function, the three operations, reference, masks and switch.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class StencilBufferState : public State {
    LUD_RENDER_STATE(StencilBufferState)

public:
    int32_t function = 7;
    int32_t failOperation = 0;
    int32_t depthFailOperation = 0;
    int32_t passOperation = 0;
    int32_t reference = 0;
    uint32_t compareMask = 0xFFFFFFFFu;
    uint32_t writeMask = 0xFFFFFFFFu;
    bool enabled = false;
};

} // namespace Renderer
