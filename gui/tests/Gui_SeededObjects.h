#pragma once
// GUI objects whose stored fields all hold values of a seed's own, 1 or 2, for the tests of stored
// forms: no two fields equal where the class lets them differ, no 0 or 1 that would hide a swap,
// flags alternating along the walk, and every field of seed 1 unlike seed 2's. What a running GUI
// sets, they set as it does (setters, events, frames); what only a control's own update or a derived
// control sets, they set as a derived control would.
//
// A seeded control's tree names another control as its parent, never the control itself: a form
// read into an object (not through the stream's references) has no reference for that object.

#include <vector>

#include "core/Core_SmartPointer.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_GraphicElement.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"

namespace GuiTest {

// Two skins of the tests' own, StoredSeed1 and StoredSeed2, in the program's skins folder (where a
// loaded image finds its skin) for as long as this lives: five cells each whose four borders all
// differ, on textures of two sizes. Test programs share the folder: each holds its lock meanwhile.
class SeedSkins {
public:
    SeedSkins();
    ~SeedSkins();
    SeedSkins(const SeedSkins&) = delete;
    SeedSkins& operator=(const SeedSkins&) = delete;

private:
    int m_lock = -1;
};

// The objects a seeded object names that nothing else holds (a parent, user data, a pending removal).
using Held = std::vector<Core::SmartPointer<Core::Object>>;

// Needs a SeedSkins alive (an image, and the images of buttons and forms, read their skins).
Core::SmartPointer<GUI::GuiImage> SeededImage(int seed);
Core::SmartPointer<GUI::Cursor> SeededCursor(int seed);
Core::SmartPointer<GUI::CursorManager> SeededCursorManager(int seed);
// The control's part of any control.
void SeedControl(GUI::Control& control, int seed, Held& held);
GUI::ControlPtr SeededControl(int seed, Held& held);
GUI::ButtonPtr SeededButton(int seed, Held& held);
Core::SmartPointer<GUI::RadioButton> SeededRadioButton(int seed, Held& held);
// Seed 1 flashes and is dragged by its caption; seed 2 does neither. Needs a HUD.
GUI::FormPtr SeededForm(int seed, Held& held);
void SeedGraphicElement(GUI::GraphicElement& element, int seed);
// The HUD, emptied first, with seed + 2 forms of three buttons each, played for a few frames by the
// test's mouse: every role held by a control of its own (the modal one a form), a form to remove, a
// button to destroy, the cursors, the pen and the mouse set.
void SeedHud(GUI::HUD& hud, int seed, Held& held);

}  // namespace GuiTest
