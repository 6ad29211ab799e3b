// The shapes' script method tables driven from a Lua 5.1 state that defines the value creators.
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>
#include <functional>
#include <string>

#include "math/Math_Classification.h"
#include "math/Math_Shapes2D.h"
#include "math/Math_ShapesScript.h"

namespace {

using namespace Math;

// Each test gets its own fixture, with a new Lua state and new shapes, so what one test writes
// does not reach the next. The shapes are members bound to Lua by address: a setter called in a
// chunk changes the very member that the test compares afterwards.
class ShapeScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        // Comes before the Bind calls, so that the metatables exist when the shapes are pushed.
        RegisterShapeScriptClasses(L);
        // These tables start without X and Y, so coordinates found in a result were put there by
        // the method. The className is what later chunks use to tell a point from a vector.
        Run("function CreatePoint() return { className = 'Point2D' } end\n"
            "function CreateVector() return { className = 'Vector2D' } end\n"
            "function CreateColor() return { className = 'Color' } end\n");
        Bind("seg", segment);
        Bind("crossing", crossing);
        Bind("circle", circle);
        Bind("ray", ray);
        Bind("ahead", rayAhead);
        Bind("line", line);
    }
    // Closing the state collects the remaining userdata while the shapes still exist, since the
    // fixture's members are destroyed after TearDown.
    void TearDown() override { lua_close(L); }

    void Bind(const char* name, Shape2D& shape)
    {
        // The one pushed value is popped again by lua_setglobal, which keeps the stack level.
        // Check relies on that, as it takes the top of the stack for the chunk's result.
        EXPECT_EQ(1, shape.PushToLua(L));
        lua_setglobal(L, name);
    }
    // Runs a chunk that reports failures as a string result; returns "" on success.
    std::string Check(const char* chunk)
    {
        // A syntax or runtime error comes back as its message, so it fails a comparison with ""
        // just as a reported failure does.
        if (luaL_dostring(L, chunk) != 0) return lua_tostring(L, -1);
        const char* s = lua_tostring(L, -1);
        // A chunk that returns nothing, or a last value that is neither string nor number, counts
        // as success; failures therefore have to be returned as text.
        const std::string result = (lua_gettop(L) > 0 && s) ? s : "";
        lua_settop(L, 0);
        return result;
    }
    // ASSERT_EQ leaves only Run on failure; the calling test records the failure and carries on.
    void Run(const char* chunk) { ASSERT_EQ("", Check(chunk)); }

    lua_State* L = nullptr;
    LineSegment2D segment{Point2D(0, 0), Point2D(2, 0)};
    LineSegment2D crossing{Point2D(1, -1), Point2D(1, 1)};
    Circle2D circle{Point2D(0, 0), 1.0f};
    Ray2D ray{Point2D(0, 0), Vector2D(1, 0)};
    Ray2D rayAhead{Point2D(2, 0), Vector2D(1, 0)};
    Line2D line{Point2D(0, 1), Vector2D(1, 0)};
};

TEST_F(ShapeScripts, UserdataHoldsTheShapesAddress)
{
    segment.PushToLua(L);
    ASSERT_EQ(sizeof(void*), lua_objlen(L, -1));
    // The userdata block holds a single pointer: lua_touserdata gives the address of the block,
    // and reading it gives the address of the shape.
    EXPECT_EQ(&segment, *static_cast<LineSegment2D**>(lua_touserdata(L, -1)));
    EXPECT_EQ(&segment, ToLineSegment2D(L, -1));
    EXPECT_EQ(nullptr, ToCircle2D(L, -1)); // another class's metatable does not pass
}

TEST_F(ShapeScripts, MethodsThatTakeAnArgumentReturnNothingWithoutOne)
{
    const char* calls[] = {
        "seg:Perpendicular()", "seg:Parallel()", "seg:Alligned()", "seg:AngleBetween()",
        "seg:ClassifyToLineSegment()", "seg:ClassifyToCircle()", "seg:Tangent()", "seg:ClassifyToRay()",
        "seg:ClassifyToLine()", "seg:SetPointA()", "circle:ClassifyToCircle()", "circle:ClassifyToLineSegment()",
        "circle:SetRadius()", "ray:ClassifyToRay()", "ray:Perpendicular()", "ray:AngleBetween()",
        "ray:ClassifyToLineSegment()", "ray:SetDirection()", "line:ClassifyToLine()", "line:Parallel()",
        "line:ClassifyToRay()", "line:Tangent()",
        // A shape of another class in the place of self is not served either.
        "getmetatable(circle).__index.GetCenter(seg)",
    };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        // select('#', ...) counts the results, so a method that returned an explicit nil would be
        // reported as 1 and not pass for one that returns nothing.
        const std::string chunk = std::string("local n = select('#', ") + call + ") if n ~= 0 then return 'got ' .. n end";
        EXPECT_EQ("", Check(chunk.c_str()));
    }
    EXPECT_EQ(Point2D(2, 0), segment.b);
    // SetRadius was among the calls above and must leave the radius at its initial 1.
    EXPECT_EQ(1.0f, circle.radius);
}

TEST_F(ShapeScripts, ResultsArriveAsCreatedTablesAndShapes)
{
    // The segment from (0, 0) to (2, 0) meets the upright one at x = 1, hence the point (1, 0).
    EXPECT_EQ("", Check(R"(
        local code, p, overlap = seg:ClassifyToLineSegment(crossing)
        if code ~= 0 then return 'code ' .. tostring(code) end
        if p.className ~= 'Point2D' or p.X ~= 1 or p.Y ~= 0 then return 'point' end
        if type(overlap) ~= 'userdata' then return 'overlap is ' .. type(overlap) end
        local a = overlap:GetPointA() -- not written by a crossing: pushed as initialised
        if a.X ~= 0 or a.Y ~= 0 then return 'overlap' end
    )"));
    // Here the other segment is passed as two points. (0, 0) to (4, 0) covers the whole of seg, so
    // the shared part ends at seg's own end, x = 2.
    EXPECT_EQ("", Check(R"(
        local long = CreatePoint() long.X = 0 long.Y = 0
        local far = CreatePoint() far.X = 4 far.Y = 0
        local code, p, overlap = seg:ClassifyToLineSegment(long, far)
        if code ~= 19 then return 'code ' .. tostring(code) end
        local b = overlap:GetPointB()
        if b.className ~= 'Point2D' or b.X ~= 2 then return 'overlap end ' .. tostring(b.X) end
    )"));
    // The segment starts at the circle's centre and leaves the rim at (1, 0). The line y = 1
    // touches the same circle at the top, and a second circle of radius 1 around (2, 0) touches it
    // at (1, 0). Segments report a right angle as pi / 2.
    EXPECT_EQ("", Check(R"(
        local code, p1, p2 = seg:ClassifyToCircle(circle)
        if code ~= 14 or p1.X ~= 1 or p2.X ~= 0 then return 'circle ' .. tostring(code) end
        local touching, at = line:Tangent(circle)
        if touching ~= true or at.Y ~= 1 then return 'tangent' end
        local c2, q1 = circle:ClassifyToCircle({ X = 2, Y = 0 }, 1)
        if c2 ~= 28 or q1.X ~= 1 then return 'circles ' .. tostring(c2) end
        if math.abs(seg:AngleBetween(crossing) - math.pi / 2) > 1e-4 then return 'radians' end
        if math.abs(ray:AngleBetween(line)) > 1e-4 then return 'degrees' end
        if ray:Parallel(line) ~= true or seg:Alligned(crossing) ~= false then return 'relations' end
    )"));
    // Both rays run along +x, one from 0 and one from 2, so their common part is a ray that begins
    // at the later origin, (2, 0). It arrives as the fourth result.
    EXPECT_EQ("", Check(R"(
        local code, p, s, r = ray:ClassifyToRay(ahead)
        if code ~= 23 then return 'code ' .. tostring(code) end
        local o = r:GetOrigin()
        if o.X ~= 2 then return 'ray origin' end
        local d = r:GetDirection()
        if d.className ~= 'Vector2D' or d.X ~= 1 then return 'direction' end
    )"));
}

TEST_F(ShapeScripts, SettersWriteTheEnginesShape)
{
    Run("seg:SetPointA({ X = -3, Y = 4 })\ncircle:SetRadius(2.5)\nray:SetDirection(5)\n"
        "line:SetDirection(CreateVector())\ncircle:SetCenter({ X = 1 })");
    EXPECT_EQ(Point2D(-3, 4), segment.a);
    EXPECT_EQ(2.5f, circle.radius);
    EXPECT_EQ(Point2D(1, 0), circle.centre);
    EXPECT_EQ(Vector2D(0, 0), ray.direction); // a non-table direction sets (0, 0)
    // The table from CreateVector has neither X nor Y. The line began with direction (1, 0), so
    // the 0 in x shows that an absent field is written as 0 and does not keep the old value.
    EXPECT_EQ(Vector2D(0, 0), line.direction);
}

// Each setter writes its own field of the engine's shape, and its getter reads that field back.
TEST_F(ShapeScripts, EachSetterWritesItsFieldAndItsGetterReadsIt)
{
    // The lambdas capture by reference and run after the setter, so they read the shape's field as
    // the script left it.
    const struct {
        const char* shape;
        const char* field; // Set<field> and Get<field>
        std::function<Vector2D()> engine;
    } cases[] = {
        {"seg", "PointA", [&] { return segment.a; }},
        {"seg", "PointB", [&] { return segment.b; }},
        {"circle", "Center", [&] { return circle.centre; }},
        {"ray", "Origin", [&] { return ray.origin; }},
        {"ray", "Direction", [&] { return ray.direction; }},
        {"line", "Point", [&] { return line.point; }},
        {"line", "Direction", [&] { return line.direction; }},
    };
    float value = 10.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + ":Set" + c.field);
        // A fresh number for each case, 11 for PointA up to 17 for the line's Direction, keeps a
        // value written by an earlier case from passing for this one. Y is the negative of X, so
        // swapped coordinates show as well.
        value += 1.0f;
        const std::string set = std::string(c.shape) + ":Set" + c.field + "({ X = " + std::to_string(value) +
                                ", Y = " + std::to_string(-value) + " })";
        Run(set.c_str());
        EXPECT_EQ(Vector2D(value, -value), c.engine());
        // Whole numbers of this size are exact both as floats and as Lua numbers, so the chunk can
        // compare without a tolerance.
        const std::string get = std::string("local v = ") + c.shape + ":Get" + c.field + "() if v.X ~= " +
                                std::to_string(value) + " or v.Y ~= " + std::to_string(-value) + " then return 'got ' .. v.X .. ', ' .. v.Y end";
        EXPECT_EQ("", Check(get.c_str()));
    }
    Run("circle:SetRadius(4.5)");
    EXPECT_EQ(4.5f, circle.radius);
    EXPECT_EQ("", Check("if circle:GetRadius() ~= 4.5 then return 'radius' end"));
}

TEST_F(ShapeScripts, ResultCopiesBelongToTheScript)
{
    // Many copies made and dropped: the collector frees them (the sanitizer build checks no leak).
    Run("for i = 1, 200 do local c, p, s = seg:ClassifyToLineSegment(seg) end collectgarbage()");
    // The engine's own shapes are not freed by the collector.
    Run("seg = nil ray = nil collectgarbage()");
    // The shapes are fixture members, so collecting the userdata that borrowed them must leave
    // them in place with their initial values.
    EXPECT_EQ(Point2D(0, 0), segment.a);
    EXPECT_EQ(Vector2D(1, 0), ray.direction);
}

} // namespace
