#pragma once
// Ludora::LudNet: the engine game's network layer, one per game. It owns the socket layer's manager,
// the running session (when there is one), the players, the groups, the networked objects and the
// sessions heard on the LAN. The game never starts a session itself (only scripts can), so in play it
// stays idle: every level builder asks it whether a network game runs before giving an object its
// collision and physics, and the frame step polls it twice per frame. Everything here runs on the
// main thread; the session's own threads reach it only through the messages that Update and
// JoinNetworkGame deliver.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Runtime.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Ludora_LudGroup.h"
#include "network/Ludora_LudPlayer.h"
#include "network/Ludora_NetGameLink.h"
#include "network/Ludora_NetObject.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Ludora_NetValues.h"
#include "network/Ludora_NetworkFile.h"
#include "network/Network_Engine.h"

namespace Ludora {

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

using NetObjectList = std::vector<Core::SmartPointer<NetObject>>;

// Answers of a join request, besides the new player's id.
enum JoinAnswer : int32_t {
    JoinSessionFull = -1,
    JoinWrongPassword = -2,
    JoinIdTaken = -3,
    JoinRefused = -4,
};

// The id of "All_Players" on every machine.
constexpr int32_t kAllPlayersGroupId = 1;

// Socket slots of the game's sessions (besides the socket layer's own 0, 1 and 2).
constexpr int32_t kClientStreamSlot = 3;
constexpr int32_t kServerDatagramSlot = 4;
constexpr int32_t kClientDatagramSlot = 5;

class LudNet : public Core::Object {
public:
    // Heard sessions kept at most.
    static constexpr std::size_t kMaximumHeardSessions = 64;
    // Groups one client may have mirrored on the server.
    static constexpr int32_t kMaximumGroupsPerOwner = 16;
    // Networked objects one list message may announce.
    static constexpr int32_t kMaximumListedObjects = 4096;
    // Accepted connections beyond the session's capacity that may wait for their join's answer.
    static constexpr int32_t kSpareConnections = 2;
    // A connection that has not joined by then is dropped.
    static constexpr int32_t kJoinWithinMs = 5000;
    // Connections from one address that may wait to join at once; one more is closed at once, so
    // that an address that opens connections without end costs no more than their accepts, while a
    // few machines behind one address can still ask together. However many addresses hold waiting
    // connections, a guest that connects and asks gets in while there is a place: when the
    // connections are all held, its connection takes the place of the oldest one that has sent
    // nothing (Network::ConnectionPolicy::silentMakeRoom).
    static constexpr int32_t kUnjoinedPerAddress = kSpareConnections + 1;
    // Wrong passwords in a row from one address after which it is refused, password unread, for a
    // pause: the first one this long, then twice as long each time up to the longest. An address
    // that gave none for kPasswordForgetMs after its pause starts afresh.
    static constexpr int32_t kPasswordTries = 3;
    static constexpr int32_t kPasswordPauseFirstMs = 1000;
    static constexpr int32_t kPasswordPauseLongestMs = 60000;
    static constexpr int32_t kPasswordForgetMs = 60000;
    // Addresses whose guesses are counted at most.
    static constexpr std::size_t kMaximumGuardedAddresses = 256;

    // The clock is what the layer and its sessions decide by (the pauses of wrong passwords, the
    // join's wait and expiry, ping times); the game's is the steady clock, a test's may stand still.
    // It must outlive the layer. The send rate and the age of heard sessions go by the frame times
    // Update is handed.
    explicit LudNet(const Core::Clock& clock = Core::SteadyClock());
    LudNet(const LudNet&) = delete;
    LudNet& operator=(const LudNet&) = delete;
    // Destroys the session without sending anything or telling the game.
    ~LudNet() override;

    void PushToLua(lua_State* state) override;
    // What the layer needs of its game; null for none.
    void SetGameLink(NetGameLink* link) { m_link = link; }

    // ---- Sessions and players.

    // Opens a session as server or client and makes this object the one whose session runs (only one
    // runs in the process at a time). Nothing of an earlier session carries over: no player, group,
    // heard session or networked object. A client listens for announcements on the broadcast port.
    // sendsPerSecond 0 counts as 1.
    bool Start(bool isServer, NetMessageCallback callback, const Core::String& sessionName,
               const Core::String& password, int32_t dispatchMs, int32_t idleDispatchMs, int32_t sendsPerSecond,
               uint16_t broadcastPort, uint16_t tcpPort);
    // Server: listens, opens the datagram socket, announces the session every interval and makes the
    // host player. Once per session.
    bool Host(const Core::String& playerName, int32_t maxPlayers, int32_t broadcastDestination,
              float broadcastInterval);
    // Client: connects to the server, asks to join and waits (at most a few seconds) for the answer.
    // A refused or failed join leaves the client as it was before, ready to try again.
    bool JoinNetworkGame(const Core::String& playerName, const Network::Address& server,
                         const Core::String& password);
    // Ends the session and tells the game nothing: the session closes, the prototypes and the networked
    // objects are dropped (a client's copies leave their layers). The players, the groups and the
    // session flags stay as they are until the next Start clears them. Asked for by the game from
    // inside one of this layer's calls to it, the session ends once that call has returned. False when
    // no session runs here.
    bool NetworkShutdown();
    // Reopens the announcement listener on the broadcast port.
    bool ListenForBroadcasts();

    // One message to the members of a group (null: every player) on a server, to the server on a
    // client; reliable over TCP, else over UDP. True when every send went out.
    bool SendMessage(int32_t type, const void* data, int32_t length, LudGroup* group, bool reliable);
    bool SendToPlayer(int32_t type, const void* data, int32_t length, LudPlayer* player, bool reliable);

    bool IsNetworkGame() const { return m_state.IsNetworkGame(); }
    bool IsServer() const { return m_state.isServer; }
    LudPlayer* GetLocalPlayer() const { return m_state.localPlayer.Get(); }
    const NetSessionState& GetSessionState() const { return m_state; }
    // The member of "All_Players" with that id, or null.
    LudPlayer* GetPlayer(int32_t id) const;
    LudPlayer* QueryPlayer(int32_t id) const { return GetPlayer(id); }
    LudPlayer* QueryPlayer(const Core::String& name) const;
    LudPlayerList GetSessionPlayers() const { return m_allPlayers->GetPlayers(); }
    int32_t GetSessionPlayersNumber() const { return m_allPlayers->GetSize(); }
    LudGroup* GetAllPlayers() const { return m_allPlayers.Get(); }
    // The devices that drive a player's objects: the application's for the server's own player, the
    // network's copies for the others.
    Input::Keyboard* GetPlayerKeyboard(const LudPlayer& player) const;
    Input::Mouse* GetPlayerMouse(const LudPlayer& player) const;
    const Network::Address& GetSessionAddress() const { return m_sessionAddress; }

    // Seconds after which a session not heard again is forgotten.
    float GetBroadcastTimeOut() const { return m_broadcastTimeOut; }
    const std::vector<LudBroadcast>& GetBroadcasts() const { return m_broadcasts; }
    // The name of the game on the network: announced by a host, compared by the game's session list.
    const Core::String& GetNetworkID() const { return m_networkId; }
    void SetNetworkID(const Core::String& id) { m_networkId = id; }

    // Per frame, in this order, after the physics post-collision pass. UpdatePlayerInputs clears the
    // key states the network set on the remote players' keyboards last frame; Update ages the heard
    // sessions, measures pings, delivers the session's messages and, at the send rate, sends the
    // level, the objects' states (server) or this machine's input (client).
    void UpdatePlayerInputs(float dt);
    void Update(float dt);
    // Milliseconds the last Update spent delivering the session's messages: the dispatch's budget, and
    // the last message it began within that budget.
    double GetLastDispatchMs() const { return m_lastDispatchMs; }

    // ---- Networked objects.

    // Registers the prototype copies of a network class name are cloned from; false when that name
    // has one already.
    bool AddBaseNetObject(NetObject* object, const Core::String& className);
    NetObject* FindBaseNetObject(const Core::String& className) const;
    void ClearBaseNetObjects() { m_baseNetObjects.clear(); }
    // Server: gives the object its network id (owner: the given player, else this machine's) and tells
    // every client to build a copy in the layer of that index. False on a client, for an object added
    // already, and without a hosted session.
    bool AddNetObject(NetObject* object, int32_t layerIndex, LudPlayer* owner);
    // Announces a removal; a server also drops the object (and answers true).
    bool RemoveNetObject(NetObject* object);
    void RemoveNetObjectsControlledBy(LudPlayer* player);
    // Client, once its session ended: every copy leaves its layer.
    void RemoveAllNetObjects();
    NetObject* FindNetObject(int32_t ownerId, int32_t objectId) const;
    bool AddToNetObjects(NetObject* object);
    bool DropNetObject(NetObject* object);
    const NetObjectList& GetNetObjects() const { return m_netObjects; }

    // ---- Groups and text.

    // Server: registers the group. Client: makes this machine's player its owner and mirrors it on the
    // server (a group needs members). False without a session one has joined or hosted.
    bool CreateGroup(LudGroup* group);
    bool DestroyGroup(LudGroup* group);
    // The first group with that id (or name) whose owner is none or the given player (null: this
    // machine's).
    LudGroup* QueryGroup(int32_t id, LudPlayer* owner = nullptr) const;
    LudGroup* QueryGroup(const Core::String& name, LudPlayer* owner = nullptr) const;
    const std::vector<Core::SmartPointer<LudGroup>>& GetGroups() const { return m_groups; }
    // To every player, to a group's members or to one player; with notifySelf this machine's game
    // hears its own message too.
    bool SendTextMessage(bool reliable, const Core::String& text, bool notifySelf);
    bool SendTextMessage(bool reliable, const Core::String& text, LudGroup* group, bool notifySelf);
    bool SendTextMessageToPlayer(bool reliable, const Core::String& text, LudPlayer* player, bool notifySelf);

    Network::Lud_Session* GetSession() const { return m_session; }
    // The object whose session runs, or null.
    static LudNet* GetActiveManager();

    // ---- Script methods of the class "LudNet".
    int ScriptAddBaseNetObject(lua_State* state);
    int ScriptRemoveNetObjectsControlledBy(lua_State* state);
    int ScriptCreateGroup(lua_State* state);
    int ScriptDestroyGroup(lua_State* state);
    int ScriptSendTextMessage(lua_State* state);
    int ScriptSendTextMessageToPlayer(lua_State* state);
    int ScriptQueryPlayer(lua_State* state);
    int ScriptQueryGroup(lua_State* state);
    int ScriptGetSessionPlayers(lua_State* state);
    int ScriptGetSessionPlayersNumber(lua_State* state);
    int ScriptGetLocalPlayer(lua_State* state);
    int ScriptGetBroadcastTimeOut(lua_State* state);

private:
    // Sets a session's state without peers and hands the message handlers what a fuzzer makes up.
    friend class LudNetFuzzAccess;
    // Hosts on an address of the test's choosing, with no announcement on the LAN.
    friend class LudNetTestAccess;

    // Times are in milliseconds of the layer's clock.
    struct PingRecord {
        int32_t playerId;
        double sentAtMs;
    };
    // The wrong passwords of one IPv4 address.
    struct PasswordGuard {
        uint32_t address;
        int32_t wrongInRow;
        int32_t pauseMs;
        double pausedUntilMs;
        double lastTryMs;
    };

    // Message handling (Ludora_LudNetMessages.cpp).
    bool OnServerMessage(Network::SocketMessage& message);
    bool OnClientMessage(Network::SocketMessage& message);
    void HandleServerFrame(Network::SocketMessage& message);
    void HandleClientFrame(Network::SocketMessage& message);
    // Whether a frame of this type may come on this slot from this address to this side.
    bool IsAllowed(const Network::SocketMessage& message, bool server) const;
    void HandleJoinRequest(Network::SocketMessage& message);
    // Whether the request's password opens the session; counts the wrong ones of its address, and
    // refuses a paused address without looking at the password.
    bool PasswordAdmits(const Network::Address& from, const NetProtocol::Bytes& password);
    PasswordGuard& GuardOf(uint32_t address, double nowMs);
    void HandleJoinReply(const Network::SocketMessage& message);
    void HandleGroupCreate(LudPlayer& sender, const Network::SocketMessage& message);
    void HandleRelay(LudPlayer& sender, const Network::SocketMessage& message, bool server);
    void HandleSessionInfo(const Network::SocketMessage& message);

    // Players (Ludora_LudNet.cpp).
    // A server's sockets for players: the listener at that address, with its connection policy made
    // for maxPlayers, and the datagram socket at the same endpoint. False, and nothing left open, when
    // either fails.
    bool OpenServerSockets(const Network::Address& listening, int32_t maxPlayers);
    // The datagram slot and a stream, opened by openStream at the address it is handed, on one port
    // of `at`: the peer knows a member's datagrams by the endpoint of its stream. Without a port the
    // system chooses one, which is free only for the kind of socket it was chosen for: the datagram
    // socket takes it first and the stream binds the same one, another being tried while a stream
    // holds it. False, and nothing left open, when no pair opens.
    bool OpenOnOnePort(int32_t datagramSlot, const Network::Address& at,
                       const std::function<bool(const Network::Address&)>& openStream);
    // The session is hosted: the game hears so and the host player, this machine's, joins it.
    void BecomeHost(const Core::String& playerName);
    static int32_t NextPlayerId();
    void ResetSessionState();
    bool OnPlayerJoined(LudPlayer* player);
    // The player leaves every group: the mirrors of its own groups go with it, and so does a group it
    // leaves empty.
    bool OnPlayerLeft(LudPlayer* player);
    void RemoveFromGroups(int32_t playerId);
    bool SendPlayerList(LudPlayer* newPlayer);
    void EndJoinedSession();
    void EndHostedSession();
    void SendPings();
    void ReplyToPing();
    void UpdatePingTime(LudPlayer& player);
    void RefreshBroadcast();
    NetProtocol::Bytes BuildSessionInfo(int32_t players) const;
    void AgeBroadcasts(float dt);
    void UpdateBroadcastList(const LudBroadcast& heard);
    // Closes and destroys the session; nothing it delivers while closing reaches the game.
    void DestroySession();
    void RunPendingShutdown();
    // The game's callback, when one is installed; its answer (false without one).
    bool Notify(NetMessage& message);
    bool NotifyJoinRequest(LudPlayer* player);
    bool SendOn(int32_t slot, int32_t type, const void* data, int32_t length, const Network::Address& to);
    bool IsSessionRunning() const { return m_session && m_state.localPlayer && (m_state.hosted || m_state.joined); }

    // Objects and input (Ludora_LudNetObjects.cpp).
    // The class names a peer may have this machine create: those of the registered prototypes.
    NetworkFile::ClassFilter NetworkedClasses() const;
    void SendLevelAndObjects();
    void SendInput();
    void SendObjectList(LudPlayer* player);
    // One creation entry of message 7 or 13; false when the rest of the stream cannot be read.
    bool CreateFromEntry(NetworkFile& file);
    void ReceiveObjectCreate(const Network::SocketMessage& message);
    void ReceiveObjectList(const Network::SocketMessage& message);
    void ReceiveObjectSync(const Network::SocketMessage& message);
    void ReceiveObjectRemove(LudPlayer* sender, const Network::SocketMessage& message);

    // Groups and text (Ludora_LudNetGroups.cpp).
    bool SendText(bool reliable, const Core::String& text, int32_t groupId, LudGroup* group, LudPlayer* player,
                  bool notifySelf);

    const Core::Clock& m_clock;
    Network::Lud_Network_Manager m_manager;
    Network::Lud_Session* m_session = nullptr;
    NetMessageCallback m_callback = nullptr;
    NetGameLink* m_link = nullptr;
    int32_t m_idleDispatchMs = 0;
    int32_t m_dispatchMs = 0;
    NetSessionState m_state;
    uint16_t m_broadcastPort = 0;
    uint16_t m_tcpPort = 0;
    int32_t m_broadcastDestination = 0;
    float m_broadcastInterval = 0.0f;
    int32_t m_maxPlayers = 0;
    int32_t m_sendsPerSecond = 1;
    float m_sendInterval = 0.0f;
    float m_sendAccumulator = 0.0f;
    double m_lastDispatchMs = 0.0;
    std::vector<LudBroadcast> m_broadcasts;
    float m_broadcastTimeOut = 0.5f;
    Core::SmartPointer<LudGroup> m_allPlayers;
    std::vector<Core::SmartPointer<LudGroup>> m_groups;
    Network::Address m_sessionAddress;
    NetObjectList m_netObjects;
    NetObjectList m_baseNetObjects;
    Core::String m_networkId;
    Core::String m_sessionName;
    std::vector<PingRecord> m_pingRecords;
    std::vector<PasswordGuard> m_passwordGuards;
    // Client: the record of its connection to the server.
    uint32_t m_serverStreamId = 0;
    // The session is being closed: what it delivers now is not handled.
    bool m_closing = false;
    // Calls into the game in progress, and a shutdown the game asked for during one.
    int m_callbackDepth = 0;
    bool m_shutdownPending = false;
};

}  // namespace Ludora
