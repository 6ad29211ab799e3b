#pragma once
// The collision actors' shapes, one actor per type id 0..110 with one collision animation per sprite
// animation and one collision frame per sprite frame. Shaped archetypes (platforms, walls, crates,
// spikes, the player...) list their frames' bounding rectangles, line segments and circles; every other
// archetype is tested by rectangles only, each frame the same box (half its picture cell each way).
// Coordinates are the object's own, y up; every outline runs clockwise, so each segment's left normal
// points out of it.

#include <array>
#include <cstdint>
#include <span>

#include "collision/Collision_Actor.h"
#include "game/levels/Wendle_Archetypes.h"

struct ShapeBox {
    float top;
    float left;
    float right;
    float bottom;
};

struct ShapeSegment {
    float ax;
    float ay;
    float bx;
    float by;
    int32_t userId;
};

struct ShapeCircle {
    float x;
    float y;
    float radius;
    int32_t userId;
};

struct FrameShape {
    ShapeBox box;
    std::span<const ShapeSegment> segments;
    std::span<const ShapeCircle> circles;
};

// Consecutive frames of one animation sharing a shape.
struct FrameRun {
    uint32_t frames;
    const FrameShape* shape;
};
using AnimationShape = std::span<const FrameRun>;

struct ActorShape {
    std::span<const AnimationShape> animations;  // empty: a box per sprite frame
    ShapeBox box;
};

extern const std::array<ActorShape, kArchetypeCount> kActorShapes;

// A new actor of the type id (the caller owns it and frees it with DeleteAnimationsAndFrames);
// std::out_of_range for a type id outside 0..110.
Collision2D::CollisionActor* BuildCollisionActor(int32_t typeId);
// The same for an archetype and a shape of the caller's (a shaped one lists a frame run per animation).
Collision2D::CollisionActor* BuildCollisionActor(const Archetype& archetype, const ActorShape& shape);
