#pragma once
// GUI::Button: a push button drawn from one skin image whose cell follows its visual state
// (normal, pressed, hover, disabled, focused), with a centred label and, when it is part of a
// composite control, a drop-down arrow overlay.

#include "gui/Gui_ButtonBase.h"

namespace GUI {

class Button : public ButtonBase {
    LUD_CLASS(Button)
public:
    Button();

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void Render(float seconds) override;
    // The focused look, but not while the mouse holds the button down over it.
    void GotFocus() override;

    void SetNormalCell(int32_t cell) { m_normalCell = cell; }
    void SetPressedCell(int32_t cell) { m_pressedCell = cell; }
    void SetHoverCell(int32_t cell) { m_hoverCell = cell; }
    void SetDisabledCell(int32_t cell) { m_disabledCell = cell; }
    void SetFocusedCell(int32_t cell) { m_focusedCell = cell; }
    // Shows the cell of the current state and recomputes the image's slices.
    void RefreshSkinImage();
    int32_t GetState() const { return m_state; }
    // The cell the current state shows.
    int32_t GetStateCell() const;

protected:
    void ShowState(State state) override { m_state = state; }

private:
    void LoadOverlays();
    // The stored fields in stream order, walked by Save and by Load (core/Core_StoredFields.h).
    template <class Walker>
    bool WalkStored(Walker& walk);

    int32_t m_normalCell = 0;
    int32_t m_pressedCell = 1;
    int32_t m_hoverCell = 2;
    int32_t m_disabledCell = 4;
    int32_t m_focusedCell = 3;
    int32_t m_state = kNormal;
    QuadContextPtr m_overlayDrawable;
    Renderer::TexturePtr m_overlay;
    Renderer::TexturePtr m_disabledOverlay;
};

using ButtonPtr = Core::SmartPointer<Button>;

}  // namespace GUI
