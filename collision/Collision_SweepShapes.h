// Internal to the narrow phase: the frame of one interpolation step, contact entries and the shape
// sweeps of a moving dynamic object against one fixed shape (a static shape, or the previous-pose
// shape of an idle object), shared by the static tests and the moving-against-idle pair tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "collision/Collision_DynamicObject.h"
#include "math/Math_Common.h"

namespace Collision2D::Sweep {

inline constexpr float kNoDistance = 2000000.0f;
inline constexpr float kNoFraction = 2.0f;

// Rounding moves the points of a sweep by far less than this share of their coordinates' size; the
// reach tests widen their boxes by it, so that they never drop a contact a sweep can find.
inline constexpr float kReachSlack = 1.0e-3f;

// Whether the box of segment s lies wholly outside box (one that touches it is not outside).
inline bool OutsideBox(const Math::LineSegment2D& s, const LudRect& box) {
    return std::max(s.a.x, s.b.x) < box.left || std::min(s.a.x, s.b.x) > box.right ||
           std::max(s.a.y, s.b.y) < box.bottom || std::min(s.a.y, s.b.y) > box.top;
}

inline Math::Vector2D Normalised(Math::Vector2D v) {
    v.Normalize();
    return v;
}
inline Math::Vector2D LeftNormal(const Math::Vector2D& d) { return Math::Vector2D(-d.y, d.x); }
// A distance over a travel; a point that did not travel is at the start of its step.
inline float Fraction(float distance, float travel) { return travel > 0.0f ? distance / travel : 0.0f; }

// The poses of one object that the tests of interpolation step i of n (fraction f, from t0 to t1)
// ask for. Each is looked up in the object's memo at its first use and kept for the rest of the
// step's test, rather than looked up again for every point it moves: the memo would hand back the
// same matrix each time.
class StepPoses {
public:
    StepPoses(const DynamicObject& o, int i, int n, float f, float t0, float t1)
        : m_o(&o), m_i(i), m_n(n), m_f(f), m_t0(t0), m_t1(t1) {}

    // The object at the step's start and end, and at the end of the frame.
    const Math::Matrix3& Start() { return Get(m_start, [this] { return m_o->InterpolatedPose(m_t0); }); }
    const Math::Matrix3& End() { return Get(m_end, [this] { return m_o->InterpolatedPose(m_t1); }); }
    const Math::Matrix3& FrameEnd() { return Get(m_frameEnd, [this] { return m_o->InterpolatedPose(1.0f); }); }
    // The motion of one step, forth and back; the motion from the step's start, and from its end,
    // to the end of the frame.
    const Math::Matrix3& Step() { return Get(m_step, [this] { return m_o->StepPose(m_f); }); }
    const Math::Matrix3& InverseStep() { return Get(m_inverseStep, [this] { return m_o->InverseStepPose(m_f); }); }
    const Math::Matrix3& FromStartToFrameEnd() {
        return Get(m_fromStart, [this] { return m_o->StepPose(static_cast<float>(m_n - m_i + 1) * m_f); });
    }
    const Math::Matrix3& FromEndToFrameEnd() {
        return Get(m_fromEnd, [this] { return m_o->StepPose(static_cast<float>(m_n - m_i) * m_f); });
    }

private:
    template <class Make>
    static const Math::Matrix3& Get(std::optional<Math::Matrix3>& pose, Make make) {
        if (!pose) pose = make();
        return *pose;
    }

    const DynamicObject* m_o;
    int m_i, m_n;
    float m_f, m_t0, m_t1;
    std::optional<Math::Matrix3> m_start, m_end, m_frameEnd, m_step, m_inverseStep, m_fromStart, m_fromEnd;
};

// Interpolation step i of n (fraction f = 1 / n): its start t0 and end t1, the object's
// interpolated positions P0 and P1 there, and the object's poses the step's tests ask for.
struct Step {
    int i = 1;
    int n = 1;
    float f = 1.0f;
    float t0 = 0.0f;
    float t1 = 1.0f;
    Math::Point2D P0;
    Math::Point2D P1;
    mutable StepPoses poses;
};
Step MakeStep(const DynamicObject& o, int i, int n, float f);

struct Entry {
    Math::Point2D point;
    Math::Vector2D normal;
    float penetration = 0.0f;
};

// How far a point may lie behind a fixed face and still touch it at the start of a step, whatever
// the object's thickness: a body that the position solve set down on a face rests there only to
// within float rounding, and with a thickness of 0 a rounding below the face would drop the contact
// while the body moves on into the shape.
inline constexpr float kTouchTolerance = Math::kEpsilon;

// Where a shape sweep puts what it finds. `limit` is the running thickness limit of the call; it
// starts at the object's thickness, or at the touch tolerance when that is larger.
class ContactSink {
public:
    explicit ContactSink(float thickness) : limit(std::max(thickness, kTouchTolerance)) {}
    // Whether a point `depth` behind a face at the start of the step touches it: within the limit
    // (`inclusive`: at the limit still counts). An accepted touch lowers the limit to its depth, so
    // that later touches must be at least as close, but never below the touch tolerance: every
    // point resting on the face counts.
    bool Touches(float depth, bool inclusive) {
        if (inclusive ? !(depth <= limit) : !(depth < limit)) return false;
        limit = std::max(depth, kTouchTolerance);
        return true;
    }
    virtual ~ContactSink() = default;
    // n entries (1 or 2) at one fraction of the step, made by the object's segment or circle.
    virtual void Offer(const Entry* entries, int n, float fraction, bool fromSegment, int32_t ownUserId) = 0;
    void Offer(const Entry& entry, float fraction, bool fromSegment, int32_t ownUserId) {
        Offer(&entry, 1, fraction, fromSegment, ownUserId);
    }
    float limit;
};

// The object's shape k at the start and the end of the step; the end copy goes into its working list.
void SegmentAtStep(DynamicObject& o, size_t k, const Step& s, Math::LineSegment2D& start, Math::LineSegment2D& end);
void CircleAtStep(DynamicObject& o, size_t k, const Step& s, Math::Circle2D& start, Math::Circle2D& end);

// The object's segment k / circle k against a fixed one-sided segment or a fixed circle.
void SegmentAgainstSegment(DynamicObject& o, size_t k, const Step& s, const Math::LineSegment2D& fixed, ContactSink& sink);
void CircleAgainstSegment(DynamicObject& o, size_t k, const Step& s, const Math::LineSegment2D& fixed, ContactSink& sink);
void SegmentAgainstCircle(DynamicObject& o, size_t k, const Step& s, const Math::Circle2D& fixed, ContactSink& sink);
void CircleAgainstCircle(DynamicObject& o, size_t k, const Step& s, const Math::Circle2D& fixed, ContactSink& sink);

// Whether the pair sweeps pass over pairs of segments out of each other's reach, which find nothing
// (on; tests turn it off to compare with the sweeps in full).
extern bool PassOverSegmentsOutOfReach;

// Motion of a point relative to the object over one step: from where it is at the step's end back to
// where that point of the object was at its start.
Math::Vector2D RelativeMotion(const Math::Point2D& q, const Step& s);

}  // namespace Collision2D::Sweep
