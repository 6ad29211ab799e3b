// Save games: the stored form of the whole game, the pending file operations of the frame step and the
// listings of the saves folder, run through the game harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <lua5.1/lua.hpp>

#include <cstring>
#include <string>

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Lua_ScriptEngine.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Ludora::Testing::GameHarness;
using Ludora::Testing::MakeBasicLevel;
using Ludora::Testing::TestLevelFactory;

// A level with an object in each of its two layers and a title of its own.
Core::SmartPointer<TestLevelFactory> SceneFactory() {
    Core::SmartPointer<TestLevelFactory> factory(LUD_NEW TestLevelFactory());
    factory->AddLevel("scene", [](unsigned) {
        Ludora::Level* level = MakeBasicLevel("scene", 2);
        for (int i = 0; i < 2; ++i) {
            auto* object = LUD_NEW Ludora::GameObject();
            object->SetName(Core::String("thing") + Core::ToString(i));
            object->SetPosition(10.0f + static_cast<float>(i), -5.0f * static_cast<float>(i));
            level->GetLayer(i)->AddGameObject(object);
        }
        return level;
    });
    factory->AddEmptyLevel("empty");
    return factory;
}

std::filesystem::path SavesFolder(const Ludora::Game& game) {
    return std::filesystem::path(Core::NativePath(game.GetSavesDirectory()));
}

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Store(Ludora::Game& game) {
    Core::MemoryFile out;
    game.Save(out);
    return Bytes(out.GetData(), out.GetData() + out.GetSize());
}

Ludora::GameObject* Thing(Ludora::Game& game, int layer) {
    Ludora::GameObjectList objects;
    game.GetCurrentLevel()->GetLayer(layer)->GetGameObjectsByName(Core::String("thing") + Core::ToString(layer), objects);
    return objects.empty() ? nullptr : objects[0].Get();
}

// The first offset where two stored forms differ (their size when one is a prefix of the other).
size_t FirstDifference(const Bytes& a, const Bytes& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i == a.size() && i == b.size() ? static_cast<size_t>(-1) : i;
}

// Every test starts and ends without a saves folder beside the test program.
class SaveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<GameHarness>(SceneFactory().Get());
        game().SetDrawingEnabled(false);
        std::filesystem::remove_all(SavesFolder(game()));
        harness->Step(2);
    }
    void TearDown() override {
        std::filesystem::remove_all(SavesFolder(game()));
        harness.reset();
    }
    Ludora::Game& game() { return harness->GetGame(); }
    std::filesystem::path SavePath(const char* name) { return SavesFolder(game()) / name; }

    std::unique_ptr<GameHarness> harness;
};

TEST_F(SaveGameTest, SavedGameLoadsIntoAFreshGameAndStoresTheSameBytes) {
    Thing(game(), 1)->SetPosition(42.0f, 7.5f);
    game().SetTitle("saved title");
    game().RequestSave("slot");
    EXPECT_EQ(game().GetPendingFileOperation(), 1);
    harness->Step();
    EXPECT_EQ(game().GetPendingFileOperation(), 0);
    const Bytes stored = ReadBytes(SavePath("slot"));
    ASSERT_FALSE(stored.empty());
    harness.reset();

    // A fresh game on another level takes the whole state from the file.
    Core::SmartPointer<TestLevelFactory> factory(LUD_NEW TestLevelFactory());
    factory->AddEmptyLevel("other");
    harness = std::make_unique<GameHarness>(factory.Get());
    game().SetDrawingEnabled(false);
    harness->Step(2);
    ASSERT_TRUE(game().LoadSavedGame(stored.data(), static_cast<int32_t>(stored.size())));
    EXPECT_EQ(game().GetCurrentLevel()->GetName(), "scene");
    EXPECT_EQ(game().GetTitle(), "saved title");
    ASSERT_NE(Thing(game(), 1), nullptr);
    EXPECT_EQ(Thing(game(), 1)->GetPosition().x, 42.0f);
    EXPECT_EQ(Thing(game(), 1)->GetName(), "thing1");
    const Bytes again = Store(game());
    EXPECT_EQ(FirstDifference(again, stored), static_cast<size_t>(-1)) << "stored forms differ at this offset";
}

TEST_F(SaveGameTest, SaveAndLoadInOneFramePerformOnlyTheLoad) {
    game().RequestSave("first");
    harness->Step();
    Thing(game(), 0)->SetPosition(100.0f, 100.0f);
    game().RequestSave("second");
    game().RequestLoad("first");
    harness->Step();
    EXPECT_FALSE(std::filesystem::exists(SavePath("second")));
    EXPECT_EQ(Thing(game(), 0)->GetPosition().x, 10.0f);
}

TEST_F(SaveGameTest, MissingFileOrFolderChangesNothing) {
    Ludora::Level* level = game().GetCurrentLevel();
    game().RequestLoad("nothing");
    harness->Step();
    EXPECT_EQ(game().GetCurrentLevel(), level);
    EXPECT_FALSE(std::filesystem::exists(SavesFolder(game())));
    EXPECT_EQ(Thing(game(), 1)->GetPosition().y, -5.0f);
}

// Hostile stored forms and names: each is refused and the running game is left as it was.
TEST_F(SaveGameTest, HostileInputIsRefusedWithTheGameUntouched) {
    const Bytes valid = Store(game());
    ASSERT_EQ(FirstDifference(Store(game()), valid), static_cast<size_t>(-1));
    auto levelSlotHolds = [](Core::Object* object) {
        Core::MemoryFile out;
        out.WriteValue<int32_t>(0);
        Collision2D::CollisionEngine().Save(out);
        out.WriteObject(object);
        for (int i = 0; i < 64; ++i) out.WriteValue<int32_t>(0);
        return Bytes(out.GetData(), out.GetData() + out.GetSize());
    };
    Core::SmartPointer<Ludora::Layer> layer(LUD_NEW Ludora::Layer());
    Core::SmartPointer<Ludora::GameObject> object(LUD_NEW Ludora::GameObject());
    Bytes physicsSlot = valid;
    // The last stored item is the physics engine; a form cut inside it is refused as a whole.
    physicsSlot.resize(valid.size() - 3);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated to half", Bytes(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2))},
        {"cut inside the physics engine", physicsSlot},
        {"huge asset count", {0xff, 0xff, 0xff, 0x7f}},
        {"negative asset count", {0xff, 0xff, 0xff, 0xff}},
        {"a layer in the level slot", levelSlotHolds(layer.Get())},
        {"a game object in the level slot", levelSlotHolds(object.Get())},
        {"no level", levelSlotHolds(nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ludora::Level* level = game().GetCurrentLevel();
        Collision2D::CollisionEngine* collision = game().GetCollisionEngine();
        Physics2D::PhysicsEngine* physics = game().GetPhysicsEngine();
        EXPECT_FALSE(game().LoadSavedGame(c.bytes.data(), static_cast<int32_t>(c.bytes.size())));
        EXPECT_EQ(game().GetCurrentLevel(), level);
        EXPECT_EQ(game().GetCollisionEngine(), collision);
        EXPECT_EQ(game().GetPhysicsEngine(), physics);
        const Bytes before = Store(game());
        EXPECT_FALSE(game().LoadSavedGame(c.bytes.data(), static_cast<int32_t>(c.bytes.size())));
        EXPECT_EQ(FirstDifference(Store(game()), before), static_cast<size_t>(-1));
        harness->Step();
        EXPECT_EQ(game().GetCurrentLevel(), level);
    }
    // Names that would leave the saves folder are not taken at all.
    for (const char* name : {"../x", "..\\x", "a/b", "", ".hidden", "x\\..\\..\\y"}) {
        SCOPED_TRACE(name);
        game().RequestSave(name);
        game().RequestLoad(name);
        game().ReplayStart(name);
        game().ReplayRecordingStart(name);
        EXPECT_EQ(game().GetPendingFileOperation(), 0);
        EXPECT_FALSE(game().IsReplaying());
        EXPECT_FALSE(game().IsRecording());
    }
}

TEST_F(SaveGameTest, ListingsSeparateGamesFromReplayParts) {
    game().RequestSave("made");
    harness->Step();
    ASSERT_TRUE(std::filesystem::is_directory(SavesFolder(game())));
    for (const char* name : {"b_gameSaved", "c_replayData", "gameSaved_OnReplayStart", "D_REPLAYDATA", "e_GAMESAVED",
                             ".dot"})
        std::ofstream(SavePath(name)) << "x";
    std::filesystem::create_directory(SavePath("folder"));
    auto sorted = [](std::vector<Core::String> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(sorted(game().GetSavedGames()),
              (std::vector<Core::String>{"gameSaved_OnReplayStart", "made"}));
    EXPECT_EQ(sorted(game().GetReplayFiles()), (std::vector<Core::String>{"D", "c"}));
}

// Scripts reach saves and replays through the methods of class "Game".
TEST_F(SaveGameTest, ScriptMethodsRequestAndList) {
    ScriptEngine engine{ScriptEngineSettings()};
    lua_State* state = ScriptEngine::GetInstance()->GetState();
    auto run = [&](const char* text) {
        game().PushToLua(state);
        lua_setglobal(state, "game");
        if (LoadScriptText(state, text, std::strlen(text), "test") != 0 || lua_pcall(state, 0, 0, 0) != 0) {
            std::string message = lua_tostring(state, -1) ? lua_tostring(state, -1) : "?";
            lua_pop(state, 1);
            return message;
        }
        return std::string();
    };
    EXPECT_EQ(run("assert(game:GetSavedGames() == nil) assert(game:GetReplayFiles() == nil) game:Save('fromScript')"), "");
    EXPECT_EQ(game().GetPendingFileOperation(), 1);
    harness->Step();
    EXPECT_EQ(run("local list = game:GetSavedGames() assert(#list == 1 and list[1] == 'fromScript')"
                  " game:Save('../out') game:Load(7) game:ReplayStop()"),
              "");
    EXPECT_EQ(game().GetPendingFileOperation(), 0);
    EXPECT_EQ(run("game:ReplayRecordingStart('rec')"), "");
    EXPECT_TRUE(game().IsRecording());
    harness->Step(3);
    EXPECT_EQ(run("game:ReplayRecordingStop()"), "");
    harness->Step();
    EXPECT_EQ(run("local list = game:GetReplayFiles() assert(#list == 1 and list[1] == 'rec')"
                  " game:ReplayStart('rec')"),
              "");
    EXPECT_TRUE(game().IsReplaying());
    EXPECT_EQ(run("game:ReplayStop()"), "");
    EXPECT_FALSE(game().IsReplaying());
}

}  // namespace
