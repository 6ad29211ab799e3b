/*
 * Runs the control tree: geometry, events, focus, the per-frame update and the stored form. Update
 * reorders and prunes the children, turns the HUD's mouse and keyboard state into events, updates
 * the children and then renders. Parents hold their children by counted handles, while links to
 * the parent are plain pointers. Positions, clipping, opacity and the enabled and visible switches
 * take effect from parent to child. Handlers may change the tree while it is being walked, so many
 * loops run over a copy of the child list.
 */
#include "gui/Gui_Control.h"

#include <algorithm>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Stream.h"
#include "core/Core_Path.h"
#include "platform/Input_Keyboard.h"
#include "platform/Input_Mouse.h"

namespace GUI {

LUD_REGISTER_CLASS(Control, "GUI::Control");

namespace {

// Any list of counted handles or raw pointers: removes the first element equal to `control`.
template <class List, class T>
void RemoveFirst(List& list, const T* control) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Compares addresses, so the same code serves handles and raw pointers. The erase
        // invalidates the iterator, hence the return straight after it.
        if (&**it == control) {
            list.erase(it);
            return;
        }
    }
}

// Like the helpers below, reports false when there is no device, so polling then raises no events.
bool MousePressed(int button) {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsPressed(button);
}
bool MouseDown(int button) {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsDown(button);
}
bool MouseUp(int button) {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsUp(button);
}
bool KeyTriggered(int key) {
    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard && keyboard->IsTriggered(key);
}

}  // namespace

Control::Control() : Control(Math::Vector2D(0.0f, 0.0f), Math::Vector2D(64.0f, 64.0f)) {}

Control::Control(const Math::Vector2D& position, const Math::Vector2D& size)
    : m_position(position), m_width(size.x), m_height(size.y) {
    m_textDrawable = LUD_NEW Engine::StringRenderContext();
    m_cursor = CreateDefaultCursor();
    // There is no parent yet, so the position counts as absolute and nothing is clipped.
    UpdateLayout();
}

Control::~Control() {
    // The HUD keeps plain pointers: a control that dies leaves every one of them.
    if (HUD* hud = HUD::Get()) {
        hud->UnregisterControl(this);
        hud->Unqueue(this);
    }
}

void Control::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "Control"); }

// An index outside the event range gives null, and Invoke then does nothing.
DelegateList* Control::GetEventList(int32_t list) {
    return list >= 0 && list < kControlEventCount ? &m_events[list] : nullptr;
}

// Handlers run in list order. One appended during the call still runs in this pass, because the
// size is read again at each step.
void Control::Invoke(int32_t list, const MouseEvent* event) {
    DelegateList* delegates = GetEventList(list);
    if (!delegates) return;
    // A handler may add handlers to the same list: index, do not iterate.
    for (std::size_t i = 0; i < delegates->size(); ++i) (*delegates)[i]->Invoke(this, event);
}

// ---- Tree

void Control::AddControl(const ControlPtr& child) {
    // A control that was its own parent would make the walks up the chain endless.
    if (!child || child.Get() == this) return;
    child->m_parent = this;
    m_children.push_back(child);
    if (child->m_tabStop) {
        m_tabStops.push_back(child);
        SortTabOrder();
    }
    // Needs the parent link set above, since the child's absolute position is built from it.
    child->UpdatePosition();
    m_lastAddedChild = child.Get();
    if (HUD* hud = HUD::Get()) hud->RegisterControl(child.Get());
}

Control* Control::GetControl(int32_t index) const {
    return index >= 0 && index < GetControlsCount() ? m_children[index].Get() : nullptr;
}

// Looks at direct children only. Among equal names the first in the list wins, and moving a child
// to the front changes that order.
Control* Control::GetControlByName(const Core::String& name) const {
    for (const ControlPtr& child : m_children)
        if (child->m_name == name) return child.Get();
    return nullptr;
}

Control* Control::GetRoot() {
    Control* r = this;
    while (r->m_parent) r = r->m_parent;
    return r;
}

bool Control::IsChild(const Control* control) const {
    for (const ControlPtr& child : m_children)
        if (child.Get() == control) return true;
    return false;
}

// Only queues the request, so a handler can destroy the very control whose event is running.
// Without a HUD nothing happens.
void Control::Destroy() {
    if (HUD* hud = HUD::Get()) hud->QueueDestroy(this);
}

void Control::UnregisterTree() {
    // The children vector is emptied at the end, and may free them: keep them alive meanwhile.
    const std::vector<ControlPtr> children = m_children;
    // Descendants leave the HUD before their parent does.
    for (const ControlPtr& child : children) child->UnregisterTree();
    if (HUD* hud = HUD::Get()) hud->UnregisterControl(this);
    m_children.clear();
}

// Empties the subtree at once, but a child stays in its parent's list until the parent's
// ProcessPendingRemovals, so a parent walking that list is not disturbed. A root has no such
// parent and is taken out through the HUD. The handle keeps the control alive if that drops the
// last other one.
void Control::DestroyNow() {
    ControlPtr keep(GetReferenceCount() > 0 ? this : nullptr);
    UnregisterTree();
    HUD* hud = HUD::Get();
    if (m_parent) {
        m_parent->m_pendingRemovals.emplace_back(this);
        if (hud) hud->ForgetControl(this);
    } else if (hud) {
        hud->RemoveForm(this);
    }
}

void Control::ProcessPendingRemovals() {
    std::vector<ControlPtr> pending;
    // Emptying the queue first means that a removal requested during the loop waits for the next
    // pass. The local handles also keep the removed controls alive until the method ends.
    pending.swap(m_pendingRemovals);
    for (const ControlPtr& control : pending) {
        if (control.Get() == this) continue;
        RemoveFirst(m_children, control.Get());
        RemoveFirst(m_tabStops, control.Get());
        // Closes the gap: after removing the middle of 0, 1, 2 the remaining indexes become 0 and
        // 1.
        SortTabOrder();
        if (HUD* hud = HUD::Get()) hud->ForgetControl(control.Get());
    }
}

// ---- Geometry

Math::Vector2D Control::GetAbsolutePosition() const {
    if (!m_parent) return m_position;
    // A root at (100, 50) with its client origin at (4, 20) puts a child at (10, 10) on (114, 80).
    return m_parent->GetClientOrigin() + m_parent->GetAbsolutePosition() + m_position;
}

// The clip rectangles come last because they are cut from the two computed before them.
void Control::UpdateOwnRectangles() {
    const Math::Vector2D p = GetAbsolutePosition();
    m_rectangle = NRectangle(p.x, p.y, m_width, m_height);
    UpdateClientRectangle();
    UpdateClipRectangles();
}

void Control::SetPosition(const Math::Point2D& position) {
    m_position = position;
    const std::vector<ControlPtr> children = m_children;
    for (const ControlPtr& child : children) child->UpdatePosition();
    UpdateOwnRectangles();
    // The first pass clipped the children against this control's old rectangles. Now that these
    // are up to date, the children's layout is worked out again.
    for (const ControlPtr& child : children) child->UpdateLayout();
}

void Control::UpdatePosition() {
    // Sets the unchanged relative position again, so that the absolute rectangles follow a parent
    // that moved and overrides of SetPosition can move what they draw.
    SetPosition(m_position);
    const std::vector<ControlPtr> children = m_children;
    for (const ControlPtr& child : children) child->UpdatePosition();
}

// Goes from the top down, because a child clips itself against rectangles its parent must have
// refreshed first.
void Control::UpdateLayout() {
    UpdateOwnRectangles();
    const std::vector<ControlPtr> children = m_children;
    for (const ControlPtr& child : children) child->UpdateLayout();
}

void Control::UpdateClipRectangles() {
    m_clippedRectangle = m_rectangle;
    m_clippedClientRectangle = m_clientRectangle;
    // Mode 0 leaves the control unclipped, mode 2 uses the parent's client area and other modes
    // its whole rectangle. The parent's rectangles already carry the parent's own clipping, so one
    // intersection is enough. A child from x 80 to 120 under a clip ending at 100 keeps 80 to 100;
    // without overlap the result is a default rectangle.
    if (m_clipMode == 0 || !m_parent) return;
    const NRectangle& clip = m_clipMode == 2 ? m_parent->m_clippedClientRectangle : m_parent->m_clippedRectangle;
    NRectangle r;
    m_clippedRectangle = NRectangle::Intersect(r, m_rectangle, clip) ? r : NRectangle();
    m_clippedClientRectangle = NRectangle::Intersect(r, m_clientRectangle, clip) ? r : NRectangle();
}

NRectangle Control::GetDrawClipRectangle() const {
    // A root is limited by the screen alone.
    if (!m_parent)
        return NRectangle(0.0f, 0.0f, static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()));
    return m_clipMode == 2 ? m_parent->m_clippedClientRectangle : m_parent->m_clippedRectangle;
}

bool Control::ContainsMouse() const {
    if (!IsVisibleInChain()) return false;
    const Math::Point2D m = GetMousePosition();
    const Math::Vector2D p = GetAbsolutePosition();
    NRectangle area(p.x, p.y, m_width, m_height);
    // The part of a control that its parent clips away cannot be hit, even though it lies within
    // the control's own area.
    if (m_parent && (m_clipMode == 1 || m_clipMode == 2)) {
        const NRectangle& clip = m_clipMode == 2 ? m_parent->m_clippedClientRectangle : m_parent->m_clippedRectangle;
        NRectangle r;
        if (!NRectangle::Intersect(r, area, clip)) return false;
        area = r;
    }
    return area.IsInside(m.x, m.y);
}

// Sets both sides before the one resize event, where SetWidth followed by SetHeight would fire two
// and show handlers a half-changed size.
void Control::SetControlSize(const Math::Vector2D& size) {
    m_width = size.x;
    m_height = size.y;
    FireResize();
}

void Control::SetWidth(float width) {
    m_width = width;
    FireResize();
}

void Control::SetHeight(float height) {
    m_height = height;
    FireResize();
}

// ---- Appearance and state

void Control::SetVisible(bool visible) {
    // Stored before AdvanceTabStop asks which tab stops are available.
    m_visible = visible;
    if (m_parent && m_focused && m_enabled && m_parent->IsEnabledInChain() && m_parent->AdvanceTabStop())
        m_parent->ApplyTabFocus();
}

void Control::SetFont(const Core::String& name) {
    // After a load the name already matches, so this test would skip the fetch; LoadStored
    // therefore gets the font itself.
    if (name == m_fontName) return;
    m_fontName = name;
    m_font = GUI::GetFont(GetFontPath(name));
    OnFontChanged();
}

void Control::SetSkin(const Core::String& name) {
    if (name == m_skinName) return;
    m_skinName = name;
    ApplySkin();
}

static void NotifyOpacity(Control& control) {
    // The whole subtree is told, since each descendant's effective opacity contains this
    // control's.
    control.OnOpacityChanged();
    const std::vector<ControlPtr> children = control.GetChildren();
    for (const ControlPtr& child : children) NotifyOpacity(*child);
}

void Control::SetOpacity(float opacity) {
    // Keeps the value from 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
    m_opacity = std::max(0.0f, std::min(opacity, 1.0f));
    NotifyOpacity(*this);
}

bool Control::IsVisibleInChain() const {
    for (const Control* c = this; c; c = c->m_parent)
        if (!c->m_visible) return false;
    return true;
}

bool Control::IsEnabledInChain() const {
    for (const Control* c = this; c; c = c->m_parent)
        if (!c->m_enabled) return false;
    return true;
}

float Control::GetEffectiveOpacity() const {
    float opacity = m_opacity;
    // Opacity 0.5 inside a parent of 0.8 inside a root of 0.5 gives 0.2.
    for (const Control* c = m_parent; c; c = c->m_parent) opacity *= c->m_opacity;
    return opacity;
}

void Control::SetTabStop(bool tabStop) {
    if (tabStop == m_tabStop) return;
    m_tabStop = tabStop;
    // Without a parent only the flag is kept; AddControl reads it later and enters the control in
    // the tab list.
    if (!m_parent) return;
    if (tabStop)
        m_parent->m_tabStops.push_back(ControlPtr(this));
    else
        RemoveFirst(m_parent->m_tabStops, this);
    m_parent->SortTabOrder();
}

void Control::ResetDepth() {
    m_depth = 0.0f;
    for (const ControlPtr& child : m_children) child->ResetDepth();
}

// ---- Events

static void NotifyEnabled(Control& control) {
    // Descendants hear of it too: their own switch is unchanged, but IsEnabledInChain may now
    // answer differently for them.
    control.OnEnabledChanged();
    const std::vector<ControlPtr> children = control.GetChildren();
    for (const ControlPtr& child : children) NotifyEnabled(*child);
}

void Control::SetEnabled(bool enabled) {
    m_enabled = enabled;
    // The focus moves on only if the parent finds a different available tab stop; otherwise it is
    // not handed over.
    if (m_parent && m_focused && (!enabled || !m_parent->IsEnabledInChain()) && m_parent->AdvanceTabStop())
        m_parent->ApplyTabFocus();
    NotifyEnabled(*this);
}

// The Fire methods of this class are the last step to the delegates. An override that does not
// call the base version, as in a disabled button, keeps the event from them.
void Control::FireClick() { Invoke(kClickEvent); }
void Control::FireDoubleClick() { Invoke(kDoubleClickEvent); }
void Control::FireSpareEvent() { Invoke(kSpareEvent); }
void Control::FireMouseClick() { Invoke(kMouseClickEvent); }
void Control::FireMouseDoubleClick() { Invoke(kMouseDoubleClickEvent); }
void Control::FireMouseEnter() { Invoke(kMouseEnterEvent); }
void Control::FireMouseHover() { Invoke(kMouseHoverEvent); }
void Control::FireMouseLeave() { Invoke(kMouseLeaveEvent); }
void Control::FireMouseMove(const MouseEvent& event) { Invoke(kMouseMoveEvent, &event); }
void Control::FireMouseUp(const MouseEvent& event) { Invoke(kMouseUpEvent, &event); }
void Control::FireSpareMouseEvent(const MouseEvent& event) { Invoke(kSpareMouseEvent, &event); }
void Control::FireResize() { Invoke(kResizeEvent); }

// A part of a composite control acts for its parent: the press selects the parent among the
// grandparent's tab stops, then activates and selects that parent.
void Control::FireMouseDown(const MouseEvent& event) {
    HUD* hud = HUD::Get();
    // Tab selection.
    if (m_partOfParent) {
        if (m_parent && m_parent->m_parent && m_parent->m_parent->SelectTabStop(m_parent->m_tabIndex))
            m_parent->m_parent->ApplyTabFocus();
    } else if (!m_parent) {
        // A press on a root itself is reported to the control that has the focus.
        if (hud && hud->GetFocus()) hud->GetFocus()->OnRootPressed();
    } else if (m_parent->SelectTabStop(m_tabIndex)) {
        m_parent->ApplyTabFocus();
    }
    // Activation.
    if (m_partOfParent && m_parent) {
        m_parent->Activate();
        if (m_parent->m_parent)
            m_parent->Select();
        else
            m_parent->RestoreSelection();
    } else {
        Activate();
        if (m_parent)
            Select();
        else
            RestoreSelection();
    }
    // The delegates run last, once focus, active form and selection have been settled.
    Invoke(kMouseDownEvent, &event);
}

bool Control::IsBlocked() const {
    HUD* hud = HUD::Get();
    Control* modal = hud ? hud->GetModalForm() : nullptr;
    // An open modal form lets itself and its direct children through.
    return modal && modal != this && modal != m_parent;
}

void Control::Activate() {
    HUD* hud = HUD::Get();
    if (!hud) return;
    // Activation concerns whole forms, so it works on the root. A press within the form that is
    // already active ends at the next test and causes no change of focus.
    Control* r = GetRoot();
    if (r == hud->GetActiveForm()) return;
    if (hud->GetTopmostRootControl()) hud->BringFormToFront(r);
    if (Control* active = hud->GetActiveForm()) active->LostFocus();
    hud->SetActiveForm(r);
    r->GotFocus();
}

void Control::Select() {
    if (!IsAvailable()) return;
    if (HUD* hud = HUD::Get()) hud->SetSelectedControl(this);
    // The parent remembers the choice, so that RestoreSelection can bring it back when the parent
    // is pressed later.
    if (m_parent) m_parent->m_selectedChild = this;
}

void Control::RestoreSelection() {
    if (!m_selectedChild) return;
    // The remembered child is a plain pointer and may have left the list. IsChild only compares
    // addresses, so this test must come before any call on the child.
    if (!IsChild(m_selectedChild)) {
        m_selectedChild = nullptr;
        return;
    }
    if (m_selectedChild->IsAvailable()) {
        if (HUD* hud = HUD::Get()) hud->SetSelectedControl(m_selectedChild);
    }
}

// ---- Focus and tab order

void Control::SortTabOrder() {
    // Ties keep their present order, and the indexes are then renumbered to match the places in
    // the list, as SelectTabStop expects. Indexes 5, 2, 5 become 1, 0, 2.
    std::stable_sort(m_tabStops.begin(), m_tabStops.end(),
                     [](const ControlPtr& a, const ControlPtr& b) { return a->m_tabIndex < b->m_tabIndex; });
    for (std::size_t i = 0; i < m_tabStops.size(); ++i) m_tabStops[i]->m_tabIndex = static_cast<int32_t>(i);
}

void Control::GotFocus() {
    if (!IsEnabledInChain()) return;
    // Does not clear the flag of the previous holder; ApplyTabFocus and Activate call LostFocus
    // for that.
    m_focused = true;
    if (HUD* hud = HUD::Get()) hud->SetFocus(this);
}

void Control::LostFocus() {
    if (!IsEnabledInChain()) return;
    m_focused = false;
    HUD* hud = HUD::Get();
    // If another control has the HUD's focus by now, it keeps it.
    if (hud && hud->GetFocus() == this) hud->SetFocus(nullptr);
}

// Moves the cursor to the next available stop, wrapping round: from 2 of 0, 1, 2 it goes to 0, and
// from -1 also to 0. The check beforehand guarantees that the loop ends and that count is not 0 in
// the remainder. If the current stop is the only available one, the cursor comes back to it and
// the result is false.
bool Control::AdvanceTabStop() {
    const int32_t count = static_cast<int32_t>(m_tabStops.size());
    bool any = false;
    for (const ControlPtr& c : m_tabStops) any = any || c->IsAvailable();
    if (!any) return false;
    m_previousTabCursor = m_tabCursor;
    do {
        m_tabCursor = (m_tabCursor + 1) % count;
        if (m_tabCursor < 0) m_tabCursor += count;
    } while (!m_tabStops[m_tabCursor]->IsAvailable());
    return m_tabCursor != m_previousTabCursor;
}

// True means that the cursor has moved and ApplyTabFocus should follow; the previous cursor then
// names the stop that has to lose the focus.
bool Control::SelectTabStop(int32_t index) {
    if (index == m_tabCursor || m_tabStops.empty() || index < 0 || index >= static_cast<int32_t>(m_tabStops.size()))
        return false;
    if (!m_tabStops[index]->IsAvailable()) return false;
    m_previousTabCursor = m_tabCursor;
    m_tabCursor = index;
    return true;
}

void Control::ApplyTabFocus() {
    const int32_t count = static_cast<int32_t>(m_tabStops.size());
    // Both cursors are checked against the present count, because removals can shorten the list
    // after they were set.
    if (count == 0 || m_tabCursor < 0 || m_tabCursor >= count || !m_tabStops[m_tabCursor]->IsAvailable()) return;
    if (m_previousTabCursor != m_tabCursor && m_previousTabCursor >= 0 && m_previousTabCursor < count)
        m_tabStops[m_previousTabCursor]->LostFocus();
    m_tabStops[m_tabCursor]->GotFocus();
}

void Control::FocusFirstTabStop() {
    for (std::size_t i = 0; i < m_tabStops.size(); ++i) {
        if (m_tabStops[i]->IsAvailable()) {
            // With both cursors equal, a later ApplyTabFocus takes the focus from no other stop.
            m_tabCursor = m_previousTabCursor = static_cast<int32_t>(i);
            m_tabStops[i]->GotFocus();
            return;
        }
    }
}

void Control::FocusNextTabStop() {
    if (AdvanceTabStop()) ApplyTabFocus();
}

// Treats the direct children as one group. A checked radio button ends the search even if it is
// disabled; otherwise the first enabled one is checked.
void Control::EnsureRadioSelection() {
    std::vector<RadioButton*> radios;
    for (const ControlPtr& child : m_children)
        if (auto* radio = dynamic_cast<RadioButton*>(child.Get())) radios.push_back(radio);
    for (RadioButton* radio : radios)
        if (radio->GetChecked()) return;
    for (RadioButton* radio : radios) {
        if (radio->IsEnabledInChain()) {
            radio->SetChecked(true);
            return;
        }
    }
}

// ---- The per-frame update

void Control::UpdateMouseOver() {
    HUD* hud = HUD::Get();
    // The HUD names a single control under the mouse, so of several overlapping ones only that one
    // counts as hit.
    m_mouseOver = hud && hud->GetControlUnderMouse() == this;
    m_mousePosition = GetMousePosition();
}

void Control::UpdateCursor() {
    if (IsBlocked() || !IsEnabledInChain() || !m_mouseOver) return;
    if (CursorManager* manager = CursorManager::Get()) manager->SetCursor(m_cursor);
}

void Control::HandleMouseHover() {
    // Fires again on each update in which the mouse rests on the control.
    if (!IsBlocked() && m_mouseOver && m_mousePosition == m_previousMousePosition) FireMouseHover();
}

void Control::HandleMouseMove() {
    if (IsBlocked() || !m_mouseOver || m_mousePosition == m_previousMousePosition) return;
    MouseEvent event;
    // Button 0 goes before 2, and 2 before 1; 3 is sent when none of the tests holds.
    event.button = MousePressed(0) ? 0 : MouseDown(2) ? 2 : MouseDown(1) ? 1 : 3;
    event.x = m_mousePosition.x;
    event.y = m_mousePosition.y;
    FireMouseMove(event);
}

void Control::HandleMousePress() {
    if (!m_mouseOver || !(MouseDown(0) || MouseDown(1) || MouseDown(2))) return;
    if (IsBlocked()) {
        // A press outside the modal form draws attention to that form instead of reaching this
        // control.
        if (HUD* hud = HUD::Get()) hud->FlashModalForm();
        return;
    }
    // Ties the release to a press that began here; HandleMouseRelease ignores others.
    m_pressPending = true;
    MouseEvent event;
    event.button = MouseDown(0) ? 0 : MouseDown(1) ? 1 : 2;
    event.x = m_mousePosition.x;
    event.y = m_mousePosition.y;
    FireMouseDown(event);
}

void Control::HandleMouseRelease() {
    if (IsBlocked() || !m_pressPending || !(MouseUp(0) || MouseUp(1) || MouseUp(2))) return;
    m_pressPending = false;
    if (m_mouseInside) {
        // A release inside the control is a click, or a double click if a first one is pending and
        // the time lies within the bounds. With bounds of 0.1 and 0.5 s, a second release after
        // 0.3 s is a double click and fires no further click; one after 0.05 s counts as a new
        // first click.
        if (m_firstClickPending && m_doubleClickMinimum <= m_timeSinceClick && m_timeSinceClick <= m_doubleClickMaximum) {
            m_firstClickPending = false;
            FireDoubleClick();
            FireMouseDoubleClick();
        } else {
            m_firstClickPending = true;
            FireClick();
            FireMouseClick();
        }
        m_timeSinceClick = 0.0f;
    }
    // The mouse-up event follows the click and is also sent when the press was dragged off the
    // control.
    MouseEvent event;
    event.button = MouseUp(0) ? 0 : MouseUp(1) ? 1 : 2;
    event.x = m_mousePosition.x;
    event.y = m_mousePosition.y;
    FireMouseUp(event);
}

void Control::Update(float seconds) {
    // The update may drop the last handle on this control (a handler destroying it is only queued,
    // but a script may release it): keep it alive until the end.
    // (A control nobody holds yet is not adopted here: releasing it would destroy it.)
    ControlPtr keep(GetReferenceCount() > 0 ? this : nullptr);
    HUD* hud = HUD::Get();

    // The change of order waits until here, before this update walks the children. The last child
    // is updated last, and the local handle keeps it alive between the erase and the push.
    if (m_frontChild && IsChild(m_frontChild.Get())) {
        ControlPtr front = m_frontChild;
        RemoveFirst(m_children, front.Get());
        m_children.push_back(front);
        m_frontChild = nullptr;
    }
    // Depths are handed out in update order: this control before its children, the last child
    // after its siblings.
    AssignDepth(HUD::NextDepth());
    ProcessPendingRemovals();
    // Left to the first update so that children added after construction are considered.
    if (m_firstUpdatePending) {
        FocusFirstTabStop();
        EnsureRadioSelection();
        m_firstUpdatePending = false;
    }
    UpdateMouseOver();
    // Only the root of the active form answers the Tab key, so one key press moves one cursor.
    if (!m_parent && hud && hud->GetActiveForm() == this && KeyTriggered(Input::Key_Tab)) FocusNextTabStop();
    if (!IsBlocked() && m_focused && m_returnClicks && KeyTriggered(Input::Key_Return)) FireClick();

    const bool u = hud && hud->GetControlUnderMouse() == this;
    const bool c = hud && hud->GetPressedControl() == this;
    const bool k = hud && hud->GetPressedControl() != nullptr;
    // While one control holds the press, the others get no enter, hover, move or press: dragging
    // from one button over another leaves the second one quiet.
    if (u && (c || !k)) {
        UpdateCursor();
        if (!IsBlocked() && m_mouseOver && !m_mouseInside) {
            m_mouseInside = true;
            FireMouseEnter();
        }
    }
    if (c || !k) {
        // The inside flag pairs each leave with an earlier enter.
        if (!IsBlocked() && !m_mouseOver && m_mouseInside) {
            m_mouseInside = false;
            FireMouseLeave();
        }
    }
    if (u && (c || !k)) {
        HandleMouseHover();
        HandleMouseMove();
        HandleMousePress();
    }
    // Too late for a double click, so the next release starts a new pair.
    if (m_timeSinceClick > m_doubleClickMaximum) {
        m_firstClickPending = false;
        m_timeSinceClick = 0.0f;
    } else if (m_firstClickPending) {
        m_timeSinceClick += seconds;
    }
    // Does not ask whether the mouse is still over the control, so a press dragged away from it
    // also ends.
    if (c) HandleMouseRelease();
    // Must follow the hover and move handling, which compares the two positions.
    m_previousMousePosition = m_mousePosition;

    UpdateSelf(seconds);
    const std::vector<ControlPtr> children = m_children;
    for (const ControlPtr& child : children) child->Update(seconds);
    // Rendering comes last and so shows what the handlers and the children's updates have left.
    Render(seconds);
}

// ---- Stored form

// The stored form, in stream order.
template <class Walker>
bool Control::WalkStored(Walker& walk) {
    // Reordering these fields changes the stream format for Save and Load alike. The font itself
    // is not among them, only its name.
    return walk(m_position) && walk(m_rectangle) && walk(m_clientRectangle) && walk(m_clippedRectangle) &&
           walk(m_clippedClientRectangle) && walk(m_children) && walk(m_pendingRemovals) && walk(m_parent) &&
           walk(m_lastAddedChild) && walk(m_selectedChild) && walk(m_name) && walk(m_cursor) &&
           walk(m_modulationColor) && walk(m_textModulationColor) && walk(m_opacity) && walk(m_visible) &&
           walk(m_enabled) && walk(m_tabStop) && walk(m_focused) && walk(m_firstUpdatePending) &&
           walk(m_tabIndex) && walk(m_text) && walk(m_fontName) && walk(m_skinName) && walk(m_depth) &&
           walk(m_clipMode) && walk(m_tabCursor) && walk(m_previousTabCursor) && walk(m_userData) &&
           walk(m_tabStops) && walk(m_width) && walk(m_height) && walk(m_previousMousePosition) &&
           walk(m_mouseInside) && walk(m_pressPending) && walk(m_partOfParent) && walk(m_firstClickPending) &&
           walk(m_doubleClickMinimum) && walk(m_doubleClickMaximum) && walk(m_timeSinceClick) &&
           walk(m_returnClicks) && walk(m_mouseOver) && walk(m_mousePosition) && walk(m_frontChild);
}

void Control::Save(Core::File& file) {
    FieldWriter writer(file);
    WalkStored(writer);
}

// No extra walk is given, so only the fields of this class are read.
void Control::Load(Core::File& file) { LoadStored(file, nullptr); }

// Reads the fields into the stager and checks them there; the members change only at Commit, so a
// failure before it leaves them as they were.
bool Control::LoadStored(Core::File& file, const std::function<bool(FieldStager&)>& walkOwn) {
    LoadingScope scope(this);
    FieldStager staged(file);
    if (!WalkStored(staged)) return false;
    // A font name from the stream is only ever a bare name under the fonts folder.
    const Core::String& fontName = staged[m_fontName];
    if (!fontName.empty() && !Core::IsBareName(fontName.View())) {
        file.SetFailed();
        return false;
    }
    // The tab cursors index the tab-stop list.
    const int32_t stops = static_cast<int32_t>(staged[m_tabStops].size());
    const int32_t tabCursor = staged[m_tabCursor];
    const int32_t previousTabCursor = staged[m_previousTabCursor];
    // A cursor of -1 means no stop: three stops allow -1 to 2, an empty list only -1.
    if (tabCursor < -1 || tabCursor >= stops || previousTabCursor < -1 || previousTabCursor >= stops) {
        file.SetFailed();
        return false;
    }
    // The subclass's fields are staged before the commit, so both sets take effect together or not
    // at all.
    if (walkOwn && !walkOwn(staged)) return false;
    staged.Commit();
    // Reads the committed name, so it has to follow Commit; an empty name means no font.
    m_font = m_fontName.empty() ? FontPtr() : GUI::GetFont(GetFontPath(m_fontName));
    return true;
}

}  // namespace GUI
