/*
 * Expands the shared render-state macro for the class of unit 3.
 */
#include "render/Renderer_TextureUnit3State.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TextureUnit3State, TextureUnit3State)

} // namespace Renderer
