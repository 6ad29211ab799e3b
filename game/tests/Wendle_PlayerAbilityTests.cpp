// The shoes' abilities, the shoe change and the unlocked shoes, in the sandbox at 0.02 s steps.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/Ludora_Sound.h"
#include "game/player/Wendle_LineClass.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_PlayerClass_AirSM_StateMachine.h"
#include "game/player/Wendle_PlayerClass_GroundSM_StateMachine.h"
#include "game/testing/Wendle_PlayerSandbox.h"

namespace {

using P = PlayerClass;
using WendleTesting::PlayerSandbox;
using WendleTesting::SandboxOptions;

// Frames are 0.02 s.
constexpr float kDt = 0.02f;

// Counts the sounds the game's objects play, by name, while it lives.
class SoundCounter {
public:
    SoundCounter() {
        s_counts.clear();
        SetSoundPlayWatcher([](const Ludora::Sound& sound) { ++s_counts[sound.GetName().c_str()]; });
    }
    ~SoundCounter() { SetSoundPlayWatcher(nullptr); }
    int operator[](const char* name) const {
        const auto found = s_counts.find(name);
        return found == s_counts.end() ? 0 : found->second;
    }

private:
    static inline std::map<std::string, int> s_counts;
};

// Jumps and holds the player in the air against the wall, hanging.
void HangOnTheWall(PlayerSandbox& sandbox) {
    sandbox.Wear(P::kJetstream);
    sandbox.PlaceOnFloor(PlayerSandbox::kWallEastFace + 40.0f);
    sandbox.Hold(P::kKeyLeft);
    sandbox.Hold(P::kKeyLeftShift);
    sandbox.Tap(P::kKeyUp);
    ASSERT_TRUE(sandbox.StepUntil([&] { return sandbox.GetPlayer().GetAirSM()->GetCurrentState() == AirSM::WALLHANG; }, 40));
}

TEST(PlayerAbilityTest, WallHangWithTheJetstreamShoes) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    HangOnTheWall(sandbox);
    ShoeClass& jetstream = player.GetShoe(P::kJetstream);
    EXPECT_EQ(player.actionCode, P::kWallHang);
    EXPECT_EQ(player.facing, 1);  // the wall's face towards the start is met facing left
    EXPECT_EQ(player.GetAnimationSM()->GetCurrentStateName(), "WALLHANG");
    // Hanging slides down slowly and costs a tenth of the frame time per frame.
    const double before = jetstream.stamina;
    const float y = player.GetPositionY();
    sandbox.Step(10);
    EXPECT_NEAR(jetstream.stamina, before - 10 * kDt / 10.0f, 1e-6);
    EXPECT_LT(player.GetPositionY(), y);
    EXPECT_GT(player.GetPositionY(), y - 20.0f);
    // Letting go of the ability drops the player from the wall.
    sandbox.Release(P::kKeyLeftShift);
    sandbox.Step(2);
    EXPECT_EQ(player.GetAirSM()->GetCurrentState(), AirSM::MOVE);
    EXPECT_FALSE(jetstream.abilityActive);
}

// The stamina that, less the hang's drain of one frame (a tenth of the frame time), leaves exactly left.
double LeavingAfterAHangFrame(double left) {
    const double drain = kDt / 10.0f;
    double stamina = left + drain;
    while (stamina - drain < left) stamina = std::nextafter(stamina, 1.0);
    while (stamina - drain > left) stamina = std::nextafter(stamina, 0.0);
    return stamina;
}

// The jump needs a fifth of the stamina as the hang leaves it in the frame the key is held: exactly a
// fifth is enough.
TEST(PlayerAbilityTest, WallJumpCostsAFifthAndNeedsIt) {
    struct Case {
        double stamina;
        bool jumps;
    };
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    const double aFifthLeft = LeavingAfterAHangFrame(0.2);
    ASSERT_EQ(aFifthLeft - static_cast<double>(kDt / 10.0f), 0.2);
    for (const Case& c : {Case{0.19, false}, Case{aFifthLeft, true}, Case{1.0, true}}) {
        SCOPED_TRACE(c.stamina);
        sandbox.ReleaseAll();
        HangOnTheWall(sandbox);
        ShoeClass& jetstream = player.GetShoe(P::kJetstream);
        jetstream.stamina = c.stamina;
        sandbox.Hold(P::kKeyUp);
        sandbox.Step();
        const double beforeJump = jetstream.stamina;
        sandbox.Step();
        if (!c.jumps) {
            EXPECT_EQ(player.actionCode, P::kWallHang);
            EXPECT_EQ(player.GetAirSM()->GetCurrentState(), AirSM::WALLHANG);
            continue;
        }
        EXPECT_EQ(player.GetAirSM()->GetCurrentState(), AirSM::WALLJUMP);
        EXPECT_NEAR(jetstream.stamina, beforeJump - 0.2, 1e-6);
        // Pushed off, away from the wall.
        EXPECT_EQ(player.facing, 0);
        EXPECT_EQ(sandbox.GetVelocity().x, 40.0f);
        EXPECT_GT(sandbox.GetVelocity().y, 0.0f);
    }
}

TEST(PlayerAbilityTest, GroundStompNeedsMoreThanOneStamina) {
    // The heavy shoes regenerate half the frame time in the frame before the stomp's test.
    const double regeneration = kDt * 0.5f;
    struct Case {
        double staminaAtTest;
        bool stomps;
    };
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    ShoeClass& heavy = player.GetShoe(P::kHeavy);
    sandbox.Wear(P::kHeavy);
    EXPECT_EQ(player.gravity, 75.0);
    for (const Case& c : {Case{1.0, false}, Case{1.001, true}, Case{2.0, true}}) {
        SCOPED_TRACE(c.staminaAtTest);
        sandbox.ReleaseAll();
        sandbox.PlaceOnFloor(PlayerSandbox::kStartX);
        sandbox.Tap(P::kKeyUp);
        sandbox.Step(5);
        heavy.stamina = c.staminaAtTest - regeneration;
        sandbox.Hold(P::kKeyLeftShift);
        sandbox.Step();
        EXPECT_EQ(player.actionCode == P::kGroundStomp, c.stomps);
        if (!c.stomps) continue;
        EXPECT_NEAR(heavy.stamina, c.staminaAtTest - 1.0, 1e-6);
        sandbox.Step(2);
        // Straight down at 60, and the terminal speed back to 45 once the stomp is over.
        EXPECT_EQ(player.GetAirSM()->GetCurrentState(), AirSM::GROUNDSTOMP);
        EXPECT_EQ(player.terminalFallSpeed, -60.0);
        EXPECT_EQ(sandbox.GetVelocity().x, 0.0f);
        EXPECT_EQ(player.GetAnimationSM()->GetCurrentStateName(), "GROUNDSTOMPING");
        ASSERT_TRUE(sandbox.StepUntil([&] { return player.onGround; }, 100));
        ASSERT_TRUE(sandbox.StepUntil([&] { return !heavy.inUse; }, 100));
        sandbox.Step(2);
        EXPECT_EQ(player.terminalFallSpeed, -45.0);
        EXPECT_EQ(player.actionCode, P::kIdle);
    }
}

TEST(PlayerAbilityTest, HoverFallsAtFiveWhileTheStaminaLasts) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    ShoeClass& winged = player.GetShoe(P::kWinged);
    sandbox.Wear(P::kWinged);
    sandbox.Tap(P::kKeyUp);
    ASSERT_TRUE(sandbox.StepUntil([&] { return sandbox.GetVelocity().y < 0.0f; }, 100));
    sandbox.Hold(P::kKeyLeftShift);
    sandbox.Step(2);
    winged.stamina = 0.2;
    for (int frame = 0; frame < 9; ++frame) {
        sandbox.Step();
        // Set to -5 by the hover, one frame of gravity (50 x 0.02) added by the physics step.
        EXPECT_FLOAT_EQ(sandbox.GetVelocity().y, -6.0f);
    }
    EXPECT_EQ(player.actionCode, P::kHovering);
    EXPECT_EQ(player.GetAnimationSM()->GetCurrentStateName(), "HOVER");
    EXPECT_NEAR(winged.stamina, 0.2 - 9 * kDt, 1e-6);
    // Spent: the ability ends and the player falls freely.
    sandbox.Step(3);
    EXPECT_FALSE(winged.abilityActive);
    sandbox.Step(5);
    EXPECT_LT(sandbox.GetVelocity().y, -10.0f);
    EXPECT_EQ(player.actionCode, P::kFalling);
}

TEST(PlayerAbilityTest, OnlyTheIceSkatesSlide) {
    struct Case {
        int32_t shoe;
        bool slides;
    };
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    for (const Case& c : {Case{P::kRunning, false}, Case{P::kJetstream, false}, Case{P::kHeavy, false},
                          Case{P::kWinged, false}, Case{P::kIceSkates, true}}) {
        SCOPED_TRACE(c.shoe);
        sandbox.ReleaseAll();
        sandbox.Wear(c.shoe);
        sandbox.PlaceOnFloor(-850.0f);
        sandbox.Hold(P::kKeyRight);
        ASSERT_TRUE(sandbox.StepUntil([&] { return sandbox.GetVelocity().x >= 25.0f; }, 60));
        sandbox.Hold(P::kKeyLeftShift);
        sandbox.Step(2);
        EXPECT_EQ(player.GetGroundSM()->GetCurrentState() == GroundSM::SLIDE, c.slides);
        EXPECT_EQ(player.actionCode == P::kSliding, c.slides);
        if (!c.slides) continue;
        // Sliding on skates has no friction: the speed stays, and while the ability key is held the skates
        // pay half the frame time.
        sandbox.Release(P::kKeyRight);
        const float speed = sandbox.GetVelocity().x;
        const double stamina = player.GetShoe(P::kIceSkates).stamina;
        sandbox.Step(5);
        EXPECT_TRUE(player.controlFlags[P::kFrictionOff]);
        EXPECT_EQ(sandbox.GetVelocity().x, speed);
        EXPECT_NEAR(player.GetShoe(P::kIceSkates).stamina, stamina - 5 * kDt * 0.5f, 1e-6);
        EXPECT_EQ(player.GetAnimationSM()->GetCurrentStateName(), "SLIDE");
    }
}

TEST(PlayerAbilityTest, SkatesSetTheWalkingSpeed) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.Wear(P::kIceSkates);
    EXPECT_EQ(player.frictionMultiplier, 1.0);
    EXPECT_EQ(player.deceleration, 0.1);
    // The arrow sets 25 at once; faster, it only turns the player.
    player.SetVelocity(Math::Vector2D(10.0f, 0.0f));
    sandbox.Hold(P::kKeyRight);
    sandbox.Step();
    EXPECT_EQ(player.actionCode, P::kSkating);
    EXPECT_FLOAT_EQ(sandbox.GetVelocity().x, 25.0f);
    player.facing = 1;
    player.SetVelocity(Math::Vector2D(30.0f, 0.0f));
    sandbox.Step();
    EXPECT_EQ(player.facing, 0);
    EXPECT_FLOAT_EQ(sandbox.GetVelocity().x, 30.0f * 1.0f - 0.1f);
}

TEST(PlayerAbilityTest, ShoeChangeKeys) {
    struct Case {
        const char* what;
        std::vector<int32_t> keys;  // held together for one frame
        int32_t worn;
        int switchSounds;
    };
    struct Level {
        int32_t currentLevel;
        std::vector<Case> cases;  // each from the running shoes
    };
    const Level levels[] = {
        {5,
         {
             // A later key of the same frame changes again.
             {"S and D together", {P::kKeyS, P::kKeyD}, P::kIceSkates, 2},
             {"the worn shoe", {P::kKeyA}, P::kRunning, 0},
             {"winged", {P::kKeyW}, P::kWinged, 1},
         }},
        {1, {{"a locked shoe", {P::kKeyS}, P::kRunning, 0}}},
        {3,
         {
             {"locked in level 3", {P::kKeyQ}, P::kRunning, 0},
             {"unlocked in level 3", {P::kKeyD}, P::kIceSkates, 1},
         }},
    };
    static const char* const kIcons[] = {"RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon", "WingedIcon"};
    static const char* const kBars[] = {"RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
                                        "WingedStamina"};
    for (const Level& level : levels) {
        SandboxOptions options;
        options.currentLevel = level.currentLevel;
        PlayerSandbox sandbox(options);
        PlayerClass& player = sandbox.GetPlayer();
        for (const Case& c : level.cases) {
            SCOPED_TRACE(c.what);
            if (player.currentShoe != P::kRunning) sandbox.Wear(P::kRunning);
            sandbox.Step(15);  // the puff of that change is over
            ASSERT_FALSE(player.shoePoof->GetVisible());
            SoundCounter sounds;
            for (int32_t key : c.keys) sandbox.Hold(key);
            sandbox.Step();
            sandbox.ReleaseAll();
            sandbox.Step();
            EXPECT_EQ(player.currentShoe, c.worn);
            EXPECT_EQ(sounds["ShoeSwitch"], c.switchSounds);
            // Only the worn shoe and its icon shown, its bar marked, the puff shown for a change.
            for (int32_t shoe = 0; shoe < P::kShoeCount; ++shoe) {
                EXPECT_EQ(player.GetShoe(shoe).GetVisible(), shoe == c.worn) << shoe;
                EXPECT_EQ(FindObject<Ludora::Sprite>(kIcons[shoe])->GetVisible(), shoe == c.worn) << shoe;
                EXPECT_EQ(FindObject<Ludora::Sprite>(kBars[shoe])->GetCurrentFrameIndex(), shoe == c.worn ? 1u : 0u)
                    << shoe;
            }
            EXPECT_EQ(player.shoePoof->GetVisible(), c.switchSounds > 0);
        }
    }
}

// Each shoe put on gives the player its values, whichever shoe it follows.
TEST(PlayerAbilityTest, EachShoeGivesItsValues) {
    const struct {
        int32_t shoe;
        double moveForce, jumpForce, gravity, friction, deceleration;
        int32_t maxJumps;
    } cases[] = {
        {P::kIceSkates, 0, 1600, 50, 1.0, 0.1, 1},     {P::kRunning, 200, 1600, 50, 0.93, 1.75, 1},
        {P::kHeavy, 200, 1600, 75, 0.93, 1.75, 1},     {P::kWinged, 200, 1600, 50, 0.93, 1.75, 2},
        {P::kIceSkates, 0, 1600, 50, 1.0, 0.1, 1},     {P::kJetstream, 200, 2000, 50, 0.93, 1.75, 1},
        {P::kWinged, 200, 1600, 50, 0.93, 1.75, 2},    {P::kHeavy, 200, 1600, 75, 0.93, 1.75, 1},
        {P::kJetstream, 200, 2000, 50, 0.93, 1.75, 1}, {P::kRunning, 200, 1600, 50, 0.93, 1.75, 1},
    };
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shoe);
        sandbox.Wear(c.shoe);
        ASSERT_EQ(player.currentShoe, c.shoe);
        EXPECT_EQ(player.moveForce, c.moveForce);
        EXPECT_EQ(player.jumpForce, c.jumpForce);
        EXPECT_EQ(player.gravity, c.gravity);
        EXPECT_EQ(player.frictionMultiplier, c.friction);
        EXPECT_EQ(player.deceleration, c.deceleration);
        EXPECT_EQ(player.maxJumps, c.maxJumps);
    }
}

// The worn shoe stands the shoe radius from the player's centre, straight below it turned by the angle,
// scaled with the player.
TEST(PlayerAbilityTest, TheShoeGoesRoundThePlayersCentre) {
    const struct {
        float angle, scale;
        float dx, dy;
    } cases[] = {{0.0f, 1.0f, 0.0f, -22.0f}, {1.5707964f, 1.0f, 22.0f, 0.0f}, {3.1415927f, 1.0f, 0.0f, 22.0f},
                 {1.5707964f, 0.5f, 11.0f, 0.0f}};
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " scale " << c.scale);
        player.scale = c.scale;
        player.PlaceShoeAtAngle(c.angle);
        EXPECT_NEAR(player.WornShoe().GetPositionX() - player.GetPositionX(), c.dx, 1e-4f);
        EXPECT_NEAR(player.WornShoe().GetPositionY() - player.GetPositionY(), c.dy, 1e-4f);
        EXPECT_EQ(player.WornShoe().GetScale().x, c.scale);
    }
}

TEST(PlayerAbilityTest, ChangingShoesTakesTheirValuesInTheSameFrame) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.Wear(P::kHeavy);
    EXPECT_EQ(player.gravity, 75.0);
    sandbox.Hold(P::kKeyW);
    sandbox.Step();
    EXPECT_EQ(player.gravity, 50.0);
    EXPECT_EQ(player.maxJumps, 2);
    sandbox.Release(P::kKeyW);
    // Putting the skates on in a sprint ends the sprint.
    sandbox.Wear(P::kRunning);
    sandbox.Hold(P::kKeyRight);
    sandbox.Hold(P::kKeyLeftShift);
    sandbox.Step(10);
    ASSERT_EQ(player.moveForce, 300.0);
    sandbox.Hold(P::kKeyD);
    sandbox.Step();
    EXPECT_EQ(player.currentShoe, P::kIceSkates);
    EXPECT_FALSE(player.GetShoe(P::kRunning).abilityActive);
    EXPECT_EQ(player.moveForce, 0.0);
}

TEST(PlayerAbilityTest, AbilityKeyFlagsAndRelease) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.Wear(P::kJetstream);
    sandbox.Hold(P::kKeyLeftShift);
    sandbox.Step();
    // Held with the jetstream shoes it also sets the ice skates' flag.
    EXPECT_TRUE(player.GetShoe(P::kJetstream).abilityActive);
    EXPECT_TRUE(player.GetShoe(P::kIceSkates).abilityActive);
    player.moveForce = 123.0;
    sandbox.Release(P::kKeyLeftShift);
    sandbox.Step();
    for (int32_t shoe = 0; shoe < P::kShoeCount; ++shoe) EXPECT_FALSE(player.GetShoe(shoe).abilityActive) << shoe;
    EXPECT_EQ(player.moveForce, 200.0);
}

TEST(PlayerAbilityTest, UnlockedShoesByLevel) {
    constexpr uint32_t kRun = 1u << P::kRunning, kJet = 1u << P::kJetstream, kIce = 1u << P::kIceSkates,
                       kHeavy = 1u << P::kHeavy, kAll = 0x1Fu;
    struct Case {
        int32_t currentLevel, levelsUnlocked;
        uint32_t unlocked;
    };
    const Case cases[] = {
        {1, 7, kRun},
        {2, 0, kRun | kJet},
        {3, 0, kRun | kJet | kIce},
        {4, 0, kRun | kJet | kIce | kHeavy},
        {6, 0, kAll},
        {8, 7, 0},
        {-1, 7, 0},
        {0, 1, kRun},
        {0, 2, kRun | kJet},
        {0, 3, kRun | kJet | kIce},
        {0, 4, kRun | kJet | kIce | kHeavy},
        {0, 6, kAll},
        {0, 8, 0},
        {0, -1, 0},
        {0, 0, kRun},
        {5, 0, kAll},
        {7, 0, kAll},
        {0, 5, kAll},
        {0, 7, kAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.currentLevel << " unlocked " << c.levelsUnlocked);
        EXPECT_EQ(P::UnlockedShoes(c.currentLevel, c.levelsUnlocked), c.unlocked);
    }
    // The start applies it: in the hub with two levels unlocked, the running and jetstream shoes.
    SandboxOptions options;
    options.currentLevel = 0;
    options.levelsUnlocked = 2;
    PlayerSandbox sandbox(options);
    for (int32_t shoe = 0; shoe < P::kShoeCount; ++shoe)
        EXPECT_EQ(sandbox.GetShoe(shoe).unlocked, shoe == P::kRunning || shoe == P::kJetstream) << shoe;
}

TEST(PlayerAbilityTest, StaminaBarsShowTheUsedPart) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    LineClass* bar = FindObject<LineClass>("RunningStaminaEmpty");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetScale().x, 0.0f);
    // The worn shoe regenerates the frame time, the others a third of it.
    // The bars stand in the heads-up display's layer, updated before the player's: they show the
    // stamina of the frame before.
    player.GetShoe(P::kRunning).stamina = 0.5;
    player.GetShoe(P::kWinged).stamina = 1.0;
    sandbox.Step(2);
    const double running = player.GetShoe(P::kRunning).stamina;
    const double winged = player.GetShoe(P::kWinged).stamina;
    EXPECT_NEAR(running, 0.5 + 2 * kDt, 1e-6);
    EXPECT_NEAR(winged, 1.0 + 2 * kDt / 3.0f, 1e-6);
    sandbox.Step();
    EXPECT_NEAR(bar->GetScale().x, (2.0 - running) / 2.0, 1e-6);
    EXPECT_NEAR(FindObject<LineClass>("WingedStaminaEmpty")->GetScale().x, (2.0 - winged) / 2.0, 1e-6);
}

TEST(PlayerAbilityTest, PauseFreezesAndKeepsTheVelocity) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.Hold(P::kKeyRight);
    sandbox.Step(20);
    const Math::Vector2D velocity = sandbox.GetVelocity();
    player.paused = true;
    sandbox.Step();
    const Math::Point2D where = player.GetPosition();
    const std::string state = player.GetAnimationSM()->GetCurrentStateName().c_str();
    sandbox.Step(20);
    EXPECT_TRUE(player.frozen);
    EXPECT_EQ(player.GetPosition().x, where.x);
    EXPECT_EQ(sandbox.GetVelocity().x, 0.0f);
    EXPECT_EQ(player.GetAnimationSpeed(), 0.0f);
    EXPECT_EQ(player.savedVelocity.x, velocity.x);
    player.paused = false;
    sandbox.Step();
    EXPECT_FALSE(player.frozen);
    EXPECT_GT(sandbox.GetVelocity().x, velocity.x * 0.9f);
    EXPECT_EQ(player.GetAnimationSM()->GetCurrentStateName(), state.c_str());
}

}  // namespace
