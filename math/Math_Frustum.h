// The view volume of a camera: six inward planes and eight corners, derived from a perspective
// matrix and moved by the camera matrix. Boxes are culled by their corners.
#pragma once

#include "math/Math_Box.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Plane.h"
#include "math/Math_Vector3D.h"

namespace Math {

class Frustum {
public:
    enum PlaneIndex { Top = 0, Bottom = 1, Near = 2, Far = 3, Right = 4, Left = 5 };

    Matrix4 projection;
    Plane planes[6];
    // Eye space, camera looking down -z: 0 near top right, 1 near top left, 2 far top left,
    // 3 far top right, 4 near bottom right, 5 near bottom left, 6 far bottom left, 7 far bottom right.
    Vector3D corners[8];

    Frustum() = default;

    void SetProjection(const Matrix4& perspective);
    // Moves the frustum into the space of the camera matrix, in place (calls compose).
    void Transform(const Matrix4& camera);
    // 2 outside, 3 inside, 0 intersecting.
    int Classify(const Box& box) const;
};

} // namespace Math
