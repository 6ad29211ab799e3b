// The script class "LudPlayer".
#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "network/Ludora_LudPlayer.h"

namespace Ludora {

namespace {

using ScriptArgs::PushBool, ScriptArgs::PushNumber, ScriptArgs::PushString;

// Every entry is a getter, so scripts can read a player through this table but not change it. The
// closing pair of nulls stays last.
const ScriptMethod<LudPlayer> kLudPlayerMethods[] = {
    {"GetName", &LudPlayer::ScriptGetName},
    {"IsLocal", &LudPlayer::ScriptIsLocal},
    {"IsHost", &LudPlayer::ScriptIsHost},
    {"GetID", &LudPlayer::ScriptGetID},
    {"GetPingTime", &LudPlayer::ScriptGetPingTime},
    {nullptr, nullptr},
};

// The class name must equal the one in LudPlayer::PushToLua and the one that LudNet's script
// methods check their player arguments against.
const ScriptRegistration s_ludPlayerScript([](lua_State* state) {
    RegisterScriptClass(state, "LudPlayer", kLudPlayerMethods);
});

}  // namespace

int LudPlayer::ScriptGetName(lua_State* state) { return PushString(state, m_name); }
int LudPlayer::ScriptIsLocal(lua_State* state) { return PushBool(state, m_local); }
int LudPlayer::ScriptIsHost(lua_State* state) { return PushBool(state, m_host); }
// Gives 0 for a player that has no id yet.
int LudPlayer::ScriptGetID(lua_State* state) { return PushNumber(state, m_id); }
// Also 0 until a first ping time has been set.
int LudPlayer::ScriptGetPingTime(lua_State* state) { return PushNumber(state, m_pingTime); }

}  // namespace Ludora
