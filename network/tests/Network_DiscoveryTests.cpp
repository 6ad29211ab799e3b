// Session discovery on the real port 3000, inside the test's own network namespace.
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>

#include "core/Core_Runtime.h"
#include "network/Ludora_LudNet.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Network_Session.h"
#include "network/tests/Network_LanNamespace.h"
#include "network/tests/Network_TestSupport.h"

namespace {

using namespace NetTest;
using Ludora::LudNet;
using Ludora::NetProtocol::SessionInfo;

constexpr uint16_t kDiscoveryPort = 3000;

class Discovery : public LanTest {};

TEST_F(Discovery, OnlyTheLoopbackIsUpInTheTestsNamespace) {
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // Interfaces that are down do not matter. EXPECT, unlike ASSERT, does not return from the
        // test, so a failure here still reaches freeifaddrs.
        if (entry->ifa_flags & IFF_UP) {
            EXPECT_TRUE(entry->ifa_flags & IFF_LOOPBACK) << entry->ifa_name;
        }
    }
    freeifaddrs(interfaces);
}

// Only the player count varies: the address stays at port 4321, so a later announcement updates
// the same entry. The password flag keeps its default, which the test reads back as false.
SessionInfo Announcement(int32_t players) {
    SessionInfo info;
    info.hostAddress = Loopback(4321);
    info.maxPlayers = 4;
    info.players = players;
    info.name = "Den";
    info.networkId = "vx";
    return info;
}

// Runs the client's frames until the condition holds (false at the hang limit).
bool UpdateUntil(LudNet& net, const std::function<bool()>& condition) {
    // Each frame passes zero seconds, so however long the wait takes, it adds nothing to an
    // entry's age and the timeout can be counted in exact frames later.
    return Until(condition, [&net] { net.Update(0.0f); });
}

TEST_F(Discovery, AnAdvertisedSessionIsHeardListedRefreshedAndForgottenAfterItsTimeout) {
    LudNet client;
    ASSERT_TRUE(client.Start(false, nullptr, "", "", 5, 3, 60, kDiscoveryPort, 0));
    Recorder recorder;
    Network::Lud_Session advertiser;
    ASSERT_TRUE(OpenRecordedSession(advertiser, recorder));
    EXPECT_EQ(advertiser.GetLocalIpText(), "127.0.0.1") << "only the loopback is up";
    const std::vector<uint8_t> first = Ludora::NetProtocol::BuildSessionInfo(Announcement(1));
    ASSERT_TRUE(advertiser.StartBroadcast(kDiscoveryPort, 1, 20, Ludora::NetProtocol::MsgSessionInfo, first.data(),
                                          static_cast<uint32_t>(first.size()), 0));

    ASSERT_TRUE(UpdateUntil(client, [&] { return !client.GetBroadcasts().empty(); }));
    // A copy, so the checks below do not depend on the client's list staying as it is.
    const Ludora::LudBroadcast heard = client.GetBroadcasts()[0];
    EXPECT_EQ(heard.GetHostName(), "Den");
    EXPECT_EQ(heard.GetNetworkID(), "vx");
    EXPECT_TRUE(heard.GetAddress().SameEndpoint(Loopback(4321)));
    EXPECT_EQ(heard.GetSessionMaxPlayers(), 4);
    EXPECT_EQ(heard.GetSessionPlayersNumber(), 1);
    EXPECT_FALSE(heard.IsPasswordProtected());

    const std::vector<uint8_t> second = Ludora::NetProtocol::BuildSessionInfo(Announcement(2));
    ASSERT_TRUE(advertiser.SetBroadcastData(second.data(), static_cast<uint32_t>(second.size())));
    ASSERT_TRUE(UpdateUntil(client, [&] { return client.GetBroadcasts()[0].GetSessionPlayersNumber() == 2; }));
    EXPECT_EQ(client.GetBroadcasts().size(), 1u) << "the same host keeps one entry";

    ASSERT_TRUE(advertiser.Close());
    // What it sent is on its way to the client's socket; an announcement sent there after it, once
    // heard, tells that all of it was heard: then nothing refreshes the entry.
    SessionInfo markerInfo = Announcement(1);
    // Another port makes another entry, so hearing the marker does not refresh port 4321, whose
    // timeout is measured next.
    markerInfo.hostAddress = Loopback(4322);
    const std::vector<uint8_t> marker = Ludora::NetProtocol::BuildSessionInfo(markerInfo);
    RawSocket markerSender(SOCK_DGRAM);
    ASSERT_TRUE(markerSender.Bind());
    // The string is built from a range because the record holds zero bytes, at which a C string
    // would end.
    ASSERT_TRUE(markerSender.SendTo(Frame(Ludora::NetProtocol::MsgSessionInfo, std::string(marker.begin(), marker.end())),
                                    Loopback(kDiscoveryPort)));
    const auto heardHost = [&](uint16_t port) {
        for (const Ludora::LudBroadcast& b : client.GetBroadcasts())
            if (b.GetAddress().SameEndpoint(Loopback(port))) return true;
        return false;
    };
    ASSERT_TRUE(UpdateUntil(client, [&] { return heardHost(4322); }));
    // Four frames of 0.1 s bring the age to about 0.4 s and the entry must still be listed; the
    // fifth brings it to about 0.5 s and it must be gone.
    for (int frame = 0; frame < 4; ++frame) {
        client.Update(0.1f);
        ASSERT_TRUE(heardHost(4321)) << "frame " << frame;
    }
    client.Update(0.1f);
    EXPECT_FALSE(heardHost(4321)) << "gone on the frame its age reaches the timeout";
}

TEST_F(Discovery, TheBroadcastCarriesItsLatestPayloadOncePerIntervalUntilTheSessionCloses) {
    RawSocket listener(SOCK_DGRAM);
    const int on = 1;
    ::setsockopt(listener.Handle(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    // No host means any local address, so the listener can get the broadcasts as well as the
    // marker sent to the loopback address.
    const Network::Address any(nullptr, kDiscoveryPort);
    ASSERT_EQ(::bind(listener.Handle(), any.GetSockAddr(), sizeof(sockaddr_in)), 0);
    Recorder recorder;
    Network::Lud_Session advertiser;
    ASSERT_TRUE(OpenRecordedSession(advertiser, recorder));
    // The first 5 is the message type, as Frame(5, "first") below shows; the second is the payload
    // length, without the text's closing zero.
    ASSERT_TRUE(advertiser.StartBroadcast(kDiscoveryPort, 1, 10, 5, "first", 5, 0));
    EXPECT_FALSE(advertiser.StartBroadcast(kDiscoveryPort, 1, 10, 5, "again", 5, 0)) << "once per session";
    // The close is refused, and the waits below show that the broadcast goes on.
    EXPECT_FALSE(advertiser.CloseSocket(Network::kBroadcastSenderSlot, true)) << "slot 0 closes with the session";

    // An empty result stands for a timeout, an error or an empty datagram. Polling first keeps
    // recv from blocking when nothing comes.
    auto nextDatagram = [&](int timeoutMs = 1000) {
        uint8_t bytes[256];
        pollfd readable{listener.Handle(), POLLIN, 0};
        if (::poll(&readable, 1, timeoutMs) != 1) return Bytes();
        const ssize_t got = ::recv(listener.Handle(), bytes, sizeof(bytes), 0);
        return got > 0 ? Bytes(bytes, bytes + got) : Bytes();
    };
    // Repeats of an older payload may still be queued, so frames that differ are skipped: at most
    // 200 tries, each waiting up to a second.
    auto waitFor = [&](const Bytes& frame) {
        for (int i = 0; i < 200; ++i)
            if (nextDatagram() == frame) return true;
        return false;
    };
    EXPECT_TRUE(waitFor(Frame(5, "first")));
    ASSERT_TRUE(advertiser.SetBroadcastData("a longer second one", 19));
    EXPECT_TRUE(waitFor(Frame(5, "a longer second one")));
    // Going from 19 bytes to 3 would show a stale length or a leftover tail, because waitFor
    // compares the whole datagram.
    ASSERT_TRUE(advertiser.SetBroadcastData("3rd", 3));
    EXPECT_TRUE(waitFor(Frame(5, "3rd"))) << "a shorter payload reuses the frame with the type kept";

    ASSERT_TRUE(advertiser.Close());
    EXPECT_FALSE(advertiser.IsBroadcasting());
    // What it sent before it closed comes before a datagram the test sends now, and nothing after.
    RawSocket marker(SOCK_DGRAM);
    ASSERT_TRUE(marker.Bind());
    ASSERT_TRUE(marker.SendTo(Frame(6, "after"), Loopback(kDiscoveryPort)));
    // Reads off what was queued before the marker. If the marker did not come, the poll would run
    // out after kHangMs and the empty result would end the test instead of looping on.
    for (Bytes datagram; (datagram = nextDatagram(static_cast<int>(kHangMs))) != Frame(6, "after");)
        ASSERT_FALSE(datagram.empty());
    // A timeout of 0 looks only at what has already arrived.
    EXPECT_TRUE(nextDatagram(0).empty()) << "nothing is sent once the session has closed";
    EXPECT_FALSE(advertiser.SetBroadcastData("late", 4));
}

}  // namespace
