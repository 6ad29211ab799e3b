// Addresses and the announcement record: pure, no socket is opened.
#include <gtest/gtest.h>

#include "network/Ludora_NetProtocol.h"
#include "network/Network_Address.h"
#include "network/Network_Frame.h"

namespace {

using Network::Address;

TEST(Address, SetReadsDottedTextsHostNamesAndUnsignedPorts) {
    const struct {
        const char* host;
        uint16_t port;
        const char* dotted;
        uint16_t expectedPort;
    } cases[] = {
        {"10.1.2.3", 4000, "10.1.2.3", 4000},
        // inet_addr cannot tell all ones from a failure: both become "any".
        {"255.255.255.255", 5, "0.0.0.0", 5},
        {"localhost", 3000, "127.0.0.1", 3000},
        // Every ephemeral port lies above 32767: read as signed it would turn into "any".
        {"127.0.0.1", 40000, "127.0.0.1", 40000},
        {"127.0.0.1", 65535, "127.0.0.1", 65535},
        {"127.0.0.1", 0, "127.0.0.1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const Address address(c.host, c.port);
        // The number and the text are checked apart because they can differ: "localhost" stays the
        // text while its address reads 127.0.0.1.
        EXPECT_EQ(Network::DottedText(address.GetIPv4()), c.dotted);
        EXPECT_EQ(address.GetPort(), c.expectedPort);
        EXPECT_EQ(address.GetText(), c.host) << "the text is the one given";
    }
    Address kept("10.0.0.1", 1);
    kept.Set(nullptr, 2);
    EXPECT_EQ(kept.GetText(), "10.0.0.1");
    EXPECT_EQ(kept.GetIPv4(), 0u);
    EXPECT_EQ(kept.GetPort(), 2);
}

TEST(Address, TheSocketFormIsFamilyPortAndAddressInNetworkOrderThenZeros) {
    const Address address("10.1.2.3", 4000);
    uint8_t form[16];
    address.WriteSocketForm(form);
    // The family, AF_INET (2), has its low byte first, while the port goes high byte first: 4000
    // is 0x0FA0, hence 0x0F, 0xA0.
    const uint8_t expected[16] = {0x02, 0x00, 0x0F, 0xA0, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(form, expected, 16));
    const Address back = Address::FromSocketForm(form);
    EXPECT_TRUE(back.SameEndpoint(address));
    EXPECT_EQ(back.GetText(), "10.1.2.3");
    // One part differs in each check, first the port, then the address: the same endpoint needs
    // both to match.
    EXPECT_FALSE(back.SameEndpoint(Address("10.1.2.3", 4001)));
    EXPECT_FALSE(back.SameEndpoint(Address("10.1.2.4", 4000)));
}

using Ludora::NetProtocol::BuildSessionInfo;
using Ludora::NetProtocol::ParseSessionInfo;
using Ludora::NetProtocol::SessionInfo;

SessionInfo Announcement() {
    SessionInfo info;
    info.hostAddress = Address("10.1.2.3", 4000);
    info.maxPlayers = 4;
    info.players = 1;
    info.passwordProtected = true;
    info.name = "Den";
    info.networkId = "vx";
    return info;
}

TEST(SessionInfo, TheAnnouncementRecordIsLaidOutByteForByte) {
    // The bytes are held against a literal list before they are read back: a round trip alone
    // would pass if builder and parser shared a mistake.
    const std::vector<uint8_t> bytes = BuildSessionInfo(Announcement());
    const std::vector<uint8_t> expected = {
        0x02, 0x00, 0x0F, 0xA0, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0,  // host player's socket address
        4, 0, 0, 0,                                                      // max players
        1, 0, 0, 0,                                                      // players
        1,                                                               // password
        4, 0, 0, 0,                                                      // name length with its zero
        'D', 'e', 'n', 0, 'v', 'x', 0};
    EXPECT_EQ(bytes, expected);
    // The head takes 16 + 4 + 4 + 1 + 4 = 29 bytes and the two closing zeros make 31; "Den" and
    // "vx" add 3 and 2, so 36.
    ASSERT_EQ(bytes.size(), 31u + 3 + 2);
    SessionInfo read;
    ASSERT_TRUE(ParseSessionInfo(bytes.data(), static_cast<uint32_t>(bytes.size()), read));
    EXPECT_TRUE(read.hostAddress.SameEndpoint(Address("10.1.2.3", 4000)));
    EXPECT_EQ(read.hostAddress.GetText(), "10.1.2.3");
    EXPECT_EQ(read.maxPlayers, 4);
    EXPECT_EQ(read.players, 1);
    EXPECT_TRUE(read.passwordProtected);
    EXPECT_EQ(read.name, "Den");
    EXPECT_EQ(read.networkId, "vx");
}

TEST(SessionInfo, AnnouncementsThatDoNotHoldTheirTextsAreRefused) {
    const std::vector<uint8_t> good = BuildSessionInfo(Announcement());
    // The name length sits at offset 25, after 16 bytes of address, 4 + 4 of counts and 1 of
    // password. The other bytes stay valid, so only the length can cause the refusal.
    auto withNameLength = [&](uint32_t length) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + 25, &length, 4);
        return bytes;
    };
    ASSERT_FALSE(good.empty());
    const std::vector<uint8_t> unterminatedId(good.begin(), good.end() - 1);
    // Three bytes cover "Den" and end on its 'n'; the length must be 4 to count the zero.
    std::vector<uint8_t> nameWithoutItsZero = withNameLength(3);
    // The head is 29 bytes, so 28 cuts it by one. In 32 bits 0xFFFFFFF0 + 29 wraps to 13, which
    // would pass a check of that sum against the record's 36 bytes.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"shorter than its head", std::vector<uint8_t>(good.begin(), good.begin() + 28)},
        {"a name length of 0x7FFFFFFF", withNameLength(0x7FFFFFFFu)},
        {"a name length that wraps", withNameLength(0xFFFFFFF0u)},
        {"a name length of 0", withNameLength(0)},
        {"a name without its zero byte", nameWithoutItsZero},
        {"a network id without its zero byte", unterminatedId},
    };
    for (const auto& c : cases) {
        SessionInfo read;
        // Shows that a refused record does not leave its name in the caller's struct.
        read.name = "untouched";
        EXPECT_FALSE(ParseSessionInfo(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), read)) << c.name;
        EXPECT_EQ(read.name, "untouched") << c.name;
    }
}

}  // namespace
