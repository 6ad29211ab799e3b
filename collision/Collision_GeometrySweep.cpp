// The geometry sweep between two dynamic objects: their line segments and circles met over common
// interpolation steps, with one geometry record per object and pair. Each test writes sub-records
// into both objects' current DGEO_C record; the dispatcher commits the records once per pair.
#include <algorithm>
#include <cmath>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SweepShapes.h"
#include "math/Math_Common.h"

namespace Collision2D {

using namespace Sweep;

bool Sweep::PassOverShapesOutOfReach = true;

namespace {

const Math::Point2D kOrigin(0.0f, 0.0f);

enum List { Segments, Circles };

// The current sub-record of one list of a record, and the step to the list's next one.
ShapeContact_C& CurrentSub(DGEO_C& rec, List list) {
    return list == Segments ? static_cast<ShapeContact_C&>(rec.CurrentLineSegment())
                            : static_cast<ShapeContact_C&>(rec.CurrentCircle());
}

void NextSub(DGEO_C& rec, List list) {
    if (list == Segments) rec.NextLineSegment();
    else rec.NextCircle();
}

// One object's part in one test call: its record, its contact fraction and hit flag (the
// dispatcher's), and what the call found.
struct Side {
    Side(DynamicObject& object, float& f, bool& h)
        : o(object), rec(object.results.CurrentDGEO()), fraction(f), hit(h), threshold(object.thickness) {}

    DynamicObject& o;
    DGEO_C& rec;
    float& fraction;
    bool& hit;
    bool approached = false;
    float threshold;
    // Whether this call wrote the sub-record at the list's current index.
    bool wrote[2] = {false, false};

    ShapeContact_C& Current(List list) { return CurrentSub(rec, list); }
    void Advance(List list) {
        NextSub(rec, list);
        wrote[list] = false;
    }
    void ResetCounts() {
        rec.RestartSubRecords();
        wrote[Segments] = wrote[Circles] = false;
    }
    // The contact-fraction protocol: the earliest fraction wins and drops later contacts of the step;
    // an equal one adds a sub-record beside the others. Returns the sub-record to fill, or null.
    ShapeContact_C* Protocol(List list, float c) {
        if (fraction > c) {
            fraction = c;
            ResetCounts();
        } else if (fraction == c) {
            // A sub-record written by this call moves up; a free one is used as it is.
            if (wrote[list]) Advance(list);
        } else {
            return nullptr;
        }
        wrote[list] = true;
        return &Current(list);
    }
    // A contact that holds for the whole step: always written, at fraction 1 at the latest.
    ShapeContact_C& FractionOneWrite(List list) {
        hit = true;
        if (fraction > 1.0f) {
            fraction = 1.0f;
            ResetCounts();
        } else if (wrote[list]) {
            Advance(list);
        }
        wrote[list] = true;
        return Current(list);
    }
};

// Fills a sub-record; a negative penetration is stored as 0.
void Fill(ShapeContact_C& sub, int n, const Math::Point2D* points, const Math::Vector2D* normals, float penetration,
          int32_t userId, bool ownIsSegment, int32_t ownUserId) {
    sub.numberOfIntersectedPoints = n;
    for (int k = 0; k < n; ++k) {
        sub.contactPoint[k] = points[k];
        sub.normal[k] = normals[k];
    }
    sub.penetrationDistance = std::max(0.0f, penetration);
    sub.userId = static_cast<uint32_t>(userId);
    if (ownIsSegment) sub.myLineSegmentUserId[0] = ownUserId;
    else sub.myCircleUserId[0] = ownUserId;
}

void Fill1(ShapeContact_C* sub, const Math::Point2D& point, const Math::Vector2D& normal, float penetration,
           int32_t userId, bool ownIsSegment, int32_t ownUserId) {
    if (sub) Fill(*sub, 1, &point, &normal, penetration, userId, ownIsSegment, ownUserId);
}

// The sub-record `a` as the other object of the contact sees it: same points, negated normals, the
// two user ids exchanged. `a` is a sub-record of the list `aList` of an object whose own shape is a
// segment when aShapeIsSegment.
void MirrorInto(ShapeContact_C& b, const ShapeContact_C& a, List aList, bool aShapeIsSegment) {
    const int n = std::clamp(a.numberOfIntersectedPoints, 0, ShapeContact_C::kMaxPoints);
    b.numberOfIntersectedPoints = n;
    for (int k = 0; k < n; ++k) {
        b.contactPoint[k] = a.contactPoint[k];
        b.normal[k] = -a.normal[k];
    }
    b.penetrationDistance = a.penetrationDistance;
    b.userId = static_cast<uint32_t>(aShapeIsSegment ? a.myLineSegmentUserId[0] : a.myCircleUserId[0]);
    // b's own shape is the kind a met.
    if (aList == Segments) b.myLineSegmentUserId[0] = static_cast<int32_t>(a.userId);
    else b.myCircleUserId[0] = static_cast<int32_t>(a.userId);
}

// Copies src's current sub-record into dst's current one of the mirrored list.
void Mirror(Side& src, List srcList, bool srcShapeIsSegment, Side& dst, List dstList) {
    MirrorInto(dst.Current(dstList), src.Current(srcList), srcList, srcShapeIsSegment);
    dst.wrote[dstList] = true;
}

// The end of every test between two moving objects: a side hit by a contact the other did not see
// coming gets it mirrored, and every written sub-record is counted.
void EndOfTest(Side& A, bool aShapeIsSegment, Side& B, bool bShapeIsSegment) {
    const List listA = bShapeIsSegment ? Segments : Circles;  // A's contacts are with B's shapes
    const List listB = aShapeIsSegment ? Segments : Circles;
    if (A.hit && !B.approached && !B.hit) {
        B.hit = true;
        B.fraction = 1.0f;
        if (A.wrote[listA]) Mirror(A, listA, aShapeIsSegment, B, listB);
    }
    if (B.hit && !A.approached && !A.hit) {
        A.hit = true;
        A.fraction = 1.0f;
        if (B.wrote[listB]) Mirror(B, listB, bShapeIsSegment, A, listA);
    }
    if (B.hit) {
        if (!A.hit && B.wrote[listB]) {
            Mirror(B, listB, bShapeIsSegment, A, listA);
            A.Advance(listA);
        }
        if (B.wrote[listB]) B.Advance(listB);
    }
    if (A.hit) {
        if (!B.hit && A.wrote[listA]) {
            Mirror(A, listA, aShapeIsSegment, B, listB);
            B.Advance(listB);
        }
        if (A.wrote[listA]) A.Advance(listA);
    }
}

// The shapes of both objects of a test over step i (f = 1 / n); each object's are made at most once
// for all the tests of the step.
StepShapes& ShapesOf(DynamicObject& o, float f, float i, int n) {
    return o.GetStepCache().At(o, static_cast<int>(i), n, f);
}

// Both objects of a pair test, with their shapes over the step under test.
struct PairStep {
    DynamicObject& me;
    StepShapes& mine;
    DynamicObject& other;
    StepShapes& theirs;

    PairStep Swapped() const { return PairStep{other, theirs, me, mine}; }
};

PairStep PairAt(DynamicObject& me, DynamicObject& other, float f, float i, int n) {
    return PairStep{me, ShapesOf(me, f, i, n), other, ShapesOf(other, f, i, n)};
}

// The reach tests' slack (see ReachSlackFor) for shapes no larger than the two extents.
float ReachSlack(float extent, float otherExtent) { return ReachSlackFor(std::max(extent, otherExtent)); }

// ------------------------------------------------------------ segments onto segments

// One direction of the segment test: the mover's segment k sweeping onto a target segment, and the
// target's end points swept relative to the mover onto the mover's start segment.
struct SegmentSweep {
    DynamicObject& mover;
    StepShapes& shapes;  // the mover's, holding the step
    size_t k;
    Side& side;
    const Math::LineSegment2D& target;
    const Facing& targetFacing;
    // Where the mover keeps the motions of the target's end points relative to it: of its end b,
    // then of its start a (see SegmentStep::slots).
    size_t targetSlots[2];
    float slack;        // the reach tests' (below 0: none)
    int32_t moverUserId;
    int32_t targetUserId;
    // Set when a target end point was passed over before the mover's approach was noted: the
    // approach is then worked out only if the end of the test reads it (see NoteApproach).
    bool approachUnknown = false;

    const Step& step() const { return shapes.GetStep(); }
    const SegmentStep& shape() const { return shapes.Segment(k); }
};

struct DeferredEvent {
    bool set = false;
    Math::Point2D x;
    float k = 0.0f;
    float L = 0.0f;
};

// Ea and Eb: the mover's end points a and b crossing the target; Fa and Fb: the target's end points
// crossing the mover's start segment.
struct SegmentEvents {
    DeferredEvent Ea, Eb, Fa, Fb;
};

// An end point sliding along its own segment's line that meets the target only at the target's end,
// the rest of the target off that line: the line keeps the two apart for the whole move, so the
// touch is a graze, not a hit. Counting it would hold a foot level with a wall's top on the wall's
// corner, unable to slide onto the top.
bool GrazesTargetEnd(const SegmentSweep& w, const Math::Vector2D& dir, const Math::Point2D& x) {
    const Math::Vector2D& along = w.shape().startFacing.direction;
    if (std::fabs(Math::Cross(along, dir)) > Math::kEpsilon) return false;
    const bool atA = (x - w.target.a).Length() <= Math::kEpsilon;
    const bool atB = (x - w.target.b).Length() <= Math::kEpsilon;
    if (atA == atB) return false;
    const Math::Point2D& far = atA ? w.target.b : w.target.a;
    return std::fabs(Math::Cross(dir, far - x)) > Math::kEpsilon;
}

// Whether a point on its way from p0 to p1 (a travel of L) can do nothing to the one-sided segment s
// of the given facing: cross it (from on or in front of its line at p0 to on or behind it at p1,
// within L of the segment), slide along it or touch it from behind at p0 (on or behind its line by
// at most `threshold`, over the segment). Every contact the segment sweeps find is one of these.
// The tests allow `slack` for rounding; a segment too short to have a facing, or a slack below 0,
// allows nothing to be passed over.
inline bool PassesBy(const Math::Point2D& p0, const Math::Point2D& p1, float L, const Math::LineSegment2D& s,
                     const Facing& facing, float threshold, float slack) {
    const float length = facing.length;
    if (!(slack >= 0.0f) || !(length > Math::kEpsilon)) return false;
    const float v0 = facing.normal.Dot(p0 - s.a), v1 = facing.normal.Dot(p1 - s.a);
    const bool crosses = !(v0 < -slack || v1 > slack || Apart(s, p0, L + slack));
    if (crosses) return false;
    const float u0 = facing.direction.Dot(p0 - s.a);
    return v0 > slack || v0 < -(threshold + slack) || u0 < -slack || u0 > length + slack;
}

void WriteSegmentContact(const SegmentSweep& w, ShapeContact_C* sub, const Math::Point2D& p, const Math::Vector2D& n,
                         float penetration) {
    Fill1(sub, p, n, penetration, w.targetUserId, true, w.moverUserId);
}

// 1. The mover's end points: each crossing the target (an event for step 3), sliding along it
// (written at fraction 1) or touching it from behind at the step's start (written at fraction 0).
void SweepMoverEndPoints(SegmentSweep& w, SegmentEvents& events) {
    const Math::Vector2D& g = w.shape().startFacing.normal;
    const Math::Vector2D& h = w.targetFacing.normal;
    Side& side = w.side;
    for (int e = 0; e < 2; ++e) {
        const SegmentStep& shape = w.shape();
        const Math::Point2D p0 = e == 0 ? shape.start.a : shape.start.b, p1 = e == 0 ? shape.end.a : shape.end.b;
        const PointMotion& motion = e == 0 ? shape.a : shape.b;
        const Math::Vector2D& dir = motion.direction;
        const float L = motion.length;
        if (!(h.Dot(dir) <= 0.0f && g.Dot(dir) >= 0.0f)) continue;
        side.approached = true;
        if (PassesBy(p0, p1, L, w.target, w.targetFacing, side.threshold, w.slack)) continue;
        const Math::LineSegment2D& frameEnd = w.mover.GetStepCache().FrameEndSegment(w.mover, w.k);
        const Math::Point2D P1 = e == 0 ? frameEnd.a : frameEnd.b;
        Math::Point2D x;
        Math::LineSegment2D overlap;
        const int code = w.target.ClassifyToRay(Math::Ray2D(p0, dir), x, overlap);
        if (code == Math::Result::Hit) {
            if (GrazesTargetEnd(w, dir, x)) continue;
            if (L >= (x - p0).Length()) {
                side.hit = true;
                (e == 0 ? events.Ea : events.Eb) = DeferredEvent{true, x, (x - p0).Length(), L};
            }
        } else if (code == Math::Result::Coincident) {
            if ((w.target.a - p0).Dot(w.target.b - p0) < 0.0f) {
                const Math::Point2D& end = e == 0 ? w.target.a : w.target.b;
                WriteSegmentContact(w, &side.FractionOneWrite(Segments), p1, h, (P1 - end).Dot(-h));
            }
        } else if (w.target.ClassifyToRay(Math::Ray2D(p0, h), x, overlap) == Math::Result::Hit) {
            const float depth = (p0 - x).Length();
            if (depth <= side.threshold) {
                side.threshold = depth;
                side.hit = true;
                WriteSegmentContact(w, side.Protocol(Segments, 0.0f), x, h, (P1 - x).Dot(-h));
            }
        }
    }
}

// Whether the target's end point q lies too far from the mover's start segment for its relative
// sweep to find anything: farther than its motion relative to the mover and the threshold, or in
// front of the segment's line by more than that motion (so that it neither crosses the line nor
// lies behind it).
bool TargetPointPassesBy(const SegmentSweep& w, const Math::Point2D& q) {
    if (!(w.slack >= 0.0f)) return false;
    const float motion = w.shapes.RelativeReachOf(q);
    const float reach = LargerReach(w.side.threshold, motion) + w.slack;
    const Math::LineSegment2D& start = w.shape().start;
    if (std::isfinite(reach) && Apart(start, q, reach)) return true;
    const Facing& facing = w.shape().startFacing;
    return facing.length > Math::kEpsilon && facing.normal.Dot(q - start.a) > motion + w.slack;
}

// 2. The target's end points moving, relative to the mover, onto its start segment: b unless Ea
// crossed, a unless Eb crossed. Each crossing is an event for step 3 (or, along the target's normal,
// written at fraction 1); an end point behind the start segment at the step's start touches it.
void SweepTargetEndPoints(SegmentSweep& w, SegmentEvents& events) {
    const SegmentStep& shape = w.shape();
    const Math::LineSegment2D& start = shape.start;
    const Math::Vector2D& g = shape.startFacing.normal;
    const Math::Vector2D& h = w.targetFacing.normal;
    Side& side = w.side;
    for (int e = 0; e < 2; ++e) {
        const bool isB = e == 0;
        if (isB ? events.Ea.set : events.Eb.set) continue;
        const Math::Point2D q = isB ? w.target.b : w.target.a;
        // Out of its reach, q could only have noted the approach.
        if (TargetPointPassesBy(w, q)) {
            w.approachUnknown = w.approachUnknown || !side.approached;
            continue;
        }
        const PointMotion& relative = w.shapes.RelativeTo(w.targetSlots[e], q);
        const Math::Vector2D& dir = relative.direction;
        const float Lw = relative.length;
        if (!(h.Dot(dir) >= 0.0f)) continue;
        side.approached = true;
        if (PassesBy(q, q + relative.motion, Lw, start, shape.startFacing, side.threshold, w.slack)) continue;
        Math::Point2D x;
        Math::LineSegment2D overlap;
        if (g.Dot(dir) <= 0.0f && start.ClassifyToRay(Math::Ray2D(q, dir), x, overlap) == Math::Result::Hit &&
            Lw >= (x - q).Length()) {
            side.hit = true;
            const float along = dir.Dot(h);
            if (along != 1.0f && along != -1.0f) {
                (isB ? events.Fb : events.Fa) = DeferredEvent{true, x, (x - q).Length(), Lw};
            } else {
                WriteSegmentContact(w, &side.FractionOneWrite(Segments), StepCarry(x, w.step()), -g,
                                    (CarryFromStepStart(x, w.step()) - q).Dot(-g));
            }
        }
        const Math::Point2D& sameEnd = isB ? start.b : start.a;
        const float towardSameEnd = (sameEnd - q).Dot(w.targetFacing.direction);
        const bool behind = isB ? towardSameEnd < 0.0f : towardSameEnd > 0.0f;
        if (behind && start.ClassifyToRay(Math::Ray2D(q, g), x, overlap) == Math::Result::Hit) {
            const float depth = (x - q).Length();
            if (depth <= side.threshold) {
                side.threshold = depth;
                side.hit = true;
                WriteSegmentContact(w, side.Protocol(Segments, 0.0f), q, -g, (CarryFromStepStart(x, w.step()) - q).Dot(g));
            }
        }
    }
}

// 3. The deferred events: the earliest wins; two at the same moment (within a rounding) make one
// two-point contact.
void ResolveSegmentEvents(SegmentSweep& w, const SegmentEvents& ev) {
    if (!ev.Ea.set && !ev.Eb.set && !ev.Fa.set && !ev.Fb.set) return;
    const Math::Vector2D& g = w.shape().startFacing.normal;
    const Math::Vector2D& h = w.targetFacing.normal;
    const Math::LineSegment2D& frameEnd = w.mover.GetStepCache().FrameEndSegment(w.mover, w.k);
    Side& side = w.side;
    const auto penE = [&](const DeferredEvent& e, const Math::Point2D& P1) { return (P1 - e.x).Dot(-h); };
    const auto eventE = [&](const DeferredEvent& e, const Math::Point2D& P1) {
        WriteSegmentContact(w, side.Protocol(Segments, Fraction(e.k, e.L)), e.x, h, penE(e, P1));
    };
    const auto eventF = [&](const DeferredEvent& e, const Math::Point2D& q) {
        WriteSegmentContact(w, side.Protocol(Segments, Fraction(e.k, e.L)), q, -g, (CarryFromStepStart(e.x, w.step()) - q).Dot(g));
    };
    const auto twoPoints = [&](const DeferredEvent& e, const Math::Point2D& first, const Math::Point2D& second,
                               float penetration) {
        ShapeContact_C* sub = side.Protocol(Segments, Fraction(e.k, e.L));
        if (!sub) return;
        const Math::Point2D points[2] = {first, second};
        const Math::Vector2D normals[2] = {h, h};
        Fill(*sub, 2, points, normals, penetration, w.targetUserId, true, w.moverUserId);
    };
    const auto within = [](const DeferredEvent& a, const DeferredEvent& b) {
        return std::fabs(a.k - b.k) <= Math::kEpsilon;
    };
    const Math::Point2D &ta = w.target.a, &tb = w.target.b;
    if (ev.Ea.set && ev.Eb.set) {
        if (within(ev.Ea, ev.Eb)) twoPoints(ev.Ea, ev.Ea.x, ev.Eb.x, penE(ev.Ea, frameEnd.a));
        else if (ev.Eb.k > ev.Ea.k) eventE(ev.Ea, frameEnd.a);
        else eventE(ev.Eb, frameEnd.b);
    } else if (ev.Ea.set && ev.Fa.set) {
        if (within(ev.Ea, ev.Fa)) twoPoints(ev.Ea, ev.Ea.x, ta, penE(ev.Ea, frameEnd.a));
        else if (ev.Fa.k > ev.Ea.k) eventE(ev.Ea, frameEnd.a);
        else eventF(ev.Fa, ta);
    } else if (ev.Ea.set) {
        eventE(ev.Ea, frameEnd.a);
    } else if (ev.Eb.set && ev.Fb.set) {
        if (within(ev.Eb, ev.Fb)) twoPoints(ev.Eb, ev.Eb.x, tb, penE(ev.Eb, frameEnd.b));
        else if (ev.Eb.k < ev.Fb.k) eventE(ev.Eb, frameEnd.b);
        else eventF(ev.Fb, tb);
    } else if (ev.Eb.set) {
        eventE(ev.Eb, frameEnd.b);
    } else if (ev.Fa.set && ev.Fb.set) {
        if (within(ev.Fa, ev.Fb)) twoPoints(ev.Fa, ta, tb, (CarryFromStepStart(ev.Fa.x, w.step()) - ta).Dot(-h));
        else if (ev.Fb.k > ev.Fa.k) eventF(ev.Fa, ta);
        else eventF(ev.Fb, tb);
    } else if (ev.Fa.set) {
        eventF(ev.Fa, ta);
    } else if (ev.Fb.set) {
        eventF(ev.Fb, tb);
    }
}

void SweepSegmentOntoSegment(SegmentSweep& w) {
    SegmentEvents events;
    SweepMoverEndPoints(w, events);
    SweepTargetEndPoints(w, events);
    ResolveSegmentEvents(w, events);
}

// What the sweep above sets of the mover's approach to the target when it finds nothing: an end
// point moving against the target's face along the mover's own, or a target end point moving,
// relative to the mover, along the target's normal.
void NoteApproach(SegmentSweep& w) {
    if (w.side.approached) return;
    const SegmentStep& shape = w.shape();
    const Math::Vector2D& g = shape.startFacing.normal;
    const Math::Vector2D& h = w.targetFacing.normal;
    for (const PointMotion* m : {&shape.a, &shape.b}) {
        if (h.Dot(m->direction) <= 0.0f && g.Dot(m->direction) >= 0.0f) w.side.approached = true;
    }
    for (int e = 0; e < 2 && !w.side.approached; ++e) {
        const Math::Point2D& q = e == 0 ? w.target.b : w.target.a;
        if (h.Dot(w.shapes.RelativeTo(w.targetSlots[e], q).direction) >= 0.0f) {
            w.side.approached = true;
        }
    }
}


// How far `box` lies from the box of a point's way; 0 or less when they meet.
float Gap(const Box& a, const Box& b) {
    return std::max(std::max(a.left - b.right, b.left - a.right), std::max(a.bottom - b.top, b.bottom - a.top));
}

// The farthest a point of `box` moves, relative to the object over its step, beyond the rounding:
// the object's travel, and its turn about its position at the step's end carrying a point at most
// the sum of the box's distances along x and y from there (a turn by a moves a point at distance r
// by at most a r).
float RelativeReach(const StepShapes& o, const Box& box) {
    const Math::Point2D& p = o.GetStep().P1;
    const float across = std::max(std::fabs(box.left - p.x), std::fabs(box.right - p.x)) +
                         std::max(std::fabs(box.bottom - p.y), std::fabs(box.top - p.y));
    return o.Turn() * across + o.Travel();
}

// Whether segment a of one object and segment b of the other, over the step, lie too far apart for
// any event of the segment test in either direction: each is a point of one within a threshold, a
// step's travel, or a relative motion, of the other (see PassesBy).
bool SegmentsApart(const SegmentStep& a, const StepShapes& mine, float myThreshold, const SegmentStep& b,
                   const StepShapes& theirs, float theirThreshold, float slack) {
    if (!(slack >= 0.0f)) return false;
    const float gap = Gap(a.box, b.box);
    const float reach = LargerReach(LargerReach(myThreshold, theirThreshold), LargerReach(a.travel, b.travel));
    if (!(gap > reach + slack)) return false;
    return gap > LargerReach(reach, LargerReach(RelativeReach(mine, b.box), RelativeReach(theirs, a.box))) + slack;
}

// The end of a test reads a side's approach only when the other side alone was hit; only then are
// the approaches of the shape pairs passed over worked out: note(pair, mine, theirs) notes this
// side's approach when `mine` and the other's when `theirs` (for pairs whose other direction was due).
template <class Note>
void NoteApproaches(const Side& A, const Side& B, const PassedOverPairs& passed, Note note) {
    const bool mine = B.hit && !A.hit && !A.approached;
    const bool theirs = A.hit && !B.hit && !B.approached;
    if (!mine && !theirs) return;
    for (const PassedOverPair& p : passed) note(p, mine && p.myApproach, theirs && p.theirApproach);
}

// ------------------------------------------------------------ moving against idle: the sink

// Each contact of a moving-against-idle test takes a sub-record of its own in this object's record;
// the earliest fraction of the step wins across the step's four tests.
class IdleSink : public ContactSink {
public:
    IdleSink(DynamicObject& o, float& earliest, const int32_t otherUserId)
        : ContactSink(o.thickness), m_rec(o.results.CurrentDGEO()), m_earliest(earliest), m_otherUserId(otherUserId) {}

    void SetOther(int32_t userId) { m_otherUserId = userId; }
    // The list of this object's record the contacts go to (the kind of the idle object's shape).
    void SetList(List list) { m_list = list; }

    void Offer(const Entry* entries, int n, float fraction, bool fromSegment, int32_t ownUserId) override {
        for (int k = 0; k < n; ++k) {
            if (fraction < m_earliest) {
                m_earliest = fraction;
                m_rec.RestartSubRecords();
                m_wrote[Segments] = m_wrote[Circles] = false;
            } else if (fraction == m_earliest) {
                if (m_wrote[m_list]) Next(m_list);
            } else {
                return;
            }
            ShapeContact_C& sub = Current(m_list);
            Fill(sub, 1, &entries[k].point, &entries[k].normal, entries[k].penetration, m_otherUserId, fromSegment,
                 ownUserId);
            m_wrote[m_list] = true;
            m_last = m_list;
            found = true;
        }
    }
    using ContactSink::Offer;

    ShapeContact_C& Current(List list) { return CurrentSub(m_rec, list); }
    void Next(List list) {
        NextSub(m_rec, list);
        m_wrote[list] = false;
    }
    bool Wrote(List list) const { return m_wrote[list]; }

    bool found = false;

private:
    DGEO_C& m_rec;
    float& m_earliest;
    int32_t m_otherUserId;
    List m_list = Segments;
    List m_last = Segments;
    bool m_wrote[2] = {false, false};
};

// Mirrors this object's last sub-record of the call into the idle object and counts both.
void MirrorIntoIdle(IdleSink& sink, List myList, bool myShapesAreSegments, DynamicObject& idle) {
    if (!sink.Wrote(myList)) return;
    DGEO_C& rec = idle.results.CurrentDGEO();
    const List idleList = myShapesAreSegments ? Segments : Circles;
    MirrorInto(CurrentSub(rec, idleList), sink.Current(myList), myList, myShapesAreSegments);
    NextSub(rec, idleList);
    sink.Next(myList);
}

}  // namespace

// ---------------------------------------------------------------- both moving

namespace {

void SegmentsAgainstSegments(const PairStep& p, float& myFraction, float& otherFraction, bool& myHit, bool& otherHit) {
    DynamicObject &me = p.me, &other = p.other;
    StepShapes &mine = p.mine, &theirs = p.theirs;
    Side A(me, myFraction, myHit), B(other, otherFraction, otherHit);
    me.interpolatedPosition = mine.GetStep().P1;
    other.interpolatedPosition = theirs.GetStep().P1;
    const auto& mySegments = me.GetCurrentCollisionFrame()->GetLineSegments();
    const auto& theirSegments = other.GetCurrentCollisionFrame()->GetLineSegments();
    const float slack = ReachSlack(mine.Extent(), theirs.Extent());
    mine.ResetRelative(2 * theirSegments.size());
    theirs.ResetRelative(2 * mySegments.size());
    // This object's segment moving onto the other's start copy, for this object's record; the other's
    // segment moving onto this one's end copy, for the other's.
    const auto forMe = [&](size_t ka, size_t kb) {
        const SegmentStep& b = theirs.Segment(kb);
        return SegmentSweep{me, mine, ka, A, b.start, b.startFacing, {b.slots[1], b.slots[0]},
                            slack, mySegments[ka]->userId, theirSegments[kb]->userId};
    };
    const auto forThem = [&](size_t ka, size_t kb) {
        const SegmentStep& a = mine.Segment(ka);
        return SegmentSweep{other, theirs, kb, B, a.end, a.endFacing, {a.slots[1], a.slots[0]},
                            slack, theirSegments[kb]->userId, mySegments[ka]->userId};
    };
    PassedOverPairs& passed = me.GetStepCache().passedOver;
    passed.clear();
    for (size_t ka = 0; ka < mySegments.size(); ++ka) {
        for (size_t kb = 0; kb < theirSegments.size(); ++kb) {
            if (SegmentsApart(mine.Segment(ka), mine, A.threshold, theirs.Segment(kb), theirs, B.threshold, slack)) {
                passed.push_back(PassedOverPair{ka, kb, true, !A.hit});
                continue;
            }
            SegmentSweep sweep = forMe(ka, kb);
            SweepSegmentOntoSegment(sweep);
            if (sweep.approachUnknown) passed.push_back(PassedOverPair{ka, kb, true, false});
            if (A.hit) continue;
            SegmentSweep back = forThem(ka, kb);
            SweepSegmentOntoSegment(back);
            if (back.approachUnknown) passed.push_back(PassedOverPair{ka, kb, false, true});
        }
    }
    NoteApproaches(A, B, passed, [&](const PassedOverPair& pair, bool mineToo, bool theirsToo) {
        SegmentSweep sweep = forMe(pair.mine, pair.theirs), back = forThem(pair.mine, pair.theirs);
        if (mineToo) NoteApproach(sweep);
        if (theirsToo) NoteApproach(back);
    });
    EndOfTest(A, true, B, true);
}

}  // namespace

void DynamicObject::SweepLineSegmentsAgainstLineSegments(DynamicObject& other, uint8_t, float f, float i,
                                                         float& myFraction, float& otherFraction, int n, bool& myHit,
                                                         bool& otherHit) {
    SegmentsAgainstSegments(PairAt(*this, other, f, i, n), myFraction, otherFraction, myHit, otherHit);
}

namespace {

// One pair of the segments-against-circles test: this object's segment at the step's end (a1 to b1,
// normal nA) and the other object's circle at the step's start (c0, radius r) and end (c1, radius r1).
struct SegmentCirclePair {
    Side& A;
    Side& B;
    StepShapes& mine;    // both objects' shapes over the step
    StepShapes& theirs;
    size_t segment;      // this object's segment
    const Math::LineSegment2D& A1;
    Math::Point2D a1, b1;
    Math::Vector2D nA;
    const Math::Circle2D& C0;
    Math::Point2D c0, c1;
    const PointMotion& circleMotion;  // from c0 to c1
    float r, r1;
    Math::Point2D otherCentreEnd;  // the circle's centre at the end of the frame
    int32_t segmentId, circleId;
    float slack;  // the reach tests' (below 0: none)
    PassedOverPairs& passed;  // where a pair whose end points are passed over is noted
    size_t circle;

    void ForB(ShapeContact_C* sub, const Math::Point2D& p, const Math::Vector2D& normal, float pen) const {
        Fill1(sub, p, normal, pen, segmentId, false, circleId);
    }
};

// Whether both end points of the segment lie too far from the circle's start copy to meet it over
// their motion relative to the circle (B.4 below): a point inside the circle, or one whose way meets
// it, lies within the radius and that motion of the centre.
bool EndsOutOfReach(const SegmentCirclePair& w) {
    if (!(w.slack >= 0.0f)) return false;
    for (const Math::Point2D& p : {w.a1, w.b1}) {
        const float reach = std::fabs(w.r) + w.theirs.RelativeReachOf(p) + w.slack;
        const Math::Vector2D d = p - w.c0;
        if (!(d.x * d.x + d.y * d.y > reach * reach)) return false;
    }
    return true;
}

// Where a segment-and-circle pair writes: the segment moving into the circle, this object's record (a
// contact with a circle); the circle moving onto the segment, or the segment's end points into it,
// the other's (a contact with a segment). A contact already overlapping at the step's start counts
// only below the side's threshold, which it then lowers.
class PairOutlet : public CircleContactOutlet {
public:
    PairOutlet(Side& side, List list, int32_t otherUserId, bool ownIsSegment, int32_t ownUserId)
        : m_side(side), m_list(list), m_otherUserId(otherUserId), m_ownIsSegment(ownIsSegment), m_ownUserId(ownUserId) {}
    void Approached() override { m_side.approached = true; }
    bool Enter(const Entry& e, float fraction) override {
        m_side.hit = true;
        Write(m_side.Protocol(m_list, fraction), e);
        return true;
    }
    bool Overlap(const Entry& e, float depth) override {
        if (!(depth < m_side.threshold)) return false;
        m_side.threshold = depth;
        m_side.hit = true;
        ShapeContact_C* sub = m_side.Protocol(m_list, 0.0f);
        Write(sub, e);
        // A point of the segment inside the circle at the step's start keeps its penetration as
        // measured, negative when it has left the circle by the frame's end.
        if (sub && m_ownIsSegment) sub->penetrationDistance = e.penetration;
        return true;
    }

private:
    void Write(ShapeContact_C* sub, const Entry& e) const {
        Fill1(sub, e.point, e.normal, e.penetration, m_otherUserId, m_ownIsSegment, m_ownUserId);
    }

    Side& m_side;
    List m_list;
    int32_t m_otherUserId;
    bool m_ownIsSegment;
    int32_t m_ownUserId;
};

// A. The segment moving into the circle (held at its start copy), for this object's record. Its
// points are taken back over the step to where the step's start pose puts them, which the static
// test does by their motion relative to the object; an end point on the circle enters at the
// fraction its way gives, which the static test takes as 1. True when a contact was recorded.
bool SegmentIntoMovingCircle(SegmentCirclePair& w) {
    PairOutlet outlet(w.A, Circles, w.circleId, true, w.segmentId);
    return SegmentIntoCircle(w.mine.GetStep(), w.mine.Segment(w.segment), w.C0, WayBack::ToStepStart, false, outlet);
}

// B.1 to B.3: the circle's point deepest toward the segment moving onto its face, for the other's
// record; true when the segment's end points need no test. The static test of a moving circle
// against a fixed segment differs here: there a crossing beyond the circle's travel goes on to the
// touching test, a way along the face's line is met at the face's nearer end point, and every
// contact takes the depth of the leading point from the line; here the first ends the test, the
// second is met at the deepest point itself (toward the centre, with no depth), and a crossing takes
// the depth of the deepest point at the frame's end along the normal, a touch that of the end
// copy's leading point from the line.
bool CircleIntoSegmentFace(SegmentCirclePair& w) {
    const Math::Point2D gp = w.c0 - w.nA * w.r;
    const float L = w.circleMotion.length;
    const Math::Vector2D& u = w.circleMotion.direction;
    if (!(w.nA.Dot(u) <= 0.0f)) return false;
    w.B.approached = true;
    // Nothing to find on the face, nor (so the code below need not be known) at the end points.
    if (PassesBy(gp, gp + w.circleMotion.motion, L, w.A1, w.mine.Segment(w.segment).endFacing, w.B.threshold, w.slack) &&
        EndsOutOfReach(w)) {
        return true;
    }
    Math::Point2D x;
    Math::LineSegment2D overlap;
    const int code = w.A1.ClassifyToRay(Math::Ray2D(gp, u), x, overlap);
    if (code == Math::Result::Hit) {
        const float k = (x - gp).Length();
        if (L >= k) {
            w.B.hit = true;
            const Math::Point2D deep = w.otherCentreEnd - w.nA * w.r;
            w.ForB(w.B.Protocol(Segments, Fraction(k, L)), x, w.nA, (x - deep).Dot(w.nA));
        }
        return true;
    }
    if (code == Math::Result::Coincident) {
        const float k = std::min((w.a1 - gp).Length(), (w.b1 - gp).Length());
        if (k <= L) {
            w.B.hit = true;
            w.ForB(w.B.Protocol(Segments, Fraction(k, L)), gp, Normalised(w.c0 - gp), 0.0f);
        }
        return true;
    }
    if (w.A1.ClassifyToRay(Math::Ray2D(gp, w.nA), x, overlap) == Math::Result::Hit) {
        const float depth = (gp - x).Length();
        if (w.B.threshold > depth) {
            w.B.threshold = depth;
            w.B.hit = true;
            Math::Point2D foot;
            const float pen = (w.otherCentreEnd - w.nA * w.r1).DistanceToLine(w.a1, w.b1 - w.a1, foot);
            w.ForB(w.B.Protocol(Segments, 0.0f), gp, w.nA, pen);
        }
    }
    return code != Math::Result::None;
}

// B.4: the segment's end points moving, relative to the circle, into it, for the other's record. An
// end point inside the circle at the step's start is measured with the radius of the circle's end
// copy, which the static test takes from its start copy.
void SegmentEndsIntoMovingCircle(SegmentCirclePair& w) {
    if (EndsOutOfReach(w)) {
        // Only the approach could be noted, and the end of the test may not read it.
        w.passed.push_back(PassedOverPair{w.segment, w.circle, false, true});
        return;
    }
    const Math::Point2D ends[2] = {w.a1, w.b1};
    const uint32_t (&slots)[2] = w.mine.Segment(w.segment).slots;
    const PointMotion* const motion[2] = {&w.theirs.RelativeTo(slots[0], w.a1), &w.theirs.RelativeTo(slots[1], w.b1)};
    PairOutlet outlet(w.B, Segments, w.segmentId, false, w.circleId);
    EndPointsIntoCircle(ends, motion, w.nA, w.C0, w.c1, w.otherCentreEnd, w.r1, outlet);
}

// Whether segment a of this object and circle c of the other, over the step, lie too far apart for
// anything of the test: the segment meets the circle only where they touch; the circle meets the
// segment from within its travel or its owner's threshold; the segment's end points meet the
// circle from within their motion relative to it.
bool SegmentAndCircleApart(const SegmentStep& a, const CircleStep& c, const StepShapes& theirs, float theirThreshold,
                           float slack) {
    if (!(slack >= 0.0f)) return false;
    const float gap = Gap(a.box, c.box);
    const float reach = LargerReach(theirThreshold, c.centre.length);
    if (!(gap > reach + slack)) return false;
    return gap > LargerReach(reach, RelativeReach(theirs, a.box)) + slack;
}

// What B.1 and B.4 set of the circle's approach to segment a (this object's segment k) when they
// find nothing: the circle moving toward the segment's face, or else an end point moving, relative
// to the circle, against the face.
bool CircleApproaches(const SegmentStep& a, const CircleStep& c, StepShapes& theirs) {
    const Math::Vector2D& nA = a.endFacing.normal;
    if (nA.Dot(c.centre.direction) <= 0.0f) return true;
    return nA.Dot(theirs.RelativeTo(a.slots[0], a.end.a).direction) >= 0.0f ||
           nA.Dot(theirs.RelativeTo(a.slots[1], a.end.b).direction) >= 0.0f;
}

void SegmentsAgainstCircles(const PairStep& p, float& myFraction, float& otherFraction, bool& myHit, bool& otherHit) {
    DynamicObject &me = p.me, &other = p.other;
    StepShapes &mine = p.mine, &theirs = p.theirs;
    Side A(me, myFraction, myHit), B(other, otherFraction, otherHit);
    me.interpolatedPosition = mine.GetStep().P1;
    other.interpolatedPosition = theirs.GetStep().P1;
    const auto& mySegments = me.GetCurrentCollisionFrame()->GetLineSegments();
    const auto& theirCircles = other.GetCurrentCollisionFrame()->GetCircles();
    theirs.ResetRelative(2 * mySegments.size());
    const float slack = ReachSlack(mine.Extent(), theirs.Extent());
    PassedOverPairs& passed = me.GetStepCache().passedOver;
    passed.clear();
    for (size_t ka = 0; ka < mySegments.size(); ++ka) {
        const SegmentStep& a = mine.Segment(ka);
        for (size_t kb = 0; kb < theirCircles.size(); ++kb) {
            const CircleStep& c = theirs.Circle(kb);
            if (SegmentAndCircleApart(a, c, theirs, B.threshold, slack)) {
                passed.push_back(PassedOverPair{ka, kb, false, !A.hit});
                continue;
            }
            SegmentCirclePair pair{A, B, mine, theirs, ka, a.end, a.end.a, a.end.b, a.endFacing.normal, c.start,
                                   c.start.centre, c.end.centre, c.centre, c.start.radius, c.end.radius,
                                   other.GetStepCache().FrameEndCentre(other, kb), mySegments[ka]->userId,
                                   theirCircles[kb]->userId, slack, passed, kb};
            if (SegmentIntoMovingCircle(pair) || A.hit) continue;
            if (!CircleIntoSegmentFace(pair)) SegmentEndsIntoMovingCircle(pair);
        }
    }
    // A segment approaches a circle only by meeting it, which no pair passed over does.
    NoteApproaches(A, B, passed, [&](const PassedOverPair& pair, bool, bool theirsToo) {
        if (theirsToo && !B.approached) {
            B.approached = CircleApproaches(mine.Segment(pair.mine), theirs.Circle(pair.theirs), theirs);
        }
    });
    EndOfTest(A, true, B, false);
}

}  // namespace

void DynamicObject::SweepLineSegmentsAgainstCircles(DynamicObject& other, uint8_t, float f, float i, float& myFraction,
                                                    float& otherFraction, int n, bool& myHit, bool& otherHit) {
    SegmentsAgainstCircles(PairAt(*this, other, f, i, n), myFraction, otherFraction, myHit, otherHit);
}

namespace {

// One direction of the circle test: the mover's circle k (radius `radius`) moving from m0 by `motion`
// onto a fixed circle at `centre` (radius `targetRadius`). A contact within the step is measured from the
// mover's circle at `time`, one already overlapping at the start from its previous pose. `foot` is
// kept from one call to the next, as the projection leaves it. The two directions order their
// comparisons differently, which tells only where a value is undefined (a non-finite pose):
// `asFirst` keeps the order of the first direction.
void SweepCircleOntoCircle(Side& side, DynamicObject& mover, size_t k, float time, const Math::Point2D& m0,
                           const PointMotion& motion, float radius, const Math::Point2D& centre, float targetRadius,
                           Math::Point2D& foot, int32_t targetUserId, int32_t moverUserId, bool asFirst) {
    const float d0 = (centre - m0).Length();
    const Math::Vector2D o = Normalised(centre - m0);
    const float L = motion.length;
    const Math::Vector2D& u = motion.direction;
    if (asFirst ? !(o.Dot(u) >= 0.0f) : o.Dot(u) < 0.0f) return;
    side.approached = true;
    const float s = m0.DistanceToRay(Math::Line2D(centre, Math::Vector2D(-u.y, u.x)), foot);
    const float p = (centre - foot).Length();
    const float S = targetRadius + radius;
    if (asFirst ? !(S >= p) : S < p) return;
    const float W = std::sqrt(S * S - p * p);
    const float X = s - W;
    ShapeContact_C* sub = nullptr;
    Math::Point2D q;
    if (X >= 0.0f && X <= L) {
        side.hit = true;
        sub = side.Protocol(Circles, Fraction(X, L));
        q = mover.InterpolatedPoint(mover.GetSelectedCircles()[k]->centre, time);
    } else if (asFirst ? !(X >= 0.0f) : X < 0.0f) {
        const float Y = S - d0;
        if (side.threshold > Y) {
            side.threshold = Y;
            side.hit = true;
            sub = side.Protocol(Circles, 0.0f);
            q = mover.GetOldCircles()[k].centre;
        }
    }
    if (!sub) return;
    const Math::Vector2D n = Normalised((foot - u * W) - centre);
    const Math::Point2D point = centre + n * targetRadius;
    const Math::Point2D deep = q - n * radius;
    Fill1(sub, point, n, (-n).Dot(deep - point), targetUserId, false, moverUserId);
}

void CirclesAgainstCircles(const PairStep& p, float& myFraction, float& otherFraction, bool& myHit, bool& otherHit) {
    Side A(p.me, myFraction, myHit), B(p.other, otherFraction, otherHit);
    const Step& step = p.mine.GetStep();
    const auto& myCircles = p.me.GetCurrentCollisionFrame()->GetCircles();
    const auto& theirCircles = p.other.GetCurrentCollisionFrame()->GetCircles();
    Math::Point2D foot;  // kept from one pair to the next, as the projection leaves it
    for (size_t ka = 0; ka < myCircles.size(); ++ka) {
        const CircleStep& a = p.mine.Circle(ka);
        for (size_t kb = 0; kb < theirCircles.size(); ++kb) {
            const CircleStep& b = p.theirs.Circle(kb);
            const int32_t myId = myCircles[ka]->userId, theirId = theirCircles[kb]->userId;
            // This circle approaching the other's start copy; failing that, the other circle
            // approaching this one's end copy.
            SweepCircleOntoCircle(A, p.me, ka, step.t0, a.start.centre, a.centre, a.start.radius, b.start.centre,
                                  b.start.radius, foot, theirId, myId, true);
            if (A.hit) continue;
            SweepCircleOntoCircle(B, p.other, kb, step.t1, b.start.centre, b.centre, b.start.radius, a.end.centre,
                                  a.end.radius, foot, myId, theirId, false);
        }
    }
    EndOfTest(A, false, B, false);
}

}  // namespace

void DynamicObject::SweepCirclesAgainstCircles(DynamicObject& other, uint8_t, float f, float i, float& myFraction,
                                               float& otherFraction, bool& myHit, bool& otherHit) {
    // The step count is not needed here: the count held is kept.
    CirclesAgainstCircles(PairAt(*this, other, f, i, 0), myFraction, otherFraction, myHit, otherHit);
}

// ---------------------------------------------------------------- moving against idle

namespace {

// This object's segments moving onto the idle object's previous-pose segments; true when this object
// found a contact.
bool SegmentsAgainstIdleSegments(DynamicObject& me, StepShapes& mine, DynamicObject& idle, float& fraction) {
    bool hit = false;
    Side A(me, fraction, hit);
    me.interpolatedPosition = mine.GetStep().P1;
    const auto& mySegments = me.GetCurrentCollisionFrame()->GetLineSegments();
    const auto& theirSegments = idle.GetCurrentCollisionFrame()->GetLineSegments();
    const size_t targets = std::min(theirSegments.size(), idle.GetOldLineSegments().size());
    const float slack = ReachSlack(mine.Extent(), idle.GetStepCache().PreviousExtent(idle));
    mine.ResetRelative(2 * targets);
    for (size_t ka = 0; ka < mySegments.size(); ++ka) {
        for (size_t kb = 0; kb < targets; ++kb) {
            SegmentSweep sweep{me, mine, ka, A, idle.GetOldLineSegments()[kb],
                               idle.GetStepCache().PreviousFacing(idle, kb), {2 * kb + 1, 2 * kb}, slack,
                               mySegments[ka]->userId, theirSegments[kb]->userId};
            SweepSegmentOntoSegment(sweep);
        }
    }
    if (hit && A.wrote[Segments]) {
        // The idle object gets the last contact mirrored; then both count it.
        bool idleHit = false;
        float idleFraction = kNoFraction;
        Side B(idle, idleFraction, idleHit);
        Mirror(A, Segments, true, B, Segments);
        B.Advance(Segments);
        A.Advance(Segments);
    }
    return hit;
}

}  // namespace

bool DynamicObject::SweepLineSegmentsAgainstIdleLineSegments(DynamicObject& other, uint8_t, float f, float i,
                                                             float& fraction) {
    return SegmentsAgainstIdleSegments(*this, ShapesOf(*this, f, i, std::max(steps, 1)), other, fraction);
}

namespace {

// The three moving-against-idle tests of shapes other than segment pairs: the static-shape geometry,
// with the idle object's previous-pose shape as the fixed one.
template <class MyShapes, class TheirShapes, class Geometry>
bool SweepAgainstIdle(DynamicObject& me, StepShapes& shapes, DynamicObject& idle, float& fraction, const MyShapes& mine,
                      const TheirShapes& theirs, bool myShapesAreSegments, bool theirShapesAreSegments, Geometry geometry) {
    me.interpolatedPosition = shapes.GetStep().P1;
    IdleSink sink(me, fraction, 0);
    const List myList = theirShapesAreSegments ? Segments : Circles;
    sink.SetList(myList);
    for (size_t ka = 0; ka < mine.size(); ++ka) {
        for (size_t kb = 0; kb < theirs.size(); ++kb) {
            sink.SetOther(theirs[kb]->userId);
            geometry(ka, kb, sink);
        }
    }
    if (sink.found) MirrorIntoIdle(sink, myList, myShapesAreSegments, idle);
    return sink.found;
}

bool SegmentsAgainstIdleCircles(DynamicObject& me, StepShapes& shapes, DynamicObject& idle, float& fraction) {
    return SweepAgainstIdle(me, shapes, idle, fraction, me.GetCurrentCollisionFrame()->GetLineSegments(),
                            idle.GetCurrentCollisionFrame()->GetCircles(), true, false,
                            [&](size_t ka, size_t kb, ContactSink& sink) {
                                SegmentAgainstCircle(me, ka, shapes, idle.GetOldCircles()[kb], sink);
                            });
}

bool CirclesAgainstIdleSegments(DynamicObject& me, StepShapes& shapes, DynamicObject& idle, float& fraction) {
    return SweepAgainstIdle(me, shapes, idle, fraction, me.GetCurrentCollisionFrame()->GetCircles(),
                            idle.GetCurrentCollisionFrame()->GetLineSegments(), false, true,
                            [&](size_t ka, size_t kb, ContactSink& sink) {
                                CircleAgainstSegment(me, ka, shapes, idle.GetOldLineSegments()[kb],
                                                     idle.GetStepCache().PreviousFacing(idle, kb), sink);
                            });
}

bool CirclesAgainstIdleCircles(DynamicObject& me, StepShapes& shapes, DynamicObject& idle, float& fraction) {
    return SweepAgainstIdle(me, shapes, idle, fraction, me.GetCurrentCollisionFrame()->GetCircles(),
                            idle.GetCurrentCollisionFrame()->GetCircles(), false, false,
                            [&](size_t ka, size_t kb, ContactSink& sink) {
                                CircleAgainstCircle(me, ka, shapes, idle.GetOldCircles()[kb], sink);
                            });
}

StepShapes& OwnShapesAt(DynamicObject& me, float f, float i) { return ShapesOf(me, f, i, std::max(me.steps, 1)); }

}  // namespace

bool DynamicObject::SweepLineSegmentsAgainstIdleCircles(DynamicObject& other, uint8_t, float f, float i, float& fraction) {
    return SegmentsAgainstIdleCircles(*this, OwnShapesAt(*this, f, i), other, fraction);
}

bool DynamicObject::SweepCirclesAgainstIdleLineSegments(DynamicObject& other, uint8_t, float f, float i, float& fraction) {
    return CirclesAgainstIdleSegments(*this, OwnShapesAt(*this, f, i), other, fraction);
}

bool DynamicObject::SweepCirclesAgainstIdleCircles(DynamicObject& other, uint8_t, float f, float i, float& fraction) {
    return CirclesAgainstIdleCircles(*this, OwnShapesAt(*this, f, i), other, fraction);
}

// ---------------------------------------------------------------- both idle

namespace {

// One contact of two idle shapes: a sub-record in each object, normals opposite.
void IdleContact(DynamicObject& me, List myList, int32_t myId, bool myShapeIsSegment, DynamicObject& other,
                 List theirList, int32_t theirId, int n, const Math::Point2D* points, const Math::Vector2D& normal) {
    DGEO_C& a = me.results.CurrentDGEO();
    DGEO_C& b = other.results.CurrentDGEO();
    const Math::Vector2D normals[2] = {normal, normal};
    const Math::Vector2D negated[2] = {-normal, -normal};
    Fill(CurrentSub(a, myList), n, points, normals, 0.0f, theirId, myShapeIsSegment, myId);
    // The other's own shape is the kind this object met.
    Fill(CurrentSub(b, theirList), n, points, negated, 0.0f, myId, myList == Segments, theirId);
    NextSub(a, myList);
    NextSub(b, theirList);
}

// Calls contact(ka, kb) for every pair of one object's shape ka (the outer loop) and the other's
// shape kb; true when any call found a contact.
template <class Contact>
bool AnyPair(size_t myCount, size_t theirCount, Contact contact) {
    bool any = false;
    for (size_t ka = 0; ka < myCount; ++ka)
        for (size_t kb = 0; kb < theirCount; ++kb) any = contact(ka, kb) || any;
    return any;
}

// Idle segments against idle circles, from `me`'s side: its segments against the other's circles
// when mineAreSegments, else its circles against the other's segments; its shapes in the outer loop.
// The segment's owner gets the segment's right normal, the circle's owner the opposite one.
bool IdleSegmentsAndCircles(DynamicObject& me, DynamicObject& other, bool mineAreSegments) {
    DynamicObject& segmentOwner = mineAreSegments ? me : other;
    const auto& segments = segmentOwner.GetCurrentCollisionFrame()->GetLineSegments();
    const auto& circles = (mineAreSegments ? other : me).GetCurrentCollisionFrame()->GetCircles();
    const List myList = mineAreSegments ? Circles : Segments;  // the kind each object met
    const List theirList = mineAreSegments ? Segments : Circles;
    return AnyPair(mineAreSegments ? segments.size() : circles.size(),
                   mineAreSegments ? circles.size() : segments.size(), [&](size_t ka, size_t kb) {
        const size_t segment = mineAreSegments ? ka : kb, circle = mineAreSegments ? kb : ka;
        const Math::LineSegment2D& sel = *segmentOwner.GetSelectedLineSegments()[segment];
        const Math::Vector2D d = Normalised(sel.b - sel.a);
        const Math::Vector2D normal(d.y, -d.x);
        Math::Point2D points[2];
        const int code =
            mineAreSegments
                ? me.GetOldLineSegments()[ka].ClassifyToCircle(other.GetOldCircles()[kb], points[0], points[1])
                : me.GetOldCircles()[ka].ClassifyToLineSegment(other.GetOldLineSegments()[kb], points[0], points[1]);
        const int count = (code == Math::Result::Touching || code == Math::Result::OnePoint) ? 1
                          : code == Math::Result::TwoPoints                                   ? 2
                                                                                              : 0;
        if (count == 0) return false;
        const int32_t segmentId = segments[segment]->userId, circleId = circles[circle]->userId;
        IdleContact(me, myList, mineAreSegments ? segmentId : circleId, mineAreSegments, other, theirList,
                    mineAreSegments ? circleId : segmentId, count, points, mineAreSegments ? normal : -normal);
        return true;
    });
}

}  // namespace

bool DynamicObject::TestIdleLineSegmentsAgainstLineSegments(DynamicObject& other, uint8_t) {
    const auto& mine = currentFrame->GetLineSegments();
    const auto& theirs = other.currentFrame->GetLineSegments();
    return AnyPair(mine.size(), theirs.size(), [&](size_t ka, size_t kb) {
        Math::Point2D point;
        Math::LineSegment2D overlap;
        const int code = oldLineSegments[ka].ClassifyToLineSegment(other.oldLineSegments[kb], point, overlap);
        const Math::LineSegment2D& sel = *other.selectedLineSegments[kb];
        const Math::Vector2D normal = LeftNormal(Normalised(sel.b - sel.a));
        if (code == Math::Result::Hit) {
            // A corner of the other's resting on this segment pushes along this segment's normal: the
            // other's face normal there would hold a foot level with a wall's top against the wall's
            // side, neither standing nor falling.
            const Math::LineSegment2D& theirSegment = other.oldLineSegments[kb];
            const bool atTheirEnd = (point - theirSegment.a).Length() <= Math::kEpsilon ||
                                    (point - theirSegment.b).Length() <= Math::kEpsilon;
            const Math::LineSegment2D& own = *selectedLineSegments[ka];
            const Math::Vector2D contactNormal = atTheirEnd ? -LeftNormal(Normalised(own.b - own.a)) : normal;
            IdleContact(*this, Segments, mine[ka]->userId, true, other, Segments, theirs[kb]->userId, 1, &point,
                        contactNormal);
            return true;
        }
        if (code == Math::Result::Coincident) {
            const Math::Point2D points[2] = {overlap.a, overlap.b};
            IdleContact(*this, Segments, mine[ka]->userId, true, other, Segments, theirs[kb]->userId, 2, points, normal);
            return true;
        }
        return false;
    });
}

bool DynamicObject::TestIdleLineSegmentsAgainstCircles(DynamicObject& other, uint8_t) {
    return IdleSegmentsAndCircles(*this, other, true);
}

bool DynamicObject::TestIdleCirclesAgainstLineSegments(DynamicObject& other, uint8_t) {
    return IdleSegmentsAndCircles(*this, other, false);
}

bool DynamicObject::TestIdleCirclesAgainstCircles(DynamicObject& other, uint8_t) {
    const auto& mine = currentFrame->GetCircles();
    const auto& theirs = other.currentFrame->GetCircles();
    return AnyPair(mine.size(), theirs.size(), [&](size_t ka, size_t kb) {
        const Math::Vector2D normal = Normalised(oldCircles[ka].centre - other.oldCircles[kb].centre);
        Math::Point2D points[2];
        const int code = oldCircles[ka].ClassifyToCircle(other.oldCircles[kb], points[0], points[1]);
        const int count = (code == Math::Result::TouchingInside || code == Math::Result::TouchingOutside) ? 1
                          : code == Math::Result::TwoPoints                                                ? 2
                                                                                                           : 0;
        if (count == 0) return false;
        IdleContact(*this, Circles, mine[ka]->userId, false, other, Circles, theirs[kb]->userId, count, points, normal);
        return true;
    });
}

// ---------------------------------------------------------------- the dispatcher

namespace {

// The moment of a pair's contact in an object's record: its interpolated pose at t, or its
// previous pose.
void PoseAt(DynamicObject& o, DGEO_C& record, float t) {
    record.contactPosition = o.InterpolatedPoint(kOrigin, t);
    record.contactOrientation = o.GetOldOrientation() + o.GetRotationDelta() * t;
}

void PreviousPose(DynamicObject& o, DGEO_C& record) {
    record.contactPosition = o.GetStoredOldPosition();
    record.contactOrientation = o.GetOldOrientation();
}

// Which kinds of shapes the two objects of a pair hold this frame.
struct ShapeKinds {
    bool mySegments, myCircles, theirSegments, theirCircles;
};
ShapeKinds KindsOf(const DynamicObject& me, const DynamicObject& other) {
    return ShapeKinds{!me.GetCurrentCollisionFrame()->GetLineSegments().empty(),
                      !me.GetCurrentCollisionFrame()->GetCircles().empty(),
                      !other.GetCurrentCollisionFrame()->GetLineSegments().empty(),
                      !other.GetCurrentCollisionFrame()->GetCircles().empty()};
}

// Both objects moved: the four tests of each common step, until a step in which either side met
// the other. Each side's record takes the moment of its own contact, or else of the other's.
bool SweepBothMoving(DynamicObject& me, DynamicObject& other) {
    const int n = std::max(me.steps, other.steps);
    if (n < 1) return false;
    const float f = 1.0f / static_cast<float>(n);
    DGEO_C& myRecord = me.results.CurrentDGEO();
    DGEO_C& theirRecord = other.results.CurrentDGEO();
    const ShapeKinds kinds = KindsOf(me, other);
    for (int i = 1; i <= n; ++i) {
        const float step = static_cast<float>(i);
        float fa = kNoFraction, fb = kNoFraction;
        bool hitA = false, hitB = false;
        const auto run = [&](auto test) {
            bool ha = false, hb = false;
            test(ha, hb);
            hitA = hitA || ha;
            hitB = hitB || hb;
        };
        // The shapes of the step are made once for all four tests. A test with no shape pair finds
        // nothing and leaves nothing but the interpolated positions, set here for every step.
        const PairStep pair = PairAt(me, other, f, step, n);
        me.interpolatedPosition = pair.mine.GetStep().P1;
        other.interpolatedPosition = pair.theirs.GetStep().P1;
        if (kinds.mySegments && kinds.theirSegments) {
            run([&](bool& ha, bool& hb) { SegmentsAgainstSegments(pair, fa, fb, ha, hb); });
        }
        if (kinds.mySegments && kinds.theirCircles) {
            run([&](bool& ha, bool& hb) { SegmentsAgainstCircles(pair, fa, fb, ha, hb); });
        }
        if (kinds.theirSegments && kinds.myCircles) {
            run([&](bool& ha, bool& hb) { SegmentsAgainstCircles(pair.Swapped(), fb, fa, hb, ha); });
        }
        if (kinds.myCircles && kinds.theirCircles) {
            run([&](bool& ha, bool& hb) { CirclesAgainstCircles(pair, fa, fb, ha, hb); });
        }
        if (hitA) {
            const float t = (step - 1.0f) * f + f * fa;
            PoseAt(me, myRecord, t);
            if (!hitB) PoseAt(other, theirRecord, t);
        }
        if (hitB) {
            const float t = (step - 1.0f) * f + f * fb;
            PoseAt(other, theirRecord, t);
            if (!hitA) PoseAt(me, myRecord, t);
        }
        if (hitA || hitB) return true;
    }
    return false;
}

// Only this object moved: the four moving-against-idle tests of each of its steps, until one finds a
// contact; the idle object's record takes its previous pose.
bool SweepAgainstIdleObject(DynamicObject& me, DynamicObject& idle) {
    const int n = std::max(me.steps, 1);
    const float f = 1.0f / static_cast<float>(n);
    for (int i = 1; i <= n; ++i) {
        const float step = static_cast<float>(i);
        float fraction = kNoFraction;
        StepShapes& mine = ShapesOf(me, f, step, n);
        bool any = SegmentsAgainstIdleSegments(me, mine, idle, fraction);
        any = SegmentsAgainstIdleCircles(me, mine, idle, fraction) || any;
        any = CirclesAgainstIdleSegments(me, mine, idle, fraction) || any;
        any = CirclesAgainstIdleCircles(me, mine, idle, fraction) || any;
        if (!any) continue;
        PoseAt(me, me.results.CurrentDGEO(), (step - 1.0f) * f + f * fraction);
        PreviousPose(idle, idle.results.CurrentDGEO());
        return true;
    }
    return false;
}

// Neither moved: the four idle tests, once; both records take their previous poses.
bool TestBothIdle(DynamicObject& me, DynamicObject& other, uint8_t layer) {
    bool any = me.TestIdleLineSegmentsAgainstLineSegments(other, layer);
    any = me.TestIdleLineSegmentsAgainstCircles(other, layer) || any;
    any = me.TestIdleCirclesAgainstLineSegments(other, layer) || any;
    any = me.TestIdleCirclesAgainstCircles(other, layer) || any;
    if (!any) return false;
    PreviousPose(me, me.results.CurrentDGEO());
    PreviousPose(other, other.results.CurrentDGEO());
    return true;
}

}  // namespace

void DynamicObject::SweepGeometry(DynamicObject& other, uint8_t layer) {
    if (!currentFrame || !other.currentFrame) return;
    // A moving object of a pair is always its recorder: when this one did not move, neither did the other.
    bool found = false;
    if (moved && other.moved) found = SweepBothMoving(*this, other);
    else if (moved) found = SweepAgainstIdleObject(*this, other);
    else if (updateOnIdle) found = TestBothIdle(*this, other, layer);
    if (!found) return;
    DGEO_C& myRecord = results.CurrentDGEO();
    DGEO_C& theirRecord = other.results.CurrentDGEO();
    myRecord.id = static_cast<int32_t>(other.PackedId(layer));
    myRecord.owner = other.GetOwner();
    theirRecord.id = static_cast<int32_t>(PackedId(layer));
    theirRecord.owner = GetOwner();
    results.NextDGEO();
    other.results.NextDGEO();
}

}  // namespace Collision2D
