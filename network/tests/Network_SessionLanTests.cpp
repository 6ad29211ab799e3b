// Sessions between two processes, inside the test's own network namespace: this process hosts (or
// joins a server played by raw sockets), a peer process of the same program is the other machine.
// Both layers decide by clocks that stand still: nothing here waits on the time, only on what the
// other process shows.
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <sstream>
#include <thread>

#include "core/Core_Runtime.h"
#include "core/testing/Core_ManualClock.h"
#include "network/Ludora_LudNet.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Ludora_NetworkFile.h"
#include "network/tests/Network_LanNamespace.h"
#include "network/tests/Network_TestSupport.h"
#include "network/tests/Network_TestWorld.h"

namespace {

using namespace NetTest;
using Ludora::LudNet;
using Ludora::NetMessage;
namespace Protocol = Ludora::NetProtocol;

// The step Frame hands to the layer: a fixed number, so the speed at which frames are really
// pumped does not enter into it.
constexpr float kFrame = 1.0f / 60.0f;

// What the hosting game heard, one line per event.
struct HostLog {
    // Kept in order of arrival, since some tests compare the whole list and not just the presence
    // of a line.
    std::vector<std::string> lines;
    // When true, HostCallback answers a JoinRequest with false, which turns the candidate away.
    bool refuseJoins = false;

    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::size_t Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
};
// The callback is a plain function without a context argument, so its log is global. SetUp
// replaces it to keep one test's events out of the next.
HostLog g_host;

// Turns an event into its kind followed by the player's name and any content, so a guest's text
// reads "Text Guest hello all". The result matters for JoinRequest, where false refuses the
// player; the other kinds return true.
bool HostCallback(NetMessage* message) {
    // The cast is valid just for messages that carry a player, so call this from the join and
    // leave cases and not from the others.
    const auto player = [](NetMessage* m) { return static_cast<Ludora::NetPlayerMessage*>(m)->GetPlayer(); };
    switch (message->GetKind()) {
        case NetMessage::Hosted: g_host.lines.push_back("Hosted"); break;
        // Logged before the answer, so a refused request leaves its line too.
        case NetMessage::JoinRequest: g_host.lines.push_back("JoinRequest " + player(message)->GetName().ToStd()); return !g_host.refuseJoins;
        case NetMessage::PlayerJoined: g_host.lines.push_back("PlayerJoined " + player(message)->GetName().ToStd()); break;
        case NetMessage::PlayerLeft: g_host.lines.push_back("PlayerLeft " + player(message)->GetName().ToStd()); break;
        case NetMessage::Text: {
            const auto* text = static_cast<Ludora::NetTextMessage*>(message);
            g_host.lines.push_back("Text " + text->GetSender()->GetName().ToStd() + " " + text->GetText().ToStd());
            break;
        }
        case NetMessage::Data: {
            const auto* data = static_cast<Ludora::NetDataMessage*>(message);
            // Logs the length in place of the bytes.
            g_host.lines.push_back("Data " + data->GetSender()->GetName().ToStd() + " " + std::to_string(data->GetLength()));
            break;
        }
        case NetMessage::SessionEnded: g_host.lines.push_back("SessionEnded"); break;
        default: break;
    }
    return true;
}

// The namespace's ports for the system to choose from narrowed to a window below the usual one,
// where nothing else binds, and all of them but `free` held by datagram sockets of this test: as on a
// player's machine, where any program may hold a port for datagrams, a port the system gives a
// stream may be taken for datagrams. The usual window is back, and the ports free, when it goes.
class CrowdedPorts {
public:
    // Holds the lowest and the highest port the system picks from when a program asks for no
    // particular one.
    static constexpr const char* kRange = "/proc/sys/net/ipv4/ip_local_port_range";

    // Holds the ports from the bottom up and leaves the last `free` ones open. With 20000, 64 and
    // 3 the window is 20000 to 20063, the loop binds 20000 to 20060, and 20061 to 20063 stay free.
    CrowdedPorts(uint16_t first, uint16_t count, uint16_t free) : m_first(first), m_count(count) {
        std::ifstream(kRange) >> m_savedLow >> m_savedHigh;
        // A range that could not be read leaves the low end at 0 and makes the object not ready.
        // The usual range must also start above the window, so that ports handed out earlier do
        // not lie in it.
        m_ready = m_savedLow != 0 && m_savedLow > first + count;
        for (uint16_t port = first; m_ready && port < first + count - free; ++port)
            m_ready = m_held.emplace_back(SOCK_DGRAM).Bind(port, "0.0.0.0");
        // Narrowed last, and not at all when one of the ports could not be held.
        m_ready = m_ready && Narrow(first, first + count - 1);
    }
    ~CrowdedPorts() {
        // Runs before the members are destroyed, so the usual range is back before the held
        // sockets go. A low end of 0 means nothing was read that could be restored.
        if (m_savedLow != 0) Narrow(m_savedLow, m_savedHigh);
    }
    bool Ready() const { return m_ready; }
    bool InWindow(uint16_t port) const { return port >= m_first && port < m_first + m_count; }

private:
    // The stream buffers the text, so a write the kernel rejects may show up only when it is
    // flushed. Closing before the check brings that failure into the result.
    static bool Narrow(int low, int high) {
        std::ofstream range(kRange);
        range << low << " " << high << "\n";
        range.close();
        return !range.fail();
    }

    uint16_t m_first;
    uint16_t m_count;
    int m_savedLow = 0;
    int m_savedHigh = 0;
    // A list builds its sockets in place and does not move them as it grows.
    std::list<RawSocket> m_held;
    bool m_ready = false;
};

// Runs the hosting side in the test's own process, while a PeerProcess plays the guest and is
// steered by text commands and read through its printed lines. The order of the members matters:
// `net` is built on `clock` and is given a pointer to `world`, so it is declared last and
// destroyed first.
class HostedSession : public LanTest {
protected:
    void SetUp() override {
        LanTest::SetUp();
        g_host = HostLog();
        // An object that the world takes out of its layer leaves the network layer as well.
        world.onRemoveFromLayer = [this](TestNetObject* object) { net.RemoveNetObject(object); };
    }

    // Starts the layer, hosts as "Host" and registers the base object "Box", whose name the tests
    // give to their networked objects. It can be called again in one test after NetworkShutdown.
    // The assertions return from this function alone, so a caller that must stop on failure wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    void StartHost(int32_t maxPlayers, const char* password) {
        net.SetGameLink(&world);
        net.SetNetworkID("vx");
        ASSERT_TRUE(net.Start(true, &HostCallback, "Den", password, 5, 3, 60, 3000, 0));
        ASSERT_TRUE(net.Host("Host", maxPlayers, 1, 0.05f));
        auto* prototype = LUD_NEW TestNetObject();
        prototype->name = "prototype";
        ASSERT_TRUE(net.AddBaseNetObject(prototype, "Box"));
    }

    // One frame of the hosting game. The local keyboard is refreshed first, so the layer works
    // with this frame's keys, and the session moves on in Update.
    void Frame(float dt = kFrame) {
        world.keyboard->Update();
        net.UpdatePlayerInputs(dt);
        net.Update(dt);
    }
    // Runs frames until the condition holds (false at the hang limit).
    bool PumpUntil(const std::function<bool()>& condition) {
        // The wait itself drives the host: without these frames it would not answer the peer it is
        // waiting for.
        return Until(condition, [this] { Frame(); });
    }
    bool PumpUntilLine(PeerProcess& peer, const std::string& line) {
        return PumpUntil([&] { return peer.HasLine(line); });
    }
    // A peer that has heard this session and joined it as `name`; its player id.
    int32_t JoinPeer(PeerProcess& peer, const std::string& name) {
        // The dash fills the password's place when the session has none.
        peer.Send("join " + name + " -");
        std::string joined;
        EXPECT_TRUE(PumpUntil([&] { return peer.FindLine("join 1 ", joined); })) << peer.Output();
        // "join 1 " is seven characters long, so "join 1 2" yields 2. A join that did not come
        // yields 0; the check above is an EXPECT because an ASSERT cannot be used in a function
        // that returns a value.
        return joined.empty() ? 0 : std::stoi(joined.substr(7));
    }

    TestWorld world;
    CoreTesting::ManualClock clock;
    LudNet net{clock};
};

TEST_F(HostedSession, AClientHearsTheSessionJoinsAndBothSidesSeeEveryPlayer) {
    StartHost(4, "");
    EXPECT_TRUE(g_host.Has("Hosted"));
    ASSERT_TRUE(net.IsNetworkGame());
    ASSERT_NE(net.GetLocalPlayer(), nullptr);
    const int32_t hostId = net.GetLocalPlayer()->GetID();
    PeerProcess peer({"client"});
    ASSERT_TRUE(PumpUntilLine(peer, "heard Den 1 4 0")) << peer.Output();
    const int32_t guestId = JoinPeer(peer, "Guest");
    // The host took its id when it began hosting, and a later player gets a higher one.
    ASSERT_GT(guestId, hostId);
    EXPECT_TRUE(peer.HasLine("event JoinReply " + std::to_string(guestId)));
    // The id reads 0 because the client announces its own player before the server's answer has
    // brought the real one.
    EXPECT_TRUE(peer.HasLine("event PlayerJoined 0 Guest 0")) << "its own player, before the answer";
    // The server's list may come with its answer or just after it.
    EXPECT_TRUE(PumpUntilLine(peer, "event PlayerJoined " + std::to_string(hostId) + " Host 1")) << peer.Output();
    EXPECT_TRUE(peer.HasLine("event Joined"));
    EXPECT_TRUE(g_host.Has("JoinRequest Guest"));
    EXPECT_TRUE(g_host.Has("PlayerJoined Guest"));
    ASSERT_EQ(net.GetSessionPlayersNumber(), 2);
    const Ludora::LudPlayer* guest = net.GetPlayer(guestId);
    ASSERT_NE(guest, nullptr);
    EXPECT_FALSE(guest->IsLocal());
    EXPECT_FALSE(guest->IsHost());
    peer.Send("status");
    // The two numbers are the client's players and its networked objects: host and guest, and no
    // object yet.
    ASSERT_TRUE(PumpUntilLine(peer, "status joined 2 0")) << peer.Output();
    peer.Send("quit");
    // The host learns of the departure in its own frames, so the player count is read after the
    // event has come.
    ASSERT_TRUE(PumpUntil([&] { return g_host.Has("PlayerLeft Guest"); }));
    EXPECT_EQ(net.GetSessionPlayersNumber(), 1);
    EXPECT_EQ(peer.Wait(), 0);
}

// Runs a table of refusals, each against a newly hosted session, and checks both ends: the peer
// gets the reason and the host's player list stays as it was. Where a retry is given, the same
// peer process then joins, which shows that a refusal does not spoil its later tries.
TEST_F(HostedSession, RefusedJoinsAnswerTheirReasonAndTheNextJoinCanSucceed) {
    const struct {
        const char* name;
        int32_t maxPlayers;
        const char* password;
        bool refuse;
        const char* tried;
        int32_t answer;
        // What makes the second try succeed; null when nothing can.
        const char* retry;
    } cases[] = {
        {"a full session", 1, "", false, "-", Ludora::JoinSessionFull, nullptr},
        {"a full session, whatever the password", 1, "pw", false, "nope", Ludora::JoinSessionFull, nullptr},
        {"a wrong password", 4, "pw", false, "nope", Ludora::JoinWrongPassword, "pw"},
        {"a password that is only a prefix", 4, "pw", false, "p", Ludora::JoinWrongPassword, "pw"},
        {"the game refuses", 4, "", true, "-", Ludora::JoinRefused, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_host = HostLog();
        // Set after the log was replaced, which resets the flag to false, and before the peer can
        // ask.
        g_host.refuseJoins = c.refuse;
        // The host counts towards the limit, so a limit of 1 is full before the peer asks. The
        // second case sends a wrong password as well and still expects the answer that the session
        // is full.
        StartHost(c.maxPlayers, c.password);
        {
            // The inner block ends the peer before this session is shut down and the next case
            // hosts another under the same name.
            PeerProcess peer({"client"});
            peer.Send(std::string("join Guest ") + c.tried);
            ASSERT_TRUE(PumpUntilLine(peer, "join 0 ?")) << peer.Output();
            // The event that carries the player's id after a successful join carries the reason
            // when the join is refused.
            EXPECT_TRUE(peer.HasLine("event JoinReply " + std::to_string(c.answer))) << peer.Output();
            EXPECT_EQ(net.GetSessionPlayersNumber(), 1) << "a refused candidate is never added";
            EXPECT_FALSE(g_host.Has("PlayerJoined Guest")) << "nor heard of as joined";
            if (c.retry) {
                // Matters for the case in which the game refused; in the others the flag is false
                // already.
                g_host.refuseJoins = false;
                peer.Send(std::string("join Guest ") + c.retry);
                std::string joined;
                ASSERT_TRUE(PumpUntil([&] { return peer.FindLine("join 1 ", joined); })) << peer.Output();
                EXPECT_EQ(net.GetSessionPlayersNumber(), 2);
            }
            peer.Send("quit");
            EXPECT_EQ(peer.Wait(), 0);
        }
        // Without this the next case could not host, as a running session refuses a second Host.
        ASSERT_TRUE(net.NetworkShutdown());
    }
}

// Follows two objects, one added before the client joins and one after, because they reach the
// client in different ways. The second is then moved and removed, and the client's lines show each
// step.
TEST_F(HostedSession, ANetworkedObjectIsCreatedSynchronisedAndRemovedOnTheClient) {
    StartHost(4, "");
    // The last number is given again to AddNetObject and comes back at the end of the client's
    // "created" line, after x and y.
    TestNetObject* early = world.Make("Early", 3, 4, 2);
    early->SetNetworkTemplateName("Box");
    ASSERT_TRUE(net.AddNetObject(early, 2, nullptr));
    EXPECT_FALSE(net.AddNetObject(early, 2, nullptr)) << "added already";
    PeerProcess peer({"client"});
    JoinPeer(peer, "Guest");
    // Objects that were there before the client came arrive with the list its ready message asks for.
    ASSERT_TRUE(PumpUntilLine(peer, "created Early 3 4 2")) << peer.Output();

    TestNetObject* crate = world.Make("Crate", 1, 2, 1);
    crate->SetNetworkTemplateName("Box");
    ASSERT_TRUE(net.AddNetObject(crate, 1, nullptr));
    ASSERT_TRUE(PumpUntilLine(peer, "created Crate 1 2 1")) << peer.Output();
    // No call announces the change: the frames pumped below send the new state. Just x was
    // changed, so the expected line has 5 with the old y of 2.
    crate->x = 5;
    ASSERT_TRUE(PumpUntilLine(peer, "synced Crate 5 2")) << peer.Output();
    ASSERT_TRUE(net.RemoveNetObject(crate));
    // Early is the one left, which is also why the client's status below counts one object.
    EXPECT_EQ(net.GetNetObjects().size(), 1u);
    ASSERT_TRUE(PumpUntilLine(peer, "removed Crate")) << peer.Output();
    peer.Send("status");
    ASSERT_TRUE(PumpUntilLine(peer, "status joined 2 1")) << peer.Output();
    peer.Send("quit");
    EXPECT_EQ(peer.Wait(), 0);
}

// Checks that a key held in the peer process shows on the keyboard the server keeps for that
// player, and not on the server's own.
TEST_F(HostedSession, AClientsKeyboardDrivesItsPlayerOnTheServer) {
    StartHost(4, "");
    PeerProcess peer({"client"});
    const int32_t guestId = JoinPeer(peer, "Guest");
    const Ludora::LudPlayer* guest = net.GetPlayer(guestId);
    ASSERT_NE(guest, nullptr);
    Input::Keyboard* remote = net.GetPlayerKeyboard(*guest);
    ASSERT_NE(remote, nullptr);
    EXPECT_NE(remote, world.GetLocalKeyboard()) << "not the server's own keyboard";
    EXPECT_EQ(net.GetPlayerKeyboard(*net.GetLocalPlayer()), world.GetLocalKeyboard());
    // 65 is the code of Key_A, the key checked below.
    peer.Send("hold 65");
    ASSERT_TRUE(PumpUntil([&] { return remote->IsPressed(Input::Key_A); })) << peer.Output();
    EXPECT_FALSE(world.GetLocalKeyboard()->IsPressed(Input::Key_A));
    peer.Send("release 65");
    ASSERT_TRUE(PumpUntil([&] { return !remote->IsPressed(Input::Key_A); })) << "the key states last one frame";
    peer.Send("quit");
    EXPECT_EQ(peer.Wait(), 0);
}

// Each send carries the level's name and then the objects' states, to the same socket: once the
// client shows a state, it has had the level's name sent with it and every one before.
TEST_F(HostedSession, TheClientFollowsTheServersLevel) {
    StartHost(4, "");
    PeerProcess peer({"client"});
    JoinPeer(peer, "Guest");
    TestNetObject* crate = world.Make("Crate", 1, 2, 1);
    crate->SetNetworkTemplateName("Box");
    ASSERT_TRUE(net.AddNetObject(crate, 1, nullptr));
    // Waiting for a state first gives the next check its meaning: the level's name has reached the
    // client by then, so a missing "goto" shows that it was ignored, not that it is late.
    ASSERT_TRUE(PumpUntilLine(peer, "synced Crate 1 2")) << peer.Output();
    EXPECT_EQ(peer.Output().find("goto"), std::string::npos) << "the level already running changes nothing";
    // Level and position change with no frame between them, so the send that shows x as 5 also
    // names the new level.
    world.level = "Level2";
    crate->x = 5;
    ASSERT_TRUE(PumpUntilLine(peer, "goto Level2")) << peer.Output();
    ASSERT_TRUE(PumpUntilLine(peer, "synced Crate 5 2")) << peer.Output();
    // A further state forces another send that names Level2, so the count at the end covers more
    // than one.
    crate->x = 6;
    ASSERT_TRUE(PumpUntilLine(peer, "synced Crate 6 2")) << peer.Output();
    peer.Send("quit");
    EXPECT_EQ(peer.Wait(), 0);
    // Counted after the peer has ended, when no further line can follow.
    EXPECT_EQ(peer.CountLines("goto Level2"), 1u) << "once, whatever number of sends named it";
}

TEST_F(HostedSession, TextIsRelayedAndItsSenderHearsItOnlyWhenAsked) {
    StartHost(4, "");
    PeerProcess peer({"client"});
    const int32_t guestId = JoinPeer(peer, "Guest");
    const std::string guest = std::to_string(guestId);
    const std::string host = std::to_string(net.GetLocalPlayer()->GetID());
    // The number before the text says whether the sender wants to hear it too: 1 here, 0 for the
    // next one.
    peer.Send("text 1 hello all");
    ASSERT_TRUE(PumpUntil([&] { return g_host.Has("Text Guest hello all"); })) << peer.Output();
    peer.Send("text 0 quietly");
    ASSERT_TRUE(PumpUntil([&] { return g_host.Has("Text Guest quietly"); })) << peer.Output();
    // Also serves as a marker: it follows both relayed texts to the client, so once it shows,
    // nothing of them is still under way.
    ASSERT_TRUE(net.SendTextMessage(true, "from the host", true));
    // Needs no frame, because the sender's own copy is delivered inside the call.
    EXPECT_TRUE(g_host.Has("Text Host from the host")) << "notify-self on the server";
    // After both relayed texts on the same stream: a copy of either for its sender would be in.
    ASSERT_TRUE(PumpUntilLine(peer, "event Text " + host + " from the host")) << peer.Output();
    peer.Send("quit");
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_EQ(peer.CountLines("event Text " + guest + " hello all"), 1u) << "heard once: the relayed copy is dropped";
    EXPECT_EQ(peer.CountLines("event Text " + guest + " quietly"), 0u);
}

// Covers groups from both ends: one made by the client and mirrored on the server, and one made by
// the server for its guest. A text to either must reach the members and leave out the rest.
TEST_F(HostedSession, AClientsGroupIsMirroredAndAddressesOnlyItsMembers) {
    StartHost(4, "");
    PeerProcess peer({"client"});
    const int32_t guestId = JoinPeer(peer, "Guest");
    const int32_t hostId = net.GetLocalPlayer()->GetID();
    // The host is the one member. The guest owns the group without belonging to it, hence the size
    // of 1 below.
    peer.Send("group team " + std::to_string(hostId));
    std::string made;
    ASSERT_TRUE(PumpUntil([&] { return peer.FindLine("group 1 ", made); })) << peer.Output();
    // "group 1 " is eight characters long; the id follows it.
    const int32_t groupId = std::stoi(made.substr(8));
    Ludora::LudGroup* mirror = nullptr;
    // Looked up again after each frame, since the mirror appears when the client's message is
    // handled. Name and owner together identify it.
    ASSERT_TRUE(PumpUntil([&] { return (mirror = net.QueryGroup("team", net.GetPlayer(guestId))) != nullptr; }));
    EXPECT_EQ(mirror->GetID(), groupId) << "the client's numbering";
    EXPECT_EQ(mirror->GetOwner(), net.GetPlayer(guestId));
    ASSERT_EQ(mirror->GetSize(), 1);
    EXPECT_EQ(mirror->GetPlayers()[0]->GetID(), hostId);

    peer.Send("gtext " + std::to_string(groupId) + " psst");
    ASSERT_TRUE(PumpUntil([&] { return g_host.Has("Text Guest psst"); }));
    Ludora::LudGroup* guestsOnly = nullptr;
    {
        // The block gives up the test's own reference at its end. The raw pointer stays usable
        // because the layer keeps a reference to a group it has created.
        Core::SmartPointer<Ludora::LudGroup> group(LUD_NEW Ludora::LudGroup("guests", nullptr));
        group->AddPlayer(net.GetPlayer(guestId));
        ASSERT_TRUE(net.CreateGroup(group.Get()));
        guestsOnly = group.Get();
    }
    ASSERT_TRUE(net.SendTextMessage(true, "for guests", guestsOnly, false));
    ASSERT_TRUE(PumpUntilLine(peer, "event Text " + std::to_string(hostId) + " for guests")) << peer.Output();
    EXPECT_FALSE(g_host.Has("Text Host for guests")) << "the host is not a member";

    peer.Send("ungroup " + std::to_string(groupId));
    ASSERT_TRUE(PumpUntilLine(peer, "ungrouped 1"));
    // The mirror is gone from here on, so the pointer taken above must not be used any more.
    ASSERT_TRUE(PumpUntil([&] { return net.QueryGroup("team", net.GetPlayer(guestId)) == nullptr; }));
    peer.Send("quit");
    EXPECT_EQ(peer.Wait(), 0);
}

// Repeats join, group and leave with the same two processes and compares the numbers of living
// players and groups after each cycle. An object left behind per cycle would make a number grow
// and fail the comparison.
TEST_F(HostedSession, JoinAndLeaveCyclesLeaveNoPlayerOrGroupBehindOnEitherMachine) {
    StartHost(4, "");
    const std::string hostId = std::to_string(net.GetLocalPlayer()->GetID());
    PeerProcess peer({"client"});
    // The last line the peer printed that starts with the prefix, once there are `count` of them.
    const auto lineNumber = [&](const std::string& prefix, std::size_t count, std::string& line) {
        // The output keeps the lines of earlier cycles, so matches are counted from its start on
        // every check. In the third cycle this takes the third "join 1 " line and not an old one
        // with another id.
        return PumpUntil([&] {
            std::istringstream lines(peer.Output());
            std::size_t seen = 0;
            for (std::string each; std::getline(lines, each);) {
                // The count goes up just on a match, because the prefix is compared first; `line`
                // is set at the match that brings it to `count`.
                if (each.compare(0, prefix.size(), prefix) == 0 && ++seen == count) line = each;
            }
            return seen >= count;
        });
    };
    std::string peerAfterFirst;
    int32_t playersAfterFirst = 0, groupsAfterFirst = 0;
    for (std::size_t cycle = 1; cycle <= 20; ++cycle) {
        SCOPED_TRACE(cycle);
        peer.Send("join Guest -");
        std::string joined;
        ASSERT_TRUE(lineNumber("join 1 ", cycle, joined)) << peer.Output();
        const int32_t guestId = std::stoi(joined.substr(7));
        // A group of its own, which the server mirrors.
        peer.Send("group team " + hostId + " " + std::to_string(guestId));
        // The mirror must be there before the client leaves, or its absence afterwards would prove
        // nothing.
        ASSERT_TRUE(PumpUntil([&] { return net.QueryGroup("team", net.GetPlayer(guestId)) != nullptr; }));
        peer.Send("restart");
        ASSERT_TRUE(PumpUntil([&] { return net.GetSessionPlayersNumber() == 1; }));
        // The group that remains is the one of all players.
        EXPECT_EQ(net.GetGroups().size(), 1u) << "its mirror left with it";
        // The cycle's number comes back in the reply and tells it from earlier ones. The space
        // after it in the search keeps "live 1" from matching "live 10".
        peer.Send("live " + std::to_string(cycle));
        std::string live;
        ASSERT_TRUE(lineNumber("live " + std::to_string(cycle) + " ", 1, live)) << peer.Output();
        // Cuts off the word and the cycle's number, which differs every time. The search starts
        // behind "live ", so "live 12 2 1" becomes " 2 1".
        live = live.substr(live.find(' ', 5));
        // The first cycle sets the measure: what one session leaves alive is accepted, as long as
        // later cycles add nothing to it.
        if (cycle == 1) {
            peerAfterFirst = live;
            playersAfterFirst = Ludora::LudPlayer::GetLiveCount();
            groupsAfterFirst = Ludora::LudGroup::GetLiveCount();
        }
        EXPECT_EQ(live, peerAfterFirst) << "the client's players and groups alive";
        EXPECT_EQ(Ludora::LudPlayer::GetLiveCount(), playersAfterFirst) << "the server's players alive";
        EXPECT_EQ(Ludora::LudGroup::GetLiveCount(), groupsAfterFirst) << "the server's groups alive";
    }
    peer.Send("quit");
    EXPECT_EQ(peer.Wait(), 0);
}

// The stream and the datagrams of each end share one port. With every port the system may choose
// held for datagrams but three, the host and its guest each find one free for both (and the
// announcement takes the third): a port the system chose for a stream alone would be taken.
TEST_F(HostedSession, HostAndGuestFindAPortFreeForStreamAndDatagramsWhereMostAreTaken) {
    // Made before the host starts and the peer is launched, since both get their ports while the
    // window is narrow. It is declared before the peer, so the peer ends first.
    CrowdedPorts crowded(20000, 64, 3);
    ASSERT_TRUE(crowded.Ready()) << "the namespace's port range could not be narrowed";
    // Stops the test when hosting failed, as the next line already needs the session's address.
    ASSERT_NO_FATAL_FAILURE(StartHost(4, ""));
    EXPECT_TRUE(crowded.InWindow(net.GetSessionAddress().GetPort())) << net.GetSessionAddress().GetText().ToStd();
    const std::string hostId = std::to_string(net.GetLocalPlayer()->GetID());
    PeerProcess peer({"client"});
    const int32_t guestId = JoinPeer(peer, "Guest");
    // JoinPeer returns 0 when the join did not come.
    ASSERT_GT(guestId, 0) << peer.Output();
    const Ludora::LudPlayer* guest = net.GetPlayer(guestId);
    ASSERT_NE(guest, nullptr);
    // This is the guest's address as the server knows it; the peer shares the namespace and so its
    // narrowed range.
    EXPECT_TRUE(crowded.InWindow(guest->GetAddress().GetPort())) << guest->GetAddress().GetText().ToStd();
    // Datagrams both ways: a text to the guest, and the guest's keyboard.
    ASSERT_TRUE(net.SendTextMessage(false, "by datagram", false));
    ASSERT_TRUE(PumpUntilLine(peer, "event Text " + hostId + " by datagram")) << peer.Output();
    peer.Send("hold 65");
    Input::Keyboard* remote = net.GetPlayerKeyboard(*guest);
    ASSERT_TRUE(PumpUntil([&] { return remote->IsPressed(Input::Key_A); })) << peer.Output();
    peer.Send("quit");
    EXPECT_EQ(peer.Wait(), 0);
}

// A hosting server alone, and what its operations do without a client.
class HostAlone : public HostedSession {};

// Goes through sending and grouping with no guest present. Having no one to reach counts as
// success, and what the game hears is compared as a whole list, so an extra event would fail as
// well.
TEST_F(HostAlone, OperationsThatReachNobodySucceedAndTellOnlyThisMachine) {
    StartHost(4, "");
    EXPECT_FALSE(net.Host("Again", 4, 1, 0.05f)) << "hosting once per session";
    const int32_t id = 5;
    EXPECT_TRUE(net.SendMessage(Protocol::MsgClientReady, &id, 4, nullptr, true)) << "no remote member: nothing to fail";
    // Drops the lines from hosting, which would otherwise spoil the exact comparison.
    g_host.lines.clear();
    EXPECT_TRUE(net.SendTextMessage(true, "to myself", true));
    EXPECT_EQ(g_host.lines, (std::vector<std::string>{"Text Host to myself"}));
    EXPECT_TRUE(net.SendTextMessage(true, "unheard", false));
    EXPECT_EQ(g_host.lines.size(), 1u);
    Core::SmartPointer<Ludora::LudGroup> group(LUD_NEW Ludora::LudGroup("solo", nullptr));
    EXPECT_TRUE(net.CreateGroup(group.Get()));
    EXPECT_EQ(net.QueryGroup(group->GetID()), group.Get());
    EXPECT_TRUE(net.DestroyGroup(group.Get()));
    // The test's own reference keeps the group alive after DestroyGroup, so its id can still be
    // read.
    EXPECT_EQ(net.QueryGroup(group->GetID()), nullptr);
    // Destroying the group of all players reports success but leaves it in place.
    EXPECT_TRUE(net.DestroyGroup(net.GetAllPlayers()));
    EXPECT_EQ(net.QueryGroup(Ludora::kAllPlayersGroupId), net.GetAllPlayers()) << "every player stays addressable";
}

// Two neighbouring objects belong to the host and a third to someone else. Removing by owner must
// take both without skipping the second as the list shrinks, and must spare the third.
TEST_F(HostAlone, RemovingAPlayersObjectsRemovesEachOfThem) {
    StartHost(4, "");
    TestNetObject* first = world.Make("First", 0, 0, 0);
    TestNetObject* second = world.Make("Second", 0, 0, 1);
    TestNetObject* other = world.Make("Other", 0, 0, 1);
    for (TestNetObject* object : {first, second, other}) object->SetNetworkTemplateName("Box");
    ASSERT_TRUE(net.AddNetObject(first, 0, nullptr));
    ASSERT_TRUE(net.AddNetObject(second, 1, net.GetLocalPlayer()));
    // This player is not part of the session; it exists to own an object under an id that differs
    // from the host's.
    Core::SmartPointer<Ludora::LudPlayer> nobody(LUD_NEW Ludora::LudPlayer("Nobody", false, false, Network::Address()));
    nobody->SetID(9999);
    ASSERT_TRUE(net.AddNetObject(other, 1, nobody.Get()));
    EXPECT_EQ(first->GetNetObjectId()->GetOwner(), net.GetLocalPlayer()->GetID()) << "no owner given: this machine's";
    EXPECT_NE(first->GetNetObjectId()->GetObjectID(), second->GetNetObjectId()->GetObjectID());
    net.RemoveNetObjectsControlledBy(net.GetLocalPlayer());
    ASSERT_EQ(net.GetNetObjects().size(), 1u);
    EXPECT_EQ(net.GetNetObjects()[0].Get(), other);
}

// Shuts a session down while a guest, an object and a group are in it, checks what is dropped at
// once and what stays readable, and then hosts again to see the rest cleared.
TEST_F(HostAlone, ShutdownTellsTheGameNothingAndKeepsThePlayersUntilTheNextStart) {
    StartHost(4, "");
    PeerProcess peer({"client"});
    const int32_t guestId = JoinPeer(peer, "Guest");
    TestNetObject* crate = world.Make("Crate", 0, 0, 0);
    crate->SetNetworkTemplateName("Box");
    ASSERT_TRUE(net.AddNetObject(crate, 0, nullptr));
    Core::SmartPointer<Ludora::LudGroup> group(LUD_NEW Ludora::LudGroup("solo", nullptr));
    ASSERT_TRUE(net.CreateGroup(group.Get()));
    // Leaves the layer as the holder of the group, so the later counts do not depend on the test's
    // reference.
    group = nullptr;
    g_host.lines.clear();
    ASSERT_TRUE(net.NetworkShutdown());
    EXPECT_TRUE(g_host.lines.empty()) << "the game hears nothing, not even of its players";
    EXPECT_EQ(net.GetSession(), nullptr);
    EXPECT_TRUE(net.GetNetObjects().empty());
    EXPECT_EQ(net.FindBaseNetObject("Box"), nullptr);
    EXPECT_FALSE(crate->removalQueued) << "a server's own objects stay in their layers";
    EXPECT_TRUE(net.IsServer());
    ASSERT_NE(net.GetLocalPlayer(), nullptr);
    // Host and guest are both still listed, although the session itself is gone.
    EXPECT_EQ(net.GetSessionPlayersNumber(), 2);
    EXPECT_NE(net.GetPlayer(guestId), nullptr);
    // The group of all players and "solo".
    EXPECT_EQ(net.GetGroups().size(), 2u);
    // A second shutdown finds no session to end and says so.
    EXPECT_FALSE(net.NetworkShutdown());
    // Unlike the hosting game, the guest is told. The host's frames go on running here without a
    // session.
    ASSERT_TRUE(PumpUntilLine(peer, "event SessionEnded")) << peer.Output();
    peer.Send("status");
    std::string status;
    ASSERT_TRUE(PumpUntil([&] { return peer.FindLine("status alone 0 ", status); })) << peer.Output();
    peer.Send("quit");
    EXPECT_EQ(peer.Wait(), 0);

    StartHost(4, "");
    EXPECT_TRUE(net.IsNetworkGame()) << "a new session can be hosted";
    EXPECT_EQ(net.GetSessionPlayersNumber(), 1);
    EXPECT_EQ(net.GetPlayer(guestId), nullptr);
    EXPECT_EQ(net.GetGroups().size(), 1u);
    // The count belongs to this process, so the peer's players do not enter into it; the old host
    // and guest must have been freed by the new start.
    EXPECT_EQ(Ludora::LudPlayer::GetLiveCount(), 1) << "only the new host player is left alive";
}

TEST_F(HostAlone, TheHostPlayerLeavingWithItsListenerEndsTheSession) {
    StartHost(4, "");
    g_host.lines.clear();
    ASSERT_TRUE(net.GetSession()->StopListening(false));
    // The end is noticed in a later frame, not inside StopListening. Waiting for the last expected
    // line lets the next check compare the full order, the player's leaving before the session's
    // end.
    ASSERT_TRUE(PumpUntil([&] { return g_host.Has("SessionEnded"); }));
    EXPECT_EQ(g_host.lines, (std::vector<std::string>{"PlayerLeft Host", "SessionEnded"}));
    EXPECT_FALSE(net.IsNetworkGame());
}

// A game that ends the session from inside one of the network layer's calls to it: when its own
// player joins (inside Host) or when a guest does (inside the frame's delivery of the guest's join).
bool g_shutdownOnGuest = false;
// Shuts down when the kind of player that joined matches the flag: with false it is the host's own
// player, with true a guest. It reaches the layer through the active manager, having no access to
// the fixture, and logs SessionEnded so that a test can show it did not come.
bool ShutdownOnJoin(NetMessage* message) {
    if (message->GetKind() == NetMessage::PlayerJoined) {
        const bool guest = !static_cast<Ludora::NetPlayerMessage*>(message)->GetPlayer()->IsLocal();
        g_host.lines.push_back(guest ? "PlayerJoined guest" : "PlayerJoined");
        if (guest == g_shutdownOnGuest) LudNet::GetActiveManager()->NetworkShutdown();
    }
    if (message->GetKind() == NetMessage::SessionEnded) g_host.lines.push_back("SessionEnded");
    return true;
}

// Asks for the shutdown while Host is still running. Host must finish with its session intact, and
// the end follows in the next frame.
TEST_F(HostAlone, ASessionEndedByTheGameFromItsCallbackEndsOnceTheCallReturned) {
    // Set by each test that uses the callback, because SetUp does not reset it.
    g_shutdownOnGuest = false;
    net.SetGameLink(&world);
    // Calls Start itself instead of StartHost, which would install the other callback.
    ASSERT_TRUE(net.Start(true, &ShutdownOnJoin, "Den", "", 5, 3, 60, 3000, 0));
    ASSERT_TRUE(net.Host("Host", 4, 1, 0.05f));
    EXPECT_EQ(g_host.lines, (std::vector<std::string>{"PlayerJoined"})) << "its own player joined; the session still runs";
    EXPECT_NE(net.GetSession(), nullptr);
    Frame();
    EXPECT_EQ(net.GetSession(), nullptr);
    // The same list as before the frame: a shutdown the game asked for brings no SessionEnded.
    EXPECT_EQ(g_host.lines, (std::vector<std::string>{"PlayerJoined"}));
}

// Ended at once, the session would be freed under its own delivery of the join (under
// AddressSanitizer, a use after free).
TEST_F(HostAlone, ASessionEndedByTheGameWhileItsFrameDeliversAJoinEndsAfterTheDelivery) {
    // The host's own join now passes without a shutdown, so the session lives until the guest
    // arrives.
    g_shutdownOnGuest = true;
    net.SetGameLink(&world);
    ASSERT_TRUE(net.Start(true, &ShutdownOnJoin, "Den", "", 5, 3, 60, 3000, 0));
    ASSERT_TRUE(net.Host("Host", 4, 1, 0.05f));
    PeerProcess peer({"client"});
    peer.Send("join Guest -");
    ASSERT_TRUE(PumpUntil([&] { return g_host.Has("PlayerJoined guest"); })) << peer.Output();
    // No further frame is run before this check: the condition is tested between frames, so the
    // one that logged the join must also have ended the session.
    EXPECT_EQ(net.GetSession(), nullptr) << "ended within the frame that heard the join";
    peer.Send("quit");
    peer.Wait();
}

}  // namespace
