// The contact rules between named objects, alone and as the game's contact filter answers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Ludora_Sprite.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_ContactRules.h"
#include "game/Wendle_PlayerFacts.h"
#include "game/testing/Wendle_GameHarness.h"

namespace {

// Check compares vx with this value exactly, so a table row can't use a player velocity of -1 in
// x: it would be taken as having no player.
constexpr float kNone = -1.0f;  // "no player" in the tables below

// One question to the rules and the answer expected. The order of a and b is part of the question:
// "HMP3" before "Player" expects no contact, "Player" before "HMP3" a one-way contact.
struct Case {
    const char* a;
    const char* b;
    float vx, vy;  // the player's velocity; vx kNone: no player in the level
    bool onGround;
    double health;
    bool contact;
    bool oneWay;
    // The values expected after the call. Check starts from 0.3 and 0.5, so a row with those
    // expects the rules to leave them alone, and 0.0 expects them to be overwritten.
    float restitution;
    float friction;
};

void Check(const Case& c) {
    // Built for every row, but handed over only when vx is not kNone; in rows without a player,
    // health and onGround reach nothing but the failure text.
    const ContactPlayer player{c.health, c.onGround, Math::Vector2D(c.vx, c.vy)};
    float restitution = 0.3f;
    float friction = 0.5f;
    const ContactAnswer answer = ApplyContactRules(c.a, c.b, c.vx == kNone ? nullptr : &player, restitution, friction);
    // Every row fails on the same lines of this function, so the message has to carry the whole
    // question to tell which row it was.
    const std::string what = std::string(c.a) + " / " + c.b + " v(" + std::to_string(c.vx) + ", " +
                             std::to_string(c.vy) + ")" + (c.onGround ? " ground" : " air") + " health " +
                             std::to_string(c.health);
    EXPECT_EQ(answer.contact, c.contact) << what;
    EXPECT_EQ(answer.oneWay, c.oneWay) << what;
    // Exact comparison is enough here: the tables expect either the untouched starting value or a
    // plain 0.
    EXPECT_EQ(restitution, c.restitution) << what;
    EXPECT_EQ(friction, c.friction) << what;
}

TEST(ContactRulesTest, FrictionAndRestitutionByName) {
    // Restitution and friction are set separately: the two gate rows expect restitution 0 while
    // friction keeps its 0.5. The last row gives the player a speed that breaks crates (50, -70,
    // in the air) to show that it has no effect on a pair without the player.
    const Case cases[] = {
        {"Player", "LargePlatform2", 0, 0, true, 1, true, false, 0.0f, 0.0f},
        {"LargePlatform2", "Player", 0, 0, true, 1, true, false, 0.0f, 0.0f},
        {"Player", "SwitchedGate1", 0, 0, true, 1, true, false, 0.0f, 0.5f},
        {"SwitchPermaGate1", "Player", 0, 0, true, 1, true, false, 0.0f, 0.5f},
        {"LargePlatform1", "BunnyBoss", 0, 0, true, 1, true, false, 0.0f, 0.0f},
        {"BunnyBoss", "ExpandPlatformR", 0, 0, true, 1, true, false, 0.0f, 0.0f},
        {"BunnyBoss", "SmallPlatform", 0, 0, true, 1, true, false, 0.3f, 0.5f},
        // Names match whole and with their case: no families, no prefixes.
        {"Player", "largeplatform", 0, 0, true, 1, true, false, 0.3f, 0.5f},
        {"Player", "LargePlatform9", 0, 0, true, 1, true, false, 0.3f, 0.5f},
        {"player", "LargePlatform", 0, 0, true, 1, true, false, 0.3f, 0.5f},
        {"Crate", "SmallPlatform", 0, 0, true, 1, true, false, 0.3f, 0.5f},
        {"Crate", "LargePlatform", 50, -70, false, 1, true, false, 0.3f, 0.5f},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ContactRulesTest, OutcomesOfTheNamedPairs) {
    // Dead means health of 0 or less: 0.0 and -1.0 fall through the spikes, 0.5 still stands on
    // them. Rows without contact can still expect 0.0 for both values, so refusing a contact does
    // not keep the rules from writing them.
    const Case cases[] = {
        // A dead player falls through spikes and two of the gates only.
        {"Player", "Spikes", 0, 0, true, 0.0, false, false, 0.0f, 0.0f},
        {"Spikes", "Player", 0, 0, true, -1.0, false, false, 0.0f, 0.0f},
        {"Player", "PressGate2", 0, 0, true, 0.0, false, false, 0.0f, 0.0f},
        {"Player", "Spikes", 0, 0, true, 0.5, true, false, 0.0f, 0.0f},
        {"Player", "PressGate3", 0, 0, true, 0.0, true, false, 0.0f, 0.0f},
        // Passing through switches, stars and portals.
        {"Star", "Player", 0, 0, true, 1, false, false, 0.3f, 0.5f},
        {"Player", "Portal1", 0, 0, true, 1, false, false, 0.3f, 0.5f},
        {"Player", "SwitchG", 0, 0, true, 1, false, false, 0.3f, 0.5f},
        // Crumbling platforms and moving obstacles: the player is stopped, the obstacle is not pushed.
        {"TempPlatform2", "Player", 0, 0, true, 1, false, false, 0.0f, 0.0f},
        {"Player", "TempPlatform2", 0, 0, true, 1, true, true, 0.0f, 0.0f},
        {"HMP3", "Player", 0, 0, true, 1, false, false, 0.0f, 0.0f},
        {"Player", "HMP3", 0, 0, true, 1, true, true, 0.0f, 0.0f},
        {"ProxySpikesR0", "Player", 0, 0, true, 1, false, false, 0.0f, 0.0f},
        {"ProxySpikesR1", "Player", 0, 0, true, 1, true, false, 0.0f, 0.0f},
        // The first crumbling group passes through the fixed platforms, the others do not.
        {"TempPlatform1", "SmallPlatform", 0, 0, true, 1, false, false, 0.3f, 0.5f},
        {"LargePlatform", "TempPlatform1", 0, 0, true, 1, false, false, 0.3f, 0.5f},
        {"TempPlatform2", "SmallPlatform", 0, 0, true, 1, true, false, 0.3f, 0.5f},
    };
    for (const Case& c : cases) Check(c);
}

// Crates give way to a fast or falling player; otherwise the player meets an immovable block.
TEST(ContactRulesTest, CratesAtTheVelocityLimits) {
    // The limits are strict. On the ground 40 holds and 40.01 breaks through; in the air 38 holds
    // and 39 already breaks through; falling, -58 holds and -58.5 breaks through, while rising at
    // 100 does not. Only rows with the player first show a limit: with the crate first the answer
    // is no contact at 40 as well as at 45.
    const Case cases[] = {
        {"Player", "Crate", 45, 0, true, 1, false, false, 0.0f, 0.0f},
        {"Crate", "Player", 45, 0, true, 1, false, false, 0.0f, 0.0f},
        {"Player", "Crate", 40, 0, true, 1, true, true, 0.0f, 0.0f},
        {"Player", "Crate", -40, 0, true, 1, true, true, 0.0f, 0.0f},
        {"Crate", "Player", 40, 0, true, 1, false, false, 0.0f, 0.0f},
        {"Player", "Crate", 40.01f, 0, true, 1, false, false, 0.0f, 0.0f},
        {"Player", "Crate", 39, 0, false, 1, false, false, 0.0f, 0.0f},
        {"Crate", "Player", 39, 0, false, 1, false, false, 0.0f, 0.0f},
        {"Player", "Crate", 38, 0, false, 1, true, true, 0.0f, 0.0f},
        {"Player", "Crate", 39, 0, true, 1, true, true, 0.0f, 0.0f},
        {"Player", "Crate", 0, -58, true, 1, true, true, 0.0f, 0.0f},
        {"Player", "Crate", 0, -58.5f, true, 1, false, false, 0.0f, 0.0f},
        {"Crate", "Player", 0, -58.5f, true, 1, false, false, 0.0f, 0.0f},
        {"Player", "Crate", 0, 100, true, 1, true, true, 0.0f, 0.0f},
        // A dead player's velocity still decides: its health only matters for spikes and gates.
        {"Player", "Crate", 45, 0, true, 0.0, false, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) Check(c);
}

// Without a player the rules that read it match nothing; the others hold.
TEST(ContactRulesTest, WithoutAPlayer) {
    // The health of 0 in these rows would drop the player through the spikes if it were read;
    // contact is expected because no player is passed. "Crate" before "Player" also changes, from
    // no contact to contact, while the platform and star rows need the names alone.
    const Case cases[] = {
        {"Player", "Spikes", kNone, 0, true, 0, true, false, 0.0f, 0.0f},
        {"Player", "Crate", kNone, 0, true, 0, true, false, 0.0f, 0.0f},
        {"Crate", "Player", kNone, 0, true, 0, true, false, 0.0f, 0.0f},
        {"Player", "TempPlatform", kNone, 0, true, 0, true, true, 0.0f, 0.0f},
        {"Player", "Star", kNone, 0, true, 0, false, false, 0.3f, 0.5f},
    };
    for (const Case& c : cases) Check(c);
}

// ---- Through the game's contact filter

// The level's player for these tests: a sprite with the facts the rules read.
class TestPlayer : public Ludora::Sprite, public PlayerFacts {
public:
    explicit TestPlayer(const BuilderClasses::Animations& animations) : Ludora::Sprite(animations) {}
    double GetPlayerHealth() const override { return health; }
    bool IsPlayerOnGround() const override { return onGround; }
    // The filter takes the velocity from this object, so a test sets it with SetVelocity on the
    // sprite and not through a field of the facts.
    Ludora::GameObject& GetPlayerObject() override { return *this; }
    // Open to the tests, which change it between two questions to the same running level.
    double health = 1.0;
    bool onGround = true;
};
// The name must stay the same as the className of the "Player" row in kObjects, which asks for
// this class by that text.
WENDLE_SPRITE_CLASS(TestPlayer, "ContactTestPlayer");

constexpr ObjectRow kObjects[] = {
    {.builder = "Player", .form = BuilderForm::A, .className = "ContactTestPlayer", .typeId = 42, .name = "Player",
     .collisionType = 1, .mass = 1.0f},
    {.builder = "Crate", .form = BuilderForm::A, .typeId = 40, .name = "Crate", .x = 200.0f, .collisionType = 1},
    {.builder = "Portal", .form = BuilderForm::B, .typeId = 44, .name = "Portal", .x = 400.0f},
};
// "Player" has the right name and type id here but no className, so it is not a TestPlayer and
// carries no PlayerFacts. It can still be found by name and used in a question.
constexpr ObjectRow kWithoutPlayer[] = {
    {.builder = "Crate", .form = BuilderForm::A, .typeId = 40, .name = "Crate", .collisionType = 1},
    {.builder = "Player", .form = BuilderForm::B, .typeId = 42, .name = "Player", .x = 100.0f},
};
// The level plans hold pointers to these contents, so they are constants of the file and not
// locals of Levels.
constexpr LayerContent kPlayfield{"contact-tests", kObjects};
constexpr LayerContent kPlayfieldWithoutPlayer{"contact-tests", kWithoutPlayer};

LevelPlan Level(const char* name, const LayerContent* layer1) {
    // A copy of the game's fourth plan, so whatever is not replaced below keeps the game's value.
    // The engine's own level and camera classes stand in for those of the plan.
    LevelPlan plan = GameLevels()[3];
    plan.name = name;
    plan.levelClass = "Ludora::Level";
    plan.cameraClass = "Ludora::Camera";
    plan.content = {nullptr, layer1, nullptr};
    return plan;
}

// Eleven levels as the game's rules know them, and a twelfth beyond them.
std::vector<LevelPlan> Levels() {
    // Index 0 has the player, 1 to 10 do not, and 11 lies beyond. The tests start levels by these
    // indices, so the order matters.
    std::vector<LevelPlan> levels;
    for (int i = 0; i < 11; ++i) levels.push_back(Level(i == 0 ? "with player" : "without player",
                                                         i == 0 ? &kPlayfield : &kPlayfieldWithoutPlayer));
    // The same content as index 0, so a different answer to the same question can only come from
    // the level's place in the list.
    levels.push_back(Level("beyond", &kPlayfield));
    return levels;
}

struct ContactFilterFixture : ::testing::Test {
    // Makes a new game at the given index and runs its first frame, so that the objects can be
    // found by name. Call it before Ask, since harness is empty until then.
    void Start(unsigned level) {
        WendleTesting::HarnessOptions options;
        options.levels = levels;
        options.startingLevel = level;
        WendleTesting::Remake(harness, options);
        harness->Step();
    }
    // Puts one question to the running game's filter; a null b stands for static geometry.
    bool Ask(const char* a, const char* b, float& restitution, float& friction) {
        restitution = 0.3f;
        friction = 0.5f;
        // The flag belongs to the game class and not to the answer, so without this reset a
        // one-way contact from an earlier question would still show in the next one.
        Ludora::Game::SetOneWayCollision(false);
        Ludora::GameObject* first = harness->Find<Ludora::GameObject>(a);
        Ludora::GameObject* second = b ? harness->Find<Ludora::GameObject>(b) : nullptr;
        return harness->GetGame().ContactFilter(first, second, restitution, friction);
    }
    // Declared before harness, so the plans are built first and destroyed after it.
    std::vector<LevelPlan> levels = Levels();
    std::unique_ptr<WendleTesting::GameHarness> harness;
};

TEST_F(ContactFilterFixture, AnswersWithTheRulesAndTheLevelsPlayer) {
    Start(0);
    float restitution, friction;
    EXPECT_FALSE(Ask("Portal", "Player", restitution, friction));
    EXPECT_TRUE(Ask("Player", "Crate", restitution, friction));
    EXPECT_TRUE(Ludora::Game::GetOneWayCollision());
    // Checked after the first questions, because the filter looks for the player when it is asked.
    EXPECT_EQ(harness->GetGame().player, harness->Find<PlayerFacts>("Player"));

    auto* player = harness->Find<TestPlayer>("Player");
    player->SetVelocity(Math::Vector2D(45.0f, 0.0f));
    EXPECT_FALSE(Ask("Player", "Crate", restitution, friction)) << "the velocity comes from the player's body";
    // Standing still again, so that the next answer depends on health alone; at 45 the crate would
    // give way to a dead player too.
    player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    player->health = 0.0;
    EXPECT_TRUE(Ask("Player", "Crate", restitution, friction));

    // Static geometry: a contact with the engine's values, whatever the names.
    EXPECT_TRUE(Ask("Player", nullptr, restitution, friction));
    // The question before this one was a one-way contact, so this also shows that nothing is
    // carried over.
    EXPECT_FALSE(Ludora::Game::GetOneWayCollision());
    EXPECT_EQ(restitution, 0.3f);
    EXPECT_EQ(friction, 0.5f);
    EXPECT_EQ(harness->GetTitle(), "Vyx");
}

TEST_F(ContactFilterFixture, ALevelWithoutAPlayerSaysSoInTheTitle) {
    // Index 10 is the last level the rules apply to.
    Start(10);
    EXPECT_EQ(harness->GetTitle(), "Vyx");
    float restitution, friction;
    // Even a question about static geometry makes the filter look for the player: the title is
    // still "Vyx" after the first frame and changes with this call.
    EXPECT_TRUE(Ask("Crate", nullptr, restitution, friction));
    EXPECT_EQ(harness->GetTitle(), "ERROR Wendle OnStart player");
    EXPECT_EQ(harness->GetGame().player, nullptr) << "a sprite named Player is not the player";
    // The same answer as the table's row without a player: a contact, but not one-way.
    EXPECT_TRUE(Ask("Player", "Crate", restitution, friction));
    EXPECT_FALSE(Ludora::Game::GetOneWayCollision());
}

TEST_F(ContactFilterFixture, BeyondTheGamesLevelsEveryContactIsMadeAsTheEngineSetIt) {
    Start(11);
    float restitution, friction;
    // At index 0 the same pair is refused, and "Player" with "Crate" is one-way.
    EXPECT_TRUE(Ask("Portal", "Player", restitution, friction));
    EXPECT_TRUE(Ask("Player", "Crate", restitution, friction));
    EXPECT_FALSE(Ludora::Game::GetOneWayCollision());
    // Within the rules' levels this pair would have set both values to 0.
    EXPECT_EQ(restitution, 0.3f);
    EXPECT_EQ(friction, 0.5f);
}

}  // namespace
