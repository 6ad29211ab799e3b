#pragma once
// Ludora::LudBroadcastScriptObject: a heard session as a script holds it, a copy made when the script
// asked for it (a session heard is a plain value, rebuilt every frame).

#include <lua5.1/lua.hpp>

#include "core/Core_Object.h"
#include "network/Ludora_NetValues.h"

namespace Ludora {

class LudBroadcastScriptObject : public Core::Object {
public:
    explicit LudBroadcastScriptObject(const LudBroadcast& value) : m_value(value) {}

    void PushToLua(lua_State* state) override;
    const LudBroadcast& GetValue() const { return m_value; }

    // Methods of the script class "LudBroadcast".
    int ScriptGetNetworkID(lua_State* state);
    int ScriptGetHostName(lua_State* state);
    int ScriptGetSessionMaxPlayers(lua_State* state);
    int ScriptGetSessionPlayersNumber(lua_State* state);
    int ScriptIsPasswordProtected(lua_State* state);

private:
    LudBroadcast m_value;
};

}  // namespace Ludora
