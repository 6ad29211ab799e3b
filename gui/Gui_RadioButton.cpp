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

void RadioButton::ShowCell(uint32_t unchecked) {
    if (m_image) m_image->SetCell(m_checked ? unchecked + 5 : unchecked);
}

void RadioButton::FireCheckedChanged() { Invoke(kCheckedChangedEvent); }

void RadioButton::SetChecked(bool checked) {
    if (!m_checked && checked) {
        m_checked = true;
        FireCheckedChanged();
        if (m_parent) {
            const std::vector<ControlPtr> siblings = m_parent->GetChildren();
            for (const ControlPtr& sibling : siblings) {
                auto* radio = dynamic_cast<RadioButton*>(sibling.Get());
                if (radio && radio != this && radio->m_checked) radio->SetChecked(false);
            }
        }
    } else {
        m_checked = checked;
    }
    if (m_focused)
        ShowCell(0);
    else if (!IsEnabledInChain())
        ShowCell(2);
    else
        ShowCell(1);
}

void RadioButton::SetPosition(const Math::Point2D& position) {
    Control::SetPosition(position);
    if (m_image) m_image->SetPosition(GetAbsolutePosition());
}

void RadioButton::UpdatePosition() {
    if (m_image) m_image->SetPosition(GetAbsolutePosition());
    const std::vector<ControlPtr> children = m_children;
    for (const ControlPtr& child : children) child->UpdatePosition();
}

void RadioButton::FireResize() {
    if (m_image) {
        m_image->SetWidth(m_width);
        m_image->SetHeight(m_height);
    }
    Control::FireResize();
}

void RadioButton::SetVisible(bool visible) {
    Control::SetVisible(visible);
    if (m_image) m_image->SetVisible(visible);
}

void RadioButton::SetModulationColor(const Math::Color& color) {
    Control::SetModulationColor(color);
    if (m_image) m_image->SetColor(color);
}

void RadioButton::OnOpacityChanged() {
    if (m_image) m_image->SetOpacity(GetEffectiveOpacity());
}

void RadioButton::ApplySkin() {
    if (!m_image) return;
    // The new image takes the old one's look but not its place: it is put where the control is.
    m_image = m_image->ReloadSkin(GetSkinPath(m_skinName));
    m_image->SetPosition(GetAbsolutePosition());
}

void RadioButton::OnEnabledChanged() { ShowCell(IsEnabledInChain() ? 1 : 2); }

void RadioButton::FireClick() {
    if (!IsEnabledInChain()) return;
    SetChecked(true);
    Control::FireClick();
}
void RadioButton::FireSpareEvent() {
    if (IsEnabledInChain()) Control::FireSpareEvent();
}
void RadioButton::FireMouseClick() {
    if (IsEnabledInChain()) Control::FireMouseClick();
}
void RadioButton::FireMouseDoubleClick() {
    if (IsEnabledInChain()) Control::FireMouseDoubleClick();
}
void RadioButton::FireMouseHover() {
    if (IsEnabledInChain()) Control::FireMouseHover();
}
void RadioButton::FireMouseMove(const MouseEvent& event) {
    if (IsEnabledInChain()) Control::FireMouseMove(event);
}

void RadioButton::FireMouseEnter() {
    if (!IsEnabledInChain()) return;
    ShowCell(3);
    Control::FireMouseEnter();
}

void RadioButton::FireMouseLeave() {
    if (!IsEnabledInChain()) return;
    ShowCell(m_focused ? 0 : 1);
    Control::FireMouseLeave();
}

void RadioButton::FireMouseDown(const MouseEvent& event) {
    if (!IsEnabledInChain()) return;
    ShowCell(4);
    Control::FireMouseDown(event);
}

void RadioButton::FireMouseUp(const MouseEvent& event) {
    if (!IsEnabledInChain()) return;
    ShowCell(3);
    Control::FireMouseUp(event);
}

void RadioButton::GotFocus() {
    if (!IsEnabledInChain()) return;
    ShowCell(0);
    Control::GotFocus();
}

void RadioButton::LostFocus() {
    if (!IsEnabledInChain()) return;
    ShowCell(1);
    Control::LostFocus();
}

void RadioButton::Render(float) {
    if (!IsVisibleInChain() || !m_image) return;
    m_image->SetDepth(m_depth);
    m_image->Draw(GetDrawClipRectangle());
}

void RadioButton::Save(Core::File& file) {
    Control::Save(file);
    file.WriteObject(m_image.Get());
    file.WriteValue(m_checked);
}

void RadioButton::Load(Core::File& file) {
    LoadingScope scope(this);
    Control::Load(file);
    GuiImagePtr image;
    bool checked = false;
    if (file.Failed() || !ReadOwned(file, image) || !file.ReadValue(checked)) return;
    m_image = image;
    m_checked = checked;
}

}  // namespace GUI
