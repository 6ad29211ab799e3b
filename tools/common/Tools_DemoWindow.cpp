/*
 * Opens a window, creates the renderer for it and installs the font map, stopping early when the
 * window has no handle. The renderer pointer then stays null, and the destructor tests it before
 * undoing anything. SavePicture dereferences that renderer, so it needs an open window.
 */
#include "tools/common/Tools_DemoWindow.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "render/Renderer_Frame.h"

namespace Tools {

DemoWindow::DemoWindow(const char* demo, int width, int height) : m_demo(demo), m_window(width, height) {
    if (!m_window.GetHandle()) {
        std::fprintf(stderr, "%s: no display: %s\n", m_demo, SDL_GetError());
        return;
    }
    m_window.Show(true);
    Renderer::RenderingParameters parameters(width, height);
    parameters.window = &m_window;
    m_renderer = Renderer::CreateRenderer(parameters);
    Engine::FontCache::SetFontMap(&m_fonts);
}

DemoWindow::~DemoWindow() {
    if (!IsOpen()) return;
    // Detached first, so the cache no longer points at the map while it is emptied.
    Engine::FontCache::SetFontMap(nullptr);
    m_fonts.clear();
}

bool DemoWindow::SavePicture(const std::string& path) const {
    Renderer::Frame frame;
    Renderer::ReadFrame(*m_renderer, frame);
    if (Renderer::WritePng(Renderer::ToImage(frame), path)) return true;
    std::fprintf(stderr, "%s: cannot write %s\n", m_demo, path.c_str());
    return false;
}

}  // namespace Tools
