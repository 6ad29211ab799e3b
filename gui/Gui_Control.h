#pragma once
// GUI::Control: the base of every GUI element. A tree of controls with positions relative to the
// parent's client origin, a size, text, font, skin name, colours, opacity, visibility, enabled
// state, tab order and focus, a cursor of its own and thirteen event lists. Once per frame the
// heads-up display updates every form, which updates its children: each control takes a depth,
// turns the mouse and keyboard into events and finally draws itself.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_Delegate.h"
#include "gui/Gui_Font.h"
#include "gui/Gui_GraphicElement.h"
#include "gui/Gui_Rectangle.h"
#include "gui/Gui_Stream.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

namespace GUI {

class Control;
using ControlPtr = Core::SmartPointer<Control>;

class Control : public Core::Object {
    LUD_CLASS(Control)
public:
    // At (0, 0), 64 by 64: the class registry's control.
    Control();
    Control(const Math::Vector2D& position, const Math::Vector2D& size);
    ~Control() override;

    void PushToLua(lua_State* state) override;
    // Controls cannot be cloned.
    Core::Object* Clone() const override { return nullptr; }
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // ---- Virtual operations of the control.
    virtual void SetPosition(const Math::Point2D& position);
    virtual void SetText(const Core::String& text) { m_text = text; }
    virtual const Core::String& GetText() const { return m_text; }
    virtual void SetVisible(bool visible);
    virtual void SetFont(const Core::String& name);
    virtual void SetModulationColor(const Math::Color& color) { m_modulationColor = color; }
    virtual void SetOpacity(float opacity);
    virtual void SetEnabled(bool enabled);
    virtual void FireClick();
    virtual void FireDoubleClick();
    virtual void FireSpareEvent();
    virtual void FireMouseClick();
    virtual void FireMouseDoubleClick();
    virtual void FireMouseEnter();
    virtual void FireMouseHover();
    virtual void FireMouseLeave();
    virtual void FireMouseMove(const MouseEvent& event);
    virtual void FireMouseUp(const MouseEvent& event);
    virtual void FireMouseDown(const MouseEvent& event);
    virtual void FireSpareMouseEvent(const MouseEvent& event);
    virtual void FireResize();
    virtual void ApplySkin() {}
    virtual void OnFontChanged() {}
    virtual void OnRootPressed() {}
    virtual void UpdateSelf(float) {}
    virtual void Render(float) {}
    virtual bool IsMouseOver() const { return m_mouseOver; }
    virtual Math::Vector2D GetClientOrigin() const { return Math::Vector2D(); }
    virtual void UpdatePosition();
    virtual void AssignDepth(float depth) { m_depth = depth; }
    virtual void OnEnabledChanged() {}
    virtual void OnOpacityChanged() {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void FocusNextTabStop();
    virtual bool AdvanceTabStop();
    virtual bool SelectTabStop(int32_t index);
    virtual void ApplyTabFocus();
    virtual void FocusFirstTabStop();
    virtual void PostUpdate(float) {}
    virtual void UpdateClientRectangle() { m_clientRectangle = m_rectangle; }
    // The event list of that index (a radio button adds CheckedChanged), or null.
    virtual DelegateList* GetEventList(int32_t list);

    // ---- Tree.
    void AddControl(const ControlPtr& child);
    Control* GetControl(int32_t index) const;
    Control* GetControlByName(const Core::String& name) const;
    int32_t GetControlsCount() const { return static_cast<int32_t>(m_children.size()); }
    const std::vector<ControlPtr>& GetChildren() const { return m_children; }
    Control* GetParent() const { return m_parent; }
    bool IsRoot() const { return m_parent == nullptr; }
    Control* GetRoot();
    bool IsChild(const Control* control) const;
    // Queues the destruction for the end of the HUD's update.
    void Destroy();
    void DestroyNow();
    void ProcessPendingRemovals();
    // Moves a child to the end of the children (drawn last) at the next update.
    void BringToFront(const ControlPtr& child) { m_frontChild = child; }

    // ---- Geometry.
    void SetPosition(float x, float y) { SetPosition(Math::Point2D(x, y)); }
    const Math::Vector2D& GetPosition() const { return m_position; }
    Math::Vector2D GetAbsolutePosition() const;
    void SetControlSize(const Math::Vector2D& size);
    Math::Vector2D GetControlSize() const { return Math::Vector2D(m_width, m_height); }
    void SetWidth(float width);
    void SetHeight(float height);
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    const NRectangle& GetRectangle() const { return m_rectangle; }
    const NRectangle& GetClientRectangle() const { return m_clientRectangle; }
    const NRectangle& GetClippedRectangle() const { return m_clippedRectangle; }
    const NRectangle& GetClippedClientRectangle() const { return m_clippedClientRectangle; }
    void SetClipMode(int32_t mode) { m_clipMode = mode; }
    int32_t GetClipMode() const { return m_clipMode; }
    void UpdateLayout();
    void UpdateClipRectangles();
    NRectangle GetDrawClipRectangle() const;
    bool ContainsMouse() const;

    // ---- Appearance and state.
    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }
    void SetTextModulationColor(const Math::Color& color) { m_textModulationColor = color; }
    const Math::Color& GetTextModulationColor() const { return m_textModulationColor; }
    const Math::Color& GetModulationColor() const { return m_modulationColor; }
    const Core::String& GetFont() const { return m_fontName; }
    const FontPtr& GetFontObject() const { return m_font; }
    void SetSkin(const Core::String& name);
    const Core::String& GetSkin() const { return m_skinName; }
    float GetOpacity() const { return m_opacity; }
    bool GetVisible() const { return m_visible; }
    bool GetEnabled() const { return m_enabled; }
    bool IsVisibleInChain() const;
    bool IsEnabledInChain() const;
    // Enabled and visible along the chain.
    bool IsAvailable() const { return IsEnabledInChain() && IsVisibleInChain(); }
    float GetEffectiveOpacity() const;
    void SetTabStop(bool tabStop);
    bool GetTabStop() const { return m_tabStop; }
    void SetTabIndex(int32_t index) { m_tabIndex = index; }
    int32_t GetTabIndex() const { return m_tabIndex; }
    int32_t GetTabCursor() const { return m_tabCursor; }
    const std::vector<ControlPtr>& GetTabStops() const { return m_tabStops; }
    void SortTabOrder();
    bool GetFocused() const { return m_focused; }
    void SetReturnClicks(bool on) { m_returnClicks = on; }
    bool IsPartOfParent() const { return m_partOfParent; }
    float GetDepth() const { return m_depth; }
    void ResetDepth();
    void SetUserData(Core::Object* object) { m_userData = object; }
    Core::Object* GetUserData() const { return m_userData; }
    const CursorPtr& GetCursor() const { return m_cursor; }
    void SetCursor(const CursorPtr& cursor) { m_cursor = cursor; }
    const StringContextPtr& GetTextDrawable() const { return m_textDrawable; }
    void SetDoubleClickWindow(float minimum, float maximum) {
        m_doubleClickMinimum = minimum;
        m_doubleClickMaximum = maximum;
    }

    // ---- Input, events and focus.
    template <class C>
    void AddEventHandler(int32_t list, C* object, void (C::*function)(Control*)) {
        DelegateList* delegates = GetEventList(list);
        if (!delegates || !object) return;
        using Handler = MemberFunction1Param<C, Control*>;
        for (const auto& d : *delegates)
            if (d->Calls(object, &function, Handler::Type())) return;
        delegates->emplace_back(new Handler(object, function));
    }
    void Update(float seconds);
    void Activate();
    void Select();
    void RestoreSelection();
    // True when a modal form is open that is neither this control nor its parent.
    bool IsBlocked() const;

protected:
    // Loads a stored form: the control's part, then what walkOwn walks of a derived class, into one
    // staging, checking what it staged (walkOwn refuses by failing the file and returning false).
    // Nothing changes unless the whole form read back and passed; then every field is set and the
    // call returns true.
    bool LoadStored(Core::File& file, const std::function<bool(FieldStager&)>& walkOwn);

    void Invoke(int32_t list, const MouseEvent* event = nullptr);
    void UnregisterTree();
    void EnsureRadioSelection();
    void UpdateMouseOver();
    void UpdateCursor();
    void HandleMouseHover();
    void HandleMouseMove();
    void HandleMousePress();
    void HandleMouseRelease();
    // Recomputes the rectangles from the position and size (no children).
    void UpdateOwnRectangles();

    DelegateList m_events[kControlEventCount];
    Math::Vector2D m_position;
    NRectangle m_rectangle;
    NRectangle m_clientRectangle;
    NRectangle m_clippedRectangle;
    NRectangle m_clippedClientRectangle;
    std::vector<ControlPtr> m_children;
    std::vector<ControlPtr> m_pendingRemovals;
    Control* m_parent = nullptr;
    Control* m_lastAddedChild = nullptr;
    Control* m_selectedChild = nullptr;
    Core::String m_name;
    CursorPtr m_cursor;
    Math::Color m_modulationColor = Math::Color::White();
    Math::Color m_textModulationColor = Math::Color::White();
    float m_opacity = 1.0f;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_tabStop = true;
    bool m_focused = false;
    bool m_firstUpdatePending = true;
    int32_t m_tabIndex = 0;
    Core::String m_text;
    Core::String m_fontName;
    FontPtr m_font;
    StringContextPtr m_textDrawable;
    Core::String m_skinName;
    float m_depth = 0.0f;
    int32_t m_clipMode = 2;
    int32_t m_tabCursor = -1;
    int32_t m_previousTabCursor = -1;
    Core::Object* m_userData = nullptr;
    std::vector<ControlPtr> m_tabStops;
    float m_width = 0.0f;
    float m_height = 0.0f;
    Math::Vector2D m_previousMousePosition;
    bool m_mouseInside = false;
    bool m_pressPending = false;
    bool m_partOfParent = false;
    bool m_firstClickPending = false;
    float m_doubleClickMinimum = 0.1f;
    float m_doubleClickMaximum = 0.5f;
    float m_timeSinceClick = 0.0f;
    bool m_returnClicks = true;
    bool m_mouseOver = false;
    Math::Vector2D m_mousePosition;
    ControlPtr m_frontChild;

private:
    // The stored fields in stream order, walked by Save and by Load (core/Core_StoredFields.h).
    template <class Walker>
    bool WalkStored(Walker& walk);
};

}  // namespace GUI
