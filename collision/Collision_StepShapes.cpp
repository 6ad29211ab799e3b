/*
 * Places an object's collision segments and circles at the start and end of one step of its
 * movement, with the way, box and facing of each, and keeps several such steps for reuse.
 * StepCache::Take is the way in: it looks a step up by key, has StepShapes::Make build it through
 * StepPoses when it is not held, and copies its end shapes into the object's working lists. A step
 * built after its held predecessor starts from that one's end copies, so neighbouring steps meet
 * exactly. Frame-end and previous-frame data are made on first request and remade when
 * m_generation has changed.
 */
#include "collision/Collision_StepShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "collision/Collision_DynamicObject.h"
#include "math/Math_Common.h"

namespace Collision2D::Sweep {

namespace {

// The end pose applied to this point gives the object's own position at the end of the step.
const Math::Point2D kOrigin(0.0f, 0.0f);

// The largest coordinate, in size, of the points and circles it is given; infinite once one of them
// is not finite.
class ExtentOf {
public:
    void Add(const Math::Point2D& p, float radius = 0.0f) {
        // A circle reaches its radius beyond its centre: centre (3, -5) with radius 2 gives an
        // extent of 7. The sign of the radius does not matter.
        const float reach = std::fabs(radius);
        // x - x is 0 for every finite x and not a number otherwise.
        m_notFinite += (p.x - p.x) + (p.y - p.y) + (reach - reach);
        // std::max keeps its first argument when the second is not a number, so a bad coordinate
        // could vanish here; m_notFinite is kept apart for that reason.
        m_extent = std::max(m_extent, std::max(std::fabs(p.x), std::fabs(p.y)) + reach);
    }
    // A sum that has become not a number never compares equal to 0. The isfinite test also catches
    // finite inputs whose sum with the radius overflowed.
    float Value() const { return m_notFinite == 0.0f && std::isfinite(m_extent) ? m_extent : INFINITY; }

private:
    float m_extent = 0.0f;
    float m_notFinite = 0.0f;
};

// Points (1, 4) and (3, 2) with reach 1 give left 0, bottom 1, right 4, top 5.
Box BoxAround(const Math::Point2D& p, const Math::Point2D& q, float reach = 0.0f) {
    return Box{std::min(p.x, q.x) - reach, std::min(p.y, q.y) - reach, std::max(p.x, q.x) + reach,
               std::max(p.y, q.y) + reach};
}

Box Union(const Box& a, const Box& b) {
    return Box{std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
               std::max(a.top, b.top)};
}

// The first of the object's segment end points (2 k for the start of segment k, 2 k + 1 for its end)
// at the place of end point j, alike in every bit so that no transform can tell the two apart.
uint32_t FirstAtPlace(const DynamicObject& o, uint32_t j) {
    // Number 5 is the end (b) of segment 2, since 5 / 2 = 2 and 5 is odd.
    const auto at = [&o](uint32_t m) -> const Math::Point2D& {
        const Math::LineSegment2D& s = *o.GetSelectedLineSegments()[m / 2];
        return m % 2 == 0 ? s.a : s.b;
    };
    for (uint32_t m = 0; m < j; ++m) {
        // Comparing bytes keeps 0.0 and -0.0 apart, which == would not.
        if (std::memcmp(&at(m), &at(j), sizeof(Math::Point2D)) == 0) return m;
    }
    return j;
}

// Without a current frame the count is 0, so the loops over the shapes do nothing.
size_t SegmentCount(const DynamicObject& o) {
    return o.GetCurrentCollisionFrame() ? o.GetCurrentCollisionFrame()->GetLineSegments().size() : 0;
}
size_t CircleCount(const DynamicObject& o) {
    return o.GetCurrentCollisionFrame() ? o.GetCurrentCollisionFrame()->GetCircles().size() : 0;
}

}  // namespace

// For step i = 2 of n = 4 with f = 0.25, FromStartPose asks for a StepPose of 0.75 (this step and
// the two after it) and the default case for 0.5 (only the two after it).
Math::Matrix3 StepPoses::Make(Pose pose) const {
    switch (pose) {
        case StartPose: return m_o->InterpolatedPose(m_t0);
        case EndPose: return m_o->InterpolatedPose(m_t1);
        case StepPose: return m_o->StepPose(m_f);
        case InverseStepPose: return m_o->InverseStepPose(m_f);
        case FromStartPose: return m_o->StepPose(static_cast<float>(m_n - m_i + 1) * m_f);
        default: return m_o->StepPose(static_cast<float>(m_n - m_i) * m_f);
    }
}

// `before` must be step i - 1 of the same object with the same f, or null. Steps count from 1: i =
// 3 with f = 0.25 runs from t0 = 0.5 to t1 = 0.75.
void StepShapes::Make(DynamicObject& o, int i, int n, float f, const StepShapes* before) {
    const float t0 = static_cast<float>(i - 1) * f, t1 = static_cast<float>(i) * f;
    m_step.i = i;
    m_step.n = n;
    m_step.f = f;
    m_step.t0 = t0;
    m_step.t1 = t1;
    StepPoses& poses = m_step.poses;
    poses.Reset(o, i, n, f, t0, t1);
    // The step before ends where this one starts: its end pose is this one's start pose.
    m_step.p0Known = before != nullptr;
    // With no step before, p0 is not set here, so p0Known has to be consulted before it is read.
    if (before) m_step.p0 = before->m_step.P1;
    m_step.P1 = poses.End() * kOrigin;
    const Math::Matrix3& end = poses.End();
    MakeSegments(o, before);
    ExtentOf extent;
    // Bounded by the object's count, not by the array's size: the arrays only grow, and entries
    // past the count belong to earlier use.
    for (size_t k = 0; k < SegmentCount(o); ++k) {
        const SegmentStep& s = m_segments[k];
        for (const Math::Point2D& p : {s.start.a, s.start.b, s.end.a, s.end.b}) extent.Add(p);
    }
    const size_t circles = CircleCount(o);
    if (m_circles.size() < circles) m_circles.resize(circles);
    for (size_t k = 0; k < circles; ++k) {
        const Math::Circle2D& local = *o.GetSelectedCircles()[k];
        CircleStep& c = m_circles[k];
        // The start comes from the step before if there is one, from the object's old circles in
        // the first step, and otherwise from the start pose.
        c.start.centre = before   ? before->m_circles[k].end.centre
                         : i == 1 ? o.GetOldCircles()[k].centre
                                  : poses.Start() * local.centre;
        c.start.radius = local.radius;
        c.end.centre = end * local.centre;
        // The end radius is the working circle's and may differ from the start radius; the box
        // below is widened by the larger of the two.
        c.end.radius = o.GetWorkCircles()[k].radius;
        c.centre = MotionOf(c.end.centre - c.start.centre);
        const float reach = std::max(std::fabs(c.start.radius), std::fabs(c.end.radius));
        c.box = BoxAround(c.start.centre, c.end.centre, reach);
        extent.Add(c.start.centre, c.start.radius);
        extent.Add(c.end.centre, c.end.radius);
    }
    m_extent = extent.Value();
    // The sum of both parts is never less than the straight distance: a step of (3, 4) counts as
    // 7, not 5.
    m_travel = (std::fabs(o.GetDisplacement().x * f) + std::fabs(o.GetDisplacement().y * f));
    m_turn = std::fabs((o.GetRotationDelta() * f) * Math::kDegToRad);
}

// Reads m_step.i and the poses, so both must be set before this call.
void StepShapes::MakeSegments(DynamicObject& o, const StepShapes* before) {
    StepPoses& poses = m_step.poses;
    const Math::Matrix3& end = poses.End();
    const size_t segments = SegmentCount(o);
    if (m_segments.size() < segments) m_segments.resize(segments);
    for (size_t k = 0; k < segments; ++k) {
        const Math::LineSegment2D& local = *o.GetSelectedLineSegments()[k];
        SegmentStep& s = m_segments[k];
        if (before) {
            s.start = before->m_segments[k].end;
            s.startFacing = before->m_segments[k].endFacing;
        } else {
            if (m_step.i == 1) {
                s.start = o.GetOldLineSegments()[k];
            } else {
                s.start.a = poses.Start() * local.a;
                s.start.b = poses.Start() * local.b;
            }
            s.startFacing = FacingOf(s.start);
        }
        // An end point at the place of an earlier one (see SegmentStep::slots) has that one's copies,
        // start and end, and so its way.
        for (uint32_t e = 0; e < 2; ++e) {
            const uint32_t j = static_cast<uint32_t>(2 * k) + e, held = FirstAtPlace(o, j);
            s.slots[e] = held;
            Math::Point2D& p1 = e == 0 ? s.end.a : s.end.b;
            PointMotion& way = e == 0 ? s.a : s.b;
            if (held != j) {
                // held is less than j, so its end and way are already made in this pass, even when
                // it is the start of this same segment. If segment 1 starts where segment 0 ends,
                // j = 2 finds held = 1 and takes end.b and b of segment 0.
                const SegmentStep& earlier = m_segments[held / 2];
                p1 = held % 2 == 0 ? earlier.end.a : earlier.end.b;
                way = held % 2 == 0 ? earlier.a : earlier.b;
            } else {
                p1 = end * (e == 0 ? local.a : local.b);
                way = MotionOf(p1 - (e == 0 ? s.start.a : s.start.b));
            }
        }
        s.endFacing = FacingOf(s.end);
        s.box = Union(BoxAround(s.start.a, s.start.b), BoxAround(s.end.a, s.end.b));
        s.travel = std::max(s.a.length, s.b.length);
    }
}

void StepShapes::ResetRelative(size_t slots) {
    // Grows only; older entries stay in place, and a new round is begun over the slots instead of
    // clearing them.
    if (m_relative.size() < slots) m_relative.resize(slots);
    m_relativeMade.NewRound(slots);
}

int StepCache::Find(const Key& key) const {
    for (int e = 0; e < kSteps; ++e) {
        if (m_keys[e] == key) return e;
    }
    return -1;
}

int StepCache::Make(DynamicObject& o, const Key& key, int n, float f) {
    const int made = m_next;
    // Slots are reused in turn, whichever was taken last.
    m_next = (m_next + 1) % kSteps;
    m_keys[made] = key;
    // The step before, when it is held (and not the one made room for), lends its end copies.
    const StepShapes* before = nullptr;
    // The prior key has the same fBits because only steps of equal length share a boundary in this
    // way. Step 1 has no predecessor and skips the search.
    const Key prior{key.generation, key.i - 1, key.fBits};
    for (int e = 0; e < kSteps && key.i > 1; ++e) {
        if (e != made && m_keys[e] == prior) before = &m_steps[e];
    }
    m_steps[made].Make(o, key.i, n < 1 ? 1 : n, f, before);
    // The working lists may have held the entry just made over.
    m_working = -1;
    return made;
}

// The reference points into a slot that a later Take may make over, so it should not be kept
// across many calls.
StepShapes& StepCache::Take(DynamicObject& o, const Key& key, int n, float f) {
    int held = Find(key);
    if (held < 0) held = Make(o, key, n, f);
    StepShapes& s = m_steps[held];
    // The count is not part of the key, so a held step may have been made with another one. An n
    // below 1 leaves the held count as it is.
    if (n >= 1) s.SetCount(n);
    if (m_working != held) IntoWorkingLists(o, held);
    return s;
}

void StepCache::IntoWorkingLists(DynamicObject& o, int e) {
    m_working = e;
    const StepShapes& s = m_steps[e];
    for (size_t k = 0; k < SegmentCount(o); ++k) o.workLineSegments[k] = s.m_segments[k].end;
    // Only the centre is written; the working radius stays, and StepShapes::Make reads it as the
    // end radius.
    for (size_t k = 0; k < CircleCount(o); ++k) o.workCircles[k].centre = s.m_circles[k].end.centre;
}

// Places the shapes at the end of the whole frame (time 1), whichever step is being worked on.
void StepCache::MakeFrameEnd(const DynamicObject& o) {
    m_frameEndGeneration = m_generation;
    const Math::Matrix3 pose = o.InterpolatedPose(1.0f);
    const size_t segments = SegmentCount(o), circles = CircleCount(o);
    m_frameEndSegments.resize(segments);
    m_frameEndCentres.resize(circles);
    for (size_t k = 0; k < segments; ++k) {
        const Math::LineSegment2D& local = *o.selectedLineSegments[k];
        m_frameEndSegments[k].a = pose * local.a;
        m_frameEndSegments[k].b = pose * local.b;
    }
    for (size_t k = 0; k < circles; ++k) m_frameEndCentres[k] = pose * o.selectedCircles[k]->centre;
}

// k must be below the object's segment count; it is not checked here.
const Math::LineSegment2D& StepCache::FrameEndSegment(const DynamicObject& o, size_t k) {
    if (m_frameEndGeneration != m_generation) MakeFrameEnd(o);
    return m_frameEndSegments[k];
}

const Math::Point2D& StepCache::FrameEndCentre(const DynamicObject& o, size_t k) {
    if (m_frameEndGeneration != m_generation) MakeFrameEnd(o);
    return m_frameEndCentres[k];
}

void StepCache::MakePrevious(const DynamicObject& o) {
    m_previousGeneration = m_generation;
    ExtentOf extent;
    // The old list may be shorter than the current one, so only segments present in both get a
    // facing.
    const size_t segments = std::min(SegmentCount(o), o.oldLineSegments.size());
    m_previousFacings.resize(segments);
    for (size_t k = 0; k < segments; ++k) {
        m_previousFacings[k] = FacingOf(o.oldLineSegments[k]);
        extent.Add(o.oldLineSegments[k].a);
        extent.Add(o.oldLineSegments[k].b);
    }
    const size_t circles = std::min(CircleCount(o), o.oldCircles.size());
    for (size_t k = 0; k < circles; ++k) extent.Add(o.oldCircles[k].centre, o.oldCircles[k].radius);
    m_previousExtent = extent.Value();
}

const Facing& StepCache::PreviousFacing(const DynamicObject& o, size_t k) {
    if (m_previousGeneration != m_generation) MakePrevious(o);
    return m_previousFacings[k];
}

// Infinite if an old coordinate or radius is not finite. Shares its generation mark with
// PreviousFacing, so whichever is asked first makes the data for both.
float StepCache::PreviousExtent(const DynamicObject& o) {
    if (m_previousGeneration != m_generation) MakePrevious(o);
    return m_previousExtent;
}

}  // namespace Collision2D::Sweep
