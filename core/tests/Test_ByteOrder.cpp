#include <gtest/gtest.h>

#include <cstdint>

#include "core/Core_ByteOrder.h"

namespace {

// Every byte distinct and the top bits set, so that a swapped, dropped or sign-extended byte shows.
// The bytes start one past an aligned address: the reads must not assume alignment.
TEST(ByteOrderTest, EachWidthReadsItsBytesInItsOrder) {
    alignas(8) const uint8_t stored[9] = {0x00, 0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8};
    const uint8_t* p = stored + 1;
    struct Case {
        const char* read;
        uint64_t got;
        uint64_t want;
    };
    const Case cases[] = {
        {"little 16", Core::ReadLittleEndian16(p), 0x9281u},
        {"little 32", Core::ReadLittleEndian32(p), 0xB4A39281u},
        {"little 64", Core::ReadLittleEndian64(p), 0xF8E7D6C5B4A39281u},
        {"big 16", Core::ReadBigEndian16(p), 0x8192u},
        {"big 32", Core::ReadBigEndian32(p), 0x8192A3B4u},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.read;
}

}  // namespace
