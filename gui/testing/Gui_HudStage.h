#pragma once
// What the GUI's tests and its demo set up alike: a render queue on the caller's renderer, a mouse and
// a keyboard whose state the caller sets, and a heads-up display on them. The display needs the GUI
// resources loadable (and, for its textures, a GL context) before the stage is made.

#include <memory>

#include "core/Core_SmartPointer.h"
#include "gui/Gui_HUD.h"
#include "gui/testing/Gui_ScriptedInput.h"
#include "scene/Renderer_RenderQueue.h"

namespace Renderer { class IRenderer; }

namespace GuiTesting {

struct HudStage {
    explicit HudStage(Renderer::IRenderer* renderer);
    // The display goes first, the devices it reads last.
    ~HudStage();
    HudStage(const HudStage&) = delete;
    HudStage& operator=(const HudStage&) = delete;

    // Clears the input edges once a frame of the display has seen them.
    void EndFrame();

    std::unique_ptr<Renderer::RenderQueue> queue;
    Core::SmartPointer<ScriptedMouse> mouse;
    Core::SmartPointer<ScriptedKeyboard> keyboard;
    std::unique_ptr<GUI::HUD> hud;
};

}  // namespace GuiTesting
