/*
 * Expands the shared render-state macro for the class of unit 6.
 */
#include "render/Renderer_TextureUnit6State.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TextureUnit6State, TextureUnit6State)

} // namespace Renderer
