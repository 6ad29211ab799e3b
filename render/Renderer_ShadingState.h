// Renderer::ShadingState: Shading model: 1 smooth, anything else flat.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class ShadingState : public State {
    LUD_RENDER_STATE(ShadingState)

public:
    int32_t model = 1;
};

} // namespace Renderer
