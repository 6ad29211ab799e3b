// The script classes "LudNet" and "LudBroadcast". An argument given as id or name is an id when it is
// a number; a call with fewer arguments than it needs does nothing and returns nothing.
#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "network/Ludora_LudBroadcastScript.h"
#include "network/Ludora_LudNet.h"

namespace Ludora {

namespace {

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Flag, ScriptArgs::Int, ScriptArgs::PushBool,
    ScriptArgs::PushNumber, ScriptArgs::PushObjectOrNil, ScriptArgs::PushString;

// Maps the names that scripts call to the members that serve them. The pair of nulls closes the
// table, so new methods go above it.
const ScriptMethod<LudNet> kLudNetMethods[] = {
    {"AddBaseNetObject", &LudNet::ScriptAddBaseNetObject},
    {"RemoveNetObjectsControlledBy", &LudNet::ScriptRemoveNetObjectsControlledBy},
    {"CreateGroup", &LudNet::ScriptCreateGroup},
    {"DestroyGroup", &LudNet::ScriptDestroyGroup},
    {"SendTextMessage", &LudNet::ScriptSendTextMessage},
    {"SendTextMessageToPlayer", &LudNet::ScriptSendTextMessageToPlayer},
    // Data messages are relayed and delivered, but nothing sends one.
    {"SendDataMessage", nullptr},
    {"SendDataMessageToPlayer", nullptr},
    {"QueryPlayer", &LudNet::ScriptQueryPlayer},
    {"QueryGroup", &LudNet::ScriptQueryGroup},
    {"GetSessionPlayers", &LudNet::ScriptGetSessionPlayers},
    {"GetSessionPlayersNumber", &LudNet::ScriptGetSessionPlayersNumber},
    {"GetLocalPlayer", &LudNet::ScriptGetLocalPlayer},
    {"GetBroadcastTimeOut", &LudNet::ScriptGetBroadcastTimeOut},
    {nullptr, nullptr},
};

const ScriptMethod<LudBroadcastScriptObject> kLudBroadcastMethods[] = {
    {"GetNetworkID", &LudBroadcastScriptObject::ScriptGetNetworkID},
    {"GetHostName", &LudBroadcastScriptObject::ScriptGetHostName},
    {"GetSessionMaxPlayers", &LudBroadcastScriptObject::ScriptGetSessionMaxPlayers},
    {"GetSessionPlayersNumber", &LudBroadcastScriptObject::ScriptGetSessionPlayersNumber},
    {"IsPasswordProtected", &LudBroadcastScriptObject::ScriptIsPasswordProtected},
    {nullptr, nullptr},
};

// Registers both classes in whatever Lua state the callback is given; the lambda captures nothing.
// "LudBroadcast" must stay the same name that LudBroadcastScriptObject::PushToLua uses.
const ScriptRegistration s_ludNetScript([](lua_State* state) {
    RegisterScriptClass(state, "LudNet", kLudNetMethods);
    RegisterScriptClass(state, "LudBroadcast", kLudBroadcastMethods);
});

// These two helpers keep the class names for argument checks in one place. The index is a Lua
// stack position, so the first argument is 1.
LudPlayer* PlayerArgument(lua_State* state, int index) { return CheckScriptObject<LudPlayer>(state, index, "LudPlayer"); }
LudGroup* GroupArgument(lua_State* state, int index) { return CheckScriptObject<LudGroup>(state, index, "LudGroup"); }

}  // namespace

int LudNet::ScriptAddBaseNetObject(lua_State* state) {
    if (Args(state) < 2) return 0;
    // The script class "GameObject" does not guarantee a NetObject. For any other object the cast
    // gives null, which AddBaseNetObject refuses, and the script receives false.
    auto* object = dynamic_cast<NetObject*>(CheckScriptObject(state, 1, "GameObject"));
    return PushBool(state, AddBaseNetObject(object, CheckString(state, 2)));
}

// Returns nothing to the script even when it has run, so a script cannot tell a completed call
// from one with too few arguments.
int LudNet::ScriptRemoveNetObjectsControlledBy(lua_State* state) {
    if (Args(state) < 1) return 0;
    RemoveNetObjectsControlledBy(PlayerArgument(state, 1));
    return 0;
}

int LudNet::ScriptCreateGroup(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, CreateGroup(GroupArgument(state, 1)));
}

int LudNet::ScriptDestroyGroup(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, DestroyGroup(GroupArgument(state, 1)));
}

int LudNet::ScriptSendTextMessage(lua_State* state) {
    const int count = Args(state);
    if (count < 2) return 0;
    const bool reliable = Flag(state, 1);
    const Core::String text = CheckString(state, 2);
    // (reliable, text, group, notifySelf) or (reliable, text[, notifySelf]).
    if (count >= 4) return PushBool(state, SendTextMessage(reliable, text, GroupArgument(state, 3), Flag(state, 4)));
    return PushBool(state, SendTextMessage(reliable, text, count >= 3 && Flag(state, 3)));
}

int LudNet::ScriptSendTextMessageToPlayer(lua_State* state) {
    const int count = Args(state);
    if (count < 3) return 0;
    // The order is reliable, text, player and an optional notifySelf. The count is tested before
    // the flag is read, so three arguments mean false.
    return PushBool(state, SendTextMessageToPlayer(Flag(state, 1), CheckString(state, 2), PlayerArgument(state, 3),
                                                   count >= 4 && Flag(state, 4)));
}

int LudNet::ScriptQueryPlayer(lua_State* state) {
    if (Args(state) < 1) return 0;
    // lua_type looks at the actual type and does not convert. The number 7 is therefore looked up
    // as an id, while the string "7" is looked up as a name.
    if (lua_type(state, 1) == LUA_TNUMBER) return PushObjectOrNil(state, QueryPlayer(Int(state, 1)));
    return PushObjectOrNil(state, QueryPlayer(CheckString(state, 1)));
}

int LudNet::ScriptQueryGroup(lua_State* state) {
    const int count = Args(state);
    if (count < 1) return 0;
    // With one argument the owner is null; the same owner is passed on whether the group is sought
    // by id or by name.
    LudPlayer* owner = count >= 2 ? PlayerArgument(state, 2) : nullptr;
    if (lua_type(state, 1) == LUA_TNUMBER) return PushObjectOrNil(state, QueryGroup(Int(state, 1), owner));
    return PushObjectOrNil(state, QueryGroup(CheckString(state, 1), owner));
}

// Gives an array of player objects, or nil instead of an empty table when there are none, so a
// script must test the result before walking it.
int LudNet::ScriptGetSessionPlayers(lua_State* state) {
    const LudPlayerList players = GetSessionPlayers();
    if (players.empty()) {
        lua_pushnil(state);
        return 1;
    }
    lua_createtable(state, static_cast<int>(players.size()), 0);
    // Lua arrays start at 1, so two players end up under the keys 1 and 2.
    int key = 1;
    for (const Core::SmartPointer<LudPlayer>& player : players) {
        player->PushToLua(state);
        // After PushToLua the player is on top of the stack and the table just below it, hence -2.
        // lua_rawseti pops the player, which leaves the table on top for the next round and for
        // the return.
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

// This getter and the two below read no arguments, so they have no count to check.
int LudNet::ScriptGetSessionPlayersNumber(lua_State* state) { return PushNumber(state, GetSessionPlayersNumber()); }

int LudNet::ScriptGetLocalPlayer(lua_State* state) { return PushObjectOrNil(state, GetLocalPlayer()); }

int LudNet::ScriptGetBroadcastTimeOut(lua_State* state) { return PushNumber(state, GetBroadcastTimeOut()); }

// The class name selects the method table registered above; the getters below then answer from the
// m_value this object holds.
void LudBroadcastScriptObject::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "LudBroadcast"); }

int LudBroadcastScriptObject::ScriptGetNetworkID(lua_State* state) { return PushString(state, m_value.GetNetworkID()); }
int LudBroadcastScriptObject::ScriptGetHostName(lua_State* state) { return PushString(state, m_value.GetHostName()); }
int LudBroadcastScriptObject::ScriptGetSessionMaxPlayers(lua_State* state) {
    return PushNumber(state, m_value.GetSessionMaxPlayers());
}
int LudBroadcastScriptObject::ScriptGetSessionPlayersNumber(lua_State* state) {
    return PushNumber(state, m_value.GetSessionPlayersNumber());
}
int LudBroadcastScriptObject::ScriptIsPasswordProtected(lua_State* state) {
    return PushBool(state, m_value.IsPasswordProtected());
}

}  // namespace Ludora
