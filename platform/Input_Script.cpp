/*
 * Exposes the keyboard and the mouse to Lua as two metatables whose __index table holds C
 * functions. A call resolves its first argument to the bound device, runs a query on it and pushes
 * the answer. Templates over member pointers supply most of these functions, and the virtual calls
 * behind them serve local and remote devices alike. Registration has to come first, since the
 * argument check looks the metatable up by name.
 */
#include "platform/Input_Script.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "platform/Input_Keyboard.h"
#include "platform/Input_Mouse.h"

#if LUD_HAS_SCRIPT_VALUES
#include "script/Lua_Values.h"
#endif

namespace Input
{
namespace
{
// The userdata holds a pointer to a Core::Object, not the object itself. luaL_checkudata raises a
// Lua error unless argument 1 carries the named metatable, and that name is the sole proof of type
// behind the downcast.
template <class Device>
Device* Self(lua_State* L, const char* metatable)
{
    auto** slot = static_cast<Core::Object**>(luaL_checkudata(L, 1, metatable));
    return static_cast<Device*>(*slot);
}

Keyboard* Kb(lua_State* L)
{
    return Self<Keyboard>(L, "KeyboardImp");
}

Mouse* Ms(lua_State* L)
{
    return Self<Mouse>(L, "MouseImp");
}

// A query taking one integer argument and answering a boolean; nothing without the argument.
template <class Device, Device* (*Get)(lua_State*), bool (Device::*Query)(int32_t) const>
int IntQuery(lua_State* L)
{
    Device* device = Get(L);
    // With the device alone on the stack the function returns no results, which a script
    // assignment sees as nil rather than false. A second argument that is no integer raises a Lua
    // error instead.
    if (lua_gettop(L) < 2)
        return 0;
    const lua_Integer value = luaL_checkinteger(L, 2);
    lua_pushboolean(L, (device->*Query)(static_cast<int32_t>(value)) ? 1 : 0);
    return 1;
}

int KbAnyKey(lua_State* L)
{
    lua_pushboolean(L, Kb(L)->AnyKey() ? 1 : 0);
    return 1;
}

// Returns the engine key that Find stored, or no result at all when Find reports none, so a script
// can test the answer against nil.
template <bool (Keyboard::*Find)(int32_t&) const>
int KbFind(lua_State* L)
{
    int32_t key = 0;
    if (!(Kb(L)->*Find)(key))
        return 0;
    lua_pushinteger(L, key);
    return 1;
}

int KbGetKeyAsChar(lua_State* L)
{
    Keyboard* keyboard = Kb(L);
    const lua_Integer key = luaL_checkinteger(L, 2);
    lua_pushinteger(L, keyboard->GetKeyAsChar(static_cast<int32_t>(key)));
    return 1;
}

int MsGetPosition(lua_State* L)
{
    const Math::Point2D p = Ms(L)->GetPosition();
#if LUD_HAS_SCRIPT_VALUES
    PushPoint2D(L, p.x, p.y);
#else
    // Without the script value types the point becomes a plain table with the fields X and Y.
    // Index -2 is that table, because the number just pushed lies above it.
    lua_createtable(L, 0, 2);
    lua_pushnumber(L, p.x);
    lua_setfield(L, -2, "X");
    lua_pushnumber(L, p.y);
    lua_setfield(L, -2, "Y");
#endif
    return 1;
}

int MsGetPositionX(lua_State* L)
{
    lua_pushnumber(L, Ms(L)->GetPositionX());
    return 1;
}

int MsGetPositionY(lua_State* L)
{
    lua_pushnumber(L, Ms(L)->GetPositionY());
    return 1;
}

template <bool (Mouse::*Flag)() const>
int MsFlag(lua_State* L)
{
    lua_pushboolean(L, (Ms(L)->*Flag)() ? 1 : 0);
    return 1;
}

// The entry with a null name ends the loop in RegisterClass, so new methods go above it.
const luaL_Reg kKeyboardMethods[] = {
    {"IsPressed", &IntQuery<Keyboard, Kb, &Keyboard::IsPressed>},
    {"IsTriggered", &IntQuery<Keyboard, Kb, &Keyboard::IsTriggered>},
    {"IsDown", &IntQuery<Keyboard, Kb, &Keyboard::IsDown>},
    {"IsUp", &IntQuery<Keyboard, Kb, &Keyboard::IsUp>},
    {"AnyKey", &KbAnyKey},
    {"GetPressed", &KbFind<&Keyboard::GetPressed>},
    {"GetTriggered", &KbFind<&Keyboard::GetTriggered>},
    {"GetKeyAsChar", &KbGetKeyAsChar},
    {nullptr, nullptr},
};

const luaL_Reg kMouseMethods[] = {
    {"GetPosition", &MsGetPosition},
    {"GetPositionX", &MsGetPositionX},
    {"GetPositionY", &MsGetPositionY},
    {"IsInWindow", &MsFlag<&Mouse::IsInWindow>},
    {"IsMoved", &MsFlag<&Mouse::IsMoved>},
    {"IsCursorVisible", &MsFlag<&Mouse::IsCursorVisible>},
    {"IsPressed", &IntQuery<Mouse, Ms, &Mouse::IsPressed>},
    {"IsTriggered", &IntQuery<Mouse, Ms, &Mouse::IsTriggered>},
    {"IsDown", &IntQuery<Mouse, Ms, &Mouse::IsDown>},
    {"IsUp", &IntQuery<Mouse, Ms, &Mouse::IsUp>},
    {nullptr, nullptr},
};

void RegisterClass(lua_State* L, const char* name, const luaL_Reg* methods)
{
    // Leaves the metatable on the stack whether it was just created or already existed. A repeated
    // registration therefore replaces __index in the same metatable, and the final pop restores
    // the stack height.
    luaL_newmetatable(L, name);
    lua_newtable(L);
    for (const luaL_Reg* m = methods; m->name; ++m)
    {
        lua_pushcfunction(L, m->func);
        lua_setfield(L, -2, m->name);
    }
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}
} // namespace

void RegisterInputScriptClasses(lua_State* state)
{
    RegisterClass(state, "KeyboardImp", kKeyboardMethods);
    RegisterClass(state, "MouseImp", kMouseMethods);
}

} // namespace Input
