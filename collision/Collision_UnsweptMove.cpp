#include "collision/Collision_UnsweptMove.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "collision/Collision_SweepShapes.h"

namespace Collision2D {

namespace {

constexpr float kNoReach = -1.0e30f;
// Halvings of a move that reaches too far: the kept part is within 1/4096 of the farthest safe one.
constexpr int kLimitHalvings = 12;

// How far p lies behind the face of s along its normal (solid where the left normal points away
// from); kNoReach when p is not over the segment or the segment has no length.
template <class Line>
float PointBehind(const Line& s, const Math::Point2D& p) {
    if (!s.valid) return kNoReach;
    const Math::Vector2D rel = p - s.a;
    const float along = rel.Dot(s.d);
    if (along < 0.0f || along > s.length) return kNoReach;
    return -rel.Dot(s.n);
}

// How far behind the line of s a point within [low, high] may lie, worked out as PointBehind works
// out a point's depth. Each of its rounded operations (a difference, a product by a fixed factor, a
// sum) is monotonic in its operands, infinities included, so over the box the depth is greatest at
// the corner on the solid side: a point's depth exceeds the corner's only by coming out NaN (a NaN
// coordinate, which the box leaves out, or an infinite one times a zero), and NaN is never past the
// limit. A NaN bound tells nothing.
template <class Line>
float FarthestBehind(const Line& s, const Math::Point2D& low, const Math::Point2D& high) {
    const Math::Point2D corner(s.n.x > 0.0f ? low.x : high.x, s.n.y > 0.0f ? low.y : high.y);
    return -(corner - s.a).Dot(s.n);
}

// Whether any of the points, all within [low, high], lies over the face of s and more than limit
// behind it (PointBehind past the limit). Without a branch on each point: which points lie over a
// face is hard to foretell.
template <class Line>
bool AnyPointPast(const Line& s, const Vector<Math::Point2D>& points, const Math::Point2D& low,
                  const Math::Point2D& high, float limit) {
    if (!s.valid || points.empty() || FarthestBehind(s, low, high) <= limit) return false;
    bool any = false;
    for (const Math::Point2D& p : points) {
        const Math::Vector2D rel = p - s.a;
        const float along = rel.Dot(s.d);
        const float behind = -rel.Dot(s.n);
        any |= !(along < 0.0f) & !(along > s.length) & (behind != kNoReach) & (behind > limit);
    }
    return any;
}

// How far p lies behind the whole line of s, over the segment or beside it; kNoReach when the
// segment has no length.
template <class Line>
float PointBehindLine(const Line& s, const Math::Point2D& p) {
    return s.valid ? -(p - s.a).Dot(s.n) : kNoReach;
}

// How far a circle reaches behind the face of s: its radius less its centre's distance from the
// face, or from the nearer end point when the centre is past either end.
template <class Line>
float CircleBehind(const Line& s, const Math::Circle2D& c) {
    const Math::Vector2D rel = c.centre - s.a;
    if (!s.valid) return c.radius - rel.Length();
    const float along = rel.Dot(s.d);
    if (along < 0.0f) return c.radius - rel.Length();
    if (along > s.length) return c.radius - (c.centre - s.b).Length();
    return c.radius - rel.Dot(s.n);
}

// How far a static end point q lies inside the object's segments: behind the nearest of their lines
// (for a closed convex shape its depth inside, below 0 outside; for any other shape no more than
// its depth behind the nearest segment); kNoReach without a segment of any length.
template <class Line>
float EndPointInside(const Vector<Line>& shapes, size_t count, const Math::Point2D& q) {
    float depth = kNoReach;
    for (size_t k = 0; k < count; ++k) {
        if (!shapes[k].valid) continue;
        const float behind = -(q - shapes[k].a).Dot(shapes[k].n);
        depth = depth == kNoReach ? behind : std::min(depth, behind);
    }
    return depth;
}

template <class Line>
void Describe(Line& line, const Math::Point2D& a, const Math::Point2D& b) {
    line.a = a;
    line.b = b;
    const Math::Vector2D edge = b - a;
    line.length = edge.Length();
    line.valid = line.length > 0.0f;
    if (!line.valid) return;
    line.d = edge * (1.0f / line.length);
    line.n = Math::Vector2D(-line.d.y, line.d.x);
}

// Bit for bit: every value worked out from a point depends on its bits alone.
bool SameBits(const Math::Point2D& p, const Math::Point2D& q) {
    return std::bit_cast<uint32_t>(p.x) == std::bit_cast<uint32_t>(q.x) &&
           std::bit_cast<uint32_t>(p.y) == std::bit_cast<uint32_t>(q.y);
}

void Grow(LudRect& box, const Math::Point2D& p, float margin) {
    box.left = std::min(box.left, p.x - margin);
    box.right = std::max(box.right, p.x + margin);
    box.bottom = std::min(box.bottom, p.y - margin);
    box.top = std::max(box.top, p.y + margin);
}

const StaticCollisionLineSegment* SegmentAt(const OwnedVector<StaticCollisionLineSegment>& segments, int32_t slot) {
    return slot > 0 && static_cast<size_t>(slot) < segments.size() ? segments[static_cast<size_t>(slot)].get()
                                                                    : nullptr;
}

// Calls visit(slot, face) for each static segment with a shape the object can meet in the grid cells
// around the box, in the cells' order.
template <class Visit>
void ForEachFaceAround(const Grid& grid, const OwnedVector<StaticCollisionLineSegment>& segments,
                       const DynamicObject& o, const LudRect& box, Visit visit) {
    int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    grid.CellOf(box.left, box.bottom, c0, r0);
    grid.CellOf(box.right, box.top, c1, r1);
    for (int32_t c = c0; c <= c1; ++c) {
        for (int32_t r = r0; r <= r1; ++r) {
            const GridCell& cell = grid.Cell(c, r);
            for (int32_t i = 0; i < cell.staticLineSegments.count; ++i) {
                const StaticCollisionLineSegment* segment = SegmentAt(segments, cell.staticLineSegments[i]);
                if (!segment || !segment->HasShape() || !o.GetCanCollid(segment->GetZ_Collision())) continue;
                visit(cell.staticLineSegments[i], *segment->GetShape());
            }
        }
    }
}

}  // namespace

bool UnsweptMove::Limit(const Grid& grid, const OwnedVector<StaticCollisionLineSegment>& segments,
                        const DynamicObject& o, Math::Vector2D& position, float& orientation) {
    if (!o.GetCurrentCollisionFrame() || o.collisionType == 0 || !grid.HasCells()) return false;
    if (position == o.GetStoredPosition() && orientation == o.GetOrientation()) return false;
    m_o = &o;
    m_segments = std::min(o.GetCurrentCollisionFrame()->GetLineSegments().size(), o.GetSelectedLineSegments().size());
    m_circles = std::min(o.GetCurrentCollisionFrame()->GetCircles().size(), o.GetSelectedCircles().size());
    if (m_segments + m_circles == 0) return false;
    m_limit = std::max(o.thickness, Sweep::kTouchTolerance);

    // The static faces near the start and the end of the move.
    m_movedSegments.resize(m_segments);
    m_movedCircles.resize(m_circles);
    m_box = LudRect{kNoReach, -kNoReach, kNoReach, -kNoReach};  // top, left, right, bottom: empty
    const Math::Vector2D from = o.GetStoredPosition();
    const float fromDegrees = o.GetOrientation();
    const Math::Matrix3 start = o.PoseAt(from, fromDegrees), end = o.PoseAt(position, orientation);
    PlacePoints(start);
    GrowTheBox();
    // The points placed at the end serve both the box and the first look.
    PlacePoints(end);
    GrowTheBox();
    GatherNearFaces(grid, segments);
    if (m_faceLines.empty()) return false;
    // Nearly every move leaves every hold within the reach: those need no look at the start.
    DescribePlaced();
    CollectEndPoints();
    if (!AnyHoldPastTheReach()) return false;
    Place(start);
    WatchHolds();
    Place(end);
    if (!BoundHoldsCarriedTooFar()) return false;
    Shorten(from, fromDegrees, position, orientation);
    return true;
}

// Widens the box around the points placed last, by the limit (and a circle's radius) beyond the
// segments' end points and the circles' centres: only the look-up of the near faces reads it.
void UnsweptMove::GrowTheBox() {
    const DynamicObject& o = *m_o;
    for (size_t k = 0; k < m_segments; ++k) {
        if (o.GetSelectedLineSegments()[k]) {
            Grow(m_box, m_movedSegments[k].a, m_limit);
            Grow(m_box, m_movedSegments[k].b, m_limit);
        }
    }
    for (size_t k = 0; k < m_circles; ++k) {
        if (const Math::Circle2D* local = o.GetSelectedCircles()[k])
            Grow(m_box, m_movedCircles[k].centre, local->radius + m_limit);
    }
}

// The points of the object's shapes at a pose: the segments' end points and the circles.
void UnsweptMove::PlacePoints(const Math::Matrix3& pose) {
    const DynamicObject& o = *m_o;
    for (size_t k = 0; k < m_segments; ++k) {
        const Math::LineSegment2D* local = o.GetSelectedLineSegments()[k];
        if (!local) {
            m_movedSegments[k].valid = false;  // reaches nothing
            continue;
        }
        m_movedSegments[k].a = pose * local->a;
        m_movedSegments[k].b = pose * local->b;
    }
    for (size_t k = 0; k < m_circles; ++k) {
        const Math::Circle2D* local = o.GetSelectedCircles()[k];
        if (local) m_movedCircles[k] = Math::Circle2D(pose * local->centre, local->radius);
    }
}

// The lines of the segments through the end points placed last.
void UnsweptMove::DescribePlaced() {
    for (size_t k = 0; k < m_segments; ++k) {
        if (!m_o->GetSelectedLineSegments()[k]) continue;
        Line& s = m_movedSegments[k];
        const Math::Point2D a = s.a, b = s.b;
        Describe(s, a, b);
    }
}

// The object's shapes at a pose.
void UnsweptMove::Place(const Math::Matrix3& pose) {
    PlacePoints(pose);
    DescribePlaced();
}

// The faces the object can meet in the cells its shapes reach at either end of the move, each once.
void UnsweptMove::GatherNearFaces(const Grid& grid, const OwnedVector<StaticCollisionLineSegment>& segments) {
    m_faceLines.clear();
    if (m_faceEntries.size() < segments.size()) m_faceEntries.resize(segments.size());
    if (++m_gathering == 0) {  // wrapped: no entry may seem listed by this look-up
        for (FaceEntry& entry : m_faceEntries) entry.gathering = 0;
        m_gathering = 1;
    }
    ForEachFaceAround(grid, segments, *m_o, m_box, [&](int32_t slot, const Math::LineSegment2D& face) {
        FaceEntry& entry = m_faceEntries[static_cast<size_t>(slot)];
        if (entry.gathering == m_gathering) return;  // listed from another cell
        entry.gathering = m_gathering;
        m_faceLines.push_back(&FaceLine(entry, face));
    });
}

// The line of a face, worked out again only when its end points changed since the entry's last:
// the direction takes a square root and a division, and static faces seldom change.
const UnsweptMove::Line& UnsweptMove::FaceLine(FaceEntry& entry, const Math::LineSegment2D& face) {
    if (!entry.described || !SameBits(entry.line.a, face.a) || !SameBits(entry.line.b, face.b)) {
        Describe(entry.line, face.a, face.b);
        entry.described = true;
    }
    return entry.line;
}

// The end points of the placed segments, each once (the corners of a closed outline end two segments
// each), and the box around them (NaN coordinates left out).
void UnsweptMove::CollectEndPoints() {
    m_endPoints.clear();
    const float inf = std::numeric_limits<float>::infinity();
    m_endPointsLow = Math::Point2D(inf, inf);
    m_endPointsHigh = Math::Point2D(-inf, -inf);
    const auto add = [this](const Math::Point2D& p) {
        const auto same = [&p](const Math::Point2D& q) { return SameBits(p, q); };
        if (std::any_of(m_endPoints.begin(), m_endPoints.end(), same)) return;
        m_endPoints.push_back(p);
        m_endPointsLow = Math::Point2D(std::min(m_endPointsLow.x, p.x), std::min(m_endPointsLow.y, p.y));
        m_endPointsHigh = Math::Point2D(std::max(m_endPointsHigh.x, p.x), std::max(m_endPointsHigh.y, p.y));
    };
    for (size_t k = 0; k < m_segments; ++k) {
        if (!m_o->GetSelectedLineSegments()[k]) continue;
        add(m_movedSegments[k].a);
        add(m_movedSegments[k].b);
    }
}

// How far the hold's point lies behind its face: an end point (point 0 or 1) of one of the object's
// segments, a circle's reach (a shape past the segments), or the face's end point a or b inside the
// object's segments together (point 2 or 3). kNoReach when the point is not over the face.
float UnsweptMove::ReachOf(const Hold& hold) const {
    const Line& face = *m_faceLines[hold.face];
    if (hold.point >= 2) return EndPointInside(m_movedSegments, m_segments, hold.point == 2 ? face.a : face.b);
    if (hold.shape >= m_segments) return CircleBehind(face, m_movedCircles[hold.shape - m_segments]);
    const Line& s = m_movedSegments[hold.shape];
    return PointBehind(face, hold.point == 0 ? s.a : s.b);
}

// Whether any hold of the shapes where they were placed last lies past the limit. A face's end point
// shared with the face before (faces in a chain) was found within it already.
bool UnsweptMove::AnyHoldPastTheReach() const {
    const DynamicObject& o = *m_o;
    const auto past = [this](float depth) { return depth != kNoReach && depth > m_limit; };
    const auto inside = [&](const Math::Point2D& q) {
        return m_segments > 0 && past(EndPointInside(m_movedSegments, m_segments, q));
    };
    const Line* before = nullptr;
    const auto looked = [&before](const Math::Point2D& q) {
        return before && (SameBits(q, before->a) || SameBits(q, before->b));
    };
    for (const Line* line : m_faceLines) {
        const Line& face = *line;
        if (AnyPointPast(face, m_endPoints, m_endPointsLow, m_endPointsHigh, m_limit)) return true;
        if (!looked(face.a) && inside(face.a)) return true;
        if (!looked(face.b) && !SameBits(face.b, face.a) && inside(face.b)) return true;
        for (size_t k = 0; k < m_circles; ++k) {
            if (o.GetSelectedCircles()[k] && past(CircleBehind(face, m_movedCircles[k]))) return true;
        }
        before = &face;
    }
    return false;
}

// The holds within the limit where the shapes were placed last (the start of the move); holds already
// past it, or with no point over the face, are not this move's doing. An end point beside a face but
// in front of its line can be carried over the face and past its reach in one move, as a corner
// turning from one face of a valley into the next does: it is watched too.
void UnsweptMove::WatchHolds() {
    const DynamicObject& o = *m_o;
    m_holds.clear();
    for (size_t face = 0; face < m_faceLines.size(); ++face) {
        const auto watch = [&](size_t shape, int point) {
            float depth = ReachOf(Hold{face, shape, point, 0.0f});
            if (depth == kNoReach && shape < m_segments && point < 2) {
                const Line& s = m_movedSegments[shape];
                depth = PointBehindLine(*m_faceLines[face], point == 0 ? s.a : s.b);
            }
            if (depth != kNoReach && depth <= m_limit) m_holds.push_back(Hold{face, shape, point, depth});
        };
        for (size_t k = 0; k < m_segments; ++k) {
            if (!o.GetSelectedLineSegments()[k]) continue;
            watch(k, 0);
            watch(k, 1);
        }
        if (m_segments > 0) {
            watch(0, 2);
            watch(0, 3);
        }
        for (size_t k = 0; k < m_circles; ++k) {
            if (o.GetSelectedCircles()[k]) watch(m_segments + k, 0);
        }
    }
}

// Where the shapes were placed last (the end of the move): a hold carried past the limit may come
// back only to half of it (or to where it started); the others may go as far as the limit along the
// shortened move. A hold whose point has left the face is not carried through it. True when some hold
// was carried past the limit.
bool UnsweptMove::BoundHoldsCarriedTooFar() {
    bool tooFar = false;
    for (Hold& hold : m_holds) {
        const float depth = ReachOf(hold);
        if (depth != kNoReach && depth > m_limit) {
            tooFar = true;
            hold.bound = std::max(hold.bound, 0.5f * m_limit);
        } else {
            hold.bound = m_limit;
        }
    }
    return tooFar;
}

// The longest part of the move, to within the halvings, that leaves every hold within its bound.
void UnsweptMove::Shorten(const Math::Vector2D& from, float fromDegrees, Math::Vector2D& position, float& orientation) {
    const Math::Vector2D move = position - from;
    const float turn = orientation - fromDegrees;
    float kept = 0.0f, cut = 1.0f;
    for (int i = 0; i < kLimitHalvings; ++i) {
        const float t = 0.5f * (kept + cut);
        Place(m_o->PoseAt(from + move * t, fromDegrees + turn * t));
        const bool within = std::all_of(m_holds.begin(), m_holds.end(), [&](const Hold& hold) {
            const float depth = ReachOf(hold);
            return depth == kNoReach || depth <= hold.bound;
        });
        (within ? kept : cut) = t;
    }
    position = from + move * kept;
    orientation = fromDegrees + turn * kept;
}

}  // namespace Collision2D
