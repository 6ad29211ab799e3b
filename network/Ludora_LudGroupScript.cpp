// The script class "LudGroup". A player argument given as id or name is an id when it is a number.
#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "network/Ludora_LudGroup.h"

namespace Ludora {

namespace {

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::PushBool, ScriptArgs::PushNumber, ScriptArgs::PushObjectOrNil,
    ScriptArgs::PushString;

// The table is passed on without a length, so the pair of nulls marks its end and must stay last.
const ScriptMethod<LudGroup> kLudGroupMethods[] = {
    {"GetName", &LudGroup::ScriptGetName},
    {"GetID", &LudGroup::ScriptGetID},
    {"GetOwner", &LudGroup::ScriptGetOwner},
    {"AddPlayer", &LudGroup::ScriptAddPlayer},
    {"RemovePlayer", &LudGroup::ScriptRemovePlayer},
    {"QueryPlayer", &LudGroup::ScriptQueryPlayer},
    {"GetSize", &LudGroup::ScriptGetSize},
    {nullptr, nullptr},
};

// A static object: its constructor takes the function during static initialisation, so nothing
// else here has to call it.
const ScriptRegistration s_ludGroupScript([](lua_State* state) {
    RegisterScriptClass(state, "LudGroup", kLudGroupMethods);
});

int32_t IdArgument(lua_State* state, int index) { return ScriptArgs::Int(state, index); }

}  // namespace

int LudGroup::ScriptGetName(lua_State* state) { return PushString(state, m_name); }
int LudGroup::ScriptGetID(lua_State* state) { return PushNumber(state, m_id); }
// A group made without an owner gives nil.
int LudGroup::ScriptGetOwner(lua_State* state) { return PushObjectOrNil(state, m_owner.Get()); }
int LudGroup::ScriptGetSize(lua_State* state) { return PushNumber(state, GetSize()); }

int LudGroup::ScriptAddPlayer(lua_State* state) {
    // Without an argument the script gets no result at all, which differs from the false of a
    // refused player.
    if (Args(state) < 1) return 0;
    return PushBool(state, AddPlayer(CheckScriptObject<LudPlayer>(state, 1, "LudPlayer")));
}

int LudGroup::ScriptRemovePlayer(lua_State* state) {
    if (Args(state) < 1) return 0;
    // The test is on the actual type because lua_isnumber would also accept numeric strings: 12
    // removes by id, while "12" removes the player of that name.
    if (lua_type(state, 1) == LUA_TNUMBER) return PushBool(state, RemovePlayer(IdArgument(state, 1)));
    return PushBool(state, RemovePlayer(CheckString(state, 1)));
}

int LudGroup::ScriptQueryPlayer(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Tells id from name as ScriptRemovePlayer does; an unknown player gives nil.
    if (lua_type(state, 1) == LUA_TNUMBER) return PushObjectOrNil(state, QueryPlayer(IdArgument(state, 1)));
    return PushObjectOrNil(state, QueryPlayer(CheckString(state, 1)));
}

}  // namespace Ludora
