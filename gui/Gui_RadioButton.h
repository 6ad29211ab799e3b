#pragma once
// GUI::RadioButton: a small skinned option of which at most one per parent is checked; it raises
// CheckedChanged when it becomes checked.

#include "gui/Gui_ButtonBase.h"

namespace GUI {

class RadioButton : public ButtonBase {
    LUD_CLASS(RadioButton)
public:
    RadioButton();

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    DelegateList* GetEventList(int32_t list) override;

    void FireClick() override;
    void Render(float seconds) override;
    virtual void FireCheckedChanged();

    void SetChecked(bool checked);
    bool GetChecked() const { return m_checked; }

protected:
    void ShowState(State state) override;

private:
    // Cell of the unchecked look; the checked look is five cells on.
    void ShowCell(uint32_t unchecked);
    // The stored fields after the control's, in stream order, walked by Save and by Load
    // (core/Core_StoredFields.h).
    template <class Walker>
    bool WalkStored(Walker& walk) {
        return walk(m_image) && walk(m_checked);
    }

    DelegateList m_checkedChanged;
    bool m_checked = false;
};

}  // namespace GUI
