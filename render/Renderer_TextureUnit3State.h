// Renderer::TextureUnit3State: the texturing state of texture unit 3.
#pragma once

#include "render/Renderer_TexturingState.h"

namespace Renderer {

class TextureUnit3State : public TexturingState {
    LUD_TEXTURING_STATE(TextureUnit3State)

public:
    int32_t GetUnit() const override { return 3; }
};

} // namespace Renderer
