/*
 * Builds, lays out, draws and streams a framed window. A change of size or border resizes the four
 * frame images and the close button, then places them again from the form's position and size.
 * Dragging runs over three calls: FireMouseDown notes the offset, UpdateSelf moves the form and
 * FireMouseUp ends it. Render picks the frame colour, then queues the frame, the picture and the
 * caption text. Load takes the stored fields first and then rebuilds what the stream does not
 * hold.
 */
#include "gui/Gui_Form.h"

#include <algorithm>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Stream.h"
#include "platform/Input_Mouse.h"

namespace GUI {

LUD_REGISTER_CLASS(Form, "GUI::Form");

namespace {
const Math::Color kFormColor(2.0f / 255, 106.0f / 255, 254.0f / 255, 1.0f);
const Math::Color kInactiveFormColor(129.0f / 255, 169.0f / 255, 232.0f / 255, 1.0f);
const char* const kFormSkin = "DefaultFormSkin";
}  // namespace

Form::Form() {
    HUD* hud = HUD::Get();
    // While the HUD is loading, the form stays without images, button and picture, which Load then
    // supplies. This is why the layout methods test these pointers for null.
    if (hud && hud->IsLoading()) return;
    m_captionHeight = 32.0f;
    m_bottomBorderHeight = 8.0f;
    m_leftBorderWidth = 8.0f;
    m_rightBorderWidth = 8.0f;
    m_modal = false;
    m_width = 256.0f;
    m_height = 256.0f;
    const Core::String skin = GetSkinPath(kFormSkin);
    // The side images fill the gap between caption and bottom border: 256 - 32 - 8 = 216.
    const float sideHeight = m_height - m_captionHeight - m_bottomBorderHeight;
    m_captionImage = LUD_NEW GuiImage(skin, Math::Vector2D(256.0f, 32.0f));
    m_bottomImage = LUD_NEW GuiImage(skin, Math::Vector2D(256.0f, 8.0f));
    m_bottomImage->SetCell(3);
    m_leftImage = LUD_NEW GuiImage(skin, Math::Vector2D(8.0f, sideHeight));
    m_leftImage->SetCell(1);
    m_rightImage = LUD_NEW GuiImage(skin, Math::Vector2D(8.0f, sideHeight));
    m_rightImage->SetCell(2);

    m_closeButton = LUD_NEW Button();
    // The size has to come first, because PlaceCloseButton reads the button's width and height.
    SizeCloseButton();
    PlaceCloseButton();
    m_closeButton->SetSkin(kFormSkin);
    m_closeButton->SetNormalCell(4);
    m_closeButton->SetPressedCell(5);
    m_closeButton->SetHoverCell(6);
    m_closeButton->SetDisabledCell(4);
    m_closeButton->SetFocusedCell(4);
    m_closeButton->RefreshSkinImage();
    m_closeButton->SetTabStop(false);
    m_closeButton->SetClipMode(1);
    m_closeButton->SetName("CloseCloseClose");
    m_closeButton->SetReturnClicks(false);
    m_closeButton->AddEventHandler(kClickEvent, this, &Form::OnCloseButtonClick);
    AddControl(ControlPtr(m_closeButton.Get()));

    m_pictureName = GetSkinsFolder() + "\\Gray.png";
    m_pictureTexture = Renderer::GetTexture(m_pictureName, false);
    m_pictureDrawable = LUD_NEW ImageRenderContext();

    // Comes after the images are created, since Form::SetPosition also places them and skips those
    // that are null.
    SetPosition(Math::Point2D(0.0f, 0.0f));
    SetFont("DefaultFont");
    m_flashTime = m_flashToggleTime = 0.0f;
    m_closeButtonVisible = true;
    m_showOnlyControls = false;
    m_flashing = false;
    m_flashPhase = true;
    m_modulationColor = kFormColor;
    m_inactiveModulationColor = kInactiveFormColor;
}

void Form::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "Form"); }

// Images are placed by their lower-left corner, with y up. For a 256 x 256 form at (0, 0) the
// caption starts at y = 224, the right border at x = 248 and both sides at y = 8.
void Form::PlaceFrameImages() {
    const Math::Vector2D a = GetAbsolutePosition();
    const float w = m_width, h = m_height, c = m_captionHeight, b = m_bottomBorderHeight, r = m_rightBorderWidth;
    if (m_captionImage) m_captionImage->SetPosition(Math::Vector2D(a.x, a.y + h - c));
    if (m_bottomImage) m_bottomImage->SetPosition(a);
    if (m_leftImage) m_leftImage->SetPosition(Math::Vector2D(a.x, a.y + b));
    if (m_rightImage) m_rightImage->SetPosition(Math::Vector2D(a.x + w - r, a.y + b));
}

void Form::UpdateFrameImageSizes() {
    const float side = m_height - m_captionHeight - m_bottomBorderHeight;
    auto size = [](const GuiImagePtr& image, float w, float h) {
        if (!image) return;
        image->SetWidth(w);
        image->SetHeight(h);
    };
    size(m_captionImage, m_width, m_captionHeight);
    size(m_bottomImage, m_width, m_bottomBorderHeight);
    size(m_leftImage, m_leftBorderWidth, side);
    size(m_rightImage, m_rightBorderWidth, side);
}

void Form::SizeCloseButton() {
    if (!m_closeButton) return;
    // Leaves 2 units of caption free but keeps the side between 2 and 20: a caption of 32 gives
    // 20, one of 12 gives 10, and one of 3 gives 2.
    const float side = std::max(2.0f, std::min(m_captionHeight - 2.0f, 20.0f));
    m_closeButton->SetControlSize(Math::Vector2D(side, side));
}

void Form::PlaceCloseButton() {
    if (!m_closeButton) return;
    // Subtracting the left and bottom borders turns form coordinates into client coordinates. In
    // the default form both results are 256 - 8 - 20 - 2 = 226, which is 234 from the form's
    // corner, so the button ends at 254, 2 short of the top and right edges.
    m_closeButton->SetPosition(Math::Point2D(m_width - m_leftBorderWidth - m_closeButton->GetWidth() - 2.0f,
                                             m_height - m_bottomBorderHeight - m_closeButton->GetHeight() - 2.0f));
}

void Form::SetPosition(const Math::Point2D& position) {
    Control::SetPosition(position);
    PlaceFrameImages();
}

void Form::UpdatePosition() {
    PlaceFrameImages();
    // Walks a copy whose smart pointers keep the children alive, so a child may change m_children
    // during the loop.
    const std::vector<ControlPtr> children = m_children;
    for (const ControlPtr& child : children) child->UpdatePosition();
}

void Form::UpdateClientRectangle() {
    // The corner must agree with GetClientOrigin, which reports the same two borders as an offset.
    // The default form at (0, 0) gets a client area of 240 x 216 at (8, 8).
    m_clientRectangle = NRectangle(m_rectangle.GetLeft() + m_leftBorderWidth, m_rectangle.GetBottom() + m_bottomBorderHeight,
                                   m_width - m_rightBorderWidth - m_leftBorderWidth,
                                   m_height - m_captionHeight - m_bottomBorderHeight);
}

void Form::FireResize() {
    UpdateFrameImageSizes();
    SizeCloseButton();
    PlaceCloseButton();
    // The position is unchanged, but the caption and right border hang on the height and width, so
    // the images must be placed again.
    SetPosition(m_position);
    Control::FireResize();
}

void Form::ApplySkin() {
    const Core::String skin = GetSkinPath(m_skinName);
    // Loops over the addresses of the members, because ReloadSkin returns the image to use from
    // now on and it has to replace the pointer the form holds.
    for (GuiImagePtr* image : {&m_captionImage, &m_bottomImage, &m_leftImage, &m_rightImage})
        if (*image) *image = (*image)->ReloadSkin(skin);
    if (m_closeButton) m_closeButton->SetSkin(m_skinName);
    SetPosition(m_position);
}

void Form::OnOpacityChanged() {
    const float opacity = GetEffectiveOpacity();
    for (const GuiImagePtr& image : {m_captionImage, m_bottomImage, m_leftImage, m_rightImage})
        if (image) image->SetOpacity(opacity);
    if (m_closeButton) m_closeButton->SetOpacity(opacity);
}

void Form::ApplyCloseButtonVisibility() {
    if (!m_closeButton) return;
    // m_closeButtonVisible keeps the caller's wish apart from the button's actual state, so hiding
    // the form and showing it again brings back the earlier choice.
    m_closeButton->SetVisible(IsVisibleInChain() && !m_showOnlyControls ? m_closeButtonVisible : false);
}

void Form::SetVisible(bool visible) {
    Control::SetVisible(visible);
    ApplyCloseButtonVisibility();
}

void Form::SetShowOnlyControls(bool on) {
    m_showOnlyControls = on;
    ApplyCloseButtonVisibility();
}

void Form::SetCloseButtonVisible(bool visible) {
    m_closeButtonVisible = visible;
    ApplyCloseButtonVisibility();
}

void Form::SetPicture(const Core::String& name) {
    m_pictureName = name;
    m_pictureTexture = Renderer::GetTexture(name, false);
    m_pictureDrawable = LUD_NEW ImageRenderContext();
}

// The outer size stays, so a wider border takes its room from the client area. UpdatePosition
// comes last and passes the change on to the children, whose origin moves with the left and bottom
// borders.
void Form::AfterBorderChange() {
    SetPosition(m_position);
    UpdateFrameImageSizes();
    SizeCloseButton();
    PlaceCloseButton();
    UpdatePosition();
}

void Form::SetCaptionHeight(float value) {
    m_captionHeight = value;
    AfterBorderChange();
}
void Form::SetBottomBorderHeight(float value) {
    m_bottomBorderHeight = value;
    AfterBorderChange();
}
void Form::SetLeftBorderWidth(float value) {
    m_leftBorderWidth = value;
    AfterBorderChange();
}
void Form::SetRightBorderWidth(float value) {
    m_rightBorderWidth = value;
    AfterBorderChange();
}

void Form::Close() {
    OnClose();
    Destroy();
}

void Form::OnCloseButtonClick(Control*) { Close(); }

void Form::SetModal(bool modal) {
    if (modal == m_modal) return;
    m_modal = modal;
    HUD* hud = HUD::Get();
    if (!hud) return;
    if (modal) {
        // Only one form is modal at a time, so the former one loses its flag before this one takes
        // its place. The cast gives null when the HUD has no modal form.
        if (auto* current = dynamic_cast<Form*>(hud->GetModalForm())) current->m_modal = false;
        hud->SetModalForm(this);
    } else if (hud->GetModalForm() == this) {
        hud->ClearModalForm();
    }
}

bool Form::IsMouseOnCaption() const {
    const Math::Vector2D a = GetAbsolutePosition();
    NRectangle area(a.x, a.y + m_height - m_captionHeight, m_width, m_captionHeight);
    // A part of the caption that lies outside the parent's visible client area must not start a
    // drag.
    if (m_parent) {
        NRectangle clipped;
        NRectangle::Intersect(clipped, area, m_parent->GetClippedClientRectangle());
        area = clipped;
    }
    const Math::Point2D m = GetMousePosition();
    return area.IsInside(m.x, m.y);
}

void Form::FireMouseDown(const MouseEvent& event) {
    if (IsMouseOnCaption() && !m_showOnlyControls) {
        m_dragging = true;
        // Keeps the grabbed point under the mouse: with the form at (100, 50) and the mouse at
        // (110, 250) the offset is (10, 200), so moving the mouse to (130, 250) puts the form at
        // (120, 50).
        m_dragOffset = GetMousePosition() - m_position;
    } else {
        m_dragging = false;
        m_dragOffset = Math::Vector2D();
    }
    Control::FireMouseDown(event);
}

void Form::FireMouseUp(const MouseEvent& event) {
    if (m_dragging) {
        m_dragging = false;
        m_dragOffset = Math::Vector2D();
    }
    Control::FireMouseUp(event);
}

void Form::UpdateSelf(float) {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    // The mouse is polled here and not followed through move events, so the drag does not depend
    // on the pointer staying over the form.
    if (m_dragging && mouse && mouse->IsMoved()) SetPosition(GetMousePosition() - m_dragOffset);
}

void Form::LostFocus() {
    if (!IsEnabledInChain()) return;
    m_tabCursor = m_previousTabCursor = -1;
    // A copy again, as a child losing focus may change the list.
    const std::vector<ControlPtr> children = m_children;
    for (const ControlPtr& child : children) child->LostFocus();
}

void Form::Render(float seconds) {
    if (m_showOnlyControls || !IsVisibleInChain()) return;
    HUD* hud = HUD::Get();
    const bool active = hud && hud->GetActiveForm() == this;
    Math::Color color = active ? m_modulationColor : m_inactiveModulationColor;
    // The flash clock runs only while the form is active. The colours swap whenever more than 0.1
    // s has built up, starting with the inactive one. At 0.06 s a frame they swap on every second
    // frame, and the 14th frame (0.84 s) passes 0.8 s, restores the normal colour and resets the
    // state for the next flash.
    if (active && m_flashing) {
        m_flashToggleTime += seconds;
        if (m_flashToggleTime > 0.1f) {
            m_flashToggleTime = 0.0f;
            m_flashPhase = !m_flashPhase;
        }
        color = m_flashPhase ? m_inactiveModulationColor : m_modulationColor;
        m_flashTime += seconds;
        if (m_flashTime > 0.8f) {
            m_flashTime = m_flashToggleTime = 0.0f;
            color = m_modulationColor;
            m_flashing = false;
            m_flashPhase = true;
        }
    }
    m_frameColor = color;
    // A form without a parent is clipped to the whole screen.
    const NRectangle clip = m_parent ? m_parent->GetClientRectangle()
                                     : NRectangle(0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                                                  static_cast<float>(GetScreenHeight()));
    for (const GuiImagePtr& image : {m_captionImage, m_bottomImage, m_leftImage, m_rightImage}) {
        if (!image) continue;
        image->SetDepth(m_depth);
        image->SetColor(color);
        image->Draw(clip);
    }
    GraphicElement* pen = GraphicElement::GetShared();
    if (!pen) return;
    if (m_pictureDrawable) {
        // The pen is shared, so settings left by an earlier user must be cleared before each
        // drawing.
        pen->Reset();
        // OnOpacityChanged has put the effective opacity into the frame images, so the picture
        // takes it from the caption and fades with the frame.
        pen->SetOpacity(m_captionImage ? m_captionImage->GetOpacity() : 1.0f);
        pen->SetDepth(m_depth);
        pen->FillImage(*m_pictureDrawable, TRectangle(m_clippedClientRectangle), m_pictureTexture);
        pen->QueueImage(m_pictureDrawable);
    }
    if (m_font && m_captionImage && !m_text.empty()) {
        const NRectangle caption = m_captionImage->GetRectangle();
        pen->Reset();
        pen->SetClipRectangle(caption);
        // Slightly above the frame's depth, so the caption image does not cover its own text.
        pen->SetDepth(m_depth + 0.1f);
        pen->SetColor(m_textModulationColor);
        const float lineHeight = GetLineHeight(*m_font);
        float y = caption.GetBottom();
        // Centres the line: a height of 20 in a caption of 32 starts 6 above its bottom. A line
        // that is too tall starts at the bottom and is clipped.
        if (lineHeight < caption.GetHeight()) y += (caption.GetHeight() - lineHeight) / 2;
        pen->FillText(*m_textDrawable, caption.GetLeft(), y, m_text, m_font.Get());
        pen->QueueText(m_textDrawable);
    }
}

// The stored form after the control's, in stream order.
template <class Walker>
bool Form::WalkStored(Walker& walk) {
    // This order is the stream format, so moving or inserting a field makes existing streams
    // unreadable. The chain stops at the first field that fails and returns false.
    return walk(m_captionImage) && walk(m_bottomImage) && walk(m_leftImage) && walk(m_rightImage) &&
           walk(m_closeButton) && walk(m_pictureName) && walk(m_closeButtonVisible) && walk(m_showOnlyControls) &&
           walk(m_flashing) && walk(m_flashPhase) && walk(m_modal) && walk(m_flashToggleTime) && walk(m_flashTime) &&
           walk(m_captionHeight) && walk(m_bottomBorderHeight) && walk(m_leftBorderWidth) &&
           walk(m_rightBorderWidth) && walk(m_inactiveModulationColor) && walk(m_dragging) && walk(m_dragOffset);
}

void Form::Save(Core::File& file) {
    Control::Save(file);
    FieldWriter writer(file);
    WalkStored(writer);
}

void Form::Load(Core::File& file) {
    const bool taken = LoadStored(file, [this](FieldStager& staged) {
        if (!WalkStored(staged)) return false;
        // A stored picture is trusted only as a bare file name in the skins folder.
        Core::String& picture = staged[m_pictureName];
        const Core::String bare = Core::LastPathComponent(picture.View());
        // Only the file name survives, whatever folder was stored, so the picture is looked up in
        // the skins folder. A name that does not pass becomes empty, and the form then has no
        // picture texture.
        picture = Core::IsBareName(bare.View()) ? GetSkinsFolder() + "\\" + bare : Core::String();
        return true;
    });
    if (!taken) return;
    m_pictureTexture = m_pictureName.empty() ? Renderer::TexturePtr() : Renderer::GetTexture(m_pictureName, false);
    m_pictureDrawable = LUD_NEW ImageRenderContext();
    // The button now held came from the stream, so its click must be tied to this form here for it
    // to reach Close.
    if (m_closeButton) m_closeButton->AddEventHandler(kClickEvent, this, &Form::OnCloseButtonClick);
}

}  // namespace GUI
