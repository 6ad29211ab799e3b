#pragma once
// The messages the game layer's machines exchange, and the builders and readers of their payloads.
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

}  // namespace Ludora::NetProtocol
