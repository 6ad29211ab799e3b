/*
 * Builds GUI objects whose fields hold values derived from a seed, 1 or 2, so that two objects of
 * one type differ and a field that is lost or swapped can be noticed. SeedSkins comes first: it
 * writes the skin files that the images, buttons, radio buttons and forms refer to by name, and
 * removes them when it goes. The builders for derived controls set their own state through public
 * calls and then hand over to the shared control seeding, which writes the base fields directly.
 * Objects that are referred to from elsewhere are put in the caller's Held list, which must
 * outlive the seeded object.
 */
#include "gui/tests/Gui_SeededObjects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_SkinFile.h"
#include "gui/tests/Gui_TestSupport.h"

namespace GuiTest {

namespace {

using GUI::Control;

std::string Native(const Core::String& path) { return Core::NativePath(path.View()); }

std::string SeedName(const char* what, int seed) { return what + std::to_string(seed); }

// Values of the seed's own, each once: 100.5, 101.5, ... for seed 1, 200.5, ... for seed 2. A value
// made of several is drawn one statement per field, first to last: the order of the arguments of one
// call is the compiler's own, and the pinned forms must not change with it.
class Values {
public:
    // The start offset gives each kind of object its own stretch: 100.5 for a control of seed 1,
    // 150.5 for an image, 180.5 for a cursor. Each value is a whole number and a half, which a
    // float holds exactly, so results can be compared for equality.
    explicit Values(int seed, float start = 0.0f) : m_next(100.0f * static_cast<float>(seed) + start + 0.5f) {}
    float operator()() { return m_next++; }
    Math::Vector2D Vector() {
        const float x = (*this)();
        const float y = (*this)();
        return Math::Vector2D(x, y);
    }
    Math::Color Color() {
        const float r = (*this)();
        const float g = (*this)();
        const float b = (*this)();
        const float a = (*this)();
        return Math::Color(r, g, b, a);
    }
    GUI::NRectangle Rectangle() {
        const float left = (*this)();
        const float bottom = (*this)();
        const float width = (*this)();
        const float height = (*this)();
        return GUI::NRectangle(left, bottom, width, height);
    }

private:
    float m_next;
};

// The fields of a control that only its own update, its tree or a derived control sets.
struct ControlFields : Control {
    // Reaches protected members of any control without a cast. Naming a field through
    // ControlFields satisfies the access rule, yet the resulting pointer has the type of a Control
    // member, so it applies to a plain control, a button or a form alike.
    template <class T>
    static T& Field(Control& control, T Control::*field) {
        return control.*field;
    }
    // Mixes setters with direct writes to the fields. The order of the draws from next is part of
    // the result: one more draw in the middle shifts each value after it.
    static void Seed(Control& c, int seed, Held& held) {
        const bool odd = seed == 1;
        Values next(seed);
        Field(c, &ControlFields::m_position) = next.Vector();
        Field(c, &ControlFields::m_rectangle) = next.Rectangle();
        Field(c, &ControlFields::m_clientRectangle) = next.Rectangle();
        Field(c, &ControlFields::m_clippedRectangle) = next.Rectangle();
        Field(c, &ControlFields::m_clippedClientRectangle) = next.Rectangle();
        // Children, tab stops all; the first selected, the second brought to the front, the last
        // added last. They name the holder as their parent, as does the control.
        GUI::ControlPtr holder(LUD_NEW Control());
        holder->SetName(SeedName("holder ", seed).c_str());
        // Keeps the holder alive after this function returns, since the control and its children
        // go on naming it as their parent.
        held.emplace_back(holder.Get());
        std::vector<GUI::ControlPtr> children;
        // Seed 1 gets three children, named 10 to 12, and seed 2 four, named 20 to 23, so the
        // lists differ in length as well.
        for (int i = 0; i < seed + 2; ++i) {
            const Math::Vector2D position = next.Vector();
            const Math::Vector2D size = next.Vector();
            GUI::ControlPtr child(LUD_NEW Control(position, size));
            child->SetName(SeedName("child ", 10 * seed + i).c_str());
            c.AddControl(child);
            children.push_back(child);
        }
        // Walks the control's own list and not the local one, so children it already had, such as
        // a form's close button, get the holder as parent too.
        for (const GUI::ControlPtr& child : c.GetChildren()) Field(*child, &ControlFields::m_parent) = holder.Get();
        Field(c, &ControlFields::m_parent) = holder.Get();
        Field(c, &ControlFields::m_selectedChild) = children[0].Get();
        c.BringToFront(children[1]);
        GUI::ControlPtr leaving(LUD_NEW Control());
        leaving->SetName(SeedName("leaving ", seed).c_str());
        // This control was never a child, so the pending list can be told apart from the child
        // list.
        Field(c, &ControlFields::m_pendingRemovals) = {leaving};
        c.SetName(SeedName("control ", seed).c_str());
        c.SetCursor(SeededCursor(seed));
        Field(c, &ControlFields::m_modulationColor) = next.Color();
        Field(c, &ControlFields::m_textModulationColor) = next.Color();
        // Written straight to the field, as the value lies far above 1: 138.5 for seed 1 and 242.5
        // for seed 2.
        Field(c, &ControlFields::m_opacity) = next();
        Field(c, &ControlFields::m_visible) = !odd;
        Field(c, &ControlFields::m_enabled) = odd;
        Field(c, &ControlFields::m_tabStop) = !odd;
        Field(c, &ControlFields::m_focused) = odd;
        Field(c, &ControlFields::m_firstUpdatePending) = !odd;
        c.SetTabIndex(10 * seed + 7);
        Field(c, &ControlFields::m_text) = SeedName("text ", seed).c_str();
        Field(c, &ControlFields::m_fontName) = SeedName("SeedFont", seed).c_str();
        // Must match the folder name that SeedSkins writes.
        Field(c, &ControlFields::m_skinName) = SeedName("StoredSeed", seed).c_str();
        Field(c, &ControlFields::m_depth) = next();
        c.SetClipMode(odd ? 1 : 0);
        // Inside the tab stops: seed 1 has three, seed 2 four.
        Field(c, &ControlFields::m_tabCursor) = odd ? 2 : 0;
        Field(c, &ControlFields::m_previousTabCursor) = odd ? 1 : 3;
        // Seeds 3 and 4 keep the user data distinct from the control's own cursor. The smart
        // pointer takes its reference before the temporary from SeededCursor ends with the
        // statement.
        Core::SmartPointer<Core::Object> data(SeededCursor(seed + 2).Get());
        // SetUserData is handed a bare pointer, so the list holds a reference of its own.
        held.push_back(data);
        c.SetUserData(data.Get());
        Field(c, &ControlFields::m_width) = next();
        Field(c, &ControlFields::m_height) = next();
        Field(c, &ControlFields::m_previousMousePosition) = next.Vector();
        Field(c, &ControlFields::m_mouseInside) = odd;
        Field(c, &ControlFields::m_pressPending) = !odd;
        Field(c, &ControlFields::m_partOfParent) = odd;
        Field(c, &ControlFields::m_firstClickPending) = !odd;
        // Drawn in a statement of its own, because two draws in one argument list could run in
        // either order. Seed 1 gets a window of 144.5 to 145.5, and the time since the click is
        // 146.5.
        const float minimum = next();
        c.SetDoubleClickWindow(minimum, next());
        Field(c, &ControlFields::m_timeSinceClick) = next();
        c.SetReturnClicks(!odd);
        Field(c, &ControlFields::m_mouseOver) = odd;
        Field(c, &ControlFields::m_mousePosition) = next.Vector();
    }
};

// Cell i of seed 1 has borders 3 + i (left), 7 + i (right), 6 + i (top) and 5 + i (bottom) in a
// 32 by 32 cell; seed 2 has 9 + i, 12 + i, 11 + i and 10 + i in a 30 by 30 cell.
std::vector<GUI::SkinCell> SeedCells(int seed) {
    std::vector<GUI::SkinCell> cells;
    for (int i = 0; i < 5; ++i) {
        const float k = static_cast<float>(i);
        // The last four numbers are positions of the inner edges within the cell, not border
        // widths. For seed 1 and i = 2 they are 5, 23, 7 and 24: the right border is 32 - 23 = 9
        // and the top one 32 - 24 = 8.
        if (seed == 1)
            cells.push_back(GUI::SkinCell{32.0f * k, 0.0f, 32.0f, 32.0f, 3.0f + k, 25.0f - k, 5.0f + k, 26.0f - k});
        else
            cells.push_back(GUI::SkinCell{30.0f * k, 1.0f, 30.0f, 30.0f, 9.0f + k, 18.0f - k, 10.0f + k, 19.0f - k});
    }
    return cells;
}

}  // namespace

// Writes one skin folder per seed, each with a cell file and a picture named after the folder. The
// lock is held for the life of the object, so a second SeedSkins in the same process would wait
// for the first to go.
SeedSkins::SeedSkins() {
    EnsureResources();
    const std::string skins = Native(GUI::GetSkinsFolder());
    m_lock = open((skins + "/../../.gui-tests.lock").c_str(), O_CREAT | O_RDWR, 0644);
    // Waits until other test processes are done. Without it, one process could delete the folders
    // while another still reads them.
    if (m_lock >= 0) flock(m_lock, LOCK_EX);
    // Textures of two sizes: the button skin's (256 by 32) and the form skin's (128 by 64).
    const char* pictures[2] = {"DefaultButtonSkin", "DefaultFormSkin"};
    for (int seed = 1; seed <= 2; ++seed) {
        const std::string name = SeedName("StoredSeed", seed);
        const std::string folder = skins + "/" + name;
        // Folders left by a run that was cut short are no error here; their files are overwritten
        // below.
        std::filesystem::create_directories(folder);
        Core::MemoryFile cells;
        GUI::WriteSkinCells(cells, SeedCells(seed));
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before anything loads the skin.
        std::ofstream(folder + "/" + name + ".gui", std::ios::binary)
            .write(reinterpret_cast<const char*>(cells.GetData()), cells.GetSize());
        // Seed 1 takes the button picture and seed 2 the form picture. Without the overwrite
        // option a leftover file would make the copy throw.
        std::filesystem::copy_file(Native(GUI::GetSkinPath(pictures[seed - 1])) + ".png", folder + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// Deletes the folders while the lock is still held, then releases it, so the next process cannot
// lose files it has just written.
SeedSkins::~SeedSkins() {
    const std::string skins = Native(GUI::GetSkinsFolder());
    // Selects the overload that reports errors instead of throwing, as an exception leaving a
    // destructor ends the program.
    std::error_code ignored;
    for (int seed = 1; seed <= 2; ++seed) std::filesystem::remove_all(skins + "/" + SeedName("StoredSeed", seed), ignored);
    if (m_lock >= 0) {
        flock(m_lock, LOCK_UN);
        close(m_lock);
    }
}

// Needs the files of SeedSkins in place. The draws start at 150.5 for seed 1: size, position,
// depth, opacity, colour, then clip.
Core::SmartPointer<GUI::GuiImage> SeededImage(int seed) {
    Values next(seed, 50.0f);
    Core::SmartPointer<GUI::GuiImage> image(
        LUD_NEW GUI::GuiImage(GUI::GetSkinPath(SeedName("StoredSeed", seed).c_str()), next.Vector()));
    image->SetPosition(next.Vector());
    image->SetCell(static_cast<uint32_t>(seed));
    image->SetDepth(next());
    image->SetOpacity(next());
    image->SetColor(next.Color());
    // The last clip is the one it was drawn in.
    image->Draw(next.Rectangle());
    // Set after the drawing, so both seeds are drawn with the visibility a new image starts with.
    image->SetVisible(seed == 2);
    return image;
}

// Also called with seeds 3 and 4 for the user data of controls; seed 3 has its hot spot at 380.5,
// 381.5.
Core::SmartPointer<GUI::Cursor> SeededCursor(int seed) {
    Core::SmartPointer<GUI::Cursor> cursor(LUD_NEW GUI::Cursor(GUI::GetCursorPath(SeedName("Seed", seed).c_str()) + ".png"));
    cursor->SetHotSpot(Values(seed, 80.0f).Vector());
    return cursor;
}

Core::SmartPointer<GUI::CursorManager> SeededCursorManager(int seed) {
    Core::SmartPointer<GUI::CursorManager> manager(LUD_NEW GUI::CursorManager());
    manager->SetCursor(SeededCursor(seed));
    return manager;
}

// The entry for other builders, since ControlFields is local to this file.
void SeedControl(Control& control, int seed, Held& held) { ControlFields::Seed(control, seed, held); }

GUI::ControlPtr SeededControl(int seed, Held& held) {
    GUI::ControlPtr control(LUD_NEW Control());
    SeedControl(*control, seed, held);
    return control;
}

// The five cell numbers differ from one another and between seeds, 11 to 15 against 21 to 25, so
// two states that were swapped would show.
GUI::ButtonPtr SeededButton(int seed, Held& held) {
    GUI::ButtonPtr button(LUD_NEW GUI::Button());
    const int k = 10 * seed;
    button->SetNormalCell(k + 1);
    button->SetPressedCell(k + 2);
    button->SetHoverCell(k + 3);
    button->SetDisabledCell(k + 4);
    button->SetFocusedCell(k + 5);
    // Seed 1 under the mouse, seed 2 disabled.
    if (seed == 1)
        button->FireMouseEnter();
    else
        button->SetEnabled(false);
    button->SetSkin(SeedName("StoredSeed", seed).c_str());
    // Comes last, as it overwrites fields the calls above may have touched. It agrees with them
    // where they meet: the same skin name, and enabled for seed 1 only.
    SeedControl(*button, seed, held);
    return button;
}

Core::SmartPointer<GUI::RadioButton> SeededRadioButton(int seed, Held& held) {
    Core::SmartPointer<GUI::RadioButton> radio(LUD_NEW GUI::RadioButton());
    radio->SetSkin(SeedName("StoredSeed", seed).c_str());
    // Set before the shared seeding, which knows only the fields of the base control.
    radio->SetChecked(seed == 1);
    SeedControl(*radio, seed, held);
    return radio;
}

// Puts the form into a state that only use brings about, for seed 1 flashing and dragged, and then
// fills in the base fields. The flash and the press need a HUD; without one they are skipped.
GUI::FormPtr SeededForm(int seed, Held& held) {
    const bool odd = seed == 1;
    Values next(seed, 60.0f);
    GUI::FormPtr form(LUD_NEW GUI::Form());
    form->SetSkin(SeedName("StoredSeed", seed).c_str());
    const Math::Vector2D size = next.Vector();
    // Gives 460.5 by 361.5 for seed 1 and 560.5 by 461.5 for seed 2, large enough for the borders
    // below.
    form->SetControlSize(Math::Vector2D(300.0f + size.x, 200.0f + size.y));
    const Math::Vector2D position = next.Vector();
    form->SetPosition(position.x, position.y);
    // The subtraction keeps the borders inside the form. For seed 1 the caption is 164.5 - 40 =
    // 124.5 and the bottom border 165.5 - 50 = 115.5, together 240 of a height of 361.5.
    form->SetCaptionHeight(next() - 40.0f * static_cast<float>(seed));
    form->SetBottomBorderHeight(next() - 50.0f * static_cast<float>(seed));
    form->SetLeftBorderWidth(next() - 50.0f * static_cast<float>(seed));
    form->SetRightBorderWidth(next() - 50.0f * static_cast<float>(seed));
    form->SetInactiveModulationColor(next.Color());
    form->SetPicture(GUI::GetSkinsFolder() + "\\" + SeedName("Picture", seed).c_str() + ".png");
    GUI::HUD* hud = GUI::HUD::Get();
    if (odd && hud) {
        // Flashing while active, frame times exact in binary: the colour toggled once 0.1 s passed.
        hud->SetActiveForm(form.Get());
        form->StartFlash();
        // The second frame brings the time to 0.125 s and so past the limit. The third ends at
        // 0.15625 s, short of a second toggle, and leaves a part of the interval running.
        for (float seconds : {0.0625f, 0.0625f, 0.03125f}) form->Render(seconds);
        // Pressed on its caption: dragged from there.
        const Math::Vector2D at = form->GetAbsolutePosition();
        // Y grows upwards, so this point lies 5 below the top edge, well within the caption. It is
        // set before the event, which is passed with its default contents.
        GUI::SetMousePosition(Math::Point2D(at.x + 40.0f, at.y + form->GetHeight() - 5.0f));
        form->FireMouseDown(GUI::MouseEvent());
    }
    form->SetCloseButtonVisible(odd);
    form->SetShowOnlyControls(!odd);
    form->SetModal(odd);
    // Last, because the press above depends on the position and size set earlier, and this call
    // replaces them: seed 1 ends at 100.5, 101.5 with a size of 140.5 by 141.5.
    SeedControl(*form, seed, held);
    return form;
}

// Saves the element, patches the bytes that have no setter, loads the result back, and sets the
// rest through the public calls.
void SeedGraphicElement(GUI::GraphicElement& element, int seed) {
    const bool odd = seed == 1;
    Values next(seed, 90.0f);
    // The style, pattern and style byte are kept and stored, and only a stored form sets them: they
    // follow the colour (16 bytes), the clip (48), the depth and the opacity.
    Core::MemoryFile out;
    element.Save(out);
    std::vector<uint8_t> form(out.GetData(), out.GetData() + out.GetSize());
    const int32_t style = 10 * seed + 3;
    const uint16_t pattern = static_cast<uint16_t>(0x1234 * seed);
    const uint8_t styleByte = static_cast<uint8_t>(20 * seed + 9);
    // The offset is 16 + 48 + 4 + 4 = 72; the pattern follows at 76 and the style byte at 78. A
    // change to the stored layout must be repeated here.
    std::memcpy(&form[72], &style, 4);
    std::memcpy(&form[76], &pattern, 2);
    std::memcpy(&form[78], &styleByte, 1);
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    // Loading replaces the stored fields as a whole, so the setters have to come after it.
    element.Load(in);
    element.SetColor(next.Color());
    element.SetClipRectangle(next.Rectangle());
    element.SetDepth(next());
    element.SetOpacity(next());
    element.SetFlipHorizontal(odd);
    element.SetFlipVertical(!odd);
    element.SetSmooth(odd);
    element.SetFont(GUI::GetFont(GUI::GetFontPath(SeedName("SeedFont", seed).c_str())));
}

// Builds forms with three buttons each, plays a few mouse frames to get a pressed and a hovered
// control, and then gives each remaining role to a chosen form or button. Button 3 * i + j belongs
// to form i, so buttons 0 to 5 sit in the first two forms, which stay in the HUD.
void SeedHud(GUI::HUD& hud, int seed, Held& held) {
    const bool odd = seed == 1;
    hud.Clear();
    // Null when the current mouse is not the scripted one; the mouse frames are then left out.
    auto* mouse = dynamic_cast<GuiTesting::ScriptedMouse*>(Input::Mouse::GetInstance());
    std::vector<GUI::FormPtr> forms;
    std::vector<GUI::ButtonPtr> buttons;
    for (int i = 0; i < seed + 2; ++i) {
        GUI::FormPtr form(LUD_NEW GUI::Form());
        form->SetName(SeedName("form ", 10 * seed + i).c_str());
        form->SetControlSize(Math::Vector2D(290.0f, 150.0f + static_cast<float>(seed)));
        // Forms 290 wide placed 300 apart leave a gap of 10, so no point lies over two of them.
        form->SetPosition(20.0f + 300.0f * static_cast<float>(i), 100.0f + 10.0f * static_cast<float>(seed));
        hud.AddForm(form);
        forms.push_back(form);
        for (int j = 0; j < 3; ++j) {
            GUI::ButtonPtr button(LUD_NEW GUI::Button());
            button->SetPosition(20.0f + 90.0f * static_cast<float>(j), 20.0f);
            button->SetText(SeedName("button ", 10 * seed + 3 * i + j).c_str());
            form->AddControl(button);
            buttons.push_back(button);
        }
    }
    // Pressed on the first button, then held over the second: the one pressed and the one under the
    // mouse. Outside the window (seed 1) the system's cursor shows.
    const auto over = [](const GUI::Control& control) {
        const GUI::NRectangle& r = control.GetRectangle();
        return std::pair<int32_t, int32_t>(static_cast<int32_t>(r.GetLeft() + 5.0f), static_cast<int32_t>(r.GetBottom() + 5.0f));
    };
    // The HUD must see the input before EndFrame closes the mouse's frame.
    const auto frame = [&hud, mouse]() {
        hud.Update(0.02f);
        if (mouse) mouse->EndFrame();
    };
    if (mouse) {
        mouse->MoveTo(over(*buttons[0]).first, over(*buttons[0]).second);
        frame();
        mouse->Press(0);
        frame();
        mouse->MoveTo(over(*buttons[1]).first, over(*buttons[1]).second);
        // Only this one frame runs with the mouse outside for seed 1; the flag is put back below.
        mouse->inWindow = !odd;
        frame();
        // No HUD update follows the release, so the HUD still holds the first button as pressed.
        mouse->Release(0);
        mouse->EndFrame();
        mouse->inWindow = true;
    }
    // Removes the third or fourth form, after the frames that ran with all of them. The local list
    // still holds it.
    hud.RemoveForm(forms.back().Get());
    hud.SetModalForm(forms[1].Get());
    hud.SetActiveForm(forms[0].Get());
    // Takes a button and raises the form it sits in, here the second.
    hud.BringFormToFront(buttons[3].Get());
    hud.SetSelectedControl(buttons[2].Get());
    hud.SetFocus(buttons[4].Get());
    // Only queued: no update runs after this, so the button is still waiting when the function
    // returns.
    hud.QueueDestroy(buttons[5].Get());
    hud.ShowCursor(!odd);
    SeedGraphicElement(hud.GetGraphicElement(), seed);
    hud.GetCursorManager()->SetCursor(SeededCursor(seed));
    GUI::SetMousePosition(Math::Point2D(37.0f * static_cast<float>(seed), 29.0f * static_cast<float>(seed)));
    // Includes the form that was removed from the HUD, so it too outlives this function.
    for (const GUI::FormPtr& form : forms) held.emplace_back(form.Get());
}

}  // namespace GuiTest
