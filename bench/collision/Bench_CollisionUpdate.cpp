// Two collision layers, each iteration one CollisionEngine::Update of a frame. A large level: a fast
// player-sized object, 40 moving objects, 800 idle blocks, 2,000 static segments and 50 circles over
// a 30,000 by 3,000 world, every mover moving. A pile of N bodies like the rain scene's once it has
// settled: every body nudged each frame, most pairs of neighbours near but apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "collision/Collision_Engine.h"
#include "core/Core_Random.h"

namespace {

using Collision2D::CollisionActor;
using Collision2D::CollisionAnimation;
using Collision2D::CollisionEngine;
using Collision2D::CollisionFrame;
using Collision2D::DynamicObject;
using Collision2D::LudRect;
using Math::Point2D;

float Random(float low, float high) { return low + (high - low) * static_cast<float>(Core::Rand15()) / 32767.0f; }

// A box of half size h: four outward segments and a circle in its middle.
std::unique_ptr<CollisionActor> BoxActor(float h, bool withCircle) {
    auto actor = std::make_unique<CollisionActor>();
    auto* animation = new CollisionAnimation();
    auto* frame = new CollisionFrame();
    frame->SetBoundingRectangle(LudRect(h, -h, h, -h), true);
    frame->AddLineSegment(Point2D(h, -h), Point2D(-h, -h), 1, true);
    frame->AddLineSegment(Point2D(h, h), Point2D(h, -h), 2, true);
    frame->AddLineSegment(Point2D(-h, h), Point2D(h, h), 3, true);
    frame->AddLineSegment(Point2D(-h, -h), Point2D(-h, h), 4, true);
    if (withCircle) frame->AddCircle(Point2D(0, 0), h * 0.5f, 5, true);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    return actor;
}

struct Level {
    struct Mover {
        uint32_t id;
        Point2D origin;
        float range;
        float speed;
    };

    Level() : player(BoxActor(24, false)), block(BoxActor(16, true)) {
        engine.Reset();
        engine.AddLayer();
        engine.SetLayerGrid(0, Point2D(0, 0), 30000, 3000, 100);
        // A continuous floor at y 100 (200 segments of 150), then platforms: short, mostly flat
        // segments, solid side up.
        for (int i = 0; i < 2000; ++i) {
            auto* s = new Collision2D::StaticCollisionLineSegment();
            if (i < 200) {
                s->SetShape(Math::LineSegment2D(Point2D(150.0f * i, 100), Point2D(150.0f * (i + 1), 100)));
            } else {
                const float x = Random(0, 29800), y = Random(150, 2900);
                const float length = Random(40, 200), rise = Random(-30, 30);
                s->SetShape(Math::LineSegment2D(Point2D(x, y), Point2D(x + length, y + rise)));
            }
            engine.AddObject(s, 0, Point2D());
        }
        for (int i = 0; i < 50; ++i) {
            auto* c = new Collision2D::StaticCollisionCircle();
            const float x = Random(0, 30000), y = Random(150, 2900), radius = Random(20, 100);
            c->SetShape(Math::Circle2D(Point2D(x, y), radius));
            engine.AddObject(c, 0, Point2D());
        }
        for (int i = 0; i < 800; ++i) {
            const float x = Random(0, 30000), y = Random(120, 2900);
            Add(*block, Point2D(x, y), i % 6 != 0);
        }
        // The movers walk on the floor, pressed half a unit into it as gravity would.
        for (int i = 0; i < 40; ++i) {
            const Point2D at(Random(500, 29500), 100 + 16 - 0.5f);
            movers.push_back({Add(*block, at, i % 6 != 0), at, Random(100, 400), Random(1, 4)});
        }
        playerId = Add(*player, Point2D(1000, 100 + 24 - 0.5f), true);
    }
    ~Level() {
        engine.Reset();
        player->DeleteAnimationsAndFrames();
        block->DeleteAnimationsAndFrames();
    }

    uint32_t Add(CollisionActor& actor, Point2D at, bool geometry) {
        auto* o = new DynamicObject();
        o->AddCollisionData(&actor, 0, 0);
        o->SetCollisionType(geometry ? 1 : 0);
        o->SetCollisionThickness(4);
        o->SetCanCollid(0, true);
        const uint32_t id = engine.AddObject(o, 0, at);
        o->ResetOldTransform();
        return id;
    }

    // Moves everything that moves, then steps the collision world.
    void Frame() {
        ++frame;
        for (const Mover& m : movers) {
            const float x = m.origin.x + std::sin(static_cast<float>(frame) * m.speed * 0.01f) * m.range;
            engine.SetObjectPosition(m.id, Point2D(x, m.origin.y));
        }
        // The player runs at 600 units a second and bounces over the level.
        const float t = static_cast<float>(frame) / 60.0f;
        engine.SetObjectPosition(playerId, Point2D(1000 + 600 * t, 100 + 24 - 0.5f + 300 * std::fabs(std::sin(t * 2))));
        engine.Update(1.0f / 60.0f);
    }

    CollisionEngine engine;
    std::unique_ptr<CollisionActor> player;
    std::unique_ptr<CollisionActor> block;
    std::vector<Mover> movers;
    uint32_t playerId = 0;
    int frame = 0;
};

void BM_CollisionUpdateLargeLevel(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.Frame();
    // Records of the movers and the player in the last frame, to show the tests find contacts.
    double records = 0;
    auto count = [&](uint32_t id) {
        const Collision2D::CollisionResults& r = *level.engine.GetCollisionResults(id);
        records += r.GetBRECTCount() + r.GetDGEOCount() + r.GetCIRCount() + r.GetLNSCount();
    };
    for (const Level::Mover& m : level.movers) count(m.id);
    count(level.playerId);
    state.counters["records"] = records;
}
BENCHMARK(BM_CollisionUpdateLargeLevel)->Iterations(600)->Unit(benchmark::kMillisecond);

std::unique_ptr<CollisionActor> CircleActor(float r) {
    auto actor = std::make_unique<CollisionActor>();
    auto* animation = new CollisionAnimation();
    auto* frame = new CollisionFrame();
    frame->SetBoundingRectangle(LudRect(r, -r, r, -r), true);
    frame->AddCircle(Point2D(0, 0), r, 1, true);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    return actor;
}

// Boxes and circles of size 16, every other one a circle, in rows of 25 a little apart (gaps of up to
// 2 units, turned by up to 10 degrees) on a floor between two walls; each frame every body is nudged
// by up to a quarter of a unit and half a degree about where it rests, as its solver leaves a body in
// a pile.
struct Pile {
    struct Body {
        uint32_t id;
        Point2D at;
        float angle;
        float phase;
    };

    explicit Pile(int n) : box(BoxActor(8, false)), ball(CircleActor(8)) {
        engine.Reset();
        engine.AddLayer();
        engine.SetLayerGrid(0, Point2D(-500, -200), 1000, 2000, 100);
        const auto segment = [&](Point2D a, Point2D b) {
            auto* s = new Collision2D::StaticCollisionLineSegment();
            s->SetShape(Math::LineSegment2D(a, b));
            engine.AddObject(s, 0, Point2D());
        };
        segment(Point2D(-420, 0), Point2D(420, 0));
        segment(Point2D(-420, 1800), Point2D(-420, 0));
        segment(Point2D(420, 0), Point2D(420, 1800));
        for (int i = 0; i < n; ++i) {
            const int column = i % 25, row = i / 25;
            const float spreadX = Random(0, 2), spreadY = Random(0, 2);
            const Point2D at(-400 + 8 + column * (16 + spreadX) + (row % 2) * 8, 8 + row * (16 + spreadY));
            auto* o = new DynamicObject();
            o->AddCollisionData(i % 2 ? ball.get() : box.get(), 0, 0);
            o->SetCollisionType(1);
            o->SetCollisionThickness(4);
            o->SetCanCollid(0, true);
            const uint32_t id = engine.AddObject(o, 0, at);
            const float angle = Random(-10, 10);
            engine.SetObjectOrientation(id, angle);
            o->ResetOldTransform();
            bodies.push_back({id, at, angle, Random(0, 6.28f)});
        }
    }
    ~Pile() {
        engine.Reset();
        box->DeleteAnimationsAndFrames();
        ball->DeleteAnimationsAndFrames();
    }

    void Frame() {
        ++frame;
        for (const Body& b : bodies) {
            const float t = static_cast<float>(frame) * 0.37f + b.phase;
            engine.SetObjectPosition(b.id, Point2D(b.at.x + 0.25f * std::sin(t), b.at.y + 0.25f * std::cos(1.3f * t)));
            engine.SetObjectOrientation(b.id, b.angle + 0.5f * std::sin(0.7f * t));
        }
        engine.Update(1.0f / 60.0f);
    }

    CollisionEngine engine;
    std::unique_ptr<CollisionActor> box;
    std::unique_ptr<CollisionActor> ball;
    std::vector<Body> bodies;
    int frame = 0;
};

void BM_CollisionUpdatePile(benchmark::State& state) {
    Pile pile(static_cast<int>(state.range(0)));
    for (auto _ : state) pile.Frame();
    // Records of the last frame, to show the pairs meet.
    double records = 0;
    for (const Pile::Body& b : pile.bodies) {
        const Collision2D::CollisionResults& r = *pile.engine.GetCollisionResults(b.id);
        records += r.GetDGEOCount() + r.GetLNSCount();
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_CollisionUpdatePile)->Arg(100)->Arg(400)->Arg(1600)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
