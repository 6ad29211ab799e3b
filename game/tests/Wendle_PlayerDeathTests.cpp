// Death and respawn: the death state, the death burst, the flying cap, the respawn mark and the
// respawn's restore, in the sandbox at 0.02 s steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "game/player/Wendle_DeathParticleSystemClass.h"
#include "game/player/Wendle_JetstreamParticleSystemClass.h"
#include "game/player/Wendle_PlayerClass_AnimationSM_StateMachine.h"
#include "game/player/Wendle_PlayerClass_FlickerSM_StateMachine.h"
#include "game/testing/Wendle_PlayerSandbox.h"

namespace {

using P = PlayerClass;
using WendleTesting::PlayerSandbox;

Ludora::GameObjectList DeathBursts() {
    Ludora::GameObjectList found;
    Ludora::GameObject::GetGameObjectsByName("DeathParticleSystem", found);
    return found;
}

float DirectionInDegrees(const Math::Vector2D& v) { return std::atan2(v.y, v.x) * 57.29578f; }

TEST(PlayerDeathTest, DeathHidesThePlayerAndFreezesTheCamera) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.Wear(P::kIceSkates);
    player.PlayerSetDead();
    EXPECT_EQ(player.actionCode, P::kDead);
    EXPECT_EQ(player.health, 0.0);
    EXPECT_FALSE(player.GetVisible());
    EXPECT_FALSE(player.WornShoe().GetVisible());
    EXPECT_TRUE(player.controlFlags[P::kMovementLocked]);
    EXPECT_TRUE(player.controlFlags[P::kShoeControlsLocked]);
    // No grip on ice at death: the running shoes' friction.
    EXPECT_EQ(player.frictionMultiplier, 0.93);
    EXPECT_EQ(player.deceleration, 1.75);
    EXPECT_EQ(player.GetCollisionObject()->GetCollisionType(), 0);
    EXPECT_TRUE(sandbox.GetCamera().frozen);
    EXPECT_TRUE(sandbox.GetCap().flying);
    ASSERT_EQ(DeathBursts().size(), 2u);  // the template and one burst
    // A dead player is not killed again.
    player.PlayerSetDead();
    EXPECT_EQ(DeathBursts().size(), 2u);
    // Dead, the keys do nothing and only the animation machine runs.
    sandbox.Hold(P::kKeyRight);
    sandbox.Hold(P::kKeyS);
    sandbox.Step(5);
    EXPECT_EQ(player.currentShoe, P::kIceSkates);
    EXPECT_EQ(player.GetAnimationSM()->GetCurrentState(), AnimationSM::DEATH);
}

TEST(PlayerDeathTest, DeathBurstLeavesInItsRoundOfDirections) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    player.PlayerSetDead();
    // The burst comes after the template in its layer's names.
    const Ludora::GameObjectList bursts = DeathBursts();
    ASSERT_EQ(bursts.size(), 2u);
    auto* burst = dynamic_cast<DeathParticleSystemClass*>(bursts.back().Get());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetLayer(), player.GetLayer());
    EXPECT_EQ(burst->GetPosition().x, player.GetPosition().x);
    EXPECT_FALSE(burst->GetRecycleParticles());
    EXPECT_TRUE(burst->GetDestroyIfNotRecycling());
    // 100 particles a second: two a frame, all six after three frames.
    sandbox.Step(4);
    const float expected[] = {10.0f, 20.0f, 40.0f, 170.0f, 160.0f, 140.0f};
    const auto& particles = burst->GetParticles();
    ASSERT_EQ(particles.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(particles[i].alive);
        EXPECT_NEAR(DirectionInDegrees(particles[i].velocity), expected[i], 1e-3);
        EXPECT_NEAR(particles[i].velocity.Length(), 150.0f, 1e-3);
    }
    // Spent after its particles' 2 s: the burst removes itself, the template stays.
    sandbox.Step(120);
    EXPECT_EQ(DeathBursts().size(), 1u);
}

TEST(PlayerDeathTest, CapFliesForOneSecondAboveTheDeadPlayer) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    Cap& cap = sandbox.GetCap();
    EXPECT_EQ(cap.GetOpacity(), 0.0f);
    const Math::Point2D where = player.GetPosition();
    player.PlayerSetDead();
    sandbox.Step();
    // Shown 27 above the player, then one swing step: 0.2 to the left and 0.5 down.
    EXPECT_EQ(cap.GetOpacity(), 1.0f);
    EXPECT_NEAR(cap.GetPositionX(), where.x - 0.2f, 1e-4);
    EXPECT_NEAR(cap.GetPositionY(), where.y + 27.0f - 0.5f, 1e-4);
    // It swings between its drop point and 20 to the left of it.
    float leftmost = cap.GetPositionX();
    int flightFrames = 1;
    while (cap.flying && flightFrames < 100) {
        sandbox.Step();
        leftmost = std::min(leftmost, cap.GetPositionX());
        ++flightFrames;
    }
    // The frame that shows it, then one second held: the sum of 51 steps of 0.02 s reaches it (50 fall
    // just short).
    EXPECT_EQ(flightFrames, 52);
    EXPECT_NEAR(leftmost, where.x - 20.0f, 0.5f);
    EXPECT_EQ(cap.GetOpacity(), 0.0f);
}

// With steps that land on the swing's limit exactly, the sideways move turns on the update that reaches
// it: 0.25 more each update up to 2 (eight updates, 9 to the left), then back.
TEST(PlayerDeathTest, CapSwingTurnsAtItsLimit) {
    PlayerSandbox sandbox;
    Cap& cap = sandbox.GetCap();
    cap.swingStep = 0.25f;
    cap.swingLimit = 2.0f;
    sandbox.GetPlayer().PlayerSetDead();
    sandbox.Step();
    const float start = cap.GetPositionX() + 0.25f;  // where it was shown
    std::vector<float> moves;
    float x = start;
    for (int frame = 0; frame < 17; ++frame) {
        moves.push_back(cap.GetPositionX() - x);
        x = cap.GetPositionX();
        sandbox.Step();
    }
    const std::vector<float> expected = {-0.25f, -0.5f, -0.75f, -1.0f, -1.25f, -1.5f, -1.75f, -2.0f, -1.75f,
                                         -1.5f,  -1.25f, -1.0f, -0.75f, -0.5f, -0.25f, 0.0f,  0.25f};
    EXPECT_EQ(moves, expected);
}

TEST(PlayerDeathTest, RespawnPendingOneSecondAfterDeathWhateverThePlayerDoes) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    player.PlayerSetDead();
    sandbox.Hold(P::kKeyUp);
    sandbox.Hold(P::kKeyLeft);
    int frames = 0;
    ASSERT_TRUE(sandbox.StepUntil([&] { return ++frames, player.IsRespawnPending(); }, 100));
    // The frame whose update sees the death, then the 51 steps of 0.02 s whose sum reaches one second.
    EXPECT_EQ(frames, 52);
    EXPECT_EQ(player.GetAnimationSM()->GetCurrentState(), AnimationSM::RESPAWN);
    sandbox.ReleaseAll();
    // The sandbox's level puts the player back at the start as the game's levels do.
    sandbox.Step(3);
    EXPECT_EQ(sandbox.GetRespawnCount(), 1);
    EXPECT_FALSE(player.IsRespawnPending());
    EXPECT_EQ(player.health, 1000.0);
    EXPECT_TRUE(player.GetVisible());
    EXPECT_FALSE(sandbox.GetCamera().frozen);
    EXPECT_EQ(player.GetAnimationSM()->GetCurrentStateName(), "IDLE");
}

// The worn shoe's gravity, jumps, friction and deceleration come back, on ice too (where a death takes
// the running shoes' grip); the forces a console may have changed stay.
TEST(PlayerDeathTest, ResetForRespawnRestoresTheShoeButKeepsTheForces) {
    const struct {
        int32_t shoe;
        double gravity;
        int32_t maxJumps;
        double friction, deceleration;
    } cases[] = {{P::kWinged, 50.0, 2, 0.93, 1.75}, {P::kIceSkates, 50.0, 1, 1.0, 0.1}, {P::kHeavy, 75.0, 1, 0.93, 1.75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shoe);
        PlayerSandbox sandbox;
        PlayerClass& player = sandbox.GetPlayer();
        sandbox.Wear(c.shoe);
        // A console change of the forces, and values a death left behind.
        player.jumpForce = 2500.0;
        player.moveForce = 250.0;
        player.GetShoe(c.shoe).stamina = 0.3;
        player.PlayerSetDead();
        player.gravity = 99.0;
        player.maxJumps = 7;
        player.ResetForRespawn();
        EXPECT_EQ(player.jumpForce, 2500.0);
        EXPECT_EQ(player.moveForce, 250.0);
        EXPECT_EQ(player.gravity, c.gravity);
        EXPECT_EQ(player.maxJumps, c.maxJumps);
        EXPECT_EQ(player.frictionMultiplier, c.friction);
        EXPECT_EQ(player.deceleration, c.deceleration);
        EXPECT_EQ(player.health, 1000.0);
        EXPECT_EQ(player.actionCode, P::kIdle);
        EXPECT_EQ(player.GetShoe(c.shoe).stamina, 2.0);
        for (bool flag : player.controlFlags) EXPECT_FALSE(flag);
        EXPECT_TRUE(player.GetVisible());
    }
}

// The time since the flinch as the player sums it: the frame steps, each a float, added in double.
double SummedTime(int updates) {
    double elapsed = 0.0;
    for (int i = 0; i < updates; ++i) elapsed += 0.02f;
    return elapsed;
}

// The player stays unhurtable until the time since the flinch reaches its invulnerable time: 1.5 s is
// reached on the 76th update (75 steps of 0.02 s fall just short), a time equal to 25 steps on the 25th.
TEST(PlayerDeathTest, InvulnerableUntilItsTimeIsReached) {
    const struct {
        double time;
        int updates;
    } cases[] = {{1.5, 76}, {SummedTime(25), 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        PlayerSandbox sandbox;
        PlayerClass& player = sandbox.GetPlayer();
        player.Flinch(false);
        player.invulnerabilityTime = c.time;
        int updates = 0;
        ASSERT_TRUE(sandbox.StepUntil([&] { return ++updates, !player.invulnerable; }, 100));
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(player.flinchTimer, 0.0);
        EXPECT_EQ(player.invulnerabilityTime, 0.0);
    }
}

TEST(PlayerDeathTest, ResetStateMachinesLeavesTheFlickerAlone) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    player.Flinch(true);
    EXPECT_EQ(player.knockback, -150.0);
    ASSERT_TRUE(sandbox.StepUntil([&] { return player.GetFlickerSM()->GetCurrentState() == FlickerSM::INVISIBLE; }, 10));
    EXPECT_FALSE(player.GetVisible());
    player.ResetStateMachines(0.02f);
    EXPECT_EQ(player.GetFlickerSM()->GetCurrentState(), FlickerSM::INVISIBLE);
    // The blinking ends with the invulnerability, always shown.
    ASSERT_TRUE(sandbox.StepUntil([&] { return !player.invulnerable; }, 100));
    sandbox.Step(3);
    EXPECT_EQ(player.GetFlickerSM()->GetCurrentState(), FlickerSM::VISIBLE);
    EXPECT_TRUE(player.GetVisible());
}

}  // namespace
