// Groups of players and text messages. A client's groups are mirrored on the server, which relays
// what is addressed to them.
#include <algorithm>

#include "network/Ludora_LudNet.h"

namespace Ludora {

namespace {

// Goes in the order groups were registered, so the first match wins. Ids can repeat between
// owners: if two clients each own a group 5, the owner test tells them apart. A null owner matches
// just the groups without one.
template <class Match>
LudGroup* FirstGroup(const std::vector<Core::SmartPointer<LudGroup>>& groups, LudPlayer* owner, Match match) {
    for (const Core::SmartPointer<LudGroup>& group : groups) {
        if (match(*group) && (!group->GetOwner() || group->GetOwner() == owner)) return group.Get();
    }
    return nullptr;
}

}  // namespace

bool LudNet::CreateGroup(LudGroup* group) {
    if (!m_state.localPlayer || !group) return false;
    if (m_state.isServer) {
        if (!m_state.hosted) return false;
        // The owner is left as it came: HandleGroupCreate registers a client's mirror through here
        // with that client already set as owner.
        m_groups.emplace_back(group);
        return true;
    }
    if (!m_state.joined) return false;
    group->SetOwner(m_state.localPlayer.Get());
    if (group->GetSize() == 0) return false;
    NetProtocol::GroupCreate mirror;
    mirror.ownerId = m_state.localPlayer->GetID();
    mirror.groupId = group->GetID();
    mirror.name = group->GetName();
    // Members travel as ids; the server looks each one up among its own players and leaves out
    // those it does not find.
    for (const Core::SmartPointer<LudPlayer>& member : group->GetPlayers()) mirror.members.push_back(member->GetID());
    const NetProtocol::Bytes payload = NetProtocol::BuildGroupCreate(mirror);
    if (!SendMessage(NetProtocol::MsgGroupCreate, payload.data(), static_cast<int32_t>(payload.size()), nullptr, true))
        return false;
    // Registered only once the request went out, so a failed send leaves no local group behind.
    m_groups.emplace_back(group);
    return true;
}

bool LudNet::DestroyGroup(LudGroup* group) {
    if (!m_state.localPlayer) return false;
    // Every player stays addressable: "All_Players" is never destroyed.
    const auto remove = [this, group] {
        // Matches by identity, not by id. On a server a null or unregistered group removes
        // nothing, and the call still answers true.
        std::erase_if(m_groups, [group, this](const Core::SmartPointer<LudGroup>& g) {
            return g.Get() == group && g != m_allPlayers;
        });
    };
    if (m_state.isServer) {
        if (!m_state.hosted) return false;
        remove();
        return true;
    }
    if (!m_state.joined || !group) return false;
    // Built before the removal, which may release the last reference to the group.
    const NetProtocol::Bytes payload = NetProtocol::BuildIdPair(m_state.localPlayer->GetID(), group->GetID());
    if (!SendMessage(NetProtocol::MsgGroupDestroy, payload.data(), 8, nullptr, true)) return false;
    remove();
    return true;
}

LudGroup* LudNet::QueryGroup(int32_t id, LudPlayer* owner) const {
    return FirstGroup(m_groups, owner ? owner : m_state.localPlayer.Get(), [id](const LudGroup& g) { return g.GetID() == id; });
}

LudGroup* LudNet::QueryGroup(const Core::String& name, LudPlayer* owner) const {
    return FirstGroup(m_groups, owner ? owner : m_state.localPlayer.Get(),
                      [&name](const LudGroup& g) { return g.GetName() == name; });
}

bool LudNet::SendText(bool reliable, const Core::String& text, int32_t groupId, LudGroup* group, LudPlayer* player,
                      bool notifySelf) {
    if (!m_state.localPlayer) return false;
    // Keeps the player alive through the send and the game's callback, even if the session state
    // lets go of it meanwhile.
    const Core::SmartPointer<LudPlayer> self = m_state.localPlayer;
    const NetProtocol::Bytes payload = NetProtocol::BuildText({self->GetID(), groupId, text});
    const int32_t length = static_cast<int32_t>(payload.size());
    const bool sent = player ? SendToPlayer(NetProtocol::MsgText, payload.data(), length, player, reliable)
                             : SendMessage(NetProtocol::MsgText, payload.data(), length, group, reliable);
    // The local copy is delivered here because a client drops its own text when the server relays
    // it back.
    if (sent && notifySelf) {
        NetTextMessage own(text, self.Get());
        Notify(own);
    }
    return sent;
}

bool LudNet::SendTextMessage(bool reliable, const Core::String& text, bool notifySelf) {
    // The null group addresses everyone on a server; on a client the id in the payload tells the
    // server whom to relay to.
    return SendText(reliable, text, m_allPlayers->GetID(), nullptr, nullptr, notifySelf);
}

bool LudNet::SendTextMessage(bool reliable, const Core::String& text, LudGroup* group, bool notifySelf) {
    // A null group must stop here, since SendText would take it for every player.
    return group && SendText(reliable, text, group->GetID(), group, nullptr, notifySelf);
}

bool LudNet::SendTextMessageToPlayer(bool reliable, const Core::String& text, LudPlayer* player, bool notifySelf) {
    // The payload's group field carries the player's id here.
    return player && SendText(reliable, text, player->GetID(), nullptr, player, notifySelf);
}

}  // namespace Ludora
