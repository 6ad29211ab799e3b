// The two handlers the network layer gives its session: what a server and what a client do with each
// event and each message. Every message is checked before it acts: its type must be one this side
// takes, on the transport its type travels by, from the peer it may come from, with a payload that
// holds what the type needs; a server also wants the player the message names as its sender to be
// the member at the address it came from.
#include "network/Ludora_LudNet.h"

#include <algorithm>

#include "core/Core_Runtime.h"
#include "network/Ludora_NetworkFile.h"

namespace Ludora {

using NetProtocol::MessageRule;
using NetProtocol::Transport;

namespace {

bool OnSlotOf(Transport transport, int32_t slot, int32_t streamSlot, int32_t datagramSlot) {
    switch (transport) {
        case Transport::Reliable: return slot == streamSlot;
        case Transport::Datagram: return slot == datagramSlot;
        case Transport::Either: return slot == streamSlot || slot == datagramSlot;
        case Transport::Broadcast: return slot == Network::kBroadcastListenerSlot;
    }
    return false;
}

}  // namespace

bool LudNet::IsAllowed(const Network::SocketMessage& message, bool server) const {
    const MessageRule* rule = NetProtocol::RuleOf(message.GetFrameType());
    if (!rule || !(rule->receivers & (server ? NetProtocol::ToServer : NetProtocol::ToClient))) return false;
    if (message.GetPayloadLength() < rule->minimumLength) return false;
    if (server) {
        // Announcements are for clients; a server hears none.
        return rule->transport != Transport::Broadcast &&
               OnSlotOf(rule->transport, message.slot, Network::kListeningSlot, kServerDatagramSlot);
    }
    if (!OnSlotOf(rule->transport, message.slot, kClientStreamSlot, kClientDatagramSlot)) return false;
    // The stream leads to the server by construction; datagrams count only when the server sent them.
    return message.slot != kClientDatagramSlot || message.address.SameEndpoint(m_sessionAddress);
}

// ---- Server.

bool LudNet::OnServerMessage(Network::SocketMessage& message) {
    if (LudNet::GetActiveManager() != this) return false;
    if (m_closing) return true;
    switch (message.kind) {
        case Network::SocketClosed:
            // The listening socket is gone: so is the session.
            if (message.slot == Network::kListeningSlot && m_state.localPlayer) OnPlayerLeft(m_state.localPlayer.Get());
            break;
        case Network::ConnectionClosed:
            // The member that joined over that very connection: a later connection from the same
            // endpoint is another one.
            for (const Core::SmartPointer<LudPlayer>& player : m_allPlayers->GetPlayers()) {
                if (player->IsLocal() || player->GetConnectionId() != message.socketId) continue;
                OnPlayerLeft(player.Get());
                break;
            }
            break;
        case Network::Received:
            if (IsAllowed(message, true)) HandleServerFrame(message);
            break;
        default: break;
    }
    return true;
}

void LudNet::HandleServerFrame(Network::SocketMessage& message) {
    const int32_t type = message.GetFrameType();
    if (type == NetProtocol::MsgJoinRequest) {
        HandleJoinRequest(message);
        return;
    }
    // Everything else comes from a member, from the endpoint it joined from, naming itself.
    LudPlayer* sender = m_allPlayers->FindPlayerByAddress(message.address);
    if (!sender || sender->IsLocal()) return;
    if (message.slot == Network::kListeningSlot && sender->GetConnectionId() != message.socketId) return;
    const MessageRule* rule = NetProtocol::RuleOf(type);
    const uint8_t* payload = message.GetPayload();
    const uint32_t length = message.GetPayloadLength();
    if (rule->senderOffset >= 0 && Network::ReadInt32(payload + rule->senderOffset) != sender->GetID()) return;
    const Core::SmartPointer<LudPlayer> keep(sender);
    switch (type) {
        case NetProtocol::MsgGroupCreate: HandleGroupCreate(*sender, message); break;
        case NetProtocol::MsgGroupDestroy: {
            int32_t owner = 0, id = 0;
            NetProtocol::ParseIdPair(payload, length, owner, id);
            // Only a group the sender made itself; the session's own groups have no owner.
            for (const Core::SmartPointer<LudGroup>& group : m_groups) {
                if (group->GetID() != id || group->GetOwner() != sender) continue;
                DestroyGroup(group.Get());
                break;
            }
            break;
        }
        case NetProtocol::MsgObjectRemove: ReceiveObjectRemove(sender, message); break;
        case NetProtocol::MsgText:
        case NetProtocol::MsgData: HandleRelay(*sender, message, true); break;
        case NetProtocol::MsgKeyboard: {
            NetProtocol::InputRecord input;
            Input::Keyboard* keyboard = sender->GetKeyboard();
            // Entries naming a key outside the table are dropped by the keyboard itself.
            if (keyboard && NetProtocol::ParseKeyboardRecord(payload, length, input))
                keyboard->ImportKeyStates(input.record, static_cast<int32_t>(input.length));
            break;
        }
        case NetProtocol::MsgMouse: {
            NetProtocol::InputRecord input;
            Input::Mouse* mouse = sender->GetMouse();
            if (mouse && NetProtocol::ParseMouseRecord(payload, length, input))
                mouse->ImportState(input.record, static_cast<int32_t>(input.length));
            break;
        }
        case NetProtocol::MsgClientReady: SendObjectList(sender); break;
        case NetProtocol::MsgPingReply: UpdatePingTime(*sender); break;
        default: break;
    }
}

void LudNet::HandleJoinRequest(Network::SocketMessage& message) {
    NetProtocol::JoinRequest request;
    if (!m_state.hosted || !NetProtocol::ParseJoinRequest(message.GetPayload(), message.GetPayloadLength(), request))
        return;
    // A connection joins once.
    if (m_allPlayers->FindPlayerByAddress(message.address)) return;
    const auto answer = [&](int32_t code) {
        const NetProtocol::Bytes reply = NetProtocol::BuildInt32(code);
        SendOn(message.slot, NetProtocol::MsgJoinReply, reply.data(), 4, message.address);
    };
    if (m_allPlayers->GetSize() >= m_maxPlayers) return answer(JoinSessionFull);
    if (m_session->HasPassword() && !PasswordAdmits(message.address, request.password)) return answer(JoinWrongPassword);
    Core::SmartPointer<LudPlayer> player(LUD_NEW LudPlayer());
    player->SetFromRecord(request.player);
    // Reached at the endpoint its connection came from, whatever its record says; and only the
    // server's own player is the host.
    player->SetAddress(message.address);
    player->SetConnectionId(message.socketId);
    player->SetHost(false);
    player->SetID(NextPlayerId());
    if (m_allPlayers->QueryPlayer(player->GetID())) return answer(JoinIdTaken);
    if (!NotifyJoinRequest(player.Get())) return answer(JoinRefused);
    answer(player->GetID());
    SendPlayerList(player.Get());
    OnPlayerJoined(player.Get());
    m_session->ConfirmConnection(message.slot, message.address);
}

LudNet::PasswordGuard& LudNet::GuardOf(uint32_t address, double nowMs) {
    for (PasswordGuard& guard : m_passwordGuards) {
        if (guard.address != address) continue;
        if (nowMs >= guard.pausedUntilMs + kPasswordForgetMs && nowMs >= guard.lastTryMs + kPasswordForgetMs)
            guard = {address, 0, 0, 0.0, nowMs};
        return guard;
    }
    // Full: the address heard from longest ago makes room.
    if (m_passwordGuards.size() >= kMaximumGuardedAddresses) {
        const auto oldest = std::min_element(m_passwordGuards.begin(), m_passwordGuards.end(),
                                             [](const PasswordGuard& a, const PasswordGuard& b) { return a.lastTryMs < b.lastTryMs; });
        *oldest = {address, 0, 0, 0.0, nowMs};
        return *oldest;
    }
    return m_passwordGuards.emplace_back(PasswordGuard{address, 0, 0, 0.0, nowMs});
}

bool LudNet::PasswordAdmits(const Network::Address& from, const NetProtocol::Bytes& password) {
    const double nowMs = m_clock.Now();
    PasswordGuard& guard = GuardOf(from.GetIPv4(), nowMs);
    guard.lastTryMs = nowMs;
    // Paused: refused whatever it says, so that guessing on gains nothing.
    if (nowMs < guard.pausedUntilMs) return false;
    if (m_session->PasswordMatches(password.data(), password.size())) {
        std::erase_if(m_passwordGuards, [&from](const PasswordGuard& g) { return g.address == from.GetIPv4(); });
        return true;
    }
    if (++guard.wrongInRow >= kPasswordTries) {
        guard.wrongInRow = 0;
        guard.pauseMs = std::clamp(guard.pauseMs * 2, kPasswordPauseFirstMs, kPasswordPauseLongestMs);
        guard.pausedUntilMs = nowMs + guard.pauseMs;
    }
    return false;
}

void LudNet::HandleGroupCreate(LudPlayer& sender, const Network::SocketMessage& message) {
    NetProtocol::GroupCreate read;
    if (!NetProtocol::ParseGroupCreate(message.GetPayload(), message.GetPayloadLength(), read)) return;
    const auto owned = std::count_if(m_groups.begin(), m_groups.end(),
                                     [&sender](const Core::SmartPointer<LudGroup>& g) { return g->GetOwner() == &sender; });
    if (owned >= kMaximumGroupsPerOwner) return;
    Core::SmartPointer<LudGroup> group(LUD_NEW LudGroup(read.name, &sender));
    group->SetID(read.groupId);
    for (int32_t member : read.members) {
        if (LudPlayer* player = m_allPlayers->QueryPlayer(member)) group->AddPlayer(player);
    }
    CreateGroup(group.Get());
}

void LudNet::HandleRelay(LudPlayer& sender, const Network::SocketMessage& message, bool server) {
    const uint8_t* payload = message.GetPayload();
    const uint32_t length = message.GetPayloadLength();
    const bool text = message.GetFrameType() == NetProtocol::MsgText;
    NetProtocol::TextMessage textMessage;
    NetProtocol::DataMessage dataMessage;
    if (text ? !NetProtocol::ParseText(payload, length, textMessage) : !NetProtocol::ParseData(payload, length, dataMessage))
        return;
    bool forThisMachine = true;
    if (server) {
        LudGroup* group = QueryGroup(text ? textMessage.groupId : dataMessage.groupId, &sender);
        if (!group) return;
        SendMessage(message.GetFrameType(), payload, static_cast<int32_t>(length), group, true);
        forThisMachine = m_state.localPlayer && group->QueryPlayer(m_state.localPlayer->GetID());
    }
    if (!forThisMachine) return;
    if (text) {
        NetTextMessage heard(textMessage.text, &sender);
        Notify(heard);
    } else {
        NetDataMessage heard(NetMessage::Data, dataMessage.tag, dataMessage.length, dataMessage.data, &sender);
        Notify(heard);
    }
}

// ---- Client.

bool LudNet::OnClientMessage(Network::SocketMessage& message) {
    if (LudNet::GetActiveManager() != this) return false;
    if (m_closing) return true;
    if (message.kind == Network::SocketOpened && message.slot == kClientStreamSlot) {
        m_serverStreamId = message.socketId;
    } else if (message.kind == Network::SocketClosed) {
        // The connection to the server is gone: so is the session. A connection of an earlier join
        // that closes late is not this one.
        if (message.slot == kClientStreamSlot && message.socketId == m_serverStreamId && m_state.joined &&
            m_state.localPlayer)
            OnPlayerLeft(m_state.localPlayer.Get());
    } else if (message.kind == Network::Received && IsAllowed(message, false)) {
        HandleClientFrame(message);
    }
    return true;
}

void LudNet::HandleClientFrame(Network::SocketMessage& message) {
    const uint8_t* payload = message.GetPayload();
    const uint32_t length = message.GetPayloadLength();
    const bool ready = m_state.localPlayer && m_state.localPlayer->IsReady();
    switch (message.GetFrameType()) {
        case NetProtocol::MsgSessionInfo: HandleSessionInfo(message); break;
        case NetProtocol::MsgJoinReply: HandleJoinReply(message); break;
        case NetProtocol::MsgPlayerInfo:
        case NetProtocol::MsgPlayerLeft: {
            NetProtocol::PlayerRecord record;
            if (!NetProtocol::ParsePlayerRecord(payload, length, record)) break;
            Core::SmartPointer<LudPlayer> player(LUD_NEW LudPlayer());
            player->SetFromRecord(record);
            if (message.GetFrameType() == NetProtocol::MsgPlayerInfo) {
                OnPlayerJoined(player.Get());
            } else {
                OnPlayerLeft(player.Get());
            }
            break;
        }
        case NetProtocol::MsgObjectCreate:
            if (ready) ReceiveObjectCreate(message);
            break;
        case NetProtocol::MsgObjectRemove: ReceiveObjectRemove(nullptr, message); break;
        case NetProtocol::MsgObjectSync:
            if (ready) ReceiveObjectSync(message);
            break;
        case NetProtocol::MsgText:
        case NetProtocol::MsgData: {
            // Relayed messages carry their first sender; this machine's own come back and are dropped.
            LudPlayer* sender = m_allPlayers->QueryPlayer(Network::ReadInt32(payload));
            if (sender && !sender->IsLocal()) HandleRelay(*sender, message, false);
            break;
        }
        case NetProtocol::MsgLevelName: {
            Core::String level;
            if (m_link && NetProtocol::ParseLevelName(payload, length, level) && level != m_link->GetLevelName())
                m_link->GoToLevel(level);
            break;
        }
        case NetProtocol::MsgObjectList: ReceiveObjectList(message); break;
        case NetProtocol::MsgPing: ReplyToPing(); break;
        default: break;
    }
}

void LudNet::HandleJoinReply(const Network::SocketMessage& message) {
    int32_t code = 0;
    if (!NetProtocol::ParseInt32(message.GetPayload(), message.GetPayloadLength(), code)) return;
    // Only the answer to this machine's own request, while it waits for one.
    if (m_state.joined || !m_state.localPlayer) return;
    NetDataMessage reply(NetMessage::JoinReply, 0, 0, message.GetPayload(), nullptr);
    Notify(reply);
    if (code < 0 || !m_state.localPlayer) return;
    m_state.joined = true;
    m_session->StopListeningForBroadcasts(false);
    m_state.localPlayer->SetID(code);
}

void LudNet::HandleSessionInfo(const Network::SocketMessage& message) {
    NetProtocol::SessionInfo info;
    if (m_state.joined || !NetProtocol::ParseSessionInfo(message.GetPayload(), message.GetPayloadLength(), info)) return;
    LudBroadcast heard;
    heard.SetAddress(info.hostAddress);
    heard.SetCounts(info.maxPlayers, info.players);
    heard.SetPasswordProtected(info.passwordProtected);
    heard.SetHostName(info.name);
    heard.SetNetworkID(info.networkId);
    UpdateBroadcastList(heard);
}

}  // namespace Ludora
