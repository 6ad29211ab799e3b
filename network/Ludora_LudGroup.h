#pragma once
// Ludora::LudGroup: a named set of players that messages can be addressed to, kept in ascending id
// order, with the player that made it (none for a group every player may address). "All_Players",
// made first, holds every player of the session.

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Ludora_LiveCount.h"
#include "network/Ludora_LudPlayer.h"
#include "network/Network_Address.h"

namespace Ludora {

using LudPlayerList = std::vector<Core::SmartPointer<LudPlayer>>;

class LudGroup : public Core::Object {
public:
    // The id is the next of the process-wide group counter (first id 1, never reset).
    LudGroup(const Core::String& name, LudPlayer* owner);
    ~LudGroup() override;

    void PushToLua(lua_State* state) override;
    // The number of players.
    int GetClassSize() const override { return GetSize(); }

    const Core::String& GetName() const { return m_name; }
    int32_t GetID() const { return m_id; }
    // A server's mirror of a client's group takes the client's numbering.
    void SetID(int32_t id) { m_id = id; }
    LudPlayer* GetOwner() const { return m_owner.Get(); }
    void SetOwner(LudPlayer* owner) { m_owner = owner; }

    // False for null or when a member already has the player's id.
    bool AddPlayer(LudPlayer* player);
    // The first member with that id (or name); false when there is none.
    bool RemovePlayer(int32_t id);
    bool RemovePlayer(const Core::String& name);
    LudPlayer* QueryPlayer(int32_t id) const;
    LudPlayer* QueryPlayer(const Core::String& name) const;
    // The first member with the same port and IPv4 address.
    LudPlayer* FindPlayerByAddress(const Network::Address& address) const;
    int32_t GetSize() const { return static_cast<int32_t>(m_players.size()); }
    // A copy, to walk while sending or calling out.
    LudPlayerList GetPlayers() const { return m_players; }
    void Clear() { m_players.clear(); }
    // Again in ascending id order after a member's id changed.
    void SortById();
    // Groups alive in this process.
    static int32_t GetLiveCount() { return LiveCount<LudGroup>::Get(); }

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
    LudPlayerList m_players;
    LiveCount<LudGroup> m_live;
};

}  // namespace Ludora
