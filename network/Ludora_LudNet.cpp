#include "network/Ludora_LudNet.h"

#include <algorithm>

#include "network/Ludora_NetProtocol.h"
#include "platform/Input_Keyboard.h"

namespace Ludora {

namespace {

// The object whose session runs; one session at a time in the process.
LudNet* g_activeManager = nullptr;

// The session's events go to the handler of its role; the priority, dispatch mode and timings are
// the engine's: every callback runs on the main thread inside Update.
constexpr int32_t kSessionPriority = 0;
constexpr int32_t kPollIntervalMs = 1;

}  // namespace

LudNet* LudNet::GetActiveManager() { return g_activeManager; }

LudNet::LudNet() {
    m_manager.Initialize();
    // Made before any other group, so it takes group id 1.
    m_allPlayers = LUD_NEW LudGroup("All_Players", nullptr);
    m_groups.push_back(m_allPlayers);
}

LudNet::~LudNet() {
    m_closing = true;
    m_manager.DestroyAllSessions();
    m_session = nullptr;
    if (g_activeManager == this) g_activeManager = nullptr;
}

bool LudNet::Start(bool isServer, NetMessageCallback callback, const Core::String& sessionName,
                   const Core::String& password, int32_t dispatchMs, int32_t idleDispatchMs, int32_t sendsPerSecond,
                   uint16_t broadcastPort, uint16_t tcpPort) {
    if (g_activeManager) return false;
    g_activeManager = this;
    Network::Lud_Session::Callback handler;
    if (isServer) {
        handler = [this](Network::SocketMessage& message) { return OnServerMessage(message); };
        m_session = m_manager.CreateSession(sessionName, password, !password.empty(), std::move(handler),
                                            kSessionPriority, false, 0, 0, kPollIntervalMs);
    } else {
        handler = [this](Network::SocketMessage& message) { return OnClientMessage(message); };
        m_session = m_manager.CreateSession(sessionName, Core::String(), false, std::move(handler), kSessionPriority,
                                            false, 0, 0, kPollIntervalMs);
    }
    if (!m_session) {
        g_activeManager = nullptr;
        return false;
    }
    m_callback = callback;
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
    DestroySession();
    return true;
}

bool LudNet::ListenForBroadcasts() {
    return g_activeManager == this && m_session && m_session->ListenForBroadcasts(m_broadcastPort);
}

LudPlayer* LudNet::GetPlayer(int32_t id) const {
    return m_allPlayers->QueryPlayer(id);
}

void LudNet::UpdatePlayerInputs(float dt) {
    (void)dt;
    // A copy: nothing below may change the members, but the list must not move under the loop.
    for (const Core::SmartPointer<LudPlayer>& player : m_allPlayers->GetPlayers()) {
        if (m_state.isServer && player->IsLocal()) continue;
        if (Input::Keyboard* keyboard = player->GetKeyboard()) keyboard->Reset();
    }
}

void LudNet::Update(float dt) {
    if (g_activeManager != this || !m_session) return;
    AgeBroadcasts(dt);
    int32_t delivered = 0;
    int32_t remaining = 0;
    m_session->Dispatch(m_dispatchMs, m_idleDispatchMs, delivered, remaining);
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

bool LudNet::OnServerMessage(Network::SocketMessage& message) {
    if (g_activeManager != this) return false;
    (void)message;
    return true;
}

bool LudNet::OnClientMessage(Network::SocketMessage& message) {
    if (g_activeManager != this) return false;
    if (m_closing || message.kind != Network::Received) return true;
    // Announcements come only to the discovery listener, and matter only until this machine joins.
    if (message.GetFrameType() == NetProtocol::MsgSessionInfo && message.slot == Network::kBroadcastListenerSlot &&
        !m_state.joined) {
        NetProtocol::SessionInfo info;
        if (!NetProtocol::ParseSessionInfo(message.GetPayload(), message.GetPayloadLength(), info)) return true;
        LudBroadcast heard;
        heard.SetAddress(info.hostAddress);
        heard.SetCounts(info.maxPlayers, info.players);
        heard.SetPasswordProtected(info.passwordProtected);
        heard.SetHostName(info.name);
        heard.SetNetworkID(info.networkId);
        UpdateBroadcastList(heard);
    }
    return true;
}

}  // namespace Ludora
