/*
 * Turns the game layer's messages into payload bytes and back, and holds the constant table of how
 * each type may travel. The builders append field after field to a growing byte vector. The
 * readers check lengths and zero bytes first and write to the caller's output only once the whole
 * payload has passed, so a refused payload leaves that output as it was. Data and input records
 * are not copied: their readers hand out pointers into the payload, which must outlive them.
 */
#include "network/Ludora_NetProtocol.h"

#include <cstring>
#include <iterator>

#include "network/Network_Frame.h"

namespace Ludora::NetProtocol {

namespace {

// Copies the value's bytes as they lie in memory, which is the wire order on a little-endian
// machine. memcpy is used because a field may start at any offset, for example right after a text
// of odd length.
void AppendInt32(Bytes& out, int32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &value, 4);
}

void AppendBytes(Bytes& out, const void* data, std::size_t count) {
    // memcpy must not be given a null pointer, even for zero bytes.
    if (!data || count == 0) return;
    const std::size_t at = out.size();
    out.resize(at + count);
    std::memcpy(out.data() + at, data, count);
}

// The text and its zero byte.
void AppendText(Bytes& out, const Core::String& text) {
    // An empty text still takes one byte, which is why the minimum lengths count one for each
    // text.
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// The zero-terminated text at `from`; false when no zero byte ends it before `end`.
bool ReadText(const uint8_t* payload, uint32_t from, uint32_t end, Core::String& text, uint32_t* next = nullptr) {
    // Without this test `end - from` would wrap to a huge count and memchr would run past the
    // payload. When both are equal, nothing is searched and the text is refused.
    if (from > end) return false;
    const void* zero = std::memchr(payload + from, 0, end - from);
    if (!zero) return false;
    // With the text "ab" at offset 8 the zero byte is at 10: two bytes are taken and `next`
    // becomes 11.
    const auto stop = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - payload);
    text.assign(reinterpret_cast<const char*>(payload + from), stop - from);
    if (next) *next = stop + 1;
    return true;
}

}  // namespace

namespace {

// Indexed directly by message type, so the rows must stay in the order of the enum. The minimum is
// only a first test and the readers check again: 29 bytes satisfy the rule of message 0, yet
// ParseSessionInfo needs at least 31, for the zero bytes of its two texts.
constexpr MessageRule kRules[] = {
    /* 0 MsgSessionInfo */ {Transport::Broadcast, ToClient, -1, kSessionInfoHeadBytes},
    /* 1 MsgJoinRequest */ {Transport::Reliable, ToServer, -1, 1 + kPlayerRecordHeadBytes + 1},
    /* 2 MsgJoinReply */ {Transport::Reliable, ToClient, -1, 4},
    /* 3 MsgPlayerInfo */ {Transport::Reliable, ToClient, -1, kPlayerRecordHeadBytes + 1},
    /* 4 MsgPlayerLeft */ {Transport::Reliable, ToClient, -1, kPlayerRecordHeadBytes + 1},
    /* 5 MsgGroupCreate */ {Transport::Reliable, ToServer, 0, 9},
    /* 6 MsgGroupDestroy */ {Transport::Reliable, ToServer, 0, 8},
    /* 7 MsgObjectCreate */ {Transport::Reliable, ToClient, -1, 0},
    /* 8 MsgObjectRemove: on the server only from the object's owner. */ {Transport::Reliable, ToClient | ToServer, 0, 8},
    /* 9 MsgObjectSync */ {Transport::Datagram, ToClient, -1, 0},
    /* 10 MsgText */ {Transport::Either, ToClient | ToServer, 0, 9},
    /* 11 MsgData */ {Transport::Either, ToClient | ToServer, 0, kDataHeadBytes},
    /* 12 MsgLevelName */ {Transport::Datagram, ToClient, -1, 1},
    /* 13 MsgObjectList */ {Transport::Reliable, ToClient, -1, 0},
    /* 14 MsgKeyboard */ {Transport::Datagram, ToServer, 0, 5},
    /* 15 MsgMouse */ {Transport::Datagram, ToServer, 0, 5},
    /* 16 MsgClientReady */ {Transport::Reliable, ToServer, 0, 4},
    /* 17 MsgPing */ {Transport::Datagram, ToClient, -1, 4},
    /* 18 MsgPingReply */ {Transport::Datagram, ToServer, 0, 4},
};

}  // namespace

// Types below 0 or past the last row give null before the table is indexed. The pointer returned
// refers to static storage and stays valid.
const MessageRule* RuleOf(int32_t type) {
    if (type < 0 || type >= static_cast<int32_t>(std::size(kRules))) return nullptr;
    return &kRules[type];
}

Bytes BuildInt32(int32_t value) {
    Bytes out;
    AppendInt32(out, value);
    return out;
}

// Bytes beyond the fourth are ignored, not refused.
bool ParseInt32(const uint8_t* payload, uint32_t length, int32_t& value) {
    if (!payload || length < 4) return false;
    value = Network::ReadInt32(payload);
    return true;
}

Bytes BuildIdPair(int32_t ownerId, int32_t id) {
    Bytes out;
    AppendInt32(out, ownerId);
    AppendInt32(out, id);
    return out;
}

bool ParseIdPair(const uint8_t* payload, uint32_t length, int32_t& ownerId, int32_t& id) {
    if (!payload || length < 8) return false;
    ownerId = Network::ReadInt32(payload);
    id = Network::ReadInt32(payload + 4);
    return true;
}

Bytes BuildPlayerRecord(const PlayerRecord& record) {
    Bytes out;
    AppendPlayerRecord(out, record);
    return out;
}

bool ParsePlayerRecord(const uint8_t* payload, uint32_t length, PlayerRecord& record) {
    return ReadPlayerRecord(payload, length, 0, record);
}

Bytes BuildJoinRequest(const Core::String& password, const PlayerRecord& player) {
    Bytes out;
    AppendText(out, password);
    AppendPlayerRecord(out, player);
    return out;
}

// The password's zero byte decides where the player record starts: for "abc" it is at 3 and the
// record begins at 4. An empty password puts the record at 1, which makes 23 bytes the shortest
// request.
bool ParseJoinRequest(const uint8_t* payload, uint32_t length, JoinRequest& request) {
    if (!payload) return false;
    const void* zero = std::memchr(payload, 0, length);
    if (!zero) return false;
    const auto passwordLength = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - payload);
    JoinRequest read;
    if (!ReadPlayerRecord(payload, length, passwordLength + 1, read.player)) return false;
    read.password.assign(payload, payload + passwordLength);
    request = std::move(read);
    return true;
}

Bytes BuildGroupCreate(const GroupCreate& group) {
    Bytes out;
    AppendInt32(out, group.ownerId);
    AppendInt32(out, group.groupId);
    AppendText(out, group.name);
    for (int32_t member : group.members) AppendInt32(out, member);
    return out;
}

// Nine bytes are the two ids and the zero byte of an empty name. The members carry no count; the
// payload's end bounds them.
bool ParseGroupCreate(const uint8_t* payload, uint32_t length, GroupCreate& group) {
    if (!payload || length < 9) return false;
    GroupCreate read;
    uint32_t next = 0;
    if (!ReadText(payload, 8, length, read.name, &next)) return false;
    read.ownerId = Network::ReadInt32(payload);
    read.groupId = Network::ReadInt32(payload + 4);
    // `next` never exceeds `length`, so the subtraction cannot wrap. With the name "team" and 22
    // bytes in all, `next` is 13: members are read at 13 and 17, and the last byte is left over.
    for (uint32_t at = next; length - at >= 4; at += 4) read.members.push_back(Network::ReadInt32(payload + at));
    group = std::move(read);
    return true;
}

Bytes BuildText(const TextMessage& message) {
    Bytes out;
    AppendInt32(out, message.senderId);
    AppendInt32(out, message.groupId);
    AppendText(out, message.text);
    return out;
}

bool ParseText(const uint8_t* payload, uint32_t length, TextMessage& message) {
    if (!payload || length < 9) return false;
    TextMessage read;
    if (!ReadText(payload, 8, length, read.text)) return false;
    read.senderId = Network::ReadInt32(payload);
    read.groupId = Network::ReadInt32(payload + 4);
    message = std::move(read);
    return true;
}

Bytes BuildData(int32_t senderId, int32_t groupId, int32_t tag, const void* data, int32_t length) {
    // Null data or a length of 0 or less becomes an empty message, so that the length field always
    // matches the bytes that follow it.
    const int32_t kept = data && length > 0 ? length : 0;
    Bytes out;
    out.reserve(kDataHeadBytes + static_cast<std::size_t>(kept));
    AppendInt32(out, senderId);
    AppendInt32(out, groupId);
    AppendInt32(out, tag);
    AppendInt32(out, kept);
    AppendBytes(out, data, static_cast<std::size_t>(kept));
    return out;
}

bool ParseData(const uint8_t* payload, uint32_t length, DataMessage& message) {
    if (!payload || length < kDataHeadBytes) return false;
    const int32_t dataLength = Network::ReadInt32(payload + 12);
    // The head was checked above, so the subtraction cannot wrap. A 20-byte payload leaves room
    // for 4 data bytes; a stated length of 5 is refused.
    if (dataLength < 0 || static_cast<uint32_t>(dataLength) > length - kDataHeadBytes) return false;
    message.senderId = Network::ReadInt32(payload);
    message.groupId = Network::ReadInt32(payload + 4);
    message.tag = Network::ReadInt32(payload + 8);
    message.length = dataLength;
    message.data = dataLength > 0 ? payload + kDataHeadBytes : nullptr;
    return true;
}

Bytes BuildLevelName(const Core::String& name) {
    Bytes out;
    AppendText(out, name);
    return out;
}

bool ParseLevelName(const uint8_t* payload, uint32_t length, Core::String& name) {
    return payload && ReadText(payload, 0, length, name);
}

// Writes the record as given, without checking it against the entry or mouse record size; the two
// readers below do that.
Bytes BuildInputRecord(int32_t senderId, const uint8_t* record, int32_t length) {
    const std::size_t kept = record && length > 0 ? static_cast<std::size_t>(length) : 0;
    Bytes out;
    out.reserve(4 + kept);
    AppendInt32(out, senderId);
    AppendBytes(out, record, kept);
    return out;
}

bool ParseKeyboardRecord(const uint8_t* payload, uint32_t length, InputRecord& input) {
    if (!payload || length < 4 + kKeyEntryBytes) return false;
    input.senderId = Network::ReadInt32(payload);
    input.record = payload + 4;
    // Integer division drops a partial entry at the end: a 31-byte payload has 27 record bytes, of
    // which 24, two entries, count. The test above ensures at least one.
    input.length = (length - 4) / kKeyEntryBytes * kKeyEntryBytes;
    return true;
}

bool ParseMouseRecord(const uint8_t* payload, uint32_t length, InputRecord& input) {
    if (!payload || length != 4 + kMouseRecordBytes) return false;
    input.senderId = Network::ReadInt32(payload);
    input.record = payload + 4;
    input.length = kMouseRecordBytes;
    return true;
}

void AppendPlayerRecord(Bytes& out, const PlayerRecord& record) {
    AppendInt32(out, record.id);
    out.push_back(record.host ? 1 : 0);
    const std::size_t at = out.size();
    // The space is made first and the pointer taken afterwards, since resizing may move the
    // buffer.
    out.resize(at + Network::Address::kSocketAddressBytes);
    record.address.WriteSocketForm(out.data() + at);
    AppendText(out, record.name);
}

bool ReadPlayerRecord(const uint8_t* payload, uint32_t length, uint32_t from, PlayerRecord& record, uint32_t* next) {
    // The one byte beyond the head is the zero byte of an empty name. Testing `from` first keeps
    // the subtraction from wrapping.
    if (!payload || from > length || length - from < kPlayerRecordHeadBytes + 1) return false;
    PlayerRecord read;
    if (!ReadText(payload, from + kPlayerRecordHeadBytes, length, read.name, next)) return false;
    read.id = Network::ReadInt32(payload + from);
    read.host = payload[from + 4] != 0;
    // The address follows the 4-byte id and the flag byte. Its text does not travel: it is rebuilt
    // here in dotted form, so a host name given by the sender is lost.
    read.address = Network::Address::FromSocketForm(payload + from + 5);
    record = read;
    return true;
}

// Field offsets, which ParseSessionInfo repeats as plain numbers: address 0, maximum 16, players
// 20, password flag 24, name length 25, name 29. A change here must be made there too.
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
    // Comparing with the bytes left, rather than adding first, keeps a huge length from wrapping
    // round to a small sum.
    if (nameBytes == 0 || nameBytes > length - kSessionInfoHeadBytes) return false;
    const uint32_t nameEnd = kSessionInfoHeadBytes + nameBytes;
    // For the name "Game" the length is 5 and `nameEnd` 34, so the byte at 33 must be zero. The
    // network id starts at 34 even if an earlier zero byte cuts the name short.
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
