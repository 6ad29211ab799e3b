/*
 * Builds players, hands them to Lua, and converts them to and from the wire record, whose four
 * fields GetRecord and SetFromRecord must treat alike.
 */
#include "network/Ludora_LudPlayer.h"

namespace Ludora {

LudPlayer::LudPlayer(const Core::String& name, bool local, bool host, const Network::Address& address)
    : m_name(name), m_local(local), m_host(host), m_address(address) {}

LudPlayer::~LudPlayer() = default;

void LudPlayer::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "LudPlayer"); }

NetProtocol::PlayerRecord LudPlayer::GetRecord() const {
    NetProtocol::PlayerRecord record;
    record.id = m_id;
    record.host = m_host;
    record.address = m_address;
    record.name = m_name;
    return record;
}

void LudPlayer::SetFromRecord(const NetProtocol::PlayerRecord& record) {
    m_id = record.id;
    m_host = record.host;
    m_address = record.address;
    // Has to follow the assignment above, so that the text describes the new address.
    m_address.UpdateText();
    m_name = record.name;
}

}  // namespace Ludora
