/*
 * Draws a push button as a skin image, a clipped label and, for a part of a composite control, an
 * arrow. Input only changes the state number; Render turns it into an image cell on each call. The
 * overlay textures are not stored, so the constructor and Load both fetch them.
 */
#include "gui/Gui_Button.h"

#include <algorithm>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Stream.h"
#include "platform/Input_Mouse.h"

namespace GUI {

LUD_REGISTER_CLASS(Button, "GUI::Button");

Button::Button() {
    HUD* hud = HUD::Get();
    // During a load the default look is not built here: Load brings the image and the font name
    // from the stream and fetches the overlays itself.
    if (hud && hud->IsLoading()) return;
    SetFont("DefaultFont");
    m_skinName = "DefaultButtonSkin";
    m_image = LUD_NEW GuiImage(GetSkinPath(m_skinName), Math::Vector2D(75.0f, 25.0f));
    m_width = 75.0f;
    m_height = 25.0f;
    m_image->SetPosition(Math::Vector2D(0.0f, 0.0f));
    m_state = m_focused ? kFocused : kNormal;
    LoadOverlays();
    UpdateLayout();
}

void Button::LoadOverlays() {
    m_overlay = Renderer::GetTexture(GetOverlayPath("ComboDown.png"), false);
    m_disabledOverlay = Renderer::GetTexture(GetOverlayPath("ComboDownDisabled.png"), false);
    m_overlayDrawable = LUD_NEW ImageRenderContext();
}

void Button::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "Button"); }

// State and cell numbers differ: by default kDisabled (3) shows cell 4 and kFocused (4) shows cell
// 3. A number outside the enum shows the normal cell.
int32_t Button::GetStateCell() const {
    switch (m_state) {
        case kPressed: return m_pressedCell;
        case kHover: return m_hoverCell;
        case kDisabled: return m_disabledCell;
        case kFocused: return m_focusedCell;
        default: return m_normalCell;
    }
}

void Button::RefreshSkinImage() {
    if (!m_image) return;
    m_image->SetCell(static_cast<uint32_t>(GetStateCell()));
    m_image->Refresh();
}

void Button::GotFocus() {
    if (!IsEnabledInChain()) return;
    HUD* hud = HUD::Get();
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    // Focus often arrives from within the press itself, after the pressed look was set, and must
    // not replace it. For the same reason the call below goes to Control and not to ButtonBase,
    // which would set the focused look.
    const bool heldOverMe = hud && hud->GetControlUnderMouse() == this && mouse && mouse->IsPressed(0);
    if (!heldOverMe) m_state = kFocused;
    Control::GotFocus();
}

void Button::Render(float) {
    if (!IsVisibleInChain() || !m_image) return;
    const NRectangle drawClip = GetDrawClipRectangle();
    m_image->SetCell(static_cast<uint32_t>(GetStateCell()));
    m_image->SetDepth(m_depth);
    m_image->Draw(drawClip);
    GraphicElement* pen = GraphicElement::GetShared();
    if (!pen) return;
    const NRectangle imageRect = m_image->GetRectangle();
    if (!m_text.empty() && m_font) {
        pen->Reset();
        pen->SetOpacity(GetEffectiveOpacity());
        NRectangle clip;
        NRectangle::Intersect(clip, imageRect, drawClip);
        pen->SetClipRectangle(clip);
        pen->SetColor(IsEnabledInChain() ? m_textModulationColor
                                         : Math::Color(172.0f / 255, 168.0f / 255, 153.0f / 255, 1.0f));
        pen->SetDepth(m_depth + 0.1f);
        float w = 0.0f, h = 0.0f;
        MeasureText(*m_font, m_text, w, h);
        const float lineHeight = GetLineHeight(*m_font);
        // A label 40 wide in an image 100 wide starts 30 from the left edge, plus the 2 added
        // below. A wider label starts at the left edge and the clip rectangle cuts its end.
        float x = imageRect.GetWidth() > w ? imageRect.GetLeft() + (imageRect.GetWidth() - w) / 2 : imageRect.GetLeft();
        const float y = imageRect.GetHeight() > lineHeight ? imageRect.GetBottom() + (imageRect.GetHeight() - lineHeight) / 2
                                                           : imageRect.GetBottom();
        x += 2.0f;
        pen->FillText(*m_textDrawable, x, y, m_text, m_font.Get());
        pen->QueueText(m_textDrawable);
    }
    if (m_partOfParent && m_overlayDrawable) {
        pen->Reset();
        pen->SetOpacity(GetEffectiveOpacity());
        pen->SetClipRectangle(drawClip);
        pen->SetDepth(m_depth + 0.01f);
        pen->SetColor(m_modulationColor);
        const float textureWidth = m_overlay ? static_cast<float>(m_overlay->GetWidth()) : 0.0f;
        // A 75 by 25 button with a texture 16 wide gets a square of 16, set in by 29.5 and 4.5.
        // Without a texture the side is 0.
        const float side = std::min({m_width, m_height, textureWidth});
        const Math::Vector2D a = GetAbsolutePosition();
        const TRectangle quad(a.x + (m_width - side) / 2, a.y + (m_height - side) / 2, side, side);
        pen->FillImage(*m_overlayDrawable, quad, IsEnabledInChain() ? m_overlay : m_disabledOverlay);
        pen->QueueImage(m_overlayDrawable);
    }
}

// The stored form after the control's, in stream order.
template <class Walker>
bool Button::WalkStored(Walker& walk) {
    // This order is the stream format for both directions, and the chain stops at the first field
    // that fails.
    return walk(m_normalCell) && walk(m_pressedCell) && walk(m_hoverCell) && walk(m_disabledCell) &&
           walk(m_focusedCell) && walk(m_state) && walk(m_image);
}

void Button::Save(Core::File& file) {
    Control::Save(file);
    FieldWriter writer(file);
    WalkStored(writer);
}

void Button::Load(Core::File& file) {
    // The overlays are fetched only after the whole load has succeeded.
    if (LoadStored(file, [this](FieldStager& staged) { return WalkStored(staged); })) LoadOverlays();
}

}  // namespace GUI
