#pragma once
// Ludora::LudNet: the engine game's network layer, one per game. It owns the socket layer's manager,
// the running session (when there is one), the players, the groups, the networked objects and the
// sessions heard on the LAN. The game never starts a session itself (only scripts can), so in play it
// stays idle: every level builder asks it whether a network game runs before giving an object its
// collision and physics, and the frame step polls it twice per frame. Everything here runs on the
// main thread; the session's own threads reach it only through the messages that Update and
// JoinNetworkGame deliver.

#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Ludora_LudGroup.h"
#include "network/Ludora_LudPlayer.h"
#include "network/Ludora_NetValues.h"
#include "network/Network_Engine.h"

namespace Ludora {

class GameObject;

// Whether a network game runs on this machine and whether this machine serves it. Only the server of
// a network game, or a machine that runs none, simulates collision and physics.
struct NetSessionState {
    // This machine started its session as the server.
    bool isServer = false;
    // Server: hosting has completed.
    bool hosted = false;
    // Client: the server has accepted this machine.
    bool joined = false;
    // The player of this machine while it takes part in a session.
    Core::SmartPointer<LudPlayer> localPlayer;

    bool IsNetworkGame() const { return localPlayer && (isServer ? hosted : joined); }
};

class LudNet {
public:
    // Heard sessions kept at most.
    static constexpr std::size_t kMaximumHeardSessions = 64;

    LudNet();
    LudNet(const LudNet&) = delete;
    LudNet& operator=(const LudNet&) = delete;
    // Destroys the session without sending anything or telling the game.
    ~LudNet();

    // Opens a session as server or client and makes this object the one whose session runs (only one
    // runs in the process at a time). A client listens for announcements on the broadcast port.
    // sendsPerSecond 0 counts as 1.
    bool Start(bool isServer, NetMessageCallback callback, const Core::String& sessionName,
               const Core::String& password, int32_t dispatchMs, int32_t idleDispatchMs, int32_t sendsPerSecond,
               uint16_t broadcastPort, uint16_t tcpPort);
    // Hosting is not offered yet: a session started as server stays unhosted.
    bool Host(const Core::String& playerName, int32_t maxPlayers, int32_t broadcastDestination,
              float broadcastInterval) {
        (void)playerName, (void)maxPlayers, (void)broadcastDestination, (void)broadcastInterval;
        return false;
    }
    // Ends the session; false when none runs here.
    bool NetworkShutdown();
    // Reopens the announcement listener on the broadcast port.
    bool ListenForBroadcasts();

    bool IsNetworkGame() const { return m_state.IsNetworkGame(); }
    bool IsServer() const { return m_state.isServer; }
    LudPlayer* GetLocalPlayer() const { return m_state.localPlayer.Get(); }
    const NetSessionState& GetSessionState() const { return m_state; }
    // The member of "All_Players" with that id, or null.
    LudPlayer* GetPlayer(int32_t id) const;
    LudGroup* GetAllPlayers() const { return m_allPlayers.Get(); }
    const std::vector<Core::SmartPointer<LudGroup>>& GetGroups() const { return m_groups; }

    // Seconds after which a session not heard again is forgotten.
    float GetBroadcastTimeOut() const { return m_broadcastTimeOut; }
    const std::vector<LudBroadcast>& GetBroadcasts() const { return m_broadcasts; }
    // The name of the game on the network: announced by a host, compared by the game's session list.
    const Core::String& GetNetworkID() const { return m_networkId; }
    void SetNetworkID(const Core::String& id) { m_networkId = id; }

    // Per frame, in this order, after the physics post-collision pass. UpdatePlayerInputs clears the
    // key states the network set on the remote players' keyboards last frame.
    void UpdatePlayerInputs(float dt);
    void Update(float dt);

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

    Network::Lud_Session* GetSession() const { return m_session; }
    // The object whose session runs, or null.
    static LudNet* GetActiveManager();

private:
    bool OnServerMessage(Network::SocketMessage& message);
    bool OnClientMessage(Network::SocketMessage& message);
    void AgeBroadcasts(float dt);
    void UpdateBroadcastList(const LudBroadcast& heard);
    // Closes and destroys the session; nothing it delivers while closing reaches the game.
    void DestroySession();

    Network::Lud_Network_Manager m_manager;
    Network::Lud_Session* m_session = nullptr;
    NetMessageCallback m_callback = nullptr;
    int32_t m_idleDispatchMs = 0;
    int32_t m_dispatchMs = 0;
    NetSessionState m_state;
    uint16_t m_broadcastPort = 0;
    uint16_t m_tcpPort = 0;
    int32_t m_sendsPerSecond = 1;
    float m_sendInterval = 0.0f;
    float m_sendAccumulator = 0.0f;
    std::vector<LudBroadcast> m_broadcasts;
    float m_broadcastTimeOut = 0.5f;
    Core::SmartPointer<LudGroup> m_allPlayers;
    std::vector<Core::SmartPointer<LudGroup>> m_groups;
    Network::Address m_sessionAddress;
    Core::String m_networkId;
    // The session is being closed: what it delivers now is not handled.
    bool m_closing = false;
};

}  // namespace Ludora
