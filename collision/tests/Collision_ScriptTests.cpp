/*
 * Runs small Lua chunks against the collision classes to check what scripts see of them and what
 * script writes change in C++. A fresh Lua state is made for each test, filled with the creator
 * functions and then with the registered classes. C++ values reach a chunk as globals, and its
 * answer comes back as a number in the global "out", so the checks often pack several values into
 * one sum. Record pushers build tables from a record, while bound objects are reached in place.
 */
#include <gtest/gtest.h>

#include <functional>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "collision/Collision_Records.h"
#include "collision/Collision_Rect.h"

namespace Collision2D {
namespace {

// The creator globals belong to the scripts; these stand in for them.
const char kGlobals[] = R"(
function CreatePoint() return { kind = "point" } end
function CreateVector() return { kind = "vector" } end
function CreateBRECT_C() return { kind = "BRECT_C" } end
function CreateLNS_C() return { kind = "LNS_C" } end
function CreateCIR_C() return { kind = "CIR_C" } end
function CreateDGEO_C() return { kind = "DGEO_C" } end
function CreateTMAP_C() return { kind = "TMAP_C" } end
function CreateTMAP_DATA() return {} end
function CreateTMAP_DATA_BASE() return {} end
function CreateArrayTable(t, a, b, c, d) t[1] = a; t[2] = b; t[3] = c; t[4] = d end
function CreateArrayTableVar(t, ...) for i, v in ipairs({...}) do t[i] = v end end
)";

// Owns the Lua state. The creators are defined in SetUp, before a test body can push a record,
// because the pushers build their tables through them.
class ScriptFormTest : public testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        ASSERT_EQ(luaL_dostring(L, kGlobals), 0);
        RegisterLudRectScriptClass(L);
    }
    // The locals of a test body are destroyed before this runs, so globals may still name bound
    // objects that are gone. Nothing run by closing the state may reach into them.
    void TearDown() override { lua_close(L); }
    // Runs `code` with the value at `index` as the global "r" and returns the global "out".
    double Eval(int index, const char* code) {
        // Pushing a copy lets the index be relative, such as -1, and leaves the original in its
        // place; lua_setglobal then pops the copy, so the stack ends at the height it started
        // with.
        lua_pushvalue(L, index);
        lua_setglobal(L, "r");
        EXPECT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1);
        // "out" outlives a chunk, and lua_tonumber turns nil into 0. A chunk that doesn't set it
        // returns the value of an earlier one, so chunks that only write set it to 0.
        lua_getglobal(L, "out");
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    lua_State* L = nullptr;
};

TEST_F(ScriptFormTest, RecordPushersBuildTablesThroughTheScriptCreators) {
    // A null record pushes nothing, and -1 stands in for the stack index.
    EXPECT_EQ(PushDGEO_C(L, nullptr), -1);
    EXPECT_EQ(lua_gettop(L), 0);

    DGEO_C record;
    record.id = 9537;
    const int t = PushDGEO_C(L, &record);
    // The pusher returns the absolute index of its table, so t stays valid while more tables are
    // pushed above it.
    EXPECT_EQ(lua_gettop(L), t);
    // Both arrays come out at full length although no entry is in use: 5 + 10 * 5 = 55. A script
    // must go by the current numbers, which are 0 here, and not by the array length.
    EXPECT_EQ(Eval(t, "out = #r.lineSegments + 10 * #r.circles"), 55);
    EXPECT_EQ(Eval(t, "out = r.currentLineSegmentsNumber + r.currentCirclesNumber"), 0);
    EXPECT_EQ(Eval(t, "out = r.id"), 9537);
    EXPECT_EQ(Eval(t, "out = (r.kind == 'DGEO_C' and r.lineSegments[5].kind == 'LNS_C') and 1 or 0"), 1);

    LNS_C lns;
    // C++ index 1 becomes Lua index 2, so the point (4, 1) is read back as 4 + 10 * 1 = 14.
    lns.contactPoint[1] = Math::Point2D(4, 1);
    lns.myLineSegmentUserId[2] = 6;
    lns.numberOfIntersectedPoints = 2;
    const int l = PushLNS_C(L, &lns);
    EXPECT_EQ(Eval(l, "out = r.contactPoint[2].X + 10 * r.contactPoint[2].Y"), 14);
    EXPECT_EQ(Eval(l, "out = r.myLineSegmentUserId[3]"), 6);
    EXPECT_EQ(Eval(l, "out = r.myCircleUserId[1]"), kUnsetUserId);
    EXPECT_EQ(Eval(l, "out = r.numberOfIntersectedPoints"), 2);

    BRECT_C brect;
    brect.rectangleIntersection = LudRect(5, 1, 3, 2);
    const int b = PushBRECT_C(L, &brect);
    EXPECT_EQ(Eval(b, "out = r.rectangleIntersection.top + r.rectangleIntersection.bottom"), 7);

    TMAP_C tmap;
    const int m = PushTMAP_C(L, &tmap);
    EXPECT_EQ(Eval(m, "out = #r.newEntries + #r.staticEntries"), 40);
}

// A script that reads a spare record of a cleared container, or a spare sub-record in it, meets what
// the clear left: the own-shape ids unset and no contact points or sub-records.
TEST_F(ScriptFormTest, ATablePushedOfASpareRecordHoldsWhatTheClearLeft) {
    CollisionResults r;
    // Two rounds fill two records of each kind, so the ones read at index 1 held data before the
    // clear. With one round they would be untouched, and the test would pass without a working
    // clear.
    for (int i = 0; i < 2; ++i) {
        DGEO_C& g = r.CurrentDGEO();
        g.CurrentLineSegment().myLineSegmentUserId[0] = 8;
        g.NextLineSegment();
        r.NextDGEO();
        LNS_C& s = r.CurrentLNS();
        s.myCircleUserId[1] = 7;
        s.numberOfIntersectedPoints = 2;
        r.NextLNS();
    }
    r.Clear();
    const int g = PushDGEO_C(L, &r.GetDGEO(1));
    EXPECT_EQ(Eval(g, "out = r.currentLineSegmentsNumber"), 0);
    EXPECT_EQ(Eval(g, "out = r.lineSegments[1].myLineSegmentUserId[1]"), kUnsetUserId);
    const int l = PushLNS_C(L, &r.GetLNS(1));
    EXPECT_EQ(Eval(l, "out = r.myCircleUserId[2]"), kUnsetUserId);
    EXPECT_EQ(Eval(l, "out = r.numberOfIntersectedPoints"), 0);
}

TEST_F(ScriptFormTest, LudRectUserdataReadsAndWritesTheRectangleInPlace) {
    LudRect rect(10, -4, 6, -2);
    // This binds the rectangle itself, so the script's write to right shows up in rect.
    rect.PushToLua(L);
    EXPECT_EQ(Eval(-1, "out = r.top + r.left"), 6);
    Eval(-1, "r.right = 9; out = 0");
    EXPECT_EQ(rect.right, 9.0f);
    // The copy is detached: the script sets its bottom to -7 while rect keeps -2.
    PushLudRectCopy(L, rect);
    Eval(-1, "r.bottom = -7; out = 0");
    EXPECT_EQ(rect.bottom, -2.0f);
    EXPECT_EQ(Eval(-1, "out = r.bottom"), -7);
    EXPECT_EQ(Eval(-1, "out = r.nothing == nil and 1 or 0"), 1);
}

}  // namespace
}  // namespace Collision2D

#include "collision/Collision_Engine.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/tests/Collision_TestActors.h"
#include "math/Math_ShapesScript.h"

namespace Collision2D {
namespace {

// Adds the collision and shape classes to the state. The base SetUp has to run first, since it
// creates L.
class ScriptMethodTest : public ScriptFormTest {
protected:
    void SetUp() override {
        ScriptFormTest::SetUp();
        RegisterCollisionScriptClasses(L);
        Math::RegisterShapeScriptClasses(L);
    }
    // Names the value on top of the stack and pops it, so it belongs directly after a push.
    void Global(const char* name) { lua_setglobal(L, name); }
    double Run(const char* code) {
        EXPECT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1);
        lua_getglobal(L, "out");
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
};

TEST_F(ScriptMethodTest, DynamicObjectMethodsActOnTheBoundObject) {
    auto box = Testing::MakeBoxActor(10);
    DynamicObject o;
    o.PushToLua(L);
    Global("o");
    box->actor.PushToLua(L);
    Global("actor");
    Run("o:SetZCollision(255); o:SetCanCollid(3, true); o:SetPosition({X = 10, Y = 20}); o:SetZCollision()");
    EXPECT_EQ(o.zCollision, 254);
    EXPECT_TRUE(o.GetCanCollid(3));
    EXPECT_EQ(o.GetStoredPosition(), Math::Point2D(10, 20));
    EXPECT_EQ(Run("out = o:GetCanCollid(3) and 1 or 0"), 1);
    EXPECT_EQ(Run("out = #o:GetLineSegments()"), 0);
    Run("o:AddCollisionData(actor); o:SetCollisionType(true); o:SetCollisionThickness(4)");
    // The current shapes exist only after an update. Both lists then hold 4 segments, giving 4 +
    // 10 * 4 = 44. They are in world coordinates: with the object at x = 10, the left edge is at 0
    // and the first segment starts at 20.
    o.Update();
    EXPECT_EQ(o.collisionType, 1);
    EXPECT_EQ(Run("out = #o:GetLineSegments() + 10 * #o:GetCurrentLineSegments()"), 44);
    EXPECT_EQ(Run("out = o:GetCurrentBoundingRectangle().left"), 0);
    EXPECT_EQ(Run("local s = o:GetCurrentLineSegments()[1]; out = s:GetPointA().X"), 20);
    // Each setter sets what it names, its arguments in their order.
    const struct {
        const char* call;
        std::function<bool()> done;
    } setters[] = {
        {"o:SetCurrentCollisionFrame(1, 2, true, false)",
         [&] {
             return o.GetAnimationIndex() == 1 && o.GetFrameIndex() == 2 && o.GetHorizontalFlip() &&
                    !o.GetVerticalFlip();
         }},
        {"o:SetCurrentCollisionFrame(3, 0, false, true)",
         [&] {
             // The flips are the reverse of the first call's, so a binding that ignores them or
             // fixes their values fails one of the two cases.
             return o.GetAnimationIndex() == 3 && o.GetFrameIndex() == 0 && !o.GetHorizontalFlip() &&
                    o.GetVerticalFlip();
         }},
        {"o:SetOrientation(33)", [&] { return o.GetOrientation() == 33.0f; }},
        {"o:SetOldOrientation(-12)", [&] { return o.GetOldOrientation() == -12.0f; }},
        {"o:SetOldPosition({X = -3, Y = 7})", [&] { return o.GetStoredOldPosition() == Math::Point2D(-3, 7); }},
        {"o:SetCollisionThickness(2.5)", [&] { return o.GetCollisionThickness() == 2.5f; }},
        {"o:SetUpdateOnIdle(true)", [&] { return o.GetUpdateOnIdle(); }},
        {"o:SetBoundingRectangleCheckingTileMap(false)", [&] { return !o.GetBoundingRectangleCheckingTileMap(); }},
    };
    for (const auto& setter : setters) {
        Run(setter.call);
        EXPECT_TRUE(setter.done()) << setter.call;
    }
    // A method called on the wrong kind of object is a script error, not a cast.
    EXPECT_NE(luaL_dostring(L, "o.SetZCollision(actor, 3)"), 0);
    // The failed chunk leaves its error message on the stack.
    lua_pop(L, 1);
}

TEST_F(ScriptMethodTest, EngineMethodsDispatchById) {
    CollisionEngine engine;
    engine.Reset();
    engine.AddLayer();
    auto box = Testing::MakeBoxActor(10);
    auto* o = new DynamicObject();
    o->AddCollisionData(&box->actor, 0, 0);
    // z is set before AddObject because the returned id carries it. Setting the object's z to 9
    // later leaves the id as it was, and GetObjectZCollision(id) still gives 3.
    o->SetZCollision(3);
    const uint32_t id = engine.AddObject(o, 0, Math::Point2D(5, 5));
    auto* s = new StaticCollisionLineSegment();
    s->SetShape(Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(9, 0)));
    engine.AddObject(s, 0, Math::Point2D());
    engine.PushToLua(L);
    Global("e");
    lua_pushnumber(L, id);
    Global("id");
    EXPECT_EQ(Run("e:SetMaximumInterpolationValue(1); out = e:GetMaximumInterpolationValue()"), 20);
    EXPECT_EQ(Run("e:SetMaximumInterpolationValue(2); out = e:GetMaximumInterpolationValue()"), 2);
    // The bound is process-wide and the fixture doesn't restore it, so later tests would otherwise
    // run with 2.
    MaximumInterpolationValue = kDefaultMaximumInterpolationValue;
    Run("e:SetObjectZCollision(id, 9)");
    EXPECT_EQ(o->zCollision, 9);
    EXPECT_EQ(Run("out = e:GetObjectZCollision(id)"), 3);
    EXPECT_EQ(Run("e:SetDynamicObjectCanCollid(id, 2, true); out = e:GetDynamicObjectCanCollid(id, 2) and 1 or 0"), 1);
    EXPECT_EQ(Run("out = e:GetDynamicObjectCollisionThickness(12345)"), 0);
    // The number counts the unused slot 0 while the table holds just the one segment: 1 + 10 * 2 =
    // 21.
    EXPECT_EQ(Run("out = #e:GetStaticLineSegments(0) + 10 * e:GetStaticLineSegmentsNumber(0)"), 21);
    EXPECT_EQ(Run("out = e:GetStaticLineSegments(0)[1]:GetLineSegment():GetPointB().X"), 9);
    // A layer that doesn't exist gives no return value at all, not even nil.
    EXPECT_EQ(Run("out = select('#', e:GetStaticCircles(7))"), 0);
    // Locals are destroyed in reverse order, so box would go before engine. Resetting here drops
    // the object while its actor still exists.
    engine.Reset();
}

}  // namespace
}  // namespace Collision2D

namespace Collision2D {
namespace {

TEST_F(ScriptMethodTest, ShapeFieldsReadAndAssignTheShapes) {
    StaticCollisionCircle circle;
    circle.SetShape(Math::Circle2D(Math::Point2D(1, 2), 3));
    circle.SetUserId(5);
    circle.PushToLua(L);
    Global("c");
    EXPECT_EQ(Run("out = c.circle:GetRadius() + 10 * c:GetUserId()"), 53);
    // The field hands out the circle's own shape, not a copy, so a change made through a local
    // variable reaches the C++ object.
    Run("local other = c.circle; other:SetRadius(7); out = 0");
    EXPECT_EQ(circle.GetShape()->radius, 7.0f);
    EXPECT_EQ(Run("out = c.nothing == nil and 1 or 0"), 1);

    CollisionFrame frame;
    frame.AddLineSegment(Math::Point2D(1, 2), Math::Point2D(3, 4), 7, true);
    frame.AddHotSpot(Math::Point2D(2, 3), true);
    frame.GetLineSegments()[0]->PushToLua(L);
    Global("s");
    frame.GetHotSpots()[0]->PushToLua(L);
    Global("h");
    // Mirroring in x also swaps the end points: A is the mirrored (3, 4), so its X is -3, and -3 +
    // 10 * 7 = 67.
    EXPECT_EQ(Run("out = s.lineSegmentHFlip:GetPointA().X + 10 * s:GetUserId()"), 67);
    EXPECT_EQ(Run("out = h:GetHotSpotVFlip().Y"), -3);
    Run("h:SetHotSpotNoFlip({X = 9, Y = 8}); out = 0");
    EXPECT_EQ(frame.GetHotSpots()[0]->variants[NoFlip], Math::Point2D(9, 8));
}

}  // namespace
}  // namespace Collision2D

#include "collision/Collision_TileMap.h"

namespace Collision2D {
namespace {

TEST_F(ScriptMethodTest, TileMapMethodsAndCellFields) {
    TileMap map;
    map.Resize(2, 3, 32, 1);
    map.GetTile(0)->SetFrames({4}, {1.0f}, {7});
    map.SetCellTile(1, 2, 0);
    map.PushToLua(L);
    Global("m");
    // Two columns of 32 units make a width of 64, and 3 rows bring the sum to 67.
    EXPECT_EQ(Run("out = m:Width() + m:NumberOfRows()"), 67);
    EXPECT_EQ(Run("out = (m:GetCellUsed(1, 2) and 1 or 0) + (m:GetCellUsed(5, 5) and 10 or 0)"), 1);
    // The id is 7, the tile index 0 and the image 4: 7 + 0 + 400 = 407.
    EXPECT_EQ(Run("local c = m:GetCell(1, 2); out = c:Id() + 10 * c.myTileIndex + 100 * c.MyTile:CurrentImage()"), 407);
    EXPECT_EQ(Run("out = select('#', m:GetCell(9, 9))"), 0);
    // The cell is written in place. The second SetPosition gets a number instead of a point and
    // leaves (5, 6) standing without raising an error.
    Run("m:GetCell(1, 2).isUsed = false; m:SetPosition({X = 5, Y = 6}); m:SetPosition(3); out = 0");
    EXPECT_FALSE(map.GetCellUsed(1, 2));
    EXPECT_EQ(map.GetPosition(), Math::Point2D(5, 6));
    // Names from a script are bare names of the tile-map folder: a path reads nothing.
    Run("m:ReadInformation('../../etc/passwd'); out = 0");
    EXPECT_EQ(map.NumberOfColumns(), 2);
    Run("m:SetBoundingRectangle(10, 0, 20, 0); out = 0");
    EXPECT_EQ(Run("out = m:GetBoundingRectangle().right"), 20);
}

}  // namespace
}  // namespace Collision2D
