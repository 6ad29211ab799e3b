// Renderer::CurrentColorState: the current vertex colour as a state, so that a pass can set it and
// a technique can restore it.
#pragma once

#include "math/Math_Color.h"
#include "render/Renderer_State.h"

namespace Renderer {

class CurrentColorState : public State {
    LUD_RENDER_STATE(CurrentColorState)

public:
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Renderer
