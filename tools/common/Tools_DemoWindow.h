#pragma once
// What the drawing demos share: the window a demo draws in, shown, its OpenGL renderer, the font map
// its texts load into while it lives, and the window's last frame saved as a PNG. What goes wrong is
// reported on standard error under the demo's name.

#include <string>

#include "core/Core_SmartPointer.h"
#include "platform/PAL_Window.h"
#include "render/Renderer_IRenderer.h"
#include "scene/Engine_BitmapFont.h"

namespace Tools {

class DemoWindow {
public:
    DemoWindow(const char* demo, int width, int height);
    // The font map goes before the renderer and the window.
    ~DemoWindow();
    DemoWindow(const DemoWindow&) = delete;
    DemoWindow& operator=(const DemoWindow&) = delete;

    // False, reported, where no display would take the window: the demo then draws nothing.
    bool IsOpen() const { return m_renderer.Get() != nullptr; }
    Renderer::IRenderer& GetRenderer() const { return *m_renderer; }
    // The window's last frame; false, reported, where the picture could not be written.
    bool SavePicture(const std::string& path) const;

private:
    const char* m_demo;
    PAL::Window m_window;
    Core::SmartPointer<Renderer::IRenderer> m_renderer;
    Engine::FontCache::FontMap m_fonts;
};

}  // namespace Tools
