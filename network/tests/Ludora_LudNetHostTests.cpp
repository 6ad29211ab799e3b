// A server's network layer hosting on 127.0.0.1 with an ephemeral port and no announcement, its
// guests raw stream sockets of the test that speak the protocol by hand; and a client's layer
// hearing announcements sent to its listener on the loopback. What the LAN program shows between
// two machines, the places of a session, a guest leaving it and the bounds of what a peer can make
// a layer keep or build, holds here wherever the tests run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "network/Ludora_LudNet.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Network_Socket.h"
#include "network/tests/Network_TestSupport.h"
#include "network/tests/Network_TestWorld.h"

namespace Ludora {

class LudNetTestAccess {
public:
    static bool HostOn(LudNet& net, const Network::Address& listening, const Core::String& playerName,
                       int32_t maxPlayers) {
        if (!net.m_session || !net.m_state.isServer || net.m_state.hosted) return false;
        if (!net.OpenServerSockets(listening, maxPlayers)) return false;
        net.BecomeHost(playerName);
        return true;
    }
    // A client's handling of the object list, whatever state the layer is in.
    static void ReceiveObjectList(LudNet& net, const Network::SocketMessage& message) { net.ReceiveObjectList(message); }
};

}  // namespace Ludora

namespace {

using namespace NetTest;
using Ludora::LudNet;
using Ludora::NetMessage;
namespace Protocol = Ludora::NetProtocol;

// What the game heard: "PlayerJoined Name", "PlayerLeft Name", ...
std::vector<std::string> g_heard;

bool AcceptEveryone(NetMessage* message) {
    const auto* player = dynamic_cast<Ludora::NetPlayerMessage*>(message);
    if (player && message->GetKind() == NetMessage::PlayerJoined)
        g_heard.push_back("PlayerJoined " + player->GetPlayer()->GetName().ToStd());
    if (player && message->GetKind() == NetMessage::PlayerLeft)
        g_heard.push_back("PlayerLeft " + player->GetPlayer()->GetName().ToStd());
    return true;
}

bool Heard(const std::string& line) { return std::find(g_heard.begin(), g_heard.end(), line) != g_heard.end(); }

// A machine that joins by hand: its stream to the server and the frames it has had.
struct Guest {
    explicit Guest(std::string name) : name(std::move(name)) {}
    void Poll() { stream.ReceiveFrames(socket.Handle(), frames); }
    // The payloads of the frames of that type, in order.
    std::vector<Bytes> Of(int32_t type) const {
        std::vector<Bytes> found;
        for (const Bytes& frame : frames)
            if (Network::ReadInt32(frame.data()) == type) found.emplace_back(frame.begin() + 8, frame.end());
        return found;
    }

    std::string name;
    RawSocket socket{SOCK_STREAM};
    Network::StreamBuffer stream;
    std::vector<Bytes> frames;
};

class LoopbackHost : public testing::Test {
protected:
    void TearDown() override {
        net.NetworkShutdown();
        g_heard.clear();
    }

    void StartHosting(int32_t maxPlayers) {
        g_heard.clear();
        ASSERT_TRUE(net.Start(true, &AcceptEveryone, "Den", "", 5, 0, 60, 0, 0));
        ASSERT_TRUE(Ludora::LudNetTestAccess::HostOn(net, Loopback(0), "Host", maxPlayers));
        ASSERT_EQ(net.GetSessionPlayersNumber(), 1);
    }

    // Runs the layer's frames (and reads every guest's stream) until the condition holds or three
    // seconds pass.
    bool Pump(const std::function<bool()>& done) {
        const double start = Core::GetTime();
        while (Core::GetTime() - start < 3000.0) {
            net.Update(1.0f / 60.0f);
            for (const auto& guest : guests) guest->Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // A new guest connected to the session.
    Guest& Connect(const std::string& name) {
        guests.push_back(std::make_unique<Guest>(name));
        EXPECT_TRUE(guests.back()->socket.Connect(net.GetSessionAddress()));
        return *guests.back();
    }

    // Asks to join and returns the answer (INT_MIN for none within the time).
    int32_t Join(Guest& guest) {
        Protocol::PlayerRecord record;
        record.name = guest.name.c_str();
        const Bytes request = Protocol::BuildJoinRequest("", record);
        const std::size_t before = guest.Of(Protocol::MsgJoinReply).size();
        EXPECT_TRUE(guest.socket.Write(Frame(Protocol::MsgJoinRequest, std::string(request.begin(), request.end()))));
        if (!Pump([&] { return guest.Of(Protocol::MsgJoinReply).size() > before; })) return INT_MIN;
        return Network::ReadInt32(guest.Of(Protocol::MsgJoinReply)[before].data());
    }

    LudNet net;
    std::vector<std::unique_ptr<Guest>> guests;
};

// The host takes the first place: the guests take the others up to the last, a join past it is
// answered "full" and adds nobody, and the place a guest leaves is taken by the next who asks.
TEST_F(LoopbackHost, GuestsTakeThePlacesUpToTheLastAndAJoinPastItIsAnsweredFull) {
    for (const int32_t maxPlayers : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << maxPlayers << " places");
        StartHosting(maxPlayers);
        for (int32_t i = 1; i < maxPlayers; ++i) {
            Guest& guest = Connect("Guest" + std::to_string(i));
            EXPECT_GT(Join(guest), 0) << "place " << i + 1 << " of " << maxPlayers;
            EXPECT_EQ(net.GetSessionPlayersNumber(), i + 1);
        }
        Guest& late = Connect("Late");
        EXPECT_EQ(Join(late), Ludora::JoinSessionFull);
        EXPECT_EQ(net.GetSessionPlayersNumber(), maxPlayers);
        EXPECT_FALSE(Heard("PlayerJoined Late"));
        if (maxPlayers > 1) {
            guests.front()->socket.Close();
            ASSERT_TRUE(Pump([&] { return net.GetSessionPlayersNumber() == maxPlayers - 1; }));
            EXPECT_GT(Join(late), 0) << "the place left is taken";
            EXPECT_EQ(net.GetSessionPlayersNumber(), maxPlayers);
        }
        net.NetworkShutdown();
        guests.clear();
    }
}

// A guest whose connection closes leaves: that guest and no other, the game hears it, and every
// guest still there is told with its record; a connection that closes without having joined takes
// nobody with it.
TEST_F(LoopbackHost, AGuestWhoseConnectionClosesLeavesAndTheOthersAreTold) {
    StartHosting(4);
    Guest& ann = Connect("Ann");
    Guest& bob = Connect("Bob");
    Guest& cat = Connect("Cat");
    const int32_t annId = Join(ann), bobId = Join(bob), catId = Join(cat);
    ASSERT_GT(annId, 0);
    ASSERT_GT(bobId, 0);
    ASSERT_GT(catId, 0);
    Guest& idle = Connect("Idle");
    ASSERT_EQ(net.GetSessionPlayersNumber(), 4);

    idle.socket.Close();
    bob.socket.Close();
    ASSERT_TRUE(Pump([&] { return Heard("PlayerLeft Bob"); }));
    ASSERT_TRUE(Pump([&] { return !ann.Of(Protocol::MsgPlayerLeft).empty() && !cat.Of(Protocol::MsgPlayerLeft).empty(); }));
    EXPECT_EQ(net.GetSessionPlayersNumber(), 3);
    EXPECT_EQ(net.GetPlayer(bobId), nullptr);
    EXPECT_NE(net.GetPlayer(annId), nullptr);
    EXPECT_NE(net.GetPlayer(catId), nullptr);
    for (Guest* told : {&ann, &cat}) {
        SCOPED_TRACE(told->name);
        const std::vector<Bytes> left = told->Of(Protocol::MsgPlayerLeft);
        ASSERT_EQ(left.size(), 1u);
        Protocol::PlayerRecord record;
        ASSERT_TRUE(Protocol::ParsePlayerRecord(left[0].data(), static_cast<uint32_t>(left[0].size()), record));
        EXPECT_EQ(record.id, bobId);
        EXPECT_EQ(record.name, "Bob");
    }
    for (const char* stayed : {"PlayerLeft Ann", "PlayerLeft Cat", "PlayerLeft Host", "PlayerLeft Idle"})
        EXPECT_FALSE(Heard(stayed)) << "only Bob left";
}

// A peer that opens connection after connection and never asks to join keeps only a few of them
// waiting: beside 200 of its connections a guest from another address gets in at its first try, and
// so does the next guest while a place is left.
TEST_F(LoopbackHost, APeerHoldingSilentConnectionsLeavesAGuestItsFirstTry) {
    constexpr int32_t kShare = 3;  // the connections one address keeps waiting, written out
    StartHosting(4);
    std::vector<std::unique_ptr<RawSocket>> silent;
    for (int i = 0; i < 200; ++i) {
        silent.push_back(std::make_unique<RawSocket>(SOCK_STREAM));
        ASSERT_TRUE(silent.back()->Bind(0, "127.0.0.2"));
        ASSERT_TRUE(silent.back()->Connect(net.GetSessionAddress())) << i;
    }
    Guest& guest = Connect("Guest");
    EXPECT_GT(Join(guest), 0) << "the first try";
    EXPECT_TRUE(Heard("PlayerJoined Guest"));
    ASSERT_TRUE(Pump([&] { return net.GetSession()->GetConnectionCount() == 1u + kShare; }))
        << net.GetSession()->GetConnectionCount() << " connections held: the guest's and three of the peer's";
    Guest& next = Connect("Next");
    EXPECT_GT(Join(next), 0) << "another place, another first try";
}

// A guest may have the server mirror its groups up to the bound: the last one is mirrored, one more
// is not, and the groups of another guest are counted apart.
TEST_F(LoopbackHost, AGuestsGroupsAreMirroredUpToTheBoundAndNotOnePast) {
    StartHosting(4);
    Guest& ann = Connect("Ann");
    Guest& bob = Connect("Bob");
    const int32_t annId = Join(ann), bobId = Join(bob);
    ASSERT_GT(annId, 0);
    ASSERT_GT(bobId, 0);
    const auto owned = [this](int32_t ownerId) {
        int32_t count = 0;
        for (const auto& group : net.GetGroups()) count += group->GetOwner() && group->GetOwner()->GetID() == ownerId;
        return count;
    };
    const auto create = [](Guest& guest, int32_t ownerId, int32_t groupId) {
        const Bytes payload = Protocol::BuildGroupCreate({ownerId, groupId, "g" + std::to_string(groupId), {ownerId}});
        return guest.socket.Write(Frame(Protocol::MsgGroupCreate, std::string(payload.begin(), payload.end())));
    };
    constexpr int32_t kBound = 16;  // the bound a peer meets, written out
    for (int32_t g = 1; g <= kBound; ++g) ASSERT_TRUE(create(ann, annId, 100 + g));
    ASSERT_TRUE(Pump([&] { return owned(annId) == kBound; })) << owned(annId);
    EXPECT_NE(net.QueryGroup(100 + kBound, net.GetPlayer(annId)), nullptr) << "the last one within the bound";
    // One more, then a destroy on the same stream: once the destroy is done, so is the one more.
    ASSERT_TRUE(create(ann, annId, 200));
    const Bytes destroy = Protocol::BuildIdPair(annId, 101);
    ASSERT_TRUE(ann.socket.Write(Frame(Protocol::MsgGroupDestroy, std::string(destroy.begin(), destroy.end()))));
    ASSERT_TRUE(Pump([&] { return net.QueryGroup(101, net.GetPlayer(annId)) == nullptr; }));
    EXPECT_EQ(net.QueryGroup(200, net.GetPlayer(annId)), nullptr) << "one past the bound";
    EXPECT_EQ(owned(annId), kBound - 1);
    ASSERT_TRUE(create(bob, bobId, 300));
    EXPECT_TRUE(Pump([&] { return owned(bobId) == 1; })) << "another guest's groups count apart";
}

// A client's layer listening for announcements on an ephemeral port of its own.
class AnnouncementListener : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(net.Start(false, &AcceptEveryone, "", "", 5, 0, 60, 0, 0));
        Network::Address bound;
        ASSERT_TRUE(net.GetSession()->GetLocalAddress(Network::kBroadcastListenerSlot, bound));
        listener = Loopback(bound.GetPort());
    }
    void TearDown() override { net.NetworkShutdown(); }

    // An announcement of a session whose host is at port `port`, with that many players.
    bool Announce(uint16_t port, int32_t players) {
        Protocol::SessionInfo info;
        info.hostAddress = Loopback(port);
        info.maxPlayers = 8;
        info.players = players;
        info.name = "Den";
        const Bytes payload = Protocol::BuildSessionInfo(info);
        return sender.SendTo(Frame(Protocol::MsgSessionInfo, std::string(payload.begin(), payload.end())), listener);
    }

    bool Pump(const std::function<bool()>& done) {
        const double start = Core::GetTime();
        while (Core::GetTime() - start < 3000.0) {
            net.Update(0.0f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    const Ludora::LudBroadcast* Heard(uint16_t port) const {
        for (const Ludora::LudBroadcast& b : net.GetBroadcasts())
            if (b.GetAddress().SameEndpoint(Loopback(port))) return &b;
        return nullptr;
    }

    LudNet net;
    Network::Address listener;
    RawSocket sender{SOCK_DGRAM};
};

// The list of heard sessions takes sessions up to its bound and no more, and a session already on a
// full list is still refreshed.
TEST_F(AnnouncementListener, HeardSessionsAreKeptUpToTheBoundAndAFullListStillRefreshes) {
    constexpr uint16_t kBound = 64;  // the bound a LAN meets, written out
    constexpr uint16_t kFirstPort = 7000;
    for (uint16_t i = 0; i < kBound; ++i) ASSERT_TRUE(Announce(kFirstPort + i, 1));
    ASSERT_TRUE(Pump([&] { return Heard(kFirstPort + kBound - 1) != nullptr; })) << net.GetBroadcasts().size();
    ASSERT_TRUE(Announce(kFirstPort + kBound, 1));
    ASSERT_TRUE(Announce(kFirstPort, 5));
    ASSERT_TRUE(Pump([&] { return Heard(kFirstPort)->GetSessionPlayersNumber() == 5; }));
    EXPECT_EQ(Heard(kFirstPort + kBound), nullptr) << "one past the bound";
    EXPECT_NE(Heard(kFirstPort + kBound - 1), nullptr) << "the last within it";
    EXPECT_EQ(net.GetBroadcasts().size(), kBound);
}

// An object list announces up to the bound: a list of that many builds every object, one more
// builds none.
TEST(ObjectList, AListOfTheBoundBuildsEveryObjectAndOneMoreBuildsNone) {
    constexpr int32_t kBound = 4096;  // the bound a server meets, written out
    for (const int32_t listed : {kBound, kBound + 1}) {
        SCOPED_TRACE(testing::Message() << listed << " objects");
        NetTest::TestWorld world;
        LudNet net;
        net.SetGameLink(&world);
        ASSERT_TRUE(net.AddBaseNetObject(LUD_NEW NetTest::TestNetObject(), "Box"));
        Ludora::NetworkFile list;
        list.WriteValue<int32_t>(listed);
        for (int32_t i = 0; i < listed; ++i) {
            NetTest::TestNetObject object;
            object.name = ("o" + std::to_string(i)).c_str();
            object.SetNetObjectId(LUD_NEW Ludora::NetObjectID(1, i + 1));
            list.WriteValue<int32_t>(0);
            Core::WriteString(list, "Box");
            object.NetworkSave(list);
        }
        Network::SocketMessage message(Network::Received, nullptr, Ludora::kClientStreamSlot, 0, Network::Address());
        message.frame = Frame(Protocol::MsgObjectList,
                              std::string(reinterpret_cast<const char*>(list.GetData()), static_cast<size_t>(list.GetSize())));
        Ludora::LudNetTestAccess::ReceiveObjectList(net, message);
        EXPECT_EQ(world.Find("o0") != nullptr, listed <= kBound);
        EXPECT_EQ(world.Find(("o" + std::to_string(kBound - 1)).c_str()) != nullptr, listed <= kBound);
        EXPECT_EQ(world.Find(("o" + std::to_string(kBound)).c_str()), nullptr);
    }
}

}  // namespace
