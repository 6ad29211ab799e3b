// Renderer::TextureUnit4State: the texturing state of texture unit 4.
#pragma once

#include "render/Renderer_TexturingState.h"

namespace Renderer {

class TextureUnit4State : public TexturingState {
    LUD_TEXTURING_STATE(TextureUnit4State)

public:
    int32_t GetUnit() const override { return 4; }
};

} // namespace Renderer
