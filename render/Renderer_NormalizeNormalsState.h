// Renderer::NormalizeNormalsState: Whether normals are rescaled to unit length after the model-view transform.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class NormalizeNormalsState : public State {
    LUD_RENDER_STATE(NormalizeNormalsState)

public:
    bool enabled = false;
};

} // namespace Renderer
