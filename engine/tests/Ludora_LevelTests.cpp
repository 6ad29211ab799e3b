// Levels inside the running game: viewports, the back-buffer clear, clean-up, stored forms of
// layers and levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "core/Core_File.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Viewport.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::MakeBasicLevel;
using Ludora::Testing::TestLevelFactory;

// Each test builds its own running game around one level, so nothing carries over between tests.
// The level has two layers, and layer 0 gets three objects with fixed names and positions, which
// the counts in the tests below depend on: two for "crate", one for "star", and four objects in
// all with the camera. A change to this list changes those numbers.
struct LevelFixture {
    // The two frames run before a test can call level(), which dereferences the harness's level
    // without a null check.
    LevelFixture() : harness(MakeFactory()) { harness.Step(2); }
    static TestLevelFactory* MakeFactory() {
        auto* factory = LUD_NEW TestLevelFactory();
        factory->AddLevel("lvl", [](unsigned) {
            Ludora::Level* level = MakeBasicLevel("lvl", 2);
            for (const char* name : {"crate", "crate", "star"}) {
                auto* object = LUD_NEW Ludora::GameObject();
                object->SetName(name);
                object->SetPosition(Math::Point2D(10.0f, 20.0f));
                level->GetLayer(0)->AddGameObject(object);
            }
            return level;
        });
        return factory;
    }
    Ludora::Level& level() const { return *harness.GetLevel(); }
    GameHarness harness;
};

TEST(LevelTest, ViewportAddedTwiceIsListedOnce) {
    LevelFixture f;
    Ludora::Viewport* viewport = f.level().GetViewport(0);
    // The baseline is taken with the viewport already in the level, so it includes the level's own
    // hold. Adding it again must neither list it twice nor take another reference, and adding null
    // must leave the count at 1.
    const int references = viewport->GetReferenceCount();
    f.level().AddViewport(viewport);
    f.level().AddViewport(nullptr);
    EXPECT_EQ(f.level().GetViewportsCount(), 1);
    EXPECT_EQ(viewport->GetReferenceCount(), references);
    EXPECT_EQ(f.level().GetViewport(Core::String("none")), nullptr);
    // Index 1 is one past the only viewport. Lookups that find nothing, by index or by name, give
    // null.
    EXPECT_EQ(f.level().GetViewport(1), nullptr);
    EXPECT_EQ(f.level().GetLayer(Core::String("layer1")), f.level().GetLayer(1));
    EXPECT_EQ(f.level().GetLayer(2), nullptr);
}

TEST(LevelTest, BackBufferIsClearedOnlyWhenTheLevelAsks) {
    LevelFixture f;
    Renderer::RecordingRenderer* renderer = f.harness.GetRecordingRenderer();
    // Drops the calls recorded during the fixture's frames, so that the count covers exactly one
    // frame. The second count needs the same reset to be comparable.
    renderer->ClearCalls();
    f.harness.Step();
    const int plain = renderer->CountCalls("SetViewport");
    f.level().SetClearBackBuffer(true);
    renderer->ClearCalls();
    f.harness.Step();
    // The whole-window clear sets and restores one more viewport.
    EXPECT_EQ(renderer->CountCalls("SetViewport"), plain + 2);
}

TEST(LevelTest, ObjectsByNameAcrossLayersAndCleanUpOnce) {
    LevelFixture f;
    Ludora::GameObjectList found;
    f.level().GetGameObjectsByName("crate", found);
    EXPECT_EQ(found.size(), 2u);
    // The list still holds the two crates here. The expected 4 shows that the query replaces its
    // contents, since appending would give 6.
    f.level().GetGameObjects(found);
    EXPECT_EQ(found.size(), 4u);  // three objects and the camera
    // Holds the object past the clean-up so that its destroyed state can still be read. The list
    // now covers all objects, so the first entry need not be one named "crate".
    Ludora::GameObjectPtr crate = found[0];

    // Keeps the level alive through both clean-ups, whatever references the first one drops. The
    // second must be harmless and leave the level marked as cleaned up.
    Core::SmartPointer<Ludora::Level> level(&f.level());
    level->CleanUp();
    EXPECT_TRUE(crate->IsDestroyed());
    EXPECT_EQ(level->GetLayersCount(), 0);
    EXPECT_EQ(f.harness.GetGame().GetSceneGraph()->GetChildCount(), 0);
    level->CleanUp();
    EXPECT_TRUE(level->IsCleanedUp());
}

TEST(LevelTest, JukeBoxIsUpdatedAndReleasedWithTheLevel) {
    LevelFixture f;
    // The test's own reference keeps the jukebox alive after the level lets go, so that its count
    // can still be read at the end.
    Core::SmartPointer<Ludora::JukeBox> jukebox(LUD_NEW Ludora::JukeBox());
    f.level().CreateJukeBox(jukebox.Get());
    EXPECT_EQ(f.level().GetJukeBox(), jukebox.Get());
    const int references = jukebox->GetReferenceCount();
    f.harness.Step(3);
    // Giving the level the jukebox it already has must leave the count unchanged, so that the
    // clean-up below lowers it by exactly one.
    f.level().CreateJukeBox(jukebox.Get());
    EXPECT_EQ(jukebox->GetReferenceCount(), references);
    f.level().CleanUp();
    EXPECT_EQ(f.level().GetJukeBox(), nullptr);
    EXPECT_EQ(jukebox->GetReferenceCount(), references - 1);
}

TEST(LevelTest, LayerStoredFormRoundTrips) {
    LevelFixture f;
    Ludora::Layer& layer = *f.level().GetLayer(0);
    layer.SetName("front");
    layer.SetRotation(15.0f);
    Core::MemoryFile out;
    out.WriteObject(&layer);

    Core::MemoryFile in(out.GetData(), out.GetSize());
    // The reader creates the object from the stored form and returns it as the base type, hence
    // the cast below. The truncation test instead loads into a layer that already exists.
    Core::SmartPointer<Core::Object> object(in.ReadObject());
    ASSERT_FALSE(in.Failed());
    // Loading must consume exactly the bytes that saving wrote, or whatever is stored after a
    // layer would be read from the wrong offset.
    EXPECT_EQ(in.Remaining(), 0);
    auto* copy = dynamic_cast<Ludora::Layer*>(object.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "front");
    EXPECT_EQ(copy->GetRotation(), 15.0f);
    EXPECT_EQ(copy->GetCollisionId(), layer.GetCollisionId());
    Ludora::GameObjectList objects, original;
    copy->GetGameObjects(objects);
    layer.GetGameObjects(original);
    // Stops the test on a mismatch, because the loop indexes both lists together. Comparing entry
    // by entry also checks that the order is kept.
    ASSERT_EQ(objects.size(), original.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->GetID(), original[i]->GetID());
        EXPECT_EQ(objects[i]->GetName(), original[i]->GetName());
        EXPECT_EQ(objects[i]->GetPosition(), original[i]->GetPosition());
        // Objects come back in the loaded layer, the loaded layer's group holding their nodes.
        EXPECT_EQ(objects[i]->GetLayer(), copy);
    }
    copy->GetGameObjectsByName("crate", objects);
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_EQ(copy->GetNode()->GetChildCount(), static_cast<int32_t>(original.size()));
}

TEST(LevelTest, TruncatedLayerStoredFormLoadsNothing) {
    LevelFixture f;
    Core::MemoryFile out;
    f.level().GetLayer(0)->Save(out);
    // For a form of 200 bytes the cuts are 1, 10, 100 and 199. The last lacks a single byte, so a
    // load that filled in the layer while reading would be caught there.
    for (int32_t cut : {1, 10, out.GetSize() / 2, out.GetSize() - 1}) {
        Core::SmartPointer<Ludora::Layer> target(LUD_NEW Ludora::Layer());
        Core::MemoryFile in(out.GetData(), cut);
        target->Load(in);
        EXPECT_TRUE(in.Failed()) << cut;
        EXPECT_EQ(target->GetName(), "") << cut;
        EXPECT_EQ(target->GetGameObjectsCount(), 0) << cut;
    }
}

}  // namespace

namespace {

// Runs the text with the level as the global "level" and returns the error message, or an empty
// string on success. It uses the current script engine's state, so an engine must exist, and
// globals stay set from one call to the next.
std::string RunLevelScript(Ludora::Level& level, const char* text) {
    lua_State* state = ScriptEngine::GetInstance()->GetState();
    level.PushToLua(state);
    lua_setglobal(state, "level");
    // A load error and a run error both leave their message on top of the stack, so one branch
    // handles both.
    if (LoadScriptText(state, text, std::strlen(text), "test") != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        // An error value that is not a string or number converts to null, hence the fallback. The
        // text is copied before the pop because Lua owns it only while the value is on the stack.
        std::string message = lua_tostring(state, -1) ? lua_tostring(state, -1) : "?";
        lua_pop(state, 1);
        return message;
    }
    return std::string();
}

TEST(LevelScriptTest, LevelAndViewportMethods) {
    ScriptEngine engine{ScriptEngineSettings()};
    LevelFixture f;
    // A failed assert comes back as a message, so the empty result means that all of them held.
    // The width of -3 becomes 0, and positions are cut towards zero: 7.9 gives 7 and -2.5 gives
    // -2, where rounding down would give -3.
    EXPECT_EQ(RunLevelScript(f.level(),
                             "assert(level:GetName() == 'lvl') assert(level:GetLayersCount() == 2)"
                             " assert(level:GetLayer(1) ~= nil) assert(level:GetLayer('layer1') ~= nil)"
                             " assert(level:GetLayer(2) == nil) assert(level:GetLayer('nope') == nil)"
                             " assert(#level:GetGameObjects() == 4) assert(#level:GetGameObjects('crate') == 2)"
                             " assert(#level:GetGameObjectsByName('star') == 1)"
                             " level:SetClearBackBuffer(true) assert(level:GetClearBackBuffer())"
                             " local v = level:GetViewport(0) assert(level:GetViewport(1.5) == nil)"
                             " v:Set(1, 2, -3, 4) local x, y, w, h = v:Get()"
                             " assert(x == 1 and y == 2 and w == 0 and h == 4)"
                             " v:SetPosition(7.9, -2.5) assert(v:GetPositionX() == 7 and v:GetPositionY() == -2)"
                             " v:SetWidth(640) assert(v:GetWidth() == 640)"
                             " v:SetName('main') assert(level:GetViewport('main') ~= nil)"
                             " v:SetBackground('..') assert(v:GetBackground() == '')"
                             " v:SetCamera(level) assert(v:GetCamera() ~= nil)"),
              "");
    EXPECT_TRUE(f.level().GetClearBackBuffer());
    Ludora::Viewport* viewport = f.level().GetViewport(0);
    EXPECT_EQ(viewport->GetWidth(), 640);
    // The height is still the 4 from the script's Set call, as SetWidth changes the width alone.
    EXPECT_EQ(viewport->GetHeight(), 4);
    EXPECT_NE(viewport->GetCamera(), nullptr);
}

// The level's script methods reach its own script: "SetScript" takes bare names only, "RunScript"
// starts the script with the level as "self", "ObjectFunction" calls into it, and
// "AddManagedObject" takes an object made for the script, which the script then sees by name and
// the level releases at its clean-up.
TEST(LevelScriptTest, ScriptMethodsReachTheLevelsOwnScript) {
    const std::string folder = CoreTesting::MakeTemporaryFolder("lud-level-script").string();
    std::ofstream(folder + "/level.lua") << "function Constructor() made = (made or 0) + 1 end\n"
                                            "function Twice(x) return 2 * x, self:GetName() end\n"
                                            "function HasHelper() return helper ~= nil end\n";
    LevelFixture f;
    // Scripts come from this test's folder from here on.
    ScriptEngineSettings settings;
    settings.scriptsFolder = Core::String(folder) + "\\";
    ScriptEngine engine(std::move(settings));
    // Reports its own destruction through the flag, which must therefore outlive the object.
    struct Watched : Ludora::GameObject {
        explicit Watched(bool* gone) : gone(gone) {}
        ~Watched() override { *gone = true; }
        bool* gone;
    };
    bool gone = false;
    lua_State* state = engine.GetState();
    auto* made = LUD_NEW Watched(&gone);
    made->PushToLua(state);
    // Acts on the object on top of the stack, so it has to come before lua_setglobal, which pops
    // it.
    HoldForScript(state, -1);
    lua_setglobal(state, "madeForTheScript");
    EXPECT_EQ(RunLevelScript(f.level(), "level:SetScript('../level.lua') level:RunScript()"), "");
    EXPECT_EQ(f.level().GetScript(), nullptr) << "the path was refused, so nothing ran";
    // The number after the function name is how many results to return, and the arguments follow
    // it: 'Twice' with 21 gives 42 and the level's name. Adding a layer as a managed object raises
    // no error but adds nothing, so the count below is 1.
    EXPECT_EQ(RunLevelScript(f.level(),
                             "level:SetScript('level.lua') level:RunScript()"
                             " local twice, name = level:ObjectFunction('Twice', 2, 21)"
                             " assert(twice == 42 and name == 'lvl')"
                             " assert(level:ObjectFunction('HasHelper', 1) == false)"
                             " level:AddManagedObject(madeForTheScript, 'helper')"
                             " level:AddManagedObject(level:GetLayer(0), 'layer')"
                             " assert(level:ObjectFunction('HasHelper', 1) == true)"),
              "");
    ASSERT_NE(f.level().GetScript(), nullptr);
    EXPECT_EQ(f.level().GetManagedObjects().size(), 1u);
    lua_pushnil(state);
    lua_setglobal(state, "madeForTheScript");
    // With the global cleared, a full collection would free the object if nothing else held it.
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_FALSE(gone);
    EXPECT_EQ(made->GetReferenceCount(), 2) << "the level's, and the script global's holder";
    // The level lets go at its clean-up, and its script with it.
    f.harness.GetGame().Shutdown();
    // The script's holder lets go only when it is collected, so the object is gone after this pass
    // and not necessarily straight after the shutdown.
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_TRUE(gone);
    std::filesystem::remove_all(folder);
}

}  // namespace
