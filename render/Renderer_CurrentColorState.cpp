/*
 * Carries one colour between this state and the renderer: ReadBack fetches it, Apply sets it, and
 * Reset returns it to opaque white.
 */
#include "render/Renderer_CurrentColorState.h"

#include "render/Renderer_IRenderer.h"

namespace Renderer {

CurrentColorState* CurrentColorState::Clone() const { return LUD_NEW CurrentColorState(*this); }

void CurrentColorState::Apply(IRenderer& renderer) const { renderer.SetColor(color); }

void CurrentColorState::ReadBack(IRenderer& renderer) { color = renderer.GetColor(); }

void CurrentColorState::Reset() { color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f); }

} // namespace Renderer
