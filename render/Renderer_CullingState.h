// Renderer::CullingState: Face culling: 0 back faces, anything else front faces, and its switch.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class CullingState : public State {
    LUD_RENDER_STATE(CullingState)

public:
    int32_t face = 0;
    bool enabled = true;
};

} // namespace Renderer
