#pragma once
// GUI::Form: a window with a caption bar and three borders drawn from four skin images, a picture
// stretched over the client area, a caption text, a close button ("CloseCloseClose") in the
// top-right corner, dragging by the caption, an optional modal mode, and a flash that draws
// attention to a modal form when the user clicks elsewhere.

#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_GuiImage.h"

namespace GUI {

class Form : public Control {
    LUD_CLASS(Form)
public:
    Form();

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void SetPosition(const Math::Point2D& position) override;
    using Control::SetPosition;
    void SetVisible(bool visible) override;
    void SetOpacity(float opacity) override { Control::SetOpacity(opacity); }
    void FireMouseMove(const MouseEvent& event) override { Control::FireMouseMove(event); }
    void FireMouseUp(const MouseEvent& event) override;
    void FireMouseDown(const MouseEvent& event) override;
    void FireResize() override;
    void ApplySkin() override;
    void UpdateSelf(float seconds) override;
    void Render(float seconds) override;
    Math::Vector2D GetClientOrigin() const override { return Math::Vector2D(m_leftBorderWidth, m_bottomBorderHeight); }
    void UpdatePosition() override;
    void OnOpacityChanged() override;
    void LostFocus() override;
    void UpdateClientRectangle() override;
    // Called when the HUD takes the form into its list of forms.
    virtual void OnAdded() {}
    // Called by Close before the form is destroyed.
    virtual void OnClose() {}

    void Close();
    void OnCloseButtonClick(Control* control);
    void SetModal(bool modal);
    bool GetModal() const { return m_modal; }
    void SetShowOnlyControls(bool on);
    bool GetShowOnlyControls() const { return m_showOnlyControls; }
    void SetCloseButtonVisible(bool visible);
    bool GetCloseButtonVisible() const { return m_closeButtonVisible; }
    void SetPicture(const Core::String& name);
    const Core::String& GetPicture() const { return m_pictureName; }
    void SetInactiveModulationColor(const Math::Color& c) { m_inactiveModulationColor = c; }
    const Math::Color& GetInactiveModulationColor() const { return m_inactiveModulationColor; }
    void SetCaptionHeight(float value);
    void SetBottomBorderHeight(float value);
    void SetLeftBorderWidth(float value);
    void SetRightBorderWidth(float value);
    float GetCaptionHeight() const { return m_captionHeight; }
    float GetBottomBorderHeight() const { return m_bottomBorderHeight; }
    float GetLeftBorderWidth() const { return m_leftBorderWidth; }
    float GetRightBorderWidth() const { return m_rightBorderWidth; }
    bool IsMouseOnCaption() const;
    bool IsDragging() const { return m_dragging; }

    bool IsFlashing() const { return m_flashing; }
    void StartFlash() { m_flashing = true; }
    // The colour the frame was last drawn with.
    const Math::Color& GetFrameColor() const { return m_frameColor; }
    Button* GetCloseButton() const { return m_closeButton.Get(); }
    const GuiImagePtr& GetCaptionImage() const { return m_captionImage; }

private:
    void PlaceFrameImages();
    // The stored fields in stream order, walked by Save and by Load (core/Core_StoredFields.h).
    template <class Walker>
    bool WalkStored(Walker& walk);
    void UpdateFrameImageSizes();
    void SizeCloseButton();
    void PlaceCloseButton();
    void ApplyCloseButtonVisibility();
    void AfterBorderChange();

    GuiImagePtr m_captionImage;
    GuiImagePtr m_bottomImage;
    GuiImagePtr m_leftImage;
    GuiImagePtr m_rightImage;
    ButtonPtr m_closeButton;
    Core::String m_pictureName;
    QuadContextPtr m_pictureDrawable;
    Renderer::TexturePtr m_pictureTexture;
    bool m_closeButtonVisible = true;
    bool m_showOnlyControls = false;
    bool m_flashing = false;
    bool m_flashPhase = true;
    bool m_modal = false;
    float m_flashToggleTime = 0.0f;
    float m_flashTime = 0.0f;
    float m_captionHeight = 32.0f;
    float m_bottomBorderHeight = 8.0f;
    float m_leftBorderWidth = 8.0f;
    float m_rightBorderWidth = 8.0f;
    Math::Color m_inactiveModulationColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_dragging = false;
    Math::Vector2D m_dragOffset;
    Math::Color m_frameColor = Math::Color::White();
};

}  // namespace GUI
