// Collision actors: the authored collision shapes of one archetype of game object, animated like its
// sprite. An actor lists animations, an animation lists frames, and a frame holds a bounding rectangle
// and its line segments, circles and hot spots, each in four flip variants (local coordinates, y up).
#pragma once

#include <cstdint>

#include "collision/Collision_Containers.h"
#include "collision/Collision_GeometricData.h"
#include "collision/Collision_Rect.h"
#include "core/Core_Object.h"
#include "core/Core_StoredFields.h"

namespace Collision2D {

class CollisionFrame : public Core::Base {
public:
    // Bounds of a stored frame: shapes of each kind.
    static constexpr int32_t kMaxStoredShapes = 4096;
    // The four rectangles and three counts.
    static constexpr int64_t kMinStoredSize = 16 * 4 + 3 * 4;

    CollisionFrame();
    CollisionFrame(const CollisionFrame&) = delete;
    CollisionFrame& operator=(const CollisionFrame&) = delete;
    virtual ~CollisionFrame() = default;

    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    // NoFlip = rect; with makeFlips the others are its mirrors, else copies.
    void SetBoundingRectangle(const LudRect& rect, bool makeFlips);
    // Mirrored segments run from the mirror of b to the mirror of a so their solid side stays
    // outside. Returns the new element's position in the list.
    int AddLineSegment(const Math::Point2D& a, const Math::Point2D& b, int32_t userId, bool makeFlips);
    int AddCircle(const Math::Point2D& centre, float radius, int32_t userId, bool makeFlips);
    int AddHotSpot(const Math::Point2D& point, bool makeFlips);

    const LudRect& GetBoundingRectangle(FlipVariant variant) const { return m_rectangles[variant]; }
    const OwnedVector<DynamicCollisionLineSegment>& GetLineSegments() const { return m_lineSegments; }
    const OwnedVector<DynamicCollisionCircle>& GetCircles() const { return m_circles; }
    const OwnedVector<DynamicCollisionHotSpot>& GetHotSpots() const { return m_hotSpots; }
    int GetLineSegmentCount() const { return static_cast<int>(m_lineSegments.size()); }
    int GetCircleCount() const { return static_cast<int>(m_circles.size()); }
    int GetHotSpotCount() const { return static_cast<int>(m_hotSpots.size()); }

    void Save(Core::File& file) const;
    // Replaces the frame's contents only when the whole record reads back; otherwise the file is
    // failed and the frame is left as it was.
    void Load(Core::File& file);
    // The stored fields in stream order (core/Core_StoredFields.h): the rectangles, then each list of
    // shapes as its count and its shapes.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Core::WalkEach(walk, o.m_rectangles) &&
               walk(Core::CountedList(o.m_lineSegments, kMaxStoredShapes, DynamicCollisionLineSegment::kStoredSize)) &&
               walk(Core::CountedList(o.m_circles, kMaxStoredShapes, DynamicCollisionCircle::kStoredSize)) &&
               walk(Core::CountedList(o.m_hotSpots, kMaxStoredShapes, DynamicCollisionHotSpot::kStoredSize));
    }

private:
    LudRect m_rectangles[FlipVariantCount];
    OwnedVector<DynamicCollisionLineSegment> m_lineSegments;
    OwnedVector<DynamicCollisionCircle> m_circles;
    OwnedVector<DynamicCollisionHotSpot> m_hotSpots;
};

// An animation's frames in order; the list does not own them.
class CollisionAnimation : public Core::Base {
public:
    static constexpr int32_t kMaxStoredFrames = 4096;

    CollisionAnimation() = default;
    CollisionAnimation(const CollisionAnimation&) = delete;
    CollisionAnimation& operator=(const CollisionAnimation&) = delete;
    virtual ~CollisionAnimation() = default;

    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    void AddCollisionFrame(CollisionFrame* frame) { m_frames.push_back(frame); }
    // The frame at position index, or null when there is none.
    CollisionFrame* GetFrame(int index) const;
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    const Vector<CollisionFrame*>& GetFrames() const { return m_frames; }

    // The frame count, then every frame.
    void Save(Core::File& file) const;
    // Appends the stored frames (new objects the caller deletes with the animation's frames) only
    // when all of them read back; otherwise the file is failed and nothing is appended.
    void Load(Core::File& file);
    // Deletes every frame in the list and empties it.
    void DeleteFrames();

private:
    Vector<CollisionFrame*> m_frames;
};

// The collision shape of one archetype; shared by every dynamic object of that archetype and owned by
// whoever built it. The list does not own its animations.
class CollisionActor : public Core::Base {
public:
    static constexpr int32_t kMaxStoredAnimations = 1024;

    CollisionActor() = default;
    CollisionActor(const CollisionActor&) = delete;
    CollisionActor& operator=(const CollisionActor&) = delete;
    virtual ~CollisionActor() = default;

    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    void AddCollisionAnimation(CollisionAnimation* animation) { m_animations.push_back(animation); }
    CollisionAnimation* GetAnimation(int index) const;
    // The frame at (animation, frame), or null when either index names nothing.
    CollisionFrame* GetFrame(int animation, int frame) const;
    int GetAnimationCount() const { return static_cast<int>(m_animations.size()); }
    const Vector<CollisionAnimation*>& GetAnimations() const { return m_animations; }

    void Save(Core::File& file) const;
    // Appends the stored animations only when all of them read back; otherwise the file is failed
    // and the actor is left as it was.
    void Load(Core::File& file);
    // What the owner of an actor does to free it: deletes each animation's frames, then the
    // animations, and empties the list.
    void DeleteAnimationsAndFrames();

private:
    Vector<CollisionAnimation*> m_animations;
};

}  // namespace Collision2D
