// Draws the heads-up display with two forms and saves the window as a PNG:
//   guidemo [output.png]
// The front form holds a button and a group of three radio buttons; a scripted mouse checks the
// third radio button, then rests over the button, so the picture shows the hover look, the
// checked option and the GUI's own arrow cursor. The form behind is inactive and drawn in the
// inactive tint.
#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Core_Path.h"
#include "core/Core_Runtime.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "platform/Input_Mouse.h"
#include "platform/PAL_FileSystem.h"
#include "platform/PAL_Window.h"
#include "render/Renderer_Frame.h"
#include "render/Renderer_IRenderer.h"
#include "scene/Engine_BitmapFont.h"
#include "scene/Renderer_RenderQueue.h"
#include "tools/resgen/Gen_Fonts.h"
#include "tools/resgen/Gen_Gui.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A mouse moved by the demo's script: positions in client coordinates, y up.
class ScriptedMouse : public Input::Mouse {
public:
    ScriptedMouse() { SetInstance(this); }
    ~ScriptedMouse() override {
        if (GetInstance() == this) SetInstance(nullptr);
    }
    void MoveTo(int32_t px, int32_t py) {
        moved = px != x || py != y;
        x = px;
        y = py;
    }
    void EndFrame() {
        down = up = moved = false;
    }

    void Update() override {}
    void SetPosition(int32_t px, int32_t py) override { MoveTo(px, py); }
    Math::Point2D GetPosition() const override { return Math::Point2D(static_cast<float>(x), static_cast<float>(y)); }
    void GetClientPosition(int32_t& px, int32_t& py) const override {
        px = x;
        py = y;
    }
    int32_t GetPositionX() const override { return x; }
    int32_t GetPositionY() const override { return y; }
    bool IsInWindow() const override { return true; }
    bool IsMoved() const override { return moved; }
    bool IsPressed(int32_t b) const override { return b == 0 && pressed; }
    bool IsTriggered(int32_t b) const override { return IsDown(b); }
    bool IsDown(int32_t b) const override { return b == 0 && down; }
    bool IsUp(int32_t b) const override { return b == 0 && up; }
    void ShowCursor(bool) override {}
    bool IsCursorVisible() const override { return false; }
    void SetWindow(SDL_Window*) override {}
    SDL_Window* GetWindow() const override { return nullptr; }
    void Reset() override {}
    void ImportState(const uint8_t*, int32_t) override {}
    void ExportState(const uint8_t*& data, int32_t& count) override {
        data = nullptr;
        count = 0;
    }
    bool GetChanges(Input::MouseChangeFrame&, std::vector<uint8_t>&, std::vector<Input::KeyRecord>&) const override {
        return false;
    }
    void SetChanges(const Input::MouseChangeFrame&, const std::vector<uint8_t>&,
                    const std::vector<Input::KeyRecord>&) override {}

    int32_t x = 0, y = 0;
    bool pressed = false, down = false, up = false, moved = false;
};

GUI::FormPtr MakeForm(const char* caption, float x, float y, float w, float h) {
    GUI::FormPtr form(LUD_NEW GUI::Form());
    form->SetText(caption);
    form->SetName(caption);
    form->SetControlSize(Math::Vector2D(w, h));
    form->SetPosition(x, y);
    return form;
}

int Run(const std::string& output) {
    const std::string resources = Core::NativePath((PAL::GetDirectory() + "\\Resources").View());
    if (!Resgen::WriteGuiResources(resources) || !Resgen::WriteFonts(resources)) {
        std::fprintf(stderr, "guidemo: cannot write the resources\n");
        return 1;
    }
    PAL::Window window(kWidth, kHeight);
    if (!window.GetHandle()) {
        std::fprintf(stderr, "guidemo: no display: %s\n", SDL_GetError());
        return 1;
    }
    window.Show(true);
    Renderer::RenderingParameters parameters(kWidth, kHeight);
    parameters.window = &window;
    Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::CreateRenderer(parameters);
    Engine::FontCache::FontMap fonts;
    Engine::FontCache::SetFontMap(&fonts);
    int status = 0;
    {
        Renderer::RenderQueue queue;
        queue.SetRenderer(renderer.Get());
        Core::SmartPointer<ScriptedMouse> mouse(LUD_NEW ScriptedMouse());
        auto hud = std::make_unique<GUI::HUD>();

        hud->AddForm(MakeForm("Information", 160, 260, 420, 300));
        GUI::FormPtr form = MakeForm("Settings", 480, 140, 460, 360);
        GUI::ButtonPtr ok(LUD_NEW GUI::Button());
        ok->SetText("OK");
        ok->SetTextModulationColor(Math::Color(0.1f, 0.1f, 0.15f, 1.0f));
        ok->SetControlSize(Math::Vector2D(120, 36));
        ok->SetPosition(300, 30);
        form->AddControl(ok);
        GUI::ButtonPtr cancel(LUD_NEW GUI::Button());
        cancel->SetText("Cancel");
        cancel->SetTextModulationColor(Math::Color(0.1f, 0.1f, 0.15f, 1.0f));
        cancel->SetControlSize(Math::Vector2D(120, 36));
        cancel->SetPosition(160, 30);
        form->AddControl(cancel);
        Core::SmartPointer<GUI::RadioButton> radios[3];
        for (int i = 0; i < 3; ++i) {
            radios[i] = LUD_NEW GUI::RadioButton();
            radios[i]->SetPosition(40, 220 - 50.0f * i);
            form->AddControl(GUI::ControlPtr(radios[i].Get()));
        }
        hud->AddForm(form);

        // The script: settle, click the third option, then rest over the OK button.
        const GUI::NRectangle third = GUI::NRectangle(480 + 8 + 40, 140 + 8 + 120, 13, 13);
        const GUI::NRectangle okArea = GUI::NRectangle(480 + 8 + 300, 140 + 8 + 30, 120, 36);
        struct Step {
            int x, y;
            int button;  // 0 none, 1 press, 2 release
        };
        const Step script[] = {
            {20, 20, 0},
            {static_cast<int>(third.GetLeft() + 6), static_cast<int>(third.GetBottom() + 6), 0},
            {static_cast<int>(third.GetLeft() + 6), static_cast<int>(third.GetBottom() + 6), 1},
            {static_cast<int>(third.GetLeft() + 6), static_cast<int>(third.GetBottom() + 6), 2},
            {static_cast<int>(okArea.GetLeft() + 70), static_cast<int>(okArea.GetBottom() + 14), 0},
            {static_cast<int>(okArea.GetLeft() + 70), static_cast<int>(okArea.GetBottom() + 14), 0},
            {static_cast<int>(okArea.GetLeft() + 70), static_cast<int>(okArea.GetBottom() + 14), 0},
        };
        for (const Step& step : script) {
            mouse->MoveTo(step.x, step.y);
            if (step.button == 1) mouse->pressed = mouse->down = true;
            if (step.button == 2) {
                mouse->pressed = false;
                mouse->up = true;
            }
            renderer->ClearBuffers(Math::Color(0.16f, 0.2f, 0.26f, 1.0f), 1.0f, 0);
            hud->Update(1.0f / 60.0f);
            hud->Render();
            mouse->EndFrame();
            if (&step != &script[sizeof script / sizeof script[0] - 1]) renderer->SwapBuffers();
        }
        std::printf("guidemo: third option checked: %s, OK button state: %d\n", radios[2]->GetChecked() ? "yes" : "no",
                    ok->GetState());

        Renderer::Frame frame;
        Renderer::ReadFrame(*renderer, frame);
        if (!Renderer::WritePng(Renderer::ToImage(frame), output)) {
            std::fprintf(stderr, "guidemo: cannot write %s\n", output.c_str());
            status = 1;
        }
        hud.reset();
    }
    Engine::FontCache::SetFontMap(nullptr);
    fonts.clear();
    return status;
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
