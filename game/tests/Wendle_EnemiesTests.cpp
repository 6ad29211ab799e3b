// The enemies, the two bosses and the bridge puzzle's sliding platforms with their buttons, each made
// by its registered class name beside the real player in the player sandbox, at the game's 0.02 s
// steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_Random.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/enemies/Wendle_BunnyBossClass.h"
#include "game/enemies/Wendle_BunnyClass.h"
#include "game/enemies/Wendle_EnemyClass.h"
#include "game/world/Wendle_ExpandPlatform.h"
#include "game/world/Wendle_ExpandPressSwitch.h"
#include "game/world/Wendle_Portal.h"
#include "game/enemies/Wendle_SheepBossClass.h"
#include "game/enemies/Wendle_SheepClass.h"
#include "game/enemies/Wendle_TurretClass.h"
#include "game/enemies/Wendle_ZombieClass.h"
#include "game/levels/Wendle_ExtraArt.h"
#include "game/tests/Wendle_StoredMachinesTesting.h"
#include "game/tests/Wendle_WorldObjectTesting.h"

namespace {

using WendleTesting::PlayerSandbox;
using WorldTesting::Get;
using WorldTesting::Put;
using WorldTesting::With;

constexpr float kDt = 0.02f;

Ludora::Layer& Layer1(PlayerSandbox& sandbox) {
    Ludora::Layer* layer = sandbox.GetHarness().GetLevel()->GetLayer(1);
    if (!layer) throw std::runtime_error("no layer1");
    return *layer;
}

// Places the object and lets its layer start it.
template <class T>
T& Place(PlayerSandbox& sandbox, const ExtraPlacement& placement) {
    PlaceExtra(Layer1(sandbox), placement);
    sandbox.Step();
    return Get<T>(placement.name);
}

// Level pieces the enemies meet: a large platform whose top is ground (id 0) for every z the enemies
// use, and a wall block whose face with id 2 looks east (flipped) or west.
ObjectRow Stage(const char* name, float x, float y) {
    return {.builder = "CreateEnemyTest_Stage", .form = BuilderForm::A, .typeId = 45, .name = name, .x = x, .y = y,
            .z = -0.3f, .collisionType = 1, .canCollide = {{0, 1, 2, 0}, 3}};
}
ObjectRow TurnWall(float x, float y, bool eastFace) {
    return {.builder = "CreateEnemyTest_Wall", .form = BuilderForm::A, .typeId = 94, .name = "VerticalPlatform",
            .x = x, .y = y, .z = -0.3f, .startFrame = 1, .flipH = eastFace, .collisionType = 1,
            .canCollide = {{0, 1, 2, 0}, 3}};
}

template <class T>
std::string StateOf(const MachinePtr<T>& machine) {
    return machine->GetCurrentStateName().c_str();
}

// ---- Registration

TEST(EnemyClassesTest, EveryClassIsMadeByItsNameAndClonesAsItself) {
    for (const char* name : {"EnemyClass", "LandEnemyClass", "AirEnemyClass", "CloudClass", "BunnyClass",
                             "BunnyBossClass", "SheepClass", "SheepBossClass", "ZombieClass", "TurretClass",
                             "ExpandPlatform", "ExpandPressSwitch"}) {
        const Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
        const Core::SmartPointer<Core::Object> copy(object->Clone());
        ASSERT_TRUE(copy) << name;
        EXPECT_STREQ(copy->GetClassName(), name);
        EXPECT_NE(BuilderClasses::FindSprite(name), nullptr) << name;
    }
}

// A copy's machines work for the copy, not for the object it was copied from.
template <class T, class... Machines>
void ExpectMachinesOwnedBy(const char* name, Machines... machines) {
    const Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject(name));
    const Core::SmartPointer<Core::Object> copy(object->Clone());
    auto* original = static_cast<T*>(object.Get());
    auto* clone = static_cast<T*>(copy.Get());
    int index = 0;
    for (auto machine : {machines...}) {
        EXPECT_EQ((original->*machine)()->owner, original) << name << " machine " << index;
        EXPECT_EQ((clone->*machine)()->owner, clone) << name << " machine " << index;
        EXPECT_NE((clone->*machine)().Get(), (original->*machine)().Get()) << name << " machine " << index;
        ++index;
    }
}

TEST(EnemyClassesTest, ACopysMachinesWorkForTheCopy) {
    ExpectMachinesOwnedBy<EnemyClass>("EnemyClass", &EnemyClass::GetAI);
    ExpectMachinesOwnedBy<BunnyClass>("BunnyClass", &BunnyClass::GetAISM, &BunnyClass::GetAnimationSM,
                                      &BunnyClass::GetDirectionMoveSM);
    ExpectMachinesOwnedBy<BunnyBossClass>("BunnyBossClass", &BunnyBossClass::GetAiSM, &BunnyBossClass::GetDamageSM);
    ExpectMachinesOwnedBy<SheepClass>("SheepClass", &SheepClass::GetAISM, &SheepClass::GetAnimationSM,
                                      &SheepClass::GetDirectionMoveSM);
    ExpectMachinesOwnedBy<SheepBossClass>("SheepBossClass", &SheepBossClass::GetBossSM);
    ExpectMachinesOwnedBy<ZombieClass>("ZombieClass", &ZombieClass::GetAISM, &ZombieClass::GetAnimationSM);
    ExpectMachinesOwnedBy<TurretClass>("TurretClass", &TurretClass::GetAISM, &TurretClass::GetAnimationSM);
}

// Each enemy stores its sprite, then the enemy base's machine, then its own machines in the order below;
// a copy owns its machines.
TEST(EnemyClassesTest, TheSpriteThenEachMachineInOrderAndCopiesOwnTheirs) {
    using StoredMachinesTesting::Machine;
    using StoredMachinesTesting::Of;
    const auto sprite = [](Core::Object& o, Core::File& f) { dynamic_cast<Ludora::Sprite&>(o).Ludora::Sprite::Save(f); };
    const auto base = [](Core::Object& o) { return Of(dynamic_cast<EnemyClass&>(o).GetAI()); };
    const StoredMachinesTesting::StoredClass classes[] = {
        {"EnemyClass", sprite, [=](Core::Object& o) { return std::vector<Machine>{base(o)}; }},
        {"BunnyClass", sprite,
         [=](Core::Object& o) {
             const auto& bunny = dynamic_cast<BunnyClass&>(o);
             return std::vector<Machine>{base(o), Of(bunny.GetAISM()), Of(bunny.GetAnimationSM()),
                                         Of(bunny.GetDirectionMoveSM())};
         }},
        {"BunnyBossClass", sprite,
         [=](Core::Object& o) {
             const auto& boss = dynamic_cast<BunnyBossClass&>(o);
             return std::vector<Machine>{base(o), Of(boss.GetAiSM()), Of(boss.GetDamageSM())};
         }},
        {"SheepClass", sprite,
         [=](Core::Object& o) {
             const auto& sheep = dynamic_cast<SheepClass&>(o);
             return std::vector<Machine>{base(o), Of(sheep.GetAISM()), Of(sheep.GetAnimationSM()),
                                         Of(sheep.GetDirectionMoveSM())};
         }},
        {"SheepBossClass", sprite,
         [=](Core::Object& o) {
             return std::vector<Machine>{base(o), Of(dynamic_cast<SheepBossClass&>(o).GetBossSM())};
         }},
        {"ZombieClass", sprite,
         [=](Core::Object& o) {
             const auto& zombie = dynamic_cast<ZombieClass&>(o);
             return std::vector<Machine>{base(o), Of(zombie.GetAISM()), Of(zombie.GetAnimationSM())};
         }},
        {"TurretClass", sprite,
         [=](Core::Object& o) {
             const auto& turret = dynamic_cast<TurretClass&>(o);
             return std::vector<Machine>{base(o), Of(turret.GetAISM()), Of(turret.GetAnimationSM())};
         }},
    };
    for (const auto& stored : classes) {
        StoredMachinesTesting::ExpectBaseThenMachines(stored);
        StoredMachinesTesting::ExpectCopyOwnsItsMachines(stored);
    }
}

// Each base sets only its own start values; a cloud keeps what it was given, gravity included.
TEST(EnemyClassesTest, StartHooksSetTheGravityOfTheirKindOnly) {
    const struct {
        const char* name;
        double gravity;
        double moveForce;
    } cases[] = {{"EnemyClass", 50.0, 200.0}, {"LandEnemyClass", 50.0, 7.0}, {"AirEnemyClass", 0.0, 7.0},
                 {"CloudClass", 7.0, 7.0}};
    for (const auto& c : cases) {
        const Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject(c.name));
        auto& enemy = static_cast<EnemyClass&>(*object);
        enemy.gravity = 7.0;
        enemy.moveForce = 7.0;
        enemy.OnStart();
        EXPECT_EQ(enemy.gravity, c.gravity) << c.name;
        EXPECT_EQ(enemy.moveForce, c.moveForce) << c.name;
    }
}

// ---- Bunny

TEST(BunnyTest, IdleDurationStaysWithinOneAndTwoSecondsOverManyDraws) {
    const Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject("BunnyClass"));
    auto& bunny = static_cast<BunnyClass&>(*object);
    const uint32_t saved = Core::GetRand15State();
    double lowest = 3.0;
    double highest = 0.0;
    // Enough draws to meet values of the generator next to both ends of its range.
    for (int draw = 0; draw < 200000; ++draw) {
        bunny.OnStart();
        ASSERT_GE(bunny.idleDuration, 1.0) << draw;
        ASSERT_LE(bunny.idleDuration, 2.0) << draw;
        lowest = std::min(lowest, bunny.idleDuration);
        highest = std::max(highest, bunny.idleDuration);
    }
    Core::SetRand15State(saved);
    EXPECT_LT(lowest, 1.0001);
    EXPECT_GT(highest, 1.9999);
}

// A bunny at rest touches the floor's top (id 0) in every second frame only: a hop that starts in such
// a frame ends at once with a small bob, any other flies until it lands. Either way the wait after it
// is the same.
TEST(BunnyTest, WaitsItsDurationHopsLeftAndWaitsTheSameAfterLanding) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    const double playerHealth = player.health;
    auto& bunny = Place<BunnyClass>(sandbox, {.className = "BunnyClass", .art = "Bunny", .name = "Bunny1",
                                              .x = 400.0f, .y = 40.0f});
    const double duration = bunny.idleDuration;
    ASSERT_GE(duration, 1.0);
    ASSERT_LE(duration, 2.0);
    // Hops: the frames in which "AI" enters "MOVE", with the x at that moment.
    std::vector<int> hopStarts;
    std::vector<int> hopEnds;
    float highest = bunny.GetPositionY();
    const float restY = bunny.GetPositionY();
    const float startX = bunny.GetPositionX();
    std::string previous = StateOf(bunny.GetAISM());
    for (int frame = 1; frame <= 400 && hopStarts.size() < 2; ++frame) {
        sandbox.Step();
        const std::string state = StateOf(bunny.GetAISM());
        if (state != previous && state == "MOVE") hopStarts.push_back(frame);
        if (state != previous && state == "IDLE") hopEnds.push_back(frame);
        previous = state;
        highest = std::max(highest, bunny.GetPositionY());
    }
    ASSERT_EQ(hopStarts.size(), 2u);
    ASSERT_GE(hopEnds.size(), 1u);
    // The wait ends in the frame in which the timer reaches the duration, and "AI" moves on in the next.
    EXPECT_NEAR(hopStarts[0] * kDt, duration + kDt, 1.5 * kDt);
    EXPECT_NEAR((hopStarts[1] - hopEnds[0]) * kDt, duration + kDt, 1.5 * kDt);
    EXPECT_GT(highest, restY + 2.0f);
    EXPECT_LT(bunny.GetPositionX(), startX);
    EXPECT_EQ(bunny.facing, 1);
    EXPECT_EQ(player.health, playerHealth);
}

// The wait ends on the update whose summed time reaches the duration exactly, and the hop starts on
// the next.
TEST(BunnyTest, TheWaitEndsOnTheUpdateThatReachesItsDuration) {
    PlayerSandbox sandbox;
    auto& bunny = Place<BunnyClass>(sandbox, {.className = "BunnyClass", .art = "Bunny", .name = "Bunny1",
                                              .x = 400.0f, .y = 40.0f});
    ASSERT_EQ(StateOf(bunny.GetAISM()), "IDLE");
    // Twenty updates more, summed as the bunny sums them.
    double duration = bunny.idleTimer;
    for (int update = 0; update < 20; ++update) duration += kDt;
    bunny.idleDuration = duration;
    sandbox.Step(19);
    EXPECT_EQ(bunny.actionCode, 0) << "one update short";
    sandbox.Step();
    EXPECT_EQ(bunny.actionCode, 1) << "the update that reaches it";
    EXPECT_EQ(StateOf(bunny.GetAISM()), "IDLE");
    sandbox.Step();
    EXPECT_EQ(StateOf(bunny.GetAISM()), "MOVE");
}

// Crates, whose tops are not ground for a bunny (id 12), let a hop run until it lands on the floor.
ObjectRow Crate(float x) {
    return {.builder = "CreateEnemyTest_Crate", .form = BuilderForm::B, .typeId = 40, .name = "Box", .x = x,
            .y = 30.0f, .collisionType = 1};
}

TEST(BunnyTest, AWallTurnsItsFacingAtOnceAndItsPushATenthOfASecondLater) {
    // A wall three blocks high whose face towards the bunny carries id 2, 26 from the bunny's start: on
    // its left (the east face at x 340), or mirrored on its right (the west face at x 420).
    const struct {
        float wallX;
        bool eastFace;
        float bunnyX;
        int32_t facing, turnedFacing;
        const char* push;
    } cases[] = {{330.0f, true, 366.0f, 1, 0, "RIGHT"}, {430.0f, false, 394.0f, 0, 1, "LEFT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.push);
        const ObjectRow rows[] = {TurnWall(c.wallX, 50.0f, c.eastFace), TurnWall(c.wallX, 124.0f, c.eastFace),
                                  TurnWall(c.wallX, 198.0f, c.eastFace), Crate(360.0f), Crate(400.0f)};
        PlayerSandbox sandbox(With(rows));
        auto& bunny = Place<BunnyClass>(sandbox, {.className = "BunnyClass", .art = "Bunny", .name = "Bunny1",
                                                  .x = c.bunnyX, .y = 75.0f});
        bunny.facing = c.facing;
        int turned = -1;
        int pushTurned = -1;
        float vyBefore = 0.0f;
        Math::Vector2D velocity;
        for (int frame = 0; frame < 600 && pushTurned < 0; ++frame) {
            bunny.GetVelocity(velocity);
            vyBefore = velocity.y;
            sandbox.Step();
            if (turned < 0 && bunny.facing == c.turnedFacing) turned = frame;
            if (turned >= 0 && StateOf(bunny.GetDirectionMoveSM()) == c.push) pushTurned = frame;
        }
        ASSERT_GE(turned, 0) << "the bunny never met the wall";
        ASSERT_GE(pushTurned, 0);
        EXPECT_EQ(StateOf(bunny.GetAISM()), "MOVE");
        // The turn's 0.1 s is held once six checks of 0.02 s have summed past it (five fall just short).
        EXPECT_EQ(pushTurned - turned, 6);
        // The turn is a fresh hop: another upward impulse.
        bunny.GetVelocity(velocity);
        EXPECT_GT(velocity.y, vyBefore + 20.0f);
    }
}

// ---- Bunny boss

// The arena: the boss on the floor right of the player, its carrots and the two hidden portals.
struct BossArena {
    explicit BossArena(PlayerSandbox& sandbox)
        : carrotL(Place<Ludora::Sprite>(sandbox, {.className = "Ludora::Sprite", .art = "Carrot", .name = "CarrotL",
                                                  .x = 250.0f, .y = 42.0f, .collision = false})),
          carrotR(Place<Ludora::Sprite>(sandbox, {.className = "Ludora::Sprite", .art = "Carrot", .name = "CarrotR",
                                                  .x = 650.0f, .y = 42.0f, .collision = false})),
          boss(Place<BunnyBossClass>(sandbox, {.className = "BunnyBossClass", .art = "BunnyBoss", .name = "BunnyBoss",
                                               .x = 400.0f, .y = 75.0f})) {}
    Ludora::Sprite& carrotL;
    Ludora::Sprite& carrotR;
    BunnyBossClass& boss;
};

// The player's kick: the outline of its first kick carries the hit circle (id 10). A paused player
// keeps the animation it is given, and an invulnerable one is not hurt while it kicks.
void Kick(PlayerClass& player, bool on) {
    player.paused = on;
    player.invulnerable = on;
    player.SetFlipHorizontal(false);
    player.SetCurrentAnimationIndex(on ? PlayerClass::kKick1Animation : PlayerClass::kIdleAnimation, true);
}

// One kick: the kicking player is swept in from the target's left, so that its kick circle crosses the
// target's west face (halfWidth from its centre) in this frame's collision step.
void KickInto(PlayerSandbox& sandbox, const Ludora::GameObject& target, float halfWidth) {
    const float y = target.GetPositionY() + 18.0f;
    WorldTesting::SweepTo(sandbox.GetPlayer(), Math::Point2D(target.GetPositionX() - halfWidth - 90.0f, y),
                          Math::Point2D(target.GetPositionX() - halfWidth - 30.0f, y));
    sandbox.Step();
}

// Kicks the boss frame after frame until the condition holds (or the boss is gone).
bool KickUntil(PlayerSandbox& sandbox, const std::function<bool()>& done, int maxFrames) {
    Kick(sandbox.GetPlayer(), true);
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
        const BunnyBossClass* boss = FindObject<BunnyBossClass>("BunnyBoss");
        if (!boss) break;
        KickInto(sandbox, *boss, 58.0f);
    }
    Kick(sandbox.GetPlayer(), false);
    return done();
}

TEST(BunnyBossTest, TenHitsWhileEatingOrFlinchingStompsAtHalfHealthAndOpensBothPortals) {
    const ObjectRow rows[] = {
        {.builder = "CreateEnemyTest_Portal", .form = BuilderForm::B, .className = "Portal", .typeId = 44,
         .name = "Portal1", .x = 900.0f, .y = 60.0f, .visible = false},
        {.builder = "CreateEnemyTest_Portal", .form = BuilderForm::B, .className = "Portal", .typeId = 44,
         .name = "Portal", .x = 1000.0f, .y = 60.0f, .visible = false},
    };
    PlayerSandbox sandbox(With(rows));
    BossArena arena(sandbox);
    BunnyBossClass& boss = arena.boss;
    Portal& portal1 = Get<Portal>("Portal1");
    Portal& portal = Get<Portal>("Portal");
    EXPECT_EQ(boss.health, 10.0);
    // Phase one: it turns to the player, jumps, lands by the left carrot and eats.
    ASSERT_TRUE(sandbox.StepUntil([&] { return StateOf(boss.GetAiSM()) == "EAT"; }, 300));
    EXPECT_EQ(boss.facing, 1);
    EXPECT_EQ(std::string(sandbox.GetHarness().GetTitle().c_str()), "10.0000000000000000");
    // Five kicks: the first sends it flinching, the rest land while it flinches.
    ASSERT_TRUE(KickUntil(sandbox, [&] { return boss.health <= 5.0; }, 200));
    sandbox.PlaceOnFloor(0.0f);
    EXPECT_EQ(boss.health, 5.0);
    EXPECT_FALSE(arena.carrotL.GetVisible());
    // Half its health gone: three stomps on the spot, each shaking the camera, then the quick hops.
    int stompLandings = 0;
    std::string previous = StateOf(boss.GetAiSM());
    for (int frame = 0; frame < 1500 && StateOf(boss.GetAiSM()) != "IDLE2"; ++frame) {
        sandbox.Step();
        const std::string state = StateOf(boss.GetAiSM());
        if (state != previous && state == "LANDSTOMP") {
            ++stompLandings;
            EXPECT_GT(sandbox.GetCamera().shakeCount, 0) << stompLandings;
        }
        previous = state;
    }
    ASSERT_EQ(StateOf(boss.GetAiSM()), "IDLE2");
    EXPECT_EQ(stompLandings, 3);
    EXPECT_EQ(boss.jumpCounter, 3);
    EXPECT_EQ(std::string(sandbox.GetHarness().GetTitle().c_str()), "5.0000000000000000");
    EXPECT_FALSE(portal1.GetVisible());
    // Phase two: a fresh carrot on the side it faces draws it to eat, and five more kicks end it.
    Ludora::Sprite& carrot = boss.facing == 1 ? arena.carrotL : arena.carrotR;
    carrot.SetPositionX(boss.GetPositionX() + (boss.facing == 1 ? -60.0f : 60.0f));
    carrot.SetVisible(true);
    ASSERT_TRUE(sandbox.StepUntil([&] { return StateOf(boss.GetAiSM()) == "EAT2"; }, 600));
    ASSERT_TRUE(KickUntil(sandbox, [&] { return !FindObject<BunnyBossClass>("BunnyBoss"); }, 400));
    // The last hit opens the first portal; its layer's removal of the boss, the second.
    EXPECT_TRUE(portal1.GetVisible());
    EXPECT_FALSE(portal.GetVisible());
    sandbox.Step();
    EXPECT_TRUE(portal1.GetVisible());
    EXPECT_TRUE(portal.GetVisible());
    EXPECT_EQ(portal1.GetCollisionObject()->GetCollisionType(), 1);
    EXPECT_EQ(portal.GetCollisionObject()->GetCollisionType(), 1);
}

// Landed, it eats only with the carrot on the side it faces nearer than its reach of 150.
TEST(BunnyBossTest, ACarrotExactlyItsReachAwayIsNotNear) {
    for (const float distance : {150.0f, 149.5f}) {
        SCOPED_TRACE(distance);
        PlayerSandbox sandbox;
        BossArena arena(sandbox);
        BunnyBossClass& boss = arena.boss;
        ASSERT_TRUE(sandbox.StepUntil([&] { return StateOf(boss.GetAiSM()) == "LAND"; }, 300));
        ASSERT_EQ(boss.facing, 1) << "it jumped toward the player, on its left";
        arena.carrotL.SetPositionX(boss.GetPositionX() - distance);
        ASSERT_EQ(boss.GetPositionX() - arena.carrotL.GetPositionX(), distance);
        ASSERT_TRUE(sandbox.StepUntil([&] { return StateOf(boss.GetAiSM()) != "LAND"; }, 30));
        EXPECT_EQ(StateOf(boss.GetAiSM()), distance < 150.0f ? "EAT" : "IDLE");
    }
}

// A hit shows for 0.12 s, the seven updates whose 0.02 s steps sum past it (six fall just short), and
// its end sends the boss flinching.
TEST(BunnyBossTest, AHitShowsForItsHoldThenSendsItFlinching) {
    PlayerSandbox sandbox;
    BossArena arena(sandbox);
    BunnyBossClass& boss = arena.boss;
    ASSERT_TRUE(sandbox.StepUntil([&] { return StateOf(boss.GetAiSM()) == "EAT"; }, 300));
    PlayerClass& player = sandbox.GetPlayer();
    Kick(player, true);
    for (int frame = 0; frame < 20 && StateOf(boss.GetDamageSM()) != "HIT"; ++frame) KickInto(sandbox, boss, 58.0f);
    Kick(player, false);
    ASSERT_EQ(StateOf(boss.GetDamageSM()), "HIT");
    Put(player, -300.0f, sandbox.GetStandingY());
    int checks = 0;
    while (StateOf(boss.GetDamageSM()) == "HIT" && checks < 30) {
        sandbox.Step();
        ++checks;
    }
    EXPECT_EQ(checks, 7);
    EXPECT_EQ(boss.actionCode, BunnyBossClass::kJustHit);
    sandbox.Step();
    EXPECT_EQ(StateOf(boss.GetAiSM()), "FLINCH");
}

// Half its health gone, it stomps three times and hops on: every third hop of its second phase is a
// high one, the first included.
TEST(BunnyBossTest, EveryThirdHopOfTheSecondPhaseIsHigh) {
    PlayerSandbox sandbox;
    BossArena arena(sandbox);
    BunnyBossClass& boss = arena.boss;
    // No carrot to stop for.
    arena.carrotL.SetVisible(false);
    arena.carrotR.SetVisible(false);
    sandbox.Step(5);
    boss.health = 5.0;
    ASSERT_TRUE(sandbox.StepUntil([&] { return StateOf(boss.GetAiSM()) == "IDLE2"; }, 1500));
    std::vector<double> forces;
    std::string previous = StateOf(boss.GetAiSM());
    for (int frame = 0; frame < 2000 && forces.size() < 5; ++frame) {
        sandbox.Step();
        const std::string state = StateOf(boss.GetAiSM());
        if (state != previous && state == "JUMP2") forces.push_back(boss.jumpForce);
        previous = state;
    }
    EXPECT_EQ(forces, (std::vector<double>{1250.0, 950.0, 950.0, 1250.0, 950.0}));
}

TEST(BunnyBossTest, FarFromThePlayerItFreezesAndLeavesTheTitleAlone) {
    PlayerSandbox sandbox;
    BossArena arena(sandbox);
    BunnyBossClass& boss = arena.boss;
    sandbox.Step(5);
    ASSERT_EQ(StateOf(boss.GetAiSM()), "IDLE");
    const struct {
        float dx;
        float dy;
        bool active;
    } cases[] = {{799.0f, 0.0f, true}, {800.0f, 0.0f, false}, {-800.0f, 0.0f, false}, {0.0f, 99.0f, true},
                 {0.0f, 100.0f, false}, {0.0f, -100.0f, false}};
    for (const auto& c : cases) {
        PlayerClass& player = sandbox.GetPlayer();
        Put(player, boss.GetPositionX() + c.dx, boss.GetPositionY() + c.dy);
        EXPECT_EQ(boss.IsActive(), c.active) << c.dx << " " << c.dy;
    }
    // Held far away for longer than its wait, it neither jumps nor writes its health.
    sandbox.GetGame().SetTitle("watching");
    for (int frame = 0; frame < 60; ++frame) {
        Put(sandbox.GetPlayer(), boss.GetPositionX() + 900.0f, boss.GetPositionY());
        sandbox.Step();
    }
    EXPECT_EQ(StateOf(boss.GetAiSM()), "IDLE");
    EXPECT_EQ(std::string(sandbox.GetHarness().GetTitle().c_str()), "watching");
}

// ---- Sheep

// Against a resting wall the collision step reports the touch only every second frame, which never
// holds for a hold time; here the sheep is swept into the wall's face in every frame of the contact.
TEST(SheepTest, AContactMirrorsItAtOnceAndTurnsItsPushOnceItHasLasted) {
    // A stage of its own (the sheep's z is one the sandbox floor does not collide with), walled at
    // both ends by faces with id 2: the left one's at x 504, the right one's at 696.
    const ObjectRow rows[] = {Stage("LargePlatform", 600.0f, 200.0f), TurnWall(494.0f, 250.0f, true),
                              TurnWall(706.0f, 250.0f, false)};
    PlayerSandbox sandbox(With(rows));
    auto& sheep = Place<SheepClass>(sandbox, {.className = "SheepClass", .art = "Sheep", .name = "Sheep1",
                                              .x = 600.0f, .y = 236.0f});
    ASSERT_GE(sheep.phaseTimer[SheepClass::kIdle], 1.0);
    ASSERT_LE(sheep.phaseTimer[SheepClass::kIdle], 2.0);
    ASSERT_GE(sheep.phaseTimer[SheepClass::kMove], 4.0);
    ASSERT_LE(sheep.phaseTimer[SheepClass::kMove], 4.5);
    // While it stands, nothing turns it.
    sandbox.Step(10);
    ASSERT_EQ(StateOf(sheep.GetAISM()), "IDLE");
    ASSERT_TRUE(sandbox.StepUntil([&] { return StateOf(sheep.GetAISM()) == "MOVE"; }, 200));
    ASSERT_EQ(StateOf(sheep.GetDirectionMoveSM()), "LEFT");
    // The wait's end drew the next move's time from the move's own bounds.
    EXPECT_GE(sheep.phaseTimer[SheepClass::kMove], 4.0);
    EXPECT_LE(sheep.phaseTimer[SheepClass::kMove], 4.5);
    const float y = sheep.GetPositionY();
    const struct {
        float face;    // the wall face it is swept into
        float side;    // -1: the face is on its left
        int frames;    // frames of contact
        int32_t facing;      // at the contact's first frame
        const char* push;    // once the contact is over
    } cases[] = {
        {504.0f, -1.0f, 9, 0, "LEFT"},     // 0.18 s of 0.2: only mirrored
        {504.0f, -1.0f, 11, 0, "RIGHT"},   // 0.2 s
        {696.0f, 1.0f, 4, 1, "RIGHT"},     // 0.08 s of 0.1
        {696.0f, 1.0f, 6, 1, "LEFT"},      // 0.1 s
    };
    for (const auto& c : cases) {
        for (int frame = 0; frame < c.frames; ++frame) {
            const float touching = c.face - c.side * 27.0f;
            WorldTesting::SweepTo(sheep, Math::Point2D(touching - c.side * 20.0f, y), Math::Point2D(touching, y));
            sandbox.Step();
            if (frame == 1) {
                EXPECT_EQ(sheep.facing, c.facing) << c.face << " " << c.frames;
            }
        }
        Put(sheep, 600.0f, y);
        sandbox.Step(2);
        EXPECT_EQ(StateOf(sheep.GetDirectionMoveSM()), c.push) << c.face << " " << c.frames;
        ASSERT_EQ(StateOf(sheep.GetAISM()), "MOVE");
    }
}

// Each phase ends on the update whose summed time reaches its length exactly, and the next phase starts
// on the update after.
TEST(SheepTest, EachPhaseEndsOnTheUpdateThatReachesItsLength) {
    const ObjectRow rows[] = {Stage("LargePlatform", 600.0f, 200.0f)};
    PlayerSandbox sandbox(With(rows));
    auto& sheep = Place<SheepClass>(sandbox, {.className = "SheepClass", .art = "Sheep", .name = "Sheep1",
                                              .x = 600.0f, .y = 236.0f});
    const struct {
        const char* state;
        size_t length;  // the phase timer that holds the phase's length
        int32_t next;   // the action code the phase's end sets
    } phases[] = {{"IDLE", SheepClass::kIdle, 1}, {"MOVE", SheepClass::kMove, 0}};
    for (const auto& c : phases) {
        SCOPED_TRACE(c.state);
        ASSERT_EQ(StateOf(sheep.GetAISM()), c.state);
        // Twenty updates more, summed as the sheep sums them.
        double length = sheep.phaseTimer[SheepClass::kTimeInPhase];
        for (int update = 0; update < 20; ++update) length += kDt;
        sheep.phaseTimer[c.length] = length;
        sandbox.Step(19);
        EXPECT_EQ(sheep.actionCode, 1 - c.next) << "one update short";
        sandbox.Step();
        EXPECT_EQ(sheep.actionCode, c.next) << "the update that reaches it";
        EXPECT_EQ(StateOf(sheep.GetAISM()), c.state);
        sandbox.Step();
    }
    EXPECT_EQ(StateOf(sheep.GetAISM()), "IDLE");
}

TEST(SheepTest, HurtsTheTouchingPlayerOnceAndLeavesAtTheFirstKick) {
    PlayerSandbox sandbox;
    auto& sheep = Place<SheepClass>(sandbox, {.className = "SheepClass", .art = "Sheep", .name = "Sheep1",
                                              .x = 200.0f, .y = 300.0f});
    PlayerClass& player = sandbox.GetPlayer();
    const double health = player.health;
    // Held on the player's right until it touches: the player flinches to the left and loses 100 once.
    for (int frame = 0; frame < 20 && !player.invulnerable; ++frame) {
        Put(sheep, player.GetPositionX() + 40.0f, player.GetPositionY());
        sandbox.Step();
    }
    ASSERT_TRUE(player.invulnerable);
    EXPECT_EQ(player.health, health - 100.0);
    EXPECT_LT(player.knockback, 0.0);
    for (int frame = 0; frame < 10; ++frame) {
        Put(sheep, player.GetPositionX() + 40.0f, player.GetPositionY());
        sandbox.Step();
    }
    EXPECT_EQ(player.health, health - 100.0);
    // A kick takes its one point of health.
    Kick(player, true);
    KickInto(sandbox, sheep, 30.0f);
    sandbox.Step();
    EXPECT_EQ(FindObject<SheepClass>("Sheep1"), nullptr);
}

// An enemy at the player's very x counts as standing on its right: the player is knocked to the left.
TEST(SheepTest, AtThePlayersVeryXItHurtsFromTheRight) {
    PlayerSandbox sandbox;
    auto& sheep = Place<SheepClass>(sandbox, {.className = "SheepClass", .art = "Sheep", .name = "Sheep1",
                                              .x = 200.0f, .y = 300.0f});
    PlayerClass& player = sandbox.GetPlayer();
    for (int frame = 0; frame < 20 && !player.invulnerable; ++frame) {
        Put(sheep, player.GetPositionX(), player.GetPositionY() + 50.0f);
        sandbox.Step();
    }
    ASSERT_TRUE(player.invulnerable) << "the sheep touched the player";
    EXPECT_EQ(player.knockback, -150.0);
}

// The enemy base's two steps, with a sheep: out of the first viewport's view it neither hurts nor is
// hurt, and an invulnerable player is not hurt either.
TEST(SheepTest, OnlyInViewDoesItHurtOrGetHurtAndNeverAnInvulnerablePlayer) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    CameraClass& camera = sandbox.GetCamera();
    const struct {
        bool inView;
        bool invulnerable;
        bool hurts;
        bool hurt;
    } cases[] = {{false, false, false, false}, {true, true, false, true}, {true, false, true, true}};
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "Sheep" + std::to_string(index++);
        auto& sheep = Place<SheepClass>(sandbox, {.className = "SheepClass", .art = "Sheep", .name = name.c_str(),
                                                  .x = 200.0f, .y = 300.0f});
        sandbox.PlaceOnFloor(0.0f);
        if (!c.inView) {
            camera.Freeze();
            camera.SetPosition(6000.0f, 3000.0f);
        }
        const double health = player.health;
        // Invulnerable as after a flinch, for longer than the case lasts.
        player.invulnerable = c.invulnerable;
        player.flinchTimer = 0.0;
        player.invulnerabilityTime = 100.0;
        for (int frame = 0; frame < 10; ++frame) {
            Put(sheep, player.GetPositionX() + 40.0f, player.GetPositionY());
            sandbox.Step();
        }
        EXPECT_EQ(player.health < health, c.hurts) << name;
        Kick(player, true);
        KickInto(sandbox, sheep, 30.0f);
        sandbox.Step();
        Kick(player, false);
        EXPECT_EQ(FindObject<SheepClass>(name.c_str()) == nullptr, c.hurt) << name;
        // Back to a whole, vulnerable player in view for the next case.
        if (FindObject<SheepClass>(name.c_str())) Put(sheep, 3000.0f, 300.0f);
        camera.Unfreeze();
        player.invulnerable = false;
        player.health = health;
    }
}

// ---- Sheep boss

TEST(SheepBossTest, CountsDownChargesIsStunnedThriceWalksTurnsAndEndsInPandemonium) {
    // A wall between the player and the boss stops its charges: its east face carries id 2.
    const ObjectRow rows[] = {TurnWall(300.0f, 50.0f, true)};
    PlayerSandbox sandbox(With(rows));
    auto& boss = Place<SheepBossClass>(sandbox, {.className = "SheepBossClass", .art = "SheepBoss", .name = "SheepBoss",
                                                 .x = 420.0f, .y = 59.0f});
    const MachinePtr<SheepBossClass>& machine = boss.GetBossSM();
    // Each state the machine enters, with the time since the previous entry.
    struct Entry {
        std::string state;
        float after;
        uint32_t frame;
        float vx;
        float dx;  // moved in the entering frame
    };
    std::vector<Entry> entries;
    std::string previous;
    int lastFrame = 0;
    auto run = [&](int frames, const std::function<bool()>& until) {
        for (int frame = 0; frame < frames && !until(); ++frame) {
            const float x = boss.GetPositionX();
            sandbox.Step();
            const std::string state = StateOf(machine);
            const int now = sandbox.GetHarness().GetFrameCount();
            if (state != previous || machine->GetTimeInState() == 0.0f) {
                Math::Vector2D velocity;
                boss.GetVelocity(velocity);
                entries.push_back({state, (now - lastFrame) * kDt, boss.GetCurrentFrameIndex(), velocity.x,
                                   boss.GetPositionX() - x});
                lastFrame = now;
            }
            previous = state;
        }
    };
    previous = StateOf(machine);
    lastFrame = sandbox.GetHarness().GetFrameCount();
    run(3000, [&] { return boss.stunCount >= 3 && StateOf(machine) == "IDLEFAST"; });
    ASSERT_GE(entries.size(), 5u);
    // The first course: 0.2 s after facing the player the digits 1, 2, 3 a second apart, the charge a
    // second after 3, left toward the player at the full speed.
    EXPECT_EQ(entries[0].state, "COUNTDOWN");
    EXPECT_NEAR(entries[0].after, 0.2f, 1.5f * kDt);
    EXPECT_EQ(entries[0].frame, 1u);
    EXPECT_EQ(entries[1].state, "COUNTDOWN");
    EXPECT_EQ(entries[1].frame, 2u);
    EXPECT_NEAR(entries[1].after, 1.0f, 1.5f * kDt);
    EXPECT_EQ(entries[2].frame, 3u);
    EXPECT_EQ(entries[3].state, "RUN");
    EXPECT_NEAR(entries[3].after, 1.0f, 1.5f * kDt);
    EXPECT_EQ(entries[3].vx, -40.0f);
    EXPECT_EQ(entries[4].state, "STUNNED");
    EXPECT_EQ(entries[4].frame, 4u);
    EXPECT_NEAR(entries[4].dx, 10.0f, 1e-3f) << "a stopped charge backs off from the wall it ran into";
    EXPECT_EQ(entries[4].vx, 0.0f);
    ASSERT_EQ(boss.stunCount, 3);
    // After the third stun: "IDLESLOW" at the next update, then walking toward the player at 8.
    run(5, [&] { return StateOf(machine) == "WALK"; });
    ASSERT_EQ(StateOf(machine), "WALK");
    Math::Vector2D velocity;
    boss.GetVelocity(velocity);
    EXPECT_EQ(velocity.x, -8.0f);
    // The player crosses over three times; 0.5 s after the third turn the boss is dizzy for 3 s.
    PlayerClass& player = sandbox.GetPlayer();
    for (int turn = 0; turn < 3; ++turn) {
        const float side = boss.facing == 1 ? 200.0f : -200.0f;
        Put(player, boss.GetPositionX() + side, player.GetPositionY());
        run(60, [&] { return StateOf(machine) == "DIZZY"; });
    }
    run(60, [&] { return StateOf(machine) == "DIZZY"; });
    ASSERT_EQ(StateOf(machine), "DIZZY");
    EXPECT_EQ(boss.turnCount, 3);
    EXPECT_EQ(boss.dizzyCount, 1);
    EXPECT_EQ(boss.GetCurrentFrameIndex(), 4u);
    // Dizzy, then a countdown that ends in the final state.
    run(400, [&] { return StateOf(machine) == "PANDEMONIUM"; });
    ASSERT_EQ(StateOf(machine), "PANDEMONIUM");
    EXPECT_EQ(std::string(sandbox.GetHarness().GetTitle().c_str()), "PANDEMONIUM");
    run(200, [] { return false; });
    EXPECT_EQ(StateOf(machine), "PANDEMONIUM");
}

TEST(SheepBossTest, OnlyAPlayerLessThanEightHundredAcrossAndOneHundredUpOrDownSetsItGoing) {
    PlayerSandbox sandbox;
    const struct {
        float dx;
        float dy;
        bool active;
    } cases[] = {{-799.0f, 0.0f, true}, {-800.0f, 0.0f, false}, {800.0f, 0.0f, false},
                 {-300.0f, 99.0f, true}, {-300.0f, 100.0f, false}, {-300.0f, -100.0f, false}};
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "SheepBoss" + std::to_string(index++);
        auto& boss = Place<SheepBossClass>(sandbox, {.className = "SheepBossClass", .art = "SheepBoss",
                                                     .name = name.c_str(), .x = 400.0f, .y = 159.0f, .body = false});
        // Longer than the 0.2 s after which an active boss starts its countdown.
        for (int frame = 0; frame < 15; ++frame) {
            Put(sandbox.GetPlayer(), 400.0f + c.dx, 159.0f + c.dy);
            sandbox.Step();
        }
        EXPECT_EQ(StateOf(boss.GetBossSM()), c.active ? "COUNTDOWN" : "IDLEFAST") << c.dx << " " << c.dy;
        EXPECT_EQ(boss.countdown, c.active ? 1 : 0) << c.dx << " " << c.dy;
        boss.Destroy();
        sandbox.Step();
    }
}

// ---- Zombie and turret

TEST(ZombieTest, ChasesAPlayerWithinTwoHundredInclusiveAndFacesLeftAtEqualX) {
    PlayerSandbox sandbox;
    auto& zombie = Place<ZombieClass>(sandbox, {.className = "ZombieClass", .art = "Zombie", .name = "Zombie1",
                                                .x = 300.0f, .y = 51.0f});
    PlayerClass& player = sandbox.GetPlayer();
    const struct {
        float dx;
        float dy;
        const char* state;
        int32_t facing;
    } cases[] = {{200.0f, 0.0f, "CHASE", 0}, {200.5f, 0.0f, "IDLE", -1}, {-200.0f, 0.0f, "CHASE", 1},
                 {0.0f, 200.0f, "CHASE", 1}, {0.0f, -201.0f, "IDLE", -1}, {120.0f, 160.0f, "CHASE", 0}};
    for (const auto& c : cases) {
        // Both held where the case puts them, as the zombie's update reads them.
        for (int frame = 0; frame < 3; ++frame) {
            Put(zombie, 300.0f, 300.0f);
            Put(player, 300.0f + c.dx, 300.0f + c.dy);
            sandbox.Step();
        }
        EXPECT_EQ(StateOf(zombie.GetAISM()), c.state) << c.dx << " " << c.dy;
        EXPECT_EQ(zombie.playerInRange, std::string(c.state) == "CHASE") << c.dx << " " << c.dy;
        EXPECT_EQ(StateOf(zombie.GetAnimationSM()), std::string(c.state) == "CHASE" ? "MOVE" : "IDLE");
        if (c.facing >= 0) {
            EXPECT_EQ(zombie.facing, c.facing) << c.dx << " " << c.dy;
        }
    }
}

TEST(ZombieTest, PushesTowardThePlayerOnlyWhileChasing) {
    PlayerSandbox sandbox;
    auto& zombie = Place<ZombieClass>(sandbox, {.className = "ZombieClass", .art = "Zombie", .name = "Zombie1",
                                                .x = 150.0f, .y = 51.0f});
    sandbox.Step(30);
    const float startX = zombie.GetPositionX();
    ASSERT_EQ(StateOf(zombie.GetAISM()), "CHASE");
    sandbox.Step(20);
    EXPECT_LT(zombie.GetPositionX(), startX - 1.0f);
    // The player leaves the range: it stops chasing at its next update and drifts to a halt.
    Put(sandbox.GetPlayer(), 1000.0f, sandbox.GetStandingY());
    sandbox.Step();
    EXPECT_EQ(StateOf(zombie.GetAISM()), "IDLE");
    sandbox.Step(60);
    Math::Vector2D velocity;
    zombie.GetVelocity(velocity);
    EXPECT_EQ(velocity.x, 0.0f);
}

TEST(TurretTest, FiresOnEverySecondUpdateAndShowsTheAttackOnlyForItsActionCode) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    const double health = player.health;
    auto& turret = Place<TurretClass>(sandbox, {.className = "TurretClass", .art = "Turret", .name = "Turret1",
                                                .x = 200.0f, .y = 43.0f});
    std::vector<std::string> states{StateOf(turret.GetAISM())};
    for (int frame = 0; frame < 9; ++frame) {
        sandbox.Step();
        states.push_back(StateOf(turret.GetAISM()));
        EXPECT_EQ(StateOf(turret.GetAnimationSM()), "IDLE");
    }
    for (size_t i = 1; i < states.size(); ++i) EXPECT_NE(states[i], states[i - 1]) << i;
    turret.actionCode = 1;
    sandbox.Step();
    EXPECT_EQ(StateOf(turret.GetAnimationSM()), "IDLE") << "another action code is no attack";
    turret.actionCode = TurretClass::kAttacking;
    sandbox.Step();
    EXPECT_EQ(StateOf(turret.GetAnimationSM()), "ATTACK");
    turret.actionCode = 0;
    sandbox.Step();
    EXPECT_EQ(StateOf(turret.GetAnimationSM()), "IDLE");
    EXPECT_EQ(player.health, health);
}

// ---- Expanding platforms and their buttons

struct Bridge {
    explicit Bridge(PlayerSandbox& sandbox)
        : carrotL(Place<Ludora::Sprite>(sandbox, {.className = "Ludora::Sprite", .art = "Carrot", .name = "CarrotL",
                                                  .x = 100.0f, .y = 300.0f, .collision = false})),
          carrotR(Place<Ludora::Sprite>(sandbox, {.className = "Ludora::Sprite", .art = "Carrot", .name = "CarrotR",
                                                  .x = 500.0f, .y = 300.0f, .collision = false})),
          buttonL(Place<ExpandPressSwitch>(sandbox, {.className = "ExpandPressSwitch", .art = "ExpandPressSwitch",
                                                     .name = "PressSwitchL", .x = 200.0f, .y = 30.0f,
                                                     .body = false})),
          buttonR(Place<ExpandPressSwitch>(sandbox, {.className = "ExpandPressSwitch", .art = "ExpandPressSwitch",
                                                     .name = "PressSwitchR", .x = 400.0f, .y = 30.0f,
                                                     .body = false})),
          platformL(Place<ExpandPlatform>(sandbox, {.className = "ExpandPlatform", .art = "ExpandPlatform",
                                                    .name = "ExpandPlatformL", .x = -300.0f, .y = 200.0f,
                                                    .body = false})),
          platformR(Place<ExpandPlatform>(sandbox, {.className = "ExpandPlatform", .art = "ExpandPlatform",
                                                    .name = "ExpandPlatformR", .x = 700.0f, .y = 200.0f,
                                                    .body = false})) {
        platformL.Init(Math::Vector2D(-300.0f, 200.0f), 4.0f, 100.0f);
        platformR.Init(Math::Vector2D(700.0f, 200.0f), 4.0f, 100.0f);
    }
    // Stands the player on a button until it has noticed.
    void StepOn(PlayerSandbox& sandbox, ExpandPressSwitch& button) {
        Put(sandbox.GetPlayer(), button.GetPositionX(), button.GetPositionY() + 60.0f);
        sandbox.StepUntil([&] { return button.pressed; }, 60);
        sandbox.PlaceOnFloor(0.0f);
    }
    Ludora::Sprite& carrotL;
    Ludora::Sprite& carrotR;
    ExpandPressSwitch& buttonL;
    ExpandPressSwitch& buttonR;
    ExpandPlatform& platformL;
    ExpandPlatform& platformR;
};

int32_t CollisionType(ExpandPlatform& platform) { return platform.GetCollisionObject()->GetCollisionType(); }

TEST(ExpandPlatformTest, ItsButtonSlidesItOutToItsReachWhereItTurnsSolid) {
    PlayerSandbox sandbox;
    Bridge bridge(sandbox);
    EXPECT_FALSE(bridge.buttonL.pressed);
    EXPECT_FALSE(bridge.buttonR.pressed);
    sandbox.Step(10);
    EXPECT_EQ(bridge.platformR.GetPositionX(), 700.0f);
    bridge.StepOn(sandbox, bridge.buttonR);
    ASSERT_TRUE(bridge.buttonR.pressed);
    EXPECT_EQ(bridge.buttonR.GetCurrentFrameIndex(), ExpandPressSwitch::kPressedFrame);
    EXPECT_TRUE(bridge.carrotR.GetVisible());
    EXPECT_FALSE(bridge.carrotL.GetVisible());
    // Four a step to the right, held at its reach and solid from there; the left one stays home.
    std::vector<float> xs;
    for (int frame = 0; frame < 40; ++frame) {
        const float before = bridge.platformR.GetPositionX();
        sandbox.Step();
        const float after = bridge.platformR.GetPositionX();
        if (after != before) xs.push_back(after - before);
        EXPECT_EQ(bridge.platformR.expanded, after == 800.0f);
        EXPECT_EQ(CollisionType(bridge.platformR), after == 800.0f ? 1 : 0);
    }
    ASSERT_FALSE(xs.empty());
    EXPECT_TRUE(std::all_of(xs.begin(), xs.end(), [](float step) { return step == 4.0f; }));
    EXPECT_EQ(bridge.platformR.GetPositionX(), 800.0f);
    EXPECT_EQ(bridge.platformL.GetPositionX(), -300.0f);
    // The player stands on it once it is out.
    Put(sandbox.GetPlayer(), 800.0f, 280.0f);
    sandbox.Step(60);
    EXPECT_NEAR(sandbox.GetPlayer().GetPositionY(), 210.0f + 36.0f, 4.0f);
    sandbox.PlaceOnFloor(0.0f);
    // Stepping on the pressed button again changes nothing.
    bridge.StepOn(sandbox, bridge.buttonR);
    EXPECT_TRUE(bridge.buttonR.pressed);
    EXPECT_TRUE(bridge.platformR.expanded);
}

TEST(ExpandPlatformTest, TheOtherButtonReleasesItAndItSlidesHomeWhileTheOtherComesOut) {
    PlayerSandbox sandbox;
    Bridge bridge(sandbox);
    bridge.StepOn(sandbox, bridge.buttonR);
    ASSERT_TRUE(sandbox.StepUntil([&] { return bridge.platformR.expanded; }, 60));
    bridge.StepOn(sandbox, bridge.buttonL);
    ASSERT_TRUE(bridge.buttonL.pressed);
    EXPECT_FALSE(bridge.buttonR.pressed);
    EXPECT_EQ(bridge.buttonR.GetCurrentFrameIndex(), ExpandPressSwitch::kReleasedFrame);
    EXPECT_TRUE(bridge.carrotL.GetVisible());
    EXPECT_FALSE(bridge.carrotR.GetVisible());
    // Released: at once no longer solid, and home again step by step.
    EXPECT_EQ(CollisionType(bridge.platformR), 0);
    ASSERT_TRUE(sandbox.StepUntil([&] { return !bridge.platformR.expanded; }, 60));
    EXPECT_EQ(bridge.platformR.GetPositionX(), 700.0f);
    ASSERT_TRUE(sandbox.StepUntil([&] { return bridge.platformL.expanded; }, 60));
    EXPECT_EQ(bridge.platformL.GetPositionX(), -400.0f);
    EXPECT_EQ(CollisionType(bridge.platformL), 1);
}

TEST(ExpandPlatformTest, PausedPlatformsKeepTheirPlaceWhileTheButtonsStillWork) {
    PlayerSandbox sandbox;
    Bridge bridge(sandbox);
    bridge.platformR.Init(Math::Vector2D(700.0f, 200.0f), 1.0f, 400.0f);
    bridge.StepOn(sandbox, bridge.buttonR);
    sandbox.Step(5);
    bridge.platformR.Pause();
    bridge.platformL.Pause();
    const float halfway = bridge.platformR.GetPositionX();
    ASSERT_GT(halfway, 700.0f);
    ASSERT_LT(halfway, 1100.0f);
    bridge.StepOn(sandbox, bridge.buttonL);
    EXPECT_TRUE(bridge.buttonL.pressed);
    sandbox.Step(30);
    EXPECT_EQ(bridge.platformR.GetPositionX(), halfway);
    EXPECT_EQ(bridge.platformL.GetPositionX(), -300.0f);
    // Resumed with its button released half-way out, it stands where it is.
    bridge.platformR.Resume();
    sandbox.Step(30);
    EXPECT_EQ(bridge.platformR.GetPositionX(), halfway);
    EXPECT_FALSE(bridge.platformR.expanded);
}

}  // namespace
