/*
 * Expands the shared render-state macro for the class of unit 2.
 */
#include "render/Renderer_TextureUnit2State.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TextureUnit2State, TextureUnit2State)

} // namespace Renderer
