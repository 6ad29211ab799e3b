/*
 * Keeps one skin image in step with its control and turns input into a visual state. Events stop
 * here when the control or one of its parents is disabled. Where an event changes the look,
 * ShowState runs before Control's version, so the delegates find the new state in place.
 */
#include "gui/Gui_ButtonBase.h"

#include <vector>

#include "gui/Gui_Resources.h"

namespace GUI {

void ButtonBase::SetPosition(const Math::Point2D& position) {
    Control::SetPosition(position);
    if (m_image) m_image->SetPosition(GetAbsolutePosition());
}

void ButtonBase::UpdatePosition() {
    if (m_image) m_image->SetPosition(GetAbsolutePosition());
    // The copy keeps the loop valid if a child's update changes the list.
    const std::vector<ControlPtr> children = m_children;
    for (const ControlPtr& child : children) child->UpdatePosition();
}

void ButtonBase::FireResize() {
    // The image is resized first, so resize handlers find it at its new size.
    if (m_image) {
        m_image->SetWidth(m_width);
        m_image->SetHeight(m_height);
    }
    Control::FireResize();
}

void ButtonBase::SetVisible(bool visible) {
    Control::SetVisible(visible);
    if (m_image) m_image->SetVisible(visible);
}

void ButtonBase::SetModulationColor(const Math::Color& color) {
    Control::SetModulationColor(color);
    if (m_image) m_image->SetColor(color);
}

void ButtonBase::OnOpacityChanged() {
    if (m_image) m_image->SetOpacity(GetEffectiveOpacity());
}

void ButtonBase::ApplySkin() {
    if (!m_image) return;
    // The new image takes the old one's look but not its place: it is put where the control is.
    m_image = m_image->ReloadSkin(GetSkinPath(m_skinName));
    m_image->SetPosition(GetAbsolutePosition());
}

// Asks the whole chain, because a parent's switch also reaches children whose own switch has not
// changed.
void ButtonBase::OnEnabledChanged() { ShowState(IsEnabledInChain() ? kNormal : kDisabled); }

void ButtonBase::FireClick() {
    if (IsEnabledInChain()) Control::FireClick();
}
void ButtonBase::FireSpareEvent() {
    if (IsEnabledInChain()) Control::FireSpareEvent();
}
void ButtonBase::FireMouseClick() {
    if (IsEnabledInChain()) Control::FireMouseClick();
}
void ButtonBase::FireMouseDoubleClick() {
    if (IsEnabledInChain()) Control::FireMouseDoubleClick();
}
void ButtonBase::FireMouseHover() {
    if (IsEnabledInChain()) Control::FireMouseHover();
}
void ButtonBase::FireMouseMove(const MouseEvent& event) {
    if (IsEnabledInChain()) Control::FireMouseMove(event);
}

void ButtonBase::FireMouseEnter() {
    if (!IsEnabledInChain()) return;
    ShowState(kHover);
    Control::FireMouseEnter();
}

void ButtonBase::FireMouseLeave() {
    if (!IsEnabledInChain()) return;
    // A button that holds the focus stays marked after the mouse has left.
    ShowState(m_focused ? kFocused : kNormal);
    Control::FireMouseLeave();
}

void ButtonBase::FireMouseDown(const MouseEvent& event) {
    if (!IsEnabledInChain()) return;
    // Must precede the base call, which can hand this button the focus and so run GotFocus during
    // the press.
    ShowState(kPressed);
    Control::FireMouseDown(event);
}

void ButtonBase::FireMouseUp(const MouseEvent& event) {
    if (!IsEnabledInChain()) return;
    ShowState(kHover);
    Control::FireMouseUp(event);
}

void ButtonBase::GotFocus() {
    if (!IsEnabledInChain()) return;
    ShowState(kFocused);
    Control::GotFocus();
}

void ButtonBase::LostFocus() {
    // A disabled button keeps its disabled look.
    if (!IsEnabledInChain()) return;
    ShowState(kNormal);
    Control::LostFocus();
}

}  // namespace GUI
