// The narrow phase against rectangles and static shapes: the swept bounding-rectangle test between
// dynamic objects, and the moving and idle tests of a dynamic object against the layer's static line
// segments (one-sided: solid where the left normal points) and circles.
#include <algorithm>
#include <cmath>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SweepShapes.h"
#include "math/Math_Common.h"

namespace Collision2D {

using namespace Sweep;

namespace Sweep {

Math::Vector2D RelativeMotion(const Math::Point2D& q, const Step& s) {
    const Math::Vector2D rel = q - s.P1;
    return s.poses.InverseStep() * rel - rel;
}

Math::Point2D StepCarry(const Math::Point2D& h, const Step& s) { return s.poses.Step() * (h - s.P0()) + s.P0(); }
Math::Point2D CarryFromStepStart(const Math::Point2D& h, const Step& s) {
    return s.poses.FromStartToFrameEnd() * (h - s.P0()) + s.P0();
}

namespace {

// A point of the object at the end of the step carried to the end of the frame.
Math::Point2D CarryFromStepEnd(const Math::Point2D& h, const Step& s) {
    return s.poses.FromEndToFrameEnd() * (h - s.P1) + s.P1;
}

struct Event {
    bool happened = false;
    float distance = 0.0f;
    float travel = 0.0f;
    Math::Point2D hit;
    float FractionOf() const { return Fraction(distance, travel); }
};

// The object's segment over one step against a fixed one-sided segment S to E: what the four events
// of the test share.
struct SegmentOnFixed {
    const Step& s;
    const SegmentStep& shape;
    const Math::LineSegment2D& frameEnd;  // the segment's local end points at the end of the frame
    const Math::LineSegment2D& fixed;
    const Facing& facing;  // the fixed segment's: its front is where the normal points
    ContactSink& sink;
    int32_t userId;
    const StepShapes& shapes;  // the object's, holding the step
    float slack;               // the reach test's (below 0: none)
};

// The reach tests' slack (see ReachSlackFor) for the object's shapes over the step and the fixed
// segment, their coordinates counted in the size (none when one is not finite).
float ReachSlackAgainst(const StepShapes& shapes, const Math::LineSegment2D& fixed) {
    const Math::Point2D& p = shapes.GetStep().P1;
    float size = shapes.Extent();
    for (const float c : {fixed.a.x, fixed.a.y, fixed.b.x, fixed.b.y, p.x, p.y}) {
        size = std::isfinite(c) ? std::max(size, std::fabs(c)) : INFINITY;
    }
    return ReachSlackFor(size);
}

// Whether point p lies too far from segment s for an event of p's: farther than p moves, relative to
// s, over the step (at most `motion`) and than the depth of a touch. The event's rays are then not
// cast.
bool OutOfReach(const SegmentOnFixed& w, const Math::LineSegment2D& s, const Math::Point2D& p, float motion) {
    if (!(w.slack >= 0.0f) || std::isnan(w.sink.limit)) return false;
    const float reach = (w.sink.limit > motion ? w.sink.limit : motion) + w.slack;
    return std::isfinite(reach) && Apart(s, p, reach);
}

// Whether the points of all four events are out of reach (see OutOfReach): the object's end points
// from the fixed segment, the fixed end points from the object's start segment. They are when the
// two segments' boxes lie apart, along one axis, by more than the largest of the four reaches; the
// gap is compared in both forms the point tests round it in (reach taken from the far side, and
// added to the near side).
bool AllOutOfReach(const StepShapes& shapes, const SegmentStep& shape, const Math::LineSegment2D& fixed,
                   const ContactSink& sink, float slack) {
    if (!(slack >= 0.0f) || std::isnan(sink.limit)) return false;
    float most = sink.limit;
    for (const float motion : {shape.a.length, shape.b.length, shapes.RelativeReachOf(fixed.a),
                               shapes.RelativeReachOf(fixed.b)}) {
        most = LargerReach(motion, most);
    }
    const float reach = most + slack;
    if (!std::isfinite(reach)) return false;
    const Math::LineSegment2D& s = shape.start;
    const float sLeft = std::min(s.a.x, s.b.x), sRight = std::max(s.a.x, s.b.x);
    const float sBottom = std::min(s.a.y, s.b.y), sTop = std::max(s.a.y, s.b.y);
    const float fLeft = std::min(fixed.a.x, fixed.b.x), fRight = std::max(fixed.a.x, fixed.b.x);
    const float fBottom = std::min(fixed.a.y, fixed.b.y), fTop = std::max(fixed.a.y, fixed.b.y);
    const auto before = [reach](float low, float high) { return low < high - reach && low + reach < high; };
    return before(fRight, sLeft) || before(sRight, fLeft) || before(fTop, sBottom) || before(sTop, fBottom);
}

// Events A and B: an end point of the object (from p0 to p1 over the step, at pEnd at the frame's
// end) crossing the fixed face; failing that, sliding along it or touching it at the step's start.
Event ObjectPointEvent(const SegmentOnFixed& w, const Math::Point2D& p0, const Math::Point2D& p1,
                       const PointMotion& motion, const Math::Point2D& pEnd) {
    Event ev;
    const Math::Vector2D& Ns = w.facing.normal;
    const Math::Vector2D& dir = motion.direction;
    if (!(Ns.Dot(dir) <= 0.0f && w.shape.startFacing.normal.Dot(dir) >= 0.0f)) return ev;
    if (OutOfReach(w, w.fixed, p0, motion.length)) return ev;
    const Math::Point2D S = w.fixed.a, E = w.fixed.b;
    Math::Point2D H;
    Math::LineSegment2D overlap;
    const int code = w.fixed.ClassifyToRay(Math::Ray2D(p0, dir), H, overlap);
    if (code == Math::Result::Hit) {
        if ((H - p0).Length() <= motion.length) {
            ev.happened = true;
            ev.distance = (H - p0).Length();
            ev.travel = motion.length;
            ev.hit = H;
        }
    } else if (code == Math::Result::Coincident && (S - p0).Dot(E - p0) < 0.0f) {
        w.sink.Offer(Entry{p1, Ns, (-Ns).Dot(pEnd - S)}, 1.0f, true, w.userId);
    } else {
        Math::Point2D F;
        if (w.fixed.ClassifyToRay(Math::Ray2D(p0, Ns), F, overlap) == Math::Result::Hit) {
            const float depth = (p0 - F).Length();
            if (w.sink.Touches(depth, true)) w.sink.Offer(Entry{F, Ns, (-Ns).Dot(pEnd - F)}, 0.0f, true, w.userId);
        }
    }
    return ev;
}

// Events C and D: a fixed end point q crossing the object's start segment, relative to the object;
// failing that, touching it from behind at the step's start when q lies on the inner side.
Event FixedPointEvent(const SegmentOnFixed& w, const Math::Point2D& q, bool onTheInnerSide) {
    Event ev;
    // Its motion, a matrix product and a square root, is not worked out for a point out of reach.
    if (OutOfReach(w, w.shape.start, q, w.shapes.RelativeReachOf(q))) return ev;
    const PointMotion m = MotionOf(RelativeMotion(q, w.s));
    if (w.facing.normal.Dot(m.direction) < 0.0f) return ev;
    const Math::LineSegment2D& start = w.shape.start;
    const Math::Vector2D& Nm = w.shape.startFacing.normal;
    Math::Point2D H;
    Math::LineSegment2D overlap;
    if (Nm.Dot(m.direction) <= 0.0f && start.ClassifyToRay(Math::Ray2D(q, m.direction), H, overlap) == Math::Result::Hit &&
        (H - q).Length() <= m.length) {
        const float along = m.direction.Dot(w.facing.direction);
        if (along != 1.0f && along != -1.0f) {
            ev.happened = true;
            ev.distance = (H - q).Length();
            ev.travel = m.length;
            ev.hit = H;
            return ev;
        }
        // The point slides along its own line: it touches for the whole step.
        const Math::Point2D X = CarryFromStepStart(H, w.s);
        w.sink.Offer(Entry{StepCarry(H, w.s), -Nm, (X - q).Dot(Nm)}, 1.0f, true, w.userId);
    }
    if (onTheInnerSide && start.ClassifyToRay(Math::Ray2D(q, Nm), H, overlap) == Math::Result::Hit) {
        const float depth = (H - q).Length();
        if (w.sink.Touches(depth, true)) {
            const Math::Point2D X = CarryFromStepStart(H, w.s);
            w.sink.Offer(Entry{q, -Nm, (X - q).Dot(Nm)}, 0.0f, true, w.userId);
        }
    }
    return ev;
}

// The events that happened, taken in the order A, B, C, D: A excludes D and B excludes C, so at most
// two happen. Two within a rounding of each other make one two-point entry.
void ResolveEvents(const SegmentOnFixed& w, const Event (&events)[4]) {
    const auto entryOf = [&](int e) {
        const Event& ev = events[e];
        if (e < 2) {
            const Math::Point2D& pEnd = e == 0 ? w.frameEnd.a : w.frameEnd.b;
            return Entry{ev.hit, w.facing.normal, w.facing.normal.Dot(ev.hit - pEnd)};
        }
        const Math::Point2D& q = e == 2 ? w.fixed.a : w.fixed.b;
        const Math::Vector2D& Nm = w.shape.startFacing.normal;
        const Math::Point2D X = CarryFromStepStart(ev.hit, w.s);
        return Entry{q, -Nm, (X - q).Dot(Nm)};
    };
    int first = -1, second = -1;
    for (int e = 0; e < 4; ++e) {
        if (events[e].happened) (first < 0 ? first : second) = e;
    }
    if (first < 0) return;
    const Event& one = events[first];
    if (second < 0) {
        w.sink.Offer(entryOf(first), one.FractionOf(), true, w.userId);
        return;
    }
    const Event& two = events[second];
    if (std::fabs(two.distance - one.distance) <= Math::kEpsilon) {
        const Entry both[2] = {entryOf(first), entryOf(second)};
        w.sink.Offer(both, 2, one.FractionOf(), true, w.userId);
    } else if (two.distance < one.distance) {
        w.sink.Offer(entryOf(second), two.FractionOf(), true, w.userId);
    } else {
        w.sink.Offer(entryOf(first), one.FractionOf(), true, w.userId);
    }
}

}  // namespace

void SegmentAgainstSegment(DynamicObject& o, size_t k, StepShapes& shapes, const Math::LineSegment2D& st,
                           const Facing& facing, ContactSink& sink) {
    const SegmentStep& shape = shapes.Segment(k);
    const float slack = ReachSlackAgainst(shapes, st);
    if (AllOutOfReach(shapes, shape, st, sink, slack)) return;
    const SegmentOnFixed w{shapes.GetStep(), shape, o.GetStepCache().FrameEndSegment(o, k), st, facing, sink,
                           o.GetCurrentCollisionFrame()->GetLineSegments()[k]->userId, shapes, slack};
    // A and B, the object's end points; D, the fixed end point E, unless A happened; C, the fixed start
    // point S, unless B happened.
    Event events[4];
    events[0] = ObjectPointEvent(w, shape.start.a, shape.end.a, shape.a, w.frameEnd.a);
    events[1] = ObjectPointEvent(w, shape.start.b, shape.end.b, shape.b, w.frameEnd.b);
    if (!events[0].happened) events[3] = FixedPointEvent(w, st.b, (shape.start.b - st.b).Dot(facing.direction) < 0.0f);
    if (!events[1].happened) events[2] = FixedPointEvent(w, st.a, (shape.start.a - st.a).Dot(facing.direction) > 0.0f);
    ResolveEvents(w, events);
}

namespace {

// Whether both end points of the fixed segment lie too far from the object's circle at the step's
// start to meet it over their motions relative to the object, or to touch it: a point whose way
// meets the circle, or that lies within the sink's limit of it, lies within the radius and the
// larger of the two of its centre. Their motions, a matrix product and a square root each, are then
// not worked out.
bool EndsOutOfCircleReach(const StepShapes& shapes, const Math::LineSegment2D& fixed, const Math::Circle2D& circle,
                          const ContactSink& sink) {
    const float slack = ReachSlackAgainst(shapes, fixed);
    if (!(slack >= 0.0f) || std::isnan(sink.limit)) return false;
    for (const Math::Point2D& q : {fixed.a, fixed.b}) {
        const float motion = shapes.RelativeReachOf(q);
        const float reach = std::fabs(circle.radius) + (sink.limit > motion ? sink.limit : motion) + slack;
        const Math::Vector2D d = q - circle.centre;
        if (!std::isfinite(reach) || !(d.x * d.x + d.y * d.y > reach * reach)) return false;
    }
    return true;
}

}  // namespace

// The circle's leading point onto the face (the pair test of a circle moving onto a segment differs
// past the circle's travel, along the face's line and in its depths: see CircleIntoSegmentFace), and
// the face's end points, relative to the object, into the circle.
void CircleAgainstSegment(DynamicObject& o, size_t k, StepShapes& shapes, const Math::LineSegment2D& st,
                          const Facing& facing, ContactSink& sink) {
    const Step& s = shapes.GetStep();
    const Math::Point2D S = st.a, E = st.b;
    const Math::Vector2D& Ns = facing.normal;
    const int32_t userId = o.GetCurrentCollisionFrame()->GetCircles()[k]->userId;
    const Math::Circle2D& start = shapes.Circle(k).start;
    const Math::Circle2D& end = shapes.Circle(k).end;
    const float r = start.radius;
    const Math::Point2D cEnd = o.GetStepCache().FrameEndCentre(o, k);
    const float L = shapes.Circle(k).centre.length;
    const Math::Vector2D& dir = shapes.Circle(k).centre.direction;
    const Math::Point2D Q0 = start.centre - Ns * r;
    // How far the circle's leading point lies from the fixed line at the end of the frame.
    auto leadDepth = [&] {
        Math::Point2D foot;
        return (cEnd - Ns * r).DistanceToLine(S, E - S, foot);
    };
    int code = Math::Result::None;
    if (Ns.Dot(dir) <= 0.0f) {
        Math::Point2D H;
        Math::LineSegment2D overlap;
        code = st.ClassifyToRay(Math::Ray2D(Q0, dir), H, overlap);
        const float toS = (S - Q0).Length(), toE = (E - Q0).Length();
        if (code == Math::Result::Hit && (H - Q0).Length() <= L) {
            sink.Offer(Entry{H, Ns, leadDepth()}, Fraction((H - Q0).Length(), L), false, userId);
        } else if (code == Math::Result::Coincident && std::min(toS, toE) <= L) {
            sink.Offer(Entry{toS <= toE ? S : E, Ns, leadDepth()}, Fraction(std::min(toS, toE), L), false, userId);
        } else {
            Math::Point2D F;
            if (st.ClassifyToRay(Math::Ray2D(Q0, Ns), F, overlap) == Math::Result::Hit) {
                const float depth = (F - Q0).Length();
                if (sink.Touches(depth, false)) {
                    sink.Offer(Entry{F, Ns, leadDepth()}, 0.0f, false, userId);
                }
            }
        }
    }
    if (!(Ns.Dot(dir) > 0.0f || code == Math::Result::None)) return;
    if (EndsOutOfCircleReach(shapes, st, start, sink)) return;
    // The fixed end points moving, relative to the object, into the circle.
    const Math::Point2D ends[2] = {S, E};
    const PointMotion motions[2] = {MotionOf(RelativeMotion(S, s)), MotionOf(RelativeMotion(E, s))};
    const PointMotion* const motion[2] = {&motions[0], &motions[1]};
    SinkOutlet outlet(sink, false, userId);
    EndPointsIntoCircle(ends, motion, Ns, start, end.centre, cEnd, r, outlet);
}

namespace {

// A point's way back over the step: from where it is at the step's end to where that point of the
// object was at the step's start.
struct Way {
    Math::Vector2D direction;
    float length = 0.0f;
    Math::Point2D start;
};

Way WayBackOf(const Math::Point2D& p, const Step& s, WayBack way) {
    Way w;
    if (way == WayBack::ToStepStart) {
        w.start = s.poses.InverseStep() * (p - s.P1) + s.P1;
        const Math::Vector2D m = w.start - p;
        w.length = m.Length();
        w.direction = Normalised(m);
    } else {
        const Math::Vector2D m = RelativeMotion(p, s);
        w.length = m.Length();
        w.direction = Normalised(m);
        w.start = p + m;
    }
    return w;
}

// A contact at point H of a circle centred at K, made by the object's point q: the normal from the
// centre, the penetration how far q's place at the frame's end lies inside past H.
Entry OnTheCircle(const Math::Point2D& H, const Math::Point2D& q, const Math::Point2D& K, const Step& s) {
    const Math::Vector2D n = Normalised(H - K);
    return Entry{H, n, (H - CarryFromStepEnd(q, s)).Dot(n)};
}

// The segment's foot v on the circle's centre, inside the circle.
bool FootIntoCircle(const Step& s, const Math::Point2D& v, const Math::Vector2D& normal, const Math::Circle2D& circle,
                    WayBack way, CircleContactOutlet& outlet) {
    const Way w = WayBackOf(v, s, way);
    if (!(normal.Dot(w.direction) <= 0.0f)) return false;
    outlet.Approached();
    Math::Point2D e, other;
    if (Math::Ray2D(v, w.direction).ClassifyToCircle(circle, e, other) != Math::Result::OnePoint) return false;
    const float k = (v - e).Length();
    const Entry entry = OnTheCircle(e, v, circle.centre, s);
    if (w.length >= k) return outlet.Enter(entry, Fraction(w.length - k, w.length));
    return outlet.Overlap(entry, std::max(0.0f, (e - v).Dot(entry.normal)));
}

// The segment's end points, its foot beside the segment.
bool EndsIntoCircle(const Step& s, const SegmentStep& segment, const Math::Circle2D& circle, WayBack way,
                    bool onTheCircleAtOne, CircleContactOutlet& outlet) {
    struct EndPoint {
        Math::Point2D q;
        Math::Point2D hit;
        float travel = 0.0f;
        float distance = kNoDistance;
    };
    EndPoint ends[2] = {{segment.end.a, segment.end.a}, {segment.end.b, segment.end.b}};
    for (EndPoint& e : ends) {
        const Way w = WayBackOf(e.q, s, way);
        e.travel = w.length;
        if (segment.endFacing.normal.Dot(w.direction) > 0.0f) continue;
        const int where = e.q.ClassifyToCircle(circle);
        Math::Point2D H, other;
        if (where == Math::Result::Inside) {
            outlet.Approached();
            if (Math::Ray2D(e.q, w.direction).ClassifyToCircle(circle, H, other) == Math::Result::OnePoint) {
                e.distance = (w.start - H).Length();
                e.hit = H;
            }
        } else if (where == Math::Result::Hit) {
            outlet.Approached();
            e.distance = e.travel;
            e.hit = e.q;
        }
    }
    const EndPoint& e = ends[0].distance < ends[1].distance ? ends[0] : ends[1];
    const Entry entry = OnTheCircle(e.hit, e.q, circle.centre, s);
    if (e.distance <= e.travel) {
        const bool onTheCircle = onTheCircleAtOne && e.distance == e.travel;
        return outlet.Enter(entry, onTheCircle ? 1.0f : Fraction(e.distance, e.travel));
    }
    if (e.distance == kNoDistance) return false;
    return outlet.Overlap(entry, (e.hit - e.q).Dot(entry.normal));
}

// The circle touching the segment's line exactly, at the foot v on the segment.
bool FootTouchingCircle(const Step& s, const Math::Point2D& v, const Math::Vector2D& normal, const Math::Point2D& centre,
                        WayBack way, CircleContactOutlet& outlet) {
    const Way w = WayBackOf(v, s, way);
    if (!(normal.Dot(w.direction) <= 0.0f)) return false;
    outlet.Approached();
    return outlet.Enter(OnTheCircle(v, v, centre, s), 1.0f);
}

// A contact at the end point q of a segment with a circle, its normal n toward the circle's centre:
// how far q lies inside the circle (of the given radius) at the end of the frame.
Entry TowardTheCentre(const Math::Point2D& q, const Math::Vector2D& n, const Math::Point2D& frameEndCentre, float radius) {
    return Entry{q, n, (q - (frameEndCentre - n * radius)).Dot(n)};
}

}  // namespace

bool SegmentIntoCircle(const Step& s, const SegmentStep& segment, const Math::Circle2D& circle, WayBack way,
                       bool onTheCircleAtOne, CircleContactOutlet& outlet) {
    const Math::Point2D &a1 = segment.end.a, &b1 = segment.end.b;
    Math::Point2D v;
    const float dist = circle.centre.DistanceToLine(a1, segment.endFacing.direction, v);
    const float inside = (a1 - v).Dot(b1 - v);
    const Math::Vector2D& normal = segment.endFacing.normal;
    if (circle.radius > dist && inside < 0.0f) return FootIntoCircle(s, v, normal, circle, way, outlet);
    if (circle.radius > dist) return EndsIntoCircle(s, segment, circle, way, onTheCircleAtOne, outlet);
    if (circle.radius == dist && inside <= 0.0f) return FootTouchingCircle(s, v, normal, circle.centre, way, outlet);
    return false;
}

void EndPointsIntoCircle(const Math::Point2D (&q)[2], const PointMotion* const (&motion)[2], const Math::Vector2D& face,
                         const Math::Circle2D& start, const Math::Point2D& centreEnd, const Math::Point2D& frameEndCentre,
                         float overlapRadius, CircleContactOutlet& outlet) {
    struct EndPoint {
        Math::Point2D q;
        Math::Vector2D dir;
        float travel = 0.0f;
        float distance = kNoDistance;
    };
    EndPoint ends[2];
    for (int e = 0; e < 2; ++e) {
        EndPoint& end = ends[e];
        end.q = q[e];
        end.travel = motion[e]->length;
        end.dir = motion[e]->direction;
        if (!(face.Dot(end.dir) >= 0.0f)) continue;
        outlet.Approached();
        Math::Point2D p1, p2;
        if (Math::Ray2D(end.q, end.dir).ClassifyToCircle(start, p1, p2) != Math::Result::None) {
            end.distance = (p1 - end.q).Length();
        }
    }
    const EndPoint& e = ends[0].distance < ends[1].distance ? ends[0] : ends[1];
    if (e.distance <= e.travel) {
        const float fraction = Fraction(e.distance, e.travel);
        const Math::Point2D centreAt = start.centre + (centreEnd - start.centre) * fraction;
        outlet.Enter(TowardTheCentre(e.q, Normalised(centreAt - e.q), frameEndCentre, start.radius), fraction);
        return;
    }
    if (!(face.Dot(e.dir) >= 0.0f)) return;
    Math::Point2D m, m2;
    if (Math::Ray2D(e.q, -e.dir).ClassifyToCircle(start, m, m2) != Math::Result::OnePoint) return;
    outlet.Overlap(TowardTheCentre(e.q, Normalised(start.centre - e.q), frameEndCentre, overlapRadius),
                   (m - e.q).Length());
}

void SegmentAgainstCircle(DynamicObject& o, size_t k, StepShapes& shapes, const Math::Circle2D& sc,
                          ContactSink& sink) {
    SinkOutlet outlet(sink, true, o.GetCurrentCollisionFrame()->GetLineSegments()[k]->userId);
    SegmentIntoCircle(shapes.GetStep(), shapes.Segment(k), sc, WayBack::RelativeMotion, true, outlet);
}

void CircleAgainstCircle(DynamicObject& o, size_t k, StepShapes& shapes, const Math::Circle2D& sc,
                         ContactSink& sink) {
    const Math::Point2D K = sc.centre;
    const float Rs = sc.radius;
    const int32_t userId = o.GetCurrentCollisionFrame()->GetCircles()[k]->userId;
    const Math::Circle2D& start = shapes.Circle(k).start;
    const float r = start.radius;
    const Math::Point2D C0 = start.centre;
    const float L = shapes.Circle(k).centre.length;
    const Math::Vector2D& dir = shapes.Circle(k).centre.direction;
    if (dir.Dot(K - C0) < 0.0f) return;
    const float R = r + Rs;
    const float along = dir.Dot(K - C0);
    const Math::Point2D Q = C0 + dir * along;
    const float p = (K - Q).Length();
    if (p > R) return;
    const float h = std::sqrt(R * R - p * p);
    const float sHit = along - h;
    const Math::Point2D cEnd = o.GetStepCache().FrameEndCentre(o, k);
    auto entryFrom = [&](const Math::Point2D& centre) {
        const Math::Vector2D n = Normalised(centre - K);
        const Math::Point2D point = K + n * Rs;
        return Entry{point, n, (point - (cEnd - n * r)).Dot(n)};
    };
    if (sHit >= 0.0f && sHit <= L) {
        sink.Offer(entryFrom(C0 + dir * sHit), Fraction(sHit, L), false, userId);
    } else if (sHit < 0.0f) {
        const float depth = R - (K - C0).Length();
        if (sink.Touches(depth, false)) {
            sink.Offer(entryFrom(C0), 0.0f, false, userId);
        }
    }
}

}  // namespace Sweep

namespace {

// Collects the entries of one static-shape test into the record at the object's next free slot:
// every entry of the first step with a contact, at most four (a full record overwrites its last
// one); the record's fraction is the earliest of them and its depth the deepest. A point that meets
// the face later in the step than another, or lies deeper, touches as surely: a record without it
// would let it pass behind the one-sided face, out of reach of every later test.
class StaticContact : public ContactSink {
public:
    StaticContact(ShapeContact_C& record, float thickness) : ContactSink(thickness), m_record(record) {}

    void Offer(const Entry* entries, int n, float fraction, bool fromSegment, int32_t userId) override {
        earliest = std::min(earliest, fraction);
        Add(entries, n, fromSegment, userId);
    }
    using ContactSink::Offer;
    // The idle tests add without fractions.
    void Add(const Entry* entries, int n, bool fromSegment, int32_t userId) {
        const int count = std::min(m_record.numberOfIntersectedPoints + n, ShapeContact_C::kMaxPoints);
        m_record.numberOfIntersectedPoints = count;
        for (int k = 0; k < n; ++k) Write(count - n + k, entries[k], fromSegment, userId);
        addedInStep = true;
    }

    float earliest = kNoFraction;
    bool addedInStep = false;

private:
    void Write(int k, const Entry& e, bool fromSegment, int32_t userId) {
        m_record.contactPoint[k] = e.point;
        m_record.normal[k] = e.normal;
        m_deepest = std::max(m_deepest, e.penetration);
        m_record.penetrationDistance = m_deepest;
        // Only the array of the kind that made the entry names the shape; the other entry is unset.
        m_record.myLineSegmentUserId[k] = fromSegment ? userId : kUnsetUserId;
        m_record.myCircleUserId[k] = fromSegment ? kUnsetUserId : userId;
    }

    ShapeContact_C& m_record;
    float m_deepest = 0.0f;
};

template <class Shape>
void CompleteRecord(const Shape& shape, ShapeContact_C& record, int base, uint8_t layer) {
    record.id = static_cast<int32_t>(
        PackCollisionId(static_cast<uint32_t>(shape.GetId() + base), layer, shape.GetZ_Collision()));
    record.userId = shape.GetUserId();
    record.owner = shape.GetOwner();
}

// The moving tests share one frame: the object's motion in its steps, and a record completed at
// the first step with a contact. testSegment(k, shapes, sink) and testCircle(k, shapes, sink) test the
// object's segment or circle k over the step held in `shapes`.
template <class StaticShape, class TestSegment, class TestCircle>
void SweepAgainstStatic(DynamicObject& o, const StaticShape& shape, ShapeContact_C& record, int base, uint8_t layer,
                        TestSegment testSegment, TestCircle testCircle, void (CollisionResults::*commit)()) {
    StaticContact contact(record, o.thickness);
    const int n = std::max(o.steps, 1);
    const float f = 1.0f / static_cast<float>(n);
    const size_t segments = o.GetCurrentCollisionFrame()->GetLineSegments().size();
    const size_t circles = o.GetCurrentCollisionFrame()->GetCircles().size();
    for (int i = 1; i <= n; ++i) {
        StepShapes& shapes = o.GetStepCache().At(o, i, n, f);
        o.interpolatedPosition = shapes.GetStep().P1;
        contact.addedInStep = false;
        for (size_t k = 0; k < segments; ++k) testSegment(k, shapes, contact);
        for (size_t k = 0; k < circles; ++k) testCircle(k, shapes, contact);
        if (!contact.addedInStep) continue;
        const float T = f * static_cast<float>(i - 1) + f * contact.earliest;
        record.contactPosition = o.InterpolatedPoint(Math::Point2D(0.0f, 0.0f), T);
        record.contactOrientation = o.GetOldOrientation() + o.GetRotationDelta() * T;
        CompleteRecord(shape, record, base, layer);
        (o.results.*commit)();
        return;
    }
}

template <class Shape>
void CompleteIdleRecord(DynamicObject& o, ShapeContact_C& record, const Shape& shape, int base, uint8_t layer) {
    record.contactPosition = o.GetStoredOldPosition();
    record.contactOrientation = o.GetOldOrientation();
    record.penetrationDistance = 0.0f;
    CompleteRecord(shape, record, base, layer);
}

}  // namespace

// ---------------------------------------------------------------- swept bounding rectangles

void DynamicObject::SweepBoundingRectangles(DynamicObject& other, uint8_t layer) {
    workingRectangle = previousRectangle;
    other.workingRectangle = other.previousRectangle;
    const int32_t n = std::max(std::max(steps, other.steps), 1);
    const float f = 1.0f / static_cast<float>(n);
    for (int32_t i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) * f;
        interpolatedPosition = InterpolatedPoint(Math::Point2D(0.0f, 0.0f), t);
        other.interpolatedPosition = other.InterpolatedPoint(Math::Point2D(0.0f, 0.0f), t);
        LudRect mine, theirs, intersection;
        WorldRectangle(workingRectangle, mine, displacement.x * f, displacement.y * f, rotationDelta * f);
        WorldRectangle(other.workingRectangle, theirs, other.displacement.x * f, other.displacement.y * f,
                       other.rotationDelta * f);
        if (RectangleIntersection(mine, theirs, intersection)) {
            BRECT_C& a = results.CurrentBRECT();
            BRECT_C& b = other.results.CurrentBRECT();
            a.rectangleIntersection = intersection;
            b.rectangleIntersection = intersection;
            a.id = static_cast<int32_t>(other.PackedId(layer));
            b.id = static_cast<int32_t>(PackedId(layer));
            a.contactPosition = interpolatedPosition;
            b.contactPosition = other.interpolatedPosition;
            a.contactOrientation = oldOrientation + rotationDelta * t;
            b.contactOrientation = other.oldOrientation + other.rotationDelta * t;
            a.owner = other.GetOwner();
            b.owner = GetOwner();
            results.NextBRECT();
            other.results.NextBRECT();
            return;
        }
        workingRectangle = mine;
        other.workingRectangle = theirs;
    }
}

// ---------------------------------------------------------------- static shapes

void DynamicObject::SweepAgainstStaticLineSegment(StaticCollisionLineSegment& segment, uint8_t layer) {
    if (!currentFrame || !segment.GetShape()) return;
    const Math::LineSegment2D& fixed = *segment.GetShape();
    const Facing facing = FacingOf(fixed);
    SweepAgainstStatic(
        *this, segment, results.CurrentLNS(), kStaticLineSegmentBase, layer,
        [&](size_t k, StepShapes& shapes, ContactSink& sink) { SegmentAgainstSegment(*this, k, shapes, fixed, facing, sink); },
        [&](size_t k, StepShapes& shapes, ContactSink& sink) { CircleAgainstSegment(*this, k, shapes, fixed, facing, sink); },
        &CollisionResults::NextLNS);
}

namespace {

// Steps that turn further than this (in radians) get no reach: the bound on a fixed point's motion
// relative to the turning object grows without limit as the turn nears a radian.
constexpr float kMostReachTurn = 0.5f;

float Larger(float a, float b) { return a > b ? a : b; }

}  // namespace

// Every contact of SegmentAgainstSegment and CircleAgainstSegment is at a point X of the fixed segment
// that lies within a distance of a point of the object, at the start or the end of a step:
// - a point of the object's path over a step: within the step's travel L of where it starts;
// - a touch at the start of a step: within the sink's limit (the thickness, or the touch tolerance);
// - a fixed end point q met by the object's start shapes along q's motion m relative to the object.
//   With r = q - P1 (the object's position at the step's end), |m| <= |r| a + d for a step that
//   turns by a radians and moves by d, and the start shapes lie within e + d of P1 (e: the farthest
//   point of the object from its position), so |r| (1 - a) <= e + 2d and q is within
//   (e + 2d) a / (1 - a) + d of a point of the object.
// The object at every pose lies within e of the straight path of its position, so the box around
// that path widened by e and by the largest of those distances holds every X.
bool DynamicObject::GetStaticSweepReach(LudRect& box) const {
    if (!currentFrame) return false;
    const size_t segments = currentFrame->GetLineSegments().size();
    const size_t circles = currentFrame->GetCircles().size();
    if (selectedLineSegments.size() < segments || oldLineSegments.size() < segments ||
        selectedCircles.size() < circles || oldCircles.size() < circles) {
        return false;
    }
    const int n = std::max(steps, 1);
    const float f = 1.0f / static_cast<float>(n);
    // The first step starts from the previous-pose shapes, the others from an interpolated pose; both
    // end at an interpolated pose, which turns the local shapes about the position.
    const Math::Matrix3 firstEnd = InterpolatedPose(f);
    const Math::Point2D origin(0.0f, 0.0f);
    float extent = 0.0f, firstTravel = 0.0f;
    const auto point = [&](const Math::Point2D& local, const Math::Point2D& old, float radius) {
        extent = Larger(extent, Larger((local - origin).Length(), (old - oldPosition).Length()) + radius);
        firstTravel = Larger(firstTravel, (firstEnd * local - old).Length());
    };
    for (size_t k = 0; k < segments; ++k) {
        const Math::LineSegment2D* local = selectedLineSegments[k];
        if (!local) return false;
        point(local->a, oldLineSegments[k].a, 0.0f);
        point(local->b, oldLineSegments[k].b, 0.0f);
    }
    for (size_t k = 0; k < circles; ++k) {
        const Math::Circle2D* local = selectedCircles[k];
        if (!local) return false;
        point(local->centre, oldCircles[k].centre, std::fabs(local->radius));
    }
    const float travel = (std::fabs(displacement.x) + std::fabs(displacement.y)) * f;
    const float turn = std::fabs(rotationDelta * f) * Math::kDegToRad;
    if (!(turn <= kMostReachTurn)) return false;
    const float relative = (extent + 2.0f * travel) / (1.0f - turn);
    const float stepTravel = Larger(firstTravel, travel + turn * extent);
    const float reach = Larger(Larger(thickness, Sweep::kTouchTolerance), Larger(stepTravel, relative * turn + travel));
    const Math::Vector2D end = oldPosition + displacement;
    const float size = Larger(Larger(std::fabs(oldPosition.x), std::fabs(oldPosition.y)),
                              Larger(std::fabs(end.x), std::fabs(end.y))) + extent + reach;
    // A unit more than rounding needs.
    const float margin = extent + reach + 1.0f + Sweep::kReachSlack * size;
    if (!std::isfinite(margin)) return false;
    box.left = std::min(oldPosition.x, end.x) - margin;
    box.right = std::max(oldPosition.x, end.x) + margin;
    box.bottom = std::min(oldPosition.y, end.y) - margin;
    box.top = std::max(oldPosition.y, end.y) + margin;
    return true;
}

bool DynamicObject::OutOfStaticSweepReach(const StaticCollisionLineSegment& segment, const LudRect& reach) const {
    const Math::LineSegment2D* shape = segment.GetShape();
    if (!shape) return false;
    const Math::LineSegment2D& s = *shape;
    const bool finite = std::isfinite(s.a.x) && std::isfinite(s.a.y) && std::isfinite(s.b.x) && std::isfinite(s.b.y);
    return finite && Sweep::OutsideBox(s, reach);
}

void DynamicObject::PlaceAtStaticSweepEnd() {
    const int n = std::max(steps, 1);
    const float f = 1.0f / static_cast<float>(n);
    interpolatedPosition = InterpolatedPoint(Math::Point2D(0.0f, 0.0f), static_cast<float>(n) * f);
}

void DynamicObject::SweepAgainstStaticCircle(StaticCollisionCircle& circle, uint8_t layer) {
    if (!currentFrame || !circle.GetShape()) return;
    const Math::Circle2D& fixed = *circle.GetShape();
    SweepAgainstStatic(
        *this, circle, results.CurrentCIR(), kStaticCircleBase, layer,
        [&](size_t k, StepShapes& shapes, ContactSink& sink) { SegmentAgainstCircle(*this, k, shapes, fixed, sink); },
        [&](size_t k, StepShapes& shapes, ContactSink& sink) { CircleAgainstCircle(*this, k, shapes, fixed, sink); },
        &CollisionResults::NextCIR);
}

void DynamicObject::TestIdleAgainstStaticLineSegment(StaticCollisionLineSegment& staticSegment, uint8_t layer) {
    if (!currentFrame || !staticSegment.GetShape()) return;
    const Math::LineSegment2D& st = *staticSegment.GetShape();
    const Math::Vector2D Ns = LeftNormal(Normalised(st.b - st.a));
    ShapeContact_C& record = results.CurrentLNS();
    StaticContact contact(record, thickness);
    const auto& segments = currentFrame->GetLineSegments();
    for (size_t k = 0; k < segments.size(); ++k) {
        Math::Point2D point;
        Math::LineSegment2D overlap;
        const int code = oldLineSegments[k].ClassifyToLineSegment(st, point, overlap);
        if (code == Math::Result::Hit) {
            const Entry e{point, Ns, 0.0f};
            contact.Add(&e, 1, true, segments[k]->userId);
        } else if (code == Math::Result::Coincident) {
            const Entry e[2] = {{overlap.a, Ns, 0.0f}, {overlap.b, Ns, 0.0f}};
            contact.Add(e, 2, true, segments[k]->userId);
        }
    }
    const auto& circles = currentFrame->GetCircles();
    for (size_t k = 0; k < circles.size(); ++k) {
        Math::Point2D p1, p2;
        const int code = oldCircles[k].ClassifyToLineSegment(st, p1, p2);
        if (code == Math::Result::Touching || code == Math::Result::OnePoint) {
            const Entry e{p1, Ns, 0.0f};
            contact.Add(&e, 1, false, circles[k]->userId);
        } else if (code == Math::Result::TwoPoints) {
            const Entry e[2] = {{p1, Ns, 0.0f}, {p2, Ns, 0.0f}};
            contact.Add(e, 2, false, circles[k]->userId);
        }
    }
    if (!contact.addedInStep) return;
    CompleteIdleRecord(*this, record, staticSegment, kStaticLineSegmentBase, layer);
    results.NextLNS();
}

void DynamicObject::TestIdleAgainstStaticCircle(StaticCollisionCircle& staticCircle, uint8_t layer) {
    if (!currentFrame || !staticCircle.GetShape()) return;
    const Math::Circle2D& sc = *staticCircle.GetShape();
    ShapeContact_C& record = results.CurrentCIR();
    StaticContact contact(record, thickness);
    const auto& segments = currentFrame->GetLineSegments();
    for (size_t k = 0; k < segments.size(); ++k) {
        const Math::LineSegment2D& local = *selectedLineSegments[k];
        const Math::Vector2D d = Normalised(local.b - local.a);
        const Math::Vector2D normal(d.y, -d.x);
        Math::Point2D p1, p2;
        const int code = oldLineSegments[k].ClassifyToCircle(sc, p1, p2);
        if (code == Math::Result::Touching || code == Math::Result::OnePoint) {
            const Entry e{p1, normal, 0.0f};
            contact.Add(&e, 1, true, segments[k]->userId);
        } else if (code == Math::Result::TwoPoints) {
            const Entry e[2] = {{p1, normal, 0.0f}, {p2, normal, 0.0f}};
            contact.Add(e, 2, true, segments[k]->userId);
        }
    }
    const auto& circles = currentFrame->GetCircles();
    for (size_t k = 0; k < circles.size(); ++k) {
        const Math::Vector2D n = Normalised(oldCircles[k].centre - sc.centre);
        Math::Point2D p1, p2;
        const int code = oldCircles[k].ClassifyToCircle(sc, p1, p2);
        if (code == Math::Result::TouchingInside || code == Math::Result::TouchingOutside) {
            const Entry e{p1, n, 0.0f};
            contact.Add(&e, 1, false, circles[k]->userId);
        } else if (code == Math::Result::TwoPoints) {
            const Entry e[2] = {{p1, n, 0.0f}, {p2, n, 0.0f}};
            contact.Add(e, 2, false, circles[k]->userId);
        }
    }
    if (!contact.addedInStep) return;
    CompleteIdleRecord(*this, record, staticCircle, kStaticCircleBase, layer);
    results.NextCIR();
}

}  // namespace Collision2D
