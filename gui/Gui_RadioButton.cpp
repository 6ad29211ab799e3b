/*
 * Draws a radio button from one skin image and keeps the choice exclusive among the children of
 * its parent. A click goes through FireClick to SetChecked, which raises the event, clears the
 * checked siblings and then picks the cell for the current look. Render only places and draws the
 * image that was set up earlier.
 */
#include "gui/Gui_RadioButton.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Stream.h"

namespace GUI {

LUD_REGISTER_CLASS(RadioButton, "GUI::RadioButton");

RadioButton::RadioButton() {
    HUD* hud = HUD::Get();
    // While the HUD is loading, the image and checked flag come from the stream, so no default
    // skin is built.
    if (hud && hud->IsLoading()) return;
    m_checked = false;
    m_width = 13.0f;
    m_height = 13.0f;
    m_image = LUD_NEW GuiImage(GetSkinPath("DefaultRadioButtonSkin"), Math::Vector2D(13.0f, 13.0f));
    m_image->SetPosition(Math::Vector2D(0.0f, 0.0f));
    m_image->SetCell(m_focused ? 0 : 1);
    UpdateLayout();
}

void RadioButton::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "RadioButton"); }

DelegateList* RadioButton::GetEventList(int32_t list) {
    return list == kCheckedChangedEvent ? &m_checkedChanged : Control::GetEventList(list);
}

// Unchecked cell 1 becomes cell 6 when checked.
void RadioButton::ShowCell(uint32_t unchecked) {
    if (m_image) m_image->SetCell(m_checked ? unchecked + 5 : unchecked);
}

void RadioButton::ShowState(State state) {
    // The unchecked cell of each visual state, in the order of State.
    static const uint32_t kCells[] = {1, 4, 3, 2, 0};
    ShowCell(kCells[state]);
}

void RadioButton::FireCheckedChanged() { Invoke(kCheckedChangedEvent); }

void RadioButton::SetChecked(bool checked) {
    // Only a change from unchecked to checked raises the event, and it does so before the siblings
    // are cleared, so a handler can still see the previous choice checked.
    if (!m_checked && checked) {
        m_checked = true;
        FireCheckedChanged();
        if (m_parent) {
            const std::vector<ControlPtr> siblings = m_parent->GetChildren();
            for (const ControlPtr& sibling : siblings) {
                auto* radio = dynamic_cast<RadioButton*>(sibling.Get());
                // Passing false takes the else branch, so a sibling raises no event and the
                // recursion stops there.
                if (radio && radio != this && radio->m_checked) radio->SetChecked(false);
            }
        }
    } else {
        m_checked = checked;
    }
    if (m_focused)
        ShowState(kFocused);
    else if (!IsEnabledInChain())
        ShowState(kDisabled);
    else
        ShowState(kNormal);
}

void RadioButton::FireClick() {
    if (!IsEnabledInChain()) return;
    SetChecked(true);
    Control::FireClick();
}

void RadioButton::Render(float) {
    if (!IsVisibleInChain() || !m_image) return;
    m_image->SetDepth(m_depth);
    m_image->Draw(GetDrawClipRectangle());
}

void RadioButton::Save(Core::File& file) {
    Control::Save(file);
    FieldWriter writer(file);
    WalkStored(writer);
}

void RadioButton::Load(Core::File& file) {
    LoadStored(file, [this](FieldStager& staged) { return WalkStored(staged); });
}

}  // namespace GUI
