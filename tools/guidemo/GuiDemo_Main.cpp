// Draws the heads-up display with two forms and saves the window as a PNG:
//   guidemo [output.png]
// The front form holds a button and a group of three radio buttons; a scripted mouse checks the
// third radio button, then rests over the button, so the picture shows the hover look, the
// checked option and the GUI's own arrow cursor. The form behind is inactive and drawn in the
// inactive tint.
#include <cstdio>
#include <iterator>
#include <string>

#include "core/Core_Path.h"
#include "core/Core_Runtime.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "gui/testing/Gui_HudStage.h"
#include "platform/PAL_FileSystem.h"
#include "tools/common/Tools_DemoWindow.h"
#include "tools/resgen/Gen_Fonts.h"
#include "tools/resgen/Gen_Gui.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

GUI::FormPtr MakeForm(const char* caption, float x, float y, float w, float h) {
    GUI::FormPtr form(LUD_NEW GUI::Form());
    form->SetText(caption);
    form->SetName(caption);
    form->SetControlSize(Math::Vector2D(w, h));
    form->SetPosition(x, y);
    return form;
}

bool WriteResources() {
    const std::string resources = Core::NativePath((PAL::GetDirectory() + "\\Resources").View());
    if (Resgen::WriteGuiResources(resources) && Resgen::WriteFonts(resources)) return true;
    std::fprintf(stderr, "guidemo: cannot write the resources\n");
    return false;
}

GUI::ButtonPtr MakeButton(const char* text, float x) {
    GUI::ButtonPtr button(LUD_NEW GUI::Button());
    button->SetText(text);
    button->SetTextModulationColor(Math::Color(0.1f, 0.1f, 0.15f, 1.0f));
    button->SetControlSize(Math::Vector2D(120, 36));
    button->SetPosition(x, 30);
    return button;
}

// The front form's controls the script reads back.
struct Settings {
    GUI::ButtonPtr ok;
    Core::SmartPointer<GUI::RadioButton> radios[3];
};

// The inactive form behind, then the front one with its buttons and radio group.
Settings AddForms(GUI::HUD& hud) {
    hud.AddForm(MakeForm("Information", 160, 260, 420, 300));
    GUI::FormPtr form = MakeForm("Settings", 480, 140, 460, 360);
    Settings settings;
    settings.ok = MakeButton("OK", 300);
    form->AddControl(settings.ok);
    form->AddControl(MakeButton("Cancel", 160));
    for (int i = 0; i < 3; ++i) {
        settings.radios[i] = LUD_NEW GUI::RadioButton();
        settings.radios[i]->SetPosition(40, 220 - 50.0f * i);
        form->AddControl(GUI::ControlPtr(settings.radios[i].Get()));
    }
    hud.AddForm(form);
    return settings;
}

// The script: settle, click the third option, then rest over the OK button; a frame drawn each step,
// the last one left on the screen.
void PlayScript(GuiTesting::HudStage& stage, Renderer::IRenderer& renderer) {
    const GUI::NRectangle third = GUI::NRectangle(480 + 8 + 40, 140 + 8 + 120, 13, 13);
    const GUI::NRectangle okArea = GUI::NRectangle(480 + 8 + 300, 140 + 8 + 30, 120, 36);
    enum class Button { None, Press, Release };
    struct Step {
        int x, y;
        Button button;
    };
    const int thirdX = static_cast<int>(third.GetLeft() + 6), thirdY = static_cast<int>(third.GetBottom() + 6);
    const int okX = static_cast<int>(okArea.GetLeft() + 70), okY = static_cast<int>(okArea.GetBottom() + 14);
    const Step script[] = {
        {20, 20, Button::None},           {thirdX, thirdY, Button::None}, {thirdX, thirdY, Button::Press},
        {thirdX, thirdY, Button::Release}, {okX, okY, Button::None},       {okX, okY, Button::None},
        {okX, okY, Button::None},
    };
    for (const Step& step : script) {
        stage.mouse->MoveTo(step.x, step.y);
        if (step.button == Button::Press) stage.mouse->Press();
        if (step.button == Button::Release) stage.mouse->Release();
        renderer.ClearBuffers(Math::Color(0.16f, 0.2f, 0.26f, 1.0f), 1.0f, 0);
        stage.hud->Update(1.0f / 60.0f);
        stage.hud->Render();
        stage.EndFrame();
        if (&step != &script[std::size(script) - 1]) renderer.SwapBuffers();
    }
}

int Run(const std::string& output) {
    if (!WriteResources()) return 1;
    Tools::DemoWindow window("guidemo", kWidth, kHeight);
    if (!window.IsOpen()) return 1;
    GuiTesting::HudStage stage(&window.GetRenderer());
    const Settings settings = AddForms(*stage.hud);
    PlayScript(stage, window.GetRenderer());
    std::printf("guidemo: third option checked: %s, OK button state: %d\n",
                settings.radios[2]->GetChecked() ? "yes" : "no", settings.ok->GetState());
    return window.SavePicture(output) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "guidemo.png";
    Core::Runtime::Initialize();
    const int status = Run(output);
    Core::Runtime::Shutdown();
    if (status == 0) std::printf("guidemo: wrote %s\n", output.c_str());
    return status;
}
