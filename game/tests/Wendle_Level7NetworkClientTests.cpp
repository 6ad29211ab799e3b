// The last level built on a client of a network game: the server simulates collision and physics, so
// the builders give the client's objects neither a collision object nor a rigid body. The game joins a
// server played by a raw socket on 127.0.0.1, then builds the level the way it does for a local game.
// The game's network layer decides by a clock that stands still: its join waits for the server's
// answer however long the server's thread, on a busy machine, takes.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/testing/Core_ManualClock.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/levels/logic/Wendle_Level7.h"
#include "game/testing/Wendle_GameHarness.h"
#include "network/Ludora_LudNet.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Network_Frame.h"

namespace {

using WendleTesting::GameHarness;

const unsigned kLevel7Index = LevelValues::kLevel7.factoryIndex;
constexpr size_t kLayer1 = 1;

// A server that takes one join and says nothing more; it keeps the connection open while it lives.
class SilentServer {
public:
    SilentServer() : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const Network::Address any("127.0.0.1", 0);
        if (::bind(m_listener, any.GetSockAddr(), sizeof(sockaddr_in)) != 0 || ::listen(m_listener, 1) != 0) return;
        sockaddr_in bound{};
        socklen_t length = sizeof(bound);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&bound), &length);
        m_address = Network::Address("127.0.0.1", ntohs(bound.sin_port));
    }
    ~SilentServer() {
        if (m_answering.joinable()) m_answering.join();
        if (m_connection != -1) ::close(m_connection);
        ::close(m_listener);
    }

    // Answers the next join request with this player id, on a thread of its own.
    void AnswerJoin(int32_t id) {
        m_answering = std::thread([this, id] {
            m_connection = ::accept(m_listener, nullptr, nullptr);
            if (m_connection < 0) return;
            uint8_t request[512];
            if (::recv(m_connection, request, sizeof(request), 0) <= 0) return;
            const Ludora::NetProtocol::Bytes code = Ludora::NetProtocol::BuildInt32(id);
            std::vector<uint8_t> reply;
            Network::BuildFrame(reply, Ludora::NetProtocol::MsgJoinReply, code.data(), static_cast<uint32_t>(code.size()));
            ::send(m_connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        });
    }
    void Wait() {
        if (m_answering.joinable()) m_answering.join();
    }
    const Network::Address& GetAddress() const { return m_address; }

private:
    int m_listener;
    int m_connection = -1;
    Network::Address m_address;
    std::thread m_answering;
};

// Builds the last level through the game's own road.
bool BuildLevel7(GameHarness& harness) {
    harness.GetGame().currentLevel = 7;
    harness.GetGame().nextLevel = "Level7";
    const bool built = harness.StepUntil(
        [&] { return harness.GetLevelIndex() == kLevel7Index && dynamic_cast<Level7*>(harness.GetLevel()); }, 200);
    harness.Step();  // the objects join their layers
    return built;
}

// The playfield layer's objects in creation order, against its rows: a row of form A or B gets a
// collision object, and one of form A a rigid body too, where this machine simulates them.
void ExpectSimulatedHere(const GameHarness& harness, bool simulated) {
    const std::span<const ObjectRow> rows = harness.GetFactory().GetLevelPlan(kLevel7Index).content[kLayer1]->rows;
    Ludora::GameObjectList objects;
    harness.GetLevel()->GetLayer(kLayer1)->GetGameObjects(objects);
    ASSERT_GE(objects.size(), rows.size());
    size_t colliding = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].name) + " at " + std::to_string(i + 1));
        ASSERT_EQ(objects[i]->GetName(), rows[i].name);
        const bool collides = rows[i].form == BuilderForm::A || rows[i].form == BuilderForm::B;
        colliding += collides ? 1 : 0;
        EXPECT_EQ(objects[i]->GetCollisionId() != 0, simulated && collides);
        EXPECT_EQ(objects[i]->GetPhysicsId() != 0, simulated && rows[i].form == BuilderForm::A);
    }
    EXPECT_GT(colliding, 500u) << "most of the level collides where it is simulated";
}

TEST(Level7OnANetworkClient, ItsSpritesAreBuiltWithoutCollisionObjectsOrRigidBodies) {
    {
        GameHarness local;
        local.Step();
        ASSERT_TRUE(BuildLevel7(local));
        ExpectSimulatedHere(local, true);
    }
    const CoreTesting::ManualClock clock;
    WendleTesting::HarnessOptions options;
    options.makeGame = [&clock](MyLevelFactory* factory, const Engine::ApplicationParameters& parameters,
                                unsigned startingLevel) { return LUD_NEW Wendle(factory, parameters, startingLevel, clock); };
    GameHarness harness(options);
    harness.Step();
    Ludora::LudNet* network = harness.GetGame().GetNetworkEngine();
    SilentServer server;
    // The discovery port is left to the system: this test joins by address.
    ASSERT_TRUE(network->Start(false, nullptr, "", "", 5, 3, 60, 0, 0));
    server.AnswerJoin(7);
    ASSERT_TRUE(network->JoinNetworkGame("Client", server.GetAddress(), ""));
    server.Wait();
    ASSERT_TRUE(network->IsNetworkGame());
    ASSERT_FALSE(network->IsServer());
    ASSERT_TRUE(BuildLevel7(harness));
    ExpectSimulatedHere(harness, false);
    EXPECT_TRUE(network->IsNetworkGame()) << "the client is still in the session";
}

}  // namespace
