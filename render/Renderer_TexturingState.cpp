/*
 * Puts six texturing fields back to the values their declarations give.
 */
#include "render/Renderer_TexturingState.h"

namespace Renderer {

void TexturingState::Reset() {
    mode = 1;
    filter = 0;
    wrapS = 0;
    wrapT = 0;
    reserved = 0;
    enabled = false;
}

} // namespace Renderer
