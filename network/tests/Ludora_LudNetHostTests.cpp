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

#include "core/testing/Core_ManualClock.h"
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

// A pump's pause between two frames, which leaves the core to the session's threads.
void PauseAMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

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
    void Poll() {
        if (stream.ReceiveFrames(socket.Handle(), frames) == Network::StreamBuffer::Result::Closed) closed = true;
    }
    // The payloads of the frames of that type, in order.
    std::vector<Bytes> Of(int32_t type) const {
        std::vector<Bytes> found;
        for (const Bytes& frame : frames)
            if (Network::ReadInt32(frame.data()) == type) found.emplace_back(frame.begin() + 8, frame.end());
        return found;
    }

    std::string name;
    RawSocket socket{SOCK_STREAM};
    RawSocket datagrams{SOCK_DGRAM};
    Network::StreamBuffer stream;
    std::vector<Bytes> frames;
    // The server ended the stream.
    bool closed = false;
};

// The layer decides by a clock that stands still until the test moves it.
class LoopbackHost : public testing::Test {
protected:
    void TearDown() override {
        net.NetworkShutdown();
        g_heard.clear();
    }

    void StartHosting(int32_t maxPlayers, const char* password = "", int32_t sendsPerSecond = 60) {
        g_heard.clear();
        ASSERT_TRUE(net.Start(true, &AcceptEveryone, "Den", password, 5, 0, sendsPerSecond, 0, 0));
        ASSERT_TRUE(Ludora::LudNetTestAccess::HostOn(net, Loopback(0), "Host", maxPlayers));
        ASSERT_EQ(net.GetSessionPlayersNumber(), 1);
    }

    // Runs the layer's frames of `step` seconds (and reads every guest's stream) until the condition
    // holds (false at the hang limit).
    bool Pump(const std::function<bool()>& done) {
        return Until(
            [&] {
                net.Update(step);
                for (const auto& guest : guests) guest->Poll();
                return done();
            },
            PauseAMillisecond);
    }

    // A new guest connected to the session from that loopback address.
    Guest& Connect(const std::string& name, const char* from = "127.0.0.1") {
        guests.push_back(std::make_unique<Guest>(name));
        // The server's datagrams come to the endpoint the stream came from.
        EXPECT_TRUE(BindOnOnePort(guests.back()->socket, guests.back()->datagrams, from));
        EXPECT_TRUE(guests.back()->socket.Connect(net.GetSessionAddress()));
        return *guests.back();
    }

    // Asks to join and returns the answer (INT_MIN for none: the server closed the connection).
    int32_t Join(Guest& guest, const char* password = "") {
        Protocol::PlayerRecord record;
        record.name = guest.name.c_str();
        const Bytes request = Protocol::BuildJoinRequest(password, record);
        const std::size_t before = guest.Of(Protocol::MsgJoinReply).size();
        // A connection the server closed at once may refuse the write too.
        guest.socket.Write(Frame(Protocol::MsgJoinRequest, std::string(request.begin(), request.end())));
        const auto answered = [&] { return guest.Of(Protocol::MsgJoinReply).size() > before; };
        if (!Pump([&] { return answered() || guest.closed; }) || !answered()) return INT_MIN;
        return Network::ReadInt32(guest.Of(Protocol::MsgJoinReply)[before].data());
    }

    CoreTesting::ManualClock clock;
    LudNet net{clock};
    std::vector<std::unique_ptr<Guest>> guests;
    float step = 1.0f / 60.0f;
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

// Four addresses each holding their share of silent connections fill every connection the session
// keeps; a guest from a fifth address still gets in at its first try, and the next guest too: each
// takes the place of the oldest silent connection.
TEST_F(LoopbackHost, SilentConnectionsOfManyAddressesLeaveAGuestItsFirstTry) {
    constexpr int32_t kPlaces = 8;
    constexpr int32_t kHeld = kPlaces + 2;  // the connections the session keeps, written out
    StartHosting(kPlaces);
    std::vector<std::unique_ptr<RawSocket>> silent;
    for (const char* from : {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4"}) {
        for (int i = 0; i < LudNet::kUnjoinedPerAddress; ++i) {
            silent.push_back(std::make_unique<RawSocket>(SOCK_STREAM));
            ASSERT_TRUE(silent.back()->Bind(0, from));
            ASSERT_TRUE(silent.back()->Connect(net.GetSessionAddress())) << from;
        }
    }
    ASSERT_GT(silent.size(), static_cast<std::size_t>(kHeld));
    ASSERT_TRUE(Pump([&] { return net.GetSession()->GetConnectionCount() == static_cast<std::size_t>(kHeld); }));
    Guest& guest = Connect("Guest", "127.0.1.5");
    EXPECT_GT(Join(guest), 0) << "the first try";
    EXPECT_TRUE(Heard("PlayerJoined Guest"));
    Guest& next = Connect("Next", "127.0.1.6");
    EXPECT_GT(Join(next), 0) << "the next guest's first try";
    EXPECT_EQ(net.GetSessionPlayersNumber(), 3);
    ASSERT_TRUE(Pump([&] { return net.GetSession()->GetConnectionCount() == static_cast<std::size_t>(kHeld); }));
}

// The level and the objects' states go out at the send rate: on the frame whose time reaches the
// next send and not a frame later, at most once a frame, and after a long frame at the rate again
// rather than in a burst that catches up. In the game's own steps, which the send intervals are
// whole multiples of.
TEST_F(LoopbackHost, TheLevelGoesOutOnTheFrameItsSendIsDue) {
    constexpr float kStep = 0.02f;
    const std::vector<float> tenSteps(10, kStep);
    std::vector<float> longThenTen{0.2f};
    longThenTen.insert(longThenTen.end(), tenSteps.begin(), tenSteps.end());
    const struct {
        const char* name;
        int32_t sendsPerSecond;
        std::vector<float> frames;
        int sends;
    } cases[] = {
        {"one a frame: every frame, the first one too", 50, tenSteps, 10},
        {"one every two frames: on the second, the fourth...", 25, tenSteps, 5},
        {"one every two frames after a frame of ten: one for it, then at the rate", 25, longThenTen, 1 + 6},
        {"faster than the frames: one a frame", 200, tenSteps, 10},
    };
    constexpr int32_t kEnd = 99;  // a datagram of no message type, after the frames
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartHosting(4, "", c.sendsPerSecond);
        // Frames of no time while the guest joins: nothing comes due before the frames counted.
        step = 0.0f;
        Guest& guest = Connect("Guest");
        const int32_t id = Join(guest);
        ASSERT_GT(id, 0);
        for (const float frame : c.frames) net.Update(frame);
        ASSERT_TRUE(net.SendToPlayer(kEnd, nullptr, 0, net.GetPlayer(id), false));
        const std::vector<int32_t> types = guest.datagrams.TypesUpTo(kEnd);
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.back(), kEnd);
        EXPECT_EQ(std::count(types.begin(), types.end(), Protocol::MsgLevelName), c.sends);
        net.NetworkShutdown();
        guests.clear();
    }
}

// A guest that leaves takes the groups it leaves empty; a group that was empty already, and one
// with others in it, stay.
TEST_F(LoopbackHost, AGuestLeavingTakesTheGroupsItLeavesEmpty) {
    StartHosting(4);
    Guest& ann = Connect("Ann");
    const int32_t annId = Join(ann);
    ASSERT_GT(annId, 0);
    const struct {
        const char* name;
        bool host, ann;
        bool stays;
    } cases[] = {
        {"empty already", false, false, true},
        {"Ann alone", false, true, false},
        {"the host and Ann", true, true, true},
        {"the host alone", true, false, true},
    };
    std::vector<int32_t> ids;
    for (const auto& c : cases) {
        Core::SmartPointer<Ludora::LudGroup> group(LUD_NEW Ludora::LudGroup(c.name, nullptr));
        if (c.host) group->AddPlayer(net.GetLocalPlayer());
        if (c.ann) group->AddPlayer(net.GetPlayer(annId));
        ASSERT_TRUE(net.CreateGroup(group.Get()));
        ids.push_back(group->GetID());
    }
    ann.socket.Close();
    ASSERT_TRUE(Pump([&] { return Heard("PlayerLeft Ann"); }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Ludora::LudGroup* group = net.QueryGroup(ids[i]);
        ASSERT_EQ(group != nullptr, cases[i].stays);
        if (group) {
            EXPECT_EQ(group->QueryPlayer(annId), nullptr);
        }
    }
}

// The answers one address gets, try after try, each a join request after the clock moved on: the
// right password admits it and forgets its wrong ones; the third wrong one in a row pauses it, so
// that then even the right one is refused, until the pause is over, to the millisecond; each pause
// after the first is twice as long, until the address gave none for a minute after its pause; and a
// new session starts with no address paused.
TEST_F(LoopbackHost, AnAddressIsPausedOnItsThirdWrongPasswordInARowAndANewSessionForgetsIt) {
    constexpr double kPause = LudNet::kPasswordPauseFirstMs;  // 1000
    constexpr double kForget = LudNet::kPasswordForgetMs;     // 60000
    StartHosting(16, "sesame");
    const struct {
        const char* name;
        double advanceMs;
        const char* password;
        bool admitted;
    } tries[] = {
        {"wrong 1", 0, "open", false},
        {"wrong 2", 0, "open", false},
        {"right: admitted, its wrong ones forgotten", 0, "sesame", true},
        {"wrong 1 again", 0, "open", false},
        {"wrong 2 again", 0, "open", false},
        {"right: two do not pause it", 0, "sesame", true},
        {"wrong 1 of three", 0, "open", false},
        {"wrong 2 of three", 0, "open", false},
        {"wrong 3: paused for a second", 0, "open", false},
        {"paused: not even the right one is looked at", 0, "sesame", false},
        {"the last millisecond of the pause", kPause - 1, "sesame", false},
        // Counted again from the pause's end: three more pause it, twice as long.
        {"its end, wrong 1", 1, "open", false},
        {"wrong 2", 0, "open", false},
        {"wrong 3: paused for two seconds", 0, "open", false},
        {"the last millisecond of the doubled pause", 2 * kPause - 1, "sesame", false},
        // The last try was then, the pause ended a millisecond later: a minute after that it is
        // remembered still, and three more double the pause again.
        {"a minute after the last try", kForget, "open", false},
        {"wrong 2", 0, "open", false},
        {"wrong 3: paused for four seconds, not forgotten", 0, "open", false},
        {"the last millisecond of that pause", 4 * kPause - 1, "sesame", false},
        // A minute after the end of its pause, a millisecond after one after the last try.
        {"a minute after the pause: forgotten, wrong 1", 1 + kForget, "open", false},
        {"wrong 2", 0, "open", false},
        {"wrong 3: paused for a second again", 0, "open", false},
        {"the last millisecond of the first pause again", kPause - 1, "sesame", false},
        {"its end: admitted", 1, "sesame", true},
    };
    // Each on a connection of its own, from the same address: one that waits the clock's minutes
    // without joining is gone by then.
    const auto ask = [&](const char* password) {
        Guest& guest = Connect("Guesser");
        const int32_t answer = Join(guest, password);
        if (answer <= 0) guests.pop_back();
        return answer;
    };
    for (std::size_t i = 0; i < std::size(tries); ++i) {
        SCOPED_TRACE(testing::Message() << "try " << i + 1 << ": " << tries[i].name);
        clock.Advance(tries[i].advanceMs);
        const int32_t answer = ask(tries[i].password);
        if (tries[i].admitted) {
            EXPECT_GT(answer, 0);
        } else {
            EXPECT_EQ(answer, Ludora::JoinWrongPassword);
        }
    }
    for (int i = 0; i < LudNet::kPasswordTries; ++i) ASSERT_EQ(ask("open"), Ludora::JoinWrongPassword);
    ASSERT_EQ(ask("sesame"), Ludora::JoinWrongPassword) << "paused";
    net.NetworkShutdown();
    guests.clear();
    StartHosting(8, "sesame");
    EXPECT_GT(Join(Connect("Again"), "sesame"), 0) << "a new session starts with no address paused";
}

// The guesses of 256 addresses are kept: a paused address stays paused while 255 others guess, and
// the 257th makes the one heard from longest ago go, forgotten with its pause. Each guess a
// millisecond after the one before, all within the pause.
TEST_F(LoopbackHost, TheGuessesOfAsManyAddressesAsTheBoundAreKeptAndTheOldestGoesFirst) {
    StartHosting(64, "sesame");
    // One join request from that address, on a connection of its own; the answer.
    const auto ask = [&](const std::string& from, const char* password) {
        clock.Advance(1);
        Guest& guest = Connect("Guesser", from.c_str());
        const int32_t answer = Join(guest, password);
        guests.pop_back();
        return answer;
    };
    const std::string oldest = "127.0.2.1", older = "127.0.2.2";
    for (const std::string& paused : {oldest, older}) {
        for (int i = 0; i < LudNet::kPasswordTries; ++i) ASSERT_EQ(ask(paused, "open"), Ludora::JoinWrongPassword);
    }
    // 254 more fill the 256 places; the 255th makes room.
    for (int i = 1; i <= 255; ++i) ASSERT_EQ(ask("127.0.3." + std::to_string(i), "open"), Ludora::JoinWrongPassword) << i;
    EXPECT_EQ(ask(older, "sesame"), Ludora::JoinWrongPassword) << "the second oldest, kept with its pause";
    EXPECT_GT(ask(oldest, "sesame"), 0) << "the oldest, forgotten";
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
    EXPECT_EQ(net.QueryGroup(100 + kBound, net.GetPlayer(bobId)), nullptr) << "Ann's group is not Bob's to address";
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
        return Until(
            [&] {
                net.Update(0.0f);
                return done();
            },
            PauseAMillisecond);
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

// A new session hears afresh: nothing heard in the last one is listed.
TEST_F(AnnouncementListener, ANewSessionListsNothingHeardInTheLastOne) {
    ASSERT_TRUE(Announce(7000, 1));
    ASSERT_TRUE(Pump([&] { return Heard(7000) != nullptr; }));
    ASSERT_TRUE(net.NetworkShutdown());
    ASSERT_TRUE(net.Start(false, &AcceptEveryone, "", "", 5, 0, 60, 0, 0));
    EXPECT_TRUE(net.GetBroadcasts().empty());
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
