#pragma once
// The frame every message travels in, on TCP and UDP alike: a signed 32-bit type, an unsigned 32-bit
// total length that counts this 8-byte header, then the payload, all little-endian. Frames follow one
// another in a TCP stream; a UDP datagram carries one frame at its start.

#include <cstdint>
#include <cstring>
#include <vector>

namespace Network {

constexpr uint32_t kFrameHeaderBytes = 8;
// Longest frame a peer may send: a longer (or shorter than a header) length closes its connection.
constexpr uint32_t kMaximumFrameBytes = 1u << 20;
// Longest payload a frame can carry.
constexpr uint32_t kMaximumPayloadBytes = kMaximumFrameBytes - kFrameHeaderBytes;

inline uint32_t ReadUint32(const uint8_t* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

inline int32_t ReadInt32(const uint8_t* bytes) {
    int32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

inline void WriteInt32(uint8_t* bytes, int32_t value) { std::memcpy(bytes, &value, 4); }

inline bool IsValidFrameLength(uint32_t total) { return total >= kFrameHeaderBytes && total <= kMaximumFrameBytes; }

// The whole frame of one message: header, then the payload.
inline void BuildFrame(std::vector<uint8_t>& frame, int32_t type, const void* payload, uint32_t length) {
    frame.resize(kFrameHeaderBytes + length);
    WriteInt32(frame.data(), type);
    const uint32_t total = kFrameHeaderBytes + length;
    std::memcpy(frame.data() + 4, &total, 4);
    if (length != 0) std::memcpy(frame.data() + kFrameHeaderBytes, payload, length);
}

}  // namespace Network
