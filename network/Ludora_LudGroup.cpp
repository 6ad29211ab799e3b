#include "network/Ludora_LudGroup.h"

#include <algorithm>

#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptClass.h"

namespace Ludora {

namespace {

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

const ScriptRegistration s_ludGroupScript([](lua_State* state) {
    RegisterScriptClass(state, "LudGroup", kLudGroupMethods);
});

int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

}  // namespace

LudGroup::LudGroup(const Core::String& name, int32_t id, LudPlayer* owner) : m_name(name), m_id(id), m_owner(owner) {}

LudGroup::~LudGroup() = default;

void LudGroup::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "LudGroup"); }

bool LudGroup::AddPlayer(LudPlayer* player) {
    if (!player || QueryPlayer(player)) return false;
    m_players.emplace_back(player);
    return true;
}

bool LudGroup::RemovePlayer(LudPlayer* player) {
    const auto found = std::find_if(m_players.begin(), m_players.end(),
                                    [player](const Core::SmartPointer<LudPlayer>& p) { return p.Get() == player; });
    if (found == m_players.end()) return false;
    m_players.erase(found);
    return true;
}

bool LudGroup::QueryPlayer(const LudPlayer* player) const {
    return player && std::any_of(m_players.begin(), m_players.end(),
                                 [player](const Core::SmartPointer<LudPlayer>& p) { return p.Get() == player; });
}

int LudGroup::ScriptGetName(lua_State* state) {
    lua_pushlstring(state, m_name.data(), m_name.size());
    return 1;
}

int LudGroup::ScriptGetID(lua_State* state) {
    lua_pushnumber(state, m_id);
    return 1;
}

int LudGroup::ScriptGetOwner(lua_State* state) {
    if (!m_owner) return 0;
    m_owner->PushToLua(state);
    return 1;
}

int LudGroup::ScriptAddPlayer(lua_State* state) {
    if (lua_gettop(state) < 1) return 0;
    return PushBool(state, AddPlayer(CheckScriptObject<LudPlayer>(state, 1, "LudPlayer")));
}

int LudGroup::ScriptRemovePlayer(lua_State* state) {
    if (lua_gettop(state) < 1) return 0;
    return PushBool(state, RemovePlayer(CheckScriptObject<LudPlayer>(state, 1, "LudPlayer")));
}

int LudGroup::ScriptQueryPlayer(lua_State* state) {
    if (lua_gettop(state) < 1) return 0;
    return PushBool(state, QueryPlayer(CheckScriptObject<LudPlayer>(state, 1, "LudPlayer")));
}

int LudGroup::ScriptGetSize(lua_State* state) {
    lua_pushnumber(state, GetSize());
    return 1;
}

}  // namespace Ludora
