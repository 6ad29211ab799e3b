// Collision2D::DynamicObject: the collision body of a game object that moves. It uses one animation,
// frame and flip variant of a shared collision actor, carries its pose of the previous and of the
// current frame, its rectangles and world copies of its shapes, the filters that decide whom it
// collides with, its broad-phase candidates and its contact records.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Containers.h"
#include "collision/Collision_GeometricData.h"
#include "collision/Collision_Ids.h"
#include "collision/Collision_Rect.h"
#include "collision/Collision_Records.h"
#include "collision/Collision_StepShapes.h"
#include "core/Core_Object.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Shapes2D.h"

namespace Collision2D {

// The world rectangle of a local rectangle turned by angle degrees about its own origin and moved by
// (x, y); angles of exactly 0 or 360 leave it unturned.
void WorldRectangle(const LudRect& local, LudRect& out, float x, float y, float angle);

class DynamicObject : public MainCollisionObject, public Core::Base {
public:
    // Entries of the can-collide table: one per z byte, so every z indexes it; entry 255 is always
    // false (no object has that z).
    static constexpr int kCanCollideEntries = 256;
    static constexpr int kStoredCanCollideEntries = 255;
    static constexpr int32_t kCandidateGrowthStep = 5;
    // Bounds of the stored form.
    static constexpr int32_t kMaxStoredSelectionEntries = 4096;
    static constexpr int32_t kMaxStoredCandidateCapacity = kMaxDynamicObjectSlot + kCandidateGrowthStep;
    static constexpr int64_t kMinStoredSize = 500;

    DynamicObject();
    // The shell the collision layer loads into: containers only, no candidate storage.
    explicit DynamicObject(bool forLoading);
    // A copy with kind 0, index 0, empty results and its own world shapes (see Clone).
    DynamicObject(const DynamicObject& other);
    DynamicObject& operator=(const DynamicObject&) = delete;
    virtual ~DynamicObject();

    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    DynamicObject* Clone() const;

    // --- collision data ---
    // Keeps the actor, makes the indexed frame current and appends world-shape storage sized for the
    // actor's largest frame of each kind.
    void AddCollisionData(CollisionActor* actor, int animation, int frame);
    // Replaces the actor: world-shape storage is rebuilt rather than appended.
    void SetCollisionActor(CollisionActor* actor, int animation, int frame);
    // The actor of an object read from a stored form, which holds none, given once its centre is
    // (TakeLoadedCenter): world-shape storage as AddCollisionData makes it, then what the collision
    // step made of the stored fields and no stored field holds, placed from the stored pose as Update
    // places it: the frame the stored indices name, its shapes in the stored flips, the rectangles
    // (of the stored local one) and the world shapes. What is read before the next step (a sprite's
    // drawing of its shapes, the hot spots, an unswept move's limit) then finds the object where its
    // form has it. World entries the frame has no shape for (all of them where the indices name no
    // frame, as when the object sat steps out) kept what an earlier frame placed, which nothing
    // stored names: they are placed from the frame the storage is sized by. Hot spots stand at the
    // current pose, where a step's motion ends. The stored form is left as it was read.
    void AttachLoadedActor(CollisionActor* actor);
    // Takes effect at the next Update.
    void SetCurrentCollisionFrame(int animation, int frame, bool horizontalFlip, bool verticalFlip);

    // --- pose ---
    // Each setter of what a step's shapes are made from forgets the shapes the step cache holds.
    // The stored positions are the world positions set less the centre.
    void SetPosition(const Math::Point2D& point) {
        position = point - center;
        stepCache.Forget();
    }
    void SetOldPosition(const Math::Point2D& point) {
        oldPosition = point - center;
        stepCache.Forget();
    }
    void SetOrientation(float degrees) {
        orientation = degrees;
        stepCache.Forget();
    }
    void SetOldOrientation(float degrees) {
        oldOrientation = degrees;
        stepCache.Forget();
    }
    // Keeps the world position of the current pose.
    void SetCenter(const Math::Point2D& c);
    // The centre of an object read from a stored form, which holds none: the one its stored
    // positions were made with (its owner's). Unlike SetCenter it leaves the stored positions as
    // they are.
    void TakeLoadedCenter(const Math::Point2D& c) {
        center = c;
        stepCache.Forget();
    }
    const Math::Vector2D& GetStoredPosition() const { return position; }
    const Math::Vector2D& GetStoredOldPosition() const { return oldPosition; }
    float GetOrientation() const { return orientation; }
    float GetOldOrientation() const { return oldOrientation; }
    const Math::Vector2D& GetCenter() const { return center; }
    // This frame's motion from the previous pose to the current one, and its share per step (set by
    // Update).
    const Math::Vector2D& GetDisplacement() const { return displacement; }
    float GetRotationDelta() const { return rotationDelta; }
    const Math::Vector2D& GetStepDisplacement() const { return stepDisplacement; }
    float GetStepRotation() const { return stepRotation; }
    // This frame's motion as given rather than from the two poses (until the next Update).
    void SetMotion(const Math::Vector2D& motion, float turn) {
        displacement = motion;
        rotationDelta = turn;
        stepCache.Forget();
    }
    // Makes the next frame motionless from the current pose.
    void ResetOldTransform();
    // The current pose becomes the previous one (last step of the layer's update).
    void FinishFrame();
    // The transform of the object's shapes at a stored position and orientation, as Update places
    // its world shapes.
    Math::Matrix3 PoseAt(const Math::Vector2D& at, float degrees) const;

    // --- collision properties ---
    // 255 is stored as 254.
    void SetZCollision(uint8_t z) { zCollision = z == 255 ? 254 : z; }
    uint8_t GetZCollision() const { return zCollision; }
    void SetCanCollid(uint8_t z, bool flag) {
        if (z < kStoredCanCollideEntries) canCollide[z] = flag ? 1 : 0;
    }
    bool GetCanCollid(uint8_t z) const { return canCollide[z] != 0; }
    void SetCollisionType(uint8_t type) { collisionType = type; }
    uint8_t GetCollisionType() const { return collisionType; }
    void SetCollisionThickness(float t) { thickness = t; }
    float GetCollisionThickness() const { return thickness; }
    void SetUpdateOnIdle(bool flag) { updateOnIdle = flag ? 1 : 0; }
    bool GetUpdateOnIdle() const { return updateOnIdle != 0; }
    void SetBoundingRectangleCheckingTileMap(bool flag) { boundingRectangleCheckingTileMap = flag ? 1 : 0; }
    bool GetBoundingRectangleCheckingTileMap() const { return boundingRectangleCheckingTileMap != 0; }
    LudRect GetCurrentBoundingRectangle() const { return currentRectangle; }
    LudRect GetBoundingRectangle() const { return localRectangle; }
    void SetBoundingRectangle(const LudRect& rect) { localRectangle = rect; }
    CollisionResults* GetCollisionResults() { return &results; }
    const CollisionResults* GetCollisionResults() const { return &results; }
    CollisionActor* GetCollisionActor() const { return actor; }
    CollisionFrame* GetCurrentCollisionFrame() const { return currentFrame; }
    int32_t GetAnimationIndex() const { return animationIndex; }
    int32_t GetFrameIndex() const { return frameIndex; }
    bool GetHorizontalFlip() const { return horizontalFlip != 0; }
    bool GetVerticalFlip() const { return verticalFlip != 0; }
    // Point i (taken as a byte) of the current world hot spots, (0, 0) past the list's end.
    Math::Point2D GetCurrentHotSpot(int i) const;

    // The current frame's own shape holders (empty without a frame) and the current world shapes.
    const OwnedVector<DynamicCollisionLineSegment>* GetLineSegments() const;
    const OwnedVector<DynamicCollisionCircle>* GetCircles() const;
    const OwnedVector<DynamicCollisionHotSpot>* GetHotSpots() const;
    const Vector<Math::LineSegment2D>& GetCurrentLineSegments() const { return currentLineSegments; }
    const Vector<Math::Circle2D>& GetCurrentCircles() const { return currentCircles; }
    const Vector<Math::Point2D>& GetCurrentHotSpots() const { return currentHotSpots; }
    // The variants of the current frame's shapes Update chose (local), and the world shapes at the
    // previous pose and at the end of the step the tests last looked at.
    const Vector<const Math::LineSegment2D*>& GetSelectedLineSegments() const { return selectedLineSegments; }
    const Vector<const Math::Circle2D*>& GetSelectedCircles() const { return selectedCircles; }
    const Vector<const Math::Point2D*>& GetSelectedHotSpots() const { return selectedHotSpots; }
    const Vector<Math::LineSegment2D>& GetOldLineSegments() const { return oldLineSegments; }
    const Vector<Math::Circle2D>& GetOldCircles() const { return oldCircles; }
    const Vector<Math::Point2D>& GetOldHotSpots() const { return oldHotSpots; }
    const Vector<Math::LineSegment2D>& GetWorkLineSegments() const { return workLineSegments; }
    const Vector<Math::Circle2D>& GetWorkCircles() const { return workCircles; }
    const Vector<Math::Point2D>& GetWorkHotSpots() const { return workHotSpots; }
    // The shapes of the interpolation steps the tests last looked at, kept true by the setters.
    Sweep::StepCache& GetStepCache() { return stepCache; }
    // Asks for the parts a pair test reads first (the frame, the motion, the thickness, the records
    // and the step cache), which lie apart in the object.
    void PrefetchPairParts() const {
        __builtin_prefetch(&currentFrame);
        __builtin_prefetch(&moved);
        __builtin_prefetch(&thickness);
        __builtin_prefetch(&stepCache);
    }

    // --- per frame ---
    // Selects the frame and flip variant, decides whether the object moved, splits the motion into
    // steps, and computes the rectangles and world shapes. Without an actor or frame it does nothing.
    void Update();
    // Appends another object's slot unless it is listed already.
    void AddCandidate(int32_t index);
    int32_t GetCandidateCount() const { return candidates.count; }
    int32_t GetCandidateCapacity() const { return candidates.capacity; }
    int32_t GetCandidate(int32_t i) const { return candidates.slots[static_cast<size_t>(i)]; }

    // The local point p at fraction t of this frame's motion.
    Math::Point2D InterpolatedPoint(const Math::Point2D& p, float t) const;
    // p moved by the fraction s of the motion, and back.
    Math::Point2D StepPoint(const Math::Point2D& p, float s) const;
    Math::Point2D InverseStepPoint(const Math::Point2D& p, float s) const;
    // The matrices those apply: InterpolatedPoint(p, t) is InterpolatedPose(t) * p, and so on.
    Math::Matrix3 InterpolatedPose(float t) const;
    Math::Matrix3 StepPose(float s) const;
    Math::Matrix3 InverseStepPose(float s) const;

    // --- narrow phase: pairs ---
    // Swept bounding rectangles of this recorder and a candidate; a hit gives both a BRECT_C.
    void SweepBoundingRectangles(DynamicObject& other, uint8_t layer);
    // Swept geometry of two type-1 objects; a contact gives both a DGEO_C.
    void SweepGeometry(DynamicObject& other, uint8_t layer);
    // The tests of the geometry sweep (f = 1 / n of the pair, i the step number). Between two moving
    // objects they exchange contacts through both objects' current geometry records.
    void SweepLineSegmentsAgainstLineSegments(DynamicObject& other, uint8_t layer, float f, float i, float& myFraction,
                                              float& otherFraction, int n, bool& myHit, bool& otherHit);
    void SweepLineSegmentsAgainstCircles(DynamicObject& other, uint8_t layer, float f, float i, float& myFraction,
                                         float& otherFraction, int n, bool& myHit, bool& otherHit);
    void SweepCirclesAgainstCircles(DynamicObject& other, uint8_t layer, float f, float i, float& myFraction,
                                    float& otherFraction, bool& myHit, bool& otherHit);
    // Against an object that did not move; true when this object found a contact.
    bool SweepLineSegmentsAgainstIdleLineSegments(DynamicObject& other, uint8_t layer, float f, float i, float& fraction);
    bool SweepLineSegmentsAgainstIdleCircles(DynamicObject& other, uint8_t layer, float f, float i, float& fraction);
    bool SweepCirclesAgainstIdleLineSegments(DynamicObject& other, uint8_t layer, float f, float i, float& fraction);
    bool SweepCirclesAgainstIdleCircles(DynamicObject& other, uint8_t layer, float f, float i, float& fraction);
    // Both objects at rest: plain intersections of the previous-pose shapes.
    bool TestIdleLineSegmentsAgainstLineSegments(DynamicObject& other, uint8_t layer);
    bool TestIdleLineSegmentsAgainstCircles(DynamicObject& other, uint8_t layer);
    bool TestIdleCirclesAgainstLineSegments(DynamicObject& other, uint8_t layer);
    bool TestIdleCirclesAgainstCircles(DynamicObject& other, uint8_t layer);

    // --- narrow phase: static shapes ---
    void SweepAgainstStaticLineSegment(StaticCollisionLineSegment& segment, uint8_t layer);
    void SweepAgainstStaticCircle(StaticCollisionCircle& circle, uint8_t layer);
    void TestIdleAgainstStaticLineSegment(StaticCollisionLineSegment& segment, uint8_t layer);
    // A box holding every point at which a moving sweep of this frame can meet a fixed segment: the
    // object at each pose of its motion, widened by the farthest a test reaches (the thickness, a
    // step's travel, a fixed point's motion relative to the turning object). False when no such box is
    // known (a step turns too far, or the motion is not finite).
    bool GetStaticSweepReach(LudRect& box) const;
    // Whether a moving sweep of this frame can find nothing against the segment, as it lies wholly
    // outside `reach` (from GetStaticSweepReach this frame).
    bool OutOfStaticSweepReach(const StaticCollisionLineSegment& segment, const LudRect& reach) const;
    // What a moving sweep against a static shape that finds nothing leaves: the position at the end
    // of its last step.
    void PlaceAtStaticSweepEnd();
    void TestIdleAgainstStaticCircle(StaticCollisionCircle& circle, uint8_t layer);

    // The stored form: settings and per-frame state, not the actor, world shapes or owner.
    void Save(Core::File& file) const;
    // Fails the file on a bad kind, an interpolation bound outside 2..1000, selection or candidate
    // counts past their bounds, or candidate slots that name no dynamic slot. The process-wide
    // interpolation bound is replaced only by an object that read back whole.
    void Load(Core::File& file);

    // Packed id of this object in its layer.
    uint32_t PackedId(uint8_t layer) const {
        return PackCollisionId(static_cast<uint32_t>(index + kDynamicObjectBase), layer, zCollision);
    }

    // ---- fields ----
    // In one order, for the cache lines a pair test reads. What a step's shapes are made from (the
    // poses, the motion, the frame and its chosen shapes, the world lists) is private, changed only
    // through the methods above, which keep the step cache true; the rest the narrow phase and the
    // layer work on directly.
    int32_t index = 0;
    uint8_t zCollision = 0;

private:
    Math::Vector2D oldPosition;
    Math::Vector2D position;

public:
    Math::Vector2D interpolatedPosition;

private:
    Math::Vector2D center;
    float oldOrientation = 0.0f;
    float orientation = 0.0f;

public:
    Math::Vector2D reservedVector;
    float reservedValue = 0.0f;

private:
    Math::Vector2D displacement;
    float rotationDelta = 0.0f;
    Math::Vector2D stepDisplacement;
    float stepRotation = 0.0f;

public:
    uint8_t updateOnIdle = 0;

private:
    CollisionActor* actor = nullptr;
    CollisionFrame* currentFrame = nullptr;
    Vector<const Math::LineSegment2D*> selectedLineSegments;
    Vector<const Math::Circle2D*> selectedCircles;
    Vector<const Math::Point2D*> selectedHotSpots;
    LudRect localRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t animationIndex = 0;
    int32_t frameIndex = 0;
    uint8_t horizontalFlip = 0;
    uint8_t verticalFlip = 0;

public:
    LudRect previousRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    LudRect currentRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    LudRect sweptRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    LudRect workingRectangle{0.0f, 0.0f, 1.0f, 1.0f};

private:
    Vector<Math::LineSegment2D> oldLineSegments;
    Vector<Math::LineSegment2D> currentLineSegments;
    Vector<Math::LineSegment2D> workLineSegments;
    Vector<Math::Circle2D> oldCircles;
    Vector<Math::Circle2D> currentCircles;
    Vector<Math::Circle2D> workCircles;
    Vector<Math::Point2D> oldHotSpots;
    Vector<Math::Point2D> currentHotSpots;
    Vector<Math::Point2D> workHotSpots;

public:
    uint8_t moved = 0;
    int32_t steps = 10;
    std::array<uint8_t, kCanCollideEntries> canCollide = {};
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    int32_t firstRow = 0;
    int32_t lastRow = 0;
    // Slots of the layer's dynamic objects; `slots` holds at least `count` entries. The capacity is
    // the list's growth bookkeeping (5 at first, then 5 more each time the count reaches it).
    struct CandidateList {
        Vector<int32_t> slots;
        int32_t capacity = 5;
        int32_t count = 0;
    };
    CandidateList candidates;
    uint8_t collisionType = 0;
    float thickness = 0.0f;
    CollisionResults results;
    uint8_t boundingRectangleCheckingTileMap = 1;

private:
    // The step cache fills the working lists with the end copies of the step it hands out.
    friend class Sweep::StepCache;
    Sweep::StepCache stepCache;

private:
    // What the stored form holds beside the object's own fields: the process-wide interpolation
    // bound and the lengths of the three selections.
    struct StoredExtras {
        int32_t maximumInterpolation = 0;
        int32_t selectedLineSegments = 0;
        int32_t selectedCircles = 0;
        int32_t selectedHotSpots = 0;
    };
    // The stored fields in stream order, walked by Save, Load and the copy constructor
    // (core/Core_StoredFields.h); the copy leaves the Uncopied ones.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, StoredExtras& extras);

    // Translation(offset) * Rotation(degrees) for the last few argument pairs. A sweep asks for the
    // same few fractions of the motion for every point of every shape, and each fresh matrix costs a
    // sine, a cosine and a matrix product. Keyed on the arguments' bits, so a hit is exactly the
    // matrix that would have been computed.
    class PoseMemo {
    public:
        const Math::Matrix3& Get(const Math::Vector2D& offset, float degrees) {
            Key key;
            std::memcpy(&key.bits[0], &offset.x, sizeof(float));
            std::memcpy(&key.bits[1], &offset.y, sizeof(float));
            std::memcpy(&key.bits[2], &degrees, sizeof(float));
            // Callers tend to ask for one pose several times in a row.
            if (m_used > 0 && m_entries[m_last].key == key) return m_entries[m_last].matrix;
            return Find(key, offset, degrees);
        }
        // Rotation(degrees), likewise for the last few angles: a frame's poses turn by a few angles
        // (the previous and the current orientation, a step's turn) many times over, and each fresh
        // rotation costs a sine and a cosine.
        const Math::Matrix3& Rotation(float degrees);

    private:
        struct Key {
            uint32_t bits[3] = {0, 0, 0};
            bool operator==(const Key&) const = default;
        };
        const Math::Matrix3& Find(const Key& key, const Math::Vector2D& offset, float degrees);

        static constexpr int kEntries = 8;
        struct Entry {
            Key key;
            Math::Matrix3 matrix;
        };
        Entry m_entries[kEntries];
        int m_used = 0;
        int m_next = 0;  // the entry to replace next
        int m_last = 0;  // the entry found last
        static constexpr int kRotations = 6;
        uint32_t m_rotationKeys[kRotations] = {};
        Math::Matrix3 m_rotations[kRotations];
        int m_rotationsUsed = 0;
        int m_nextRotation = 0;
    };
    mutable PoseMemo m_poses;

    // A stored position (the world one less the centre) and an orientation.
    struct Pose {
        Math::Vector2D at;
        float degrees = 0.0f;
    };
    // The local shapes the world entries are placed from, one for each entry from the first.
    struct LocalShapes {
        std::span<const Math::LineSegment2D* const> segments;
        std::span<const Math::Circle2D* const> circles;
        std::span<const Math::Point2D* const> hotSpots;
    };
    // The frames of an actor the world storage is sized by: the first with the most of each kind.
    struct StorageFrames {
        const CollisionFrame* segments = nullptr;
        const CollisionFrame* circles = nullptr;
        const CollisionFrame* hotSpots = nullptr;
    };
    static StorageFrames StorageFramesOf(const CollisionActor& actor);
    // AddCollisionData, giving the storage frames it sized the world lists by (none without an actor).
    StorageFrames AttachActor(CollisionActor* actor, int animation, int frame);

    // Update's phases once the frame is chosen, in order: the motion and its steps, the frame's
    // shapes in the flip variant asked for, the rectangles, the world shapes. AttachLoadedActor
    // places with the same phases.
    void TakeMotion();
    void SelectVariants(FlipVariant variant);
    void PlaceRectangles(const Pose& previous, const Pose& current);
    void PlaceWorldShapes(const LocalShapes& local, const Pose& previous, const Pose& current, const Pose& hotSpotsAt);
    void ClearWorldShapes();
    // Grows the world lists to hold at least the given counts (a frame may gain shapes after the
    // actor was attached).
    void EnsureWorldCapacity(size_t segments, size_t circles, size_t hotSpots);
};

}  // namespace Collision2D
