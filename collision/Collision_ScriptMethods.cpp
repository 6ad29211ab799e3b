/*
 * Gives Lua scripts methods and fields on the collision objects. RegisterCollisionScriptClasses
 * builds one registry metatable per class from the method tables near the end, and must run on a
 * state before objects are pushed to it, because a push attaches the metatable by name. A method
 * call arrives in Dispatch, which checks the object with ToCollisionObject, takes it off the stack
 * and calls the wrapper, so wrappers find their first argument at index 1. Field access goes
 * through IndexWithFields and NewIndexWithFields instead, which keep object, key and value at 1, 2
 * and 3. Wrappers return the number of values they pushed.
 */
#include "collision/Collision_ScriptMethods.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_Path.h"
#include "math/Math_ShapesScript.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_Values.h"

namespace Collision2D {

// Returns the C++ address behind a userdata, or null unless its metatable is the very table
// registered under scriptName. The match is by identity, so a related class under another name is
// refused. When there is no metatable, lua_getmetatable pushes nothing, so the early return leaves
// the stack as it was.
void* ToCollisionObject(lua_State* state, int index, const char* scriptName) {
    void* data = lua_touserdata(state, index);
    if (!data || !lua_getmetatable(state, index)) return nullptr;
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    // Removes both metatables, so the arguments keep their positions for the caller.
    lua_pop(state, 2);
    // The address is the first thing in the userdata for PushAddress and for the "LudRect" form
    // alike, so one read serves both.
    return same ? *static_cast<void**>(data) : nullptr;
}

namespace {

using ScriptArgs::Args, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::Int, ScriptArgs::PushBool,
    ScriptArgs::PushNumber;

// Keeps the low eight bits, so out-of-range numbers wrap instead of being clamped: 256 gives 0,
// 300 gives 44 and -1 gives 255.
uint8_t Byte(lua_State* L, int index) { return static_cast<uint8_t>(Int(L, index) & 0xFF); }

// A table {1 = first, 2 = ...} of the elements' own pushes, null entries skipped.
template <class List, class PushOne>
int PushList(lua_State* L, List& list, size_t count, PushOne pushOne) {
    lua_createtable(L, 0, 0);
    const int table = lua_gettop(L);
    double key = 1;
    // Stops at the smaller of count and the list's size, so a count taken from elsewhere cannot
    // run past the end.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // pushOne must push exactly one value and return true, or push nothing and return false.
        // Anything else would shift the stack under the insert below.
        if (!pushOne(list[i])) continue;
        // The value is already on top, so the key is moved beneath it for lua_settable. The key
        // advances just for pushed entries, which keeps the table free of holes: a, null, b gives
        // 1 = a, 2 = b.
        lua_pushnumber(L, key);
        lua_insert(L, -2);
        lua_settable(L, table);
        key += 1;
    }
    return 1;
}

// The elements stay owned by their vector; the script receives handles made by their own
// PushToLua. A null list still gives a table, so a script can loop over the result without testing
// for nil.
template <class Element>
int PushElements(lua_State* L, const OwnedVector<Element>* elements) {
    if (!elements) {
        // No current frame: an empty list.
        lua_createtable(L, 0, 0);
        return 1;
    }
    return PushList(L, *elements, elements->size(), [L](const std::unique_ptr<Element>& e) {
        if (!e) return false;
        e->PushToLua(L);
        return true;
    });
}

// ---------------------------------------------------------------- DynamicObject

using DO = DynamicObject;

// The pattern of the setters below: the object is already off the stack, so the count covers the
// script's own arguments, and a call with too few of them changes nothing and raises no error.
int DoSetZCollision(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetZCollision(Byte(L, 1));
    return 0;
}
// The argument count doubles as the stack index, so the point is read from the last argument; with
// two arguments it is the second. DoSetOldPosition does the same.
int DoSetPosition(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetPosition(ToPoint2D(L, Args(L)));
    return 0;
}
int DoSetOldPosition(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetOldPosition(ToPoint2D(L, Args(L)));
    return 0;
}
int DoSetOrientation(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetOrientation(Float(L, 1));
    return 0;
}
int DoSetOldOrientation(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetOldOrientation(Float(L, 1));
    return 0;
}
int DoSetUpdateOnIdle(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetUpdateOnIdle(Flag(L, 1));
    return 0;
}
// The two numbers after the actor are optional and default to 0. A first argument that is not a
// "CollisionActor" makes the call do nothing.
int DoAddCollisionData(lua_State* L, DO& o) {
    auto* actor = Args(L) >= 1 ? static_cast<CollisionActor*>(ToCollisionObject(L, 1, "CollisionActor")) : nullptr;
    if (!actor) return 0;
    o.AddCollisionData(actor, Args(L) >= 2 ? Int(L, 2) : 0, Args(L) >= 3 ? Int(L, 3) : 0);
    return 0;
}
int DoSetBoundingRectangle(lua_State* L, DO& o) {
    auto* rect = Args(L) >= 1 ? static_cast<LudRect*>(ToCollisionObject(L, 1, "LudRect")) : nullptr;
    // The rectangle is set on the current collision frame, so without one there is nothing to
    // change.
    if (!rect || !o.GetCurrentCollisionFrame()) return 0;
    // The userdata may borrow a rectangle that lives inside another object, so its values are
    // taken into a local before the frame is changed. The flag defaults to true when left out.
    const LudRect copy = *rect;
    o.GetCurrentCollisionFrame()->SetBoundingRectangle(copy, Args(L) >= 2 ? Flag(L, 2) : true);
    return 0;
}
int DoSetCollisionType(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetCollisionType(Flag(L, 1) ? 1 : 0);
    return 0;
}
int DoSetCanCollid(lua_State* L, DO& o) {
    if (Args(L) < 2) return 0;
    o.SetCanCollid(Byte(L, 1), Flag(L, 2));
    return 0;
}
int DoSetCollisionActor(lua_State* L, DO& o) {
    // All three arguments are required here, unlike in DoAddCollisionData, where the two numbers
    // may be left out.
    if (Args(L) <= 2) return 0;
    auto* actor = static_cast<CollisionActor*>(ToCollisionObject(L, 1, "CollisionActor"));
    if (!actor) return 0;
    o.SetCollisionActor(actor, Int(L, 2), Int(L, 3));
    return 0;
}
int DoSetCurrentCollisionFrame(lua_State* L, DO& o) {
    if (Args(L) < 4) return 0;
    o.SetCurrentCollisionFrame(Int(L, 1), Int(L, 2), Flag(L, 3), Flag(L, 4));
    return 0;
}
int DoSetCollisionThickness(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetCollisionThickness(Float(L, 1));
    return 0;
}
int DoSetBoundingRectangleCheckingTileMap(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    o.SetBoundingRectangleCheckingTileMap(Flag(L, 1));
    return 0;
}
int DoGetCurrentHotSpot(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    PushPoint2D(L, o.GetCurrentHotSpot(Int(L, 1)));
    return 1;
}
// The script gets its own copy, so writing to its edges does not change the object; that takes
// SetBoundingRectangle.
int DoGetBoundingRectangle(lua_State* L, DO& o) { return PushLudRectCopy(L, o.GetBoundingRectangle()); }
int DoGetBoundingRectangleCheckingTileMap(lua_State* L, DO& o) {
    return PushBool(L, o.GetBoundingRectangleCheckingTileMap());
}
int DoGetCanCollid(lua_State* L, DO& o) {
    if (Args(L) < 1) return 0;
    return PushBool(L, o.GetCanCollid(Byte(L, 1)));
}
int DoGetCircles(lua_State* L, DO& o) { return PushElements(L, o.GetCircles()); }
int DoGetCurrentBoundingRectangle(lua_State* L, DO& o) { return PushLudRectCopy(L, o.GetCurrentBoundingRectangle()); }
// Reads one of the frame's counters through a member pointer, with 0 when there is no current
// frame. The GetCurrent lists below then come out as empty tables.
size_t FrameCount(const DO& o, int (CollisionFrame::*count)() const) {
    return o.GetCurrentCollisionFrame() ? static_cast<size_t>((o.GetCurrentCollisionFrame()->*count)()) : 0;
}
// The handle names the element inside the object's own list, so it is good only while that list
// keeps the element in place. A script should fetch the list again rather than store it.
int DoGetCurrentCircles(lua_State* L, DO& o) {
    return PushList(L, o.GetCurrentCircles(), FrameCount(o, &CollisionFrame::GetCircleCount),
                    [L](const Math::Circle2D& c) {
                        // A script names a shape by its address, as it names every shape.
                        const_cast<Math::Circle2D&>(c).PushToLua(L);
                        return true;
                    });
}
// Hot spots go out through PushPoint2D, as every other point handed to a script does, and not
// through a PushToLua handle like the circles and segments.
int DoGetCurrentHotSpots(lua_State* L, DO& o) {
    return PushList(L, o.GetCurrentHotSpots(), FrameCount(o, &CollisionFrame::GetHotSpotCount),
                    [L](const Math::Point2D& p) {
                        PushPoint2D(L, p);
                        return true;
                    });
}
int DoGetCurrentLineSegments(lua_State* L, DO& o) {
    return PushList(L, o.GetCurrentLineSegments(), FrameCount(o, &CollisionFrame::GetLineSegmentCount),
                    [L](const Math::LineSegment2D& s) {
                        const_cast<Math::LineSegment2D&>(s).PushToLua(L);
                        return true;
                    });
}
int DoGetHotSpots(lua_State* L, DO& o) { return PushElements(L, o.GetHotSpots()); }
int DoGetLineSegments(lua_State* L, DO& o) { return PushElements(L, o.GetLineSegments()); }

// ---------------------------------------------------------------- actors

int FrameAddCollisionData(lua_State* L, CollisionFrame& f) {
    const int n = Args(L);
    // The argument count chooses the shape. Two arguments are a hot spot: a point and a flag. Four
    // are a line segment or a circle, and any other count adds nothing.
    if (n == 2) {
        f.AddHotSpot(ToPoint2D(L, 1), Flag(L, 2));
    } else if (n == 4) {
        // Both four-argument forms begin with a point and end with a number and a flag, so the
        // second argument decides: a table is the segment's other point, anything else is read as
        // the circle's number.
        if (lua_type(L, 2) == LUA_TTABLE) {
            f.AddLineSegment(ToPoint2D(L, 1), ToPoint2D(L, 2), Int(L, 3), Flag(L, 4));
        } else {
            f.AddCircle(ToPoint2D(L, 1), Float(L, 2), Int(L, 3), Flag(L, 4));
        }
    }
    return 0;
}
// Accepts exactly one or two arguments, with the flag true when it is left out. With three or more
// the call has no effect, even if the rectangle is valid.
int FrameSetBoundingRectangle(lua_State* L, CollisionFrame& f) {
    const int n = Args(L);
    auto* rect = n >= 1 ? static_cast<LudRect*>(ToCollisionObject(L, 1, "LudRect")) : nullptr;
    if (!rect) return 0;
    if (n == 1) f.SetBoundingRectangle(*rect, true);
    else if (n == 2) f.SetBoundingRectangle(*rect, Flag(L, 2));
    return 0;
}
// A missing argument or an object of another class gives null and is ignored. Collision data is
// nested in steps: frames go into animations here, animations into actors below, and actors into a
// dynamic object through DoAddCollisionData.
int AnimationAddCollisionFrame(lua_State* L, CollisionAnimation& a) {
    auto* frame = Args(L) >= 1 ? static_cast<CollisionFrame*>(ToCollisionObject(L, 1, "CollisionFrame")) : nullptr;
    if (frame) a.AddCollisionFrame(frame);
    return 0;
}
int ActorAddCollisionAnimation(lua_State* L, CollisionActor& a) {
    auto* animation =
        Args(L) >= 1 ? static_cast<CollisionAnimation*>(ToCollisionObject(L, 1, "CollisionAnimation")) : nullptr;
    if (animation) a.AddCollisionAnimation(animation);
    return 0;
}

// ---------------------------------------------------------------- engine

using CE = CollisionEngine;

// Reads an object id through a double, which holds every 32-bit unsigned value exactly, so ids
// above 2147483647 survive. Negative numbers, NaN and anything above 4294967295 become 0, and a
// fraction is cut off: 7.9 gives 7. A value that is not a number raises a script error.
uint32_t Id(lua_State* L, int index) {
    const double v = luaL_checknumber(L, index);
    return v >= 0.0 && v <= 4294967295.0 ? static_cast<uint32_t>(v) : 0u;
}
int EngSetMaximumInterpolationValue(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    e.SetMaximumInterpolationValue(Int(L, 1));
    return 0;
}
int EngGetMaximumInterpolationValue(lua_State* L, CE& e) {
    return PushNumber(L, static_cast<int32_t>(e.GetMaximumInterpolationValue()));
}
int EngObjectInCollision(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    return PushBool(L, e.ObjectInCollision(Id(L, 1)));
}
// Unlike the other setters here it has a result: the number returned by the engine call goes back
// to the script.
int EngSetObjectZCollision(lua_State* L, CE& e) {
    if (Args(L) < 2) return 0;
    return PushNumber(L, static_cast<double>(e.SetObjectZCollision(Id(L, 1), Byte(L, 2))));
}
// Needs no engine lookup, because the value is bits 16 to 23 of the id itself. Id 1179700 is
// 0x120034, so the result is 0x12, or 18. It is returned even when no object has that id.
int EngGetObjectZCollision(lua_State* L, CE&) {
    if (Args(L) < 1) return 0;
    return PushNumber(L, static_cast<double>((Id(L, 1) >> 16) & 0xFFu));
}
// The engine setters that look up a dynamic object ignore an id for which the lookup gives null.
int EngSetCanCollid(lua_State* L, CE& e) {
    if (Args(L) < 3) return 0;
    if (DynamicObject* o = e.GetDynamicObject(Id(L, 1))) o->SetCanCollid(Byte(L, 2), Flag(L, 3));
    return 0;
}
// An id without an object gives false, so a script cannot tell it from an object whose flag is
// off. The other boolean getters by id behave the same way.
int EngGetCanCollid(lua_State* L, CE& e) {
    if (Args(L) < 2) return 0;
    const DynamicObject* o = e.GetDynamicObject(Id(L, 1));
    return PushBool(L, o && o->GetCanCollid(Byte(L, 2)));
}
int EngSetCollisionType(lua_State* L, CE& e) {
    if (Args(L) < 2) return 0;
    if (DynamicObject* o = e.GetDynamicObject(Id(L, 1))) o->SetCollisionType(Flag(L, 2) ? 1 : 0);
    return 0;
}
int EngGetCollisionType(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    const DynamicObject* o = e.GetDynamicObject(Id(L, 1));
    return PushBool(L, o && o->GetCollisionType() != 0);
}
// The flag may be left out and then counts as false, so a call with the id alone switches the
// option off.
int EngSetUpdateOnIdle(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    if (DynamicObject* o = e.GetDynamicObject(Id(L, 1))) o->SetUpdateOnIdle(Args(L) >= 2 && Flag(L, 2));
    return 0;
}
int EngGetUpdateOnIdle(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    const DynamicObject* o = e.GetDynamicObject(Id(L, 1));
    return PushBool(L, o && o->GetUpdateOnIdle());
}
int EngSetThickness(lua_State* L, CE& e) {
    if (Args(L) < 2) return 0;
    if (DynamicObject* o = e.GetDynamicObject(Id(L, 1))) o->SetCollisionThickness(Float(L, 2));
    return 0;
}
// An id without an object gives 0, the same answer as a thickness of zero.
int EngGetThickness(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    const DynamicObject* o = e.GetDynamicObject(Id(L, 1));
    return PushNumber(L, o ? static_cast<double>(o->GetCollisionThickness()) : 0.0);
}
int EngSetCheckingTileMap(lua_State* L, CE& e) {
    if (Args(L) < 2) return 0;
    if (DynamicObject* o = e.GetDynamicObject(Id(L, 1))) o->SetBoundingRectangleCheckingTileMap(Flag(L, 2));
    return 0;
}
int EngGetCheckingTileMap(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    const DynamicObject* o = e.GetDynamicObject(Id(L, 1));
    return PushBool(L, o && o->GetBoundingRectangleCheckingTileMap());
}
// Collects the shapes of one layer into a table with keys from 1. Slot 0 is skipped and count is
// an exclusive bound. Empty slots leave no gap: with count 4 and slot 2 empty, slots 1 and 3
// become keys 1 and 2, so a key is not a slot number.
template <class Shape>
int PushStaticShapes(lua_State* L, CollisionLayer* layer, int32_t count, Shape* (CollisionLayer::*get)(int32_t) const) {
    if (!layer) return 0;
    lua_createtable(L, 0, 0);
    const int table = lua_gettop(L);
    double key = 1;
    for (int32_t slot = 1; slot < count; ++slot) {
        Shape* shape = (layer->*get)(slot);
        if (!shape) continue;
        // The key goes first here, as the null test is already done and the shape is sure to
        // follow; no insert is needed as in PushList.
        lua_pushnumber(L, key);
        shape->PushToLua(L);
        lua_settable(L, table);
        key += 1;
    }
    return 1;
}
// When the layer lookup gives null, the script gets no value rather than an empty table. The zero
// count just avoids calling through the null pointer while the arguments are built.
int EngGetStaticLineSegments(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    CollisionLayer* layer = e.GetLayer(Int(L, 1));
    return PushStaticShapes(L, layer, layer ? layer->GetLineSegmentsNumber() : 0, &CollisionLayer::GetStaticLineSegment);
}
int EngGetStaticCircles(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    CollisionLayer* layer = e.GetLayer(Int(L, 1));
    return PushStaticShapes(L, layer, layer ? layer->GetCirclesNumber() : 0, &CollisionLayer::GetStaticCircle);
}
// Returns the layer's raw number, the same one PushStaticShapes takes as its exclusive bound. With
// a number of 4 the matching list holds at most three shapes.
int EngGetStaticLineSegmentsNumber(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    const CollisionLayer* layer = e.GetLayer(Int(L, 1));
    return layer ? PushNumber(L, layer->GetLineSegmentsNumber()) : 0;
}
int EngGetStaticCirclesNumber(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    const CollisionLayer* layer = e.GetLayer(Int(L, 1));
    return layer ? PushNumber(L, layer->GetCirclesNumber()) : 0;
}
// The object's lists: nothing for ids that name no dynamic object or one without a frame.
template <int (*Method)(lua_State*, DO&)>
int EngObjectList(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    DynamicObject* o = e.GetDynamicObject(Id(L, 1));
    // The frame test makes this differ from the same getter called on the object: without a frame
    // the engine form returns nothing, the object form an empty table. The id is still at index 1
    // when Method runs, so just getters that read no script arguments fit here.
    if (!o || !o->GetCurrentCollisionFrame()) return 0;
    return Method(L, *o);
}
// The rectangle is the second argument, after the id. It is handed over by reference straight from
// the userdata, whether that is borrowed or a copy.
int EngSetObjectBoundingRectangle(lua_State* L, CE& e) {
    if (Args(L) < 2) return 0;
    auto* rect = static_cast<LudRect*>(ToCollisionObject(L, 2, "LudRect"));
    if (rect) e.SetObjectBoundingRectangle(Id(L, 1), *rect);
    return 0;
}
int EngGetObjectBoundingRectangle(lua_State* L, CE& e) {
    if (Args(L) < 1) return 0;
    return PushLudRectCopy(L, e.GetObjectBoundingRectangle(Id(L, 1)));
}
// No argument-count check: a missing id is a script argument error.
int EngGetCurrentObjectBoundingRectangle(lua_State* L, CE& e) {
    return PushLudRectCopy(L, e.GetCurrentObjectBoundingRectangle(Id(L, 1)));
}

// ---------------------------------------------------------------- layer and static shapes

int LayerGetLineSegments(lua_State* L, CollisionLayer& l) {
    // The layer itself is the script object here, so the null case of PushStaticShapes cannot
    // arise and the result is always a table.
    return PushStaticShapes(L, &l, l.GetLineSegmentsNumber(), &CollisionLayer::GetStaticLineSegment);
}
int LayerGetCircles(lua_State* L, CollisionLayer& l) {
    return PushStaticShapes(L, &l, l.GetCirclesNumber(), &CollisionLayer::GetStaticCircle);
}
int LayerGetLineSegmentsNumber(lua_State* L, CollisionLayer& l) { return PushNumber(L, l.GetLineSegmentsNumber()); }
int LayerGetCirclesNumber(lua_State* L, CollisionLayer& l) { return PushNumber(L, l.GetCirclesNumber()); }

// The shape wrappers are templates because static circles and static segments offer the same
// calls, although each class needs its own entry in its own method table.
template <class S>
int ShapeSetZCollision(lua_State* L, S& s) {
    if (Args(L) < 1) return 0;
    s.SetZCollision(Byte(L, 1));
    return 0;
}
template <class S>
int ShapeGetId(lua_State* L, S& s) { return PushNumber(L, s.GetId()); }
template <class S>
int ShapeSetUserId(lua_State* L, S& s) {
    if (Args(L) < 1) return 0;
    s.SetUserId(Int(L, 1));
    return 0;
}
template <class S>
int ShapeGetUserId(lua_State* L, S& s) { return PushNumber(L, static_cast<double>(s.GetUserId())); }
template <class S>
int ShapeGetZ(lua_State* L, S& s) { return PushNumber(L, static_cast<int32_t>(s.GetZ_Collision())); }
// An argument that does not convert to a circle leaves the shape as it was, without an error.
// SegmentSet treats segments alike.
int CircleSet(lua_State* L, StaticCollisionCircle& s) {
    const Math::Circle2D* c = Args(L) >= 1 ? Math::ToCircle2D(L, 1) : nullptr;
    if (c) s.SetShape(*c);
    return 0;
}
// A holder without a shape returns no value, which the script sees as nil.
int CircleGet(lua_State* L, StaticCollisionCircle& s) {
    if (!s.GetShape()) return 0;
    return s.GetShape()->PushToLua(L);
}
int SegmentSet(lua_State* L, StaticCollisionLineSegment& s) {
    const Math::LineSegment2D* seg = Args(L) >= 1 ? Math::ToLineSegment2D(L, 1) : nullptr;
    if (seg) s.SetShape(*seg);
    return 0;
}
int SegmentGet(lua_State* L, StaticCollisionLineSegment& s) {
    if (!s.GetShape()) return 0;
    return s.GetShape()->PushToLua(L);
}

// ---------------------------------------------------------------- registration

template <class T>
int Dispatch(lua_State* L) {
    // The first upvalue is the address of one row in a method table and the second the script
    // name. The row is read at call time, so the tables must live as long as the Lua state.
    const auto* method = static_cast<const CollisionScriptMethod<T>*>(lua_touserdata(L, lua_upvalueindex(1)));
    const char* scriptName = lua_tostring(L, lua_upvalueindex(2));
    auto* object = static_cast<T*>(ToCollisionObject(L, 1, scriptName));
    // The script name serves as the error text. luaL_argerror does not return, so the code below
    // can rely on a valid object.
    if (!object) return luaL_argerror(L, 1, scriptName);
    // With the object gone, the wrappers' argument counts and indices start at the script's first
    // real argument. Leaving it in place would shift every index by one.
    lua_remove(L, 1);
    return method->call(L, *object);
}

// Script fields of a class: read (push the value, return 1) or assigned (value at stack position 3).
template <class T>
struct FieldAccess {
    // Returns 0 for a key it does not know, which reads as nil in the script.
    int (*get)(lua_State* L, T& object, const char* key);
    // A key it does not know, or a value of the wrong type, is ignored.
    void (*set)(lua_State* L, T& object, const char* key);
};

// __index of a class with fields: its methods first, then its fields. Upvalues: the method table,
// the script name and the field access.
template <class T>
int IndexWithFields(lua_State* L) {
    // The key is duplicated because lua_rawget replaces it with the result, and the original is
    // needed again for the field lookup. A method hides a field of the same name.
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
    // The object is checked just on the field path; a method found above is checked later, when
    // Dispatch runs.
    auto* object = static_cast<T*>(ToCollisionObject(L, 1, lua_tostring(L, lua_upvalueindex(2))));
    const auto* fields = static_cast<const FieldAccess<T>*>(lua_touserdata(L, lua_upvalueindex(3)));
    const char* key = lua_tostring(L, 2);
    if (!object || !key) return 0;
    return fields->get(L, *object, key);
}

// The upvalues sit one place lower than in IndexWithFields, because no method table is captured:
// the script name is first and the field access second. An object of the wrong class or a key that
// is not a string makes the assignment do nothing.
template <class T>
int NewIndexWithFields(lua_State* L) {
    auto* object = static_cast<T*>(ToCollisionObject(L, 1, lua_tostring(L, lua_upvalueindex(1))));
    const auto* fields = static_cast<const FieldAccess<T>*>(lua_touserdata(L, lua_upvalueindex(2)));
    const char* key = lua_tostring(L, 2);
    if (object && key) fields->set(L, *object, key);
    return 0;
}

// Creates or reopens the metatable for scriptName and fills it from a method table. T ties the
// name to the type that Dispatch casts to, so it must be the class whose PushToLua uses the same
// name.
template <class T>
void RegisterTable(lua_State* L, const char* scriptName, const CollisionScriptMethod<T>* methods,
                   const FieldAccess<T>* fields = nullptr) {
    luaL_newmetatable(L, scriptName);
    lua_createtable(L, 0, 0);
    // A row with a null name ends the table; without it the loop would run past the array.
    for (const CollisionScriptMethod<T>* m = methods; m->name; ++m) {
        lua_pushlightuserdata(L, const_cast<CollisionScriptMethod<T>*>(m));
        lua_pushstring(L, scriptName);
        lua_pushcclosure(L, Dispatch<T>, 2);
        lua_setfield(L, -2, m->name);
    }
    // The stack holds the metatable with the method table above it. Here the method table is not
    // stored but becomes the first upvalue: the closure takes it together with the name and the
    // field access, leaving the metatable just below the closure for lua_setfield.
    if (fields) {
        lua_pushstring(L, scriptName);
        lua_pushlightuserdata(L, const_cast<FieldAccess<T>*>(fields));
        lua_pushcclosure(L, IndexWithFields<T>, 3);
        lua_setfield(L, -2, "__index");
        lua_pushstring(L, scriptName);
        lua_pushlightuserdata(L, const_cast<FieldAccess<T>*>(fields));
        lua_pushcclosure(L, NewIndexWithFields<T>, 2);
        lua_setfield(L, -2, "__newindex");
    } else {
        // Without fields the method table itself serves as __index, so Lua finds methods without
        // calling C++. With no __newindex set, assigning to such an object is a script error.
        lua_setfield(L, -2, "__index");
    }
    // With __metatable set, getmetatable in a script returns the name instead of the table, and
    // setmetatable on it fails. lua_getmetatable ignores this field, so ToCollisionObject still
    // sees the real table.
    lua_pushstring(L, scriptName);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
}

// ---------------------------------------------------------------- fields of shapes and holders

int StaticCircleGet(lua_State* L, StaticCollisionCircle& s, const char* key) {
    if (std::strcmp(key, "circle") != 0 || !s.GetShape()) return 0;
    return s.GetShape()->PushToLua(L);
}
// The new value is at index 3 because __newindex receives object, key and value, and
// NewIndexWithFields leaves them in place.
void StaticCircleSet(lua_State* L, StaticCollisionCircle& s, const char* key) {
    const Math::Circle2D* c = Math::ToCircle2D(L, 3);
    if (c && std::strcmp(key, "circle") == 0) s.SetShape(*c);
}
int StaticSegmentGet(lua_State* L, StaticCollisionLineSegment& s, const char* key) {
    if (std::strcmp(key, "lineSegment") != 0 || !s.GetShape()) return 0;
    return s.GetShape()->PushToLua(L);
}
void StaticSegmentSet(lua_State* L, StaticCollisionLineSegment& s, const char* key) {
    const Math::LineSegment2D* seg = Math::ToLineSegment2D(L, 3);
    if (seg && std::strcmp(key, "lineSegment") == 0) s.SetShape(*seg);
}

// The variant named by a holder field ("circleNoFlip", "lineSegmentHVFlip", ...), or -1.
int VariantField(const char* key, const char* prefix) {
    // Strips the prefix and looks for the rest among the variant names. "circleHFlip" with the
    // prefix "circle" leaves "HFlip" and gives 2; "circle" alone leaves an empty rest, matches
    // nothing and gives -1. Case matters.
    const size_t n = std::strlen(prefix);
    if (std::strncmp(key, prefix, n) != 0) return -1;
    // The order must follow FlipVariant, since the position found here is used directly as an
    // index into a holder's variants.
    static const char* const kNames[] = {"NoFlip", "HVFlip", "HFlip", "VFlip"};
    for (int v = 0; v < FlipVariantCount; ++v) {
        if (std::strcmp(key + n, kNames[v]) == 0) return v;
    }
    return -1;
}
// The handle comes from the variant inside the holder, so the holder has to outlive it.
int HolderCircleGet(lua_State* L, DynamicCollisionCircle& h, const char* key) {
    const int v = VariantField(key, "circle");
    return v < 0 ? 0 : h.variants[v].PushToLua(L);
}
// Assigns just the named variant. The other three are not mirrored again from it, so a script that
// changes "circleNoFlip" must also set the flipped forms it needs.
void HolderCircleSet(lua_State* L, DynamicCollisionCircle& h, const char* key) {
    const int v = VariantField(key, "circle");
    const Math::Circle2D* c = Math::ToCircle2D(L, 3);
    if (v >= 0 && c) h.variants[v] = *c;
}
int HolderSegmentGet(lua_State* L, DynamicCollisionLineSegment& h, const char* key) {
    const int v = VariantField(key, "lineSegment");
    return v < 0 ? 0 : h.variants[v].PushToLua(L);
}
// Same rule as for circles: an unknown field name or a value that is no line segment changes
// nothing, and the other variants keep their shape.
void HolderSegmentSet(lua_State* L, DynamicCollisionLineSegment& h, const char* key) {
    const int v = VariantField(key, "lineSegment");
    const Math::LineSegment2D* s = Math::ToLineSegment2D(L, 3);
    if (v >= 0 && s) h.variants[v] = *s;
}

// RegisterTable stores the addresses of these objects in closures, so they need static lifetime
// and cannot be temporaries or locals.
const FieldAccess<StaticCollisionCircle> kStaticCircleFields{StaticCircleGet, StaticCircleSet};
const FieldAccess<StaticCollisionLineSegment> kStaticSegmentFields{StaticSegmentGet, StaticSegmentSet};
const FieldAccess<DynamicCollisionCircle> kHolderCircleFields{HolderCircleGet, HolderCircleSet};
const FieldAccess<DynamicCollisionLineSegment> kHolderSegmentFields{HolderSegmentGet, HolderSegmentSet};

template <class H>
int HolderSetUserId(lua_State* L, H& h) {
    if (Args(L) < 1) return 0;
    h.SetUserId(Int(L, 1));
    return 0;
}
template <class H>
int HolderGetUserId(lua_State* L, H& h) { return PushNumber(L, static_cast<double>(h.GetUserId())); }
// The variant is a template argument because a method row carries no extra data; each variant
// therefore gets its own function. Hot spots are reached through such methods and not through
// fields like the circles and segments.
template <int Variant>
int HotSpotGet(lua_State* L, DynamicCollisionHotSpot& h) {
    PushVector2D(L, h.variants[Variant]);
    return 1;
}
template <int Variant>
int HotSpotSet(lua_State* L, DynamicCollisionHotSpot& h) {
    if (Args(L) < 1) return 0;
    // Sets the one variant named by the method; the flipped ones are not derived from it.
    h.variants[Variant] = ToVector2D(L, 1);
    return 0;
}

const CollisionScriptMethod<DynamicCollisionCircle> kHolderCircleMethods[] = {
    {"SetUserId", HolderSetUserId<DynamicCollisionCircle>},
    {"GetUserId", HolderGetUserId<DynamicCollisionCircle>},
    {nullptr, nullptr},
};
const CollisionScriptMethod<DynamicCollisionLineSegment> kHolderSegmentMethods[] = {
    {"SetUserId", HolderSetUserId<DynamicCollisionLineSegment>},
    {"GetUserId", HolderGetUserId<DynamicCollisionLineSegment>},
    {nullptr, nullptr},
};
// The variant in the script name must agree with the template argument beside it, as nothing
// checks the pair.
const CollisionScriptMethod<DynamicCollisionHotSpot> kHolderHotSpotMethods[] = {
    {"GetHotSpotNoFlip", HotSpotGet<NoFlip>},   {"GetHotSpotHVFlip", HotSpotGet<HVFlip>},
    {"GetHotSpotHFlip", HotSpotGet<HFlip>},     {"GetHotSpotVFlip", HotSpotGet<VFlip>},
    {"SetHotSpotNoFlip", HotSpotSet<NoFlip>},   {"SetHotSpotHVFlip", HotSpotSet<HVFlip>},
    {"SetHotSpotHFlip", HotSpotSet<HFlip>},     {"SetHotSpotVFlip", HotSpotSet<VFlip>},
    {nullptr, nullptr},
};

// ---------------------------------------------------------------- tile maps

int MapReadInformation(lua_State* L, TileMap& m) {
    if (Args(L) < 1) return 0;
    size_t length = 0;
    // The length is taken along so that the check and the path both use the whole Lua string, even
    // if it contains a zero byte. A first argument that is not a string or number raises a script
    // error.
    const char* name = luaL_checklstring(L, 1, &length);
    // A name from a script is only ever a file of the tile-map folder.
    if (!Core::IsBareName(std::string_view(name, length))) return 0;
    m.ReadInformation(TileMap::DescriptionFolder() + Core::String(std::string_view(name, length)));
    return 0;
}
int MapSetPosition(lua_State* L, TileMap& m) {
    // A first argument that is not a table is ignored here, before ToPoint2D reads it.
    if (Args(L) < 1 || lua_type(L, 1) != LUA_TTABLE) return 0;
    m.SetPosition(ToPoint2D(L, 1));
    return 0;
}
int MapSetZCollision(lua_State* L, TileMap& m) {
    if (Args(L) < 1) return 0;
    m.SetZCollision(Byte(L, 1));
    return 0;
}
// One wrapper serves the integer getters of the map, with the getter chosen at compile time by the
// method row.
template <int32_t (TileMap::*Get)() const>
int MapNumber(lua_State* L, TileMap& m) { return PushNumber(L, (m.*Get)()); }
int MapSetBoundingRectangle(lua_State* L, TileMap& m) {
    if (Args(L) < 4) return 0;
    // The script passes the edges in the order of the LudRect constructor: top, left, right,
    // bottom. This differs from the object and frame setters, which take a "LudRect" userdata.
    m.SetBoundingRectangle(LudRect(Float(L, 1), Float(L, 2), Float(L, 3), Float(L, 4)));
    return 0;
}
int MapGetBoundingRectangle(lua_State* L, TileMap& m) { return PushLudRectCopy(L, m.GetBoundingRectangle()); }
int MapGetCurrentBoundingRectangle(lua_State* L, TileMap& m) {
    return PushLudRectCopy(L, m.GetCurrentBoundingRectangle());
}
// No value is returned when the map gives no cell for the two indices. Otherwise the script gets a
// handle to the map's own cell, so field writes through it change the map.
int MapGetCell(lua_State* L, TileMap& m) {
    if (Args(L) < 2) return 0;
    Cell* cell = m.GetCell(Int(L, 1), Int(L, 2));
    return cell ? cell->PushToLua(L) : 0;
}
int MapGetCellUsed(lua_State* L, TileMap& m) {
    if (Args(L) < 2) return 0;
    return PushBool(L, m.GetCellUsed(Int(L, 1), Int(L, 2)));
}
int MapGetCollidedCellId(lua_State* L, TileMap& m) {
    if (Args(L) < 2) return 0;
    return PushNumber(L, static_cast<int32_t>(m.GetCollidedCellId(ToPoint2D(L, 1), Int(L, 2))));
}
// Shared by the two cell queries, which have the same signature. The query fills a local list of
// ids; an object argument of another class returns nothing instead of an empty table.
template <void (TileMap::*Query)(const DynamicObject&, int, Vector<uint8_t>&) const>
int MapCollidedCells(lua_State* L, TileMap& m) {
    if (Args(L) < 2) return 0;
    auto* object = static_cast<DynamicObject*>(ToCollisionObject(L, 1, "DynamicObject"));
    if (!object) return 0;
    Vector<uint8_t> ids;
    (m.*Query)(*object, Int(L, 2), ids);
    // The ids are pushed as plain numbers, so the table does not depend on the local list after
    // the return.
    return PushList(L, ids, ids.size(), [L](uint8_t id) {
        lua_pushnumber(L, id);
        return true;
    });
}
int TileCurrentId(lua_State* L, Tile& t) { return PushNumber(L, static_cast<int32_t>(t.CurrentId())); }
int TileCurrentImage(lua_State* L, Tile& t) { return PushNumber(L, t.CurrentImage()); }
int TileGet(lua_State* L, Tile& t, const char* key) {
    if (std::strcmp(key, "isActivated") != 0) return 0;
    return PushBool(L, t.isActivated != 0);
}
// Follows Lua truth: nil and false store 0, and every other value stores 1, including the number
// 0.
void TileSet(lua_State* L, Tile& t, const char* key) {
    if (std::strcmp(key, "isActivated") == 0) t.isActivated = lua_toboolean(L, 3) ? 1 : 0;
}
// A cell without a tile answers 255, so the script still gets a number; CellMyImage answers 0 in
// that case.
int CellIdMethod(lua_State* L, Cell& c) {
    return PushNumber(L, static_cast<int32_t>(c.MyTile ? c.MyTile->CurrentId() : 255));
}
int CellMyImage(lua_State* L, Cell& c) { return PushNumber(L, c.MyTile ? c.MyTile->CurrentImage() : 0); }
// "myTileIndex" can be read but has no branch in CellSet, so assigning to it changes nothing.
int CellGet(lua_State* L, Cell& c, const char* key) {
    if (std::strcmp(key, "MyTile") == 0) return c.MyTile ? c.MyTile->PushToLua(L) : 0;
    if (std::strcmp(key, "isUsed") == 0) return PushBool(L, c.isUsed != 0);
    if (std::strcmp(key, "myTileIndex") == 0) return PushNumber(L, c.myTileIndex);
    return 0;
}
void CellSet(lua_State* L, Cell& c, const char* key) {
    if (std::strcmp(key, "MyTile") == 0) {
        // The cell's tile takes the given tile's frames and state.
        const auto* tile = static_cast<Tile*>(ToCollisionObject(L, 3, "Tile"));
        // Copies the contents and leaves the cell's pointer alone, so later changes to the given
        // tile do not show in this cell. A cell without a tile stays without one, and assigning a
        // cell's own tile to itself is skipped.
        if (tile && c.MyTile && tile != c.MyTile) *c.MyTile = *tile;
    } else if (std::strcmp(key, "isUsed") == 0) {
        c.isUsed = lua_toboolean(L, 3) ? 1 : 0;
    }
}
// Like the shape fields above, these are kept by address in the closures and must keep static
// lifetime.
const FieldAccess<Tile> kTileFields{TileGet, TileSet};
const FieldAccess<Cell> kCellFields{CellGet, CellSet};

}  // namespace

// The strings are the names scripts call, so renaming one breaks those scripts, while the order of
// the rows has no effect. The last row must stay null.
const CollisionScriptMethod<TileMap> kCollisionTileMapMethods[] = {
    {"ReadInformation", MapReadInformation},
    {"SetPosition", MapSetPosition},
    {"SetZCollision", MapSetZCollision},
    {"Dimension", MapNumber<&TileMap::Dimension>},
    {"Width", MapNumber<&TileMap::Width>},
    {"Height", MapNumber<&TileMap::Height>},
    {"NumberOfRows", MapNumber<&TileMap::NumberOfRows>},
    {"NumberOfColumns", MapNumber<&TileMap::NumberOfColumns>},
    {"SetBoundingRectangle", MapSetBoundingRectangle},
    {"GetBoundingRectangle", MapGetBoundingRectangle},
    {"GetCurrentBoundingRectangle", MapGetCurrentBoundingRectangle},
    {"GetCell", MapGetCell},
    {"GetCellUsed", MapGetCellUsed},
    {"GetCollidedCellId", MapGetCollidedCellId},
    {"GetCollidedCellsIDWithBoundingRectangle", MapCollidedCells<&TileMap::GetCollidedCellsIDWithBoundingRectangle>},
    {"GetCollidedCellsIDWithHotSpots", MapCollidedCells<&TileMap::GetCollidedCellsIDWithHotSpots>},
    {nullptr, nullptr},
};

const CollisionScriptMethod<Tile> kTileMethods[] = {
    {"CurrentId", TileCurrentId},
    {"CurrentImage", TileCurrentImage},
    {nullptr, nullptr},
};

// Methods are looked up before fields, so a field added to CellGet under "Id" or "MyImage" would
// stay hidden.
const CollisionScriptMethod<Cell> kCellMethods[] = {
    {"Id", CellIdMethod},
    {"MyImage", CellMyImage},
    {nullptr, nullptr},
};


// These rows act on an object the script already holds. The shape list getters among them are
// reused by the engine table, so a change to one shows in both places.
const CollisionScriptMethod<DynamicObject> kDynamicObjectMethods[] = {
    {"SetZCollision", DoSetZCollision},
    {"SetPosition", DoSetPosition},
    {"SetOldPosition", DoSetOldPosition},
    {"SetOrientation", DoSetOrientation},
    {"SetOldOrientation", DoSetOldOrientation},
    {"SetUpdateOnIdle", DoSetUpdateOnIdle},
    {"AddCollisionData", DoAddCollisionData},
    {"SetBoundingRectangle", DoSetBoundingRectangle},
    {"SetCollisionType", DoSetCollisionType},
    {"SetCanCollid", DoSetCanCollid},
    {"SetCollisionActor", DoSetCollisionActor},
    {"SetCurrentCollisionFrame", DoSetCurrentCollisionFrame},
    {"SetCollisionThickness", DoSetCollisionThickness},
    {"SetBoundingRectangleCheckingTileMap", DoSetBoundingRectangleCheckingTileMap},
    {"GetCurrentHotSpot", DoGetCurrentHotSpot},
    {"GetBoundingRectangle", DoGetBoundingRectangle},
    {"GetBoundingRectangleCheckingTileMap", DoGetBoundingRectangleCheckingTileMap},
    {"GetCanCollid", DoGetCanCollid},
    {"GetCircles", DoGetCircles},
    {"GetCurrentBoundingRectangle", DoGetCurrentBoundingRectangle},
    {"GetCurrentCircles", DoGetCurrentCircles},
    {"GetCurrentHotSpots", DoGetCurrentHotSpots},
    {"GetCurrentLineSegments", DoGetCurrentLineSegments},
    {"GetHotSpots", DoGetHotSpots},
    {"GetLineSegments", DoGetLineSegments},
    {nullptr, nullptr},
};

// "AddCollisionData" here takes shapes, while the method of the same name on a dynamic object
// takes an actor. The separate metatables keep the two apart.
const CollisionScriptMethod<CollisionFrame> kCollisionFrameMethods[] = {
    {"AddCollisionData", FrameAddCollisionData},
    {"SetBoundingRectangle", FrameSetBoundingRectangle},
    {nullptr, nullptr},
};

const CollisionScriptMethod<CollisionAnimation> kCollisionAnimationMethods[] = {
    {"AddCollisionFrame", AnimationAddCollisionFrame},
    {nullptr, nullptr},
};

const CollisionScriptMethod<CollisionActor> kCollisionActorMethods[] = {
    {"AddCollisionAnimation", ActorAddCollisionAnimation},
    {nullptr, nullptr},
};

// These calls name an object by its id, which is the first argument, and look it up on each call.
// A script can therefore keep a number instead of a handle to the object.
const CollisionScriptMethod<CollisionEngine> kCollisionEngineMethods[] = {
    {"SetMaximumInterpolationValue", EngSetMaximumInterpolationValue},
    {"GetMaximumInterpolationValue", EngGetMaximumInterpolationValue},
    {"ObjectInCollision", EngObjectInCollision},
    {"SetObjectZCollision", EngSetObjectZCollision},
    {"GetObjectZCollision", EngGetObjectZCollision},
    {"SetDynamicObjectCanCollid", EngSetCanCollid},
    {"GetDynamicObjectCanCollid", EngGetCanCollid},
    {"SetDynamicObjectCollisionType", EngSetCollisionType},
    {"GetDynamicObjectCollisionType", EngGetCollisionType},
    {"SetDynamicObjectUpdateOnIdle", EngSetUpdateOnIdle},
    {"GetDynamicObjectUpdateOnIdle", EngGetUpdateOnIdle},
    {"SetDynamicObjectCollisionThickness", EngSetThickness},
    {"GetDynamicObjectCollisionThickness", EngGetThickness},
    {"SetDynamicObjectBoundingRectangleCheckingTileMap", EngSetCheckingTileMap},
    {"GetDynamicObjectBoundingRectangleCheckingTileMap", EngGetCheckingTileMap},
    {"GetStaticLineSegments", EngGetStaticLineSegments},
    {"GetStaticCircles", EngGetStaticCircles},
    {"GetStaticLineSegmentsNumber", EngGetStaticLineSegmentsNumber},
    {"GetStaticCirclesNumber", EngGetStaticCirclesNumber},
    {"GetDynamicObjectLineSegments", EngObjectList<DoGetLineSegments>},
    {"GetDynamicObjectCircles", EngObjectList<DoGetCircles>},
    {"GetDynamicObjectHotSpots", EngObjectList<DoGetHotSpots>},
    {"GetCurrentDynamicObjectLineSegments", EngObjectList<DoGetCurrentLineSegments>},
    {"GetCurrentDynamicObjectCircles", EngObjectList<DoGetCurrentCircles>},
    {"GetCurrentDynamicObjectHotSpots", EngObjectList<DoGetCurrentHotSpots>},
    {"SetObjectBoundingRectangle", EngSetObjectBoundingRectangle},
    {"GetObjectBoundingRectangle", EngGetObjectBoundingRectangle},
    {"GetCurrentObjectBoundingRectangle", EngGetCurrentObjectBoundingRectangle},
    {nullptr, nullptr},
};

const CollisionScriptMethod<CollisionLayer> kCollisionLayerMethods[] = {
    {"GetLineSegments", LayerGetLineSegments},
    {"GetCircles", LayerGetCircles},
    {"GetLineSegmentsNumber", LayerGetLineSegmentsNumber},
    {"GetCirclesNumber", LayerGetCirclesNumber},
    {nullptr, nullptr},
};

// The circle can be reached as the field "circle" or through "GetCircle" and "SetCircle"; both
// ways end in GetShape and SetShape.
const CollisionScriptMethod<StaticCollisionCircle> kStaticCollisionCircleMethods[] = {
    {"SetZCollision", ShapeSetZCollision<StaticCollisionCircle>},
    {"SetCircle", CircleSet},
    {"GetCircle", CircleGet},
    {"GetId", ShapeGetId<StaticCollisionCircle>},
    {"SetUserId", ShapeSetUserId<StaticCollisionCircle>},
    {"GetUserId", ShapeGetUserId<StaticCollisionCircle>},
    {"GetZ_Collision", ShapeGetZ<StaticCollisionCircle>},
    {nullptr, nullptr},
};

// Same layout as the circle table, with the field "lineSegment" as the second way to reach the
// shape.
const CollisionScriptMethod<StaticCollisionLineSegment> kStaticCollisionLineSegmentMethods[] = {
    {"SetZCollision", ShapeSetZCollision<StaticCollisionLineSegment>},
    {"SetLineSegment", SegmentSet},
    {"GetLineSegment", SegmentGet},
    {"GetId", ShapeGetId<StaticCollisionLineSegment>},
    {"SetUserId", ShapeSetUserId<StaticCollisionLineSegment>},
    {"GetUserId", ShapeGetUserId<StaticCollisionLineSegment>},
    {"GetZ_Collision", ShapeGetZ<StaticCollisionLineSegment>},
    {nullptr, nullptr},
};

// The names must equal those the PushToLua overrides use, since they are the registry keys that
// link a pushed object to its methods. Run this once on a new script state before anything is
// pushed: an object pushed earlier found no metatable and does not gain one afterwards.
void RegisterCollisionScriptClasses(lua_State* L) {
    RegisterTable(L, "DynamicObject", kDynamicObjectMethods);
    RegisterTable(L, "CollisionFrame", kCollisionFrameMethods);
    RegisterTable(L, "CollisionAnimation", kCollisionAnimationMethods);
    RegisterTable(L, "CollisionActor", kCollisionActorMethods);
    RegisterTable(L, "CollisionEngine", kCollisionEngineMethods);
    RegisterTable(L, "CollisionLayer", kCollisionLayerMethods);
    // The field access is passed just for classes whose scripts read or assign members directly;
    // the others answer to method calls alone.
    RegisterTable(L, "StaticCollisionCircle", kStaticCollisionCircleMethods, &kStaticCircleFields);
    RegisterTable(L, "StaticCollisionLineSegment", kStaticCollisionLineSegmentMethods, &kStaticSegmentFields);
    RegisterTable(L, "DynamicCollisionCircle", kHolderCircleMethods, &kHolderCircleFields);
    RegisterTable(L, "DynamicCollisionLineSegment", kHolderSegmentMethods, &kHolderSegmentFields);
    RegisterTable(L, "DynamicCollisionHotSpot", kHolderHotSpotMethods);
    RegisterTable(L, "CollisionTileMap", kCollisionTileMapMethods);
    RegisterTable(L, "Tile", kTileMethods, &kTileFields);
    RegisterTable(L, "Cell", kCellMethods, &kCellFields);
    // "LudRect" has its own registration because its userdata offers just the four edges and no
    // methods, and may hold a copy of the rectangle. ToCollisionObject still accepts it, as the
    // pointer comes first there too.
    RegisterLudRectScriptClass(L);
}

}  // namespace Collision2D
