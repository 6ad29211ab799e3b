#pragma once
// GUI::HUD: the root of the GUI, one per process. It keeps the top-level forms in drawing order, a
// registry of every live control, the controls that play a role right now (active form, selected,
// focused, pressed, under the mouse, form to bring to front, modal form), the pending removals and
// destructions, the shared graphic element and the cursor manager with its default cursor.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_StoredFields.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_GraphicElement.h"

struct lua_State;
class LuaScript;

namespace Core {
class File;
}

namespace GUI {

class Control;
class Form;
using FormPtr = Core::SmartPointer<Form>;
using ControlPtr = Core::SmartPointer<Control>;

// The stored form of a HUD, in stream order (core/Core_StoredFields.h): HUD::Save walks one that
// names the HUD's own controls and element, HUD::Read one that holds what it read (StoredHUD).
template <class ControlRef, class ElementRef>
struct HUDForm {
    // Bounds of a stored HUD's lists.
    static constexpr int32_t kMaximumStoredForms = 4096;
    static constexpr int32_t kMaximumStoredControls = 1 << 20;

    std::vector<FormPtr> forms;
    std::vector<FormPtr> formsToRemove;
    std::vector<ControlRef> controls;
    std::vector<ControlRef> destroyQueue;
    CursorPtr defaultCursor;
    // Active form, selected, focused, pressed, under the mouse, form to bring to front, modal form.
    ControlRef roles[7] = {};
    bool cursorVisible = true;
    bool systemCursorShown = false;
    float depth = 0.0f;
    ElementRef graphicElement{};
    // The cursor manager's cursor.
    CursorPtr currentCursor;
    Math::Point2D mouse;

    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(Core::CountedList(o.forms, kMaximumStoredForms)) &&
               walk(Core::CountedList(o.formsToRemove, kMaximumStoredForms)) &&
               walk(Core::CountedList(o.controls, kMaximumStoredControls)) &&
               walk(Core::CountedList(o.destroyQueue, kMaximumStoredControls)) && walk(o.defaultCursor) &&
               Core::WalkEach(walk, o.roles) && walk(o.cursorVisible) && walk(o.systemCursorShown) &&
               walk(o.depth) && walk(o.graphicElement) && walk(o.currentCursor) && walk(o.mouse);
    }
};

// A stored HUD read aside (HUD::Read): the lists, roles and settings that HUD::Take puts in place.
// It holds every control it names, so none dies before it is taken or dropped.
struct StoredHUD : HUDForm<ControlPtr, std::unique_ptr<GraphicElement>> {
    StoredHUD();
    ~StoredHUD();
    StoredHUD(const StoredHUD&) = delete;
    StoredHUD& operator=(const StoredHUD&) = delete;
};

class HUD {
public:
    HUD();
    virtual ~HUD();
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    virtual LuaScript* GetScript() { return nullptr; }
    // A value whose metatable is "HUD".
    virtual void PushToLua(lua_State* state);

    // The instance; null before the first and after the HUD is destroyed.
    static HUD* Get();

    void Update(float elapsed);
    void Render();
    void Clear();
    void Save(Core::File& file);
    // Read, then Take: the stored HUD replaces the lists. A stream that does not hold a HUD of the
    // right classes fails and changes nothing.
    void Load(Core::File& file);
    // Reads a stored HUD without changing this one (only IsLoading is true meanwhile, for the
    // constructors of the controls being read); null, with the file failed, when it is not whole.
    std::unique_ptr<StoredHUD> Read(Core::File& file);
    // The stored forms, registry, queue and roles replace this HUD's; its settings, graphic element,
    // cursor and mouse position follow the stored ones.
    void Take(StoredHUD&& stored);

    void AddForm(const FormPtr& form);
    void RemoveForm(Control* form);
    void RegisterControl(Control* control);
    void UnregisterControl(Control* control);
    // Clears every role pointer that points at the control.
    void ForgetControl(Control* control);
    void QueueDestroy(Control* control);
    // A control that dies leaves the destroy queue too.
    void Unqueue(Control* control);
    void SetModalForm(Control* form);
    void ClearModalForm();

    void SetActiveForm(Control* form) { m_activeForm = form; }
    Control* GetActiveForm() const { return m_activeForm; }
    void SetSelectedControl(Control* control) { m_selected = control; }
    Control* GetSelectedControl() const { return m_selected; }
    void SetFocus(Control* control) { m_focused = control; }
    Control* GetFocus() const { return m_focused; }
    Control* GetPressedControl() const { return m_pressed; }
    Control* GetControlUnderMouse() const { return m_underMouse; }
    Control* GetModalForm() const { return m_modal; }
    void BringFormToFront(Control* form) { m_bringToFront = form; }
    Control* GetFormToBringToFront() const { return m_bringToFront; }
    void FlashModalForm();
    Control* GetTopmostRootControl() const;
    Form* GetForm(const Core::String& name) const;
    const std::vector<FormPtr>& GetForms() const { return m_forms; }
    const std::vector<Control*>& GetControls() const { return m_controls; }
    const std::vector<Control*>& GetDestroyQueue() const { return m_destroyQueue; }

    void ShowCursor(bool visible) { m_cursorVisible = visible; }
    bool IsCursorVisible() const { return m_cursorVisible; }
    bool IsLoading() const { return m_loading; }
    bool IsSystemCursorShown() const { return m_systemCursorShown; }
    CursorManager* GetCursorManager() const { return m_cursorManager.Get(); }
    const CursorPtr& GetDefaultCursor() const { return m_defaultCursor; }
    GraphicElement& GetGraphicElement() { return *m_graphicElement; }

    // The depth counter: set to 0 at the start of each update, one step per updated control.
    static float NextDepth();

private:
    Control* PickControlUnderMouse() const;

    std::vector<FormPtr> m_forms;
    std::vector<FormPtr> m_formsToRemove;
    std::vector<Control*> m_controls;
    std::vector<Control*> m_destroyQueue;
    std::unique_ptr<GraphicElement> m_graphicElement;
    Core::SmartPointer<CursorManager> m_cursorManager;
    CursorPtr m_defaultCursor;
    Control* m_activeForm = nullptr;
    Control* m_selected = nullptr;
    Control* m_focused = nullptr;
    Control* m_pressed = nullptr;
    Control* m_underMouse = nullptr;
    Control* m_bringToFront = nullptr;
    Control* m_modal = nullptr;
    bool m_cursorVisible = true;
    bool m_systemCursorShown = false;
    bool m_loading = false;
};

}  // namespace GUI
