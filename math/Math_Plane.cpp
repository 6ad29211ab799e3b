/*
 * Keeps a plane's two forms in step: the constructor derives the coefficients from a point and a
 * normal, and Set does the reverse. Neither scales the normal to unit length.
 */
#include "math/Math_Plane.h"

#include <cmath>

#include "math/Math_Common.h"

namespace Math {

Plane::Plane(const Vector3D& p, const Vector3D& n)
    : point(p), normal(n), a(n.x), b(n.y), c(n.z), d(-Dot(p, n))
{
}

void Plane::Set(float pa, float pb, float pc, float pd)
{
    a = pa;
    b = pb;
    c = pc;
    d = pd;
    // Picks the point where the plane crosses an axis, trying z, y, then x, to avoid dividing by a
    // coefficient near zero. (0, 2, 0, -6) gives the point (0, 3, 0).
    if (std::fabs(c) >= kEpsilon) point = Vector3D(0.0f, 0.0f, -d / c);
    else if (std::fabs(b) >= kEpsilon) point = Vector3D(0.0f, -d / b, 0.0f);
    else if (std::fabs(a) >= kEpsilon) point = Vector3D(-d / a, 0.0f, 0.0f);
    normal = Vector3D(a, b, c);
}

} // namespace Math
