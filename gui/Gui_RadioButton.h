#pragma once
// GUI::RadioButton: a small skinned option of which at most one per parent is checked; it raises
// CheckedChanged when it becomes checked.

#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

namespace GUI {

class RadioButton : public Control {
    LUD_CLASS(RadioButton)
public:
    RadioButton();

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    DelegateList* GetEventList(int32_t list) override;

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
    void Render(float seconds) override;
    void UpdatePosition() override;
    void OnEnabledChanged() override;
    void OnOpacityChanged() override;
    void GotFocus() override;
    void LostFocus() override;
    virtual void FireCheckedChanged();

    void SetChecked(bool checked);
    bool GetChecked() const { return m_checked; }
    const GuiImagePtr& GetSkinImage() const { return m_image; }

private:
    // Cell of the unchecked look; the checked look is five cells on.
    void ShowCell(uint32_t unchecked);

    DelegateList m_checkedChanged;
    GuiImagePtr m_image;
    bool m_checked = false;
};

}  // namespace GUI
