// A dynamic object's shapes over the interpolation steps of its frame's motion, with what the sweeps
// derive from them, made once and kept for every test that looks at a step: the pairs of an object
// and the static shapes around it ask for the same few steps many times in a frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "collision/Collision_Containers.h"
#include "core/Core_StampedMarks.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Shapes2D.h"

namespace Collision2D {
class DynamicObject;
}

namespace Collision2D::Sweep {

// The poses of one object that the tests of interpolation step i of n (fraction f, from t0 to t1)
// ask for, each made at its first use and kept for the rest of the step.
class StepPoses {
public:
    void Reset(const DynamicObject& o, int i, int n, float f, float t0, float t1) {
        m_o = &o;
        m_i = i;
        m_n = n;
        m_f = f;
        m_t0 = t0;
        m_t1 = t1;
        m_known = 0;
    }
    // A step count of its own for the two poses that depend on it (the motion to the frame's end);
    // the others stay.
    void SetCount(int n) {
        if (n == m_n) return;
        m_n = n;
        m_known &= ~((1u << FromStartPose) | (1u << FromEndPose));
    }

    // The object at the step's start and end.
    const Math::Matrix3& Start() { return Held(StartPose); }
    const Math::Matrix3& End() { return Held(EndPose); }
    // The motion of one step, forth and back; the motion from the step's start, and from its end,
    // to the end of the frame.
    const Math::Matrix3& Step() { return Held(StepPose); }
    const Math::Matrix3& InverseStep() { return Held(InverseStepPose); }
    const Math::Matrix3& FromStartToFrameEnd() { return Held(FromStartPose); }
    const Math::Matrix3& FromEndToFrameEnd() { return Held(FromEndPose); }

private:
    enum Pose { StartPose, EndPose, StepPose, InverseStepPose, FromStartPose, FromEndPose, Poses };
    const Math::Matrix3& Held(Pose pose) {
        if (!(m_known & (1u << pose))) {
            m_poses[pose] = Make(pose);
            m_known |= 1u << pose;
        }
        return m_poses[pose];
    }
    Math::Matrix3 Make(Pose pose) const;

    const DynamicObject* m_o = nullptr;
    int m_i = 1, m_n = 1;
    float m_f = 1.0f, m_t0 = 0.0f, m_t1 = 1.0f;
    uint32_t m_known = 0;  // a bit for each pose made
    Math::Matrix3 m_poses[Poses];
};

// Interpolation step i of n (fraction f = 1 / n): its start t0 and end t1, the object's
// interpolated positions there (P0, made at its first use, and P1), and the object's poses the
// step's tests ask for.
struct Step {
    int i = 1;
    int n = 1;
    float f = 1.0f;
    float t0 = 0.0f;
    float t1 = 1.0f;
    Math::Point2D P1;
    mutable StepPoses poses;

    const Math::Point2D& P0() const {
        if (!p0Known) {
            p0 = poses.Start() * Math::Point2D(0.0f, 0.0f);
            p0Known = true;
        }
        return p0;
    }
    mutable Math::Point2D p0;
    mutable bool p0Known = false;
};

// A point's way over the step, from its place at the step's start to its place at the end.
struct PointMotion {
    Math::Vector2D motion;
    float length = 0.0f;
    Math::Vector2D direction;  // the motion normalised (left as it is when too short)
};
inline PointMotion MotionOf(const Math::Vector2D& motion) {
    PointMotion m;
    m.motion = motion;
    m.length = motion.Length();
    m.direction = motion;
    m.direction.Normalize();
    return m;
}

// A line segment's direction (normalised, left as it is when too short) and left normal, and its
// extent along the direction.
struct Facing {
    Math::Vector2D direction;
    Math::Vector2D normal;
    float length = 0.0f;
};
inline Math::Vector2D Normalised(Math::Vector2D v) {
    v.Normalize();
    return v;
}
inline Math::Vector2D LeftNormal(const Math::Vector2D& d) { return Math::Vector2D(-d.y, d.x); }

inline Facing FacingOf(const Math::LineSegment2D& s) {
    Facing facing;
    const Math::Vector2D edge = s.b - s.a;
    facing.direction = Normalised(edge);
    facing.normal = LeftNormal(facing.direction);
    facing.length = facing.direction.Dot(edge);
    return facing;
}

// An axis-aligned box (y up).
struct Box {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
};

// The object's segment k at the step's start and end.
struct SegmentStep {
    Math::LineSegment2D start, end;
    Facing startFacing, endFacing;
    PointMotion a, b;  // its end points' ways from start to end
    Box box;           // around both copies
    float travel = 0.0f;  // the longer of the end points' ways
    // Where a partner keeps the motions of a and b relative to it (see StepShapes::RelativeTo): the
    // number of the first end point of the object's segments (2 k for the start of segment k, 2 k + 1
    // for its end) at the same local place, which every copy puts at the same place too: the corners
    // of a box end two segments each.
    uint32_t slots[2] = {0, 0};
};

// The object's circle k at the step's start and end (each with the radius the tests give it).
struct CircleStep {
    Math::Circle2D start, end;
    PointMotion centre;
    Box box;  // around both copies
};

// One object's shapes over one step.
class StepShapes {
public:
    const Step& GetStep() const { return m_step; }
    const SegmentStep& Segment(size_t k) const { return m_segments[k]; }
    const CircleStep& Circle(size_t k) const { return m_circles[k]; }
    // The largest coordinate, in size, of the shapes (a circle reaching its radius beyond its
    // centre); infinite when a shape is not finite.
    float Extent() const { return m_extent; }
    // Bounds on the object's motion over the step: how far it moves its position (the sum of the
    // moves along x and y), and how far it turns, in radians.
    float Travel() const { return m_travel; }
    float Turn() const { return m_turn; }
    // The farthest a point q moves relative to the object over the step, beyond the rounding: the
    // object's travel, and its turn about its position at the step's end carrying q by at most the
    // sum of q's distances along x and y from there (a turn by a moves a point at distance r by at
    // most a r).
    float RelativeReachOf(const Math::Point2D& q) const {
        const Math::Point2D& p = m_step.P1;
        return m_turn * (std::fabs(q.x - p.x) + std::fabs(q.y - p.y)) + m_travel;
    }

    // Motions, relative to the object over the step, of points of a partner object (see
    // RelativeMotion), each worked out at its first use and kept by slot until the next reset: every
    // segment of the object meets the same points.
    void ResetRelative(size_t slots);
    const PointMotion& RelativeTo(size_t slot, const Math::Point2D& q) {
        if (!m_relativeMade.IsMarked(slot)) {
            const Math::Vector2D r = q - m_step.P1;
            m_relative[slot] = MotionOf(m_step.poses.InverseStep() * r - r);
            m_relativeMade.Mark(slot);
        }
        return m_relative[slot];
    }

private:
    friend class StepCache;
    // Step i of n (fraction f) of the object; `before`, when given, holds step i - 1 of the same
    // motion and count, whose end copies are this step's start copies.
    void Make(DynamicObject& o, int i, int n, float f, const StepShapes* before);
    void MakeSegments(DynamicObject& o, const StepShapes* before);
    void SetCount(int n) {
        m_step.n = n;
        m_step.poses.SetCount(n);
    }

    // The tests' bounds and lists before the step's poses, which most tests never read.
    float m_extent = 0.0f;
    float m_travel = 0.0f;
    float m_turn = 0.0f;
    Vector<SegmentStep> m_segments;
    Vector<CircleStep> m_circles;
    Vector<PointMotion> m_relative;
    // Which motions were worked out since the last reset: a reset forgets them all at once.
    Core::StampedMarks<uint32_t, Core::Allocator<uint32_t>> m_relativeMade;
    Step m_step;
};

// A pair of shapes (of an object and its partner) a test passed over, wholly or in part, as out of
// reach, and for which of the two directions (the object's shape moving onto the partner's, and
// back) the approach it would have noted is still to be worked out.
struct PassedOverPair {
    size_t mine = 0;
    size_t theirs = 0;
    bool myApproach = false;
    bool theirApproach = false;
};
using PassedOverPairs = Vector<PassedOverPair>;

// What one object holds of its frame: the last few steps its tests asked for, its local shapes at
// the frame's end and the facings of its previous-pose segments. Each part is made at its first use
// after the object's motion or shapes last changed.
class StepCache {
public:
    // Nothing held stays valid: the object's motion or shapes changed.
    void Forget() { ++m_generation; }

    // The object's shapes over step i (f = 1 / n), made unless they are held. The working lists hold
    // the end copies of the step handed out last, as every test of the step leaves them. A count n
    // below 1 keeps the count of the step held (a test that needs none), or takes 1.
    StepShapes& At(DynamicObject& o, int i, int n, float f) {
        const Key key{m_generation, i, BitsOf(f)};
        if (m_working < 0 || !(m_keys[m_working] == key)) return Take(o, key, n, f);
        StepShapes& s = m_steps[m_working];
        if (n >= 1) s.SetCount(n);
        return s;
    }

    // The object's local segment k and circle centre k at the end of the frame.
    const Math::LineSegment2D& FrameEndSegment(const DynamicObject& o, size_t k);
    const Math::Point2D& FrameEndCentre(const DynamicObject& o, size_t k);
    // The facing of the object's previous-pose segment k, and the extent of the previous-pose shapes.
    const Facing& PreviousFacing(const DynamicObject& o, size_t k);
    float PreviousExtent(const DynamicObject& o);

    // Scratch of the pair tests the object runs.
    PassedOverPairs passedOver;

private:
    // What tells a step held: the generation it was made in, its number and the bits of its fraction.
    struct Key {
        uint32_t generation = 0;
        int i = 0;
        uint32_t fBits = 0;
        bool operator==(const Key&) const = default;
    };
    static uint32_t BitsOf(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    // The entry holding the step of the key; -1 when none does.
    int Find(const Key& key) const;
    // The step of the key, held or made, with its count and in the working lists.
    StepShapes& Take(DynamicObject& o, const Key& key, int n, float f);
    // Makes the step of the key in the entry made next and returns that entry.
    int Make(DynamicObject& o, const Key& key, int n, float f);
    void MakeFrameEnd(const DynamicObject& o);
    void MakePrevious(const DynamicObject& o);
    // The working lists take the end copies of step e.
    void IntoWorkingLists(DynamicObject& o, int e);

    // Pairs of differing step counts take turns over a frame: a few steps are kept. What every
    // look-up reads comes first, on the object's cache lines a pair test touches anyway.
    static constexpr int kSteps = 4;
    uint32_t m_generation = 1;
    int m_working = -1;  // the one whose end copies the working lists hold
    int m_next = 0;      // the one made next
    uint32_t m_frameEndGeneration = 0;
    uint32_t m_previousGeneration = 0;
    float m_previousExtent = 0.0f;
    Key m_keys[kSteps];
    StepShapes m_steps[kSteps];
    Vector<Math::LineSegment2D> m_frameEndSegments;
    Vector<Math::Point2D> m_frameEndCentres;
    Vector<Facing> m_previousFacings;
};

}  // namespace Collision2D::Sweep
