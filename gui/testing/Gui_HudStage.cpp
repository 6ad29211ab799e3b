#include "gui/testing/Gui_HudStage.h"

namespace GuiTesting {

namespace {

std::unique_ptr<Renderer::RenderQueue> QueueOn(Renderer::IRenderer* renderer) {
    auto queue = std::make_unique<Renderer::RenderQueue>();
    queue->SetRenderer(renderer);
    return queue;
}

}  // namespace

// The devices before the display: it hides the system's cursor as it is made.
HudStage::HudStage(Renderer::IRenderer* renderer)
    : queue(QueueOn(renderer)),
      mouse(LUD_NEW ScriptedMouse()),
      keyboard(LUD_NEW ScriptedKeyboard()),
      hud(std::make_unique<GUI::HUD>()) {}

HudStage::~HudStage() {
    hud.reset();
    queue.reset();
    keyboard.Reset();
    mouse.Reset();
}

void HudStage::EndFrame() {
    mouse->EndFrame();
    keyboard->triggered.clear();
}

}  // namespace GuiTesting
