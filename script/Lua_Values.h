// Conversions between the engine's value types and script tables, and the generic property
// accessors of value objects. Points, vectors and colours cross into scripts as tables made by
// the script globals "CreatePoint", "CreateVector" and "CreateColor" (fields "X", "Y" /
// "R", "G", "B", "A"), never as userdata.
#pragma once

#include <cstddef>

#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

struct lua_State;

// (X, Y) of the table at `index`; (0, 0) for any other value or no value.
Math::Point2D ToPoint2D(lua_State* state, int index);
Math::Vector2D ToVector2D(lua_State* state, int index);
// (R, G, B, A) of the table at |index|; (0, 0, 0, 1) for any other value.
Math::Color ToColor(lua_State* state, int index);

// Call the creator global, fill the returned table and leave it on the stack; return its stack
// position. When the global is missing or fails, a nil stands in for the table, so a caller's
// count of pushed results stays right.
int PushPoint2D(lua_State* state, float x, float y);
int PushVector2D(lua_State* state, float x, float y);
inline int PushPoint2D(lua_State* state, const Math::Point2D& p) { return PushPoint2D(state, p.x, p.y); }
inline int PushVector2D(lua_State* state, const Math::Vector2D& v) { return PushVector2D(state, v.x, v.y); }
int PushColor(lua_State* state, float r, float g, float b, float a);
inline int PushColor(lua_State* state, const Math::Color& c) { return PushColor(state, c.r, c.g, c.b, c.a); }

// Property accessors of a value object's property table: `object` is the bound object and
// `offset` the place of the member in it. A getter pushes the member and returns 1; a setter
// takes the new value from stack position 3 (object, key, value) and returns 0.
using ScriptPropertyAccessor = int (*)(lua_State* state, void* object, std::size_t offset);

struct ScriptProperty {
    const char* name;
    ScriptPropertyAccessor get;
    ScriptPropertyAccessor set;
    std::size_t offset;
};

int GetFloatProperty(lua_State* state, void* object, std::size_t offset);
int SetFloatProperty(lua_State* state, void* object, std::size_t offset);
int GetIntProperty(lua_State* state, void* object, std::size_t offset);
int SetIntProperty(lua_State* state, void* object, std::size_t offset);
int GetBoolProperty(lua_State* state, void* object, std::size_t offset);
int SetBoolProperty(lua_State* state, void* object, std::size_t offset);
