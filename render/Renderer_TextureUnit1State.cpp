/*
 * Expands the shared render-state macro for the class of unit 1.
 */
#include "render/Renderer_TextureUnit1State.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TextureUnit1State, TextureUnit1State)

} // namespace Renderer
