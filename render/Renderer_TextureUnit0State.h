// Renderer::TextureUnit0State: the texturing state of texture unit 0.
#pragma once

#include "render/Renderer_TexturingState.h"

namespace Renderer {

class TextureUnit0State : public TexturingState {
    LUD_TEXTURING_STATE(TextureUnit0State)

public:
    int32_t GetUnit() const override { return 0; }
};

} // namespace Renderer
