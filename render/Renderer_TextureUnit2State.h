// Renderer::TextureUnit2State: the texturing state of texture unit 2.
#pragma once

#include "render/Renderer_TexturingState.h"

namespace Renderer {

class TextureUnit2State : public TexturingState {
    LUD_TEXTURING_STATE(TextureUnit2State)

public:
    int32_t GetUnit() const override { return 2; }
};

} // namespace Renderer
