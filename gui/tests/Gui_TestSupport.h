#pragma once
// What the GUI tests share: a 1280 x 720 recording renderer as the process renderer, the texture
// cache and the generated GUI resources beside the test program, and on them the stage the GUI's demo
// draws on too (gui/testing/Gui_HudStage.h): the render queue, a mouse and a keyboard whose state the
// test sets, and a heads-up display.

#include <gtest/gtest.h>

#include <string>

#include "core/Core_SmartPointer.h"
#include "gui/testing/Gui_HudStage.h"
#include "render/Renderer_RecordingRenderer.h"

namespace GuiTest {

// Writes <folder>/TestFont.fbf, a font whose glyphs all advance 10 with offset 1.5 and kerning 1
// (the space advances 6), cell 16, line height 20; returns the font path without extension.
std::string WriteFont(const std::string& folder);

// Writes the GUI resources beside the test program (once per process).
void EnsureResources();

// What the stage stands on in the tests: the GUI resources written, the recording renderer installed
// as the process renderer, the texture cache.
struct RecordingScreen {
    RecordingScreen();
    ~RecordingScreen();
    Core::SmartPointer<Renderer::RecordingRenderer> renderer;
};

// The stage made once its screen stands, and taken down before it.
class GuiFixture : public ::testing::Test, protected RecordingScreen, protected GuiTesting::HudStage {
protected:
    GuiFixture() : HudStage(renderer.Get()) {}

    // One frame of the HUD: its update, then the frame's input edges are cleared.
    void Step(float seconds = 0.016f);
    // Moves the mouse and runs a frame; clicks are a press frame and a release frame.
    void MoveAndStep(int32_t x, int32_t y, float seconds = 0.016f);
    void Click(int32_t x, int32_t y, float seconds = 0.016f);
    void TapKey(int32_t key);
};

}  // namespace GuiTest
