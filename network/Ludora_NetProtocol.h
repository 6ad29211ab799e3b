#pragma once
// The messages the game layer's machines exchange: how each type may travel, and the builders and
// readers of their payloads.
// Integers are int32 and floats 4 bytes, little-endian; a text is its bytes and a zero byte. Every
// reader checks the payload's length and terminators before it takes anything: a payload that does
// not hold what its type needs is refused whole.

#include <cstdint>
#include <vector>

#include "core/Core_String.h"
#include "network/Network_Address.h"

namespace Ludora::NetProtocol {

enum MessageType : int32_t {
    MsgSessionInfo = 0,
    MsgJoinRequest = 1,
    MsgJoinReply = 2,
    MsgPlayerInfo = 3,
    MsgPlayerLeft = 4,
    MsgGroupCreate = 5,
    MsgGroupDestroy = 6,
    MsgObjectCreate = 7,
    MsgObjectRemove = 8,
    MsgObjectSync = 9,
    MsgText = 10,
    MsgData = 11,
    MsgLevelName = 12,
    MsgObjectList = 13,
    MsgKeyboard = 14,
    MsgMouse = 15,
    MsgClientReady = 16,
    MsgPing = 17,
    MsgPingReply = 18,
};

using Bytes = std::vector<uint8_t>;

// A player as messages 1, 3 and 4 carry it: int32 id, host flag byte, the 16-byte socket address, the
// name and its zero byte.
struct PlayerRecord {
    int32_t id = 0;
    bool host = false;
    Network::Address address;
    Core::String name;
};
constexpr uint32_t kPlayerRecordHeadBytes = 21;

void AppendPlayerRecord(Bytes& out, const PlayerRecord& record);
// The record at `from`; `next` is just past its zero byte. False when it does not end inside the payload.
bool ReadPlayerRecord(const uint8_t* payload, uint32_t length, uint32_t from, PlayerRecord& record,
                      uint32_t* next = nullptr);

// Message 0: what a hosting server announces on the LAN.
struct SessionInfo {
    Network::Address hostAddress;
    int32_t maxPlayers = 0;
    int32_t players = 0;
    bool passwordProtected = false;
    Core::String name;
    Core::String networkId;
};
// The head before the session name: socket address, two counts, the password flag, the name length.
constexpr uint32_t kSessionInfoHeadBytes = 29;

Bytes BuildSessionInfo(const SessionInfo& info);
bool ParseSessionInfo(const uint8_t* payload, uint32_t length, SessionInfo& info);

// How a message type may travel and whom it is for. A message that arrives any other way is ignored.
enum class Transport : uint8_t {
    // UDP to the discovery port.
    Broadcast,
    // TCP only.
    Reliable,
    // UDP only.
    Datagram,
    // Either, as the sender chose.
    Either,
};
enum Receiver : uint8_t { ToClient = 1, ToServer = 2 };
struct MessageRule {
    Transport transport;
    uint8_t receivers;
    // Offset of the int32 id of the player that sent it (-1: the message names none).
    int32_t senderOffset;
    // Payload bytes it needs at least.
    uint32_t minimumLength;
};
// The rule of a type; null for a type that does not exist.
const MessageRule* RuleOf(int32_t type);

// Messages 2, 16, 17 and 18: one int32.
Bytes BuildInt32(int32_t value);
bool ParseInt32(const uint8_t* payload, uint32_t length, int32_t& value);
// Messages 6 and 8: the owner's id, then a group or object id.
Bytes BuildIdPair(int32_t ownerId, int32_t id);
bool ParseIdPair(const uint8_t* payload, uint32_t length, int32_t& ownerId, int32_t& id);

// Messages 3 and 4.
Bytes BuildPlayerRecord(const PlayerRecord& record);
bool ParsePlayerRecord(const uint8_t* payload, uint32_t length, PlayerRecord& record);

// Message 1: the password and its zero byte, then the joining player's record.
struct JoinRequest {
    // The password as its bytes (it is compared, never shown).
    Bytes password;
    PlayerRecord player;
};
Bytes BuildJoinRequest(const Core::String& password, const PlayerRecord& player);
bool ParseJoinRequest(const uint8_t* payload, uint32_t length, JoinRequest& request);

// Message 5: owner id, group id, name, then one int32 per member to the end.
struct GroupCreate {
    int32_t ownerId = 0;
    int32_t groupId = 0;
    Core::String name;
    std::vector<int32_t> members;
};
Bytes BuildGroupCreate(const GroupCreate& group);
// Bytes after the name that make no whole id are ignored.
bool ParseGroupCreate(const uint8_t* payload, uint32_t length, GroupCreate& group);

// Message 10: sender id, group id (for a message to one player: that player's id), the text.
struct TextMessage {
    int32_t senderId = 0;
    int32_t groupId = 0;
    Core::String text;
};
Bytes BuildText(const TextMessage& message);
bool ParseText(const uint8_t* payload, uint32_t length, TextMessage& message);

// Message 11: sender id, group id, tag, length, then that many bytes.
struct DataMessage {
    int32_t senderId = 0;
    int32_t groupId = 0;
    int32_t tag = 0;
    int32_t length = 0;
    // Into the payload read; null when the length is 0.
    const uint8_t* data = nullptr;
};
constexpr uint32_t kDataHeadBytes = 16;
Bytes BuildData(int32_t senderId, int32_t groupId, int32_t tag, const void* data, int32_t length);
// The length must be 0 or more and the data must lie inside the payload.
bool ParseData(const uint8_t* payload, uint32_t length, DataMessage& message);

// Message 12: the server's level name.
Bytes BuildLevelName(const Core::String& name);
bool ParseLevelName(const uint8_t* payload, uint32_t length, Core::String& name);

// Bytes of one key entry of message 14: five state bytes, three zeros, the int32 key index.
constexpr uint32_t kKeyEntryBytes = 12;
// Bytes of the mouse record of message 15.
constexpr uint32_t kMouseRecordBytes = 28;
// Messages 14 and 15: the sender's id, then the device record.
Bytes BuildInputRecord(int32_t senderId, const uint8_t* record, int32_t length);
struct InputRecord {
    int32_t senderId = 0;
    const uint8_t* record = nullptr;
    uint32_t length = 0;
};
// Message 14: only whole entries count; a record without one is refused.
bool ParseKeyboardRecord(const uint8_t* payload, uint32_t length, InputRecord& input);
// Message 15: exactly one mouse record.
bool ParseMouseRecord(const uint8_t* payload, uint32_t length, InputRecord& input);

}  // namespace Ludora::NetProtocol
