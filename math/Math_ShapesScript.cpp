#include "math/Math_ShapesScript.h"

#include <lua5.1/lua.hpp>

#include "script/Lua_Values.h"

namespace Math {

namespace {

// Names of the registry metatables. Shapes the engine pushes carry the class's own metatable and
// stay the engine's; copies made for results carry the "owned" one, whose collector frees them.
template <class Shape> struct ScriptClass;
template <> struct ScriptClass<LineSegment2D> {
    static constexpr const char* kName = "LineSegment2D";
    static constexpr const char* kOwned = "LineSegment2D (script copy)";
    static const ShapeScriptMethod<LineSegment2D>* Methods() { return kLineSegment2DMethods; }
};
template <> struct ScriptClass<Circle2D> {
    static constexpr const char* kName = "Circle2D";
    static constexpr const char* kOwned = "Circle2D (script copy)";
    static const ShapeScriptMethod<Circle2D>* Methods() { return kCircle2DMethods; }
};
template <> struct ScriptClass<Ray2D> {
    static constexpr const char* kName = "Ray2D";
    static constexpr const char* kOwned = "Ray2D (script copy)";
    static const ShapeScriptMethod<Ray2D>* Methods() { return kRay2DMethods; }
};
template <> struct ScriptClass<Line2D> {
    static constexpr const char* kName = "Line2D";
    static constexpr const char* kOwned = "Line2D (script copy)";
    static const ShapeScriptMethod<Line2D>* Methods() { return kLine2DMethods; }
};

bool HasRegistryMetatable(lua_State* state, int index, const char* name)
{
    if (!lua_getmetatable(state, index)) return false;
    lua_getfield(state, LUA_REGISTRYINDEX, name);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same;
}

template <class Shape>
Shape* ToShape(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) != sizeof(void*)) return nullptr;
    if (!HasRegistryMetatable(state, index, ScriptClass<Shape>::kName) &&
        !HasRegistryMetatable(state, index, ScriptClass<Shape>::kOwned))
        return nullptr;
    return *static_cast<Shape**>(lua_touserdata(state, index));
}

template <class Shape>
int PushCopy(lua_State* state, const Shape& shape)
{
    // The slot exists (and is collected) before the copy does, so a failing allocation leaks nothing.
    void** slot = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
    *slot = nullptr;
    lua_getfield(state, LUA_REGISTRYINDEX, ScriptClass<Shape>::kOwned);
    lua_setmetatable(state, -2);
    *slot = new Shape(shape);
    return 1;
}

template <class Shape>
int CollectCopy(lua_State* state)
{
    void** slot = static_cast<void**>(lua_touserdata(state, 1));
    if (slot) {
        delete static_cast<Shape*>(*slot);
        *slot = nullptr;
    }
    return 0;
}

// Called as shape:Method(...): takes the bound shape from position 1, removes it and runs the
// method with its own arguments from position 1. Without a shape of the class it returns nothing.
template <class Shape>
int Dispatch(lua_State* state)
{
    const int method = static_cast<int>(lua_tointeger(state, lua_upvalueindex(1)));
    Shape* shape = ToShape<Shape>(state, 1);
    if (!shape) return 0;
    lua_remove(state, 1);
    return ScriptClass<Shape>::Methods()[method].call(state, *shape);
}

template <class Shape>
void RegisterClass(lua_State* state)
{
    lua_newtable(state); // methods
    const ShapeScriptMethod<Shape>* methods = ScriptClass<Shape>::Methods();
    for (int i = 0; methods[i].name; ++i) {
        lua_pushinteger(state, i);
        lua_pushcclosure(state, &Dispatch<Shape>, 1);
        lua_setfield(state, -2, methods[i].name);
    }
    const int methodTable = lua_gettop(state);

    lua_newtable(state);
    lua_pushvalue(state, methodTable);
    lua_setfield(state, -2, "__index");
    lua_setfield(state, LUA_REGISTRYINDEX, ScriptClass<Shape>::kName);

    lua_newtable(state);
    lua_pushvalue(state, methodTable);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, &CollectCopy<Shape>);
    lua_setfield(state, -2, "__gc");
    lua_setfield(state, LUA_REGISTRYINDEX, ScriptClass<Shape>::kOwned);

    lua_pop(state, 1);
}

inline bool HasArgument(lua_State* state) { return lua_gettop(state) >= 1; }

int PushCode(lua_State* state, int code)
{
    lua_pushinteger(state, code);
    return 1;
}

int PushBool(lua_State* state, bool value)
{
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

int PushNumber(lua_State* state, float value)
{
    lua_pushnumber(state, value);
    return 1;
}

// code, point, point
int PushCodeTwoPoints(lua_State* state, int code, const Point2D& p1, const Point2D& p2)
{
    PushCode(state, code);
    PushPoint2D(state, p1);
    PushPoint2D(state, p2);
    return 3;
}

// Methods of the straight shapes against a circle, shared by segment, ray and line.
template <class Shape>
int ClassifyToCircleMethod(lua_State* state, Shape& shape)
{
    const Circle2D* circle = ToShape<Circle2D>(state, 1);
    if (!circle) return 0;
    Point2D p1;
    Point2D p2;
    const int code = shape.ClassifyToCircle(*circle, p1, p2);
    return PushCodeTwoPoints(state, code, p1, p2);
}

template <class Shape>
int TangentMethod(lua_State* state, Shape& shape)
{
    const Circle2D* circle = ToShape<Circle2D>(state, 1);
    if (!circle) return 0;
    Point2D point;
    const bool touches = shape.Tangent(*circle, point);
    PushBool(state, touches);
    PushPoint2D(state, point);
    return 2;
}

// Perpendicular / Parallel / AngleBetween of a ray or line against a ray or line.
template <class Shape, class Op>
int AgainstRayOrLine(lua_State* state, Shape& shape, Op op)
{
    if (const Ray2D* ray = ToShape<Ray2D>(state, 1)) return op(shape, *ray);
    if (const Line2D* line = ToShape<Line2D>(state, 1)) return op(shape, *line);
    return 0;
}

template <class Shape>
int PerpendicularMethod(lua_State* state, Shape& shape)
{
    return AgainstRayOrLine(state, shape, [state](Shape& s, const auto& o) { return PushBool(state, s.Perpendicular(o)); });
}

template <class Shape>
int ParallelMethod(lua_State* state, Shape& shape)
{
    return AgainstRayOrLine(state, shape, [state](Shape& s, const auto& o) { return PushBool(state, s.Parallel(o)); });
}

template <class Shape>
int AngleBetweenMethod(lua_State* state, Shape& shape)
{
    return AgainstRayOrLine(state, shape, [state](Shape& s, const auto& o) { return PushNumber(state, s.AngleBetween(o)); });
}

// ---- LineSegment2D

int SegGetPointA(lua_State* state, LineSegment2D& s) { PushPoint2D(state, s.a); return 1; }
int SegGetPointB(lua_State* state, LineSegment2D& s) { PushPoint2D(state, s.b); return 1; }
int SegSetPointA(lua_State* state, LineSegment2D& s)
{
    if (HasArgument(state)) s.a = ToPoint2D(state, 1);
    return 0;
}
int SegSetPointB(lua_State* state, LineSegment2D& s)
{
    if (HasArgument(state)) s.b = ToPoint2D(state, 1);
    return 0;
}

int SegClassifyToLineSegment(lua_State* state, LineSegment2D& s)
{
    LineSegment2D other;
    if (const LineSegment2D* given = ToShape<LineSegment2D>(state, 1)) other = *given;
    else if (lua_gettop(state) >= 2) other = LineSegment2D(ToPoint2D(state, 1), ToPoint2D(state, 2));
    else return 0;
    Point2D point;
    LineSegment2D overlap;
    const int code = s.ClassifyToLineSegment(other, point, overlap);
    PushCode(state, code);
    PushPoint2D(state, point);
    PushCopy(state, overlap);
    return 3;
}

template <bool (LineSegment2D::*Test)(const LineSegment2D&) const>
int SegTest(lua_State* state, LineSegment2D& s)
{
    const LineSegment2D* other = ToShape<LineSegment2D>(state, 1);
    if (!other) return 0;
    return PushBool(state, (s.*Test)(*other));
}

int SegAngleBetween(lua_State* state, LineSegment2D& s)
{
    const LineSegment2D* other = ToShape<LineSegment2D>(state, 1);
    if (!other) return 0;
    return PushNumber(state, s.AngleBetween(*other));
}

int SegClassifyToRay(lua_State* state, LineSegment2D& s)
{
    const Ray2D* ray = ToShape<Ray2D>(state, 1);
    if (!ray) return 0;
    Point2D point;
    LineSegment2D overlap;
    const int code = s.ClassifyToRay(*ray, point, overlap);
    PushCode(state, code);
    PushPoint2D(state, point);
    PushCopy(state, overlap);
    return 3;
}

int SegClassifyToLine(lua_State* state, LineSegment2D& s)
{
    const Line2D* line = ToShape<Line2D>(state, 1);
    if (!line) return 0;
    Point2D point;
    const int code = s.ClassifyToLine(*line, point);
    PushCode(state, code);
    PushPoint2D(state, point);
    return 2;
}

// ---- Circle2D

int CircleGetCenter(lua_State* state, Circle2D& c) { PushPoint2D(state, c.centre); return 1; }
int CircleSetCenter(lua_State* state, Circle2D& c)
{
    if (HasArgument(state)) c.centre = ToPoint2D(state, 1);
    return 0;
}
int CircleGetRadius(lua_State* state, Circle2D& c) { return PushNumber(state, c.radius); }
int CircleSetRadius(lua_State* state, Circle2D& c)
{
    if (HasArgument(state)) c.radius = static_cast<float>(luaL_checknumber(state, 1));
    return 0;
}

int CircleClassifyToCircle(lua_State* state, Circle2D& c)
{
    const Circle2D* given = ToShape<Circle2D>(state, 1);
    if (!given && lua_gettop(state) < 2) return 0;
    // The number check may raise a script error: it runs before any shape is built here.
    const float radius = given ? 0.0f : static_cast<float>(luaL_checknumber(state, 2));
    const Circle2D other = given ? *given : Circle2D(ToPoint2D(state, 1), radius);
    Point2D p1;
    Point2D p2;
    const int code = c.ClassifyToCircle(other, p1, p2);
    return PushCodeTwoPoints(state, code, p1, p2);
}

int CircleClassifyToLineSegment(lua_State* state, Circle2D& c)
{
    const LineSegment2D* segment = ToShape<LineSegment2D>(state, 1);
    if (!segment) return 0;
    Point2D p1;
    Point2D p2;
    const int code = c.ClassifyToLineSegment(*segment, p1, p2);
    return PushCodeTwoPoints(state, code, p1, p2);
}

// ---- Ray2D

int RayGetOrigin(lua_State* state, Ray2D& r) { PushPoint2D(state, r.origin); return 1; }
int RaySetOrigin(lua_State* state, Ray2D& r)
{
    if (HasArgument(state)) r.origin = ToPoint2D(state, 1);
    return 0;
}
int RayGetDirection(lua_State* state, Ray2D& r) { PushVector2D(state, r.direction); return 1; }
// A missing or non-table argument sets (0, 0).
int RaySetDirection(lua_State* state, Ray2D& r)
{
    r.direction = ToVector2D(state, 1);
    return 0;
}

int RayClassifyToRay(lua_State* state, Ray2D& r)
{
    const Ray2D* other = ToShape<Ray2D>(state, 1);
    if (!other) return 0;
    Point2D point;
    LineSegment2D segment;
    Ray2D ray;
    const int code = r.ClassifyToRay(*other, point, segment, ray);
    PushCode(state, code);
    PushPoint2D(state, point);
    PushCopy(state, segment);
    PushCopy(state, ray);
    return 4;
}

int RayClassifyToLineSegment(lua_State* state, Ray2D& r)
{
    const LineSegment2D* segment = ToShape<LineSegment2D>(state, 1);
    if (!segment) return 0;
    Point2D point;
    LineSegment2D overlap;
    const int code = r.ClassifyToLineSegment(*segment, point, overlap);
    PushCode(state, code);
    PushPoint2D(state, point);
    PushCopy(state, overlap);
    return 3;
}

int RayClassifyToLine(lua_State* state, Ray2D& r)
{
    const Line2D* line = ToShape<Line2D>(state, 1);
    if (!line) return 0;
    Point2D point;
    const int code = r.ClassifyToLine(*line, point);
    PushCode(state, code);
    PushPoint2D(state, point);
    return 2;
}

// ---- Line2D

int LineGetPoint(lua_State* state, Line2D& l) { PushPoint2D(state, l.point); return 1; }
int LineSetPoint(lua_State* state, Line2D& l)
{
    if (HasArgument(state)) l.point = ToPoint2D(state, 1);
    return 0;
}
int LineGetDirection(lua_State* state, Line2D& l) { PushVector2D(state, l.direction); return 1; }
int LineSetDirection(lua_State* state, Line2D& l)
{
    if (HasArgument(state)) l.direction = ToVector2D(state, 1);
    return 0;
}

int LineClassifyToLine(lua_State* state, Line2D& l)
{
    const Line2D* other = ToShape<Line2D>(state, 1);
    if (!other) return 0;
    Point2D point;
    const int code = l.ClassifyToLine(*other, point);
    PushCode(state, code);
    PushPoint2D(state, point);
    return 2;
}

int LineClassifyToRay(lua_State* state, Line2D& l)
{
    const Ray2D* ray = ToShape<Ray2D>(state, 1);
    if (!ray) return 0;
    Point2D point;
    const int code = l.ClassifyToRay(*ray, point);
    PushCode(state, code);
    PushPoint2D(state, point);
    return 2;
}

int LineClassifyToLineSegment(lua_State* state, Line2D& l)
{
    const LineSegment2D* segment = ToShape<LineSegment2D>(state, 1);
    if (!segment) return 0;
    Point2D point;
    const int code = l.ClassifyToLineSegment(*segment, point);
    PushCode(state, code);
    PushPoint2D(state, point);
    return 2;
}

} // namespace

const ShapeScriptMethod<LineSegment2D> kLineSegment2DMethods[] = {
    {"GetPointA", &SegGetPointA},
    {"SetPointA", &SegSetPointA},
    {"GetPointB", &SegGetPointB},
    {"SetPointB", &SegSetPointB},
    {"ClassifyToLineSegment", &SegClassifyToLineSegment},
    {"Perpendicular", &SegTest<&LineSegment2D::Perpendicular>},
    {"Parallel", &SegTest<&LineSegment2D::Parallel>},
    {"Alligned", &SegTest<&LineSegment2D::Alligned>},
    {"AngleBetween", &SegAngleBetween},
    {"ClassifyToCircle", &ClassifyToCircleMethod<LineSegment2D>},
    {"Tangent", &TangentMethod<LineSegment2D>},
    {"ClassifyToRay", &SegClassifyToRay},
    {"ClassifyToLine", &SegClassifyToLine},
    {nullptr, nullptr},
};

const ShapeScriptMethod<Circle2D> kCircle2DMethods[] = {
    {"GetCenter", &CircleGetCenter},
    {"SetCenter", &CircleSetCenter},
    {"GetRadius", &CircleGetRadius},
    {"SetRadius", &CircleSetRadius},
    {"ClassifyToCircle", &CircleClassifyToCircle},
    {"ClassifyToLineSegment", &CircleClassifyToLineSegment},
    {nullptr, nullptr},
};

const ShapeScriptMethod<Ray2D> kRay2DMethods[] = {
    {"GetOrigin", &RayGetOrigin},
    {"SetOrigin", &RaySetOrigin},
    {"GetDirection", &RayGetDirection},
    {"SetDirection", &RaySetDirection},
    {"ClassifyToRay", &RayClassifyToRay},
    {"Perpendicular", &PerpendicularMethod<Ray2D>},
    {"Parallel", &ParallelMethod<Ray2D>},
    {"AngleBetween", &AngleBetweenMethod<Ray2D>},
    {"ClassifyToCircle", &ClassifyToCircleMethod<Ray2D>},
    {"Tangent", &TangentMethod<Ray2D>},
    {"ClassifyToLineSegment", &RayClassifyToLineSegment},
    {"ClassifyToLine", &RayClassifyToLine},
    {nullptr, nullptr},
};

const ShapeScriptMethod<Line2D> kLine2DMethods[] = {
    {"GetPoint", &LineGetPoint},
    {"SetPoint", &LineSetPoint},
    {"GetDirection", &LineGetDirection},
    {"SetDirection", &LineSetDirection},
    {"ClassifyToLine", &LineClassifyToLine},
    {"Perpendicular", &PerpendicularMethod<Line2D>},
    {"Parallel", &ParallelMethod<Line2D>},
    {"AngleBetween", &AngleBetweenMethod<Line2D>},
    {"ClassifyToCircle", &ClassifyToCircleMethod<Line2D>},
    {"Tangent", &TangentMethod<Line2D>},
    {"ClassifyToRay", &LineClassifyToRay},
    {"ClassifyToLineSegment", &LineClassifyToLineSegment},
    {nullptr, nullptr},
};

void RegisterShapeScriptClasses(lua_State* state)
{
    RegisterClass<LineSegment2D>(state);
    RegisterClass<Circle2D>(state);
    RegisterClass<Ray2D>(state);
    RegisterClass<Line2D>(state);
}

int PushShapeCopy(lua_State* state, const LineSegment2D& shape) { return PushCopy(state, shape); }
int PushShapeCopy(lua_State* state, const Circle2D& shape) { return PushCopy(state, shape); }
int PushShapeCopy(lua_State* state, const Ray2D& shape) { return PushCopy(state, shape); }
int PushShapeCopy(lua_State* state, const Line2D& shape) { return PushCopy(state, shape); }

LineSegment2D* ToLineSegment2D(lua_State* state, int index) { return ToShape<LineSegment2D>(state, index); }
Circle2D* ToCircle2D(lua_State* state, int index) { return ToShape<Circle2D>(state, index); }
Ray2D* ToRay2D(lua_State* state, int index) { return ToShape<Ray2D>(state, index); }
Line2D* ToLine2D(lua_State* state, int index) { return ToShape<Line2D>(state, index); }

} // namespace Math
