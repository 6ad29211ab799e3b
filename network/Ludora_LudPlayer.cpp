#include "network/Ludora_LudPlayer.h"

#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptClass.h"

namespace Ludora {

namespace {

const ScriptMethod<LudPlayer> kLudPlayerMethods[] = {
    {"GetName", &LudPlayer::ScriptGetName},
    {"IsLocal", &LudPlayer::ScriptIsLocal},
    {"IsHost", &LudPlayer::ScriptIsHost},
    {"GetID", &LudPlayer::ScriptGetID},
    {"GetPingTime", &LudPlayer::ScriptGetPingTime},
    {nullptr, nullptr},
};

const ScriptRegistration s_ludPlayerScript([](lua_State* state) {
    RegisterScriptClass(state, "LudPlayer", kLudPlayerMethods);
});

}  // namespace

LudPlayer::LudPlayer(const Core::String& name, int32_t id, bool local, bool host)
    : m_name(name), m_id(id), m_local(local), m_host(host) {}

LudPlayer::~LudPlayer() = default;

void LudPlayer::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "LudPlayer"); }

int LudPlayer::ScriptGetName(lua_State* state) {
    lua_pushlstring(state, m_name.data(), m_name.size());
    return 1;
}

int LudPlayer::ScriptIsLocal(lua_State* state) {
    lua_pushboolean(state, m_local ? 1 : 0);
    return 1;
}

int LudPlayer::ScriptIsHost(lua_State* state) {
    lua_pushboolean(state, m_host ? 1 : 0);
    return 1;
}

int LudPlayer::ScriptGetID(lua_State* state) {
    lua_pushnumber(state, m_id);
    return 1;
}

int LudPlayer::ScriptGetPingTime(lua_State* state) {
    lua_pushnumber(state, m_pingTime);
    return 1;
}

}  // namespace Ludora
