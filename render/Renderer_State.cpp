/*
 * Gives plain states a clone but no renderer traffic; Reset clears tag.
 */
#include "render/Renderer_State.h"

namespace Renderer {

State* State::Clone() const { return LUD_NEW State(*this); }

void State::Apply(IRenderer&) const {}

void State::ReadBack(IRenderer&) {}

void State::Reset() { tag = 0; }

} // namespace Renderer
