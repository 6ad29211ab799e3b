#pragma once
// Ludora::LudGroup: a named set of players of a network game that messages can be sent to, with the
// player that made it. The group holds a reference to each of its players and to its owner.

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Ludora_LudPlayer.h"

namespace Ludora {

class LudGroup : public Core::Object {
public:
    LudGroup(const Core::String& name, int32_t id, LudPlayer* owner);
    ~LudGroup() override;

    void PushToLua(lua_State* state) override;

    const Core::String& GetName() const { return m_name; }
    int32_t GetID() const { return m_id; }
    LudPlayer* GetOwner() const { return m_owner.Get(); }
    // A player is in a group at most once; false for null or one already in it.
    bool AddPlayer(LudPlayer* player);
    // False when the player was not in the group.
    bool RemovePlayer(LudPlayer* player);
    bool QueryPlayer(const LudPlayer* player) const;
    int32_t GetSize() const { return static_cast<int32_t>(m_players.size()); }

    // Methods of the script class "LudGroup".
    int ScriptGetName(lua_State* state);
    int ScriptGetID(lua_State* state);
    int ScriptGetOwner(lua_State* state);
    int ScriptAddPlayer(lua_State* state);
    int ScriptRemovePlayer(lua_State* state);
    int ScriptQueryPlayer(lua_State* state);
    int ScriptGetSize(lua_State* state);

private:
    Core::String m_name;
    int32_t m_id;
    Core::SmartPointer<LudPlayer> m_owner;
    std::vector<Core::SmartPointer<LudPlayer>> m_players;
};

}  // namespace Ludora
