/*
 * Expands the shared render-state macro for the class of unit 4.
 */
#include "render/Renderer_TextureUnit4State.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

LUD_RENDER_STATE_IMPL(TextureUnit4State, TextureUnit4State)

} // namespace Renderer
