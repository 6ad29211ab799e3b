// Script method tables of the 2D shapes and their registration with a script state. A method reads
// its arguments from stack position 1 onwards (the dispatcher removes the bound shape first) and
// returns the count of results it pushed; a method that needs an argument returns none without it.
#pragma once

#include "math/Math_Shapes2D.h"

struct lua_State;

namespace Math {

template <class Shape>
struct ShapeScriptMethod {
    const char* name;
    int (*call)(lua_State* state, Shape& shape);
};

// Each table is ended by a record with no name.
extern const ShapeScriptMethod<LineSegment2D> kLineSegment2DMethods[];
extern const ShapeScriptMethod<Circle2D> kCircle2DMethods[];
extern const ShapeScriptMethod<Ray2D> kRay2DMethods[];
extern const ShapeScriptMethod<Line2D> kLine2DMethods[];

// Enters the metatables "LineSegment2D", "Circle2D", "Ray2D" and "Line2D" into the registry.
// Shapes pushed by the engine are borrowed; result shapes are copies the script collects.
void RegisterShapeScriptClasses(lua_State* state);

// Pushes a script-owned copy of a shape (freed by the script collector); returns 1.
int PushShapeCopy(lua_State* state, const LineSegment2D& shape);
int PushShapeCopy(lua_State* state, const Circle2D& shape);
int PushShapeCopy(lua_State* state, const Ray2D& shape);
int PushShapeCopy(lua_State* state, const Line2D& shape);

// The shape bound to the userdata at `index` when it carries that class's metatable; else null.
LineSegment2D* ToLineSegment2D(lua_State* state, int index);
Circle2D* ToCircle2D(lua_State* state, int index);
Ray2D* ToRay2D(lua_State* state, int index);
Line2D* ToLine2D(lua_State* state, int index);

} // namespace Math
