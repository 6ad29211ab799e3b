/*
 * Apply points the renderer at the rectangle and Restore puts back what Apply found, so the two
 * must be paired around the drawing of a view. The background is only queued here and appears when
 * the render queue draws its screen quads.
 */
#include "scene/Engine_Viewport.h"

#include "scene/Engine_ScreenObject.h"
#include "scene/Renderer_RenderQueue.h"

namespace Engine {

// The saved viewport starts as this rectangle, so a Restore without an earlier Apply selects it.
Viewport::Viewport(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value)
    : m_x(x), m_y(y), m_width(width), m_height(height), m_value(value),
      m_savedViewport{x, y, width, height, 0.0f, 1.0f}
{
}

void Viewport::SetBackground(const Core::String& fileName) { m_background = Renderer::GetTexture(fileName, false); }

void Viewport::Apply(Renderer::IRenderer& renderer)
{
    // There is one saved state per object: a second Apply before Restore overwrites the first.
    m_savedViewport = renderer.GetViewport();
    renderer.GetScissorState(m_savedScissor);
    renderer.SetViewport(Renderer::ViewportRect{m_x, m_y, m_width, m_height, 0.0f, 1.0f});
    Renderer::ScissorState scissor;
    scissor.x = m_x;
    scissor.y = m_y;
    scissor.width = m_width;
    scissor.height = m_height;
    scissor.enabled = true;
    renderer.SetScissorState(scissor);
}

void Viewport::Restore(Renderer::IRenderer& renderer)
{
    renderer.SetViewport(m_savedViewport);
    renderer.SetScissorState(m_savedScissor);
}

void Viewport::Clear(Renderer::IRenderer& renderer) { renderer.ClearBuffers(m_clearColor, 1.0f, 0); }

void Viewport::ClearColorBuffer(Renderer::IRenderer& renderer) { renderer.ClearColorBuffer(m_clearColor); }

// Corners are in window pixels, matching the projection DrawScreenQuads builds from the current
// viewport. A rectangle at (100, 50) sized 200 by 150 spans (100, 50) to (300, 200) and fills the
// view exactly while Apply is in effect.
void Viewport::DrawBackground()
{
    if (!m_background) return;
    Renderer::RenderQueue* queue = Renderer::RenderQueue::Get();
    if (!queue) return;
    TextRenderContext quad;
    const float x = static_cast<float>(m_x);
    const float y = static_cast<float>(m_y);
    const float right = static_cast<float>(m_x + m_width);
    const float top = static_cast<float>(m_y + m_height);
    quad.corners[0] = Math::Vector3D(x, y, 0.0f);
    quad.corners[1] = Math::Vector3D(right, y, 0.0f);
    quad.corners[2] = Math::Vector3D(right, top, 0.0f);
    quad.corners[3] = Math::Vector3D(x, top, 0.0f);
    quad.texCoords[0] = Math::Vector2D(0.0f, 0.0f);
    quad.texCoords[1] = Math::Vector2D(1.0f, 0.0f);
    quad.texCoords[2] = Math::Vector2D(1.0f, 1.0f);
    quad.texCoords[3] = Math::Vector2D(0.0f, 1.0f);
    quad.color = Math::Color::White();
    quad.texture = m_background;
    queue->AddScreenQuad(quad);
}

} // namespace Engine
