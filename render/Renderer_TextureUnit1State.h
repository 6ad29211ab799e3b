// Renderer::TextureUnit1State: the texturing state of texture unit 1.
#pragma once

#include "render/Renderer_TexturingState.h"

namespace Renderer {

class TextureUnit1State : public TexturingState {
    LUD_TEXTURING_STATE(TextureUnit1State)

public:
    int32_t GetUnit() const override { return 1; }
};

} // namespace Renderer
