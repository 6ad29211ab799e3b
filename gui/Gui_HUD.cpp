#include "gui/Gui_HUD.h"

#include <algorithm>
#include <iterator>

#include <lua5.1/lua.hpp>

#include "core/Core_File.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_Mouse.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Stream.h"
#include "platform/Input_Mouse.h"
#include "scene/Renderer_RenderQueue.h"

namespace GUI {

namespace {

HUD* g_instance = nullptr;
float g_depthCounter = 0.0f;

void ShowSystemCursor(bool show) {
    if (Input::Mouse* mouse = Input::Mouse::GetInstance()) mouse->ShowCursor(show);
}

template <class List>
void RemoveAll(List& list, const Control* control) {
    list.erase(std::remove_if(list.begin(), list.end(), [control](const auto& e) { return &*e == control; }),
               list.end());
}

}  // namespace

HUD* HUD::Get() { return g_instance; }

float HUD::NextDepth() {
    g_depthCounter += 1.0f;
    return g_depthCounter;
}

HUD::HUD() {
    m_graphicElement = std::make_unique<GraphicElement>();
    m_cursorManager = LUD_NEW CursorManager();
    g_instance = this;
    GraphicElement::SetShared(m_graphicElement.get());
    m_cursorVisible = true;
    m_systemCursorShown = false;
    ShowSystemCursor(false);
    m_defaultCursor = CreateDefaultCursor();
    m_loading = false;
}

HUD::~HUD() {
    // Controls that die below must not call back into a HUD that is going away.
    if (g_instance == this) g_instance = nullptr;
    m_defaultCursor = nullptr;
    m_cursorManager = nullptr;
    m_destroyQueue.clear();
    m_controls.clear();
    m_formsToRemove.clear();
    m_forms.clear();
    m_graphicElement.reset();  // leaves the shared slot by itself
}

void HUD::AddForm(const FormPtr& form) {
    if (!form) return;
    m_forms.push_back(form);
    m_controls.push_back(form.Get());
    form->OnAdded();
    form->Activate();
}

void HUD::ForgetControl(Control* control) {
    for (Control** p : {&m_activeForm, &m_selected, &m_focused, &m_pressed, &m_underMouse, &m_bringToFront, &m_modal})
        if (*p == control) *p = nullptr;
}

void HUD::RemoveForm(Control* form) {
    if (auto* f = dynamic_cast<Form*>(form)) m_formsToRemove.emplace_back(f);
    RemoveAll(m_controls, form);
    ForgetControl(form);
}

void HUD::RegisterControl(Control* control) {
    if (control) m_controls.push_back(control);
}

void HUD::UnregisterControl(Control* control) {
    RemoveAll(m_controls, control);
    ForgetControl(control);
}

void HUD::QueueDestroy(Control* control) {
    if (control) m_destroyQueue.push_back(control);
}

void HUD::Unqueue(Control* control) { RemoveAll(m_destroyQueue, control); }

void HUD::SetModalForm(Control* form) {
    m_bringToFront = form;
    m_activeForm = form;
    m_modal = form;
}

void HUD::ClearModalForm() {
    m_modal = nullptr;
    m_activeForm = nullptr;
    m_bringToFront = nullptr;
}

void HUD::FlashModalForm() {
    auto* form = dynamic_cast<Form*>(m_modal);
    if (form && m_modal == m_activeForm && !form->IsFlashing()) form->StartFlash();
}

// Candidates sorted by ascending depth (not stable), the last one wins.
static Control* Deepest(std::vector<Control*>& candidates) {
    if (candidates.empty()) return nullptr;
    std::sort(candidates.begin(), candidates.end(), [](Control* a, Control* b) { return a->GetDepth() < b->GetDepth(); });
    return candidates.back();
}

Control* HUD::GetTopmostRootControl() const {
    std::vector<Control*> candidates;
    for (Control* c : m_controls)
        if (c->IsRoot() && c->IsAvailable()) candidates.push_back(c);
    return Deepest(candidates);
}

Control* HUD::PickControlUnderMouse() const {
    std::vector<Control*> candidates;
    for (Control* c : m_controls)
        if (c->IsEnabledInChain() && c->ContainsMouse()) candidates.push_back(c);
    return Deepest(candidates);
}

Form* HUD::GetForm(const Core::String& name) const {
    for (const FormPtr& form : m_forms)
        if (form->GetName() == name) return form.Get();
    return nullptr;
}

void HUD::Update(float elapsed) {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    // The system's cursor shows only outside the window: inside it the GUI draws its own.
    const bool inside = mouse && mouse->IsInWindow();
    if (inside && m_systemCursorShown) {
        m_systemCursorShown = false;
        ShowSystemCursor(false);
    } else if (!inside && !m_systemCursorShown) {
        m_systemCursorShown = true;
        ShowSystemCursor(true);
    }
    // Forms whose removal was asked for leave first, so that none of them is updated or picked.
    std::vector<FormPtr> removals;
    removals.swap(m_formsToRemove);
    for (const FormPtr& form : removals) RemoveAll(m_forms, form.Get());
    removals.clear();
    // Depths are handed out afresh in the order of the forms, and the form brought to the front goes
    // last, so that it takes the greatest depths: drawn over the others and picked before them.
    g_depthCounter = 0.0f;
    if (m_bringToFront) {
        Control* front = m_bringToFront;
        m_bringToFront = nullptr;
        for (auto it = m_forms.begin(); it != m_forms.end(); ++it) {
            if (it->Get() == front) {
                FormPtr keep = *it;
                m_forms.erase(it);
                m_forms.push_back(keep);
                break;
            }
        }
    }
    // Each form updated from a reset depth, then laid out; over a copy, as a handler may add forms.
    const std::vector<FormPtr> forms = m_forms;
    for (const FormPtr& form : forms) form->ResetDepth();
    for (const FormPtr& form : forms) {
        form->Update(elapsed);
        form->PostUpdate(elapsed);
    }
    for (const FormPtr& form : forms) form->UpdateLayout();
    // The current cursor is drawn at the mouse, then the control under it is picked anew; over no
    // control the default cursor is set for the next frame (none while the cursor is hidden).
    m_cursorManager->Update(elapsed);
    m_underMouse = PickControlUnderMouse();
    if (!m_underMouse) m_cursorManager->SetCursor(m_cursorVisible ? m_defaultCursor : CursorPtr());
    // The control a press began on keeps it until every button is up, wherever the mouse goes.
    const bool anyPressed = mouse && (mouse->IsPressed(0) || mouse->IsPressed(1) || mouse->IsPressed(2));
    if (!anyPressed)
        m_pressed = nullptr;
    else if (!m_pressed)
        m_pressed = m_underMouse;
    // Controls queued for destruction go last, once this frame is done with them; one destroyed on
    // the way leaves the queue by itself.
    while (!m_destroyQueue.empty()) {
        Control* control = m_destroyQueue.front();
        m_destroyQueue.erase(m_destroyQueue.begin());
        control->DestroyNow();
    }
}

void HUD::Render() {
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::Get()) queue->RenderScreenObjects();
}

void HUD::Clear() {
    m_controls.clear();
    std::vector<FormPtr> forms, removals;
    forms.swap(m_forms);
    removals.swap(m_formsToRemove);
    m_destroyQueue.clear();
    for (Control** p : {&m_activeForm, &m_selected, &m_focused, &m_pressed, &m_underMouse, &m_bringToFront, &m_modal})
        *p = nullptr;
    m_systemCursorShown = false;
    ShowSystemCursor(false);
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::Get()) queue->ClearScreenObjects();
    m_loading = false;
    forms.clear();
    removals.clear();
}

namespace {

// The HUD's stored fields: the controls' codec, with the graphic element stored as it stores itself.
struct HUDCodec : StreamCodec {
    using StreamCodec::Read;
    using StreamCodec::Write;
    static void Write(Core::File& file, const GraphicElement* const& element) { element->Save(file); }
    // Read into an element of its own: the stored settings apply only when all of the HUD was read.
    static bool Read(Core::File& file, std::unique_ptr<GraphicElement>& element) {
        auto read = std::make_unique<GraphicElement>();
        read->Load(file);
        if (file.Failed()) return false;
        element = std::move(read);
        return true;
    }
};

// The form HUD::Save walks: the HUD's plain lists and roles, and its own graphic element.
using SavedHUD = HUDForm<Control*, const GraphicElement*>;

}  // namespace

void HUD::Save(Core::File& file) {
    SavedHUD form;
    form.forms = m_forms;
    form.formsToRemove = m_formsToRemove;
    form.controls = m_controls;
    form.destroyQueue = m_destroyQueue;
    form.defaultCursor = m_defaultCursor;
    Control* const roles[7] = {m_activeForm, m_selected, m_focused, m_pressed, m_underMouse, m_bringToFront, m_modal};
    std::copy(std::begin(roles), std::end(roles), form.roles);
    form.cursorVisible = m_cursorVisible;
    form.systemCursorShown = m_systemCursorShown;
    form.depth = g_depthCounter;
    form.graphicElement = m_graphicElement.get();
    form.currentCursor = m_cursorManager->GetCursor();
    form.mouse = GetMousePosition();
    Core::FieldWriter<HUDCodec> writer(file);
    SavedHUD::WalkStored(form, writer);
}

StoredHUD::StoredHUD() = default;
StoredHUD::~StoredHUD() = default;

std::unique_ptr<StoredHUD> HUD::Read(Core::File& file) {
    auto stored = std::make_unique<StoredHUD>();
    // Control constructors ask whether a load runs: a control being read builds no parts of its own.
    const bool wasLoading = m_loading;
    m_loading = true;
    Core::FieldStager<HUDCodec> staged(file);
    bool ok = StoredHUD::WalkStored(*stored, staged);
    // Only a form becomes modal.
    const ControlPtr& modal = staged[stored->roles[6]];
    if (ok && modal && !dynamic_cast<Form*>(modal.Get())) {
        file.SetFailed();
        ok = false;
    }
    m_loading = wasLoading;
    if (!ok || file.Failed()) {
        file.SetFailed();
        return nullptr;
    }
    staged.Commit();
    return stored;
}

void HUD::Take(StoredHUD&& stored) {
    // The old lists go only once the new ones are in: controls leaving with them unregister
    // themselves, and must find nothing of theirs among the new.
    std::vector<FormPtr> oldForms = std::move(m_forms), oldRemovals = std::move(m_formsToRemove);
    m_forms = std::move(stored.forms);
    m_formsToRemove = std::move(stored.formsToRemove);
    // Plain lists name the controls from here on; the stored handles are dropped after the forms
    // own them, and a control that dies then leaves these lists by itself.
    m_controls.clear();
    for (const ControlPtr& c : stored.controls) m_controls.push_back(c.Get());
    m_destroyQueue.clear();
    for (const ControlPtr& c : stored.destroyQueue) m_destroyQueue.push_back(c.Get());
    if (stored.defaultCursor) m_defaultCursor = stored.defaultCursor;
    Control** targets[7] = {&m_activeForm, &m_selected, &m_focused, &m_pressed, &m_underMouse, &m_bringToFront, &m_modal};
    for (int i = 0; i < 7; ++i) *targets[i] = stored.roles[i].Get();
    m_cursorVisible = stored.cursorVisible;
    m_systemCursorShown = stored.systemCursorShown;
    g_depthCounter = stored.depth;
    if (stored.graphicElement) m_graphicElement->TakeStoredSettings(*stored.graphicElement);
    m_cursorManager->SetCursor(stored.currentCursor);
    SetMousePosition(stored.mouse);
    oldForms.clear();
    oldRemovals.clear();
}

void HUD::Load(Core::File& file) {
    if (std::unique_ptr<StoredHUD> stored = Read(file)) Take(std::move(*stored));
}

void HUD::PushToLua(lua_State* state) {
    HUD** slot = static_cast<HUD**>(lua_newuserdata(state, sizeof(HUD*)));
    *slot = this;
    lua_getfield(state, LUA_REGISTRYINDEX, "HUD");
    lua_setmetatable(state, -2);
}

}  // namespace GUI
