// Renderer::ColorMaskState: Which colour channels drawing writes.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class ColorMaskState : public State {
    LUD_RENDER_STATE(ColorMaskState)

public:
    bool red = true;
    bool green = true;
    bool blue = true;
    bool alpha = true;
};

} // namespace Renderer
