#pragma once
// Uniform random values of the game layer: one factor t in [0, 1] drawn from the engine's own 15-bit
// generator per call, mapped to an integer, a float, a point or a colour. Nothing seeds the generator,
// so every run draws the same sequence.

#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

namespace Ludora {

// An integer between 0 and n inclusive with the sign of n; a fraction of exactly one half rounds down.
int RandomInt(int n);
// a + t * (b - a).
float RandomFloat(float a, float b);
// A point of the segment from a to b (one factor for both coordinates).
Math::Point2D RandomPoint(const Math::Point2D& a, const Math::Point2D& b);
// One factor for all four components.
Math::Color RandomColor(const Math::Color& a, const Math::Color& b);

}  // namespace Ludora
