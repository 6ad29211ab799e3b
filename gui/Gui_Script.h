#pragma once
// Script-side forms of the GUI: the method tables of "NRectangle", "Control", "Form", "Button" and
// "RadioButton", the five functions of the heads-up display, and their registration with a script
// state. A method reads its arguments from stack position 1 on (the dispatcher removes the bound
// object first) and returns the count of results it pushed.

#include <string>
#include <vector>

#include "gui/Gui_Rectangle.h"

struct lua_State;

namespace GUI {

class NRectangle;

template <class Bound>
struct ScriptMethod {
    const char* name;
    int (*call)(lua_State* state, Bound& bound);
};

// Ended by a record with no name.
extern const ScriptMethod<NRectangle> kRectangleMethods[];

// Enters the "NRectangle" metatables into the registry.
void RegisterRectangleScriptClass(lua_State* state);
// Every GUI class and the "HUD" function table.
void RegisterGuiScriptClasses(lua_State* state);

// A script-owned copy of a rectangle (freed by the script collector); returns 1.
int PushRectangleCopy(lua_State* state, const NRectangle& rectangle);
// The rectangle bound to the userdata at `index` (borrowed or a script copy), else null.
NRectangle* ToRectangle(lua_State* state, int index);

// The method names of a control class's table ("Control", "Form", "Button", "RadioButton"), in order.
std::vector<std::string> GetScriptMethodNames(const char* scriptClass);

// Shared by every table: true when the userdata's metatable is the registry entry `name`.
bool HasRegistryMetatable(lua_State* state, int index, const char* name);

}  // namespace GUI
