// Renderer::PointState: Size of rasterised points in pixels.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class PointState : public State {
    LUD_RENDER_STATE(PointState)

public:
    float size = 1.0f;
};

} // namespace Renderer
