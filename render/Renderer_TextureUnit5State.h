// Renderer::TextureUnit5State: the texturing state of texture unit 5.
#pragma once

#include "render/Renderer_TexturingState.h"

namespace Renderer {

class TextureUnit5State : public TexturingState {
    LUD_TEXTURING_STATE(TextureUnit5State)

public:
    int32_t GetUnit() const override { return 5; }
};

} // namespace Renderer
