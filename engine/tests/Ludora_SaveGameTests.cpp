// Save games: the stored form of the whole game, the pending file operations of the frame step and the
// listings of the saves folder, run through the game harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <vector>

#include <lua5.1/lua.hpp>

#include <cstring>
#include <string>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Ids.h"
#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "core/Core_Random.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Circle.h"
#include "engine/Ludora_Line.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "engine/tests/Ludora_FurnishedGame.h"
#include "engine/tests/Ludora_TestFiles.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_Globals.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Ludora::Testing::ReadBytes;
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

Bytes Store(Ludora::Game& game) {
    return CoreTesting::StoredForm(game);
}

Ludora::GameObject* Thing(Ludora::Game& game, int layer) {
    Ludora::GameObjectList objects;
    game.GetCurrentLevel()->GetLayer(layer)->GetGameObjectsByName(Core::String("thing") + Core::ToString(layer), objects);
    return objects.empty() ? nullptr : objects[0].Get();
}

using CoreTesting::FirstDifference;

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
    EXPECT_EQ(FirstDifference(again, stored), std::string::npos) << "stored forms differ at this offset";
}

// A stored form without the folders of its resource paths (the folder of the program that stored
// it): each length-prefixed string that names a file under "\Resources\" loses its length and what
// stands before that.
Bytes WithoutProgramFolder(Bytes bytes) {
    const std::string marker = "\\Resources\\";
    for (size_t at = 0;;) {
        const auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), marker.begin(),
                                       marker.end());
        if (found == bytes.end()) return bytes;
        const size_t m = static_cast<size_t>(found - bytes.begin());
        at = m + marker.size();
        for (size_t start = m; start >= 4 && m - start < 1024; --start) {
            int32_t length = 0;
            std::memcpy(&length, bytes.data() + start - 4, 4);
            const size_t end = start + static_cast<size_t>(length);
            if (length > 0 && end > m && end <= bytes.size()) {
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start - 4),
                            bytes.begin() + static_cast<std::ptrdiff_t>(m));
                at = start - 4 + marker.size();
                break;
            }
        }
    }
}

// These save-game fuzz seeds were stored by earlier builds of the game in other folders: the scene of
// this fixture, and a level holding a sprite that shows its collision shapes, a particle system, a
// text, a circle and a line, each with its settings away from the defaults. Each loads whole and
// stores again to its own bytes, but for the program's folder in its resource paths.
TEST_F(SaveGameTest, SeedsLoadAndStoreBackToTheirOwnBytes) {
    for (const char* name : {"scene", "drawables"}) {
        SCOPED_TRACE(name);
        const Bytes seed = ReadBytes(std::filesystem::path(LUD_SAVE_GAME_CORPUS) / name);
        ASSERT_FALSE(seed.empty());
        ASSERT_TRUE(game().LoadSavedGame(seed.data(), static_cast<int32_t>(seed.size())));
        const Bytes again = WithoutProgramFolder(Store(game()));
        EXPECT_LT(again.size(), seed.size()) << "a resource path was found";
        EXPECT_EQ(FirstDifference(again, WithoutProgramFolder(seed)), std::string::npos)
            << "stored forms differ at this offset";
    }
}

template <class T>
T* Named(Ludora::Game& game, const char* name) {
    Ludora::GameObjectList objects;
    game.GetCurrentLevel()->GetLayer(0)->GetGameObjectsByName(name, objects);
    return objects.size() == 1 ? dynamic_cast<T*>(objects[0].Get()) : nullptr;
}

// Each setting of the drawables seed comes back as the maker of the seed (lud_make_save_seeds) set
// it: a field read into its neighbour's place would store back to the same bytes.
TEST_F(SaveGameTest, TheDrawablesSeedLoadsWithTheSettingsItWasMadeWith) {
    const Bytes seed = ReadBytes(std::filesystem::path(LUD_SAVE_GAME_CORPUS) / "drawables");
    ASSERT_TRUE(game().LoadSavedGame(seed.data(), static_cast<int32_t>(seed.size())));
    using Math::Color;
    using Math::Vector2D;

    const auto* sprite = Named<Ludora::Sprite>(game(), "sprite");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->GetEngineSprite().Get(), nullptr);
    EXPECT_EQ(sprite->GetPosition(), Vector2D(120.0f, 80.0f));
    EXPECT_EQ(sprite->GetAnimationsCount(), 2u);
    EXPECT_FALSE(sprite->GetLoop());
    EXPECT_EQ(sprite->GetAnimationSpeed(), 2.5f);
    EXPECT_TRUE(sprite->IsPlaying());
    EXPECT_FALSE(sprite->IsPaused());
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "jump");
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(sprite->GetFlipHorizontal());
    EXPECT_FALSE(sprite->GetFlipVertical());
    EXPECT_FALSE(sprite->IsHUDObject());
    EXPECT_EQ(sprite->GetCollisionActorIndex(), 0);
    EXPECT_TRUE(sprite->GetVisibleCollisionData());
    EXPECT_TRUE(sprite->GetVisibleBoundingRectangle());
    EXPECT_EQ(sprite->GetCollisionDataColor(), Color(1.0f, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(sprite->GetBoundingRectangleColor(), Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(sprite->GetCollisionLines().size(), 2u);
    EXPECT_EQ(sprite->GetCollisionCircles().size(), 1u);
    EXPECT_EQ(sprite->GetDrawnLineCount(), 2);
    EXPECT_EQ(sprite->GetDrawnCircleCount(), 1);

    auto* particles = Named<Ludora::ParticleSystem>(game(), "particles");
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetParticleCount(), 5u);
    EXPECT_EQ(particles->GetParticles().size(), 5u);
    EXPECT_EQ(particles->GetBoundingSize(), 24.0f);
    EXPECT_EQ(particles->GetSrcBlendFactor(), 2);
    EXPECT_EQ(particles->GetDstBlendFactor(), 3);
    EXPECT_FALSE(particles->GetUseLocalCoordinates());
    EXPECT_FALSE(particles->IsHUDObject());
    EXPECT_EQ(particles->GetGravity(), Vector2D(0.5f, -3.0f));
    const struct {
        const char* what;
        void (Ludora::ParticleSystem::*get)(float&, float&) const;
        float min, max;
    } ranges[] = {
        {"emission rate", &Ludora::ParticleSystem::GetEmissionRate, 4.0f, 9.0f},
        {"life time", &Ludora::ParticleSystem::GetParticleLifeTime, 0.5f, 2.0f},
        {"rotation speed", &Ludora::ParticleSystem::GetParticleRotationSpeed, 10.0f, 20.0f},
        {"speed", &Ludora::ParticleSystem::GetParticleSpeed, 3.0f, 6.0f},
    };
    for (const auto& range : ranges) {
        float min = 0.0f, max = 0.0f;
        (particles->*range.get)(min, max);
        EXPECT_EQ(min, range.min) << range.what;
        EXPECT_EQ(max, range.max) << range.what;
    }
    Color c1, c2;
    particles->GetParticleStartingColor(c1, c2);
    EXPECT_EQ(c1, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(c2, Color(0.0f, 1.0f, 0.0f, 0.5f));
    particles->GetParticleEndingColor(c1, c2);
    EXPECT_EQ(c1, Color(0.0f, 0.0f, 1.0f, 0.25f));
    EXPECT_EQ(c2, Color(1.0f, 1.0f, 0.0f, 0.0f));
    Vector2D s1, s2;
    particles->GetParticleStartingScale(s1, s2);
    EXPECT_EQ(s1, Vector2D(1.0f, 2.0f));
    EXPECT_EQ(s2, Vector2D(3.0f, 4.0f));
    particles->GetParticleEndingScale(s1, s2);
    EXPECT_EQ(s1, Vector2D(0.5f, 0.25f));
    EXPECT_EQ(s2, Vector2D(0.125f, 2.0f));
    EXPECT_EQ(particles->GetParticleDirection(), 2);
    EXPECT_FALSE(particles->GetRecycleParticles());
    EXPECT_FALSE(particles->GetDestroyIfNotRecycling());
    const auto* disk = dynamic_cast<const Ludora::DiskEmitter*>(particles->GetEmitter());
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->center, Vector2D(2.0f, 3.0f));
    EXPECT_EQ(disk->radius, 7.0f);

    const auto* text = Named<Ludora::Text>(game(), "text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "stored text");
    EXPECT_TRUE(text->IsHUDObject());
    EXPECT_EQ(text->GetPosition(), Vector2D(5.0f, 6.0f));
    const auto* circle = Named<Ludora::Circle>(game(), "circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetRadius(), 9.5f);
    EXPECT_EQ(circle->GetPosition(), Vector2D(-7.0f, 8.0f));
    const auto* line = Named<Ludora::Line>(game(), "line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPointA(), Vector2D(1.0f, 2.0f));
    EXPECT_EQ(line->GetPointB(), Vector2D(-3.0f, 4.5f));
}

// The circle and line objects that a sprite of the drawables seed draws its collision shapes and
// bounding rectangle with go back to it at the load, frame after frame and load after load: the layer
// holds the sprite's and the seed's own named ones and nothing else. The second seed was stored by
// an earlier build after a load and a frame of the first: that build made new lines for the
// rectangle beside those of the form, which no one drew again; the load drops them. When the sprite
// is removed they go with it.
TEST_F(SaveGameTest, TheDrawablesSpriteTakesBackWhatItDrawsWith) {
    for (const char* name : {"drawables", "drawables-stray-rectangle-lines"}) {
        SCOPED_TRACE(name);
        const Bytes seed = ReadBytes(std::filesystem::path(LUD_SAVE_GAME_CORPUS) / name);
        ASSERT_TRUE(game().LoadSavedGame(seed.data(), static_cast<int32_t>(seed.size())));
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            harness->Step(2);
            auto* sprite = Named<Ludora::Sprite>(game(), "sprite");
            ASSERT_NE(sprite, nullptr);
            std::vector<Ludora::GameObject*> drawn;
            for (const auto& line : sprite->GetCollisionLines()) drawn.push_back(line.Get());
            for (const auto& circle : sprite->GetCollisionCircles()) drawn.push_back(circle.Get());
            for (int edge = 0; edge < 4; ++edge) drawn.push_back(sprite->GetBoundingRectangleLine(edge));
            ASSERT_EQ(std::count(drawn.begin(), drawn.end(), nullptr), 0);
            EXPECT_EQ(drawn.size(), 7u);
            Ludora::GameObjectList objects;
            sprite->GetLayer()->GetGameObjects(objects);
            std::vector<Ludora::GameObject*> shapes;
            for (const Ludora::GameObjectPtr& object : objects) {
                const bool shape = dynamic_cast<Ludora::Line*>(object.Get()) || dynamic_cast<Ludora::Circle*>(object.Get());
                if (shape && object->GetName().empty()) shapes.push_back(object.Get());
            }
            std::sort(drawn.begin(), drawn.end());
            std::sort(shapes.begin(), shapes.end());
            EXPECT_EQ(shapes, drawn) << "the layer's unnamed circles and lines are those the sprite draws with";
            EXPECT_EQ(sprite->GetBoundingRectangleColor(), Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
            const Bytes stored = Store(game());
            ASSERT_TRUE(game().LoadSavedGame(stored.data(), static_cast<int32_t>(stored.size())));
        }
        // And they go with it.
        auto* sprite = Named<Ludora::Sprite>(game(), "sprite");
        ASSERT_NE(sprite, nullptr);
        Ludora::Layer* layer = sprite->GetLayer();
        sprite->Destroy();
        harness->Step();
        Ludora::GameObjectList objects;
        layer->GetGameObjects(objects);
        for (const Ludora::GameObjectPtr& object : objects)
            EXPECT_FALSE(object->GetName().empty() && (dynamic_cast<Ludora::Line*>(object.Get()) ||
                                                        dynamic_cast<Ludora::Circle*>(object.Get())))
                << "an unnamed " << object->GetClassName() << " is left";
    }
}

// No save lists one sprite in two layers (an object with a layer joins no other), but a form read
// from anywhere may: the link of the layer that runs first gives the sprite its rectangle's lines,
// and the other's leaves them its own. A rectangle of lines in the other that nothing holds goes as
// any such does, rather than taking the place of the sprite's, which would then lie in a layer other
// than the sprite's and leave those of the sprite's own layer drawn by no one.
TEST_F(SaveGameTest, ASpriteListedInTwoLayersKeepsTheRectangleItsFirstLayerGave) {
    const Bytes seed = ReadBytes(std::filesystem::path(LUD_SAVE_GAME_CORPUS) / "drawables");
    ASSERT_TRUE(game().LoadSavedGame(seed.data(), static_cast<int32_t>(seed.size())));
    harness->Step(2);
    auto* sprite = Named<Ludora::Sprite>(game(), "sprite");
    ASSERT_NE(sprite, nullptr);
    Ludora::Layer* second = game().GetCurrentLevel()->GetLayer(1);
    ASSERT_NE(second, nullptr);
    std::vector<Ludora::Line*> loose;
    for (int edge = 0; edge < 4; ++edge) {
        const Ludora::Line* drawn = sprite->GetBoundingRectangleLine(edge);
        ASSERT_NE(drawn, nullptr);
        auto* line = LUD_NEW Ludora::Line(drawn->GetPointA(), drawn->GetPointB());
        line->SetZOrder(drawn->GetZOrder());
        loose.push_back(line);
    }
    for (Ludora::Line* line : loose) second->AddGameObject(line);
    // The second lists it too; the sprite's own layer stays the first, so the form reads it there.
    Ludora::Layer* first = sprite->GetLayer();
    second->InsertGameObject(sprite);
    sprite->SetLayer(first);
    const Bytes stored = Store(game());
    ASSERT_TRUE(game().LoadSavedGame(stored.data(), static_cast<int32_t>(stored.size())));
    sprite = Named<Ludora::Sprite>(game(), "sprite");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->GetLayer(), game().GetCurrentLevel()->GetLayer(0));
    for (int edge = 0; edge < 4; ++edge) {
        const Ludora::Line* line = sprite->GetBoundingRectangleLine(edge);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetLayer(), sprite->GetLayer()) << "edge " << edge;
    }
    harness->Step();
    Ludora::GameObjectList objects;
    game().GetCurrentLevel()->GetLayer(1)->GetGameObjects(objects);
    for (const Ludora::GameObjectPtr& object : objects)
        EXPECT_FALSE(object->GetName().empty() && dynamic_cast<Ludora::Line*>(object.Get())) << "an unnamed line is left";
}

// A loaded sprite's collision object takes its shapes from the stored game's collision assets, which
// replace the running game's only once the form has been taken: also when the running game holds
// assets of its own (here those of the same seed, loaded before), which go with its level.
TEST_F(SaveGameTest, ALoadedSpriteTakesItsCollisionDataFromTheStoredAssets) {
    const Bytes seed = ReadBytes(std::filesystem::path(LUD_SAVE_GAME_CORPUS) / "drawables");
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(game().LoadSavedGame(seed.data(), static_cast<int32_t>(seed.size())));
        const auto* sprite = Named<Ludora::Sprite>(game(), "sprite");
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->GetCollisionObject(), nullptr);
        ASSERT_EQ(game().GetCollisionAssets().size(), 1u);
        EXPECT_EQ(sprite->GetCollisionObject()->GetCollisionActor(), game().GetCollisionAssets()[0]);
        harness->Step();
    }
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

// A save that cannot be written whole (here the file-size limit, which binds the superuser too, where
// a full disk would stop it) keeps the previous save of that name byte for byte, leaves no other file
// and says so on standard error.
TEST_F(SaveGameTest, AFailedSaveKeepsThePreviousSaveAndSaysSo) {
    game().RequestSave("slot");
    harness->Step();
    const Bytes previous = ReadBytes(SavePath("slot"));
    ASSERT_GT(previous.size(), 64u);
    Thing(game(), 1)->SetPosition(42.0f, 7.5f);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{previous.size() / 2, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    testing::internal::CaptureStderr();
    game().RequestSave("slot");
    harness->Step();
    const std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadBytes(SavePath("slot")), previous);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(SavesFolder(game())))
        entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<std::string>{"slot"});
    EXPECT_EQ(said, "Ludora: the saved game could not be written (cannot write " + SavePath("slot").string() +
                        ": the file is larger than this process may write); the previous file of that name is kept\n");
}

// Hostile stored forms and names: each is refused and the running game is left as it was.
TEST_F(SaveGameTest, HostileInputIsRefusedWithTheGameUntouched) {
    const Bytes valid = Store(game());
    ASSERT_EQ(FirstDifference(Store(game()), valid), std::string::npos);
    auto levelSlotHolds = [](Core::Object* object) {
        Core::MemoryFile out;
        out.WriteValue<int32_t>(0);
        Collision2D::CollisionEngine().Save(out);
        out.WriteObject(object);
        for (int i = 0; i < 64; ++i) out.WriteValue<int32_t>(0);
        return CoreTesting::BytesOf(out);
    };
    Core::SmartPointer<Ludora::Layer> layer(LUD_NEW Ludora::Layer());
    Core::SmartPointer<Ludora::GameObject> object(LUD_NEW Ludora::GameObject());
    Bytes physicsSlot = valid;
    // The last stored item is the physics engine; a form cut inside it is refused as a whole.
    physicsSlot.resize(valid.size() - 3);
    // The level indices follow the resolution; the factory has two levels.
    auto withLevelIndex = [&](int slot, int32_t index) {
        Bytes bytes = valid;
        const int32_t head[5] = {game().GetResolutionWidth(), game().GetResolutionHeight(), 0, 0, 0};
        const uint8_t* first = reinterpret_cast<const uint8_t*>(head);
        const auto at = std::search(bytes.begin(), bytes.end(), first, first + sizeof head);
        EXPECT_NE(at, bytes.end());
        if (at != bytes.end()) std::memcpy(&*at + 8 + 4 * slot, &index, 4);
        return bytes;
    };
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
        {"current level index past the factory's", withLevelIndex(0, 2)},
        {"negative starting level index", withLevelIndex(1, -1)},
        {"requested level index past the factory's", withLevelIndex(2, 1000)},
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
        EXPECT_EQ(FirstDifference(Store(game()), before), std::string::npos);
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

TEST_F(SaveGameTest, ListingsSeparateSavedGamesFromReplays) {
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

// Gives a test the mount links as a stored form may hold them: links that disagree or run round.
// It stores and reads as a plain game object.
class LinkForger : public Ludora::GameObject {
public:
    explicit LinkForger(const char* name) { SetName(name); }
    void Forge(std::vector<Ludora::GameObject*> mounts, Ludora::GameObject* support) {
        m_mounts = std::move(mounts);
        m_mountSupport = support;
    }
};

// The level's stored form names each object's layer, mounts and support by reference, and the
// objects named may be ones that only the file holds, gone once it is. A mount link is kept only
// where both its ends are held by the loaded level and name each other; any other form is refused
// and the running game goes on as it was.
TEST_F(SaveGameTest, MountLinksMustJoinHeldObjectsThatNameEachOther) {
    Ludora::Layer* layer = game().GetCurrentLevel()->GetLayer(0);
    auto* a = LUD_NEW LinkForger("a");
    auto* b = LUD_NEW LinkForger("b");
    auto* c = LUD_NEW LinkForger("c");
    for (LinkForger* object : {a, b, c}) layer->AddGameObject(object);
    harness->Step();
    Core::SmartPointer<LinkForger> stray(LUD_NEW LinkForger("stray"));
    struct Case {
        const char* what;
        std::function<void()> link;
    };
    const Case refused[] = {
        {"a mounted object the level does not hold", [&] { a->Mount(stray.Get()); }},
        {"a support the level does not hold", [&] { stray->Mount(b); }},
        {"a mounted object that names no support", [&] { a->Forge({b}, nullptr); }},
        {"a support that does not list the object", [&] { b->Forge({}, a); }},
        {"a mounted object listed twice", [&] { a->Forge({b, b}, nullptr), b->Forge({}, a); }},
        {"a mounted object that names another support",
         [&] { a->Forge({b}, nullptr), b->Forge({}, c), c->Forge({b}, nullptr); }},
        {"supports that run round", [&] { a->Forge({b}, b), b->Forge({a}, a); }},
        {"a longer ring", [&] { a->Forge({b}, c), b->Forge({c}, a), c->Forge({a}, b); }},
    };
    for (const Case& c0 : refused) {
        SCOPED_TRACE(c0.what);
        const Bytes before = Store(game());
        c0.link();
        const Bytes stored = Store(game());
        // Back to plain links before anything in the running game follows them.
        for (LinkForger* object : {a, b, c}) object->Forge({}, nullptr);
        stray->Forge({}, nullptr);
        EXPECT_FALSE(game().LoadSavedGame(stored.data(), static_cast<int32_t>(stored.size())));
        EXPECT_EQ(FirstDifference(Store(game()), before), std::string::npos);
        harness->Step();
    }

    // Links that agree come back; an object whose stored layer is not the level's takes the layer
    // that holds it.
    Core::SmartPointer<Ludora::Layer> strayLayer(LUD_NEW Ludora::Layer());
    Thing(game(), 0)->SetLayer(strayLayer.Get());
    a->Mount(b);
    b->Mount(c);
    const Bytes stored = Store(game());
    Thing(game(), 0)->SetLayer(layer);
    ASSERT_TRUE(game().LoadSavedGame(stored.data(), static_cast<int32_t>(stored.size())));
    Ludora::Layer* loadedLayer = game().GetCurrentLevel()->GetLayer(0);
    EXPECT_EQ(Thing(game(), 0)->GetLayer(), loadedLayer);
    auto named = [loadedLayer](const char* name) {
        Ludora::GameObjectList objects;
        loadedLayer->GetGameObjectsByName(name, objects);
        return objects.size() == 1 ? objects[0].Get() : nullptr;
    };
    Ludora::GameObject* la = named("a");
    Ludora::GameObject* lb = named("b");
    Ludora::GameObject* lc = named("c");
    ASSERT_TRUE(la && lb && lc);
    EXPECT_EQ(la->GetMounts(), std::vector<Ludora::GameObject*>{lb});
    EXPECT_EQ(lb->GetMountSupport(), la);
    EXPECT_EQ(lb->GetMounts(), std::vector<Ludora::GameObject*>{lc});
    EXPECT_EQ(lc->GetMountSupport(), lb);
    la->SetPosition(50.0f, 0.0f);
    harness->Step(2);
    Store(game());
    // Removing the middle one leaves no link at either end.
    lb->OnRemoved();
    EXPECT_TRUE(la->GetMounts().empty());
    EXPECT_EQ(lc->GetMountSupport(), nullptr);
    harness->Step();
}

// Save files that made the reader keep mount links to objects only the file held (found by the
// save-game fuzz target): loaded into the fuzz target's game, each is refused or taken without
// fault, and a refused one leaves the game as it was.
TEST(SaveGameReproducerTest, StoredMountLinksToObjectsOnlyTheFileHoldsDoNotCrash) {
    auto* factory = LUD_NEW TestLevelFactory();
    factory->AddLevel("one", [](unsigned) {
        Ludora::Level* level = MakeBasicLevel("one", 2);
        auto* object = LUD_NEW Ludora::GameObject();
        object->SetPosition(3.0f, 4.0f);
        level->GetLayer(0)->AddGameObject(object);
        return level;
    });
    GameHarness harness(factory);
    harness.GetGame().SetDrawingEnabled(false);
    harness.Step(2);
    for (const char* name : {"save-game-mount-1.bin", "save-game-mount-2.bin"}) {
        SCOPED_TRACE(name);
        const Bytes input = ReadBytes(std::filesystem::path(LUD_SAVE_GAME_CORPUS) / name);
        ASSERT_FALSE(input.empty());
        const Bytes before = Store(harness.GetGame());
        if (!harness.GetGame().LoadSavedGame(input.data(), static_cast<int32_t>(input.size()))) {
            EXPECT_EQ(FirstDifference(Store(harness.GetGame()), before), std::string::npos);
        }
        Store(harness.GetGame());
        harness.Step(2);
    }
}

// The stored form says whether the game's contact generator runs in its physics engine; a load
// installs it only where the stored game had it.
TEST_F(SaveGameTest, ContactGeneratorIsStoredAsTheGameHadIt) {
    Physics2D::ContactListUpdateFunction installed = game().GetPhysicsEngine()->GetContactListUpdate();
    ASSERT_NE(installed, nullptr);
    const Bytes with = Store(game());
    game().GetPhysicsEngine()->SetContactListUpdate(nullptr);
    const Bytes without = Store(game());
    ASSERT_TRUE(game().LoadSavedGame(with.data(), static_cast<int32_t>(with.size())));
    EXPECT_EQ(game().GetPhysicsEngine()->GetContactListUpdate(), installed);
    ASSERT_TRUE(game().LoadSavedGame(without.data(), static_cast<int32_t>(without.size())));
    EXPECT_EQ(game().GetPhysicsEngine()->GetContactListUpdate(), nullptr);
    harness->Step();
}

// The running level owns the scene graph; a level read from a file is linked only when it replaces it.
TEST_F(SaveGameTest, SceneGraphHoldsTheLayersOfTheRunningLevelOnly) {
    auto layerNodes = [this] {
        std::vector<Engine::Node*> nodes;
        for (int32_t i = 0; i < game().GetCurrentLevel()->GetLayersCount(); ++i)
            nodes.push_back(game().GetCurrentLevel()->GetLayer(i)->GetNode().Get());
        return nodes;
    };
    auto sceneChildren = [this] {
        std::vector<Engine::Node*> nodes;
        for (const Engine::NodePtr& child : game().GetSceneGraph()->GetChildren()) nodes.push_back(child.Get());
        return nodes;
    };
    const Bytes valid = Store(game());
    const std::vector<Engine::Node*> running = layerNodes();
    ASSERT_EQ(sceneChildren(), running);
    // Whole up to its last item: the level inside is read completely, then the form is refused.
    const Bytes cut(valid.begin(), valid.end() - 3);
    EXPECT_FALSE(game().LoadSavedGame(cut.data(), static_cast<int32_t>(cut.size())));
    EXPECT_EQ(sceneChildren(), running);
    ASSERT_TRUE(game().LoadSavedGame(valid.data(), static_cast<int32_t>(valid.size())));
    EXPECT_NE(layerNodes(), running);
    EXPECT_EQ(sceneChildren(), layerNodes());
}

// ---- What a game load writes beyond the game.

// The values every game of the process shares that a game load writes: those of the physics and of
// the collision engines, the object-id counter, the one-way contact flag, the sound listener and
// the engine generator.
struct ProcessValues {
    Physics2D::Globals::Snapshot physics;
    Physics2D::RigidBody* staticBody = nullptr;
    Collision2D::CollisionGlobals collision = Collision2D::CollisionGlobals::Capture();
    int32_t objectIds = 0;
    bool oneWay = false;
    Ludora::Camera* listener = nullptr;
    uint32_t generator = 0;

    static ProcessValues Now() {
        return {Physics2D::Globals::Capture(), Physics2D::Globals::staticBody, Collision2D::CollisionGlobals::Capture(),
                Ludora::GameObject::GetIdCounter(), Ludora::Game::GetOneWayCollision(),
                Ludora::Camera::GetActiveListener(), Core::GetRand15State()};
    }
    // All but the static body and the listener, which name objects of a game.
    void PutNumbers() const {
        physics.Restore();
        collision.Restore();
        Ludora::GameObject::SetIdCounter(objectIds);
        Ludora::Game::SetOneWayCollision(oneWay);
        Core::SetRand15State(generator);
    }
    // Each value by name, so that a comparison says which one differs.
    std::vector<std::pair<std::string, double>> Named() const {
        return {{"plusInfinity", physics.plusInfinity},
                {"simulationStep", physics.simulationStep},
                {"simulationInverseStep", physics.simulationInverseStep},
                {"maximumSimulationStep", physics.maximumSimulationStep},
                {"scale", physics.scale},
                {"epsilon", physics.epsilon},
                {"maximumAngularSpeed", physics.maximumAngularSpeed},
                {"positionMode", physics.positionMode},
                {"MaximumInterpolationValue", collision.maximumInterpolationValue},
                {"StaticCircleRunningId", collision.staticCircleRunningId},
                {"StaticLineSegmentRunningId", collision.staticLineSegmentRunningId},
                {"TileMapRunningId", collision.tileMapRunningId},
                {"LayerNumberCounter", collision.layerNumberCounter},
                {"object ids", objectIds},
                {"one-way collision", oneWay},
                {"generator", generator}};
    }
};

// Values unlike the defaults and unlike those of the other seed (seeds 1 and 2), each exact in
// binary floating point.
ProcessValues Seeded(int seed) {
    const float s = static_cast<float>(seed);
    ProcessValues v;
    v.physics = {1e30f * s, 0.0078125f * s, 128.0f / s, 0.03125f * s, 1.5f * s, 0.0625f * s, 10.0f * s, seed == 1};
    v.collision = {30 + seed, 100 * seed, 200 * seed, 300 * seed, static_cast<uint8_t>(40 + seed)};
    v.objectIds = 1000 * seed;
    v.oneWay = seed == 1;
    v.generator = 4242u * static_cast<uint32_t>(seed);
    return v;
}

void ExpectValues(const ProcessValues& now, const ProcessValues& expected, bool withGenerator) {
    const auto got = now.Named();
    const auto want = expected.Named();
    for (size_t i = 0; i < want.size(); ++i) {
        if (withGenerator || want[i].first != "generator") {
            EXPECT_EQ(got[i].second, want[i].second) << want[i].first;
        }
    }
    EXPECT_EQ(now.staticBody, expected.staticBody) << "the static body";
    EXPECT_EQ(now.listener, expected.listener) << "the sound listener";
}

// The form with the first run of `from` (a run of float values) replaced by `to`.
Bytes WithFloats(Bytes bytes, std::vector<float> from, std::vector<float> to) {
    const auto* first = reinterpret_cast<const uint8_t*>(from.data());
    const auto at = std::search(bytes.begin(), bytes.end(), first, first + 4 * from.size());
    EXPECT_NE(at, bytes.end());
    if (at != bytes.end()) std::memcpy(&*at, to.data(), 4 * to.size());
    return bytes;
}

// A refused game load leaves every value the process shares as it was, wherever it stops reading:
// in the collision engine, the level, the game's values, the physics engine, or once all of it was
// read. A taken one sets those the save stored.
TEST(SaveGameProcessValuesTest, ARefusedLoadLeavesThemAsTheyWereAndATakenOneSetsTheStoredOnes) {
    Ludora::Testing::FurnishedGame f;
    f.Harness().Step(3);
    Ludora::Game& game = f.GetGame();
    // The rest of the program runs on the values it had.
    struct Kept {
        ProcessValues values = ProcessValues::Now();
        ~Kept() { values.PutNumbers(); }
    } kept;

    const ProcessValues stored = Seeded(2);
    stored.PutNumbers();
    const Bytes form = Store(game);
    ProcessValues running = Seeded(1);
    running.PutNumbers();
    running.staticBody = Physics2D::Globals::staticBody;
    running.listener = Ludora::Camera::GetActiveListener();
    ASSERT_NE(running.listener, nullptr);

    struct Case {
        std::string what;
        Bytes bytes;
    };
    std::vector<Case> refused;
    for (size_t cut = form.size() / 24; cut < form.size(); cut += form.size() / 24)
        refused.push_back({"cut at " + std::to_string(cut), Bytes(form.begin(), form.begin() + static_cast<long>(cut))});
    refused.push_back({"cut inside the physics engine", Bytes(form.begin(), form.end() - 3)});
    // The physics engine's values, read whole, one of them refused.
    const Physics2D::Globals::Snapshot& p = stored.physics;
    refused.push_back({"a physics scale of 0",
                       WithFloats(form, {p.maximumSimulationStep, p.scale, p.epsilon}, {p.maximumSimulationStep, 0.0f})});
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(game.LoadSavedGame(c.bytes.data(), static_cast<int32_t>(c.bytes.size())));
        ExpectValues(ProcessValues::Now(), running, true);
    }

    ASSERT_TRUE(game.LoadSavedGame(form.data(), static_cast<int32_t>(form.size())));
    ProcessValues expected = stored;
    expected.staticBody = game.GetPhysicsEngine()->GetOwnStaticBody();
    Ludora::GameObjectList cameras;
    game.GetCurrentLevel()->GetGameObjectsByName("camera0", cameras);
    ASSERT_EQ(cameras.size(), 1u);
    expected.listener = dynamic_cast<Ludora::Camera*>(cameras[0].Get());
    ExpectValues(ProcessValues::Now(), expected, false);
}

// Two touching sprites and one whose partner was removed, in a level of their own.
class ContactPartnerTest : public ::testing::Test {
protected:
    static Core::SmartPointer<TestLevelFactory> Factory() {
        Core::SmartPointer<TestLevelFactory> factory(LUD_NEW TestLevelFactory());
        factory->AddLevel("contacts", [](unsigned) {
            Ludora::Level* level = MakeBasicLevel("contacts", 1);
            Ludora::Layer* layer = level->GetLayer(0);
            for (const char* name : {"a", "b", "c", "gone"}) {
                auto* sprite = LUD_NEW Ludora::Sprite();
                sprite->SetName(name);
                sprite->AddCollision(LUD_NEW Collision2D::DynamicObject(), layer->GetCollisionId());
                layer->AddGameObject(sprite);
            }
            return level;
        });
        return factory;
    }
    static std::unique_ptr<GameHarness> Start() {
        auto harness = std::make_unique<GameHarness>(Factory().Get());
        harness->GetGame().SetDrawingEnabled(false);
        harness->Step(2);
        return harness;
    }
    static Ludora::Sprite* Named(Ludora::Game& game, const char* name) {
        Ludora::GameObjectList objects;
        game.GetCurrentLevel()->GetGameObjectsByName(name, objects);
        return objects.empty() ? nullptr : dynamic_cast<Ludora::Sprite*>(objects[0].Get());
    }
    static Collision2D::CollisionResults& Results(Ludora::Game& game, Ludora::GameObject& object) {
        return *game.GetCollisionEngine()->GetCollisionResults(object.GetCollisionId());
    }
    // One rectangle record and one geometry record of object touching other, as a collision step
    // leaves them.
    static void Touch(Ludora::Game& game, Ludora::GameObject& object, Ludora::GameObject& other) {
        Collision2D::CollisionResults& results = Results(game, object);
        results.CurrentBRECT().id = static_cast<int32_t>(other.GetCollisionId());
        results.CurrentBRECT().owner = &other;
        results.NextBRECT();
        results.CurrentDGEO().id = static_cast<int32_t>(other.GetCollisionId());
        results.CurrentDGEO().owner = &other;
        results.NextDGEO();
    }
};

TEST_F(ContactPartnerTest, PartnersComeBackInAFreshGameAndARemovedOneAsNone) {
    Bytes stored;
    {
        auto harness = Start();
        Ludora::Game& game = harness->GetGame();
        Ludora::Sprite* a = Named(game, "a");
        Ludora::Sprite* b = Named(game, "b");
        Ludora::Sprite* c = Named(game, "c");
        Ludora::Sprite* gone = Named(game, "gone");
        ASSERT_TRUE(a && b && c && gone);
        Touch(game, *a, *b);
        Touch(game, *b, *a);
        Touch(game, *c, *gone);
        // The partner's collision object goes; its records stay until the next collision step.
        gone->RemoveCollision();
        ASSERT_EQ(c->GetCollisionInfo().GetCollidedSprite(0, true), nullptr);
        stored = Store(game);
    }
    auto harness = Start();
    Ludora::Game& game = harness->GetGame();
    ASSERT_TRUE(game.LoadSavedGame(stored.data(), static_cast<int32_t>(stored.size())));
    Ludora::Sprite* a = Named(game, "a");
    Ludora::Sprite* b = Named(game, "b");
    Ludora::Sprite* c = Named(game, "c");
    ASSERT_TRUE(a && b && c);
    struct Pair {
        Ludora::Sprite* sprite;
        Ludora::Sprite* partner;
    };
    for (const Pair& pair : {Pair{a, b}, Pair{b, a}, Pair{c, nullptr}}) {
        SCOPED_TRACE(pair.sprite->GetName().c_str());
        const Ludora::CollisionInfo info = pair.sprite->GetCollisionInfo();
        for (const bool detailed : {false, true}) {
            ASSERT_EQ(info.GetNumberOfCollidedSprites(detailed), 1);
            EXPECT_EQ(info.GetCollidedSprite(0, detailed), pair.partner);
        }
        EXPECT_EQ(info.GetCollidedRectangleRecord(0)->owner, pair.partner);
        EXPECT_EQ(info.GetCollidedSpriteRecord(0)->owner, pair.partner);
    }
    EXPECT_EQ(FirstDifference(Store(game), stored), std::string::npos) << "stored forms differ at this offset";
}

// A crafted id finds nothing or something of another kind: the record loads without a partner.
TEST_F(ContactPartnerTest, UnknownPartnerIdsLoadAsNone) {
    auto harness = Start();
    Ludora::Game& game = harness->GetGame();
    Ludora::Sprite* a = Named(game, "a");
    Ludora::Sprite* b = Named(game, "b");
    Touch(game, *a, *b);
    Bytes stored = Store(game);
    // a's two partner ids (rectangle, geometry) are stored side by side.
    const int32_t id = b->GetID();
    Bytes pattern(8);
    std::memcpy(pattern.data(), &id, 4);
    std::memcpy(pattern.data() + 4, &id, 4);
    auto at = std::search(stored.begin(), stored.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, stored.end());
    Ludora::GameObjectList cameras;
    game.GetCurrentLevel()->GetGameObjectsByName("camera0", cameras);
    ASSERT_EQ(cameras.size(), 1u);
    const int32_t notASprite = cameras[0]->GetID();
    const int32_t nothing = 99999;
    std::memcpy(&*at, &nothing, 4);
    std::memcpy(&*at + 4, &notASprite, 4);
    ASSERT_TRUE(game.LoadSavedGame(stored.data(), static_cast<int32_t>(stored.size())));
    const Ludora::CollisionInfo info = Named(game, "a")->GetCollisionInfo();
    EXPECT_EQ(info.GetCollidedRectangleRecord(0)->owner, nullptr);
    EXPECT_EQ(info.GetCollidedSpriteRecord(0)->owner, nullptr);
}

// ---- Scripts named by a stored form.

// Carries the flags a stored form or a network record would set; stored as a plain game object.
class ScriptedThing : public Ludora::GameObject {
public:
    ScriptedThing(const char* name, const char* script) {
        SetName(name);
        SetScript(script);
        m_scripted = true;
        m_scriptRunning = true;
    }
};

// A level whose objects name scripts: one that logs its start into the shared globals, and one whose
// name is refused (the game reports it in its window title).
class ScriptedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = CoreTesting::MakeTemporaryFolder("lud-save-scripts").string();
        std::ofstream(m_folder + "/mark.lua") << "function Constructor() _G.started = (_G.started or '') .. "
                                                 "self:GetName() .. ';' end\n"
                                                 "function Load() _G.started = _G.started .. 'Load;' end\n";
        Core::SmartPointer<TestLevelFactory> factory(LUD_NEW TestLevelFactory());
        factory->AddLevel("scripted", [](unsigned) {
            Ludora::Level* level = MakeBasicLevel("scripted", 1);
            level->GetLayer(0)->AddGameObject(LUD_NEW ScriptedThing("first", "mark.lua"));
            level->GetLayer(0)->AddGameObject(LUD_NEW ScriptedThing("second", "../escape.lua"));
            level->GetLayer(0)->AddGameObject(LUD_NEW ScriptedThing("third", "mark.lua"));
            return level;
        });
        harness = std::make_unique<GameHarness>(factory.Get());
        harness->GetGame().SetDrawingEnabled(false);
        harness->Step(2);
        // This test's folder is where scripts come from now; failures go to the title as in the game.
        ScriptEngineSettings settings;
        settings.scriptsFolder = Core::String(m_folder) + "\\";
        settings.onOutsideFailure = [this](const Core::String& message) { harness->GetGame().SetTitle(message); };
        engine = std::make_unique<ScriptEngine>(std::move(settings));
    }
    void TearDown() override {
        harness.reset();
        engine.reset();
        std::filesystem::remove_all(m_folder);
    }
    std::string Started() {
        lua_State* state = engine->GetState();
        lua_getglobal(state, "started");
        const std::string text = lua_isstring(state, -1) ? lua_tostring(state, -1) : "<none>";
        lua_pop(state, 1);
        return text;
    }

    std::string m_folder;
    std::unique_ptr<GameHarness> harness;
    std::unique_ptr<ScriptEngine> engine;
};

// A form that is refused has run no script code: no script started, no refused name reported. One
// that is taken starts its scripts once the whole form is in, in the order it read them.
TEST_F(ScriptedSaveTest, ScriptsStartOnlyOnceTheWholeFormIsTaken) {
    Ludora::Game& game = harness->GetGame();
    const Bytes valid = Store(game);
    game.SetTitle("before");
    const std::size_t scripts = LuaScript::GetScriptCount();
    const Bytes before = Store(game);
    for (const std::size_t cut : {valid.size() / 2, valid.size() - 3}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(game.LoadSavedGame(valid.data(), static_cast<int32_t>(cut)));
        EXPECT_EQ("before", game.GetTitle().ToStd());
        EXPECT_EQ("<none>", Started());
        EXPECT_EQ(scripts, LuaScript::GetScriptCount());
        EXPECT_EQ(FirstDifference(Store(game), before), std::string::npos);
    }
    ASSERT_TRUE(game.LoadSavedGame(valid.data(), static_cast<int32_t>(valid.size())));
    EXPECT_EQ("first;Load;third;Load;", Started());
    EXPECT_NE(std::string::npos, game.GetTitle().ToStd().find("escape")) << game.GetTitle().ToStd();
    harness->Step();
}

// Managed objects are stored whole with their class and name: a reader takes them without their
// script, and the owner gets them once its script has started.
TEST_F(ScriptedSaveTest, ManagedObjectsComeBackToTheirOwnerAfterItsScriptStarted) {
    Ludora::Game& game = harness->GetGame();
    Ludora::GameObjectList objects;
    game.GetCurrentLevel()->GetLayer(0)->GetGameObjectsByName("first", objects);
    ASSERT_EQ(1u, objects.size());
    Ludora::GameObject* owner = objects[0].Get();
    ASSERT_TRUE(owner->RunScript(false));
    auto* helper = LUD_NEW Ludora::GameObject();
    helper->SetName("helper");
    helper->SetPosition(3.0f, 4.0f);
    ASSERT_TRUE(owner->AddManagedObject(helper, "helper"));
    const Bytes valid = Store(game);

    ASSERT_TRUE(game.LoadSavedGame(valid.data(), static_cast<int32_t>(valid.size())));
    game.GetCurrentLevel()->GetLayer(0)->GetGameObjectsByName("first", objects);
    ASSERT_EQ(1u, objects.size());
    LuaScript* script = objects[0]->GetScript();
    ASSERT_NE(nullptr, script);
    lua_State* thread = script->GetThread();
    lua_getglobal(thread, "helper");
    auto* loaded = ToScriptObject<Ludora::GameObject>(thread, -1, "GameObject");
    lua_pop(thread, 1);
    ASSERT_NE(nullptr, loaded);
    EXPECT_NE(helper, loaded);
    EXPECT_EQ("helper", loaded->GetName().ToStd());
    EXPECT_EQ(3.0f, loaded->GetPosition().x);
    // It belongs to its owner alone.
    EXPECT_EQ(nullptr, loaded->GetLayer());
}

}  // namespace
