#pragma once
// GUI::Button: a push button drawn from one skin image whose cell follows its visual state
// (normal, pressed, hover, disabled, focused), with a centred label and, when it is part of a
// composite control, a drop-down arrow overlay.

#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

namespace GUI {

class Button : public Control {
    LUD_CLASS(Button)
public:
    enum State : int32_t { kNormal = 0, kPressed = 1, kHover = 2, kDisabled = 3, kFocused = 4 };

    Button();

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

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
    const GuiImagePtr& GetSkinImage() const { return m_image; }

private:
    void LoadOverlays();

    int32_t m_normalCell = 0;
    int32_t m_pressedCell = 1;
    int32_t m_hoverCell = 2;
    int32_t m_disabledCell = 4;
    int32_t m_focusedCell = 3;
    int32_t m_state = kNormal;
    GuiImagePtr m_image;
    QuadContextPtr m_overlayDrawable;
    Renderer::TexturePtr m_overlay;
    Renderer::TexturePtr m_disabledOverlay;
};

using ButtonPtr = Core::SmartPointer<Button>;

}  // namespace GUI
