/*
 * Expands the shared render-state macro for the class of unit 7.
 */
#include "render/Renderer_TextureUnit7State.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TextureUnit7State, TextureUnit7State)

} // namespace Renderer
