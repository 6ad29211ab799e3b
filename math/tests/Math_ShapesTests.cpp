// Classification results of the 2D shapes: the narrow phase of the collision engine relies on the
// exact codes and on which outputs each path writes.
#include <cmath>
#include <gtest/gtest.h>

#include "core/Core_File.h"
#include "math/Math_Classification.h"
#include "math/Math_Shapes2D.h"

namespace {

using namespace Math;

// Outputs start here so a test sees whether a path wrote them.
const Point2D kUnwritten(-99.0f, -99.0f);

// Takes directions as well as points. EXPECT_FLOAT_EQ allows four float steps, which scale with
// the value: around 0 they are so small that a row expecting 0 accepts 0 or -0 but no rounding
// residue such as 1e-8.
void ExpectPoint(const Point2D& expected, const Point2D& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
}

// Compares end with matching end, so a result with its ends swapped fails. The tables below
// therefore fix the order of an overlap's ends as well as its extent.
void ExpectSegment(const LineSegment2D& expected, const LineSegment2D& actual)
{
    ExpectPoint(expected.a, actual.a);
    ExpectPoint(expected.b, actual.b);
}

// Takes two end points, whereas RayOf and LineOf take a start point and a direction: Seg(1, 0, 3,
// 0) ends at (3, 0), but RayOf(1, 0, 3, 0) passes through (4, 0).
LineSegment2D Seg(float ax, float ay, float bx, float by) { return LineSegment2D(Point2D(ax, ay), Point2D(bx, by)); }
Ray2D RayOf(float ox, float oy, float dx, float dy) { return Ray2D(Point2D(ox, oy), Vector2D(dx, dy)); }
Line2D LineOf(float px, float py, float dx, float dy) { return Line2D(Point2D(px, py), Vector2D(dx, dy)); }

// ---------------------------------------------------------------------------------------------

struct SegmentCase {
    const char* name;
    LineSegment2D s1;
    LineSegment2D s2;
    int code;                // member ClassifyToLineSegment
    // Left empty in rows with another code; the test then expects the marker kUnwritten instead of
    // this field.
    Point2D point;           // when code is Hit
    LineSegment2D overlap;   // when code is Coincident
    // Kept apart from code because the two functions judge collinearity differently: segments 0.4
    // apart are Coincident for the member and Parallel for SegmentsIntersect.
    int intersectCode;       // SegmentsIntersect
};

// In the partial overlaps the first end written is the end of the shorter segment that lies inside
// the longer one, and the second is the longer one's end. So Seg(0, 0, 4, 0) with Seg(6, 0, 3, 0)
// gives 3 to 4, while Seg(2, 0, -1, 0) with Seg(0, 0, 4, 0) gives 2 to 0, whichever of the two is
// the caller. In the rows accepted by tolerance the overlap lies on the calling segment, at y = 0.
// A vertical pair has no extent in x, so positions along it must come from y.
const SegmentCase kSegmentCases[] = {
    {"crossing", Seg(0, 0, 2, 0), Seg(1, -1, 1, 1), Result::Hit, Point2D(1, 0), {}, Result::Hit},
    {"touching at an end", Seg(0, 0, 2, 0), Seg(2, 0, 2, 2), Result::Hit, Point2D(2, 0), {}, Result::Hit},
    {"apart", Seg(0, 0, 2, 0), Seg(3, -1, 3, 1), Result::None, {}, {}, Result::None},
    {"parallel", Seg(0, 0, 2, 0), Seg(0, 1, 2, 1), Result::Parallel, {}, {}, Result::Parallel},
    {"other inside this", Seg(0, 0, 4, 0), Seg(1, 0, 2, 0), Result::Coincident, {}, Seg(1, 0, 2, 0), Result::Coincident},
    {"overlap, same direction", Seg(0, 0, 4, 0), Seg(3, 0, 6, 0), Result::Coincident, {}, Seg(3, 0, 4, 0),
     Result::Coincident},
    {"overlap, opposite direction", Seg(0, 0, 4, 0), Seg(6, 0, 3, 0), Result::Coincident, {}, Seg(3, 0, 4, 0),
     Result::Coincident},
    {"overlap, other longer", Seg(3, 0, 6, 0), Seg(0, 0, 4, 0), Result::Coincident, {}, Seg(3, 0, 4, 0),
     Result::Coincident},
    {"overlap, other longer and reversed", Seg(2, 0, -1, 0), Seg(0, 0, 4, 0), Result::Coincident, {},
     Seg(2, 0, 0, 0), Result::Coincident},
    {"overlap, end of this inside other", Seg(-1, 0, 2, 0), Seg(0, 0, 4, 0), Result::Coincident, {},
     Seg(2, 0, 0, 0), Result::Coincident},
    {"vertical overlap located by y", Seg(0, 0, 0, 4), Seg(0, 1, 0, 2), Result::Coincident, {}, Seg(0, 1, 0, 2),
     Result::Coincident},
    {"collinear apart", Seg(0, 0, 4, 0), Seg(6, 0, 5, 0), Result::CollinearApart, {}, {}, Result::CollinearApart},
    // cross(b1 - a1, dA) = -0.8: within the member test's tolerance of 1, not exactly 0.
    {"near line counts as collinear for the member only", Seg(0, 0, 2, 0), Seg(0, 0.4f, 2, 0.4f),
     Result::Coincident, {}, Seg(0, 0, 2, 0), Result::Parallel},
    // cross = -1 exactly: the tolerance's bound, still collinear; the next float past it is not.
    {"at the member's tolerance", Seg(0, 0, 2, 0), Seg(0, 0.5f, 2, 0.5f), Result::Coincident, {}, Seg(0, 0, 2, 0),
     Result::Parallel},
    {"just past the member's tolerance", Seg(0, 0, 2, 0), Seg(0, 0.50000006f, 2, 0.50000006f), Result::Parallel, {},
     {}, Result::Parallel},
};

TEST(SegmentClassification, AgainstSegments)
{
    for (const SegmentCase& c : kSegmentCases) {
        SCOPED_TRACE(c.name);
        // Set afresh for each row, so that a point written by an earlier row cannot pass for one
        // written by this call.
        Point2D point = kUnwritten;
        LineSegment2D overlap(kUnwritten, kUnwritten);
        EXPECT_EQ(c.code, c.s1.ClassifyToLineSegment(c.s2, point, overlap));
        EXPECT_EQ(c.intersectCode, SegmentsIntersect(c.s1, c.s2));
        // Both outputs are checked for every code: the one that belongs to the code holds the
        // result and the other still holds the marker. A caller may thus keep its own value in an
        // output that the code does not announce.
        if (c.code == Result::Hit) ExpectPoint(c.point, point);
        else ExpectPoint(kUnwritten, point);
        if (c.code == Result::Coincident) ExpectSegment(c.overlap, overlap);
        else ExpectSegment(LineSegment2D(kUnwritten, kUnwritten), overlap);
    }
}

TEST(SegmentClassification, OverlapMayBeWrittenIntoAnOperand)
{
    LineSegment2D s = Seg(0, 0, 4, 0);
    Point2D point;
    // The segment being classified is also the output. Its end at 4 is still needed for the result
    // when its start is replaced by 3, so writing the overlap must not disturb coordinates that
    // are yet to be read. The answer is the same as with a separate output.
    EXPECT_EQ(Result::Coincident, s.ClassifyToLineSegment(Seg(3, 0, 6, 0), point, s));
    ExpectSegment(Seg(3, 0, 4, 0), s);
}

// The names call the segment's ends a1 and a2: these are its members a and b.
struct SegmentRayCase {
    const char* name;
    LineSegment2D segment;
    Ray2D ray;
    int code;
    Point2D point;
    // Runs from the segment's end ahead of the ray to the ray's origin when the segment reaches
    // behind it, which can be against the ray's direction. A segment wholly on the ray is returned
    // as it stands.
    LineSegment2D overlap;
};

// A collinear segment that shares just the origin with the ray is a Hit with a point, not a
// Coincident of zero length: Seg(0, 0, -2, 0) against a ray from (0, 0) along +x meets it at (0,
// 0) alone. Moving the segment back to -3..-1 leaves nothing shared and gives CollinearApart. The
// last row's direction has length 2, so the test does not depend on unit directions.
const SegmentRayCase kSegmentRayCases[] = {
    {"crossing", Seg(0, -1, 0, 1), RayOf(-1, 0, 1, 0), Result::Hit, Point2D(0, 0), {}},
    {"behind the origin", Seg(0, -1, 0, 1), RayOf(1, 0, 1, 0), Result::None, {}, {}},
    {"parallel", Seg(0, 1, 2, 1), RayOf(0, 0, 1, 0), Result::Parallel, {}, {}},
    {"segment wholly on the ray", Seg(1, 0, 3, 0), RayOf(0, 0, 1, 0), Result::Coincident, {}, Seg(1, 0, 3, 0)},
    {"segment over the origin, a1 ahead", Seg(1, 0, -1, 0), RayOf(0, 0, 1, 0), Result::Coincident, {}, Seg(1, 0, 0, 0)},
    {"segment over the origin, a2 ahead", Seg(-1, 0, 2, 0), RayOf(0, 0, 1, 0), Result::Coincident, {}, Seg(2, 0, 0, 0)},
    {"a1 at the origin, a2 behind", Seg(0, 0, -2, 0), RayOf(0, 0, 1, 0), Result::Hit, Point2D(0, 0), {}},
    {"a2 at the origin, a1 behind", Seg(-2, 0, 0, 0), RayOf(0, 0, 1, 0), Result::Hit, Point2D(0, 0), {}},
    {"collinear behind", Seg(-3, 0, -1, 0), RayOf(0, 0, 1, 0), Result::CollinearApart, {}, {}},
    {"vertical located by y", Seg(0, 1, 0, 3), RayOf(0, 0, 0, 2), Result::Coincident, {}, Seg(0, 1, 0, 3)},
};

TEST(SegmentClassification, AgainstRays)
{
    for (const SegmentRayCase& c : kSegmentRayCases) {
        SCOPED_TRACE(c.name);
        Point2D point = kUnwritten;
        LineSegment2D overlap(kUnwritten, kUnwritten);
        EXPECT_EQ(c.code, c.segment.ClassifyToRay(c.ray, point, overlap));
        // The outputs are compared when the code announces them; for the remaining codes this test
        // looks at the code alone.
        if (c.code == Result::Hit) ExpectPoint(c.point, point);
        if (c.code == Result::Coincident) ExpectSegment(c.overlap, overlap);
        // The ray's form is the same test with the roles swapped.
        Point2D point2 = kUnwritten;
        LineSegment2D overlap2(kUnwritten, kUnwritten);
        // The swapped form must agree on the code; its point and overlap are not compared.
        EXPECT_EQ(c.code, c.ray.ClassifyToLineSegment(c.segment, point2, overlap2));
    }
}

// Has no overlap field, since a segment on the line lies on it as a whole: Coincident already
// tells the caller that the segment itself is the shared part.
struct SegmentLineCase {
    const char* name;
    LineSegment2D segment;
    Line2D line;
    int code;
    Point2D point;
};

// A line has no start, so the Coincident and Parallel rows depend on the segment's offset from it
// alone. In the second row the line y = 0 meets the segment's extension at (0, 0), below its lower
// end at y = 1, hence None.
const SegmentLineCase kSegmentLineCases[] = {
    {"crossing", Seg(0, -1, 0, 1), LineOf(-5, 0, 1, 0), Result::Hit, Point2D(0, 0)},
    {"line misses the segment", Seg(0, 1, 0, 2), LineOf(-5, 0, 1, 0), Result::None, {}},
    {"parallel", Seg(0, 1, 2, 1), LineOf(0, 0, 1, 0), Result::Parallel, {}},
    {"on the line", Seg(1, 0, 2, 0), LineOf(0, 0, 1, 0), Result::Coincident, {}},
};

TEST(SegmentClassification, AgainstLines)
{
    for (const SegmentLineCase& c : kSegmentLineCases) {
        SCOPED_TRACE(c.name);
        Point2D point = kUnwritten;
        EXPECT_EQ(c.code, c.segment.ClassifyToLine(c.line, point));
        // Coincident counts as not writing here: there is no single point to report, so the marker
        // must survive.
        ExpectPoint(c.code == Result::Hit ? c.point : kUnwritten, point);
        Point2D point2 = kUnwritten;
        EXPECT_EQ(c.code, c.line.ClassifyToLineSegment(c.segment, point2));
    }
}

// ---------------------------------------------------------------------------------------------
// Straight shapes against the unit circle at the origin.

enum class Straight { Segment, Ray, Line };

struct CircleCase {
    const char* name;
    Straight kind;
    Point2D start;
    Vector2D direction;  // for a segment: the end point minus the start
    // The same geometry has different codes by kind. Two crossings are TwoPoints for a segment or
    // a ray but Hit for a line; a tangent is Touching for a segment or a line but OnePoint for a
    // ray.
    int code;
    // Stated for each row because the code's name does not give it: a line's Hit fills two
    // outputs, while the Hit of the other tables fills one.
    int points;          // how many outputs the code writes
    Point2D p1;
    Point2D p2;
};

// Points come in order along the direction, and a crossing outside the shape's range is dropped,
// with the remaining one moved into p1. From (0, 0) to (2, 0) the carrying line crosses the circle
// at x = -1 and x = 1; -1 lies before the start, so p1 is (1, 0) and p2 stays unwritten. The line
// through the centre has no such range and reports both, (-1, 0) first.
const CircleCase kCircleCases[] = {
    {"segment through", Straight::Segment, {-2, 0}, {4, 0}, Result::TwoPoints, 2, {-1, 0}, {1, 0}},
    {"segment from the centre", Straight::Segment, {0, 0}, {2, 0}, Result::OnePoint, 1, {1, 0}, {}},
    {"segment ending inside", Straight::Segment, {-2, 0}, {2, 0}, Result::OnePoint, 1, {-1, 0}, {}},
    {"segment tangent", Straight::Segment, {-2, 1}, {4, 0}, Result::Touching, 1, {0, 1}, {}},
    {"segment tangent beyond its end", Straight::Segment, {1, 1}, {1, 0}, Result::None, 0, {}, {}},
    {"segment wholly outside on the line", Straight::Segment, {2, 0}, {1, 0}, Result::None, 0, {}, {}},
    {"segment away", Straight::Segment, {-2, 2}, {4, 0}, Result::None, 0, {}, {}},
    {"ray through", Straight::Ray, {-2, 0}, {1, 0}, Result::TwoPoints, 2, {-1, 0}, {1, 0}},
    {"ray from the centre", Straight::Ray, {0, 0}, {1, 0}, Result::OnePoint, 1, {1, 0}, {}},
    {"ray tangent gives one point", Straight::Ray, {-2, 1}, {1, 0}, Result::OnePoint, 1, {0, 1}, {}},
    {"ray pointing away", Straight::Ray, {2, 0}, {1, 0}, Result::None, 0, {}, {}},
    {"line through", Straight::Line, {0, 0}, {1, 0}, Result::Hit, 2, {-1, 0}, {1, 0}},
    {"line tangent", Straight::Line, {5, 1}, {1, 0}, Result::Touching, 1, {0, 1}, {}},
    {"line away", Straight::Line, {0, 2}, {1, 0}, Result::None, 0, {}, {}},
};

TEST(StraightAgainstCircle, CodesAndPoints)
{
    const Circle2D unit(Point2D(0, 0), 1.0f);
    for (const CircleCase& c : kCircleCases) {
        SCOPED_TRACE(c.name);
        Point2D p1 = kUnwritten;
        Point2D p2 = kUnwritten;
        int code = -1;
        switch (c.kind) {
        case Straight::Segment: {
            // The table stores start and direction for all three kinds, so the end point is built
            // here: {-2, 0} with {4, 0} ends at (2, 0).
            const LineSegment2D s(c.start, c.start + c.direction);
            code = s.ClassifyToCircle(unit, p1, p2);
            Point2D q1 = kUnwritten, q2 = kUnwritten;
            // The circle's own form must return the same code for the segment; the points in q1
            // and q2 are not compared.
            EXPECT_EQ(code, unit.ClassifyToLineSegment(s, q1, q2));
            break;
        }
        case Straight::Ray: code = Ray2D(c.start, c.direction).ClassifyToCircle(unit, p1, p2); break;
        case Straight::Line: code = Line2D(c.start, c.direction).ClassifyToCircle(unit, p1, p2); break;
        }
        EXPECT_EQ(c.code, code);
        // Outputs beyond the row's count must still hold the marker, so a path that finds one
        // point may not touch p2.
        ExpectPoint(c.points >= 1 ? c.p1 : kUnwritten, p1);
        ExpectPoint(c.points >= 2 ? c.p2 : kUnwritten, p2);
    }
}

TEST(StraightAgainstCircle, Tangent)
{
    const Circle2D unit(Point2D(0, 0), 1.0f);
    Point2D p = kUnwritten;
    EXPECT_TRUE(Seg(-2, 1, 2, 1).Tangent(unit, p));
    ExpectPoint(Point2D(0, 1), p);
    // Reset, because p holds (0, 1) from the call above and the next check must show that a failed
    // test writes nothing.
    p = kUnwritten;
    EXPECT_FALSE(Seg(1, 1, 2, 1).Tangent(unit, p)); // the touching point lies before the segment
    ExpectPoint(kUnwritten, p);
    EXPECT_FALSE(Seg(-2, 0, 2, 0).Tangent(unit, p)); // two crossings
    // A ray's tangent and its single crossing from inside the circle both classify as OnePoint, so
    // that code alone cannot answer Tangent for a ray.
    EXPECT_TRUE(RayOf(-2, 1, 1, 0).Tangent(unit, p));
    // The touching point (0, 1) lies behind the origin at (1, 1). The line below has the same
    // point and direction but runs both ways, so it does touch.
    EXPECT_FALSE(RayOf(1, 1, 1, 0).Tangent(unit, p));
    p = kUnwritten;
    EXPECT_TRUE(LineOf(1, 1, 1, 0).Tangent(unit, p));
    ExpectPoint(Point2D(0, 1), p);
}

// ---------------------------------------------------------------------------------------------

struct CircleCircleCase {
    const char* name;
    Circle2D c1;
    Circle2D c2;
    // Seen from c1: Contains means c1 holds c2, and Inside means c1 lies within c2, as the first
    // two rows show by swapping the circles.
    int code;
    int points;
    Point2D p1;
    Point2D p2;
};

const CircleCircleCase kCircleCircleCases[] = {
    {"contains", Circle2D({0, 0}, 2), Circle2D({0.5f, 0}, 1), Result::Contains, 0, {}, {}},
    {"inside", Circle2D({0.5f, 0}, 1), Circle2D({0, 0}, 2), Result::Inside, 0, {}, {}},
    {"coincident", Circle2D({1, 1}, 1), Circle2D({1, 1}, 1), Result::Coincident, 0, {}, {}},
    {"apart", Circle2D({0, 0}, 1), Circle2D({3, 0}, 1), Result::Outside, 0, {}, {}},
    {"touching from outside", Circle2D({0, 0}, 1), Circle2D({2, 0}, 1), Result::TouchingOutside, 1, {1, 0}, {}},
    {"touching from inside", Circle2D({0, 0}, 2), Circle2D({1, 0}, 1), Result::TouchingInside, 1, {2, 0}, {}},
    {"crossing", Circle2D({0, 0}, 1), Circle2D({1, 0}, 1), Result::TwoPoints, 2, {0.5f, 0.8660254f},
     {0.5f, -0.8660254f}},
};

TEST(CircleClassification, AgainstCircles)
{
    for (const CircleCircleCase& c : kCircleCircleCases) {
        SCOPED_TRACE(c.name);
        Point2D p1 = kUnwritten;
        Point2D p2 = kUnwritten;
        EXPECT_EQ(c.code, c.c1.ClassifyToCircle(c.c2, p1, p2));
        ExpectPoint(c.points >= 1 ? c.p1 : kUnwritten, p1);
        ExpectPoint(c.points >= 2 ? c.p2 : kUnwritten, p2);
    }
}

TEST(CircleClassification, PointAgainstCircle)
{
    const Circle2D circle(Point2D(0, 0), 2.0f);
    EXPECT_EQ(Result::Hit, Point2D(2, 0).ClassifyToCircle(circle));
    EXPECT_EQ(Result::Inside, Point2D(1, 0).ClassifyToCircle(circle));
    // A thousandth past the radius is already Outside, so any tolerance around the rim has to be
    // smaller than that.
    EXPECT_EQ(Result::Outside, Point2D(2.001f, 0).ClassifyToCircle(circle));
}

// ---------------------------------------------------------------------------------------------

struct RayRayCase {
    const char* name;
    Ray2D r1;
    Ray2D r2;
    // Selects which of the three outputs is written: Hit the point, RaysOverlapSegment the
    // segment, RaysOverlapRay the ray. Other codes write none of them.
    int code;
    Point2D point;
    LineSegment2D segment;
    Ray2D ray;
};

// Rays in the same direction share the ray that starts at the origin further ahead, so both orders
// of the pair give the one from (2, 0). Rays facing each other share the stretch between their
// origins, written from r1's origin to r2's. Back to back they share nothing, unless the origins
// are equal: then that one point is a Hit. An origin belongs to its ray, so a crossing exactly
// there counts too.
const RayRayCase kRayRayCases[] = {
    {"crossing", RayOf(0, 0, 1, 0), RayOf(1, -1, 0, 1), Result::Hit, {1, 0}, {}, {}},
    {"crossing behind the other", RayOf(0, 0, 1, 0), RayOf(1, 1, 0, 1), Result::None, {}, {}, {}},
    {"crossing at the other's origin", RayOf(0, 0, 1, 0), RayOf(1, 0, 0, 1), Result::Hit, {1, 0}, {}, {}},
    {"crossing at this one's origin", RayOf(1, 0, 0, 1), RayOf(0, 0, 1, 0), Result::Hit, {1, 0}, {}, {}},
    {"parallel", RayOf(0, 0, 1, 0), RayOf(0, 1, 1, 0), Result::Parallel, {}, {}, {}},
    {"same direction, other ahead", RayOf(0, 0, 1, 0), RayOf(2, 0, 1, 0), Result::RaysOverlapRay, {}, {},
     RayOf(2, 0, 1, 0)},
    {"same direction, this ahead", RayOf(2, 0, 1, 0), RayOf(0, 0, 1, 0), Result::RaysOverlapRay, {}, {},
     RayOf(2, 0, 1, 0)},
    {"facing each other", RayOf(0, 0, 1, 0), RayOf(2, 0, -1, 0), Result::RaysOverlapSegment, {}, Seg(0, 0, 2, 0), {}},
    {"facing each other, vertical", RayOf(0, 2, 0, -1), RayOf(0, 0, 0, 1), Result::RaysOverlapSegment, {},
     Seg(0, 2, 0, 0), {}},
    {"back to back", RayOf(0, 0, -1, 0), RayOf(1, 0, 1, 0), Result::CollinearApart, {}, {}, {}},
    {"back to back from one origin", RayOf(0, 0, -1, 0), RayOf(0, 0, 1, 0), Result::Hit, {0, 0}, {}, {}},
};

TEST(RayClassification, AgainstRays)
{
    const Ray2D unwrittenRay(kUnwritten, kUnwritten);
    for (const RayRayCase& c : kRayRayCases) {
        SCOPED_TRACE(c.name);
        Point2D point = kUnwritten;
        LineSegment2D segment(kUnwritten, kUnwritten);
        Ray2D ray = unwrittenRay;
        EXPECT_EQ(c.code, c.r1.ClassifyToRay(c.r2, point, segment, ray));
        ExpectPoint(c.code == Result::Hit ? c.point : kUnwritten, point);
        ExpectSegment(c.code == Result::RaysOverlapSegment ? c.segment : LineSegment2D(kUnwritten, kUnwritten),
                      segment);
        // The marker ray stands in as the expected value for all other codes, so one pair of
        // checks covers written and unwritten alike.
        const Ray2D& expectedRay = c.code == Result::RaysOverlapRay ? c.ray : unwrittenRay;
        ExpectPoint(expectedRay.origin, ray.origin);
        ExpectPoint(expectedRay.direction, ray.direction);
    }
}

struct LineCase {
    const char* name;
    Line2D line;
    bool againstRay;
    Line2D other; // a ray when againstRay
    int code;
    Point2D point;
};

// Directions differ in length and sign on purpose of the check: (1, 0) and (-3, 0) through y = 0
// are still the same line. From (3, 5) a ray along (0, -1) reaches y = 0 after 5 steps, at (3, 0);
// along (0, 1) it leaves the line and gives None, where a full line would hit.
const LineCase kLineCases[] = {
    {"lines crossing", LineOf(0, 0, 1, 0), false, LineOf(3, 5, 0, -1), Result::Hit, {3, 0}},
    {"lines parallel", LineOf(0, 0, 1, 0), false, LineOf(0, 1, 2, 0), Result::Parallel, {}},
    {"same line", LineOf(0, 0, 1, 0), false, LineOf(5, 0, -3, 0), Result::Coincident, {}},
    {"ray crossing", LineOf(0, 0, 1, 0), true, LineOf(3, 5, 0, -1), Result::Hit, {3, 0}},
    {"ray pointing away", LineOf(0, 0, 1, 0), true, LineOf(3, 5, 0, 1), Result::None, {}},
    {"ray starting on the line", LineOf(0, 0, 1, 0), true, LineOf(3, 0, 0, 1), Result::Hit, {3, 0}},
    {"ray parallel", LineOf(0, 0, 1, 0), true, LineOf(0, 1, 1, 0), Result::Parallel, {}},
    {"ray on the line", LineOf(0, 0, 1, 0), true, LineOf(2, 0, 1, 0), Result::Coincident, {}},
};

TEST(LineClassification, AgainstLinesAndRays)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        Point2D point = kUnwritten;
        int code;
        if (c.againstRay) {
            // The row's Line2D is only a carrier for the ray: its point becomes the origin.
            const Ray2D ray(c.other.point, c.other.direction);
            code = c.line.ClassifyToRay(ray, point);
            Point2D point2 = kUnwritten;
            // Compared with the first call's code, which is itself checked against the table
            // below, so both forms are tied to the row.
            EXPECT_EQ(code, ray.ClassifyToLine(c.line, point2));
        } else {
            code = c.line.ClassifyToLine(c.other, point);
        }
        EXPECT_EQ(c.code, code);
        ExpectPoint(c.code == Result::Hit ? c.point : kUnwritten, point);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(ShapeRelations, PerpendicularParallelAlligned)
{
    const LineSegment2D s = Seg(0, 0, 2, 0);
    EXPECT_TRUE(s.Perpendicular(Seg(5, 5, 5, 7)));
    EXPECT_FALSE(s.Perpendicular(Seg(0, 0, 1, 1)));
    EXPECT_TRUE(s.Parallel(Seg(0, 0.4f, 2, 0.4f)));
    // Alligned is stricter than the classification: ClassifyToLineSegment calls this same pair,
    // 0.4 apart, Coincident. The two answers are not interchangeable.
    EXPECT_FALSE(s.Alligned(Seg(0, 0.4f, 2, 0.4f)));
    // Being on one line is enough; the segments at 0..2 and 3..5 need not overlap.
    EXPECT_TRUE(s.Alligned(Seg(3, 0, 5, 0)));
    EXPECT_FALSE(s.Parallel(Seg(0, 0, 1, 1)));

    EXPECT_TRUE(RayOf(0, 0, 1, 0).Perpendicular(LineOf(4, 4, 0, 3)));
    EXPECT_TRUE(LineOf(0, 0, 1, 0).Parallel(RayOf(4, 4, -3, 0)));
}

TEST(ShapeRelations, AngleBetweenSegmentsIsRadiansAndRaysDegrees)
{
    // The unit depends on the type: the same right angle is pi / 2 = 1.5708 between segments and
    // 90 between rays. Lines use degrees as well, so a caller that switches from segments to rays
    // must convert.
    EXPECT_NEAR(1.5708f, Seg(0, 0, 2, 0).AngleBetween(Seg(0, 0, 0, 3)), 1e-4f);
    EXPECT_NEAR(90.0f, RayOf(0, 0, 1, 0).AngleBetween(RayOf(0, 0, 0, 5)), 1e-3f);
    EXPECT_NEAR(180.0f, LineOf(0, 0, 1, 0).AngleBetween(LineOf(0, 0, -2, 0)), 1e-3f);
    // Parallel directions whose normalised dot product rounds past 1 still give 0, not NaN.
    for (float k = 0.1f; k < 10.0f; k += 0.37f) {
        // Both segments run along (0.3, 0.7), at changing lengths and from different starts, to
        // vary the rounding. acos of a value above 1 is NaN, and just below 1 it is steep: a dot
        // product short by 6e-8 already gives an angle of about 3.5e-4, which the 1e-3 below
        // leaves room for.
        const float angle = Seg(0, 0, 0.3f * k, 0.7f * k).AngleBetween(Seg(1, 1, 1 + 0.3f, 1 + 0.7f));
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(0.0f, angle, 1e-3f);
    }
}

TEST(ShapeStoredForms, RoundTripAndShortStream)
{
    Core::MemoryFile out;
    const LineSegment2D s = Seg(1.5f, -2.25f, 3.0e-7f, 1e9f);
    const Circle2D c(Point2D(0.1f, 0.2f), 0.3f);
    s.Save(out);
    c.Save(out);
    // Four floats for the segment and three for the circle, with nothing between them. This is an
    // ASSERT because the short stream below takes its bytes from offset 16.
    ASSERT_EQ(16 + 12, out.GetSize());

    Core::MemoryFile in(out.GetData(), out.GetSize());
    LineSegment2D s2;
    Circle2D c2;
    s2.Load(in);
    c2.Load(in);
    EXPECT_FALSE(in.Failed());
    // Exact comparison is right here: the floats are stored as they are, so even 3.0e-7 and 1e9
    // must come back unchanged.
    EXPECT_EQ(s.a, s2.a);
    EXPECT_EQ(s.b, s2.b);
    EXPECT_EQ(c.centre, c2.centre);
    EXPECT_EQ(c.radius, c2.radius);

    // A circle cut short is not half loaded.
    Core::MemoryFile shortStream(out.GetData() + 16, 8);
    Circle2D c3;
    c3.Load(shortStream);
    EXPECT_TRUE(shortStream.Failed());
    // The eight bytes did hold the whole centre, (0.1, 0.2); just the radius was missing. A load
    // that applied fields as it read them would show that centre here instead of the default.
    EXPECT_EQ(Point2D(0, 0), c3.centre);
    EXPECT_EQ(1.0f, c3.radius);
}

TEST(ShapeDefaults, CircleHasUnitRadiusSegmentIsZero)
{
    // The short stream test above relies on these defaults to recognise a circle that was left
    // alone.
    const Circle2D circle;
    EXPECT_EQ(Point2D(0, 0), circle.centre);
    EXPECT_EQ(1.0f, circle.radius);
    const LineSegment2D segment;
    EXPECT_EQ(Point2D(0, 0), segment.a);
    EXPECT_EQ(Point2D(0, 0), segment.b);
}

} // namespace
