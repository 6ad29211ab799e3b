#pragma once
// Engine::Viewport: the rectangle of the window that one camera draws into, with its clear colour,
// an optional background picture and the renderer viewport and scissor it saves and restores
// around the drawing of its view.

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "math/Math_Color.h"
#include "render/Renderer_IRenderer.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_ScissorState.h"

namespace Engine {

class Viewport : public Core::Object {
public:
    // Window pixels, origin at the bottom left; the fifth value is kept for the owner.
    Viewport(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value);

    void SetClearColor(const Math::Color& color) { m_clearColor = color; }
    const Math::Color& GetClearColor() const { return m_clearColor; }
    void SetBackground(const Core::String& fileName);
    void SetBackgroundTexture(const Renderer::TexturePtr& texture) { m_background = texture; }
    const Renderer::TexturePtr& GetBackground() const { return m_background; }

    // Saves the renderer's viewport and scissor, then draws only inside this rectangle.
    void Apply(Renderer::IRenderer& renderer);
    void Restore(Renderer::IRenderer& renderer);
    void Clear(Renderer::IRenderer& renderer);
    void ClearColorBuffer(Renderer::IRenderer& renderer);
    // Queues the background stretched over the rectangle as a screen quad.
    void DrawBackground();

    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetValue() const { return m_value; }

private:
    int32_t m_x;
    int32_t m_y;
    int32_t m_width;
    int32_t m_height;
    int32_t m_value;
    Math::Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Renderer::ViewportRect m_savedViewport;
    Renderer::ScissorState m_savedScissor;
    Renderer::TexturePtr m_background;
};

using ViewportPtr = Core::SmartPointer<Viewport>;

} // namespace Engine
