// Planes, boxes and the frustum culling of the scene graph.
#include <gtest/gtest.h>

#include <cmath>

#include "math/Math_Box.h"
#include "math/Math_Classification.h"
#include "math/Math_Frustum.h"
#include "math/Math_Plane.h"

namespace {

using namespace Math;

Box Around(const Vector3D& centre, float extent)
{
    const Vector3D e(extent, extent, extent);
    return Box::FromExtremes(centre - e, centre + e);
}

TEST(Plane, SetPicksAPointAndKeepsItWhenDegenerate)
{
    Plane p;
    p.Set(0, 0, 2, -4);
    EXPECT_EQ(Vector3D(0, 0, 2), p.point);
    EXPECT_EQ(Vector3D(0, 0, 2), p.normal);
    p.Set(0, 0.001f, 0.0001f, 1);
    EXPECT_FLOAT_EQ(-1000.0f, p.point.y);
    p.Set(0, 0, 0, 5);
    EXPECT_FLOAT_EQ(-1000.0f, p.point.y); // left as it was
    EXPECT_EQ(Vector3D(0, 0, 0), p.normal);

    // A coefficient of exactly the tolerance places the point on its axis; the next float down does not.
    const float below = std::nextafter(kEpsilon, 0.0f);
    const struct {
        float a, b, c;
        Vector3D point;
    } bounds[] = {
        {0, 0, kEpsilon, {0, 0, 1.0f / kEpsilon}},
        {0, kEpsilon, below, {0, 1.0f / kEpsilon, 0}},
        {-kEpsilon, below, below, {-1.0f / kEpsilon, 0, 0}},
        {below, below, -below, {7, 7, 7}},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(testing::Message() << b.a << " " << b.b << " " << b.c);
        Plane bound;
        bound.point = Vector3D(7, 7, 7);
        bound.Set(b.a, b.b, b.c, -1);
        EXPECT_EQ(b.point, bound.point);
    }

    const Plane q(Vector3D(1, 2, 3), Vector3D(0, 1, 0));
    EXPECT_EQ(-2.0f, q.d);
    EXPECT_EQ(1.0f, q.b);
}

TEST(Plane, PointClassification)
{
    const Plane plane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
    const struct {
        const char* name;
        Vector3D point;
        int code;
    } cases[] = {
        // Near the stored point counts as on the plane, whatever the side: nearer than kPointEpsilon.
        {"near the point, behind", {0, 0, -0.01f}, Result::Hit},
        {"just nearer than the tolerance", {0, 0, -std::nextafter(kPointEpsilon, 0.0f)}, Result::Hit},
        {"at the tolerance", {0, 0, -kPointEpsilon}, Result::Behind},
        {"at the tolerance, in front", {0, kPointEpsilon, 0.001f}, Result::Front},
        {"behind", {0, 0, -10}, Result::Behind},
        {"in front", {0, 0, 10}, Result::Front},
        {"far from the point, on the plane", {5, 0, 0}, Result::Hit},
    };
    for (const auto& c : cases) EXPECT_EQ(c.code, c.point.ClassifyToPlane(plane)) << c.name;
}

TEST(Box, MergeClampsNegativeMarginAndCentresOnUnwidenedExtremes)
{
    CreateScratchBoxes();
    const Box a = Box::FromExtremes(Vector3D(-0.5f, -1, -1), Vector3D(0.5f, 1, 1));
    const Box b = Box::FromExtremes(Vector3D(9.5f, -1, -1), Vector3D(10.5f, 1, 1));
    struct Case {
        float margin, low, high;
    };
    const Case cases[] = {{-1.0f, -0.5f, 10.5f}, {0.0f, -0.5f, 10.5f}, {2.0f, -2.5f, 12.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        Box out;
        Box::Merge(out, a, b, c.margin);
        EXPECT_EQ(5.0f, out.centre.x);
        EXPECT_EQ(c.high, out.corners[0].x);
        EXPECT_EQ(c.low, out.corners[6].x);
        EXPECT_EQ(c.low, out.corners[1].x);
    }

    // Boxes apart on every axis, the second one's corners the lowest in y and z: each axis of the
    // result is theirs, corner by corner.
    const Box low = Box::FromExtremes(Vector3D(-1, 2, 3), Vector3D(1, 4, 7));
    const Box high = Box::FromExtremes(Vector3D(5, -6, -9), Vector3D(9, -2, -5));
    for (const float margin : {0.0f, 0.5f}) {
        SCOPED_TRACE(margin);
        Box out;
        Box::Merge(out, low, high, margin);
        const Vector3D m(margin, margin, margin);
        const Box expected = Box::FromExtremes(Vector3D(-1, -6, -9) - m, Vector3D(9, 4, 7) + m);
        EXPECT_EQ(Vector3D(4, -1, -1), out.centre);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(expected.corners[i], out.corners[i]) << "corner " << i;
    }
    DestroyScratchBoxes();

    // Without the scratch list a merge still works.
    Box out;
    Box::Merge(out, a, b, 0.0f);
    EXPECT_EQ(10.5f, out.corners[0].x);
}

TEST(Box, FacePlanesPointOutwards)
{
    const Box box = Around(Vector3D(0, 0, 0), 1.0f);
    const Vector3D outward[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(Dot(box.planes[i].normal, outward[i]), 0.0f);
        EXPECT_EQ(Result::Front, (outward[i] * 5.0f).ClassifyToPlane(box.planes[i]));
    }
}

TEST(Frustum, CornersOfAPerspective)
{
    Frustum f;
    f.SetProjection(Matrix4::Perspective(90, 1, 1, 100));
    EXPECT_NEAR(1.0f, f.corners[0].x, 1e-5f);
    EXPECT_NEAR(1.0f, f.corners[0].y, 1e-5f);
    EXPECT_NEAR(-1.0f, f.corners[0].z, 1e-5f);
    EXPECT_NEAR(100.0f, f.corners[3].x, 1e-2f);
    EXPECT_NEAR(100.0f, f.corners[3].y, 1e-2f);
    EXPECT_NEAR(-100.0f, f.corners[3].z, 1e-2f);
    EXPECT_NEAR(-100.0f, f.corners[6].x, 1e-2f);
}

struct CullCase {
    const char* name;
    Vector3D centre;
    float extent;
    int code;
    float turn = 0.0f; // degrees the frustum is turned about its view axis
};

const CullCase kCullCases[] = {
    {"inside", {0, 0, -50}, 1, Result::Inside},
    {"behind the camera", {0, 0, 50}, 1, Result::Outside},
    {"beyond the far plane", {0, 0, -200}, 1, Result::Outside},
    {"off to the right", {200, 0, -50}, 1, Result::Outside},
    {"straddling the near plane", {0, 0, -1}, 0.5f, Result::Hit},
    {"straddling the left plane", {-50, 0, -50}, 2, Result::Hit},
    // Turned by 45 degrees, a side plane is oblique to every axis of the box: one corner alone crosses it.
    {"one corner across a side plane", {34.155f, 34.155f, -50}, 1, Result::Hit, 45.0f},
    {"the same box further in", {33.155f, 33.155f, -50}, 1, Result::Inside, 45.0f},
};

TEST(Frustum, ClassifiesBoxes)
{
    for (const CullCase& c : kCullCases) {
        SCOPED_TRACE(c.name);
        Frustum f;
        f.SetProjection(Matrix4::Perspective(90, 1, 1, 100));
        f.Transform(Matrix4::RotationZ(c.turn));
        EXPECT_EQ(c.code, f.Classify(Around(c.centre, c.extent)));
    }
}

TEST(Frustum, TransformMovesPlanesAndCorners)
{
    // A camera moved 100 along +x: what was in front of the origin is now in front of (100, 0, 0).
    Frustum f;
    f.SetProjection(Matrix4::Perspective(90, 1, 1, 100));
    f.Transform(Matrix4::Translation(100, 0, 0));
    EXPECT_NEAR(101.0f, f.corners[0].x, 1e-4f);
    EXPECT_EQ(Result::Inside, f.Classify(Around(Vector3D(100, 0, -50), 1)));
    EXPECT_EQ(Result::Outside, f.Classify(Around(Vector3D(0, 0, -50), 1)));

    // Calls compose: turning by 90 degrees about z twice looks the same as 180 once.
    Frustum g;
    g.SetProjection(Matrix4::Perspective(60, 1, 1, 100));
    g.Transform(Matrix4::RotationZ(90));
    g.Transform(Matrix4::RotationZ(90));
    Frustum h;
    h.SetProjection(Matrix4::Perspective(60, 1, 1, 100));
    h.Transform(Matrix4::RotationZ(180));
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(h.planes[i].a, g.planes[i].a, 1e-5f);
        EXPECT_NEAR(h.planes[i].b, g.planes[i].b, 1e-5f);
        EXPECT_NEAR(h.planes[i].d, g.planes[i].d, 1e-4f);
    }
}

} // namespace
