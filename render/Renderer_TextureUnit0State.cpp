/*
 * Expands the shared render-state macro for the class of unit 0.
 */
#include "render/Renderer_TextureUnit0State.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TextureUnit0State, TextureUnit0State)

} // namespace Renderer
