// The objects the player meets on every course, with the real player in the player sandbox: the exit
// portal, stars, crates, spikes, springs, checkpoints, the bobbing signs, fading captions and the
// tutorial cloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/world/Wendle_Arrow.h"
#include "game/world/Wendle_Checkpoint.h"
#include "game/world/Wendle_Cloud.h"
#include "game/world/Wendle_Crate.h"
#include "game/world/Wendle_DisplayText.h"
#include "game/world/Wendle_Portal.h"
#include "game/world/Wendle_Spike.h"
#include "game/world/Wendle_Spring.h"
#include "game/world/Wendle_Star.h"
#include "game/tests/Wendle_WorldObjectTesting.h"

namespace {

using WendleTesting::PlayerSandbox;
using WorldTesting::CountInLayer;
using WorldTesting::Get;
using WorldTesting::Put;
using WorldTesting::SoundLog;
using WorldTesting::SweepTo;
using WorldTesting::With;

constexpr float kSixtieth = 1.0f / 60.0f;

ObjectRow Row(const char* className, int32_t typeId, const char* name, float x, float y,
              BuilderForm form = BuilderForm::B) {
    return {.builder = "CreateWorldTest_Object", .form = form, .className = className, .typeId = typeId, .name = name,
            .x = x, .y = y, .play = true, .loop = true, .collisionType = 1, .updateOnIdle = true};
}

// Moves the camera away from the player (or lets it follow again).
void LookAway(CameraClass& camera, bool away) {
    if (away) {
        camera.Freeze();
        camera.SetPosition(6000.0f, 3000.0f);
    } else {
        camera.Unfreeze();
    }
}

// ---- Portal

// Three seconds of spinning: the size and opacity 1 - spins x dt / 3 reach 0 on the last spin, which
// raises the done flag; at 0.02 s that spin's value is exactly 0.
TEST(PortalTest, TakesThePlayerOverForThreeSecondsAndIsDoneOnItsLastSpin) {
    const struct {
        float dt;
        int32_t lastSpin;
        float angle;  // lastSpin x 3.5 degrees, as the rotation reads it
    } cases[] = {{kSixtieth, 180, -90.0f}, {0.02f, 150, 165.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        const ObjectRow rows[] = {Row("Portal", 44, "Portal", 200.0f, 60.0f)};
        PlayerSandbox sandbox(With(rows, {}, c.dt));
        SoundLog sounds;
        auto& portal = Get<Portal>("Portal");
        PlayerClass& player = sandbox.GetPlayer();
        sandbox.Hold(PlayerClass::kKeyRight);
        ASSERT_TRUE(sandbox.StepUntil([&] { return portal.activated; }, 300));
        sandbox.ReleaseAll();
        ASSERT_TRUE(sandbox.StepUntil([&] { return portal.spinCount == c.lastSpin - 1; }, 400));
        EXPECT_FALSE(portal.done) << "one spin before the last the player still shows";
        EXPECT_GT(player.GetOpacity(), 0.0f);
        sandbox.Step();
        EXPECT_EQ(portal.spinCount, c.lastSpin);
        EXPECT_TRUE(portal.done) << "done on the spin that brings the opacity to 0";
        EXPECT_NEAR(player.GetRotationAngle(), c.angle, 0.01f);
        EXPECT_LE(player.GetOpacity(), 0.0f);
        EXPECT_LE(player.WornShoe().GetOpacity(), 0.0f);
        EXPECT_TRUE(player.controlFlags[PlayerClass::kMovementLocked]);
        EXPECT_TRUE(player.controlFlags[PlayerClass::kGravityOff]);
        EXPECT_EQ(player.GetPositionX(), portal.GetPositionX()) << "pinned to the portal's centre";
        sandbox.Step(30);
        EXPECT_EQ(sounds.Count("Portal"), 1) << "once per activation";
        EXPECT_EQ(portal.spinCount, c.lastSpin + 30) << "after done it goes on spinning the invisible player";
    }
}

TEST(PortalTest, APausedPortalNeitherBobsNorNoticesThePlayer) {
    const ObjectRow rows[] = {Row("Portal", 44, "Portal", 200.0f, 60.0f)};
    PlayerSandbox sandbox(With(rows));
    auto& portal = Get<Portal>("Portal");
    portal.Pause();
    const float y = portal.GetPositionY();
    // The player's east side across the core.
    Put(sandbox.GetPlayer(), portal.GetPositionX() - 15.0f, sandbox.GetStandingY());
    sandbox.Step(20);
    EXPECT_FALSE(portal.activated);
    EXPECT_EQ(portal.GetPositionY(), y);
    portal.Resume();
    sandbox.Step(2);
    EXPECT_TRUE(portal.activated);
}

// The portal and the hub's arrows share the bob: how far it swings either way and after how many
// updates it repeats.
TEST(BobTest, SwingAndPeriod) {
    const ObjectRow rows[] = {Row("Portal", 44, "Portal", 300.0f, 150.0f),
                              Row("Arrow", 57, "arrow1", -300.0f, 150.0f, BuilderForm::C)};
    PlayerSandbox sandbox(With(rows));
    const struct {
        const char* name;
        float up;
        float down;
        int period;
    } cases[] = {{"Portal", 20.475f, -20.475f, 362}, {"arrow1", 5.74f, -5.2f, 54}};
    std::vector<std::vector<float>> heights(std::size(cases));
    for (int frame = 0; frame < 800; ++frame) {
        sandbox.Step();
        for (size_t i = 0; i < std::size(cases); ++i)
            heights[i].push_back(Get<ObjectClass>(cases[i].name).GetPositionY() - 150.0f);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::vector<float>& y = heights[i];
        EXPECT_NEAR(*std::max_element(y.begin(), y.end()), cases[i].up, 0.01f);
        EXPECT_NEAR(*std::min_element(y.begin(), y.end()), cases[i].down, 0.01f);
        for (size_t k = 0; k + cases[i].period < y.size(); ++k)
            ASSERT_NEAR(y[k + cases[i].period], y[k], 0.01f) << "update " << k;
    }
}

// Speeds that land on the limit exactly: the swing turns on the update that reaches it, never past it.
TEST(BobTest, TurnsOnTheUpdateThatReachesTheLimit) {
    BobMotion bob{1.0f, 0.25f, 1.0f};
    const float moves[] = {1.0f,  0.75f, 0.5f,  0.25f, 0.0f,  -0.25f, -0.5f, -0.75f, -1.0f,
                           -0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f,   0.75f, 1.0f,   0.75f};
    for (size_t i = 0; i < std::size(moves); ++i) EXPECT_EQ(bob.Advance(), moves[i]) << "update " << i;
}

TEST(BobTest, AnArrowOutOfViewStandsStill) {
    const ObjectRow rows[] = {Row("Arrow", 57, "arrow1", -300.0f, 150.0f, BuilderForm::C)};
    PlayerSandbox sandbox(With(rows));
    auto& arrow = Get<Arrow>("arrow1");
    LookAway(sandbox.GetCamera(), true);
    sandbox.Step();
    const float y = arrow.GetPositionY();
    const BobMotion bob = arrow.bob;
    sandbox.Step(20);
    EXPECT_EQ(arrow.GetPositionY(), y);
    LookAway(sandbox.GetCamera(), false);
    sandbox.Step(3);
    EXPECT_NE(arrow.GetPositionY(), y) << "it resumes where it left off";
    EXPECT_NE(arrow.bob.speed, bob.speed);
}

// ---- Star

TEST(StarTest, CollectedOnceInViewWithItsBurst) {
    const ObjectRow rows[] = {Row("Star", 41, "Star", 150.0f, 60.0f)};
    PlayerSandbox sandbox(With(rows, [] {
        Star::SetTotal(0);
        auto& star = Get<Star>("Star");
        star.Init(Math::Vector2D(star.GetPositionX(), star.GetPositionY()), 3);
    }));
    SoundLog sounds;
    PlayerClass& player = sandbox.GetPlayer();

    // Run through while it is out of view (the camera elsewhere): not taken.
    LookAway(sandbox.GetCamera(), true);
    sandbox.Step();
    sandbox.Hold(PlayerClass::kKeyRight);
    ASSERT_TRUE(sandbox.StepUntil([&] { return player.GetPositionX() > 250.0f; }, 100));
    sandbox.ReleaseAll();
    EXPECT_NE(FindObject<Star>("Star"), nullptr);
    EXPECT_EQ(Star::GetTotal(), 0);

    LookAway(sandbox.GetCamera(), false);
    sandbox.Step(30);
    sandbox.Hold(PlayerClass::kKeyLeft);
    ASSERT_TRUE(sandbox.StepUntil([] { return FindObject<Star>("Star") == nullptr; }, 100));
    EXPECT_EQ(Star::GetTotal(), 3) << "the star's value";
    EXPECT_EQ(CountInLayer(0, "StarParticleSystem2"), 1u) << "the burst goes to the level's first layer";
    sandbox.Step(3);
    EXPECT_EQ(CountInLayer(1, "Star"), 0u) << "gone from its layer";
    EXPECT_EQ(Star::GetTotal(), 3) << "counted once";
    EXPECT_EQ(sounds.Count("GetStar"), 1);
}

// ---- Crate

struct CrateCase {
    float dx;
    float dy;
    bool breaks;
};

// The player, floating at rest, slides 12 sideways into an offset from the crate's start where its
// outline crosses the crate's edges, and is held there.
TEST(CrateTest, BreaksOnlyCloseToItsStart) {
    const CrateCase cases[] = {{23.9f, 40.9f, true}, {24.0f, 40.9f, false}, {23.9f, 41.0f, false},
                               {-23.9f, 40.9f, true}};
    for (const CrateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset (" << c.dx << ", " << c.dy << ")");
        const ObjectRow rows[] = {Row("Crate", 40, "Crate", 300.0f, 25.0f)};
        PlayerSandbox sandbox(With(rows));
        SoundLog sounds;
        auto& crate = Get<Crate>("Crate");
        PlayerClass& player = sandbox.GetPlayer();
        player.controlFlags[PlayerClass::kGravityOff] = true;
        player.RemoveAllForces();
        const Math::Point2D at(300.0f + c.dx, 25.0f + c.dy);
        const Math::Point2D from(at.x + (c.dx > 0.0f ? 12.0f : -12.0f), at.y);
        bool touched = false;
        for (int frame = 0; frame < 3 && !crate.IsDestroyRequested(); ++frame) {
            SweepTo(player, from, at);
            sandbox.Step();
            touched = touched || crate.IsTouchingPlayer(3) || crate.IsTouchingPlayer(12);
        }
        EXPECT_TRUE(touched);
        EXPECT_EQ(crate.IsDestroyRequested(), c.breaks);
        EXPECT_EQ(sounds.Count("CrateDestroy"), c.breaks ? 1 : 0);
        EXPECT_EQ(CountInLayer(0, "CrateDestroyParticleSystem_1") + CountInLayer(0, "CrateDestroyParticleSystem_2") +
                      CountInLayer(0, "CrateDestroyParticleSystem_3"),
                  c.breaks ? 3u : 0u)
            << "one copy of each kind of debris";
    }
}

TEST(CrateTest, ThePlayerStandsOnIt) {
    const ObjectRow rows[] = {Row("Crate", 40, "Crate", 300.0f, 25.0f)};
    PlayerSandbox sandbox(With(rows));
    PlayerClass& player = sandbox.GetPlayer();
    // Crate top at 25 + 14; the feet 36 below the player's position.
    Put(player, 300.0f, 25.0f + 14.0f + 36.0f + 3.0f);
    sandbox.Step(40);
    EXPECT_NEAR(player.GetPositionY(), 25.0f + 14.0f + 36.0f, 2.0f);
    EXPECT_NEAR(sandbox.GetVelocity().y, 0.0f, 0.5f);
    EXPECT_FALSE(Get<Crate>("Crate").IsDestroyRequested()) << "standing on top is too high to smash";
}

// ---- Spikes

TEST(SpikeTest, KillsOnceAcrossRows) {
    // Two rows side by side under the player's feet.
    const ObjectRow rows[] = {Row("Spike", 96, "Spikes", 290.0f, 18.0f), Row("Spike", 96, "Spikes", 335.0f, 18.0f)};
    PlayerSandbox sandbox(With(rows));
    SoundLog sounds;
    PlayerClass& player = sandbox.GetPlayer();
    Put(player, 312.0f, sandbox.GetStandingY() + 4.0f);
    ASSERT_TRUE(sandbox.StepUntil([&] { return player.actionCode == PlayerClass::kDead; }, 20));
    sandbox.Step(20);
    EXPECT_EQ(sounds.Count("Spikes"), 1) << "the first row kills; the others see a dead player";
}

// A hidden player (one the level is putting back) is not killed, even alive and on the points.
TEST(SpikeTest, LeavesAHiddenPlayerAlone) {
    const ObjectRow rows[] = {Row("Spike", 96, "Spikes", 312.0f, 18.0f)};
    PlayerSandbox sandbox(With(rows));
    SoundLog sounds;
    PlayerClass& player = sandbox.GetPlayer();
    player.SetVisible(false);
    Put(player, 312.0f, sandbox.GetStandingY() + 4.0f);
    sandbox.Step(10);
    EXPECT_NE(player.actionCode, PlayerClass::kDead);
    EXPECT_EQ(sounds.Count("Spikes"), 0);
}

// ---- Spring

TEST(SpringTest, LaunchesPerpendicularToItsBase) {
    // Spring centre (300, 27), touch face 14 above it; turned a quarter turn the face looks left.
    const struct {
        double angle;
        Math::Vector2D launch;
        bool walkIn;  // from the left; otherwise dropped onto the top
    } cases[] = {{0.0, {0.0f, 50.0f}, false}, {90.0, {-50.0f, 0.0f}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        const ObjectRow rows[] = {Row("Spring", 89, "Spring1", 300.0f, 27.0f)};
        const double angle = c.angle;
        PlayerSandbox sandbox(
            With(rows, [angle] { Get<Spring>("Spring1").Init(Math::Vector2D(300.0f, 27.0f), 50.0, angle); }));
        SoundLog sounds;
        const auto& spring = Get<Spring>("Spring1");
        EXPECT_NEAR(spring.launchVelocity.x, c.launch.x, 1e-4f);
        EXPECT_NEAR(spring.launchVelocity.y, c.launch.y, 1e-4f);
        EXPECT_NEAR(spring.GetRotationAngle(), static_cast<float>(c.angle), 1e-3f);
        PlayerClass& player = sandbox.GetPlayer();
        ShoeClass& heavy = *player.shoes[PlayerClass::kHeavy];
        if (c.walkIn) {
            Put(player, 230.0f, sandbox.GetStandingY());
            sandbox.Hold(PlayerClass::kKeyRight);
        } else {
            // As if stomping down onto it.
            heavy.inUse = true;
            Put(player, 300.0f, 27.0f + 14.0f + 36.0f + 4.0f);
        }
        ASSERT_TRUE(sandbox.StepUntil([&] { return sounds.Count("Spring") > 0; }, 100));
        // Read after the frame: its gravity, and the walking push the player took before the launch, act on it.
        const Math::Vector2D v = sandbox.GetVelocity();
        EXPECT_NEAR(v.x, c.launch.x, 5.0f);
        EXPECT_NEAR(v.y, c.launch.y, 2.0f);
        EXPECT_FALSE(heavy.inUse) << "a ground stomp's drain ends";
    }
}

TEST(SpringTest, OutOfViewItDoesNotLaunch) {
    const ObjectRow rows[] = {Row("Spring", 89, "Spring1", 300.0f, 27.0f)};
    PlayerSandbox sandbox(With(rows, [] { Get<Spring>("Spring1").Init(Math::Vector2D(300.0f, 27.0f), 50.0, 0.0); }));
    SoundLog sounds;
    LookAway(sandbox.GetCamera(), true);
    Put(sandbox.GetPlayer(), 300.0f, 27.0f + 14.0f + 36.0f + 4.0f);
    sandbox.Step(10);
    EXPECT_EQ(sounds.Count("Spring"), 0);
    EXPECT_LT(sandbox.GetVelocity().y, 1.0f);
}

// ---- Checkpoint

TEST(CheckpointTest, PlaysOnlyInView) {
    const ObjectRow rows[] = {Row("Checkpoint", 88, "Checkpoint", 300.0f, 80.0f)};
    PlayerSandbox sandbox(With(rows));
    auto& flag = Get<Checkpoint>("Checkpoint");
    sandbox.Step(2);
    EXPECT_FALSE(flag.IsPlaying());
    LookAway(sandbox.GetCamera(), true);
    sandbox.Step();  // the view follows the camera at the end of a frame
    flag.reached = true;
    sandbox.Step(5);
    EXPECT_FALSE(flag.IsPlaying()) << "reached off screen: still standing";
    LookAway(sandbox.GetCamera(), false);
    sandbox.Step(3);
    EXPECT_TRUE(flag.IsPlaying());
    flag.Pause();
    flag.reached = false;
    sandbox.Step(3);
    EXPECT_TRUE(flag.IsPlaying()) << "paused: the last play state is kept";
}

// ---- Fading display text

struct DisplayTextWorld {
    // The caption's object sits at (textX, the player's standing height); the player stands at x 0.
    const ObjectRow rows[3] = {
        Row("DisplayText", 53, "ExitD", -500.0f, 0.0f),
        {.builder = "CreateWorldTest_Caption", .form = BuilderForm::C, .typeId = 55, .name = "Exit", .y = 300.0f},
        {.builder = "CreateWorldTest_Light", .form = BuilderForm::C, .typeId = 0, .name = "Light1", .y = 200.0f,
         .opacity = 0.95f},
    };
    PlayerSandbox sandbox{With(rows, {}, kSixtieth)};

    DisplayText& Text() const { return Get<DisplayText>("ExitD"); }
    Ludora::GameObject& Caption() const { return Get<Ludora::GameObject>("Exit"); }
    void Place(float x1, float x2, float textX, float fade = 0.3f) {
        Text().Init(Math::Vector2D(textX, sandbox.GetStandingY()), x1, x2, -55.0f, 200.0f, fade, "Exit", 1, true);
    }
};

TEST(DisplayTextTest, StrictBoundsInEitherOrder) {
    DisplayTextWorld world;
    ASSERT_EQ(world.sandbox.GetPlayer().GetPositionX(), 0.0f);
    const struct {
        float x1, x2, textX;
        bool inside;
    } cases[] = {
        {-100.0f, 100.0f, -100.0f, false},  // the player on the right bound
        {-100.0f, 100.0f, -99.9f, true},
        {100.0f, -100.0f, -99.9f, true},  // bounds given the other way round
        {-100.0f, 100.0f, 100.0f, false},  // on the left bound
        {-100.0f, 100.0f, 99.9f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text at " << c.textX);
        world.Place(c.x1, c.x2, c.textX);
        world.sandbox.Step(25);
        EXPECT_EQ(world.Caption().GetOpacity() > 0.0f, c.inside);
        // Out again, faded back to nothing.
        world.Place(-100.0f, 100.0f, 300.0f);
        world.sandbox.Step(25);
        EXPECT_LE(world.Caption().GetOpacity(), 0.0f);
    }
}

// The caption is full on the step that reaches or passes 1 and then neither it nor the light changes:
// 0.3 s at 60 frames a second passes 1 on the 18th frame, 0.32 s at 0.02 s lands on exactly 1 on the 16th.
TEST(DisplayTextTest, FullOnItsLastStepWhileTheLightDims) {
    const struct {
        float dt, fade;
        int frames;
    } cases[] = {{kSixtieth, 0.3f, 18}, {0.02f, 0.32f, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fade << " s at " << c.dt << " s");
        DisplayTextWorld world;
        world.sandbox.GetGame().SetFixedStep(c.dt);
        world.Place(-100.0f, 100.0f, 300.0f, c.fade);
        world.sandbox.Step(3);
        EXPECT_EQ(world.Caption().GetOpacity(), 0.0f);
        world.Place(-100.0f, 100.0f, 0.0f, c.fade);
        int frames = 0;
        float light = Get<Ludora::Sprite>("Light1").GetOpacity();
        while (world.Caption().GetOpacity() < 1.0f && frames < 40) {
            world.sandbox.Step();
            ++frames;
            const float now = Get<Ludora::Sprite>("Light1").GetOpacity();
            EXPECT_LT(now, light);
            light = now;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_LT(light, 0.0f) << "not clamped";
        const float full = world.Caption().GetOpacity();
        world.sandbox.Step(5);
        EXPECT_EQ(world.Caption().GetOpacity(), full) << "left as the last step put it";
        EXPECT_EQ(Get<Ludora::Sprite>("Light1").GetOpacity(), light) << "the light stops with the caption";
    }
}

// Frames of another length (a slow frame, a machine under load) or a visit cut short must bring the
// light back to its rest, never darker: at full opacity or beyond, the overlay turns its room black.
TEST(DisplayTextTest, TheLightReturnsToItsRestAndNoDarker) {
    const struct {
        float in, out;  // frame lengths while the caption fades in and while it fades out
        int framesInside;
    } cases[] = {
        {kSixtieth, kSixtieth, 30}, {0.02f, 0.02f, 30}, {0.02f, 0.035f, 30}, {0.035f, 0.02f, 30},
        {0.02f, 0.05f, 30},         {kSixtieth, 0.02f, 6}, {0.02f, 0.035f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in " << c.in << " s, out " << c.out << " s, " << c.framesInside
                                        << " frames inside");
        DisplayTextWorld world;
        world.sandbox.GetGame().SetFixedStep(c.in);
        world.Place(-100.0f, 100.0f, 0.0f);
        world.sandbox.Step(c.framesInside);
        world.sandbox.GetGame().SetFixedStep(c.out);
        world.Place(-100.0f, 100.0f, 300.0f);
        world.sandbox.Step(40);
        EXPECT_LE(world.Caption().GetOpacity(), 0.0f);
        EXPECT_FLOAT_EQ(Get<Ludora::Sprite>("Light1").GetOpacity(), 0.95f);
    }
}

TEST(DisplayTextTest, NothingFadesWhileInactiveOrOutOfView) {
    DisplayTextWorld world;
    world.Text().Init(Math::Vector2D(0.0f, world.sandbox.GetStandingY()), -100.0f, 100.0f, -55.0f, 200.0f, 0.3f,
                      "Exit", 0, false);
    world.sandbox.Step(10);
    EXPECT_EQ(world.Caption().GetOpacity(), 0.0f) << "created paused, not activated";
    world.Text().Resume();
    LookAway(world.sandbox.GetCamera(), true);
    world.sandbox.Step(10);
    EXPECT_EQ(world.Caption().GetOpacity(), 0.0f) << "out of view";
    LookAway(world.sandbox.GetCamera(), false);
    world.sandbox.Step(10);
    EXPECT_GT(world.Caption().GetOpacity(), 0.0f);
    EXPECT_EQ(Get<Ludora::Sprite>("Light1").GetOpacity(), 0.95f) << "light 0 leaves the light alone";
}

// ---- Tutorial cloud

// Sign1 far away; Sign2 and Sign3 above the player, both rectangles holding it unless Sign2 is moved
// just past its left bound (the player 350 to the left of it is still inside).
TEST(CloudTest, InclusiveBoundsAndTheLowerNumberFirst) {
    const struct {
        float sign2X;
        const char* shown;
        const char* hidden;
    } cases[] = {{350.0f, "Sign2", "Sign3"}, {350.5f, "Sign3", "Sign2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const ObjectRow rows[] = {
            Row("Cloud", 61, "Cloud", 0.0f, 300.0f),
            {.builder = "CreateWorldTest_Sign", .form = BuilderForm::C, .typeId = 60, .name = "Sign1", .x = -2000.0f},
            {.builder = "CreateWorldTest_Sign", .form = BuilderForm::C, .typeId = 60, .name = "Sign2"},
            {.builder = "CreateWorldTest_Sign", .form = BuilderForm::C, .typeId = 60, .name = "Sign3"},
            {.builder = "CreateWorldTest_Sign", .form = BuilderForm::C, .typeId = 60, .name = "Sign4"},
        };
        PlayerSandbox sandbox(With(rows));
        ASSERT_EQ(sandbox.GetPlayer().GetPositionX(), 0.0f);
        const float y = sandbox.GetPlayer().GetPositionY();
        Get<Ludora::Sprite>("Sign2").SetPosition(c.sign2X, y + 200.0f);
        Get<Ludora::Sprite>("Sign3").SetPosition(300.0f, y + 100.0f);
        Get<Ludora::Sprite>("Sign4").SetPosition(0.0f, y + 100.0f);
        auto& cloud = Get<Cloud>("Cloud");
        cloud.Init(cloud.GetPosition(), 3);
        EXPECT_EQ(cloud.signPositions.size(), 3u);
        sandbox.Step(20);
        EXPECT_EQ(Get<Ludora::Sprite>(c.shown).GetOpacity(), 1.0f) << "held at exactly 1";
        EXPECT_EQ(Get<Ludora::Sprite>(c.shown).GetPositionX(), 0.0f) << "following the player";
        EXPECT_EQ(Get<Ludora::Sprite>(c.hidden).GetOpacity(), 0.0f);
        EXPECT_EQ(Get<Ludora::Sprite>("Sign4").GetOpacity(), 1.0f) << "not one of the cloud's three";
        EXPECT_EQ(cloud.GetOpacity(), 0.0f) << "the cloud itself is never seen";
    }
}

TEST(CloudTest, LeavingFadesTheSignOutWhereItIs) {
    const ObjectRow rows[] = {
        Row("Cloud", 61, "Cloud", 0.0f, 300.0f),
        {.builder = "CreateWorldTest_Sign", .form = BuilderForm::C, .typeId = 60, .name = "Sign1", .x = 100.0f,
         .y = 250.0f},
    };
    PlayerSandbox sandbox(With(rows, [] { Get<Cloud>("Cloud").Init(Math::Vector2D(0.0f, 300.0f), 1); }));
    auto& sign = Get<Ludora::Sprite>("Sign1");
    sandbox.Step(20);
    ASSERT_EQ(sign.GetOpacity(), 1.0f);
    // 0.3 s of fading at 0.02 s: 15 frames, following the player while it walks away.
    Put(sandbox.GetPlayer(), 400.0f, sandbox.GetStandingY());
    sandbox.Step();
    EXPECT_EQ(sign.GetPositionX(), 400.0f);
    EXPECT_LT(sign.GetOpacity(), 1.0f);
    sandbox.Step(16);
    EXPECT_EQ(sign.GetOpacity(), 0.0f);
    Put(sandbox.GetPlayer(), 500.0f, sandbox.GetStandingY());
    sandbox.Step(3);
    EXPECT_EQ(sign.GetPositionX(), 400.0f) << "left where it faded out";
}

}  // namespace
