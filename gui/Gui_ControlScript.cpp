// The script method tables of "Control", "Form", "Button" and "RadioButton" and the function table
// of "HUD". Every control method is written once against GUI::Control; the class tables list the
// names in their own order, and the virtual operations pick each class's behaviour.

#include <cstring>
#include <map>
#include <string>

#include <lua5.1/lua.hpp>

#include "core/Core_Path.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_Script.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_Values.h"

namespace GUI {

namespace {

using Method = int (*)(lua_State*, Control&);

// These names do double duty: each is the registry key under which RegisterControlClass stores a
// metatable, and the list ToControl searches to recognise a control. A class added here also needs
// a branch in GetScriptMethodNames, or it is registered with an empty method table.
const char* const kControlClasses[] = {"Control", "Form", "Button", "RadioButton"};

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::PushBool,
    ScriptArgs::PushNumber, ScriptArgs::PushString;

// The engine object held by a userdata (any metatable), or null.
Core::Object* ToObject(lua_State* s, int index) {
    // The userdata block must be exactly one pointer in size, because it holds the address of the
    // object and not the object itself. That is why the next line dereferences the result of
    // lua_touserdata once more. Light userdata has a different type tag and gives null, as do nil,
    // numbers and tables.
    if (lua_type(s, index) != LUA_TUSERDATA || lua_objlen(s, index) != sizeof(void*)) return nullptr;
    return *static_cast<Core::Object**>(lua_touserdata(s, index));
}

// Turns a script value into a control by matching its metatable with one of the registered classes
// first, and only then reading the pointer. Other engine objects passed by a script therefore come
// back as null, and callers treat null as "ignore the call".
Control* ToControl(lua_State* s, int index) {
    if (lua_type(s, index) != LUA_TUSERDATA || lua_objlen(s, index) != sizeof(void*)) return nullptr;
    for (const char* name : kControlClasses)
        if (HasRegistryMetatable(s, index, name)) return dynamic_cast<Control*>(ToObject(s, index));
    return nullptr;
}

// Narrows a control to a derived class, or gives null. The test is needed because DispatchControl
// accepts a control of any listed class for any method, so a script can take Close from a form's
// table and call it on a button.
template <class T>
T* As(Control& c) {
    return dynamic_cast<T*>(&c);
}

// ---- The control's methods.
int SetPosition(lua_State* s, Control& c) {
    // Arguments are numbered from 1 here because DispatchControl has already taken the control
    // itself off the stack. One argument is read as a point, two or more as x and y, and none
    // leaves the position alone.
    if (Args(s) == 1) c.SetPosition(ToPoint2D(s, 1));
    else if (Args(s) >= 2) c.SetPosition(Float(s, 1), Float(s, 2));
    return 0;
}
int SetPositionX(lua_State* s, Control& c) {
    // The other coordinate is read back and passed along unchanged. The two-float overload
    // forwards to the virtual SetPosition, so a derived class's override also runs for a change of
    // one axis.
    if (Args(s) >= 1) c.SetPosition(Float(s, 1), c.GetPosition().y);
    return 0;
}
int SetPositionY(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetPosition(c.GetPosition().x, Float(s, 1));
    return 0;
}
int GetPosition(lua_State* s, Control& c) {
    PushPoint2D(s, c.GetPosition());
    return 1;
}
// PushNumber, like PushBool and PushString, returns the number of results for Lua, so a getter can
// return its value directly. Helpers such as PushPoint2D are followed by an explicit return 1.
int GetPositionX(lua_State* s, Control& c) { return PushNumber(s, c.GetPosition().x); }
int GetPositionY(lua_State* s, Control& c) { return PushNumber(s, c.GetPosition().y); }
int SetWidth(lua_State* s, Control& c) {
    // Setters share this shape: a call without arguments changes nothing and raises no error.
    if (Args(s) >= 1) c.SetWidth(Float(s, 1));
    return 0;
}
int GetWidth(lua_State* s, Control& c) { return PushNumber(s, c.GetWidth()); }
int SetHeight(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetHeight(Float(s, 1));
    return 0;
}
int GetHeight(lua_State* s, Control& c) { return PushNumber(s, c.GetHeight()); }
int SetControlSize(lua_State* s, Control& c) {
    if (Args(s) < 1) return 0;
    float w = 0, h = 0;
    // One script value carries both dimensions; ToSize unpacks it into w and h, which start at
    // zero.
    ToSize(s, 1, w, h);
    c.SetControlSize(Math::Vector2D(w, h));
    return 0;
}
int GetControlSize(lua_State* s, Control& c) {
    PushSize(s, c.GetWidth(), c.GetHeight());
    return 1;
}
int SetSkin(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetSkin(CheckString(s, 1));
    return 0;
}
int GetSkin(lua_State* s, Control& c) { return PushString(s, c.GetSkin()); }
int SetText(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetText(CheckString(s, 1));
    return 0;
}
int GetText(lua_State* s, Control& c) { return PushString(s, c.GetText()); }
int SetVisible(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetVisible(Flag(s, 1));
    return 0;
}
// Reports visibility along the whole parent chain, not the control's own flag. After
// SetVisible(true) on a child of a hidden form, this still gives false.
int GetVisible(lua_State* s, Control& c) { return PushBool(s, c.IsVisibleInChain()); }
int SetFont(lua_State* s, Control& c) {
    if (Args(s) < 1) return 0;
    // A script names a font, never a path.
    const Core::String name = CheckString(s, 1);
    // A name that is not bare is dropped silently and the current font stays in place.
    if (Core::IsBareName(name.View())) c.SetFont(name);
    return 0;
}
int GetFont(lua_State* s, Control& c) { return PushString(s, c.GetFont()); }
int SetModulationColor(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetModulationColor(ToColor(s, 1));
    return 0;
}
int GetModulationColor(lua_State* s, Control& c) {
    PushColor(s, c.GetModulationColor());
    return 1;
}
int SetTextModulationColor(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetTextModulationColor(ToColor(s, 1));
    return 0;
}
int GetTextModulationColor(lua_State* s, Control& c) {
    PushColor(s, c.GetTextModulationColor());
    return 1;
}
int SetOpacity(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetOpacity(Float(s, 1));
    return 0;
}
// Gives the effective opacity, not the stored value that SetOpacity works on, so a script that
// reads and writes it back may not be writing the control's own opacity.
int GetOpacity(lua_State* s, Control& c) { return PushNumber(s, c.GetEffectiveOpacity()); }
int SetEnabled(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetEnabled(Flag(s, 1));
    return 0;
}
// Like GetVisible, this answers for the chain: an enabled control inside a disabled parent reads
// as disabled.
int GetEnabled(lua_State* s, Control& c) { return PushBool(s, c.IsEnabledInChain()); }
int SetName(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetName(CheckString(s, 1));
    return 0;
}
int GetName(lua_State* s, Control& c) { return PushString(s, c.GetName()); }
int SetTabStop(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetTabStop(Flag(s, 1));
    return 0;
}
int GetTabStop(lua_State* s, Control& c) { return PushBool(s, c.GetTabStop()); }
int SetTabIndex(lua_State* s, Control& c) {
    // luaL_checkinteger raises a Lua error when the argument cannot be converted to a number,
    // unlike the missing argument, which is ignored.
    if (Args(s) >= 1) c.SetTabIndex(static_cast<int32_t>(luaL_checkinteger(s, 1)));
    return 0;
}
int GetTabIndex(lua_State* s, Control& c) {
    lua_pushinteger(s, c.GetTabIndex());
    return 1;
}
int Destroy(lua_State*, Control& c) {
    // Destroy only queues the removal for the end of the HUD's update, so the control can still be
    // used by the rest of the script handler that called it.
    c.Destroy();
    return 0;
}
int GetRectangle(lua_State* s, Control& c) { return PushRectangleCopy(s, c.GetRectangle()); }
int GetClientRectangle(lua_State* s, Control& c) { return PushRectangleCopy(s, c.GetClientRectangle()); }
int GetFocused(lua_State* s, Control& c) { return PushBool(s, c.GetFocused()); }
int SetUserData(lua_State* s, Control& c) {
    // ToObject gives null for anything that is not a full userdata, so passing nil clears the
    // stored object.
    if (Args(s) >= 1) c.SetUserData(ToObject(s, 1));
    return 0;
}
int GetUserData(lua_State* s, Control& c) {
    // Returning 0 results makes the call read as nil in a script assignment. Otherwise the
    // object's virtual PushToLua decides which script value represents it.
    if (!c.GetUserData()) return 0;
    c.GetUserData()->PushToLua(s);
    return 1;
}
int AddControl(lua_State* s, Control& c) {
    if (Args(s) >= 1)
        if (Control* child = ToControl(s, 1)) c.AddControl(ControlPtr(child));
    return 0;
}
int GetControl(lua_State* s, Control& c) {
    if (Args(s) < 1) return 0;
    Control* child = nullptr;
    // The exact type is tested, not whether the value converts to a number, so the string "3"
    // looks for a child named 3 while the number 3 asks for the child at index 3.
    if (lua_type(s, 1) == LUA_TNUMBER) {
        const lua_Number index = lua_tonumber(s, 1);
        // Indices start at 0, unlike Lua's own tables. The range is checked on the floating-point
        // value before the cast, so NaN and huge numbers fail the comparison instead of
        // overflowing int32_t. With three children, 2.5 passes and is cut to 2, while 3 gives
        // nothing.
        if (index >= 0 && index < c.GetControlsCount()) child = c.GetControl(static_cast<int32_t>(index));
    } else if (lua_type(s, 1) == LUA_TSTRING) {
        child = c.GetControlByName(CheckString(s, 1));
    }
    if (!child) return 0;
    child->PushToLua(s);
    return 1;
}
int GetParent(lua_State* s, Control& c) {
    // A root control has no parent, so the script receives no value.
    if (!c.GetParent()) return 0;
    c.GetParent()->PushToLua(s);
    return 1;
}
int GetControlsCount(lua_State* s, Control& c) {
    lua_pushinteger(s, c.GetControlsCount());
    return 1;
}
int UpdatePosition(lua_State*, Control& c) {
    c.UpdatePosition();
    return 0;
}

// ---- Forms.
template <class T, class F>
int OnForm(lua_State* s, Control& c, F f) {
    // Shared by the form and the radio-button methods: T is named by the caller and F is deduced
    // from the lambda. The lambda runs only when the control really is a T; otherwise the call
    // does nothing and returns no results. Its return value is the number of Lua results.
    T* t = As<T>(c);
    return t ? f(s, *t) : 0;
}
int Close(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State*, Form& f) { f.Close(); return 0; });
}
int SetModal(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { if (Args(st) >= 1) f.SetModal(Flag(st, 1)); return 0; });
}
int GetModal(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { return PushBool(st, f.GetModal()); });
}
int SetShowOnlyControls(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { if (Args(st) >= 1) f.SetShowOnlyControls(Flag(st, 1)); return 0; });
}
int GetShowOnlyControls(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { return PushBool(st, f.GetShowOnlyControls()); });
}
int SetPicture(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) {
        if (Args(st) < 1) return 0;
        // A script names a picture in the skins folder, never a path.
        const Core::String name = CheckString(st, 1);
        // The form receives the full path, made of the skins folder, a backslash and the name. A
        // name that is not bare leaves the picture unchanged.
        if (Core::IsBareName(name.View())) f.SetPicture(GetSkinsFolder() + "\\" + name);
        return 0;
    });
}
int GetPicture(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { return PushString(st, f.GetPicture()); });
}
int SetInactiveModulationColor(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { if (Args(st) >= 1) f.SetInactiveModulationColor(ToColor(st, 1)); return 0; });
}
int GetInactiveModulationColor(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { PushColor(st, f.GetInactiveModulationColor()); return 1; });
}
int SetCloseButtonVisible(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { if (Args(st) >= 1) f.SetCloseButtonVisible(Flag(st, 1)); return 0; });
}
int GetCloseButtonVisible(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { return PushBool(st, f.GetCloseButtonVisible()); });
}
// The setter is a template argument and not a run-time one, so each instantiation is an ordinary
// function with its own address. It therefore fits the Method pointer type, and one body serves
// all four border and caption sizes.
template <void (Form::*Setter)(float)>
int SetFormValue(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { if (Args(st) >= 1) (f.*Setter)(Float(st, 1)); return 0; });
}
// The reading half of SetFormValue, with the getter fixed at compile time in the same way.
template <float (Form::*Getter)() const>
int GetFormValue(lua_State* s, Control& c) {
    return OnForm<Form>(s, c, [](lua_State* st, Form& f) { return PushNumber(st, (f.*Getter)()); });
}

// ---- Radio buttons.
int SetChecked(lua_State* s, Control& c) {
    return OnForm<RadioButton>(s, c, [](lua_State* st, RadioButton& r) { if (Args(st) >= 1) r.SetChecked(Flag(st, 1)); return 0; });
}
int GetChecked(lua_State* s, Control& c) {
    return OnForm<RadioButton>(s, c, [](lua_State* st, RadioButton& r) { return PushBool(st, r.GetChecked()); });
}
// Reads only the first argument, as a point, and ignores any others. RegisterControlClass puts it
// in place of SetPosition for radio buttons.
int RadioSetPosition(lua_State* s, Control& c) {
    if (Args(s) >= 1) c.SetPosition(ToPoint2D(s, 1));
    return 0;
}

// Maps each script name to its single implementation, whatever class lists it. Every name that
// GetScriptMethodNames can return must have an entry here, because registration looks it up with
// at(), which throws on a missing key. The map is built on the first call and shared afterwards.
const std::map<std::string, Method>& Methods() {
    static const std::map<std::string, Method> methods = {
        {"SetPosition", &SetPosition}, {"SetPositionX", &SetPositionX}, {"SetPositionY", &SetPositionY},
        {"GetPosition", &GetPosition}, {"GetPositionX", &GetPositionX}, {"GetPositionY", &GetPositionY},
        {"SetWidth", &SetWidth}, {"GetWidth", &GetWidth}, {"SetHeight", &SetHeight}, {"GetHeight", &GetHeight},
        {"SetControlSize", &SetControlSize}, {"GetControlSize", &GetControlSize}, {"SetSkin", &SetSkin},
        {"GetSkin", &GetSkin}, {"SetText", &SetText}, {"GetText", &GetText}, {"SetVisible", &SetVisible},
        {"GetVisible", &GetVisible}, {"SetFont", &SetFont}, {"GetFont", &GetFont},
        {"SetModulationColor", &SetModulationColor}, {"GetModulationColor", &GetModulationColor},
        {"SetTextModulationColor", &SetTextModulationColor}, {"GetTextModulationColor", &GetTextModulationColor},
        {"SetOpacity", &SetOpacity}, {"GetOpacity", &GetOpacity}, {"SetEnabled", &SetEnabled},
        {"GetEnabled", &GetEnabled}, {"SetName", &SetName}, {"GetName", &GetName}, {"SetTabStop", &SetTabStop},
        {"GetTabStop", &GetTabStop}, {"SetTabIndex", &SetTabIndex}, {"GetTabIndex", &GetTabIndex},
        {"Destroy", &Destroy}, {"GetRectangle", &GetRectangle}, {"GetClientRectangle", &GetClientRectangle},
        {"GetFocused", &GetFocused}, {"SetUserData", &SetUserData}, {"GetUserData", &GetUserData},
        {"AddControl", &AddControl}, {"GetControl", &GetControl}, {"GetParent", &GetParent},
        {"GetControlsCount", &GetControlsCount}, {"UpdatePosition", &UpdatePosition}, {"Close", &Close},
        {"SetModal", &SetModal}, {"GetModal", &GetModal}, {"SetShowOnlyControls", &SetShowOnlyControls},
        {"GetShowOnlyControls", &GetShowOnlyControls}, {"SetPicture", &SetPicture}, {"GetPicture", &GetPicture},
        {"SetInactiveModulationColor", &SetInactiveModulationColor},
        {"GetInactiveModulationColor", &GetInactiveModulationColor},
        {"SetCloseButtonVisible", &SetCloseButtonVisible}, {"GetCloseButtonVisible", &GetCloseButtonVisible},
        {"SetCaptionHeight", &SetFormValue<&Form::SetCaptionHeight>},
        {"GetCaptionHeight", &GetFormValue<&Form::GetCaptionHeight>},
        {"SetBottomBorderHeight", &SetFormValue<&Form::SetBottomBorderHeight>},
        {"GetBottomBorderHeight", &GetFormValue<&Form::GetBottomBorderHeight>},
        {"SetLeftBorderWidth", &SetFormValue<&Form::SetLeftBorderWidth>},
        {"GetLeftBorderWidth", &GetFormValue<&Form::GetLeftBorderWidth>},
        {"SetRightBorderWidth", &SetFormValue<&Form::SetRightBorderWidth>},
        {"GetRightBorderWidth", &GetFormValue<&Form::GetRightBorderWidth>},
        {"SetChecked", &SetChecked}, {"GetChecked", &GetChecked},
    };
    return methods;
}

// The control's methods 1 to 43 less SetVisible, SetModulationColor, SetOpacity and SetEnabled:
// the tail shared by the button and radio-button tables.
const char* const kSharedTail[] = {
    "SetPositionX", "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetWidth", "GetWidth",
    "SetHeight", "GetHeight", "SetControlSize", "GetControlSize", "SetSkin", "GetSkin", "SetText", "GetText",
    "GetVisible", "SetFont", "GetFont", "GetModulationColor", "SetTextModulationColor", "GetTextModulationColor",
    "GetOpacity", "GetEnabled", "SetName", "GetName", "SetTabStop", "GetTabStop", "SetTabIndex", "GetTabIndex",
    "Destroy", "GetRectangle", "GetClientRectangle", "GetFocused", "SetUserData", "GetUserData", "AddControl",
    "GetControl", "GetParent", "GetControlsCount"};

}  // namespace

// Lists the method names of one script class, in that class's order; an unknown class gives an
// empty list. The order matters only to readers of this list, since the Lua table filled from it
// keeps none. Control has 45 names, Form 63, Button the same 45 as Control in another order, and
// RadioButton those 45 plus SetChecked and GetChecked.
std::vector<std::string> GetScriptMethodNames(const char* scriptClass) {
    static const char* const control[] = {
        "SetPosition", "SetPositionX", "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetWidth",
        "GetWidth", "SetHeight", "GetHeight", "SetControlSize", "GetControlSize", "SetSkin", "GetSkin", "SetText",
        "GetText", "SetVisible", "GetVisible", "SetFont", "GetFont", "SetModulationColor", "GetModulationColor",
        "SetTextModulationColor", "GetTextModulationColor", "SetOpacity", "GetOpacity", "SetEnabled", "GetEnabled",
        "SetName", "GetName", "SetTabStop", "GetTabStop", "SetTabIndex", "GetTabIndex", "Destroy", "GetRectangle",
        "GetClientRectangle", "GetFocused", "SetUserData", "GetUserData", "AddControl", "GetControl", "GetParent",
        "GetControlsCount", "UpdatePosition"};
    std::vector<std::string> names;
    if (std::strcmp(scriptClass, "Control") == 0) {
        names.assign(std::begin(control), std::end(control));
    } else if (std::strcmp(scriptClass, "Form") == 0) {
        names = {"Close", "SetPosition", "SetOpacity", "SetVisible", "SetModal", "GetModal", "SetShowOnlyControls",
                 "GetShowOnlyControls", "SetPicture", "GetPicture", "SetInactiveModulationColor",
                 "GetInactiveModulationColor", "SetCloseButtonVisible", "GetCloseButtonVisible", "SetCaptionHeight",
                 "GetCaptionHeight", "SetBottomBorderHeight", "GetBottomBorderHeight", "SetLeftBorderWidth",
                 "GetLeftBorderWidth", "SetRightBorderWidth", "GetRightBorderWidth"};
        // The form's 22 names above are followed by the control's, less four. SetPosition,
        // SetVisible and SetOpacity are skipped because they are already listed, and
        // UpdatePosition because forms do not offer it, which gives 22 + 45 - 4 = 63.
        for (const char* name : control) {
            const std::string n = name;
            if (n != "SetPosition" && n != "SetVisible" && n != "SetOpacity" && n != "UpdatePosition") names.push_back(n);
        }
    } else if (std::strcmp(scriptClass, "Button") == 0) {
        // These six names and the 39 of the shared tail make up the 45. A new control method has
        // to be added to the control list and to the tail to reach all four classes.
        names = {"SetModulationColor", "SetPosition", "SetOpacity", "SetVisible", "SetEnabled", "UpdatePosition"};
        names.insert(names.end(), std::begin(kSharedTail), std::end(kSharedTail));
    } else if (std::strcmp(scriptClass, "RadioButton") == 0) {
        names = {"UpdatePosition", "SetModulationColor", "SetPosition", "SetOpacity", "SetVisible", "SetEnabled",
                 "SetChecked", "GetChecked"};
        names.insert(names.end(), std::begin(kSharedTail), std::end(kSharedTail));
    }
    return names;
}

namespace {

// Upvalue 1: the method. The bound control is taken from position 1 and removed.
int DispatchControl(lua_State* s) {
    // The method travels as a light userdata, so one C function serves as the entry point for
    // every control method of every class.
    auto method = reinterpret_cast<Method>(lua_touserdata(s, lua_upvalueindex(1)));
    Control* control = ToControl(s, 1);
    // A first argument that is not a control, as when a script writes a dot instead of a colon,
    // ends the call quietly with no results.
    if (!control || !method) return 0;
    // For c:SetWidth(80) Lua passes the control and 80. After the removal 80 sits at position 1
    // and the argument count is 1, which is what the methods above expect.
    lua_remove(s, 1);
    // A handler may release the control; one nobody holds yet is not adopted (that would free it).
    ControlPtr keep(control->GetReferenceCount() > 0 ? control : nullptr);
    return method(s, *control);
}

// Builds a method table for one class and a metatable whose __index points to it, then files the
// metatable in the registry under the class name. The Lua stack is left as it was found.
void RegisterControlClass(lua_State* s, const char* scriptClass) {
    lua_newtable(s);
    for (const std::string& name : GetScriptMethodNames(scriptClass)) {
        Method method = Methods().at(name);
        // The radio button's SetPosition takes one point only.
        if (std::strcmp(scriptClass, "RadioButton") == 0 && name == "SetPosition") method = &RadioSetPosition;
        // Must match how DispatchControl reads upvalue 1: the function pointer is stored as a void
        // pointer and cast back to Method there.
        lua_pushlightuserdata(s, reinterpret_cast<void*>(method));
        lua_pushcclosure(s, &DispatchControl, 1);
        lua_setfield(s, -2, name.c_str());
    }
    // The absolute position of the method table is kept because the next push would shift a
    // relative index.
    const int methods = lua_gettop(s);
    lua_newtable(s);
    lua_pushvalue(s, methods);
    // Method lookups on a control's userdata go through __index to the method table; the metatable
    // itself holds no methods.
    lua_setfield(s, -2, "__index");
    // This is the key ToControl checks against, so a control is recognised only after its class
    // has been registered.
    lua_setfield(s, LUA_REGISTRYINDEX, scriptClass);
    // lua_setfield has already popped the metatable, so only the method table remains to be
    // removed.
    lua_pop(s, 1);
}

// ---- The HUD's functions.
int HudShowCursor(lua_State* s) {
    // The HUD's functions do not go through DispatchControl: nothing is removed from the stack, so
    // they are meant to be called with a dot, as in HUD.ShowCursor(true). Without a HUD the call
    // does nothing.
    HUD* hud = HUD::Get();
    if (hud && Args(s) >= 1) hud->ShowCursor(Flag(s, 1));
    return 0;
}
int HudIsCursorVisible(lua_State* s) {
    HUD* hud = HUD::Get();
    // With no HUD the answer is false, not nil.
    return PushBool(s, hud && hud->IsCursorVisible());
}
int HudAddForm(lua_State* s) {
    HUD* hud = HUD::Get();
    if (!hud || Args(s) < 1) return 0;
    // Two filters apply: ToControl refuses anything that is not a control, and the cast refuses
    // controls that are not forms. Both cases are ignored.
    if (auto* form = dynamic_cast<Form*>(ToControl(s, 1))) hud->AddForm(FormPtr(form));
    return 0;
}
int HudGetForm(lua_State* s) {
    HUD* hud = HUD::Get();
    if (!hud || Args(s) < 1) return 0;
    Form* form = nullptr;
    if (lua_type(s, 1) == LUA_TNUMBER) {
        const lua_Number index = lua_tonumber(s, 1);
        const auto& forms = hud->GetForms();
        // The lower bound is -1 exclusive, so -0.5 passes and is cut to index 0, where GetControl
        // would refuse it. As there, the check comes before the cast, so NaN and values past the
        // end find no form.
        if (index > -1 && index < static_cast<lua_Number>(forms.size())) form = forms[static_cast<std::size_t>(index)].Get();
    } else if (lua_type(s, 1) == LUA_TSTRING) {
        // A string searches by form name; any other type leaves form null and returns nothing.
        form = hud->GetForm(CheckString(s, 1));
    }
    if (!form) return 0;
    form->PushToLua(s);
    return 1;
}
int HudIsLoading(lua_State* s) {
    HUD* hud = HUD::Get();
    // Reads as not loading when there is no HUD.
    return PushBool(s, hud && hud->IsLoading());
}

}  // namespace

// Registers everything the GUI offers to scripts in this Lua state: the rectangle class, the
// control classes and the HUD table. It has to run before scripts handle controls, because
// ToControl identifies them by the metatables stored here.
void RegisterGuiScriptClasses(lua_State* state) {
    RegisterRectangleScriptClass(state);
    for (const char* scriptClass : kControlClasses) RegisterControlClass(state, scriptClass);
    static const luaL_Reg hud[] = {{"ShowCursor", &HudShowCursor},
                                   {"IsCursorVisible", &HudIsCursorVisible},
                                   {"AddForm", &HudAddForm},
                                   {"GetForm", &HudGetForm},
                                   {"IsLoading", &HudIsLoading},
                                   {nullptr, nullptr}};
    lua_newtable(state);
    // The loop stops at the entry with a null name, so that entry must stay last.
    for (const luaL_Reg* f = hud; f->name; ++f) {
        lua_pushcfunction(state, f->func);
        lua_setfield(state, -2, f->name);
    }
    // The HUD table becomes its own __index, so a single table serves both as metatable and as
    // function table. The duplicate pushed here is consumed by the next lua_setfield, and the
    // original by the one that stores it in the registry.
    lua_pushvalue(state, -1);
    lua_setfield(state, -2, "__index");
    lua_setfield(state, LUA_REGISTRYINDEX, "HUD");
}

}  // namespace GUI
