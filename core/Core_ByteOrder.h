#pragma once
// Unsigned integers read from unaligned bytes whatever the machine's byte order: least significant
// byte first (RIFF, WAV, BMP, ICO, the network records) or most significant first (PNG). A signed
// value is the cast of the unsigned one.

#include <cstdint>

namespace Core {

inline uint16_t ReadLittleEndian16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ReadLittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t ReadLittleEndian64(const uint8_t* p) {
    return ReadLittleEndian32(p) | (static_cast<uint64_t>(ReadLittleEndian32(p + 4)) << 32);
}

inline uint16_t ReadBigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

inline uint32_t ReadBigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) |
           static_cast<uint32_t>(p[3]);
}

}  // namespace Core
