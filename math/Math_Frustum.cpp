/*
 * Derives a camera's view volume from a perspective matrix, moves it with the camera and tests
 * boxes against it. SetProjection must run first, since Transform changes the stored planes and
 * corners in place; calling SetProjection again starts over in eye space. Classify reads only the
 * planes, whose normals point inward.
 */
#include "math/Math_Frustum.h"

#include <cmath>

#include "math/Math_Classification.h"
#include "math/Math_Color.h"

namespace Math {

namespace {

// Divides (a, b, c, d) by the length of (a, b, c) and stores it in the plane.
void SetNormalised(Plane& plane, const Color& coefficients)
{
    // d is divided by the same length as the normal, so the plane stays where it was. (a, b, c)
    // must not be all zero.
    const float squares = coefficients.r * coefficients.r + coefficients.g * coefficients.g +
                          coefficients.b * coefficients.b;
    const float length = std::sqrt(squares);
    plane.Set(coefficients.r / length, coefficients.g / length, coefficients.b / length, coefficients.a / length);
}

inline Color Row(const Matrix4& m, int i) { return Color(m.e[i], m.e[i + 4], m.e[i + 8], m.e[i + 12]); }
inline Color Add(const Color& u, const Color& v) { return Color(u.r + v.r, u.g + v.g, u.b + v.b, u.a + v.a); }
inline Color Sub(const Color& u, const Color& v) { return Color(u.r - v.r, u.g - v.g, u.b - v.b, u.a - v.a); }

} // namespace

void Frustum::SetProjection(const Matrix4& perspective)
{
    projection = perspective;
    const float* e = perspective.e;
    // Solves Matrix4::Perspective's depth terms for the two distances. With near 1 and far 3,
    // e[10] is -2 and e[14] is -3, giving n = -3 / -3 = 1 and f = -3 / -1 = 3.
    const float n = e[14] / (e[10] - 1.0f);
    const float f = e[14] / (e[10] + 1.0f);
    const float h = (e[8] + 1.0f) / e[0] * n;
    const float t = (e[9] + 1.0f) / e[5] * n;
    const float hf = h * (f / n);
    const float tf = t * (f / n);

    corners[0] = Vector3D(h, t, -n);
    corners[1] = Vector3D(-h, t, -n);
    corners[2] = Vector3D(-hf, tf, -f);
    corners[3] = Vector3D(hf, tf, -f);
    corners[4] = Vector3D(h, -t, -n);
    corners[5] = Vector3D(-h, -t, -n);
    corners[6] = Vector3D(-hf, -tf, -f);
    corners[7] = Vector3D(hf, -tf, -f);

    // A point is inside when -w <= x, y, z <= w in clip space, so each plane is the w row plus or
    // minus another row. For near 1 and far 3 the Near sum is (0, 0, -3, -3), normalised to (0, 0,
    // -1, -1): inside means z <= -1.
    const Color row0 = Row(perspective, 0);
    const Color row1 = Row(perspective, 1);
    const Color row2 = Row(perspective, 2);
    const Color row3 = Row(perspective, 3);
    SetNormalised(planes[Top], Sub(row3, row1));
    SetNormalised(planes[Bottom], Add(row3, row1));
    SetNormalised(planes[Near], Add(row3, row2));
    SetNormalised(planes[Far], Sub(row3, row2));
    SetNormalised(planes[Right], Sub(row3, row0));
    SetNormalised(planes[Left], Add(row3, row0));
}

void Frustum::Transform(const Matrix4& camera)
{
    // Planes move by the inverse transpose, corners by the matrix itself.
    Matrix4 inverseTranspose = camera;
    inverseTranspose.Invert();
    inverseTranspose.Transpose();
    // The camera matrix may scale, which changes the normals' length, so each plane is normalised
    // again.
    for (Plane& plane : planes)
        SetNormalised(plane, inverseTranspose * Color(plane.a, plane.b, plane.c, plane.d));
    for (Vector3D& corner : corners) corner = camera * corner;
}

int Frustum::Classify(const Box& box) const
{
    bool anyBehind = false;
    for (const Plane& plane : planes) {
        int behind = 0;
        for (const Vector3D& corner : box.corners)
            if (corner.ClassifyToPlane(plane) == Result::Behind) ++behind;
        // One plane with the whole box behind it settles the answer. A box whose corners are split
        // among several planes, with no plane rejecting all eight, counts as Hit.
        if (behind == 8) return Result::Outside;
        if (behind > 0) anyBehind = true;
    }
    return anyBehind ? Result::Hit : Result::Inside;
}

} // namespace Math
