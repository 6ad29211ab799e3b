#include "render/Renderer_IRenderer.h"

namespace Renderer {

namespace {
// The process renderer. Holds no reference: the creator's handle keeps it alive.
IRenderer* g_renderer = nullptr;
} // namespace

IRenderer::~IRenderer() { LeaveProcessSlot(); }

void IRenderer::LeaveProcessSlot() {
    if (g_renderer == this) g_renderer = nullptr;
}

Core::SmartPointer<IRenderer> GetRenderer() { return Core::SmartPointer<IRenderer>(g_renderer); }

void SetRenderer(IRenderer* renderer) { g_renderer = renderer; }

} // namespace Renderer
