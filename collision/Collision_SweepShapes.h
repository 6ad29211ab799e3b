// Internal to the narrow phase: contact entries and the shape sweeps of a moving dynamic object
// against one fixed shape (a static shape, or the previous-pose shape of an idle object), shared by
// the static tests and the moving-against-idle pair tests, and the segment-and-circle geometry the
// pair tests share with them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "collision/Collision_DynamicObject.h"
#include "math/Math_Common.h"

namespace Collision2D::Sweep {

inline constexpr float kNoDistance = 2000000.0f;
inline constexpr float kNoFraction = 2.0f;

// Rounding moves the points of a sweep by far less than this share of their coordinates' size; the
// reach tests widen their boxes by it, so that they never drop a contact a sweep can find.
inline constexpr float kReachSlack = 1.0e-3f;

// Whether the pair sweeps, and the segment sweeps against fixed segments, pass over shapes out of
// each other's reach, which find nothing (on; tests turn it off to compare with the sweeps in full).
extern bool PassOverShapesOutOfReach;

// How far rounding may move what the reach tests compare for shapes and coordinates no larger than
// `size`; below 0 (no reach test) when passing over is off or past the size up to which the tests'
// products stay exact enough (a size that is not a number included).
inline float ReachSlackFor(float size) {
    constexpr float kMostExtent = 1.0e15f;
    if (!PassOverShapesOutOfReach || !(size <= kMostExtent)) return -1.0f;
    return kReachSlack * (1.0f + size);
}

// The larger of two reaches; not a number when either is not.
inline float LargerReach(float a, float b) { return a > b || std::isnan(a) ? a : b; }

// Whether the box [minX, maxX] x [minY, maxY] lies wholly outside box.
inline bool BoxOutside(float minX, float maxX, float minY, float maxY, const LudRect& box) {
    return maxX < box.left || minX > box.right || maxY < box.bottom || minY > box.top;
}

// Whether the box of segment s lies wholly outside box (one that touches it is not outside).
inline bool OutsideBox(const Math::LineSegment2D& s, const LudRect& box) {
    return BoxOutside(std::min(s.a.x, s.b.x), std::max(s.a.x, s.b.x), std::min(s.a.y, s.b.y),
                      std::max(s.a.y, s.b.y), box);
}

// Whether the box of segment s lies wholly outside the box around p widened by reach.
inline bool Apart(const Math::LineSegment2D& s, const Math::Point2D& p, float reach) {
    return OutsideBox(s, LudRect(p.y + reach, p.x - reach, p.x + reach, p.y - reach));
}

// A distance over a travel; a point that did not travel is at the start of its step.
inline float Fraction(float distance, float travel) { return travel > 0.0f ? distance / travel : 0.0f; }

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

// Where the segment-and-circle geometry below puts what it finds: a contact within the step, at its
// fraction, and a contact of shapes overlapping at the step's start, taken when it is shallower than
// the running limit; each returns whether it took the contact. A pair test's outlet writes one side's
// record and notes its approaches; a contact sink's (SinkOutlet) offers the entries.
class CircleContactOutlet {
public:
    virtual ~CircleContactOutlet() = default;
    virtual void Approached() {}
    virtual bool Enter(const Entry& entry, float fraction) = 0;
    virtual bool Overlap(const Entry& entry, float depth) = 0;
};

// Contacts made by the object's segment (fromSegment) or circle with the given user id, into a sink.
class SinkOutlet : public CircleContactOutlet {
public:
    SinkOutlet(ContactSink& sink, bool fromSegment, int32_t userId)
        : m_sink(sink), m_fromSegment(fromSegment), m_userId(userId) {}
    bool Enter(const Entry& entry, float fraction) override {
        m_sink.Offer(entry, fraction, m_fromSegment, m_userId);
        return true;
    }
    bool Overlap(const Entry& entry, float depth) override {
        if (!m_sink.Touches(depth, false)) return false;
        m_sink.Offer(entry, 0.0f, m_fromSegment, m_userId);
        return true;
    }

private:
    ContactSink& m_sink;
    bool m_fromSegment;
    int32_t m_userId;
};

// How a test takes a point of the moving segment back over the step: to where the step's start pose
// puts that point of the object (the pair tests), or by its motion relative to the object (the
// static and idle tests).
enum class WayBack { ToStepStart, RelativeMotion };

// The object's segment over the step (its end copy) moving into a circle that stays over the step:
// its foot on the circle's centre entering the circle (or inside it already), else its end point
// nearer its way in entering it (or inside already), else, the circle touching its line, the foot
// touching. Only where the segment leads with its solid side. onTheCircleAtOne: an end point on the
// circle at the step's end enters at fraction 1 whatever its way. True when a contact was taken.
bool SegmentIntoCircle(const Step& s, const SegmentStep& segment, const Math::Circle2D& circle, WayBack way,
                       bool onTheCircleAtOne, CircleContactOutlet& outlet);

// The end points q of a segment, each with its motion relative to a moving circle over the step
// (start copy `start`, centre `centreEnd` at the step's end and `frameEndCentre` at the frame's end),
// moving into the circle along the segment's normal `face`: the one nearer its way in enters it
// (the contact toward the circle's centre at that moment), or lies inside it already (measured with
// `overlapRadius`).
void EndPointsIntoCircle(const Math::Point2D (&q)[2], const PointMotion* const (&motion)[2], const Math::Vector2D& face,
                         const Math::Circle2D& start, const Math::Point2D& centreEnd, const Math::Point2D& frameEndCentre,
                         float overlapRadius, CircleContactOutlet& outlet);

// The object's segment k / circle k over the step held in `shapes` (the object's own) against a
// fixed one-sided segment (with its facing) or a fixed circle.
void SegmentAgainstSegment(DynamicObject& o, size_t k, StepShapes& shapes, const Math::LineSegment2D& fixed,
                           const Facing& facing, ContactSink& sink);
void CircleAgainstSegment(DynamicObject& o, size_t k, StepShapes& shapes, const Math::LineSegment2D& fixed,
                          const Facing& facing, ContactSink& sink);
void SegmentAgainstCircle(DynamicObject& o, size_t k, StepShapes& shapes, const Math::Circle2D& fixed,
                          ContactSink& sink);
void CircleAgainstCircle(DynamicObject& o, size_t k, StepShapes& shapes, const Math::Circle2D& fixed,
                         ContactSink& sink);



// Motion of a point relative to the object over one step: from where it is at the step's end back to
// where that point of the object was at its start.
Math::Vector2D RelativeMotion(const Math::Point2D& q, const Step& s);
// A point of the object at the start of the step carried over the step, or to the end of the frame.
Math::Point2D StepCarry(const Math::Point2D& h, const Step& s);
Math::Point2D CarryFromStepStart(const Math::Point2D& h, const Step& s);

}  // namespace Collision2D::Sweep
