#pragma once
// The game's network manager as a local game sees it: no socket is ever opened and every query
// answers as for a game played on this machine alone (no session, not a server, no players, no
// networked objects). The frame step still polls it each frame.

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

namespace Ludora {

class GameObject;
class LudPlayer;
class LudGroup;

// A networked object's identity: the owning player's id and the object's own id.
class NetObjectID : public Core::Object {
public:
    NetObjectID(int32_t owner, int32_t id) : m_owner(owner), m_id(id) {}
    int32_t GetOwner() const { return m_owner; }
    int32_t GetID() const { return m_id; }

private:
    int32_t m_owner;
    int32_t m_id;
};

// An advertised session as received from its host.
class LudBroadcast {
public:
    const Core::String& GetHostName() const { return m_hostName; }
    const Core::String& GetNetworkName() const { return m_networkName; }
    int32_t GetNetworkID() const { return m_networkId; }
    const Core::String& GetAddress() const { return m_address; }
    bool operator==(const LudBroadcast& other) const { return m_networkId == other.m_networkId; }

private:
    Core::String m_hostName;
    Core::String m_networkName;
    int32_t m_networkId = 0;
    Core::String m_address;
};

// What the manager hands to the game's message callback.
class NetMessage {
public:
    explicit NetMessage(int32_t kind) : m_kind(kind) {}
    virtual ~NetMessage() = default;
    int32_t GetKind() const { return m_kind; }

private:
    int32_t m_kind;
};

// Kinds 0 to 8 of the messages the game's callback handles.
using NetMessageCallback = bool (*)(NetMessage* message);

class LudComponentManager : public Core::Object {};

class LudNet {
public:
    LudNet() = default;
    LudNet(const LudNet&) = delete;
    LudNet& operator=(const LudNet&) = delete;
    ~LudNet() = default;

    // A local game opens nothing: the session operations refuse.
    bool Start(bool isServer, NetMessageCallback callback, const Core::String& networkName,
               const Core::String& password, int32_t dispatchMs, int32_t idleDispatchMs, int32_t sendsPerSecond,
               int32_t broadcastPort, int32_t tcpPort);
    bool Host(const Core::String& playerName, int32_t number, int32_t broadcastKind, float broadcastInterval);
    bool JoinNetworkGame(const Core::String& playerName, const Core::String& address, const Core::String& password);
    bool NetworkShutdown() { return false; }
    void ListenForBroadcasts() {}

    bool IsNetworkGame() const { return false; }
    bool IsServer() const { return false; }

    void UpdatePlayerInputs(float dt) { (void)dt; }
    void Update(float dt) { (void)dt; }

    void ClearBaseNetObjects() {}
    GameObject* FindBaseNetObject(const Core::String& name) const {
        (void)name;
        return nullptr;
    }
    void RemoveAllNetObjects() {}
    bool AddNetObject(GameObject* object, int32_t layerIndex, LudPlayer* owner) {
        (void)object, (void)layerIndex, (void)owner;
        return false;
    }
    bool RemoveNetObject(GameObject* object) {
        (void)object;
        return false;
    }
    bool SendMessage(int32_t type, const void* data, int32_t length, LudGroup* group, bool reliable) {
        (void)type, (void)data, (void)length, (void)group, (void)reliable;
        return false;
    }
    LudPlayer* GetLocalPlayer() const { return nullptr; }
    // The id of this machine's player (0 before a network game).
    int32_t GetLocalPlayerId() const { return 0; }
    LudPlayer* GetPlayer(int32_t id) const {
        (void)id;
        return nullptr;
    }

    void SetNetworkName(const Core::String& name) { m_networkName = name; }
    const Core::String& GetNetworkName() const { return m_networkName; }
    const std::vector<LudBroadcast>& GetBroadcasts() const { return m_broadcasts; }

private:
    Core::String m_networkName;
    std::vector<LudBroadcast> m_broadcasts;
};

}  // namespace Ludora
