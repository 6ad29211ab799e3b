// The network layer object, its session state and its groups, without any traffic: a session is
// opened but nothing is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/Ludora_LudNet.h"

namespace {

using Ludora::LudNet;
using Ludora::NetSessionState;

TEST(NetSessionState, ANetworkGameRunsOnlyWhenHostedOrJoinedWithAPlayerOfThisMachine) {
    const Core::SmartPointer<Ludora::LudPlayer> player(LUD_NEW Ludora::LudPlayer("me", true, false, Network::Address()));
    const struct {
        const char* name;
        bool isServer, hosted, joined, hasPlayer;
        bool networkGame;
    } cases[] = {
        {"no session", false, false, false, false, false},
        {"server started, not yet hosting", true, false, false, false, false},
        {"hosting", true, true, false, true, true},
        {"client started, not yet joined", false, false, false, false, false},
        {"joined", false, false, true, true, true},
        {"flags without a player", true, true, true, false, false},
        {"a client's flag on a server", true, false, true, true, false},
        {"a server's flag on a client", false, true, false, true, false},
    };
    for (const auto& c : cases) {
        NetSessionState state;
        state.isServer = c.isServer;
        state.hosted = c.hosted;
        state.joined = c.joined;
        if (c.hasPlayer) state.localPlayer = player;
        EXPECT_EQ(state.IsNetworkGame(), c.networkGame) << c.name;
        // What every level builder asks before it gives an object collision and physics.
        const bool simulates = !state.IsNetworkGame() || state.isServer;
        EXPECT_EQ(simulates, !(c.networkGame && !c.isServer)) << c.name;
    }
}

// A group keeps its players in ascending id order whatever order they come in, each id once.
TEST(LudGroup, KeepsItsPlayersInIdOrderAndEachIdOnce) {
    Core::SmartPointer<Ludora::LudGroup> group(LUD_NEW Ludora::LudGroup("team", nullptr));
    const auto player = [](int32_t id) {
        Core::SmartPointer<Ludora::LudPlayer> made(LUD_NEW Ludora::LudPlayer("p" + std::to_string(id), false, false, Network::Address()));
        made->SetID(id);
        return made;
    };
    const auto ids = [&] {
        std::vector<int32_t> found;
        for (const auto& member : group->GetPlayers()) found.push_back(member->GetID());
        return found;
    };
    for (const int32_t id : {5, 2, 9}) EXPECT_TRUE(group->AddPlayer(player(id).Get())) << id;
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 5, 9}));
    EXPECT_FALSE(group->AddPlayer(player(5).Get())) << "an id a member has";
    EXPECT_FALSE(group->AddPlayer(nullptr));
    EXPECT_TRUE(group->RemovePlayer(5));
    EXPECT_FALSE(group->RemovePlayer(5));
    EXPECT_TRUE(group->AddPlayer(player(3).Get()));
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 3, 9}));
}

TEST(LudNet, AFreshLayerAnswersAsForALocalGameAndStaysIdle) {
    LudNet net;
    EXPECT_FALSE(net.IsNetworkGame());
    EXPECT_FALSE(net.IsServer());
    EXPECT_EQ(net.GetLocalPlayer(), nullptr);
    EXPECT_EQ(net.GetPlayer(1), nullptr);
    EXPECT_FLOAT_EQ(net.GetBroadcastTimeOut(), 0.5f);
    ASSERT_EQ(net.GetGroups().size(), 1u);
    EXPECT_EQ(net.GetGroups()[0]->GetName(), "All_Players");
    EXPECT_EQ(net.GetAllPlayers()->GetSize(), 0);
    for (int frame = 0; frame < 3; ++frame) {
        net.UpdatePlayerInputs(1.0f / 60.0f);
        net.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(LudNet::GetActiveManager(), nullptr);
    EXPECT_EQ(net.GetSession(), nullptr);
    EXPECT_TRUE(net.GetBroadcasts().empty());
    EXPECT_FALSE(net.NetworkShutdown()) << "no session to end";
}

TEST(LudNet, OneSessionRunsAtATime) {
    LudNet server, client;
    ASSERT_TRUE(server.Start(true, nullptr, "den", "", 5, 3, 60, 0, 0));
    EXPECT_EQ(LudNet::GetActiveManager(), &server);
    EXPECT_TRUE(server.IsServer());
    EXPECT_FALSE(server.IsNetworkGame()) << "started, not hosting";
    EXPECT_FALSE(server.Start(true, nullptr, "den", "", 5, 3, 60, 0, 0));
    EXPECT_FALSE(client.Start(false, nullptr, "", "", 5, 3, 60, 0, 0));
    EXPECT_EQ(client.GetSession(), nullptr);
    EXPECT_FALSE(client.NetworkShutdown()) << "the running session is not this one's";
    EXPECT_EQ(LudNet::GetActiveManager(), &server);

    EXPECT_TRUE(server.NetworkShutdown());
    EXPECT_EQ(LudNet::GetActiveManager(), nullptr);
    ASSERT_TRUE(client.Start(false, nullptr, "", "", 5, 3, 60, 0, 0));
    EXPECT_FALSE(client.IsServer());
    EXPECT_FALSE(client.IsNetworkGame()) << "started, not joined";
    ASSERT_NE(client.GetSession(), nullptr);
    EXPECT_EQ(client.GetSession()->GetSocketCount(), 1u) << "a client listens for announcements";
}

TEST(LudNet, DestroyingARunningLayerEndsItsSession) {
    {
        LudNet net;
        ASSERT_TRUE(net.Start(false, nullptr, "", "", 5, 3, 60, 0, 0));
    }
    EXPECT_EQ(LudNet::GetActiveManager(), nullptr);
    LudNet next;
    EXPECT_TRUE(next.Start(true, nullptr, "", "", 5, 3, 60, 0, 0));
}

}  // namespace
