/*
 * Turns the constant shape tables into newly allocated collision actors. The type id overload lets
 * GetArchetype reject a bad id before kActorShapes is indexed, then passes both entries to the
 * second overload, which adds one collision animation per sprite animation, in the same order.
 * BuildFrame allocates a separate frame each time, even within a run that shares one shape.
 */
#include "game/levels/Wendle_CollisionActors.h"

#include "collision/Collision_Rect.h"
#include "core/Core_Memory.h"

namespace {

constexpr const char* kTag = "Wendle_CollisionActors0";

Collision2D::CollisionFrame* BuildFrame(const ShapeBox& box, std::span<const ShapeSegment> segments,
                                        std::span<const ShapeCircle> circles) {
    auto* frame = new (kTag, __LINE__) Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::LudRect(box.top, box.left, box.right, box.bottom), true);
    for (const ShapeSegment& s : segments)
        frame->AddLineSegment(Math::Point2D(s.ax, s.ay), Math::Point2D(s.bx, s.by), s.userId, true);
    for (const ShapeCircle& c : circles) frame->AddCircle(Math::Point2D(c.x, c.y), c.radius, c.userId, true);
    return frame;
}

}  // namespace

Collision2D::CollisionActor* BuildCollisionActor(int32_t typeId) {
    const Archetype& archetype = GetArchetype(typeId);
    return BuildCollisionActor(archetype, kActorShapes[static_cast<size_t>(typeId)]);
}

Collision2D::CollisionActor* BuildCollisionActor(const Archetype& archetype, const ActorShape& shape) {
    auto* actor = new (kTag, __LINE__) Collision2D::CollisionActor();
    for (size_t a = 0; a < archetype.animations.size(); ++a) {
        auto* animation = new (kTag, __LINE__) Collision2D::CollisionAnimation();
        // An empty list selects the box path, where the archetype supplies the frame count: an
        // animation of 4 frames gets 4 equal boxes.
        if (shape.animations.empty()) {
            for (uint32_t f = 0; f < archetype.animations[a].frames; ++f)
                animation->AddCollisionFrame(BuildFrame(shape.box, {}, {}));
        } else {
            // Here the runs alone set the frame count, so they must add up to the sprite
            // animation's frames, and the list needs an entry for every a.
            for (const FrameRun& run : shape.animations[a])
                for (uint32_t f = 0; f < run.frames; ++f)
                    animation->AddCollisionFrame(BuildFrame(run.shape->box, run.shape->segments, run.shape->circles));
        }
        actor->AddCollisionAnimation(animation);
    }
    return actor;
}
