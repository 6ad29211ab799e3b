#pragma once
// GUI::ButtonBase: what a push button and a radio button share: one skin image that follows the
// control's place, size, visibility, colour, opacity and skin, events passed on only while the
// control is enabled, and a visual state that the mouse, the focus and the enabled switch set.

#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

namespace GUI {

class ButtonBase : public Control {
public:
    enum State : int32_t { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3, kFocused = 4 };

    void SetPosition(const Math::Point2D& position) override;
    using Control::SetPosition;
    void SetVisible(bool visible) override;
    void SetModulationColor(const Math::Color& color) override;
    void FireClick() override;
    void FireSpareEvent() override;
    void FireMouseClick() override;
    void FireMouseDoubleClick() override;
    void FireMouseEnter() override;
    void FireMouseHover() override;
    void FireMouseLeave() override;
    void FireMouseMove(const MouseEvent& event) override;
    void FireMouseUp(const MouseEvent& event) override;
    void FireMouseDown(const MouseEvent& event) override;
    void FireResize() override;
    void ApplySkin() override;
    void UpdatePosition() override;
    void OnEnabledChanged() override;
    void OnOpacityChanged() override;
    void GotFocus() override;
    void LostFocus() override;

    const GuiImagePtr& GetSkinImage() const { return m_image; }

protected:
    // Shows the look of a visual state.
    virtual void ShowState(State state) = 0;

    GuiImagePtr m_image;
};

}  // namespace GUI
