/*
 * Membership is a vector of smart pointers that one linear search scans by id, name or endpoint,
 * so on a sorted list a lookup gives the match with the lowest id. Adding sorts after the append
 * and removing erases in place, and both keep the order. Nothing here locks, so calls on one group
 * must not overlap between threads.
 */
#include "network/Ludora_LudGroup.h"

#include <algorithm>

namespace Ludora {

namespace {

// Not atomic: groups made at once on two threads could get the same id.
int32_t g_groupCounter = 0;

template <class Match>
LudPlayerList::const_iterator FindMember(const LudPlayerList& players, Match match) {
    return std::find_if(players.begin(), players.end(), [&](const Core::SmartPointer<LudPlayer>& p) { return match(*p); });
}

}  // namespace

LudGroup::LudGroup(const Core::String& name, LudPlayer* owner) : m_name(name), m_id(++g_groupCounter), m_owner(owner) {}

LudGroup::~LudGroup() = default;

void LudGroup::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "LudGroup"); }

void LudGroup::SortById() {
    std::stable_sort(m_players.begin(), m_players.end(),
                     [](const Core::SmartPointer<LudPlayer>& a, const Core::SmartPointer<LudPlayer>& b) {
                         return a->GetID() < b->GetID();
                     });
}

bool LudGroup::AddPlayer(LudPlayer* player) {
    // Names are not compared, so two members may share one.
    if (!player || QueryPlayer(player->GetID())) return false;
    m_players.emplace_back(player);
    // Adding id 3 to 2, 5 gives 2, 5, 3 until this sort makes it 2, 3, 5.
    SortById();
    return true;
}

bool LudGroup::RemovePlayer(int32_t id) {
    const auto found = FindMember(m_players, [id](const LudPlayer& p) { return p.GetID() == id; });
    if (found == m_players.end()) return false;
    m_players.erase(found);
    return true;
}

bool LudGroup::RemovePlayer(const Core::String& name) {
    const auto found = FindMember(m_players, [&name](const LudPlayer& p) { return p.GetName() == name; });
    if (found == m_players.end()) return false;
    // If ids 2 and 5 share the name, this call drops 2 and a second call drops 5.
    m_players.erase(found);
    return true;
}

LudPlayer* LudGroup::QueryPlayer(int32_t id) const {
    const auto found = FindMember(m_players, [id](const LudPlayer& p) { return p.GetID() == id; });
    return found != m_players.end() ? found->Get() : nullptr;
}

LudPlayer* LudGroup::QueryPlayer(const Core::String& name) const {
    const auto found = FindMember(m_players, [&name](const LudPlayer& p) { return p.GetName() == name; });
    return found != m_players.end() ? found->Get() : nullptr;
}

LudPlayer* LudGroup::FindPlayerByAddress(const Network::Address& address) const {
    const auto found = FindMember(m_players, [&address](const LudPlayer& p) { return p.GetAddress().SameEndpoint(address); });
    return found != m_players.end() ? found->Get() : nullptr;
}

}  // namespace Ludora
