// Small actors shared by the collision tests; TestActor frees what it built.
#pragma once

#include <memory>

#include "collision/Collision_Actor.h"

namespace Collision2D::Testing {

// An actor that frees its animations and frames with itself.
struct TestActor {
    CollisionActor actor;
    ~TestActor() { actor.DeleteAnimationsAndFrames(); }
    CollisionFrame* AddFrame(int animation) {
        while (actor.GetAnimationCount() <= animation) actor.AddCollisionAnimation(new CollisionAnimation());
        auto* frame = new CollisionFrame();
        actor.GetAnimation(animation)->AddCollisionFrame(frame);
        return frame;
    }
};

// One frame: a box of half size h with its four sides as outward-facing segments (counter-clockwise
// order keeps each segment's left normal pointing out of the box).
inline std::unique_ptr<TestActor> MakeBoxActor(float h = 10.0f) {
    auto t = std::make_unique<TestActor>();
    CollisionFrame* f = t->AddFrame(0);
    f->SetBoundingRectangle(LudRect(h, -h, h, -h), true);
    f->AddLineSegment(Math::Point2D(h, -h), Math::Point2D(-h, -h), 1, true);
    f->AddLineSegment(Math::Point2D(h, h), Math::Point2D(h, -h), 2, true);
    f->AddLineSegment(Math::Point2D(-h, h), Math::Point2D(h, h), 3, true);
    f->AddLineSegment(Math::Point2D(-h, -h), Math::Point2D(-h, h), 4, true);
    return t;
}

}  // namespace Collision2D::Testing
