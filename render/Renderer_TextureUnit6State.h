// Renderer::TextureUnit6State: the texturing state of texture unit 6.
#pragma once

#include "render/Renderer_TexturingState.h"

namespace Renderer {

class TextureUnit6State : public TexturingState {
    LUD_TEXTURING_STATE(TextureUnit6State)

public:
    int32_t GetUnit() const override { return 6; }
};

} // namespace Renderer
