// A server's network layer hosting on 127.0.0.1 with an ephemeral port and no announcement; its
// guests are raw stream sockets of the test that speak the protocol by hand. What the LAN program
// shows between two machines, the places of a session and a guest leaving it, holds here wherever
// the tests run.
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

}  // namespace
