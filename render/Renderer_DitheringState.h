// Renderer::DitheringState: Whether colour dithering is on.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class DitheringState : public State {
    LUD_RENDER_STATE(DitheringState)

public:
    bool enabled = true;
};

} // namespace Renderer
