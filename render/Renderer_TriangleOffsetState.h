// Renderer::TriangleOffsetState: Depth offset of filled polygons (factor and units) and its switch.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class TriangleOffsetState : public State {
    LUD_RENDER_STATE(TriangleOffsetState)

public:
    float factor = 0.0f;
    float units = 0.0f;
    bool enabled = false;
};

} // namespace Renderer
