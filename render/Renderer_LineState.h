// Renderer::LineState: Width of rasterised lines in pixels.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class LineState : public State {
    LUD_RENDER_STATE(LineState)

public:
    float width = 1.0f;
};

} // namespace Renderer
