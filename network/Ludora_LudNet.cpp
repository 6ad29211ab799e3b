// The session side of the network layer: starting, hosting, joining and ending a session, the players
// on every machine, routing messages, pings and the list of sessions heard on the LAN.
#include "network/Ludora_LudNet.h"

#include <sys/socket.h>

#include <algorithm>

#include "core/Core_Runtime.h"
#include "platform/Internal_Keyboard.h"
#include "platform/Internal_Mouse.h"

namespace Ludora {

namespace {

// The object whose session runs; one session at a time in the process.
LudNet* g_activeManager = nullptr;
// Player ids count from 1 and are never reset.
int32_t g_playerCounter = 0;

// The engine's settings of its sessions: every callback runs on the main thread inside Update.
constexpr int32_t kSessionPriority = 0;
constexpr Network::SessionSettings kSettings{.priority = kSessionPriority, .pollMs = 1};
// The streams of reliable messages: read by the I/O thread, their sends queued for it.
constexpr int32_t kReliableSlotMode = Network::kModeReadByIoThread | Network::kModeQueuedSends;
// Ports the system chooses for a datagram socket that a stream is tried on before giving up: a
// machine would need nearly all of its ports held for streams for them all to be taken.
constexpr int kPortTries = 64;

}  // namespace

LudNet* LudNet::GetActiveManager() { return g_activeManager; }

int32_t LudNet::NextPlayerId() { return ++g_playerCounter; }

LudNet::LudNet(const Core::Clock& clock) : m_clock(clock), m_manager(clock) {
    m_manager.Initialize();
    // Every machine addresses it as group 1, whatever else its process made before.
    m_allPlayers = LUD_NEW LudGroup("All_Players", nullptr);
    m_allPlayers->SetID(kAllPlayersGroupId);
    m_groups.push_back(m_allPlayers);
}

LudNet::~LudNet() {
    m_closing = true;
    m_manager.DestroyAllSessions();
    m_session = nullptr;
    m_groups.clear();
    if (g_activeManager == this) g_activeManager = nullptr;
}

void LudNet::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "LudNet"); }

// ---- Starting and ending.

bool LudNet::Start(bool isServer, NetMessageCallback callback, const Core::String& sessionName,
                   const Core::String& password, int32_t dispatchMs, int32_t idleDispatchMs, int32_t sendsPerSecond,
                   uint16_t broadcastPort, uint16_t tcpPort) {
    if (g_activeManager) return false;
    g_activeManager = this;
    Network::Lud_Session::Callback handler;
    if (isServer) {
        handler = [this](Network::SocketMessage& message) { return OnServerMessage(message); };
        m_session = m_manager.CreateSession(sessionName, password, !password.empty(), std::move(handler), kSettings);
    } else {
        handler = [this](Network::SocketMessage& message) { return OnClientMessage(message); };
        m_session = m_manager.CreateSession(sessionName, Core::String(), false, std::move(handler), kSettings);
    }
    if (!m_session) {
        g_activeManager = nullptr;
        return false;
    }
    // Nothing of an earlier session carries over.
    ResetSessionState();
    m_callback = callback;
    m_sessionName = sessionName;
    m_broadcastPort = broadcastPort;
    m_tcpPort = tcpPort;
    if (!isServer && !m_session->ListenForBroadcasts(broadcastPort)) {
        DestroySession();
        return false;
    }
    m_state.isServer = isServer;
    m_dispatchMs = dispatchMs;
    m_idleDispatchMs = idleDispatchMs;
    m_sendsPerSecond = sendsPerSecond != 0 ? sendsPerSecond : 1;
    // The rate is read as unsigned: a negative one makes sends rare rather than constant.
    m_sendInterval = 1.0f / static_cast<float>(static_cast<uint32_t>(m_sendsPerSecond));
    m_sendAccumulator = 0.0f;
    return true;
}

void LudNet::DestroySession() {
    m_closing = true;
    if (m_session) m_manager.DestroySession(m_session);
    m_closing = false;
    m_session = nullptr;
    if (g_activeManager == this) g_activeManager = nullptr;
}

bool LudNet::NetworkShutdown() {
    if (g_activeManager != this) return false;
    // Asked for by the game from inside one of this layer's calls to it: the session is in use below
    // this call, so it ends once that call has returned.
    if (m_callbackDepth > 0) {
        m_shutdownPending = true;
        return true;
    }
    DestroySession();
    m_baseNetObjects.clear();
    // A client's copies of the server's objects mean nothing without the session: they leave their
    // layers. A server's own objects stay where they are.
    if (!m_state.isServer) RemoveAllNetObjects();
    m_netObjects.clear();
    // The players, the groups and the flags stay as they are until the next session starts.
    return true;
}

void LudNet::ResetSessionState() {
    m_state = NetSessionState();
    m_allPlayers->Clear();
    m_groups.assign(1, m_allPlayers);
    m_netObjects.clear();
    m_broadcasts.clear();
    m_pingRecords.clear();
    m_passwordGuards.clear();
    m_sessionAddress = Network::Address();
    m_serverStreamId = 0;
    m_maxPlayers = 0;
    m_sendAccumulator = 0.0f;
}

bool LudNet::ListenForBroadcasts() {
    return g_activeManager == this && m_session && m_session->ListenForBroadcasts(m_broadcastPort);
}

void LudNet::RunPendingShutdown() {
    if (!m_shutdownPending || m_callbackDepth > 0) return;
    m_shutdownPending = false;
    NetworkShutdown();
}

bool LudNet::Host(const Core::String& playerName, int32_t maxPlayers, int32_t broadcastDestination,
                  float broadcastInterval) {
    if (g_activeManager != this || !m_session || !m_state.isServer || m_state.hosted) return false;
    if (!OpenServerSockets(Network::Address(m_session->GetLocalIpText().c_str(), m_tcpPort), maxPlayers)) return false;
    m_broadcastInterval = broadcastInterval;
    m_broadcastDestination = broadcastDestination;
    const NetProtocol::Bytes announcement = BuildSessionInfo(1);
    const int32_t intervalMs = broadcastInterval > 0.0f ? static_cast<int32_t>(broadcastInterval * 1000.0f) : 0;
    if (!m_session->StartBroadcast(m_broadcastPort, broadcastDestination, intervalMs, NetProtocol::MsgSessionInfo,
                                   announcement.data(), static_cast<uint32_t>(announcement.size()), kSessionPriority)) {
        m_session->CloseSocket(kServerDatagramSlot, false);
        m_session->StopListening(true);
        return false;
    }
    BecomeHost(playerName);
    return true;
}

bool LudNet::OpenServerSockets(const Network::Address& listening, int32_t maxPlayers) {
    const int32_t capacity = std::max(maxPlayers, 1);
    // Connections beyond the capacity, slow to ask for their join, or more than a few from one
    // address waiting to join, are not kept; and silent ones give way to a newcomer.
    m_session->SetConnectionPolicy({.maxConnections = capacity + kSpareConnections,
                                    .confirmWithinMs = kJoinWithinMs,
                                    .unconfirmedPerAddress = kUnjoinedPerAddress,
                                    .silentMakeRoom = true});
    // The system's longest queue of connections not yet taken, whatever the capacity: the I/O thread
    // takes each at once and the policy sorts them out, while a connect that meets a full queue waits
    // a second for its next try, so a peer that reconnects in a loop would keep a short one full.
    const auto listen = [this](const Network::Address& at) { return m_session->Listen(at, SOMAXCONN); };
    if (!OpenOnOnePort(kServerDatagramSlot, listening, listen)) return false;
    // Reliable messages are queued for the I/O thread: no send waits for a client.
    m_session->SetSocketMode(Network::kListeningSlot, kReliableSlotMode);
    m_maxPlayers = maxPlayers;
    m_session->GetLocalAddress(Network::kListeningSlot, m_sessionAddress);
    return true;
}

bool LudNet::OpenOnOnePort(int32_t datagramSlot, const Network::Address& at,
                           const std::function<bool(const Network::Address&)>& openStream) {
    const int tries = at.GetPort() != 0 ? 1 : kPortTries;
    for (int i = 0; i < tries; ++i) {
        if (!m_session->OpenSocket(datagramSlot, Network::kDatagramSocket, at, Network::kModeReadByIoThread,
                                   Network::OptionNonBlocking))
            return false;
        Network::Address bound;
        m_session->GetLocalAddress(datagramSlot, bound);
        if (openStream(bound)) return true;
        // Held until the I/O thread closes it, so that the system offers another port next.
        m_session->CloseSocket(datagramSlot, false);
    }
    return false;
}

void LudNet::BecomeHost(const Core::String& playerName) {
    NetSessionMessage hosted(NetMessage::Hosted, m_sessionAddress);
    Notify(hosted);
    m_state.hosted = true;
    Core::SmartPointer<LudPlayer> host(LUD_NEW LudPlayer(playerName, true, true, m_sessionAddress));
    host->SetID(NextPlayerId());
    m_state.localPlayer = host;
    OnPlayerJoined(host.Get());
    m_sessionAddress = host->GetAddress();
}

bool LudNet::JoinNetworkGame(const Core::String& playerName, const Network::Address& server,
                             const Core::String& password) {
    if (g_activeManager != this || !m_session || m_state.isServer || m_state.joined || m_state.localPlayer) return false;
    // Read on this thread until the server has answered; the sends are queued from the start.
    const auto openStream = [this](const Network::Address& at) {
        return m_session->OpenSocket(kClientStreamSlot, Network::kStreamSocket, at, Network::kModeQueuedSends, 0);
    };
    // The server's datagrams come to the same endpoint as its stream.
    if (!OpenOnOnePort(kClientDatagramSlot, Network::Address(), openStream)) return false;
    if (!m_session->Connect(kClientStreamSlot, server)) {
        m_session->CloseSocket(kClientStreamSlot, false);
        m_session->CloseSocket(kClientDatagramSlot, false);
        return false;
    }
    Network::Address local;
    m_session->GetLocalAddress(kClientStreamSlot, local);
    Core::SmartPointer<LudPlayer> player(LUD_NEW LudPlayer(playerName, true, false, local));
    m_state.localPlayer = player;
    OnPlayerJoined(player.Get());
    const NetProtocol::Bytes request = NetProtocol::BuildJoinRequest(password, player->GetRecord());
    std::vector<Network::SocketMessage> answer;
    // The wait counts from before the request goes: once the server has it, the wait has begun.
    const double askedAtMs = m_clock.Now();
    const bool asked = m_session->Send(kClientStreamSlot, NetProtocol::MsgJoinRequest, request.data(),
                                       static_cast<uint32_t>(request.size()), server);
    // Waits on this thread, at most a few seconds, for the whole answer.
    if (asked && m_session->ReceiveNow(kClientStreamSlot, answer, askedAtMs)) Network::Lud_Session::DeliverAll(answer);
    Network::Lud_Session::ClearMessages(answer);
    RunPendingShutdown();
    if (!m_session || !m_state.joined || !m_state.localPlayer) {
        // Refused, unanswered or cut: nothing of this attempt stays, so the next one can succeed.
        if (m_session) {
            m_session->CloseSocket(kClientStreamSlot, false);
            m_session->CloseSocket(kClientDatagramSlot, false);
        }
        if (m_state.localPlayer) m_allPlayers->RemovePlayer(m_state.localPlayer->GetID());
        m_state.localPlayer = nullptr;
        m_state.joined = false;
        return false;
    }
    m_session->SetSocketMode(kClientStreamSlot, kReliableSlotMode);
    m_allPlayers->SortById();
    m_sessionAddress = server;
    NetSessionMessage joined(NetMessage::Joined, m_sessionAddress);
    Notify(joined);
    return true;
}

// ---- Players.

LudPlayer* LudNet::GetPlayer(int32_t id) const { return m_allPlayers->QueryPlayer(id); }

LudPlayer* LudNet::QueryPlayer(const Core::String& name) const { return m_allPlayers->QueryPlayer(name); }

Input::Keyboard* LudNet::GetPlayerKeyboard(const LudPlayer& player) const {
    if (player.IsLocal() && player.IsHost()) return m_link ? m_link->GetLocalKeyboard() : nullptr;
    return player.GetKeyboard();
}

Input::Mouse* LudNet::GetPlayerMouse(const LudPlayer& player) const {
    if (player.IsLocal() && player.IsHost()) return m_link ? m_link->GetLocalMouse() : nullptr;
    return player.GetMouse();
}

bool LudNet::OnPlayerJoined(LudPlayer* player) {
    if (g_activeManager != this || !player) return false;
    if (m_state.hosted) {
        player->SetDevices(Input::KeyboardImp::CreateRemote().Get(), Input::MouseImp::CreateRemote().Get());
        const NetProtocol::Bytes record = NetProtocol::BuildPlayerRecord(player->GetRecord());
        for (const Core::SmartPointer<LudPlayer>& member : m_allPlayers->GetPlayers()) {
            if (!member->IsLocal())
                SendOn(Network::kListeningSlot, NetProtocol::MsgPlayerInfo, record.data(),
                       static_cast<int32_t>(record.size()), member->GetAddress());
        }
    } else if (player->IsHost()) {
        // Reached through the connection this client made, whatever the record says.
        Network::Address remote;
        if (m_session && m_session->GetRemoteAddress(kClientStreamSlot, remote)) player->SetAddress(remote);
    }
    // A player already known (a client hears its own record in the server's list) joins nothing.
    if (!m_allPlayers->AddPlayer(player)) return true;
    NetPlayerMessage joined(NetMessage::PlayerJoined, player);
    Notify(joined);
    return true;
}

void LudNet::RemoveFromGroups(int32_t playerId) {
    std::erase_if(m_groups, [this, playerId](const Core::SmartPointer<LudGroup>& group) {
        if (group == m_allPlayers) return false;
        // The mirrors of the groups it made go with it.
        if (group->GetOwner() && group->GetOwner()->GetID() == playerId) return true;
        // A group it leaves empty has nobody left to address; one that was empty already stays.
        return group->RemovePlayer(playerId) && group->GetSize() == 0;
    });
    m_allPlayers->RemovePlayer(playerId);
}

bool LudNet::OnPlayerLeft(LudPlayer* player) {
    if (g_activeManager != this || !player) return false;
    const Core::SmartPointer<LudPlayer> keep(player);
    const bool local = player->IsLocal();
    const bool host = player->IsHost();
    NetPlayerMessage left(NetMessage::PlayerLeft, player);
    Notify(left);
    RemoveFromGroups(player->GetID());
    if (m_state.hosted) {
        const NetProtocol::Bytes record = NetProtocol::BuildPlayerRecord(player->GetRecord());
        for (const Core::SmartPointer<LudPlayer>& member : m_allPlayers->GetPlayers()) {
            if (!member->IsLocal())
                SendOn(Network::kListeningSlot, NetProtocol::MsgPlayerLeft, record.data(),
                       static_cast<int32_t>(record.size()), member->GetAddress());
        }
    }
    if (local) {
        if (m_state.joined) EndJoinedSession();
        m_state.localPlayer = nullptr;
    }
    if (host) {
        if (m_state.joined) EndJoinedSession();
        if (m_state.hosted) EndHostedSession();
    }
    return true;
}

void LudNet::EndJoinedSession() {
    m_state.joined = false;
    m_session->CloseSocket(kClientStreamSlot, false);
    m_session->CloseSocket(kClientDatagramSlot, false);
    NetSessionMessage ended(NetMessage::SessionEnded, m_sessionAddress);
    Notify(ended);
    m_allPlayers->Clear();
    m_state.localPlayer = nullptr;
}

void LudNet::EndHostedSession() {
    m_state.hosted = false;
    m_session->CloseSocket(kServerDatagramSlot, false);
    m_session->StopListening(false);
    NetSessionMessage ended(NetMessage::SessionEnded, m_sessionAddress);
    Notify(ended);
    m_allPlayers->Clear();
    m_state.localPlayer = nullptr;
}

bool LudNet::SendPlayerList(LudPlayer* newPlayer) {
    if (g_activeManager != this || !m_state.hosted || !newPlayer) return false;
    for (const Core::SmartPointer<LudPlayer>& member : m_allPlayers->GetPlayers()) {
        const NetProtocol::Bytes record = NetProtocol::BuildPlayerRecord(member->GetRecord());
        SendOn(Network::kListeningSlot, NetProtocol::MsgPlayerInfo, record.data(), static_cast<int32_t>(record.size()),
               newPlayer->GetAddress());
    }
    return true;
}

// ---- Routing.

bool LudNet::SendOn(int32_t slot, int32_t type, const void* data, int32_t length, const Network::Address& to) {
    return m_session && length >= 0 && m_session->Send(slot, type, data, static_cast<uint32_t>(length), to);
}

bool LudNet::SendMessage(int32_t type, const void* data, int32_t length, LudGroup* group, bool reliable) {
    if (g_activeManager != this || length < 0 || (length > 0 && !data)) return false;
    if (m_state.isServer) {
        if (!m_state.hosted) return false;
        LudGroup* to = group ? group : m_allPlayers.Get();
        bool all = true;
        for (const Core::SmartPointer<LudPlayer>& member : to->GetPlayers()) {
            if (member->IsLocal()) continue;
            const int32_t slot = reliable ? Network::kListeningSlot : kServerDatagramSlot;
            all = SendOn(slot, type, data, length, member->GetAddress()) && all;
        }
        return all;
    }
    if (!m_state.joined) return false;
    return SendOn(reliable ? kClientStreamSlot : kClientDatagramSlot, type, data, length, m_sessionAddress);
}

bool LudNet::SendToPlayer(int32_t type, const void* data, int32_t length, LudPlayer* player, bool reliable) {
    if (g_activeManager != this || length < 0 || (length > 0 && !data)) return false;
    if (m_state.isServer) {
        if (!m_state.hosted || !player) return false;
        return SendOn(reliable ? Network::kListeningSlot : kServerDatagramSlot, type, data, length,
                      player->GetAddress());
    }
    if (!m_state.joined) return false;
    return SendOn(reliable ? kClientStreamSlot : kClientDatagramSlot, type, data, length, m_sessionAddress);
}

bool LudNet::Notify(NetMessage& message) {
    if (!m_callback || m_closing) return false;
    ++m_callbackDepth;
    const bool result = m_callback(&message);
    --m_callbackDepth;
    return result;
}

bool LudNet::NotifyJoinRequest(LudPlayer* player) {
    // Without a game to ask, a join that passed the session's own checks is accepted.
    if (!m_callback) return true;
    NetPlayerMessage request(NetMessage::JoinRequest, player);
    return Notify(request);
}

// ---- Pings and the announcement.

void LudNet::SendPings() {
    m_pingRecords.clear();
    if (!m_state.localPlayer || !m_state.hosted) return;
    const NetProtocol::Bytes ping = NetProtocol::BuildInt32(m_state.localPlayer->GetID());
    for (const Core::SmartPointer<LudPlayer>& member : m_allPlayers->GetPlayers()) {
        if (member->IsLocal()) continue;
        m_pingRecords.push_back({member->GetID(), m_clock.Now()});
        SendOn(kServerDatagramSlot, NetProtocol::MsgPing, ping.data(), 4, member->GetAddress());
    }
}

void LudNet::ReplyToPing() {
    if (!m_state.localPlayer) return;
    const NetProtocol::Bytes reply = NetProtocol::BuildInt32(m_state.localPlayer->GetID());
    SendOn(kClientDatagramSlot, NetProtocol::MsgPingReply, reply.data(), 4, m_sessionAddress);
}

void LudNet::UpdatePingTime(LudPlayer& player) {
    const auto sent = std::find_if(m_pingRecords.begin(), m_pingRecords.end(),
                                   [&player](const PingRecord& r) { return r.playerId == player.GetID(); });
    player.SetPingTime(sent != m_pingRecords.end() ? m_clock.Now() - sent->sentAtMs : 0.0);
}

NetProtocol::Bytes LudNet::BuildSessionInfo(int32_t players) const {
    NetProtocol::SessionInfo info;
    info.hostAddress = m_sessionAddress;
    info.maxPlayers = m_maxPlayers;
    info.players = players;
    info.passwordProtected = m_session && m_session->HasPassword();
    info.name = m_sessionName;
    info.networkId = m_networkId;
    return NetProtocol::BuildSessionInfo(info);
}

void LudNet::RefreshBroadcast() {
    const NetProtocol::Bytes announcement = BuildSessionInfo(m_allPlayers->GetSize());
    m_session->SetBroadcastData(announcement.data(), static_cast<uint32_t>(announcement.size()));
}

void LudNet::AgeBroadcasts(float dt) {
    for (LudBroadcast& heard : m_broadcasts) heard.SetAge(heard.GetAge() + dt);
    std::erase_if(m_broadcasts, [this](const LudBroadcast& heard) { return heard.GetAge() >= m_broadcastTimeOut; });
}

void LudNet::UpdateBroadcastList(const LudBroadcast& heard) {
    for (LudBroadcast& known : m_broadcasts) {
        if (!known.GetAddress().SameEndpoint(heard.GetAddress())) continue;
        known = heard;
        return;
    }
    // A LAN full of announcements cannot grow the list without bound.
    if (m_broadcasts.size() < kMaximumHeardSessions) m_broadcasts.push_back(heard);
}

// ---- Per frame.

void LudNet::UpdatePlayerInputs(float dt) {
    (void)dt;
    for (const Core::SmartPointer<LudPlayer>& player : m_allPlayers->GetPlayers()) {
        Input::Keyboard* keyboard = GetPlayerKeyboard(*player);
        if (!keyboard || (m_state.isServer && player->IsLocal())) continue;
        keyboard->Reset();
    }
}

void LudNet::Update(float dt) {
    RunPendingShutdown();
    if (g_activeManager != this || !m_session) return;
    AgeBroadcasts(dt);
    m_sendAccumulator += dt;
    const bool due = m_sendAccumulator >= m_sendInterval;
    if (due) {
        m_sendAccumulator -= m_sendInterval;
        // At most one send per frame, and no burst after a stall.
        if (m_sendAccumulator > dt) m_sendAccumulator = dt;
    }
    if (m_state.isServer && m_state.hosted) {
        SendPings();
        RefreshBroadcast();
    }
    if (!m_state.isServer && due && m_state.joined && m_state.localPlayer) SendInput();
    int32_t delivered = 0;
    int32_t remaining = 0;
    // The dispatch's budget is the frame's real time, and so is what it is measured by.
    const double dispatchStartMs = Core::GetTime();
    m_session->Dispatch(m_dispatchMs, m_idleDispatchMs, delivered, remaining);
    m_lastDispatchMs = Core::GetTime() - dispatchStartMs;
    RunPendingShutdown();
    if (m_state.isServer && due && m_session && m_state.hosted) SendLevelAndObjects();
}

}  // namespace Ludora
