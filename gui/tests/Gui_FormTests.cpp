// Forms, buttons and radio buttons in the heads-up display, and the stored forms of the GUI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Core_File.h"
#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_StoredPins.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_Resources.h"
#include "platform/PAL_FileSystem.h"
#include "scene/Engine_BitmapFont.h"
#include "scene/tests/Scene_StoredBytes.h"
#include "gui/tests/Gui_SeededObjects.h"
#include "gui/tests/Gui_TestSupport.h"

using namespace GUI;

namespace {

struct Counter {
    int clicks = 0, enters = 0, downs = 0, checked = 0;
    std::vector<Control*> checkedBy;
    void Click(Control*) { ++clicks; }
    void Enter(Control*) { ++enters; }
    void Down(Control*) { ++downs; }
    void Checked(Control* c) {
        ++checked;
        checkedBy.push_back(c);
    }
};

class FormTest : public GuiTest::GuiFixture {
protected:
    FormPtr AddForm(float x, float y, float w = 300, float h = 200) {
        FormPtr f(LUD_NEW Form());
        f->SetControlSize(Math::Vector2D(w, h));
        f->SetPosition(x, y);
        hud->AddForm(f);
        return f;
    }
    // Hover for a frame, then press and release.
    void ClickAt(int x, int y, float seconds = 0.016f) {
        MoveAndStep(x, y, seconds);
        mouse->Press(0);
        Step(seconds);
        mouse->Release(0);
        Step(seconds);
    }
    bool HasForm(const Form* f) const {
        for (const FormPtr& g : hud->GetForms())
            if (g.Get() == f) return true;
        return false;
    }
};

}  // namespace

TEST_F(FormTest, CloseButtonSizeFollowsTheCaptionAndSitsTwoUnitsInFromTheCorner) {
    struct Case {
        float caption, side;
    } cases[] = {{32, 20}, {3, 2}, {100, 20}, {12, 10}, {22, 20}, {4, 2}};
    FormPtr f = AddForm(100, 50);
    for (const Case& c : cases) {
        f->SetCaptionHeight(c.caption);
        Step();
        Button* close = f->GetCloseButton();
        EXPECT_EQ(close->GetWidth(), c.side) << c.caption;
        EXPECT_EQ(close->GetHeight(), c.side) << c.caption;
        EXPECT_EQ(close->GetRectangle().GetRight(), 100 + 300 - 2) << c.caption;
        EXPECT_EQ(close->GetRectangle().GetTop(), 50 + 200 - 2) << c.caption;
        EXPECT_EQ(close->GetSkinImage()->GetRectangle().GetPosition(), close->GetRectangle().GetPosition());
    }
    EXPECT_EQ(f->GetCloseButton()->GetName(), "CloseCloseClose");
}

TEST_F(FormTest, CloseButtonClosesTheForm) {
    FormPtr f = AddForm(100, 50);
    Step();
    const NRectangle r = f->GetCloseButton()->GetRectangle();
    ClickAt(static_cast<int>(r.GetLeft() + 5), static_cast<int>(r.GetBottom() + 5));
    Step();
    EXPECT_FALSE(HasForm(f.Get()));
}

TEST_F(FormTest, ReturnDoesNotClickTheCloseButton) {
    FormPtr f = AddForm(100, 50);
    Step();
    f->GetCloseButton()->GotFocus();
    TapKey(Input::Key_Return);
    Step();
    EXPECT_TRUE(HasForm(f.Get()));
}

TEST_F(FormTest, CaptionDragsTheFormAndTheClientAreaDoesNot) {
    FormPtr f = AddForm(100, 50);
    Step();
    MoveAndStep(150, 235);  // on the caption (50 + 200 - 32 .. 250)
    mouse->Press(0);
    Step();
    EXPECT_TRUE(f->IsDragging());
    MoveAndStep(170, 245);
    MoveAndStep(180, 255);
    EXPECT_EQ(f->GetPosition(), Math::Vector2D(130, 70));
    mouse->Release(0);
    Step();
    EXPECT_FALSE(f->IsDragging());

    MoveAndStep(200, 120);  // the client area
    mouse->Press(0);
    Step();
    MoveAndStep(220, 140);
    mouse->Release(0);
    Step();
    EXPECT_EQ(f->GetPosition(), Math::Vector2D(130, 70));
}

TEST_F(FormTest, ShowOnlyControlsDrawsNoFrameHidesTheCloseButtonAndDoesNotDrag) {
    FormPtr f = AddForm(100, 50);
    f->SetShowOnlyControls(true);
    EXPECT_FALSE(f->GetCloseButton()->GetVisible());
    Step();
    queue->ClearScreenObjects();
    MoveAndStep(150, 235);
    for (const auto& object : queue->GetScreenObjects()) EXPECT_GT(object->GetDepth(), 1e30f);  // only the cursor
    mouse->Press(0);
    Step();
    EXPECT_FALSE(f->IsDragging());
    f->SetShowOnlyControls(false);
    EXPECT_TRUE(f->GetCloseButton()->GetVisible());
}

TEST_F(FormTest, ModalFormFlashesWhenAnotherFormIsClicked) {
    FormPtr other = AddForm(500, 300);
    Counter counter;
    other->AddEventHandler(kMouseDownEvent, &counter, &Counter::Down);
    FormPtr modal = AddForm(100, 50);
    modal->SetModal(true);
    Step();
    EXPECT_EQ(hud->GetModalForm(), modal.Get());
    const Math::Color normal = modal->GetModulationColor();
    const Math::Color inactive = modal->GetInactiveModulationColor();
    ClickAt(600, 400, 0.0f);
    EXPECT_EQ(counter.downs, 0);
    ASSERT_TRUE(modal->IsFlashing());
    // Frames of 0.05 s: the colour toggles once the toggle time passes 0.1 s, the flash ends after 0.8 s.
    std::vector<bool> inactiveFrames;
    float elapsed = 0.0f;
    while (modal->IsFlashing() && elapsed < 2.0f) {
        Step(0.05f);
        elapsed += 0.05f;
        inactiveFrames.push_back(modal->GetFrameColor() == inactive);
        if (!(modal->GetFrameColor() == inactive)) {
            EXPECT_EQ(modal->GetFrameColor(), normal);
        }
    }
    // 0.8 s of flashing (sums of 0.05 s frames land on either side of 0.8).
    EXPECT_GE(elapsed, 0.8f);
    EXPECT_LE(elapsed, 0.86f);
    // Runs of one colour last two or three frames: a toggle every 0.1 s.
    int run = 1;
    for (size_t i = 1; i + 1 < inactiveFrames.size(); ++i) {
        if (inactiveFrames[i] == inactiveFrames[i - 1]) {
            ++run;
            EXPECT_LE(run, 3) << i;
        } else {
            EXPECT_GE(run, 2) << i;
            run = 1;
        }
    }
    // Both colours show, and the flash ends on the form's own colour.
    EXPECT_NE(std::count(inactiveFrames.begin(), inactiveFrames.end(), true), 0);
    EXPECT_NE(std::count(inactiveFrames.begin(), inactiveFrames.end(), false), 0);
    EXPECT_EQ(modal->GetFrameColor(), normal);
}

TEST_F(FormTest, ModalFormsChildrenStillTakeInput) {
    FormPtr modal = AddForm(100, 50);
    ButtonPtr button(LUD_NEW Button());
    button->SetPosition(20, 20);
    modal->AddControl(button);
    Counter counter;
    button->AddEventHandler(kClickEvent, &counter, &Counter::Click);
    modal->SetModal(true);
    Step();
    const NRectangle r = button->GetRectangle();
    ClickAt(static_cast<int>(r.GetLeft() + 5), static_cast<int>(r.GetBottom() + 5));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(modal->IsFlashing());
}

TEST_F(FormTest, OnlyOneFormIsModal) {
    FormPtr a = AddForm(0, 0);
    FormPtr b = AddForm(400, 0);
    a->SetModal(true);
    b->SetModal(true);
    EXPECT_FALSE(a->GetModal());
    EXPECT_EQ(hud->GetModalForm(), b.Get());
    b->SetModal(false);
    EXPECT_EQ(hud->GetModalForm(), nullptr);
    EXPECT_EQ(hud->GetActiveForm(), nullptr);
}

TEST_F(FormTest, InactiveFormIsDrawnWithTheInactiveColour) {
    FormPtr a = AddForm(0, 0);
    FormPtr b = AddForm(400, 0);
    Step();
    EXPECT_EQ(hud->GetActiveForm(), b.Get());
    EXPECT_EQ(a->GetFrameColor(), a->GetInactiveModulationColor());
    EXPECT_EQ(b->GetFrameColor(), b->GetModulationColor());
    ClickAt(100, 100);  // activates a and brings it to the front
    Step();
    EXPECT_EQ(hud->GetActiveForm(), a.Get());
    EXPECT_EQ(hud->GetForms().back(), a);
    EXPECT_EQ(b->GetFrameColor(), b->GetInactiveModulationColor());
}

TEST_F(FormTest, ButtonCellFollowsHoverPressReleaseAndLeave) {
    FormPtr f = AddForm(100, 50);
    ButtonPtr button(LUD_NEW Button());
    button->SetTabStop(false);  // keeps the focused look out of the way
    button->SetPosition(10, 10);
    f->AddControl(button);
    Step();
    EXPECT_EQ(button->GetSkinImage()->GetRectangle().GetPosition(), Math::Vector2D(118, 68));
    EXPECT_EQ(button->GetState(), Button::kNormal);
    struct Stage {
        const char* what;
        int cell;
    };
    MoveAndStep(130, 75);
    Step();
    EXPECT_EQ(button->GetSkinImage()->GetCell(), 2u) << "hover";
    mouse->Press(0);
    Step();
    Step();
    EXPECT_EQ(button->GetSkinImage()->GetCell(), 1u) << "pressed";
    mouse->Release(0);
    Step();
    Step();
    EXPECT_EQ(button->GetSkinImage()->GetCell(), 2u) << "released over it";
    MoveAndStep(20, 20);
    Step();
    Step();
    EXPECT_EQ(button->GetSkinImage()->GetCell(), 0u) << "left";
}

TEST_F(FormTest, DisabledButtonRaisesNothingAndShowsTheDisabledCell) {
    FormPtr f = AddForm(100, 50);
    ButtonPtr button(LUD_NEW Button());
    f->AddControl(button);
    Counter counter;
    button->AddEventHandler(kClickEvent, &counter, &Counter::Click);
    button->AddEventHandler(kMouseEnterEvent, &counter, &Counter::Enter);
    button->AddEventHandler(kMouseDownEvent, &counter, &Counter::Down);
    button->SetEnabled(false);
    Step();
    EXPECT_EQ(button->GetSkinImage()->GetCell(), 4u);
    const NRectangle r = button->GetRectangle();
    ClickAt(static_cast<int>(r.GetLeft() + 5), static_cast<int>(r.GetBottom() + 5));
    EXPECT_EQ(counter.clicks + counter.enters + counter.downs, 0);
    button->SetEnabled(true);
    Step();
    EXPECT_EQ(button->GetSkinImage()->GetCell(), 0u);
}

TEST_F(FormTest, ButtonImageTakesTheButtonsSize) {
    ButtonPtr button(LUD_NEW Button());
    EXPECT_EQ(button->GetControlSize(), Math::Vector2D(75, 25));
    EXPECT_EQ(button->GetSkinImage()->GetWidth(), 75.0f);
    EXPECT_EQ(button->GetSkinImage()->GetHeight(), 25.0f);
    button->SetControlSize(Math::Vector2D(120, 40));
    EXPECT_EQ(button->GetSkinImage()->GetWidth(), 120.0f);
    EXPECT_EQ(button->GetSkinImage()->GetHeight(), 40.0f);
}

TEST_F(FormTest, NewSkinKeepsTheButtonsPlaceAndTheSameSkinIsNotReloaded) {
    FormPtr f = AddForm(100, 50);
    ButtonPtr button(LUD_NEW Button());
    button->SetPosition(10, 10);
    f->AddControl(button);
    const GuiImage* before = button->GetSkinImage().Get();
    button->SetSkin("DefaultButtonSkin");
    EXPECT_EQ(button->GetSkinImage().Get(), before);
    button->SetSkin("DefaultFormSkin");
    EXPECT_NE(button->GetSkinImage().Get(), before);
    EXPECT_EQ(button->GetSkinImage()->GetRectangle().GetPosition(), Math::Vector2D(118, 68));
    EXPECT_EQ(button->GetSkinImage()->GetWidth(), 75.0f);
}

TEST_F(FormTest, ButtonLabelIsCentredUnlessWiderThanTheImage) {
    // The fixture font under the name a control asks for, through a font map of the test's own.
    Engine::FontCache::FontMap fonts;
    Engine::FontCache::SetFontMap(&fonts);
    const CoreTesting::TemporaryFolder scratch("gui_label_font");
    const std::string path = GuiTest::WriteFont(scratch.Path().string());
    fonts[GetFontPath("TestFont")] = Engine::BitmapFontPtr(LUD_NEW Engine::BitmapFont(Core::String(path)));
    FormPtr f = AddForm(100, 50);
    ButtonPtr button(LUD_NEW Button());
    button->SetFont("TestFont");
    button->SetPosition(10, 10);  // the image spans x 118 to 193, y 68 to 93
    f->AddControl(button);
    struct Case {
        const char* text;
        float height;  // of the button and its image
        float firstQuadLeft;
        float bottom, top;  // of the first glyph's cell, 16 high, cut to the image
    } cases[] = {
        // "A" measures 8 wide: x = 118 + (75 - 8) / 2 + 2; the glyph then moves by its spacing 1
        // and back by its rounded offset 2. Up (25 - line height 20) / 2.
        {"A", 25, 118 + 33.5f + 2 + 1 - 2, 68 + 2.5f, 68 + 18.5f},
        // Ten glyphs are wider than the image: x = its left + 2.
        {"ABCDEFGHIJ", 25, 118 + 2 + 1 - 2, 68 + 2.5f, 68 + 18.5f},
        // An image as high as a line, or lower, has the line on its bottom.
        {"A", 20, 118 + 33.5f + 2 + 1 - 2, 68, 68 + 16},
        {"A", 18, 118 + 33.5f + 2 + 1 - 2, 68, 68 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.height);
        button->SetText(c.text);
        button->SetControlSize(Math::Vector2D(75, c.height));
        Step();
        const auto& vertices = button->GetTextDrawable()->vertices;
        ASSERT_FALSE(vertices.empty());
        EXPECT_FLOAT_EQ(vertices[0].x, c.firstQuadLeft);
        EXPECT_FLOAT_EQ(vertices[0].y, c.bottom);
        EXPECT_FLOAT_EQ(vertices[2].y, c.top);
        EXPECT_GT(button->GetTextDrawable()->depth, button->GetDepth());
    }
    f = nullptr;
    button = nullptr;
    hud->Clear();
    Engine::FontCache::SetFontMap(nullptr);
}

// The caption's text starts at its left, halfway up a caption higher than a line, on the bottom of
// one no higher.
TEST_F(FormTest, CaptionTextSitsHalfwayUpACaptionHigherThanALine) {
    Engine::FontCache::FontMap fonts;
    Engine::FontCache::SetFontMap(&fonts);
    const CoreTesting::TemporaryFolder scratch("gui_caption_font");
    const std::string path = GuiTest::WriteFont(scratch.Path().string());
    fonts[GetFontPath("TestFont")] = Engine::BitmapFontPtr(LUD_NEW Engine::BitmapFont(Core::String(path)));
    FormPtr f = AddForm(100, 50);  // its top at 250
    f->SetFont("TestFont");
    f->SetText("A");
    struct Case {
        float caption;
        float bottom, top;  // of the glyph's cell, 16 high, cut to the caption
    } cases[] = {{32, 218 + 6, 218 + 22}, {20, 230, 246}, {18, 232, 248}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        f->SetCaptionHeight(c.caption);
        Step();
        const auto& vertices = f->GetTextDrawable()->vertices;
        ASSERT_EQ(vertices.size(), 4u);
        // The cell starts at 100 - 1 and is cut at the caption's left.
        EXPECT_EQ(vertices[0], Math::Vector3D(100, c.bottom, 0));
        EXPECT_EQ(vertices[2], Math::Vector3D(115, c.top, 0));
    }
    f = nullptr;
    hud->Clear();
    Engine::FontCache::SetFontMap(nullptr);
}

// A flashing form toggles its colour each time more than 0.1 s has passed since the last toggle and
// stops once more than 0.8 s has passed: a time that reaches a bound exactly has not passed it.
TEST_F(FormTest, AFlashTogglesAndEndsOnTheFramesItsTimesPass) {
    constexpr float kTiny = 1.0f / 1024;
    struct Case {
        const char* name;
        std::vector<float> frames;      // seconds of each frame
        std::vector<int> toggles;       // frames (from 1) on which the colour changes
        int over;                       // frame on which the flash is over
    } cases[] = {
        // Five frames of 0.02 s come to 0.099999994: a toggle every sixth; forty to 0.79999995.
        {"the game's frames", std::vector<float>(41, 0.02f), {6, 12, 18, 24, 30, 36}, 41},
        {"0.1 s exactly, then a little more", {0.1f, kTiny, 0.1f, kTiny}, {2, 4}, 0},
        {"0.8 s exactly, then a little more", {0.8f, kTiny}, {1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormPtr f = AddForm(100, 50);
        Step(0.0f);
        f->StartFlash();
        const Math::Color inactive = f->GetInactiveModulationColor();
        bool wasInactive = true;  // a flash starts on the inactive colour
        std::vector<int> toggles;
        int over = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const int frame = static_cast<int>(i) + 1;
            Step(c.frames[i]);
            if (!f->IsFlashing()) {
                over = frame;
                EXPECT_EQ(f->GetFrameColor(), f->GetModulationColor());
                break;
            }
            const bool isInactive = f->GetFrameColor() == inactive;
            if (isInactive != wasInactive) toggles.push_back(frame);
            wasInactive = isInactive;
        }
        EXPECT_EQ(toggles, c.toggles);
        EXPECT_EQ(over, c.over);
        f->Close();
        Step(0.0f);
    }
}

// A press on the caption's edges, which count as the caption, drags the form; one a unit below it,
// in the client area, does not.
TEST_F(FormTest, ThePressThatDragsLiesOnTheCaptionItsEdgesIncluded) {
    struct Case {
        int y;
        bool dragged;
    } cases[] = {{250, true}, {235, true}, {218, true}, {217, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        FormPtr f = AddForm(100, 50);  // the caption spans y 218 to 250
        MoveAndStep(150, c.y);
        mouse->Press(0);
        Step();
        EXPECT_EQ(f->IsDragging(), c.dragged);
        mouse->Release(0);
        Step();
        f->Close();
        Step();
    }
}

TEST_F(FormTest, RadioButtonsStayExclusive) {
    FormPtr f = AddForm(100, 50);
    Core::SmartPointer<RadioButton> radios[3];
    Counter counter;
    for (int i = 0; i < 3; ++i) {
        radios[i] = LUD_NEW RadioButton();
        radios[i]->SetPosition(10, 10 + 30.0f * i);
        radios[i]->SetTabStop(false);
        radios[i]->AddEventHandler(kCheckedChangedEvent, &counter, &Counter::Checked);
        f->AddControl(ControlPtr(radios[i].Get()));
    }
    radios[0]->SetEnabled(false);
    Step();  // the first update checks the first enabled one
    EXPECT_FALSE(radios[0]->GetChecked());
    EXPECT_TRUE(radios[1]->GetChecked());
    EXPECT_EQ(radios[1]->GetSkinImage()->GetCell(), 6u);
    counter = Counter();

    const NRectangle r = radios[2]->GetRectangle();
    ClickAt(static_cast<int>(r.GetLeft() + 6), static_cast<int>(r.GetBottom() + 6));
    EXPECT_TRUE(radios[2]->GetChecked());
    EXPECT_FALSE(radios[1]->GetChecked());
    EXPECT_EQ(counter.checkedBy, std::vector<Control*>{radios[2].Get()});
    ClickAt(static_cast<int>(r.GetLeft() + 6), static_cast<int>(r.GetBottom() + 6));
    EXPECT_EQ(counter.checked, 1);  // already checked: no event

    radios[2]->SetChecked(false);
    for (const auto& radio : radios) EXPECT_FALSE(radio->GetChecked());
    EXPECT_EQ(counter.checked, 1);
}

// ---- Stored forms

TEST_F(FormTest, StoredFormComesBackAndItsCloseButtonStillCloses) {
    FormPtr f = AddForm(100, 50);
    f->SetCaptionHeight(24);
    f->SetName("Options");
    ButtonPtr button(LUD_NEW Button());
    button->SetText("OK");
    f->AddControl(button);
    Step();
    Core::MemoryFile out;
    out.WriteObject(f.Get());
    hud->Clear();
    Core::MemoryFile in(out.GetData(), out.GetSize());
    FormPtr back(dynamic_cast<Form*>(in.ReadObject()));
    ASSERT_FALSE(in.Failed());
    ASSERT_TRUE(back);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back->GetName(), "Options");
    EXPECT_EQ(back->GetCaptionHeight(), 24.0f);
    ASSERT_EQ(back->GetControlsCount(), 2);
    EXPECT_EQ(back->GetControl(1)->GetText(), "OK");
    EXPECT_EQ(back->GetControl(1)->GetParent(), back.Get());
    hud->AddForm(back);
    for (int i = 0; i < back->GetControlsCount(); ++i) hud->RegisterControl(back->GetControl(i));
    Step();
    const NRectangle r = back->GetCloseButton()->GetRectangle();
    ClickAt(static_cast<int>(r.GetLeft() + 4), static_cast<int>(r.GetBottom() + 4));
    Step();
    EXPECT_FALSE(HasForm(back.Get()));
}

TEST_F(FormTest, HudComesBackFromItsStoredForm) {
    FormPtr f = AddForm(100, 50);
    f->SetName("Main");
    Step();
    Core::MemoryFile out;
    hud->Save(out);
    hud->Clear();
    f = nullptr;
    Core::MemoryFile in(out.GetData(), out.GetSize());
    hud->Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_FALSE(hud->IsLoading());
    ASSERT_EQ(hud->GetForms().size(), 1u);
    EXPECT_EQ(hud->GetForm("Main"), hud->GetForms()[0].Get());
    EXPECT_EQ(hud->GetActiveForm(), hud->GetForms()[0].Get());
    EXPECT_EQ(hud->GetControls().size(), 2u);  // the form and its close button
    Step();
}

TEST_F(FormTest, StoredHudWithAButtonWhereAFormBelongsFailsAndChangesNothing) {
    Core::MemoryFile out;
    ButtonPtr button(LUD_NEW Button());
    out.WriteValue(static_cast<uint32_t>(1));
    out.WriteObject(button.Get());
    for (int i = 0; i < 3; ++i) out.WriteValue(static_cast<uint32_t>(0));
    // A HUD unlike the stored one in every field.
    GuiTest::Held held;
    GuiTest::SeedHud(*hud, 2, held);
    const size_t forms = hud->GetForms().size();
    const std::vector<uint8_t> before = CoreTesting::StoredForm(*hud);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    hud->Load(in);
    EXPECT_TRUE(in.Failed());
    EXPECT_FALSE(hud->IsLoading());
    EXPECT_EQ(hud->GetForms().size(), forms);
    EXPECT_EQ(CoreTesting::StoredForm(*hud), before);
    Step();
}

using SceneTest::WithTheProgramFolderNamed;

// A HUD with a form, a focused button and the mouse over the form (its cursor shown, the system's
// not) stores the bytes
// it stored when the HUD wrote its fields one by one (pinned from that code): a field out of its
// place, or at another width, changes them.
TEST_F(FormTest, TheStoredHudKeepsItsBytes) {
    FormPtr f = AddForm(100, 50);
    f->SetName("Main");
    ButtonPtr button(LUD_NEW Button());
    f->AddControl(button);
    MoveAndStep(150, 120);
    hud->SetFocus(button.Get());
    ASSERT_NE(hud->IsCursorVisible(), hud->IsSystemCursorShown());
    const CoreTesting::TracedForm stored = WithTheProgramFolderNamed(CoreTesting::TraceStoredForm(*hud, "HUD"));
    EXPECT_TRUE(CoreTesting::StoredPins(LUD_STORED_FORMS).Hold("HUD with a form", stored, 6374, 3076225591062428522ull));
}

// Only a form is taken as the modal role: a stored HUD whose modal control is a button is refused
// once it is read whole, and the HUD keeps its forms, roles and settings; the same HUD with its form
// as the modal one is taken.
TEST_F(FormTest, AStoredModalRoleMustBeAForm) {
    for (const bool modalIsForm : {true, false}) {
        SCOPED_TRACE(modalIsForm ? "modal form" : "modal button");
        FormPtr f = AddForm(100, 50);
        f->SetName("Stored");
        ButtonPtr button(LUD_NEW Button());
        f->AddControl(button);
        hud->SetModalForm(modalIsForm ? static_cast<Control*>(f.Get()) : button.Get());
        Core::MemoryFile out;
        hud->Save(out);
        f = nullptr;
        button = nullptr;
        // A HUD unlike the stored one in every field, its GUI cursor hidden.
        GuiTest::Held held;
        GuiTest::SeedHud(*hud, 2, held);
        hud->ShowCursor(false);
        const FormPtr kept = hud->GetForms()[0];
        const Control* modal = hud->GetModalForm();
        const size_t controls = hud->GetControls().size();
        const std::vector<uint8_t> before = CoreTesting::StoredForm(*hud);
        Core::MemoryFile in(out.GetData(), out.GetSize());
        hud->Load(in);
        EXPECT_NE(in.Failed(), modalIsForm);
        EXPECT_FALSE(hud->IsLoading());
        if (modalIsForm) {
            ASSERT_NE(hud->GetForm("Stored"), nullptr);
            EXPECT_EQ(hud->GetModalForm(), hud->GetForm("Stored"));
            EXPECT_TRUE(hud->IsCursorVisible());
        } else {
            EXPECT_EQ(hud->GetForms()[0].Get(), kept.Get());
            EXPECT_EQ(hud->GetModalForm(), modal);
            EXPECT_FALSE(hud->IsCursorVisible());
            EXPECT_EQ(hud->GetControls().size(), controls);
            EXPECT_EQ(CoreTesting::StoredForm(*hud), before);
        }
        hud->Clear();
        hud->ShowCursor(true);
    }
}

TEST_F(FormTest, TruncatedStoredHudsFailWithoutChange) {
    FormPtr f = AddForm(100, 50);
    ButtonPtr button(LUD_NEW Button());
    f->AddControl(button);
    f->AddControl(ControlPtr(LUD_NEW RadioButton()));
    Step();
    Core::MemoryFile out;
    hud->Save(out);
    f = nullptr;
    button = nullptr;
    // A HUD unlike the stored one in every field.
    GuiTest::Held held;
    GuiTest::SeedHud(*hud, 2, held);
    const std::vector<FormPtr> forms = hud->GetForms();
    const std::vector<Control*> controls = hud->GetControls();
    const std::vector<uint8_t> before = CoreTesting::StoredForm(*hud);
    const int32_t size = out.GetSize();
    // About a hundred cuts through the body, then every length of the tail (the mouse position
    // and the cursor manager's record).
    const int32_t stride = std::max(1, size / 100);
    for (int32_t length = 0; length < size; length += length < size - 32 ? stride : 1) {
        Core::MemoryFile in(out.GetData(), length);
        hud->Load(in);
        ASSERT_TRUE(in.Failed()) << length;
        ASSERT_EQ(hud->GetForms(), forms) << length;
        ASSERT_EQ(hud->GetControls(), controls) << length;
        ASSERT_EQ(CoreTesting::StoredForm(*hud), before) << length;
    }
}
