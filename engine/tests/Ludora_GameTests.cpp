// The engine game's frame step and level switching, run through the game harness.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "collision/Collision_Actor.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"
#include "math/Math_Matrix4.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "core/testing/Core_ManualClock.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"
#include "platform/Input_Keyboard.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::HarnessOptions;
using Ludora::Testing::MakeBasicLevel;
using Ludora::Testing::TestLevelFactory;

// Counts the game's hooks and keeps the dt of every step.
class CountingGame : public Ludora::Game {
public:
    using Game::Game;
    void OnGameStart() override { ++gameStarts; }
    void OnGameEnd() override { ++gameEnds; }
    void OnUpdate(float dt) override {
        steps.push_back(dt);
        if (clock) clock->Advance(stepWorkMs);
    }
    int gameStarts = 0;
    int gameEnds = 0;
    std::vector<float> steps;
    // When set, each step's own work takes that long on it.
    CoreTesting::ManualClock* clock = nullptr;
    double stepWorkMs = 0.0;
};

GameHarness::GameMaker CountingMaker() {
    return [](Ludora::LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned start) {
        return new (__FILE__, __LINE__) CountingGame(factory, parameters, start);
    };
}

// A factory of four levels "L0" to "L3", each with two layers and three objects created in order.
Core::SmartPointer<TestLevelFactory> FourLevels() {
    Core::SmartPointer<TestLevelFactory> factory(LUD_NEW TestLevelFactory());
    for (int i = 0; i < 4; ++i) {
        const Core::String name = Core::String("L") + Core::ToString(i);
        factory->AddLevel(name, [name](unsigned) {
            Ludora::Level* level = MakeBasicLevel(name, 2);
            for (int k = 0; k < 3; ++k) level->GetLayer(0)->AddGameObject(LUD_NEW Ludora::GameObject());
            return level;
        });
    }
    return factory;
}

std::vector<int32_t> IdsOf(const Ludora::Level& level) {
    Ludora::GameObjectList objects;
    level.GetGameObjects(objects);
    std::vector<int32_t> ids;
    for (const auto& object : objects) ids.push_back(object->GetID());
    return ids;
}

TEST(GameTest, FirstFrameBuildsTheLevelAndRunsNoStep) {
    GameHarness harness(FourLevels().Get(), HarnessOptions(), CountingMaker());
    auto& game = harness.GetGameAs<CountingGame>();
    EXPECT_EQ(game.GetCurrentLevel(), nullptr);
    harness.Step();
    ASSERT_NE(game.GetCurrentLevel(), nullptr);
    EXPECT_EQ(game.GetCurrentLevel()->GetName(), "L0");
    EXPECT_EQ(game.gameStarts, 1);
    EXPECT_TRUE(game.steps.empty());
    harness.Step(3);
    EXPECT_EQ(game.steps, (std::vector<float>{1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f}));
    EXPECT_EQ(game.gameStarts, 1);
    EXPECT_EQ(harness.GetFactory().GetCreateCount(), 1);
}

TEST(GameTest, StartingLevelAtOrBeyondTheCountBecomesZero) {
    struct Case {
        unsigned start;
        unsigned expected;
    } cases[] = {{2, 2}, {4, 0}, {100, 0}};
    for (const Case& c : cases) {
        HarnessOptions options;
        options.startingLevel = c.start;
        GameHarness harness(FourLevels().Get(), options);
        harness.Step();
        EXPECT_EQ(harness.GetGame().GetCurrentLevelIndex(), c.expected) << c.start;
        EXPECT_EQ(harness.GetGame().GetStartingLevelIndex(), c.expected) << c.start;
    }
}

TEST(GameTest, SwitchRebuildsTheLevelWithIdsFromZero) {
    GameHarness harness(FourLevels().Get());
    harness.Step(2);
    Ludora::Level* first = harness.GetLevel();
    // The camera comes first (ids 0), then the three objects.
    EXPECT_EQ(IdsOf(*first), (std::vector<int32_t>{1, 2, 3, 0}));
    // Objects made after the level keep counting up.
    Core::SmartPointer<Ludora::GameObject> extra(LUD_NEW Ludora::GameObject());
    EXPECT_EQ(extra->GetID(), 4);

    harness.GetGame().GoToLevel(Core::String("L0"));
    EXPECT_EQ(harness.GetLevel(), first);  // only recorded
    EXPECT_EQ(harness.GetFactory().GetCreateCount(), 1);
    harness.Step();
    ASSERT_EQ(harness.GetFactory().GetCreateCount(), 2);
    EXPECT_EQ(harness.GetLevel()->GetName(), "L0");
    EXPECT_EQ(IdsOf(*harness.GetLevel()), (std::vector<int32_t>{1, 2, 3, 0}));
    EXPECT_EQ(harness.GetFactory().GetResetCount(), 1);
    EXPECT_EQ(harness.GetFactory().GetCreatedIndices(), (std::vector<unsigned>{0, 0}));
}

TEST(GameTest, LevelRequests) {
    // From level 1 of four: what each request asks for (or -1 for nothing).
    struct Case {
        const char* what;
        void (*request)(Ludora::Game&);
        int expected;
    } cases[] = {
        {"GoToLevel(-1)", [](Ludora::Game& g) { g.GoToLevel(-1.0); }, -1},
        {"GoToLevel(2.9)", [](Ludora::Game& g) { g.GoToLevel(2.9); }, 2},
        {"GoToLevel(-0.5)", [](Ludora::Game& g) { g.GoToLevel(-0.5); }, 0},
        {"GoToLevel(4)", [](Ludora::Game& g) { g.GoToLevel(4.0); }, -1},
        {"GoToLevel(1e30)", [](Ludora::Game& g) { g.GoToLevel(1e30); }, -1},
        {"GoToLevel(\"L3\")", [](Ludora::Game& g) { g.GoToLevel(Core::String("L3")); }, 3},
        {"GoToLevel(\"nope\")", [](Ludora::Game& g) { g.GoToLevel(Core::String("nope")); }, -1},
        {"GoToNextLevel", [](Ludora::Game& g) { g.GoToNextLevel(); }, 2},
        {"GoToPreviousLevel", [](Ludora::Game& g) { g.GoToPreviousLevel(); }, 0},
        {"GoToLastLevel", [](Ludora::Game& g) { g.GoToLastLevel(); }, 3},
        {"GoToFirstLevel", [](Ludora::Game& g) { g.GoToFirstLevel(); }, 0},
        {"GoToStartingLevel", [](Ludora::Game& g) { g.GoToStartingLevel(); }, 1},
        {"RestartLevel", [](Ludora::Game& g) { g.RestartLevel(); }, 1},
        {"two requests: the last wins", [](Ludora::Game& g) { g.GoToLevel(3.0), g.RestartLevel(); }, 1},
    };
    for (const Case& c : cases) {
        HarnessOptions options;
        options.startingLevel = 1;
        GameHarness harness(FourLevels().Get(), options);
        harness.Step(2);
        c.request(harness.GetGame());
        harness.Step();
        const auto& created = harness.GetFactory().GetCreatedIndices();
        if (c.expected < 0) {
            EXPECT_EQ(created.size(), 1u) << c.what;
        } else {
            ASSERT_EQ(created.size(), 2u) << c.what;
            EXPECT_EQ(created[1], static_cast<unsigned>(c.expected)) << c.what;
            EXPECT_EQ(harness.GetGame().GetCurrentLevelIndex(), static_cast<unsigned>(c.expected)) << c.what;
        }
    }
}

TEST(GameTest, EdgeRequestsAtTheEnds) {
    for (unsigned start : {0u, 3u}) {
        HarnessOptions options;
        options.startingLevel = start;
        GameHarness harness(FourLevels().Get(), options);
        harness.Step(2);
        if (start == 0) harness.GetGame().GoToPreviousLevel();
        else harness.GetGame().GoToNextLevel();
        EXPECT_FALSE(harness.GetGame().IsSwitchRequested()) << start;
    }
}

TEST(GameTest, MasterVolumeIsClamped) {
    GameHarness harness(FourLevels().Get());
    if (!harness.GetGame().GetSoundEngine()->IsInitialized()) GTEST_SKIP() << "no sound device";
    struct Case {
        float given;
        float stored;
    } cases[] = {{12.0f, 10.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}, {10.0f, 10.0f}, {9.75f, 9.75f}, {10.25f, 10.0f},
                 {0.0f, 0.0f}, {-0.0625f, 0.0f}};
    for (const Case& c : cases) {
        harness.GetGame().SetMasterVolume(c.given);
        EXPECT_EQ(harness.GetGame().GetMasterVolume(), c.stored) << c.given;
    }
}

TEST(GameTest, WindowTitleCarriesTheDiagnostics) {
    auto factory = FourLevels();
    factory->AddLevel("titled", [](unsigned) {
        Ludora::GetGame()->SetTitle("built level 4");
        return LUD_NEW Ludora::Level();
    });
    GameHarness harness(factory.Get());
    harness.Step(2);
    harness.GetGame().SetTitle("Ludora test");
    EXPECT_EQ(harness.GetTitle(), "Ludora test");
    harness.GetGame().GoToLevel(Core::String("titled"));
    harness.Step();
    EXPECT_EQ(harness.GetTitle(), "built level 4");
}

TEST(GameTest, KeysHeldAcrossASwitchDoNotActUntilReleased) {
    GameHarness harness(FourLevels().Get());
    harness.Step(2);
    harness.PressKey(Input::Key_Space);
    harness.Step();
    ASSERT_TRUE(harness.GetGame().GetKeyboard()->IsPressed(Input::Key_Space));
    harness.GetGame().RestartLevel();
    harness.Step(5);
    EXPECT_FALSE(harness.GetGame().GetKeyboard()->IsPressed(Input::Key_Space));
    harness.ReleaseKey(Input::Key_Space);
    harness.Step();
    harness.PressKey(Input::Key_Space);
    harness.Step();
    EXPECT_TRUE(harness.GetGame().GetKeyboard()->IsTriggered(Input::Key_Space));
}

TEST(GameTest, ScriptedMouseReportsClientPositionFromTheBottom) {
    GameHarness harness(FourLevels().Get());
    harness.Step(2);
    harness.MoveMouse(100, 50);
    harness.Step();
    harness.PressButton(Input::Button_Left);
    harness.Step();
    Input::Mouse* mouse = harness.GetGame().GetMouse();
    EXPECT_EQ(mouse->GetPositionX(), 100);
    EXPECT_EQ(mouse->GetPositionY(), 50);
    EXPECT_TRUE(mouse->IsPressed(Input::Button_Left));
}

// Records the parts a step announces, the part running when the game's own hooks and the physics
// engine's contact callback run, and where a moving body stands as each part begins.
class PhaseGame : public Ludora::Game {
public:
    using Game::Game;
    using Phase = Ludora::Game::StepPhase;
    std::vector<Phase> phases;
    std::vector<Phase> updateHookIn, postCollisionHookIn, contactsIn;
    Physics2D::RigidBody* body = nullptr;
    std::vector<float> bodyX;  // at each announcement

    void RecordContacts() {
        GetPhysicsEngine()->SetContactListUpdate(&PhaseGame::Contacts);
        GetPhysicsEngine()->SetContactListUpdateData(this);
    }

protected:
    void OnStepPhase(Phase phase) override {
        phases.push_back(phase);
        if (body) bodyX.push_back(body->GetPosition().x);
    }
    void OnUpdate(float) override { updateHookIn.push_back(phases.back()); }
    void OnPostCollision(float) override { postCollisionHookIn.push_back(phases.back()); }

private:
    static void Contacts(Physics2D::PhysicsEngine* engine, void* data) {
        auto* self = static_cast<PhaseGame*>(data);
        self->contactsIn.push_back(self->phases.back());
        GenerateContacts(engine, self);
    }
};

TEST(GameTest, AStepAnnouncesItsPhasesInOrderEachAsItsWorkBegins) {
    using Phase = PhaseGame::Phase;
    struct Case {
        bool drawing;
        std::vector<Phase> phases;
    };
    const Case cases[] = {
        {true, {Phase::Update, Phase::Physics, Phase::Collision, Phase::AfterCollision, Phase::Network, Phase::Scene,
                Phase::Drawing, Phase::End}},
        {false, {Phase::Update, Phase::Physics, Phase::Collision, Phase::AfterCollision, Phase::Network, Phase::Scene,
                 Phase::End}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing ? "drawing" : "not drawing");
        GameHarness harness(FourLevels().Get(), HarnessOptions(),
                            [](Ludora::LevelFactory* factory, const Engine::ApplicationParameters& parameters,
                               unsigned start) { return new (__FILE__, __LINE__) PhaseGame(factory, parameters, start); });
        auto& game = harness.GetGameAs<PhaseGame>();
        game.SetDrawingEnabled(c.drawing);
        harness.Step();  // the first frame builds the level and runs no step
        ASSERT_TRUE(game.phases.empty());
        Core::SmartPointer<Ludora::GameObject> mover(LUD_NEW Ludora::GameObject());
        harness.GetLevel()->GetLayer(0)->AddGameObject(mover.Get());
        ASSERT_TRUE(mover->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
        ASSERT_TRUE(mover->SetVelocity(Math::Vector2D(600.0f, 0.0f)));
        game.body = game.GetPhysicsEngine()->GetRigidBody(mover->GetPhysicsId()).Get();
        ASSERT_NE(game.body, nullptr);
        game.RecordContacts();

        harness.Step();
        EXPECT_EQ(game.phases, c.phases);
        EXPECT_EQ(game.updateHookIn, std::vector<Phase>{Phase::Update});
        EXPECT_EQ(game.postCollisionHookIn, std::vector<Phase>{Phase::AfterCollision});
        EXPECT_EQ(game.contactsIn, std::vector<Phase>{Phase::AfterCollision});
        // The body moves in the physics step, and in no other part.
        ASSERT_EQ(game.bodyX.size(), c.phases.size());
        for (size_t i = 0; i + 1 < c.phases.size(); ++i) {
            if (c.phases[i] == Phase::Physics)
                EXPECT_GT(game.bodyX[i + 1], game.bodyX[i]) << "from part " << i;
            else
                EXPECT_EQ(game.bodyX[i + 1], game.bodyX[i]) << "from part " << i;
        }
    }
}

TEST(GameTest, ShutdownEndsTheLevelAndRunsTheGameEnd) {
    // Counts the hooks of every object of a level: starts, ends.
    struct Hooks : Ludora::GameObject {
        int* starts;
        int* ends;
        Hooks(int* s, int* e) : starts(s), ends(e) {}
        void OnStart() override { ++*starts; }
        void OnEnd() override { ++*ends; }
    };
    int starts = 0, ends = 0;
    Core::SmartPointer<TestLevelFactory> factory(LUD_NEW TestLevelFactory());
    factory->AddLevel("one", [&](unsigned) {
        Ludora::Level* level = MakeBasicLevel("one", 1);
        level->GetLayer(0)->AddGameObject(LUD_NEW Hooks(&starts, &ends));
        return level;
    });
    GameHarness harness(factory.Get(), HarnessOptions(), CountingMaker());
    harness.Step(3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
    harness.GetGame().Shutdown();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(harness.GetGameAs<CountingGame>().gameEnds, 1);
    EXPECT_EQ(harness.GetGame().GetCurrentLevel(), nullptr);
}

}  // namespace

namespace {

using Ludora::Testing::GameHarness;

// Runs a chunk with the game as the global "game"; returns the error text, empty on success.
std::string RunScript(Ludora::Game& game, const char* text) {
    lua_State* state = ScriptEngine::GetInstance()->GetState();
    game.PushToLua(state);
    lua_setglobal(state, "game");
    if (LoadScriptText(state, text, std::strlen(text), "test") != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        std::string message = lua_tostring(state, -1) ? lua_tostring(state, -1) : "?";
        lua_pop(state, 1);
        return message;
    }
    return std::string();
}

TEST(GameScriptTest, GoToLevelFromScripts) {
    ScriptEngine engine{ScriptEngineSettings()};
    struct Case {
        const char* script;
        int expected;  // level asked for, -1 for none
    } cases[] = {
        {"game:GoToLevel(-1)", -1}, {"game:GoToLevel(2.9)", 2}, {"game:GoToLevel('L3')", 3},
        {"game:GoToLevel('nope')", -1}, {"game:GoToLevel()", -1}, {"game:GoToNextLevel()", 1},
        {"game:GoToLevel(3) game:RestartLevel()", 0},
    };
    for (const Case& c : cases) {
        GameHarness harness(FourLevels().Get());
        harness.Step(2);
        EXPECT_EQ(RunScript(harness.GetGame(), c.script), "") << c.script;
        harness.Step();
        const auto& created = harness.GetFactory().GetCreatedIndices();
        if (c.expected < 0) {
            EXPECT_EQ(created.size(), 1u) << c.script;
        } else {
            ASSERT_EQ(created.size(), 2u) << c.script;
            EXPECT_EQ(created[1], static_cast<unsigned>(c.expected)) << c.script;
        }
    }
}

// "AddCollisionAssets" takes a collision actor as the collision classes hand them to scripts (the
// game's own, from "GetCollisionAssets") and keeps a copy of its own, so that no actor has two
// owners; any other value is a script error. The game's script state is used: it has the collision
// classes.
TEST(GameScriptTest, AddCollisionAssetsKeepsACopyOfAnActorTheScriptHolds) {
    GameHarness harness(FourLevels().Get());
    harness.Step(2);
    Ludora::Game& game = harness.GetGame();
    auto* actor = LUD_NEW Collision2D::CollisionActor();
    actor->AddCollisionAnimation(LUD_NEW Collision2D::CollisionAnimation());
    game.AddCollisionAssets(actor);
    EXPECT_EQ(RunScript(game, "game:AddCollisionAssets(game:GetCollisionAssets()[1])"), "");
    const std::vector<Collision2D::CollisionActor*> assets = game.GetCollisionAssets();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_NE(assets[1], actor);
    ASSERT_EQ(assets[1]->GetAnimationCount(), 1);
    EXPECT_NE(assets[1]->GetAnimation(0), actor->GetAnimation(0));

    // An actor the game does not hold may be gone by the time a script passes it on.
    Collision2D::CollisionActor foreign;
    lua_State* state = ScriptEngine::GetInstance()->GetState();
    foreign.PushToLua(state);
    lua_setglobal(state, "foreign");
    struct Case {
        const char* script;
        const char* error;
    };
    const Case refused[] = {
        {"game:AddCollisionAssets(5)", "CollisionActor expected"},
        {"game:AddCollisionAssets(game)", "CollisionActor expected"},
        {"game:AddCollisionAssets(game:GetCollisionEngine())", "CollisionActor expected"},
        {"game:AddCollisionAssets(foreign)", "not a collision actor of the game"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.script);
        EXPECT_NE(RunScript(game, c.script).find(c.error), std::string::npos) << RunScript(game, c.script);
    }
    lua_pushnil(state);
    lua_setglobal(state, "foreign");
    EXPECT_EQ(game.GetCollisionAssets().size(), 2u);
    // Freed with the rest at the level switch.
    game.GoToNextLevel();
    harness.Step();
    EXPECT_TRUE(game.GetCollisionAssets().empty());
}

// "AddManagedObject" takes an object made for the script (a copy or clone the script holds), which
// the game keeps until it shuts down; an object something else owns is refused, since the game
// would free it a second time.
TEST(GameScriptTest, AddManagedObjectKeepsWhatTheScriptMadeUntilShutdown) {
    struct Watched : Ludora::GameObject {
        explicit Watched(bool* gone) : gone(gone) {}
        ~Watched() override { *gone = true; }
        bool* gone;
    };
    GameHarness harness(FourLevels().Get());
    harness.Step(2);
    Ludora::Game& game = harness.GetGame();
    lua_State* state = ScriptEngine::GetInstance()->GetState();
    bool gone = false;
    auto* made = LUD_NEW Watched(&gone);
    made->PushToLua(state);
    HoldForScript(state, -1);
    lua_setglobal(state, "made");
    Ludora::GameObjectList inLayer;
    game.GetCurrentLevel()->GetLayer(0)->GetGameObjects(inLayer);
    ASSERT_FALSE(inLayer.empty());
    inLayer[0]->PushToLua(state);
    lua_setglobal(state, "inLayer");
    EXPECT_EQ(RunScript(game, "game:AddManagedObject(made, 'made')"
                              " game:AddManagedObject(made, 'made')"
                              " game:AddManagedObject(made, '')"
                              " game:AddManagedObject(made)"
                              " game:AddManagedObject(inLayer, 'inLayer')"
                              " game:AddManagedObject(game:GetNetworkEngine(), 'network')"
                              " game:AddManagedObject(game, 'game')"
                              " game:AddManagedObject(5, 'five')"),
              "");
    EXPECT_EQ(game.GetManagedObjects(), std::vector<Core::Object*>{made});
    // The script lets go of it; the game still holds it.
    lua_pushnil(state);
    lua_setglobal(state, "made");
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_FALSE(gone);
    EXPECT_EQ(made->GetReferenceCount(), 1);
    harness.Step();
    game.Shutdown();
    EXPECT_TRUE(gone);
}

TEST(GameScriptTest, TitleVolumeAndQueries) {
    ScriptEngine engine{ScriptEngineSettings()};
    GameHarness harness(FourLevels().Get());
    harness.Step(2);
    EXPECT_EQ(RunScript(harness.GetGame(),
                        "game:SetTitle('from script ' .. game:GetLevelsCount() .. ' ' .. game:GetCurrentLevelIndex())"),
              "");
    EXPECT_EQ(harness.GetTitle(), "from script 4 0");
    EXPECT_EQ(RunScript(harness.GetGame(), "assert(game:GetCurrentLevel() ~= nil) assert(not game:IsNetworkGame())"
                                           " assert(game:GetResolutionWidth() == 1280) game:Save('x')"),
              "");
    if (harness.GetGame().GetSoundEngine()->IsInitialized()) {
        EXPECT_EQ(RunScript(harness.GetGame(), "game:SetMasterVolume(12) assert(game:GetMasterVolume() == 10)"), "");
    }
    // The script keeps its handle; once the game is gone the handle names nothing.
    EXPECT_EQ(RunScript(harness.GetGame(), "kept = game"), "");
}

}  // namespace

namespace {

// A measured step gets the time between the ends of the two frames before it, counted from where the
// level stood: what building a level takes, at the start or in a switch, reaches no step.
TEST(GameTimingTest, MeasuredStepsUseThePreviousFrameAndSkipTheSwitch) {
    CoreTesting::ManualClock clock;
    const auto seconds = [](double ms) { return static_cast<float>(ms / 1000.0); };
    auto factory = FourLevels();
    factory->AddLevel("slow", [&clock](unsigned) {
        clock.Advance(300.0);
        return LUD_NEW Ludora::Level();
    });
    HarnessOptions options;
    options.clock = &clock;
    GameHarness harness(factory.Get(), options, CountingMaker());
    auto& game = harness.GetGameAs<CountingGame>();
    game.SetFixedStep(0.0f);
    clock.Advance(50.0);
    harness.Step();
    EXPECT_TRUE(game.steps.empty());
    // The first frame, from the level's start on, took no time: the second has no step.
    clock.Advance(100.0);
    harness.Step();
    EXPECT_TRUE(game.steps.empty());
    // The third gets the 100 ms of the second, unclamped.
    clock.Advance(2000.0);
    harness.Step();
    ASSERT_EQ(game.steps, std::vector<float>{seconds(100.0)});
    // The fourth gets the third's 2 s. From here on each step's own work takes 7 ms.
    game.clock = &clock;
    game.stepWorkMs = 7.0;
    harness.Step();
    ASSERT_EQ(game.steps, (std::vector<float>{seconds(100.0), seconds(2000.0)}));
    // 20 ms between two frames and the step's 7 ms inside the second make a frame of 27 ms.
    clock.Advance(20.0);
    harness.Step();
    harness.Step();
    ASSERT_EQ(game.steps, (std::vector<float>{seconds(100.0), seconds(2000.0), seconds(7.0), seconds(27.0)}));

    // The same with a switch at the start of the step, whose build takes 300 ms: the step after it
    // counts only the 7 ms of work that came after the switch.
    clock.Advance(20.0);
    game.GoToLevel(Core::String("slow"));
    harness.Step();
    harness.Step();
    ASSERT_EQ(harness.GetFactory().GetCreatedIndices().back(), 4u) << "the switch did not build the slow level";
    EXPECT_EQ(game.steps, (std::vector<float>{seconds(100.0), seconds(2000.0), seconds(7.0), seconds(27.0), seconds(7.0),
                                              seconds(7.0)}));
}

TEST(GameObjectTest, NodeMatrixTurnsAboutTheCentreAndPlacesItAtThePosition) {
    GameHarness harness(FourLevels().Get());
    Core::SmartPointer<Ludora::GameObject> object(LUD_NEW Ludora::GameObject());
    object->SetZOrder(-0.5f);
    object->SetCenter(Math::Point2D(10.0f, 0.0f));
    object->SetScale(2.0f, 2.0f);
    object->SetRotationAngle(90.0f);
    object->SetPosition(Math::Point2D(100.0f, 50.0f));
    const Math::Matrix4& m = object->GetNode()->GetTransformation();
    // The local centre (10, 0) lands on the position; local (10, 0) scaled is (20, 0), turned about
    // (10, 0) by 90 degrees it is (10, 10).
    const Math::Vector3D centre = m * Math::Vector3D(5.0f, 0.0f, 0.0f);
    EXPECT_NEAR(centre.x, 100.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(centre.z, -0.5f);
    const Math::Vector3D far = m * Math::Vector3D(10.0f, 0.0f, 0.0f);
    EXPECT_NEAR(far.x, 100.0f, 1e-4f);
    EXPECT_NEAR(far.y, 60.0f, 1e-4f);
}

TEST(GameObjectTest, MountedObjectsFollowTheirSupport) {
    GameHarness harness(FourLevels().Get());
    Core::SmartPointer<Ludora::GameObject> support(LUD_NEW Ludora::GameObject());
    Core::SmartPointer<Ludora::GameObject> rider(LUD_NEW Ludora::GameObject());
    Core::SmartPointer<Ludora::GameObject> top(LUD_NEW Ludora::GameObject());
    rider->SetPosition(Math::Point2D(10.0f, 0.0f));
    top->SetPosition(Math::Point2D(20.0f, 0.0f));
    support->Mount(rider.Get());
    rider->Mount(top.Get());
    support->SetRotationAngle(90.0f);
    EXPECT_NEAR(rider->GetPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(rider->GetPositionY(), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rider->GetRotationAngle(), 90.0f);
    // The stack turns about the first support's position.
    EXPECT_NEAR(top->GetPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(top->GetPositionY(), 20.0f, 1e-4f);
    support->SetPosition(Math::Point2D(5.0f, 5.0f));
    EXPECT_NEAR(rider->GetPositionX(), 5.0f, 1e-4f);
    EXPECT_NEAR(top->GetPositionY(), 25.0f, 1e-4f);
    // Away from the origin it still turns about the support's position: (5, 15) and (5, 25) by 90
    // degrees about (5, 5).
    support->SetRotationAngle(180.0f);
    EXPECT_NEAR(rider->GetPositionX(), -5.0f, 1e-4f);
    EXPECT_NEAR(rider->GetPositionY(), 5.0f, 1e-4f);
    EXPECT_NEAR(top->GetPositionX(), -15.0f, 1e-4f);
    EXPECT_NEAR(top->GetPositionY(), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(top->GetRotationAngle(), 180.0f);
    // Removal unlinks both sides.
    rider->OnRemoved();
    EXPECT_TRUE(support->GetMounts().empty());
    EXPECT_EQ(top->GetMountSupport(), nullptr);
}

// An object rides on one support and is listed there once; no support carries itself, directly or
// round a ring. Each refused mount leaves every link as it was.
TEST(GameObjectTest, MountKeepsOneSupportPerObjectAndNoRings) {
    GameHarness harness(FourLevels().Get());
    Core::SmartPointer<Ludora::GameObject> a(LUD_NEW Ludora::GameObject()), b(LUD_NEW Ludora::GameObject()),
        c(LUD_NEW Ludora::GameObject());
    using Mounts = std::vector<Ludora::GameObject*>;
    struct Case {
        const char* what;
        Ludora::GameObject* support;
        Ludora::GameObject* object;
    };
    // Start: a carries b, b carries c.
    const Case refused[] = {
        {"itself", a.Get(), a.Get()},
        {"one already riding there", a.Get(), b.Get()},
        {"its own support", b.Get(), a.Get()},
        {"its support's support", c.Get(), a.Get()},
    };
    a->Mount(b.Get());
    b->Mount(c.Get());
    for (const Case& k : refused) {
        SCOPED_TRACE(k.what);
        k.support->Mount(k.object);
        EXPECT_EQ(a->GetMounts(), Mounts{b.Get()});
        EXPECT_EQ(b->GetMounts(), Mounts{c.Get()});
        EXPECT_TRUE(c->GetMounts().empty());
        EXPECT_EQ(a->GetMountSupport(), nullptr);
        EXPECT_EQ(b->GetMountSupport(), a.Get());
        EXPECT_EQ(c->GetMountSupport(), b.Get());
    }
    // Mounted elsewhere, c leaves b's list: b's removal then reaches nothing of c.
    a->Mount(c.Get());
    EXPECT_EQ(a->GetMounts(), (Mounts{b.Get(), c.Get()}));
    EXPECT_TRUE(b->GetMounts().empty());
    EXPECT_EQ(c->GetMountSupport(), a.Get());
    b->OnRemoved();
    EXPECT_EQ(a->GetMounts(), Mounts{c.Get()});
    EXPECT_EQ(c->GetMountSupport(), a.Get());
    c->OnRemoved();
    EXPECT_TRUE(a->GetMounts().empty());
}

// What the one-support rule keeps from happening: a rider moved once per move of what carries it,
// and a support that moves on after its rider has gone (removed and freed) reaches nothing of it.
// Under AddressSanitizer a list entry left behind is a use after free.
TEST(GameObjectTest, MountedObjectsMoveOnceAndGoneOnesAreNotReached) {
    GameHarness harness(FourLevels().Get());
    using Ptr = Core::SmartPointer<Ludora::GameObject>;
    struct Case {
        const char* what;
        void (*link)(Ludora::GameObject& a, Ludora::GameObject& b, Ludora::GameObject& rider);
    };
    const Case cases[] = {
        {"mounted on a, then on b",
         [](auto& a, auto& b, auto& rider) {
             a.Mount(&rider);
             b.Mount(&rider);
         }},
        {"mounted on a twice, unmounted once",
         [](auto& a, auto&, auto& rider) {
             a.Mount(&rider);
             a.Mount(&rider);
             a.UnMount(&rider);
         }},
        {"a ring asked for: b on a, a on b",
         [](auto& a, auto& b, auto& rider) {
             a.Mount(&b);
             b.Mount(&a);
             b.Mount(&rider);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr a(LUD_NEW Ludora::GameObject()), b(LUD_NEW Ludora::GameObject()), rider(LUD_NEW Ludora::GameObject());
        c.link(*a, *b, *rider);
        const float riderX = rider->GetPositionX();
        const float carried = rider->GetMountSupport() ? 10.0f : 0.0f;
        Ludora::GameObject* support = rider->GetMountSupport() ? rider->GetMountSupport() : a.Get();
        support->SetPosition(support->GetPositionX() + 10.0f, 0.0f);
        EXPECT_FLOAT_EQ(rider->GetPositionX(), riderX + carried) << "moved once or not at all";
        rider->OnRemoved();
        rider = nullptr;
        a->SetPosition(a->GetPositionX() + 10.0f, 0.0f);
        b->SetPosition(b->GetPositionX() + 10.0f, 0.0f);
        a->OnRemoved();
        b->OnRemoved();
    }
}

TEST(GameObjectTest, CloneTakesTheNextIdAndAFreshNode) {
    GameHarness harness(FourLevels().Get());
    Core::SmartPointer<Ludora::GameObject> source(LUD_NEW Ludora::GameObject());
    source->SetName("orb");
    source->SetLifeTime(3.0f);
    source->SetVisible(false);
    Core::SmartPointer<Ludora::GameObject> copy(source->Clone());
    EXPECT_EQ(copy->GetID(), source->GetID() + 1);
    EXPECT_EQ(copy->GetName(), "orb");
    EXPECT_EQ(copy->GetLifeTime(), 3.0f);
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_NE(copy->GetNode().Get(), source->GetNode().Get());
    EXPECT_EQ(copy->GetLayer(), nullptr);
    EXPECT_EQ(copy->GetNetworkTemplateName(), "0");
}

}  // namespace
