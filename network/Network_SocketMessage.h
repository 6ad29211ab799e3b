#pragma once
// Network::SocketMessage: the socket layer's record of one event of a session (session or socket
// opened or closed, connection accepted, connect or send finished, frame received), handed to the
// session's callback through its receive queue.

#include <cstdint>
#include <vector>

#include "network/Network_Address.h"
#include "network/Network_Frame.h"

namespace Network {

class Lud_Session;

enum MessageKind : int32_t {
    SessionOpened = 0,
    Accepted = 1,
    Connected = 2,
    Received = 3,
    Sent = 4,
    SocketOpened = 5,
    SocketClosed = 6,
    ConnectionClosed = 7,
    SessionClosed = 8,
};

struct SocketMessage {
    SocketMessage() = default;
    SocketMessage(MessageKind kind, Lud_Session* session, int32_t slot, uint32_t socketId, const Address& address,
                  bool failed = false)
        : kind(kind), session(session), slot(slot), socketId(socketId), address(address), failed(failed) {}
    SocketMessage(SocketMessage&&) = default;
    SocketMessage& operator=(SocketMessage&&) = default;
    SocketMessage(const SocketMessage&) = delete;
    SocketMessage& operator=(const SocketMessage&) = delete;

    bool HasFrame() const { return frame.size() >= kFrameHeaderBytes; }
    // The frame's type field, -1 without a frame.
    int32_t GetFrameType() const { return HasFrame() ? ReadInt32(frame.data()) : -1; }
    // Just past the header (for an 8-byte frame: its end), or null without a frame.
    const uint8_t* GetPayload() const { return HasFrame() ? frame.data() + kFrameHeaderBytes : nullptr; }
    uint32_t GetPayloadLength() const { return HasFrame() ? static_cast<uint32_t>(frame.size()) - kFrameHeaderBytes : 0; }

    int32_t kind = -1;
    Lud_Session* session = nullptr;
    // The slot of the socket involved; -1 for session events.
    int32_t slot = -1;
    // Names the socket record the event concerns (connections of one listening slot differ by it);
    // 0 for none.
    uint32_t socketId = 0;
    // The peer, sender or destination.
    Address address;
    // Accepted, Connected and Sent: the operation failed.
    bool failed = false;
    // Received: the whole frame, header included; its length is the header's total length.
    std::vector<uint8_t> frame;
};

}  // namespace Network
