// Renderer::TextureUnit7State: the texturing state of texture unit 7.
#pragma once

#include "render/Renderer_TexturingState.h"

namespace Renderer {

class TextureUnit7State : public TexturingState {
    LUD_TEXTURING_STATE(TextureUnit7State)

public:
    int32_t GetUnit() const override { return 7; }
};

} // namespace Renderer
