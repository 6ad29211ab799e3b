#include "network/Ludora_NetProtocol.h"

#include <cstring>

#include "network/Network_Frame.h"

namespace Ludora::NetProtocol {

namespace {

void AppendInt32(Bytes& out, int32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &value, 4);
}

// The text and its zero byte.
void AppendText(Bytes& out, const Core::String& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// The zero-terminated text at `from`; false when no zero byte ends it before `end`.
bool ReadText(const uint8_t* payload, uint32_t from, uint32_t end, Core::String& text, uint32_t* next = nullptr) {
    if (from > end) return false;
    const void* zero = std::memchr(payload + from, 0, end - from);
    if (!zero) return false;
    const auto stop = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - payload);
    text.assign(reinterpret_cast<const char*>(payload + from), stop - from);
    if (next) *next = stop + 1;
    return true;
}

}  // namespace

void AppendPlayerRecord(Bytes& out, const PlayerRecord& record) {
    AppendInt32(out, record.id);
    out.push_back(record.host ? 1 : 0);
    const std::size_t at = out.size();
    out.resize(at + Network::Address::kSocketAddressBytes);
    record.address.WriteSocketForm(out.data() + at);
    AppendText(out, record.name);
}

bool ReadPlayerRecord(const uint8_t* payload, uint32_t length, uint32_t from, PlayerRecord& record, uint32_t* next) {
    if (!payload || from > length || length - from < kPlayerRecordHeadBytes + 1) return false;
    PlayerRecord read;
    if (!ReadText(payload, from + kPlayerRecordHeadBytes, length, read.name, next)) return false;
    read.id = Network::ReadInt32(payload + from);
    read.host = payload[from + 4] != 0;
    read.address = Network::Address::FromSocketForm(payload + from + 5);
    record = read;
    return true;
}

Bytes BuildSessionInfo(const SessionInfo& info) {
    Bytes out(Network::Address::kSocketAddressBytes);
    info.hostAddress.WriteSocketForm(out.data());
    AppendInt32(out, info.maxPlayers);
    AppendInt32(out, info.players);
    out.push_back(info.passwordProtected ? 1 : 0);
    AppendInt32(out, static_cast<int32_t>(info.name.size() + 1));
    AppendText(out, info.name);
    AppendText(out, info.networkId);
    return out;
}

bool ParseSessionInfo(const uint8_t* payload, uint32_t length, SessionInfo& info) {
    if (!payload || length < kSessionInfoHeadBytes) return false;
    // The name's length counts its zero byte; read unsigned, it must lie inside the payload.
    const uint32_t nameBytes = Network::ReadUint32(payload + 25);
    if (nameBytes == 0 || nameBytes > length - kSessionInfoHeadBytes) return false;
    const uint32_t nameEnd = kSessionInfoHeadBytes + nameBytes;
    if (payload[nameEnd - 1] != 0) return false;
    SessionInfo read;
    if (!ReadText(payload, kSessionInfoHeadBytes, nameEnd, read.name)) return false;
    if (!ReadText(payload, nameEnd, length, read.networkId)) return false;
    read.hostAddress = Network::Address::FromSocketForm(payload);
    read.maxPlayers = Network::ReadInt32(payload + 16);
    read.players = Network::ReadInt32(payload + 20);
    read.passwordProtected = payload[24] != 0;
    info = read;
    return true;
}

}  // namespace Ludora::NetProtocol
