/*
 * Expands the shared render-state macro for the class of unit 5.
 */
#include "render/Renderer_TextureUnit5State.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TextureUnit5State, TextureUnit5State)

} // namespace Renderer
