#pragma once
// Script method tables of the keyboard ("KeyboardImp") and the mouse ("MouseImp"). Methods are
// called with the bound device first (device:IsPressed(key)).

struct lua_State;

namespace Input
{

// Enters both metatables into the registry of the script state.
void RegisterInputScriptClasses(lua_State* state);

} // namespace Input
