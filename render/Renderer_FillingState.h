// Renderer::FillingState: Polygon fill mode: 0 points, 1 lines, anything else filled.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class FillingState : public State {
    LUD_RENDER_STATE(FillingState)

public:
    int32_t mode = 2;
};

} // namespace Renderer
