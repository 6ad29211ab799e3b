// A plane held both as a point with a normal and as the coefficients of a x + b y + c z + d = 0.
#pragma once

#include "math/Math_Vector3D.h"

namespace Math {

class Plane {
public:
    Vector3D point;
    Vector3D normal;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    Plane() = default;
    // (a, b, c) = normal, d = -(point . normal).
    Plane(const Vector3D& point, const Vector3D& normal);
    // Stores the coefficients, picks a point on the plane (left as it was when a, b and c are all
    // within kEpsilon of 0) and sets normal = (a, b, c).
    void Set(float a, float b, float c, float d);
};

} // namespace Math
