// Layers and game objects inside the running game: pending lists, tick order, lifetimes, removal,
// static collision from files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "core/Core_File.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_Circle.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Line.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::HarnessOptions;
using Ludora::Testing::OneLevelFactory;
using Log = std::vector<std::string>;

// Writes "start X", "tick X", "end X", "removed X" to a shared log.
class Logged : public Ludora::GameObject {
public:
    Logged(Log* log, const char* tag) : m_log(log), m_tag(tag) {}
    void OnStart() override { Write("start"); }
    void Update(float) override { Write("tick"); }
    void OnEnd() override { Write("end"); }
    void OnRemoved() override {
        if (!IsRemoved()) Write("removed");
        GameObject::OnRemoved();
    }

private:
    void Write(const char* what) { m_log->push_back(std::string(what) + " " + m_tag); }
    Log* m_log;
    std::string m_tag;
};

// One level with one layer (and the camera in it); the tests add objects between steps.
struct LayerFixture {
    explicit LayerFixture(float dt = 1.0f / 60.0f) : harness(OneLevelFactory("one"), Options(dt)) { harness.Step(2); }
    static HarnessOptions Options(float dt) {
        HarnessOptions options;
        options.dt = dt;
        return options;
    }
    Ludora::Layer& layer() const { return *harness.GetLevel()->GetLayer(0); }
    Collision2D::CollisionLayer& collision() const {
        return *harness.GetGame().GetCollisionEngine()->GetLayer(layer().GetCollisionId());
    }
    // Declared first: the objects still write to it while the harness shuts the game down.
    Log log;
    GameHarness harness;
};

// The layer's group scales its objects, then turns them, then sets them at its depth: read through
// the matrix the setters build, with a scale that differs on the two axes, so that an order that
// turns first or scales last is seen.
TEST(LayerTest, GroupScalesThenTurnsThenLiesAtItsDepth) {
    LayerFixture f;
    f.layer().SetScale(2.0f, 3.0f);
    f.layer().SetRotation(90.0f);
    f.layer().SetZOrder(-4.0f);
    const Math::Matrix4& m = f.layer().GetNode()->GetTransformation();
    const struct {
        Math::Vector3D local, placed;
    } points[] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, -4.0f}},
        {{0.0f, 1.0f, 0.0f}, {-3.0f, 0.0f, -4.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -3.0f}},
    };
    for (const auto& p : points) {
        const Math::Vector3D placed = m * p.local;
        EXPECT_NEAR(placed.x, p.placed.x, 1e-5f) << p.local.x << "," << p.local.y << "," << p.local.z;
        EXPECT_NEAR(placed.y, p.placed.y, 1e-5f) << p.local.x << "," << p.local.y << "," << p.local.z;
        EXPECT_NEAR(placed.z, p.placed.z, 1e-5f) << p.local.x << "," << p.local.y << "," << p.local.z;
    }
}

TEST(LayerTest, TickOrderFollowsCreationNotAddition) {
    LayerFixture f;
    Core::SmartPointer<Logged> a(LUD_NEW Logged(&f.log, "A"));
    Core::SmartPointer<Logged> b(LUD_NEW Logged(&f.log, "B"));
    Core::SmartPointer<Logged> c(LUD_NEW Logged(&f.log, "C"));
    f.layer().AddGameObject(c.Get());
    f.layer().AddGameObject(a.Get());
    f.layer().AddGameObject(b.Get());
    f.harness.Step();
    // Started in the order given, ticked in id order, in the same update.
    EXPECT_EQ(f.log, (Log{"start C", "start A", "start B", "tick A", "tick B", "tick C"}));
}

TEST(LayerTest, AddingTwiceIsRefusedAndPendingObjectsAreNotCounted) {
    LayerFixture f;
    Core::SmartPointer<Logged> a(LUD_NEW Logged(&f.log, "A"));
    const int32_t before = f.layer().GetGameObjectsCount();
    f.layer().AddGameObject(a.Get());
    f.layer().AddGameObject(a.Get());
    EXPECT_EQ(f.layer().GetGameObjectsCount(), before);
    EXPECT_EQ(f.layer().GetPendingAdditionsCount(), 1);
    f.harness.Step();
    EXPECT_EQ(f.layer().GetGameObjectsCount(), before + 1);
    EXPECT_EQ(f.log, (Log{"start A", "tick A"}));
}

TEST(LayerTest, RemovalPaths) {
    struct Case {
        const char* what;
        void (*remove)(Ludora::Layer&, Ludora::GameObject&);
        Log expected;
    } cases[] = {
        {"added and removed in one frame", [](Ludora::Layer& l, Ludora::GameObject& o) { l.RemoveGameObject(&o); },
         {"start A", "end A", "removed A"}},
        {"remove then destroy", [](Ludora::Layer& l, Ludora::GameObject& o) { l.RemoveGameObject(&o), o.Destroy(); },
         {"start A", "end A", "removed A"}},
        {"destroy twice", [](Ludora::Layer&, Ludora::GameObject& o) { o.Destroy(), o.Destroy(); },
         {"start A", "end A", "removed A"}},
        {"two removals", [](Ludora::Layer& l, Ludora::GameObject& o) { l.RemoveGameObject(&o), l.RemoveGameObject(&o); },
         {"start A", "end A", "removed A"}},
    };
    for (const Case& c : cases) {
        LayerFixture f;
        Core::SmartPointer<Logged> a(LUD_NEW Logged(&f.log, "A"));
        f.layer().AddGameObject(a.Get());
        c.remove(f.layer(), *a);
        f.harness.Step(3);
        EXPECT_EQ(f.log, c.expected) << c.what;
        EXPECT_TRUE(a->IsDestroyed()) << c.what;
        EXPECT_EQ(a->GetLayer(), nullptr) << c.what;
        // A removed object cannot be removed or added again.
        f.layer().RemoveGameObject(a.Get());
        f.layer().AddGameObject(a.Get());
        f.harness.Step();
        EXPECT_EQ(f.log, c.expected) << c.what;
    }
}

// The tick and the passes after it see the objects the last update left: one removed after it
// ticked ticks no more, one added later ticks in its place in id order.
TEST(LayerTest, TicksFollowTheObjectsTheUpdatesLeave) {
    LayerFixture f;
    Core::SmartPointer<Logged> a(LUD_NEW Logged(&f.log, "A"));
    Core::SmartPointer<Logged> b(LUD_NEW Logged(&f.log, "B"));
    Core::SmartPointer<Logged> c(LUD_NEW Logged(&f.log, "C"));
    f.layer().AddGameObject(b.Get());
    f.layer().AddGameObject(c.Get());
    f.harness.Step();
    f.layer().RemoveGameObject(b.Get());
    f.harness.Step();
    f.layer().AddGameObject(a.Get());
    f.harness.Step();
    EXPECT_EQ(f.log, (Log{"start B", "start C", "tick B", "tick C", "end B", "removed B", "tick C", "start A",
                          "tick A", "tick C"}));
}

TEST(LayerTest, RemovalFromAnotherLayerIsRefused) {
    LayerFixture f;
    Core::SmartPointer<Ludora::Layer> other(LUD_NEW Ludora::Layer(5.0f));
    Core::SmartPointer<Logged> a(LUD_NEW Logged(&f.log, "A"));
    f.layer().AddGameObject(a.Get());
    f.harness.Step();
    other->RemoveGameObject(a.Get());
    EXPECT_EQ(other->GetPendingRemovalsCount(), 0);
    f.harness.Step();
    EXPECT_EQ(f.log, (Log{"start A", "tick A", "tick A"}));
}

TEST(LayerTest, LifetimeOfTwoSecondsAtHalfSecondStepsEndsInTheFifthTick) {
    LayerFixture f(0.5f);
    Core::SmartPointer<Logged> a(LUD_NEW Logged(&f.log, "A"));
    a->SetLifeTime(2.0f);
    f.layer().AddGameObject(a.Get());
    f.harness.Step(4);
    EXPECT_EQ(a->GetAge(), 2.0f);
    EXPECT_FALSE(a->IsDestroyRequested());
    f.harness.Step();
    EXPECT_EQ(a->GetAge(), 2.5f);
    EXPECT_TRUE(a->IsDestroyRequested());
    EXPECT_EQ(f.log, (Log{"start A", "tick A", "tick A", "tick A", "tick A"}));
    f.harness.Step();
    EXPECT_EQ(f.log.back(), "removed A");

    // No lifetime: the object never ages.
    Core::SmartPointer<Logged> b(LUD_NEW Logged(&f.log, "B"));
    b->SetLifeTime(-1.0f);
    f.layer().AddGameObject(b.Get());
    f.harness.Step(10);
    EXPECT_EQ(b->GetAge(), 0.0f);
    EXPECT_FALSE(b->IsDestroyRequested());
}

TEST(LayerTest, StartHookAddingAnObjectStartsAndTicksItInTheSameUpdate) {
    // Adds B to its own layer when it starts.
    struct Spawner : Logged {
        Spawner(Log* log, Ludora::GameObject* child) : Logged(log, "A"), m_child(child) {}
        void OnStart() override {
            Logged::OnStart();
            GetLayer()->AddGameObject(m_child);
        }
        Ludora::GameObject* m_child;
    };
    LayerFixture f;
    Core::SmartPointer<Logged> b(LUD_NEW Logged(&f.log, "B"));
    Core::SmartPointer<Spawner> a(LUD_NEW Spawner(&f.log, b.Get()));
    f.layer().AddGameObject(a.Get());
    f.harness.Step();
    EXPECT_EQ(f.log, (Log{"start A", "start B", "tick B", "tick A"}));
}

TEST(LayerTest, RenamingMovesTheObjectInTheNameIndex) {
    LayerFixture f;
    Core::SmartPointer<Ludora::GameObject> a(LUD_NEW Ludora::GameObject());
    a->SetName("old");
    f.layer().AddGameObject(a.Get());
    f.harness.Step();
    a->SetName("new");
    Ludora::GameObjectList found;
    f.layer().GetGameObjectsByName("old", found);
    EXPECT_TRUE(found.empty());
    f.layer().GetGameObjectsByName("new", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Get(), a.Get());
    Ludora::GameObject::GetGameObjectsByName("new", found);
    EXPECT_EQ(found.size(), 1u);
    // The in-place view: a name whose last object left reads as absent, not as an empty list.
    EXPECT_EQ(f.layer().FindGameObjectsByName("old"), nullptr);
    const Ludora::GameObjectList* named = f.layer().FindGameObjectsByName("new");
    ASSERT_NE(named, nullptr);
    ASSERT_EQ(named->size(), 1u);
    EXPECT_EQ((*named)[0].Get(), a.Get());
}

TEST(LayerTest, RemovedObjectLosesItsCollisionId) {
    LayerFixture f;
    Core::SmartPointer<Ludora::GameObject> a(LUD_NEW Ludora::GameObject());
    const uint32_t id = a->AddCollision(new Collision2D::DynamicObject(), f.layer().GetCollisionId());
    ASSERT_NE(id, 0u);
    f.layer().AddGameObject(a.Get());
    f.harness.Step();
    a->Destroy();
    f.harness.Step();
    EXPECT_EQ(a->GetCollisionId(), 0u);
    EXPECT_EQ(f.harness.GetGame().GetCollisionEngine()->GetDynamicObject(id), nullptr);

    // The slot is reused by the next object; the removed one cannot move it any more.
    Core::SmartPointer<Ludora::GameObject> b(LUD_NEW Ludora::GameObject());
    b->SetPosition(Math::Point2D(5.0f, 5.0f));
    const uint32_t reused = b->AddCollision(new Collision2D::DynamicObject(), f.layer().GetCollisionId());
    EXPECT_EQ(reused, id);
    a->SetPosition(Math::Point2D(500.0f, 500.0f));
    Collision2D::DynamicObject* object = f.harness.GetGame().GetCollisionEngine()->GetDynamicObject(reused);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetStoredPosition(), Math::Point2D(5.0f, 5.0f));
}

// Writes a static-collision file into the folder and returns its path.
std::string WriteFile(const CoreTesting::TemporaryFolder& folder, const char* name, const char* text) {
    const std::string path = folder.File(name);
    FILE* out = std::fopen(path.c_str(), "w");
    if (out) {
        std::fputs(text, out);
        std::fclose(out);
    }
    return path;
}

TEST(LayerTest, StaticCollisionFileFillsTheCollisionLayer) {
    LayerFixture f;
    const CoreTesting::TemporaryFolder folder("lud-layer");
    const int32_t segmentsBefore = f.collision().GetLineSegmentsNumber();
    const int32_t circlesBefore = f.collision().GetCirclesNumber();
    f.layer().ReadInformation_StaticCollision(
        WriteFile(folder, "layer_one.txt", "Segments 2\n10,20,30,40,7,5\n0;0;1;1;257;6\nCircles 1\n50 , 60 , 10 , 0 , 2\n").c_str());
    ASSERT_EQ(f.collision().GetLineSegmentsNumber(), segmentsBefore + 2);
    ASSERT_EQ(f.collision().GetCirclesNumber(), circlesBefore + 1);
    const Collision2D::StaticCollisionLineSegment* first = f.collision().GetStaticLineSegment(segmentsBefore == 0 ? 1 : segmentsBefore);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetShape(), nullptr);
    EXPECT_EQ(first->GetShape()->a, Math::Point2D(10.0f, 20.0f));
    EXPECT_EQ(first->GetShape()->b, Math::Point2D(30.0f, 40.0f));
    EXPECT_EQ(first->GetZ_Collision(), 7);
    EXPECT_EQ(first->GetUserId(), 5u);
    const Collision2D::StaticCollisionLineSegment* second =
        f.collision().GetStaticLineSegment((segmentsBefore == 0 ? 1 : segmentsBefore) + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetZ_Collision(), 1);

    // A count of 3 with two complete records: two more segments, and no circles.
    f.layer().ReadInformation_StaticCollision(
        WriteFile(folder, "layer_two.txt", "S 3\n1,1,2,2,0,1\n3,3,4,4,0,2\nC 1\n5,5,1,0,3\n").c_str());
    EXPECT_EQ(f.collision().GetLineSegmentsNumber(), segmentsBefore + 4);
    EXPECT_EQ(f.collision().GetCirclesNumber(), circlesBefore + 1);

    // A missing file adds nothing.
    f.layer().ReadInformation_StaticCollision("no such folder\\level0_layer0.txt");
    EXPECT_EQ(f.collision().GetLineSegmentsNumber(), segmentsBefore + 4);
}

}  // namespace

namespace {

const ScriptMethod<Ludora::GameObject> kNoMethods[] = {{nullptr, nullptr}};

// Runs a chunk with the layer as the global "layer" and the object as "object".
std::string RunLayerScript(Ludora::Layer& layer, Ludora::GameObject* object, const char* text) {
    lua_State* state = ScriptEngine::GetInstance()->GetState();
    layer.PushToLua(state);
    lua_setglobal(state, "layer");
    if (object) {
        object->PushToLua(state);
        lua_setglobal(state, "object");
    }
    if (LoadScriptText(state, text, std::strlen(text), "test") != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        std::string message = lua_tostring(state, -1) ? lua_tostring(state, -1) : "?";
        lua_pop(state, 1);
        return message;
    }
    return std::string();
}

TEST(LayerScriptTest, MethodsFromScripts) {
    ScriptEngine engine{ScriptEngineSettings()};
    // The game-object class itself is registered by its own methods; an empty table stands in.
    RegisterScriptClass(engine.GetState(), "GameObject", kNoMethods);
    LayerFixture f;
    Core::SmartPointer<Logged> a(LUD_NEW Logged(&f.log, "A"));
    const int32_t segments = f.collision().GetLineSegmentsNumber();
    const int32_t circles = f.collision().GetCirclesNumber();
    EXPECT_EQ(RunLayerScript(f.layer(), a.Get(),
                             "layer:SetName('front') assert(layer:GetName() == 'front')"
                             " layer:AddGameObject(object) assert(layer:GetGameObjectsCount() == 1)"
                             " layer:AddCollisionData({X = 1, Y = 2}, {X = 3, Y = 4}, 257, 9)"
                             " layer:AddCollisionData({X = 5, Y = 6}, 7, 3)"
                             // A z that is not a number collides on layer 0, like 0.
                             " layer:AddCollisionData({X = 1, Y = 2}, {X = 3, Y = 4}, 0/0, 10)"
                             " layer:AddCollisionData(5, 7, 3)"
                             " layer:AddCollisionData({X = 5, Y = 6})"
                             " layer:SetVisibleLayerPartition(true) assert(layer:GetVisibleLayerPartition())"
                             " assert(not layer:GetVisibleCollisionData())"),
              "");
    EXPECT_EQ(f.layer().GetName(), "front");
    ASSERT_EQ(f.collision().GetLineSegmentsNumber(), segments + 2);
    ASSERT_EQ(f.collision().GetCirclesNumber(), circles + 1);
    const Collision2D::StaticCollisionLineSegment* segment = f.collision().GetStaticLineSegment(segments);
    EXPECT_EQ(segment->GetZ_Collision(), 1);
    EXPECT_EQ(segment->GetUserId(), 9u);
    EXPECT_EQ(f.collision().GetStaticLineSegment(segments + 1)->GetZ_Collision(), 0);
    EXPECT_EQ(f.collision().GetStaticCircle(circles)->GetShape()->radius, 7.0f);
    f.harness.Step();
    EXPECT_EQ(f.log, (Log{"start A", "tick A"}));
    EXPECT_EQ(RunLayerScript(f.layer(), nullptr, "assert(layer:GetGameObjectsCount() == 2)"
                                                 " local all = layer:GetGameObjects() assert(#all == 2)"
                                                 " layer:RemoveGameObject(all[2])"),
              "");
    f.harness.Step();
    EXPECT_EQ(f.log.back(), "removed A");
}

// The layer shows its static segments and circles as line and circle objects of its own in the
// collision-data colour: one set however often it is switched on, nothing once switched off. The
// shown objects are stored as ordinary objects of the layer, so after a load the same holds.
TEST(LayerTest, CollisionDataDisplayShowsOneSetAndGoesWhenSwitchedOff) {
    LayerFixture f;
    const Math::Color red(1.0f, 0.0f, 0.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 1.0f);
    f.layer().AddStaticLineSegment(Math::Point2D(0.0f, 0.0f), Math::Point2D(100.0f, 0.0f), 0, 1);
    f.layer().AddStaticLineSegment(Math::Point2D(100.0f, 0.0f), Math::Point2D(150.0f, 40.0f), 0, 2);
    f.layer().AddStaticCircle(Math::Point2D(50.0f, 80.0f), 12.0f, 0, 3);
    const auto shown = [&f] {
        Ludora::GameObjectList objects;
        f.layer().GetGameObjectsByName(Ludora::Layer::kCollisionDataName, objects);
        return objects;
    };
    const auto expectOneSet = [&](const Math::Color& color) {
        ASSERT_EQ(shown().size(), 3u);
        const auto& lines = f.layer().GetCollisionDataLines();
        const auto& circles = f.layer().GetCollisionDataCircles();
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(lines[0]->GetPointA().x, 0.0f);
        EXPECT_EQ(lines[0]->GetPointB().x, 100.0f);
        EXPECT_EQ(lines[1]->GetPointB().x, 150.0f);
        EXPECT_EQ(lines[1]->GetPointB().y, 40.0f);
        EXPECT_EQ(circles[0]->GetRadius(), 12.0f);
        EXPECT_EQ(circles[0]->GetPosition().y, 80.0f);
        for (const Ludora::GameObjectPtr& object : shown()) {
            EXPECT_EQ(object->GetModulationColor(), color);
            EXPECT_EQ(object->GetLayer(), &f.layer());
        }
    };
    f.layer().SetCollisionDataColor(red);
    f.layer().SetVisibleCollisionData(true);
    f.layer().SetVisibleCollisionData(true);
    f.harness.Step();
    expectOneSet(red);
    f.layer().SetCollisionDataColor(green);
    expectOneSet(green);

    Core::MemoryFile out;
    f.harness.GetGame().Save(out);
    f.layer().SetVisibleCollisionData(false);
    f.harness.Step();
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(f.layer().GetCollisionDataLines().empty());

    ASSERT_TRUE(f.harness.GetGame().LoadSavedGame(out.GetData(), out.GetSize()));
    f.harness.Step();
    EXPECT_TRUE(f.layer().GetVisibleCollisionData());
    expectOneSet(green);
    f.layer().SetVisibleCollisionData(true);
    f.harness.Step();
    expectOneSet(green);
    f.layer().SetVisibleCollisionData(false);
    f.harness.Step();
    EXPECT_TRUE(shown().empty());
    // Switched on again, it shows the shapes afresh.
    f.layer().SetVisibleCollisionData(true);
    f.harness.Step();
    expectOneSet(green);
}

}  // namespace
