// Small readers of script-method arguments and pushers of their results on a Lua 5.1 stack, shared
// by every script method file. Pushers return the count of results they leave for the method's return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include <lua5.1/lua.hpp>

#include "core/Core_Object.h"
#include "core/Core_String.h"

namespace ScriptArgs {

// ---- Arguments.

inline int Args(lua_State* state) { return lua_gettop(state); }

inline bool Flag(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }

// A number argument; a script error when it is not one.
inline float Float(lua_State* state, int index) { return static_cast<float>(luaL_checknumber(state, index)); }

// As Float, but anything that is not a number reads as 0.
inline float ToFloat(lua_State* state, int index) { return static_cast<float>(lua_tonumber(state, index)); }

// Lua's own integer conversion, narrowed to 32 bits.
inline int32_t Integer(lua_State* state, int index) { return static_cast<int32_t>(luaL_checkinteger(state, index)); }

// Truncation toward zero, held inside the 32-bit range; NaN gives the lowest value.
inline int32_t ClampToInt32(double value) {
    if (!(value > -2147483648.0)) return std::numeric_limits<int32_t>::min();
    if (!(value < 2147483647.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// A number argument as ClampToInt32 makes it.
inline int32_t Int(lua_State* state, int index) { return ClampToInt32(luaL_checknumber(state, index)); }

// As Int, but NaN gives 0.
inline int32_t IntNanZero(lua_State* state, int index) {
    const double value = luaL_checknumber(state, index);
    return value == value ? ClampToInt32(value) : 0;
}

// A string argument, embedded zeros kept; a script error when it is not one.
inline Core::String CheckString(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    return Core::String(text, length);
}

// ---- Results.

inline int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

// A truth value as the number 1 or 0 rather than a boolean (the physics classes answer this way).
inline int PushBoolAsNumber(lua_State* state, bool value) {
    lua_pushnumber(state, value ? 1 : 0);
    return 1;
}

inline int PushNumber(lua_State* state, double value) {
    lua_pushnumber(state, value);
    return 1;
}

inline int PushString(lua_State* state, const Core::String& text) {
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

// The object's own userdata, or nothing for null.
inline int PushObject(lua_State* state, Core::Object* object) {
    if (!object) return 0;
    object->PushToLua(state);
    return 1;
}

// As PushObject, but nil stands for null.
inline int PushObjectOrNil(lua_State* state, Core::Object* object) {
    if (!PushObject(state, object)) lua_pushnil(state);
    return 1;
}

}  // namespace ScriptArgs
