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

bool Sweep::PassOverSegmentsOutOfReach = true;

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
        rec.currentLineSegmentsNumber = 0;
        rec.currentCirclesNumber = 0;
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

// Shapes of an object at the two ends of step i (t0, t1); the end copies go into the working lists.
struct StepTimes {
    int i;
    int n;
    float f;
    float t0;
    float t1;
};

StepTimes Times(float f, float i, int n) {
    StepTimes t;
    t.i = static_cast<int>(i);
    t.n = n;
    t.f = f;
    t.t0 = (i - 1.0f) * f;
    t.t1 = i * f;
    return t;
}

StepPoses PosesAt(const DynamicObject& o, const StepTimes& t) { return StepPoses(o, t.i, t.n, t.f, t.t0, t.t1); }

void SegmentEnds(DynamicObject& o, size_t k, const StepTimes& t, StepPoses& poses, Math::LineSegment2D& start,
                 Math::LineSegment2D& end) {
    const Math::LineSegment2D& local = *o.selectedLineSegments[k];
    if (t.i == 1) {
        start = o.oldLineSegments[k];
    } else {
        const Math::Matrix3& pose0 = poses.Start();
        start.a = pose0 * local.a;
        start.b = pose0 * local.b;
    }
    const Math::Matrix3& pose1 = poses.End();
    end.a = pose1 * local.a;
    end.b = pose1 * local.b;
    o.workLineSegments[k].a = end.a;
    o.workLineSegments[k].b = end.b;
}

void CircleEnds(DynamicObject& o, size_t k, const StepTimes& t, StepPoses& poses, Math::Circle2D& start,
                Math::Circle2D& end) {
    const Math::Circle2D& local = *o.selectedCircles[k];
    start.centre = t.i == 1 ? o.oldCircles[k].centre : poses.Start() * local.centre;
    start.radius = local.radius;
    end.centre = poses.End() * local.centre;
    end.radius = o.workCircles[k].radius;
    o.workCircles[k].centre = end.centre;
}

// The other object's shapes at step t, made once per test call for all of this object's shapes
// they meet (the working lists get their end copies, as a test of each pair would leave them).
void AllSegmentEnds(DynamicObject& o, size_t count, const StepTimes& t, StepPoses& poses,
                    Vector<Math::LineSegment2D>& starts) {
    if (starts.size() < count) starts.resize(count);
    Math::LineSegment2D end;
    for (size_t k = 0; k < count; ++k) SegmentEnds(o, k, t, poses, starts[k], end);
}

void AllCircleEnds(DynamicObject& o, size_t count, const StepTimes& t, StepPoses& poses,
                   Vector<Math::Circle2D>& starts) {
    if (starts.size() < count) starts.resize(count);
    Math::Circle2D end;
    for (size_t k = 0; k < count; ++k) CircleEnds(o, k, t, poses, starts[k], end);
}

// ------------------------------------------------------------ segments onto segments

// One direction of the segment test: the mover's segment sweeping onto a target segment, and the
// target's end points swept relative to the mover onto the mover's start segment.
struct SegmentSweep {
    DynamicObject& mover;
    StepPoses& poses;  // the mover's
    Side& side;
    Math::LineSegment2D start;   // the mover's segment at the step's start (also the relative target)
    Math::LineSegment2D end;     // and at its end
    Math::Point2D localA, localB;
    Math::LineSegment2D target;  // the fixed segment of the end point sweeps
    Math::Point2D U, O;          // the mover's interpolated positions at t0 and t1
    StepTimes t;
    int32_t moverUserId;
    int32_t targetUserId;
};

struct DeferredEvent {
    bool set = false;
    Math::Point2D x;
    float k = 0.0f;
    float L = 0.0f;
};

// An end point sliding along its own segment's line that meets the target only at the target's end,
// the rest of the target off that line: the line keeps the two apart for the whole move, so the
// touch is a graze, not a hit. Counting it would hold a foot level with a wall's top on the wall's
// corner, unable to slide onto the top.
bool GrazesTargetEnd(const SegmentSweep& w, const Math::Vector2D& dir, const Math::Point2D& x) {
    const Math::Vector2D along = Normalised(w.start.b - w.start.a);
    if (std::fabs(Math::Cross(along, dir)) > Math::kEpsilon) return false;
    const bool atA = (x - w.target.a).Length() <= Math::kEpsilon;
    const bool atB = (x - w.target.b).Length() <= Math::kEpsilon;
    if (atA == atB) return false;
    const Math::Point2D& far = atA ? w.target.b : w.target.a;
    return std::fabs(Math::Cross(dir, far - x)) > Math::kEpsilon;
}

// Whether the box of segment s lies wholly outside the box around p widened by reach.
bool Apart(const Math::LineSegment2D& s, const Math::Point2D& p, float reach) {
    return OutsideBox(s, LudRect(p.y + reach, p.x - reach, p.x + reach, p.y - reach));
}

bool Finite(const Math::Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A target end point's motion relative to the mover over the step.
Math::Vector2D RelativeStep(SegmentSweep& w, const Math::Point2D& q) {
    const Math::Vector2D r = q - w.O;
    return w.poses.InverseStep() * r - r;
}

// Every contact of the sweep below is a point of the target within the side's threshold, or within
// its travel over the step, of an end point of the mover's start segment; or an end point of the
// target within the threshold, or within its travel relative to the mover, of the start segment.
// True when nothing is that near: the sweep can find no contact.
bool OutOfReach(SegmentSweep& w) {
    const Math::Point2D points[4] = {w.start.a, w.start.b, w.target.a, w.target.b};
    float size = 0.0f;
    for (const Math::Point2D& p : points) {
        if (!Finite(p)) return false;
        size = std::max(size, std::max(std::fabs(p.x), std::fabs(p.y)));
    }
    const float threshold = w.side.threshold;
    if (!std::isfinite(threshold)) return false;
    // Half a unit more than rounding needs.
    const float slack = 0.5f + kReachSlack * size;
    const auto apart = [&](const Math::LineSegment2D& s, const Math::Point2D& p, float travel) {
        const float reach = std::max(threshold, travel) + slack;
        return std::isfinite(reach) && Apart(s, p, reach);
    };
    // |x| + |y| is never below a vector's length and needs no root.
    const auto travel = [](const Math::Vector2D& v) { return std::fabs(v.x) + std::fabs(v.y); };
    return apart(w.target, w.start.a, travel(w.end.a - w.start.a)) &&
           apart(w.target, w.start.b, travel(w.end.b - w.start.b)) &&
           apart(w.start, w.target.a, travel(RelativeStep(w, w.target.a))) &&
           apart(w.start, w.target.b, travel(RelativeStep(w, w.target.b)));
}

// Whether the sweep below would find that the mover approached the target (as it does on its way to
// any contact): an end point moving against the target's face along the mover's own, or a target end
// point moving, relative to the mover, along the target's normal.
bool Approaches(SegmentSweep& w) {
    const Math::Vector2D g = LeftNormal(Normalised(w.start.b - w.start.a));
    const Math::Vector2D h = LeftNormal(Normalised(w.target.b - w.target.a));
    const Math::Point2D p0s[2] = {w.start.a, w.start.b}, p1s[2] = {w.end.a, w.end.b};
    for (int e = 0; e < 2; ++e) {
        const Math::Vector2D dir = Normalised(p1s[e] - p0s[e]);
        if (h.Dot(dir) <= 0.0f && g.Dot(dir) >= 0.0f) return true;
    }
    for (const Math::Point2D& q : {w.target.b, w.target.a}) {
        if (h.Dot(Normalised(RelativeStep(w, q))) >= 0.0f) return true;
    }
    return false;
}

void SweepSegmentOntoSegment(SegmentSweep& w) {
    if (PassOverSegmentsOutOfReach && OutOfReach(w)) {
        w.side.approached = w.side.approached || Approaches(w);
        return;
    }
    const Math::Vector2D g = LeftNormal(Normalised(w.start.b - w.start.a));
    const Math::Vector2D dT = Normalised(w.target.b - w.target.a);
    const Math::Vector2D h = LeftNormal(dT);
    // A point of the mover at the step's start carried over the step, or on to the frame's end.
    auto carry = [&](const Math::Point2D& x) { return w.poses.Step() * (x - w.U) + w.U; };
    auto carryToEnd = [&](const Math::Point2D& x) { return w.poses.FromStartToFrameEnd() * (x - w.U) + w.U; };
    Side& side = w.side;
    auto write1 = [&](ShapeContact_C* sub, const Math::Point2D& p, const Math::Vector2D& n, float pen) {
        Fill1(sub, p, n, pen, w.targetUserId, true, w.moverUserId);
    };

    // 1. End point sweeps of the mover's segment.
    DeferredEvent Ea, Eb;
    const Math::Point2D p0s[2] = {w.start.a, w.start.b}, p1s[2] = {w.end.a, w.end.b};
    const Math::Point2D locals[2] = {w.localA, w.localB};
    for (int e = 0; e < 2; ++e) {
        const Math::Point2D p0 = p0s[e], p1 = p1s[e];
        const Math::Vector2D m = p1 - p0;
        const float L = m.Length();
        const Math::Vector2D dir = Normalised(m);
        if (!(h.Dot(dir) <= 0.0f && g.Dot(dir) >= 0.0f)) continue;
        side.approached = true;
        const Math::Point2D P1 = w.poses.FrameEnd() * locals[e];
        Math::Point2D x;
        Math::LineSegment2D overlap;
        const int code = w.target.ClassifyToRay(Math::Ray2D(p0, dir), x, overlap);
        if (code == Math::Result::Hit) {
            if (GrazesTargetEnd(w, dir, x)) continue;
            if (L >= (x - p0).Length()) {
                side.hit = true;
                DeferredEvent& ev = e == 0 ? Ea : Eb;
                ev = DeferredEvent{true, x, (x - p0).Length(), L};
            }
        } else if (code == Math::Result::Coincident) {
            if ((w.target.a - p0).Dot(w.target.b - p0) < 0.0f) {
                const Math::Point2D& end = e == 0 ? w.target.a : w.target.b;
                write1(&side.FractionOneWrite(Segments), p1, h, (P1 - end).Dot(-h));
            }
        } else if (w.target.ClassifyToRay(Math::Ray2D(p0, h), x, overlap) == Math::Result::Hit) {
            const float depth = (p0 - x).Length();
            if (depth <= side.threshold) {
                side.threshold = depth;
                side.hit = true;
                write1(side.Protocol(Segments, 0.0f), x, h, (P1 - x).Dot(-h));
            }
        }
    }

    // 2. Relative sweeps of the target's end points: b unless Ea crossed, a unless Eb crossed.
    DeferredEvent Fb, Fa;
    for (int e = 0; e < 2; ++e) {
        const bool isB = e == 0;
        if (isB ? Ea.set : Eb.set) continue;
        const Math::Point2D q = isB ? w.target.b : w.target.a;
        const Math::Vector2D r = q - w.O;
        const Math::Vector2D mw = w.poses.InverseStep() * r - r;
        const float Lw = mw.Length();
        const Math::Vector2D dir = Normalised(mw);
        if (!(h.Dot(dir) >= 0.0f)) continue;
        Math::Point2D x;
        Math::LineSegment2D overlap;
        if (g.Dot(dir) <= 0.0f) {
            side.approached = true;
            if (w.start.ClassifyToRay(Math::Ray2D(q, dir), x, overlap) == Math::Result::Hit && Lw >= (x - q).Length()) {
                side.hit = true;
                const float along = dir.Dot(h);
                if (along != 1.0f && along != -1.0f) {
                    DeferredEvent& ev = isB ? Fb : Fa;
                    ev = DeferredEvent{true, x, (x - q).Length(), Lw};
                } else {
                    write1(&side.FractionOneWrite(Segments), carry(x), -g, (carryToEnd(x) - q).Dot(-g));
                }
            }
        }
        side.approached = true;
        const Math::Point2D& sameEnd = isB ? w.start.b : w.start.a;
        const bool behind = isB ? (sameEnd - q).Dot(dT) < 0.0f : (sameEnd - q).Dot(dT) > 0.0f;
        if (behind && w.start.ClassifyToRay(Math::Ray2D(q, g), x, overlap) == Math::Result::Hit) {
            const float depth = (x - q).Length();
            if (depth <= side.threshold) {
                side.threshold = depth;
                side.hit = true;
                write1(side.Protocol(Segments, 0.0f), q, -g, (carryToEnd(x) - q).Dot(g));
            }
        }
    }

    // 3. Resolution of the deferred events.
    auto eventE = [&](const DeferredEvent& ev, int e) {
        const Math::Point2D P1 = w.poses.FrameEnd() * locals[e];
        write1(side.Protocol(Segments, Fraction(ev.k, ev.L)), ev.x, h, (P1 - ev.x).Dot(-h));
    };
    auto eventF = [&](const DeferredEvent& ev, const Math::Point2D& q) {
        write1(side.Protocol(Segments, Fraction(ev.k, ev.L)), q, -g, (carryToEnd(ev.x) - q).Dot(g));
    };
    auto twoPoints = [&](const DeferredEvent& ev, const Math::Point2D& second, float penetration) {
        ShapeContact_C* sub = side.Protocol(Segments, Fraction(ev.k, ev.L));
        if (!sub) return;
        const Math::Point2D points[2] = {ev.x, second};
        const Math::Vector2D normals[2] = {h, h};
        Fill(*sub, 2, points, normals, penetration, w.targetUserId, true, w.moverUserId);
    };
    auto within = [](const DeferredEvent& a, const DeferredEvent& b) { return std::fabs(a.k - b.k) <= Math::kEpsilon; };
    auto penE = [&](const DeferredEvent& ev, int e) {
        return (w.poses.FrameEnd() * locals[e] - ev.x).Dot(-h);
    };
    if (Ea.set && Eb.set) {
        if (within(Ea, Eb)) twoPoints(Ea, Eb.x, penE(Ea, 0));
        else if (Eb.k > Ea.k) eventE(Ea, 0);
        else eventE(Eb, 1);
    } else if (Ea.set && Fa.set) {
        if (within(Ea, Fa)) twoPoints(Ea, w.target.a, penE(Ea, 0));
        else if (Fa.k > Ea.k) eventE(Ea, 0);
        else eventF(Fa, w.target.a);
    } else if (Ea.set) {
        eventE(Ea, 0);
    } else if (Eb.set && Fb.set) {
        if (within(Eb, Fb)) twoPoints(Eb, w.target.b, penE(Eb, 1));
        else if (Eb.k < Fb.k) eventE(Eb, 1);
        else eventF(Fb, w.target.b);
    } else if (Eb.set) {
        eventE(Eb, 1);
    } else if (Fa.set && Fb.set) {
        if (within(Fa, Fb)) {
            DeferredEvent first = Fa;
            first.x = w.target.a;
            ShapeContact_C* sub = side.Protocol(Segments, Fraction(Fa.k, Fa.L));
            if (sub) {
                const Math::Point2D points[2] = {w.target.a, w.target.b};
                const Math::Vector2D normals[2] = {h, h};
                Fill(*sub, 2, points, normals, (carryToEnd(Fa.x) - w.target.a).Dot(-h), w.targetUserId, true,
                     w.moverUserId);
            }
        } else if (Fb.k > Fa.k) {
            eventF(Fa, w.target.a);
        } else {
            eventF(Fb, w.target.b);
        }
    } else if (Fa.set) {
        eventF(Fa, w.target.a);
    } else if (Fb.set) {
        eventF(Fb, w.target.b);
    }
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
                m_rec.currentLineSegmentsNumber = 0;
                m_rec.currentCirclesNumber = 0;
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

// ---------------------------------------------------------------- the dispatcher

void DynamicObject::SweepGeometry(DynamicObject& other, uint8_t layer) {
    if (!currentFrame || !other.currentFrame) return;
    DGEO_C& mine = results.CurrentDGEO();
    DGEO_C& theirs = other.results.CurrentDGEO();
    auto poseAt = [](DynamicObject& o, DGEO_C& rec, float t) {
        rec.contactPosition = o.InterpolatedPoint(kOrigin, t);
        rec.contactOrientation = o.oldOrientation + o.rotationDelta * t;
    };
    auto previousPose = [](DynamicObject& o, DGEO_C& rec) {
        rec.contactPosition = o.oldPosition;
        rec.contactOrientation = o.oldOrientation;
    };
    bool found = false;
    if (moved && other.moved) {
        const int n = std::max(steps, other.steps);
        if (n < 1) return;
        const float f = 1.0f / static_cast<float>(n);
        for (int i = 1; i <= n && !found; ++i) {
            const float step = static_cast<float>(i);
            float fa = kNoFraction, fb = kNoFraction;
            bool hitA = false, hitB = false;
            auto run = [&](auto test) {
                bool ha = false, hb = false;
                test(ha, hb);
                hitA = hitA || ha;
                hitB = hitB || hb;
            };
            run([&](bool& ha, bool& hb) { SweepLineSegmentsAgainstLineSegments(other, layer, f, step, fa, fb, n, ha, hb); });
            run([&](bool& ha, bool& hb) { SweepLineSegmentsAgainstCircles(other, layer, f, step, fa, fb, n, ha, hb); });
            run([&](bool& ha, bool& hb) { other.SweepLineSegmentsAgainstCircles(*this, layer, f, step, fb, fa, n, hb, ha); });
            run([&](bool& ha, bool& hb) { SweepCirclesAgainstCircles(other, layer, f, step, fa, fb, ha, hb); });
            if (hitA) {
                const float t = (step - 1.0f) * f + f * fa;
                poseAt(*this, mine, t);
                if (!hitB) poseAt(other, theirs, t);
            }
            if (hitB) {
                const float t = (step - 1.0f) * f + f * fb;
                poseAt(other, theirs, t);
                if (!hitA) poseAt(*this, mine, t);
            }
            found = hitA || hitB;
        }
    } else if (moved) {
        const int n = std::max(steps, 1);
        const float f = 1.0f / static_cast<float>(n);
        for (int i = 1; i <= n && !found; ++i) {
            const float step = static_cast<float>(i);
            float fraction = kNoFraction;
            bool any = SweepLineSegmentsAgainstIdleLineSegments(other, layer, f, step, fraction);
            any = SweepLineSegmentsAgainstIdleCircles(other, layer, f, step, fraction) || any;
            any = SweepCirclesAgainstIdleLineSegments(other, layer, f, step, fraction) || any;
            any = SweepCirclesAgainstIdleCircles(other, layer, f, step, fraction) || any;
            if (any) {
                poseAt(*this, mine, (step - 1.0f) * f + f * fraction);
                previousPose(other, theirs);
                found = true;
            }
        }
    } else {
        if (!updateOnIdle) return;
        bool any = TestIdleLineSegmentsAgainstLineSegments(other, layer);
        any = TestIdleLineSegmentsAgainstCircles(other, layer) || any;
        any = TestIdleCirclesAgainstLineSegments(other, layer) || any;
        any = TestIdleCirclesAgainstCircles(other, layer) || any;
        if (any) {
            previousPose(*this, mine);
            previousPose(other, theirs);
            found = true;
        }
    }
    if (!found) return;
    mine.id = static_cast<int32_t>(other.PackedId(layer));
    mine.owner = other.GetOwner();
    theirs.id = static_cast<int32_t>(PackedId(layer));
    theirs.owner = GetOwner();
    results.NextDGEO();
    other.results.NextDGEO();
}

// ---------------------------------------------------------------- both moving

void DynamicObject::SweepLineSegmentsAgainstLineSegments(DynamicObject& other, uint8_t, float f, float i,
                                                         float& myFraction, float& otherFraction, int n, bool& myHit,
                                                         bool& otherHit) {
    const StepTimes t = Times(f, i, n);
    Side A(*this, myFraction, myHit), B(other, otherFraction, otherHit);
    StepPoses myPoses = PosesAt(*this, t), theirPoses = PosesAt(other, t);
    const Math::Point2D U = myPoses.Start() * kOrigin, O = myPoses.End() * kOrigin;
    const Math::Point2D UB = theirPoses.Start() * kOrigin, OB = theirPoses.End() * kOrigin;
    interpolatedPosition = O;
    other.interpolatedPosition = OB;
    const auto& mySegments = currentFrame->GetLineSegments();
    const auto& theirSegments = other.currentFrame->GetLineSegments();
    if (!mySegments.empty()) AllSegmentEnds(other, theirSegments.size(), t, theirPoses, other.stepStartLineSegments);
    for (size_t ka = 0; ka < mySegments.size(); ++ka) {
        Math::LineSegment2D A0, A1;
        SegmentEnds(*this, ka, t, myPoses, A0, A1);
        for (size_t kb = 0; kb < theirSegments.size(); ++kb) {
            const Math::LineSegment2D& B0 = other.stepStartLineSegments[kb];
            const Math::LineSegment2D& B1 = other.workLineSegments[kb];
            SegmentSweep mine{*this, myPoses, A, A0, A1, selectedLineSegments[ka]->a, selectedLineSegments[ka]->b, B0,
                              U, O, t, mySegments[ka]->userId, theirSegments[kb]->userId};
            SweepSegmentOntoSegment(mine);
            if (A.hit) continue;
            // The other's segment moving onto this one's end copy, for the other's record.
            SegmentSweep theirs{other, theirPoses, B, B0, B1, other.selectedLineSegments[kb]->a,
                                other.selectedLineSegments[kb]->b, A1, UB, OB, t, theirSegments[kb]->userId,
                                mySegments[ka]->userId};
            SweepSegmentOntoSegment(theirs);
        }
    }
    EndOfTest(A, true, B, true);
}

namespace {

// One pair of the segments-against-circles test: this object's segment at the step's end (a1 to b1,
// direction d, normal nA) and the other object's circle at the step's start (c0, radius r) and end
// (c1, radius r1).
struct SegmentCirclePair {
    Side& A;
    Side& B;
    StepPoses& myPoses;
    StepPoses& theirPoses;
    Math::Point2D O, OB;  // both objects' interpolated positions at the step's end
    const Math::LineSegment2D& A1;
    Math::Point2D a1, b1;
    Math::Vector2D d, nA;
    const Math::Circle2D& C0;
    Math::Point2D c0, c1;
    float r, r1;
    Math::Point2D otherCentreEnd;  // the circle's centre at the end of the frame
    int32_t segmentId, circleId;

    // A point of this object: where it was at the step's start, and where it is at the frame's end.
    Math::Point2D StartOf(const Math::Point2D& p) { return myPoses.InverseStep() * (p - O) + O; }
    Math::Point2D EndOfFrame(const Math::Point2D& p) { return myPoses.FromEndToFrameEnd() * (p - O) + O; }
    void ForA(ShapeContact_C* sub, const Math::Point2D& p, const Math::Vector2D& normal, float pen) const {
        Fill1(sub, p, normal, pen, circleId, true, segmentId);
    }
    // A point of the segment already inside the circle at the step's start keeps its penetration as
    // measured, negative when it has left the circle by the frame's end.
    void OverlapForA(ShapeContact_C* sub, const Math::Point2D& p, const Math::Vector2D& normal, float pen) const {
        ForA(sub, p, normal, pen);
        if (sub) sub->penetrationDistance = pen;
    }
    void ForB(ShapeContact_C* sub, const Math::Point2D& p, const Math::Vector2D& normal, float pen) const {
        Fill1(sub, p, normal, pen, segmentId, false, circleId);
    }
};

// A.1: the segment's foot v on the circle's centre, inside the circle, entered it over the step
// (or was inside already). True when a contact was recorded.
bool SegmentFootIntoCircle(SegmentCirclePair& w, const Math::Point2D& v) {
    const Math::Point2D vStart = w.StartOf(v);
    const float L = (vStart - v).Length();
    const Math::Vector2D u = Normalised(vStart - v);
    if (!(w.nA.Dot(u) <= 0.0f)) return false;
    w.A.approached = true;
    Math::Point2D e, e2;
    if (Math::Ray2D(v, u).ClassifyToCircle(w.C0, e, e2) != Math::Result::OnePoint) return false;
    const float k = (v - e).Length();
    const Math::Vector2D outward = Normalised(e - w.c0);
    const Math::Point2D vEnd = w.EndOfFrame(v);
    if (L >= k) {
        w.A.hit = true;
        w.ForA(w.A.Protocol(Circles, Fraction(L - k, L)), e, outward, (e - vEnd).Dot(outward));
        return true;
    }
    const float depth = std::max(0.0f, (e - v).Dot(outward));
    if (!(depth < w.A.threshold)) return false;
    w.A.threshold = depth;
    w.A.hit = true;
    w.OverlapForA(w.A.Protocol(Circles, 0.0f), e, outward, (e - vEnd).Dot(outward));
    return true;
}

// A.2: the foot beside the segment; the end point nearer its way into the circle entered it over
// the step (or was inside already). True when a contact was recorded.
bool SegmentEndIntoCircle(SegmentCirclePair& w) {
    struct EndPoint {
        Math::Point2D p;
        Math::Point2D m;
        float k = kNoDistance;
        float L = 0.0f;
    };
    EndPoint ends[2] = {{w.a1, w.a1}, {w.b1, w.b1}};
    for (EndPoint& ep : ends) {
        const Math::Point2D start = w.StartOf(ep.p);
        ep.L = (start - ep.p).Length();
        const Math::Vector2D u = Normalised(start - ep.p);
        const int where = ep.p.ClassifyToCircle(w.C0);
        if (w.nA.Dot(u) > 0.0f) continue;
        Math::Point2D m, m2;
        if (where == Math::Result::Inside) {
            w.A.approached = true;
            if (Math::Ray2D(ep.p, u).ClassifyToCircle(w.C0, m, m2) == Math::Result::OnePoint) {
                ep.k = (start - m).Length();
                ep.m = m;
            }
        } else if (where == Math::Result::Hit) {
            w.A.approached = true;
            ep.k = ep.L;
            ep.m = ep.p;
        }
    }
    const EndPoint& ep = ends[1].k > ends[0].k ? ends[0] : ends[1];
    const Math::Vector2D outward = Normalised(ep.m - w.c0);
    const Math::Point2D pEnd = w.EndOfFrame(ep.p);
    if (ep.k <= ep.L) {
        w.A.hit = true;
        w.ForA(w.A.Protocol(Circles, Fraction(ep.k, ep.L)), ep.m, outward, (ep.m - pEnd).Dot(outward));
        return true;
    }
    if (ep.k == kNoDistance) return false;
    const float depth = (ep.m - ep.p).Dot(outward);
    if (!(depth < w.A.threshold)) return false;
    w.A.threshold = depth;
    w.A.hit = true;
    w.OverlapForA(w.A.Protocol(Circles, 0.0f), ep.m, outward, (ep.m - pEnd).Dot(outward));
    return true;
}

// A.3: the circle touching the segment's line exactly, at the foot v on the segment, with the
// segment's solid side leading. True when a contact was recorded.
bool SegmentTouchingCircle(SegmentCirclePair& w, const Math::Point2D& v) {
    const Math::Vector2D u = Normalised(w.StartOf(v) - v);
    if (!(w.nA.Dot(u) <= 0.0f)) return false;
    w.A.hit = true;
    w.A.approached = true;
    const Math::Vector2D outward = Normalised(v - w.c0);
    w.ForA(w.A.Protocol(Circles, 1.0f), v, outward, (v - w.EndOfFrame(v)).Dot(outward));
    return true;
}

// A. The segment moving into the circle, for this object's record. True when a contact was recorded.
bool SegmentIntoCircle(SegmentCirclePair& w) {
    Math::Point2D v;
    const float dist = w.c0.DistanceToLine(w.a1, w.d, v);
    if (w.r > dist && (w.a1 - v).Dot(w.b1 - v) < 0.0f) return SegmentFootIntoCircle(w, v);
    if (w.r > dist) return SegmentEndIntoCircle(w);
    if (w.r == dist && (w.a1 - v).Dot(w.b1 - v) <= 0.0f) return SegmentTouchingCircle(w, v);
    return false;
}

// B.1 to B.3: the circle's point deepest toward the segment moving onto its face, for the other's
// record. True when the segment's end points need no test.
bool CircleIntoSegmentFace(SegmentCirclePair& w) {
    const Math::Point2D gp = w.c0 - w.nA * w.r;
    const Math::Vector2D um = w.c1 - w.c0;
    const float L = um.Length();
    const Math::Vector2D u = Normalised(um);
    if (!(w.nA.Dot(u) <= 0.0f)) return false;
    w.B.approached = true;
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

// B.4: the segment's end points moving, relative to the circle, into it, for the other's record.
void SegmentEndsIntoMovingCircle(SegmentCirclePair& w) {
    struct EndPoint {
        Math::Point2D p;
        Math::Vector2D w;
        float k = kNoDistance;
        float L = 0.0f;
    };
    EndPoint ends[2] = {{w.a1, {}}, {w.b1, {}}};
    for (EndPoint& ep : ends) {
        const Math::Vector2D rel = ep.p - w.OB;
        const Math::Vector2D mw = w.theirPoses.InverseStep() * rel - rel;
        ep.L = mw.Length();
        ep.w = Normalised(mw);
        Math::Point2D p1, p2;
        if (w.nA.Dot(ep.w) >= 0.0f) {
            w.B.approached = true;
            if (Math::Ray2D(ep.p, ep.w).ClassifyToCircle(w.C0, p1, p2) != Math::Result::None) {
                ep.k = (ep.p - p1).Length();
            }
        }
    }
    const EndPoint& ep = ends[1].k > ends[0].k ? ends[0] : ends[1];
    if (ep.k <= ep.L) {
        w.B.hit = true;
        const float c = Fraction(ep.k, ep.L);
        const Math::Point2D q = w.c0 + (w.c1 - w.c0) * c;
        const Math::Vector2D towardCentre = Normalised(q - ep.p);
        const Math::Point2D deep = w.otherCentreEnd - towardCentre * w.r;
        w.ForB(w.B.Protocol(Segments, c), ep.p, towardCentre, (ep.p - deep).Dot(towardCentre));
        return;
    }
    if (!(w.nA.Dot(ep.w) >= 0.0f)) return;
    Math::Point2D m, m2;
    if (Math::Ray2D(ep.p, -ep.w).ClassifyToCircle(w.C0, m, m2) != Math::Result::OnePoint) return;
    const float depth = (m - ep.p).Length();
    if (!(w.B.threshold > depth)) return;
    w.B.threshold = depth;
    w.B.hit = true;
    const Math::Vector2D towardCentre = Normalised(w.c0 - ep.p);
    const Math::Point2D deep = w.otherCentreEnd - towardCentre * w.r1;
    w.ForB(w.B.Protocol(Segments, 0.0f), ep.p, towardCentre, (ep.p - deep).Dot(towardCentre));
}

}  // namespace

void DynamicObject::SweepLineSegmentsAgainstCircles(DynamicObject& other, uint8_t, float f, float i, float& myFraction,
                                                    float& otherFraction, int n, bool& myHit, bool& otherHit) {
    const StepTimes t = Times(f, i, n);
    Side A(*this, myFraction, myHit), B(other, otherFraction, otherHit);
    StepPoses myPoses = PosesAt(*this, t), theirPoses = PosesAt(other, t);
    const Math::Point2D O = myPoses.End() * kOrigin, OB = theirPoses.End() * kOrigin;
    interpolatedPosition = O;
    other.interpolatedPosition = OB;
    const auto& mySegments = currentFrame->GetLineSegments();
    const auto& theirCircles = other.currentFrame->GetCircles();
    if (!mySegments.empty()) AllCircleEnds(other, theirCircles.size(), t, theirPoses, other.stepStartCircles);
    for (size_t ka = 0; ka < mySegments.size(); ++ka) {
        Math::LineSegment2D A0, A1;
        SegmentEnds(*this, ka, t, myPoses, A0, A1);
        const Math::Vector2D d = Normalised(A1.b - A1.a);
        const Math::Vector2D nA = LeftNormal(d);
        for (size_t kb = 0; kb < theirCircles.size(); ++kb) {
            const Math::Circle2D& C0 = other.stepStartCircles[kb];
            const Math::Circle2D& C1 = other.workCircles[kb];
            SegmentCirclePair pair{A, B, myPoses, theirPoses, O, OB, A1, A1.a, A1.b, d, nA, C0, C0.centre, C1.centre,
                                   C0.radius, C1.radius,
                                   theirPoses.FrameEnd() * other.selectedCircles[kb]->centre,
                                   mySegments[ka]->userId, theirCircles[kb]->userId};
            if (SegmentIntoCircle(pair) || A.hit) continue;
            if (!CircleIntoSegmentFace(pair)) SegmentEndsIntoMovingCircle(pair);
        }
    }
    EndOfTest(A, true, B, false);
}

namespace {

// One direction of the circle test: the mover's circle k (radius `radius`) moving from m0 to m1 onto
// a fixed circle at `centre` (radius `targetRadius`). A contact within the step is measured from the
// mover's circle at `time`, one already overlapping at the start from its previous pose. `foot` is
// kept from one call to the next, as the projection leaves it. The two directions order their
// comparisons differently, which tells only where a value is undefined (a non-finite pose):
// `asFirst` keeps the order of the first direction.
void SweepCircleOntoCircle(Side& side, DynamicObject& mover, size_t k, float time, const Math::Point2D& m0,
                           const Math::Point2D& m1, float radius, const Math::Point2D& centre, float targetRadius,
                           Math::Point2D& foot, int32_t targetUserId, int32_t moverUserId, bool asFirst) {
    const float d0 = (centre - m0).Length();
    const Math::Vector2D o = Normalised(centre - m0);
    const float L = (m1 - m0).Length();
    const Math::Vector2D u = Normalised(m1 - m0);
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
        q = mover.InterpolatedPoint(mover.selectedCircles[k]->centre, time);
    } else if (asFirst ? !(X >= 0.0f) : X < 0.0f) {
        const float Y = S - d0;
        if (side.threshold > Y) {
            side.threshold = Y;
            side.hit = true;
            sub = side.Protocol(Circles, 0.0f);
            q = mover.oldCircles[k].centre;
        }
    }
    if (!sub) return;
    const Math::Vector2D n = Normalised((foot - u * W) - centre);
    const Math::Point2D point = centre + n * targetRadius;
    const Math::Point2D deep = q - n * radius;
    Fill1(sub, point, n, (-n).Dot(deep - point), targetUserId, false, moverUserId);
}

}  // namespace

void DynamicObject::SweepCirclesAgainstCircles(DynamicObject& other, uint8_t, float f, float i, float& myFraction,
                                               float& otherFraction, bool& myHit, bool& otherHit) {
    const StepTimes t = Times(f, i, 1);
    Side A(*this, myFraction, myHit), B(other, otherFraction, otherHit);
    StepPoses myPoses = PosesAt(*this, t), theirPoses = PosesAt(other, t);
    const auto& myCircles = currentFrame->GetCircles();
    const auto& theirCircles = other.currentFrame->GetCircles();
    if (!myCircles.empty()) AllCircleEnds(other, theirCircles.size(), t, theirPoses, other.stepStartCircles);
    Math::Point2D foot;  // kept from one pair to the next, as the projection leaves it
    for (size_t ka = 0; ka < myCircles.size(); ++ka) {
        Math::Circle2D Astart, Aend;
        CircleEnds(*this, ka, t, myPoses, Astart, Aend);
        const Math::Point2D a0 = Astart.centre, a1 = Aend.centre;
        const float rA = Astart.radius, r1 = Aend.radius;
        for (size_t kb = 0; kb < theirCircles.size(); ++kb) {
            const Math::Circle2D& Bstart = other.stepStartCircles[kb];
            const Math::Point2D b0 = Bstart.centre, b1 = other.workCircles[kb].centre;
            const float rB = Bstart.radius;
            const int32_t myId = myCircles[ka]->userId, theirId = theirCircles[kb]->userId;

            // This circle approaching the other's start copy; failing that, the other circle
            // approaching this one's end copy.
            SweepCircleOntoCircle(A, *this, ka, t.t0, a0, a1, rA, b0, rB, foot, theirId, myId, true);
            if (A.hit) continue;
            SweepCircleOntoCircle(B, other, kb, t.t1, b0, b1, rB, a1, r1, foot, myId, theirId, false);
        }
    }
    EndOfTest(A, false, B, false);
}

// ---------------------------------------------------------------- moving against idle

bool DynamicObject::SweepLineSegmentsAgainstIdleLineSegments(DynamicObject& other, uint8_t, float f, float i,
                                                             float& fraction) {
    const int n = std::max(steps, 1);
    const StepTimes t = Times(f, i, n);
    bool hit = false;
    Side A(*this, fraction, hit);
    StepPoses poses = PosesAt(*this, t);
    const Math::Point2D U = poses.Start() * kOrigin, O = poses.End() * kOrigin;
    interpolatedPosition = O;
    const auto& mySegments = currentFrame->GetLineSegments();
    const auto& theirSegments = other.currentFrame->GetLineSegments();
    for (size_t ka = 0; ka < mySegments.size(); ++ka) {
        Math::LineSegment2D A0, A1;
        SegmentEnds(*this, ka, t, poses, A0, A1);
        for (size_t kb = 0; kb < theirSegments.size() && kb < other.oldLineSegments.size(); ++kb) {
            SegmentSweep sweep{*this, poses, A, A0, A1, selectedLineSegments[ka]->a, selectedLineSegments[ka]->b,
                               other.oldLineSegments[kb], U, O, t, mySegments[ka]->userId, theirSegments[kb]->userId};
            SweepSegmentOntoSegment(sweep);
        }
    }
    if (hit && A.wrote[Segments]) {
        // The idle object gets the last contact mirrored; then both count it.
        bool idleHit = false;
        float idleFraction = kNoFraction;
        Side B(other, idleFraction, idleHit);
        Mirror(A, Segments, true, B, Segments);
        B.Advance(Segments);
        A.Advance(Segments);
    }
    return hit;
}

namespace {

// The three moving-against-idle tests of shapes other than segment pairs: the static-shape geometry,
// with the idle object's previous-pose shape as the fixed one.
template <class MyShapes, class TheirShapes, class Geometry>
bool SweepAgainstIdle(DynamicObject& me, DynamicObject& idle, float f, float i, float& fraction, const MyShapes& mine,
                      const TheirShapes& theirs, bool myShapesAreSegments, bool theirShapesAreSegments, Geometry geometry) {
    const int n = std::max(me.steps, 1);
    const Step s = MakeStep(me, static_cast<int>(i), n, f);
    me.interpolatedPosition = s.P1;
    IdleSink sink(me, fraction, 0);
    const List myList = theirShapesAreSegments ? Segments : Circles;
    sink.SetList(myList);
    for (size_t ka = 0; ka < mine.size(); ++ka) {
        for (size_t kb = 0; kb < theirs.size(); ++kb) {
            sink.SetOther(theirs[kb]->userId);
            geometry(me, ka, s, idle, kb, sink);
        }
    }
    if (sink.found) MirrorIntoIdle(sink, myList, myShapesAreSegments, idle);
    return sink.found;
}

}  // namespace

bool DynamicObject::SweepLineSegmentsAgainstIdleCircles(DynamicObject& other, uint8_t, float f, float i, float& fraction) {
    return SweepAgainstIdle(*this, other, f, i, fraction, currentFrame->GetLineSegments(),
                            other.currentFrame->GetCircles(), true, false,
                            [](DynamicObject& me, size_t ka, const Step& s, DynamicObject& idle, size_t kb, ContactSink& sink) {
                                SegmentAgainstCircle(me, ka, s, idle.oldCircles[kb], sink);
                            });
}

bool DynamicObject::SweepCirclesAgainstIdleLineSegments(DynamicObject& other, uint8_t, float f, float i, float& fraction) {
    return SweepAgainstIdle(*this, other, f, i, fraction, currentFrame->GetCircles(),
                            other.currentFrame->GetLineSegments(), false, true,
                            [](DynamicObject& me, size_t ka, const Step& s, DynamicObject& idle, size_t kb, ContactSink& sink) {
                                CircleAgainstSegment(me, ka, s, idle.oldLineSegments[kb], sink);
                            });
}

bool DynamicObject::SweepCirclesAgainstIdleCircles(DynamicObject& other, uint8_t, float f, float i, float& fraction) {
    return SweepAgainstIdle(*this, other, f, i, fraction, currentFrame->GetCircles(), other.currentFrame->GetCircles(),
                            false, false,
                            [](DynamicObject& me, size_t ka, const Step& s, DynamicObject& idle, size_t kb, ContactSink& sink) {
                                CircleAgainstCircle(me, ka, s, idle.oldCircles[kb], sink);
                            });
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
    const auto& segments = segmentOwner.currentFrame->GetLineSegments();
    const auto& circles = (mineAreSegments ? other : me).currentFrame->GetCircles();
    const List myList = mineAreSegments ? Circles : Segments;  // the kind each object met
    const List theirList = mineAreSegments ? Segments : Circles;
    return AnyPair(mineAreSegments ? segments.size() : circles.size(),
                   mineAreSegments ? circles.size() : segments.size(), [&](size_t ka, size_t kb) {
        const size_t segment = mineAreSegments ? ka : kb, circle = mineAreSegments ? kb : ka;
        const Math::LineSegment2D& sel = *segmentOwner.selectedLineSegments[segment];
        const Math::Vector2D d = Normalised(sel.b - sel.a);
        const Math::Vector2D normal(d.y, -d.x);
        Math::Point2D points[2];
        const int code = mineAreSegments
                             ? me.oldLineSegments[ka].ClassifyToCircle(other.oldCircles[kb], points[0], points[1])
                             : me.oldCircles[ka].ClassifyToLineSegment(other.oldLineSegments[kb], points[0], points[1]);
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

}  // namespace Collision2D
