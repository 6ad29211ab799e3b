// The engine game in a network session: two games in two processes, inside the test's own network
// namespace. The host (this process) hosts through the game's own operations; the client (a peer
// process of this program) hears it, joins, follows its level, builds its networked objects in its
// layers and drives the one it owns with its keyboard; when the session ends, the client lets go
// of those copies and listens for sessions again. Both games decide by clocks that stand still:
// nothing here waits on the time, only on what the other process shows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Core_Runtime.h"
#include "core/testing/Core_ManualClock.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "network/Network_Session.h"
#include "network/tests/Network_LanNamespace.h"
#include "network/tests/Network_TestSupport.h"

namespace {

using namespace Ludora;
using NetTest::kHangMs;

// A client that nobody drives any more ends by itself (one whose input closes ends at once).
constexpr double kLifetimeMs = 5 * kHangMs;

// A game that notes the network hooks it hears.
class NetworkedGame : public Game {
public:
    using Game::Game;

    void OnNetworkSessionHosted() override { events.push_back("Hosted"); }
    void OnNetworkSessionJoined() override { events.push_back("Joined"); }
    void OnNetworkSessionEnded() override { events.push_back("SessionEnded"); }
    void OnNetworkJoinResult(int32_t code) override { events.push_back("JoinResult " + std::to_string(code)); }
    void OnNetworkPlayerAdded(LudPlayer* player) override { events.push_back("PlayerAdded " + player->GetName().ToStd()); }
    void OnNetworkPlayerRemoved(LudPlayer* player) override {
        events.push_back("PlayerRemoved " + player->GetName().ToStd());
    }

    bool Heard(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    std::vector<std::string> events;
};

// Both machines build the same levels; each registers the prototype its networked objects come from.
Testing::TestLevelFactory* MakeLevels() {
    auto* factory = LUD_NEW Testing::TestLevelFactory();
    for (const char* name : {"Level1", "Level2"}) {
        factory->AddLevel(name, [name](unsigned) {
            Level* level = Testing::MakeBasicLevel(name, 2);
            auto* prototype = LUD_NEW GameObject();
            prototype->SetName("Thing");
            GetGame()->GetNetworkEngine()->AddBaseNetObject(prototype, "Thing");
            return level;
        });
    }
    return factory;
}

// The game's network layer decides by the clock: a join waits for the answer however long the
// other process, on a busy machine, takes.
Testing::GameHarness::GameMaker NetworkedGameOn(const Core::Clock& clock) {
    return [&clock](LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned start) -> Game* {
        return LUD_NEW NetworkedGame(factory, parameters, start, clock);
    };
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The client machine: joins the first session it hears and reports what it sees, one line per change.
int EngineClient(const std::vector<std::string>&) {
    const CoreTesting::ManualClock clock;
    Testing::GameHarness harness(MakeLevels(), Testing::HarnessOptions(), NetworkedGameOn(clock));
    harness.Step();
    auto& game = harness.GetGameAs<NetworkedGame>();
    if (!game.NetworkStart("vx")) return 3;
    const double start = Core::GetTime();
    while (game.GetOnlineSessions().empty() && Core::GetTime() - start < kHangMs) harness.Step();
    if (game.GetOnlineSessions().empty()) return 4;
    const LudBroadcast session = game.GetOnlineSessions()[0];
    Say(std::string("join ") + (game.JoinNetworkGame("Guest", session, "") ? "1" : "0"));
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    std::string input, level, at;
    bool seen = false;
    std::size_t heard = game.GetOnlineSessions().size();
    while (Core::GetTime() - start < kLifetimeMs) {
        harness.Step();
        if (game.GetOnlineSessions().size() != heard) {
            heard = game.GetOnlineSessions().size();
            Say("sessions " + std::to_string(heard));
        }
        if (game.GetCurrentLevel() && game.GetCurrentLevel()->GetName().ToStd() != level)
            Say("level " + (level = game.GetCurrentLevel()->GetName().ToStd()));
        GameObjectList things;
        if (game.GetCurrentLevel()) game.GetCurrentLevel()->GetGameObjectsByName("Thing", things);
        if (!things.empty()) {
            const Math::Point2D p = things[0]->GetPosition();
            const std::string now = "at " + std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
            if (!seen) Say(std::string("thing ") + (things[0]->IsRemoteObject() ? "remote" : "local"));
            if (now != at) Say(at = now);
            seen = true;
        } else if (seen) {
            Say("gone");
            seen = false;
        }
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof(chunk));
        if (got == 0) return 0;
        if (got > 0) input.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1)) {
            const std::string command = input.substr(0, end);
            if (command == "press") harness.PressKey(Input::Key_A);
            if (command == "release") harness.ReleaseKey(Input::Key_A);
            if (command == "events") {
                for (const std::string& event : game.events) Say("event " + event);
            }
            if (command == "quit") return 0;
        }
    }
    return 5;
}

struct Registration {
    Registration() { NetTest::RegisterPeerRole("engine-client", &EngineClient); }
} s_registration;

class GameSession : public NetTest::LanTest {
protected:
    CoreTesting::ManualClock clock;
};

// Steps the game until the condition holds, as the peer process answers in its own time (false at
// the hang limit).
bool StepUntil(Testing::GameHarness& harness, const std::function<bool()>& condition) {
    const double start = Core::GetTime();
    while (!condition()) {
        if (Core::GetTime() - start > kHangMs) return false;
        harness.Step();
    }
    return true;
}

TEST_F(GameSession, AClientGameFollowsTheHostsLevelBuildsItsObjectsAndDrivesItsOwn) {
    Testing::GameHarness harness(MakeLevels(), Testing::HarnessOptions(), NetworkedGameOn(clock));
    harness.Step();
    auto& game = harness.GetGameAs<NetworkedGame>();
    LudNet* network = game.GetNetworkEngine();
    // The host announces the network id of its last start.
    ASSERT_TRUE(game.NetworkStart("vx"));
    ASSERT_TRUE(game.HostNetworkGame("Den", "Host", "", 4));
    EXPECT_TRUE(game.Heard("Hosted"));
    EXPECT_TRUE(network->IsNetworkGame());
    EXPECT_TRUE(network->IsServer());

    NetTest::PeerProcess client({"engine-client"});
    ASSERT_TRUE(StepUntil(harness, [&] { return game.Heard("PlayerAdded Guest"); })) << client.Output();
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("join 1"); })) << client.Output();
    LudPlayer* guest = network->QueryPlayer("Guest");
    ASSERT_NE(guest, nullptr);

    game.GoToLevel("Level2");
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("level Level2"); })) << client.Output();
    Layer* layer = game.GetCurrentLevel()->GetLayer(0);
    GameObject* thing = layer->AddNetworkGameObject("Thing", guest);
    ASSERT_NE(thing, nullptr);
    thing->SetPosition(Math::Point2D(40.0f, 20.0f));
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("at 40 20"); })) << client.Output();
    EXPECT_TRUE(client.HasLine("thing remote")) << "the client shows the server's object";

    Input::Keyboard* driving = thing->GetNetworkKeyboard();
    ASSERT_NE(driving, nullptr);
    EXPECT_NE(driving, game.GetKeyboard()) << "the owner's keys, not the host's";
    client.Send("press");
    ASSERT_TRUE(StepUntil(harness, [&] { return driving->IsPressed(Input::Key_A); })) << client.Output();
    EXPECT_FALSE(game.GetKeyboard()->IsPressed(Input::Key_A));

    layer->RemoveGameObject(thing);
    harness.Step(50);
    client.Send("events");
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("gone"); })) << client.Output();
    client.Send("events");
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("event Joined"); })) << client.Output();
    EXPECT_TRUE(client.HasLine("event JoinResult 0")) << "an accepted join reaches the hook as 0";
    EXPECT_TRUE(client.HasLine("event PlayerAdded Host"));
    client.Send("quit");
    ASSERT_TRUE(StepUntil(harness, [&] { return game.Heard("PlayerRemoved Guest"); }));
    EXPECT_EQ(client.Wait(), 0);
}

// The end of a session, on each side: the client's copies of the server's objects leave its layers
// and it listens for sessions again; the server's own objects stay and it listens for none.
TEST_F(GameSession, AnEndedSessionTakesTheClientsCopiesAndReopensItsDiscoveryButLeavesTheServersOwn) {
    Testing::GameHarness harness(MakeLevels(), Testing::HarnessOptions(), NetworkedGameOn(clock));
    harness.Step();
    auto& game = harness.GetGameAs<NetworkedGame>();
    LudNet* network = game.GetNetworkEngine();
    ASSERT_TRUE(game.NetworkStart("vx"));
    ASSERT_TRUE(game.HostNetworkGame("Den", "Host", "", 4));
    NetTest::PeerProcess client({"engine-client"});
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("join 1"); })) << client.Output();
    // Hosting dropped the prototypes; the level built in the session registers them again.
    game.GoToLevel("Level2");
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("level Level2"); })) << client.Output();
    GameObject* thing = game.GetCurrentLevel()->GetLayer(0)->AddNetworkGameObject("Thing", nullptr);
    ASSERT_NE(thing, nullptr);
    const GameObjectPtr kept(thing);
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("thing remote"); })) << client.Output();
    // Joined, the client hears no sessions: the one it joined drops out of its list.
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("sessions 0"); })) << client.Output();

    // The host's player leaves with its listener: the server's session ends.
    ASSERT_TRUE(network->GetSession()->StopListening(false));
    ASSERT_TRUE(StepUntil(harness, [&] { return game.Heard("SessionEnded"); }));
    harness.Step(3);
    EXPECT_EQ(thing->GetLayer(), game.GetCurrentLevel()->GetLayer(0)) << "the server's own object stays";
    Network::Address discovery;
    EXPECT_FALSE(network->GetSession()->GetLocalAddress(Network::kBroadcastListenerSlot, discovery))
        << "a server does not listen for sessions";

    // Hosting anew closes the old session's connections: the client's session ends, and it hears
    // the new one.
    ASSERT_TRUE(game.HostNetworkGame("Den", "Host", "", 4));
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("gone"); })) << client.Output();
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("sessions 1"); })) << client.Output();
    client.Send("events");
    ASSERT_TRUE(StepUntil(harness, [&] { return client.HasLine("event SessionEnded"); })) << client.Output();
    client.Send("quit");
    EXPECT_EQ(client.Wait(), 0);
}

}  // namespace
