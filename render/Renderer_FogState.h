// Renderer::FogState: Fixed-function fog: mode, colour, range, density and switch. Reset keeps the colour.
#pragma once

#include <cstdint>

#include "math/Math_Color.h"
#include "render/Renderer_State.h"

namespace Renderer {

class FogState : public State {
    LUD_RENDER_STATE(FogState)

public:
    int32_t mode = 0;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float start = 0.0f;
    float end = 100.0f;
    float density = 0.0f;
    bool enabled = false;
};

} // namespace Renderer
