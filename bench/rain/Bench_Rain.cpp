// The rain scene: N boxes and circles (half each) dropped onto a bumpy floor of static line segments
// between two walls and stepped 600 times at 1/60 s, through the engine game (sprites with collision
// actors and rigid bodies, the real frame step without drawing) and, when built with it, through
// Box2D with the same sizes, masses, gravity, friction and restitution. Prints milliseconds per step
// of each and their ratio, and where the engine's step goes: the collision update, the contact
// generation, the solver (the velocity pass with the integration, and the position pass) and the rest
// of the frame (the game's and the level's updates, the scene, the harness's frame). The engine runs
// at the solver's default accuracy and at the game's (150 sweeps) unless --accuracy=A[,B...] names
// others, on 100, 400 and 1600 bodies unless others are named. The engine half needs a display
// (Xvfb), as the game harness does.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/common/Bench_StepPhases.h"
#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "core/Core_Memory.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"

#if LUD_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

// The step count, body counts and solver accuracies can be given on the command line (a shorter run
// for a profiler): bench_rain [--accuracy=A[,B...]] [steps [n...]].
int g_steps = 600;
constexpr unsigned kGameAccuracy = 150;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kGravity = 200.0f;  // units per second squared, downwards
constexpr float kHalf = 8.0f;       // box half size and circle radius
constexpr float kMass = 1.0f;
constexpr float kFriction = 0.5f;     // the engine's default contact values
constexpr float kRestitution = 0.3f;  //
constexpr float kThickness = 4.0f;    // the collision thickness of most of the game's objects
constexpr int kColumns = 20;
constexpr float kSpacing = 30.0f;
constexpr float kFloorLeft = -400.0f, kFloorRight = 400.0f;
constexpr int kFloorSegments = 40;
constexpr float kBump = 6.0f;  // the floor zigzags between 0 and this height
constexpr float kWallHeight = 1200.0f;

// Where body i starts: a grid of columns above the floor, every other one a circle.
struct Drop {
    float x, y;
    bool circle;
};
std::vector<Drop> Drops(int n) {
    std::vector<Drop> drops;
    for (int i = 0; i < n; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        // Odd rows shift half a spacing so that bodies do not fall in exact stacks.
        const float shift = (row % 2) ? kSpacing * 0.5f : 0.0f;
        drops.push_back({(static_cast<float>(column) - kColumns / 2.0f) * kSpacing + shift,
                         60.0f + static_cast<float>(row) * kSpacing, i % 2 == 1});
    }
    return drops;
}

// The static shapes as one-sided segments, solid side (left normal) toward the bodies.
struct Segment {
    Math::Point2D a, b;
};
std::vector<Segment> Floor() {
    std::vector<Segment> segments;
    const float width = (kFloorRight - kFloorLeft) / kFloorSegments;
    for (int i = 0; i < kFloorSegments; ++i) {
        const float x0 = kFloorLeft + width * static_cast<float>(i);
        const float y0 = (i % 2) ? kBump : 0.0f, y1 = (i % 2) ? 0.0f : kBump;
        segments.push_back({Math::Point2D(x0, y0), Math::Point2D(x0 + width, y1)});
    }
    segments.push_back({Math::Point2D(kFloorLeft, kWallHeight), Math::Point2D(kFloorLeft, 0.0f)});
    segments.push_back({Math::Point2D(kFloorRight, 0.0f), Math::Point2D(kFloorRight, kWallHeight)});
    return segments;
}

// Milliseconds per step of each phase of the engine's frame step.
struct Phases {
    double collision = 0.0, contacts = 0.0, solver = 0.0, rest = 0.0;
};

struct Result {
    double msPerStep = 0.0;
    Phases phases;
    int kept = 0;            // bodies inside the walls and above the floor's lowest point at the end
    uint64_t checksum = 0;  // of the engine's final positions and angles, to show a change kept every bit
};

// FNV-1a over the bytes of each float, in body order: any change in any bit of any result shows.
class Checksum {
public:
    void Add(float value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char b : bytes) m_hash = (m_hash ^ b) * 1099511628211ull;
    }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

int CountKept(const std::vector<Math::Point2D>& positions) {
    return static_cast<int>(std::count_if(positions.begin(), positions.end(), [](const Math::Point2D& p) {
        return p.y > 0.0f && p.y < kWallHeight && p.x > kFloorLeft && p.x < kFloorRight;
    }));
}

// ------------------------------------------------------------------------------- the engine

// One collision frame holding a box (four outward segments) or a circle; frees what it built.
struct Actor {
    Collision2D::CollisionActor actor;
    explicit Actor(bool circle) {
        auto* animation = new Collision2D::CollisionAnimation();
        auto* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(Collision2D::LudRect(kHalf, -kHalf, kHalf, -kHalf), true);
        if (circle) {
            frame->AddCircle(Math::Point2D(0.0f, 0.0f), kHalf, 1, true);
        } else {
            const float h = kHalf;
            frame->AddLineSegment(Math::Point2D(h, -h), Math::Point2D(-h, -h), 1, true);
            frame->AddLineSegment(Math::Point2D(h, h), Math::Point2D(h, -h), 2, true);
            frame->AddLineSegment(Math::Point2D(-h, h), Math::Point2D(h, h), 3, true);
            frame->AddLineSegment(Math::Point2D(-h, -h), Math::Point2D(-h, h), 4, true);
        }
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
    }
    ~Actor() { actor.DeleteAnimationsAndFrames(); }
};

Physics2D::MassProperties MassOf(bool circle) {
    const float inertia = circle ? kMass * kHalf * kHalf / 2.0f : kMass * (8.0f * kHalf * kHalf) / 12.0f;
    return Physics2D::MassProperties(kMass, inertia, Math::Point2D());
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The game with its frame step (the step without drawing, which the scene never does) timed part by
// part; the contact generation is the physics engine's contact callback, timed by a wrapper around the
// game's own. Frames before the timing starts, the level's build among them, are not timed.
class TimedGame : public Bench::PhaseTimedGame<Ludora::Game> {
public:
    using PhaseTimedGame::PhaseTimedGame;
    double contactsMs = 0.0;  // over the timed steps

    void StartTiming() {
        GetPhysicsEngine()->SetContactListUpdate(&TimedGame::TimedContacts);
        GetPhysicsEngine()->SetContactListUpdateData(this);
        timing = true;
    }

private:
    static void TimedContacts(Physics2D::PhysicsEngine* engine, void* data) {
        auto* self = static_cast<TimedGame*>(data);
        const auto start = Clock::now();
        Ludora::Game::GenerateContacts(engine, self);
        self->contactsMs += Ms(start, Clock::now());
    }
};

Result RunEngine(int n, unsigned accuracy) {
    Actor boxActor(false), circleActor(true);
    auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
    factory->AddLevel("rain", [](unsigned) { return Ludora::Testing::MakeBasicLevel("rain", 1); });
    Ludora::Testing::GameHarness harness(factory, Ludora::Testing::HarnessOptions(),
                                         [](Ludora::LevelFactory* levels, const Engine::ApplicationParameters& parameters,
                                            unsigned startingLevel) -> Ludora::Game* {
                                             return LUD_NEW TimedGame(levels, parameters, startingLevel);
                                         });
    auto& game = harness.GetGameAs<TimedGame>();
    harness.GetGame().SetDrawingEnabled(false);
    harness.GetGame().GetPhysicsEngine()->SetAccuracy(accuracy);
    harness.Step();
    Ludora::Layer& layer = *harness.GetLevel()->GetLayer(0);
    layer.SetCollisionProperties(Math::Point2D(kFloorLeft - 100.0f, -200.0f), static_cast<int32_t>(kFloorRight - kFloorLeft) + 200,
                                 static_cast<int32_t>(kWallHeight) + 400, 100);
    for (const Segment& s : Floor()) layer.AddStaticLineSegment(s.a, s.b, 0, 1);

    std::vector<Core::SmartPointer<Ludora::Sprite>> sprites;
    for (const Drop& d : Drops(n)) {
        Core::SmartPointer<Ludora::Sprite> sprite(LUD_NEW Ludora::Sprite(std::vector<Ludora::SpriteAnimationPtr>()));
        sprite->SetPosition(Math::Point2D(d.x, d.y));
        auto* object = LUD_NEW Collision2D::DynamicObject();
        object->AddCollisionData(d.circle ? &circleActor.actor : &boxActor.actor, 0, 0);
        object->SetCollisionType(1);
        object->SetCollisionThickness(kThickness);
        object->SetCanCollid(0, true);
        sprite->AddCollision(object, layer.GetCollisionId());
        object->ResetOldTransform();
        sprite->AddPhysicalProperties(MassOf(d.circle), 0);
        sprite->AddForce(Core::SmartPointer<Physics2D::Force>(
            LUD_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), kGravity * kMass)));
        layer.AddGameObject(sprite.Get());
        sprites.push_back(sprite);
    }
    harness.Step();  // the layer takes in its objects

    game.StartTiming();
    const auto start = Clock::now();
    harness.Step(g_steps);
    const auto end = Clock::now();

    Result result;
    result.msPerStep = Ms(start, end) / g_steps;
    using Bench::StepPhase;
    const Bench::StepPhaseTimes& t = game.times;
    const double solverMs = t.Ms(StepPhase::Physics) + t.Ms(StepPhase::AfterCollision) - game.contactsMs;
    result.phases = {t.Ms(StepPhase::Collision) / g_steps, game.contactsMs / g_steps, solverMs / g_steps, 0.0};
    result.phases.rest =
        result.msPerStep - result.phases.collision - result.phases.contacts - result.phases.solver;
    std::vector<Math::Point2D> positions;
    for (const auto& sprite : sprites) positions.push_back(sprite->GetPosition());
    result.kept = CountKept(positions);
    Checksum checksum;
    for (const auto& sprite : sprites) {
        checksum.Add(sprite->GetPosition().x);
        checksum.Add(sprite->GetPosition().y);
        checksum.Add(sprite->GetRotationAngle());
    }
    result.checksum = checksum.Value();
    for (const auto& sprite : sprites) sprite->Destroy();
    harness.Step();
    return result;
}

// ------------------------------------------------------------------------------- Box2D

#if LUD_HAVE_BOX2D
// Box2D is tuned for bodies of 0.1 to 10 metres and caps a step's travel at 2 metres, so its world
// is the same scene shrunk ten times: lengths and accelerations scaled alike keep the motion the same.
constexpr float kB2Scale = 0.1f;

b2Vec2 B2(const Math::Point2D& p) { return b2Vec2(p.x * kB2Scale, p.y * kB2Scale); }

Result RunBox2D(int n) {
    b2World world(b2Vec2(0.0f, -kGravity * kB2Scale));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (const Segment& s : Floor()) {
        b2EdgeShape edge;
        edge.SetTwoSided(B2(s.a), B2(s.b));
        ground->CreateFixture(&edge, 0.0f);
    }
    std::vector<b2Body*> bodies;
    for (const Drop& d : Drops(n)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = B2(Math::Point2D(d.x, d.y));
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        b2CircleShape circle;
        const float half = kHalf * kB2Scale;
        if (d.circle) {
            circle.m_radius = half;
        } else {
            box.SetAsBox(half, half);
        }
        b2FixtureDef fixture;
        fixture.shape = d.circle ? static_cast<const b2Shape*>(&circle) : &box;
        const float area = d.circle ? b2_pi * half * half : 4.0f * half * half;
        fixture.density = kMass / area;
        fixture.friction = kFriction;
        fixture.restitution = kRestitution;
        body->CreateFixture(&fixture);
        bodies.push_back(body);
    }

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < g_steps; ++i) world.Step(kDt, 8, 3);
    const auto end = std::chrono::steady_clock::now();

    Result result;
    result.msPerStep = std::chrono::duration<double, std::milli>(end - start).count() / g_steps;
    std::vector<Math::Point2D> positions;
    for (const b2Body* body : bodies) {
        positions.emplace_back(body->GetPosition().x / kB2Scale, body->GetPosition().y / kB2Scale);
    }
    result.kept = CountKept(positions);
    return result;
}
#endif

// "--accuracy=75,150" as its numbers; an empty list when the text is not that option.
std::vector<unsigned> ParseAccuracies(const char* argument) {
    static constexpr char kOption[] = "--accuracy=";
    std::vector<unsigned> accuracies;
    if (std::strncmp(argument, kOption, sizeof kOption - 1) != 0) return accuracies;
    for (const char* p = argument + sizeof kOption - 1; *p;) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(p, &end, 10);
        if (end == p) break;
        accuracies.push_back(static_cast<unsigned>(std::clamp(value, 1ul, 100000ul)));
        p = *end == ',' ? end + 1 : end;
    }
    return accuracies;
}

// One row of the phase table: where the step went, in milliseconds and as a share of the step.
void PrintPhases(int n, unsigned accuracy, const Result& r) {
    const auto share = [&](double ms) { return r.msPerStep > 0.0 ? 100.0 * ms / r.msPerStep : 0.0; };
    std::printf("N=%3d  engine, accuracy %3u  phases ms/step: collision %7.3f (%2.0f%%)  contacts %7.3f (%2.0f%%)"
                "  solver %7.3f (%2.0f%%)  rest %7.3f (%2.0f%%)\n",
                n, accuracy, r.phases.collision, share(r.phases.collision), r.phases.contacts,
                share(r.phases.contacts), r.phases.solver, share(r.phases.solver), r.phases.rest,
                share(r.phases.rest));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<unsigned> accuracies;
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0) {
            const std::vector<unsigned> given = ParseAccuracies(argv[i]);
            if (given.empty()) {
                std::fprintf(stderr, "usage: %s [--accuracy=A[,B...]] [steps [n...]]\n", argv[0]);
                return EXIT_FAILURE;
            }
            accuracies.insert(accuracies.end(), given.begin(), given.end());
        } else {
            numbers.push_back(std::max(1, std::atoi(argv[i])));
        }
    }
    if (!numbers.empty()) g_steps = numbers.front();
    std::vector<int> counts(numbers.size() > 1 ? numbers.begin() + 1 : numbers.end(), numbers.end());
    if (counts.empty()) counts = {100, 400, 1600};
    if (accuracies.empty()) accuracies = {Physics2D::ConstraintSolver::kDefaultIterations, kGameAccuracy};
    std::printf("rain: %d steps of %.4f s, boxes and circles of size %.0f, mass %.0f, gravity %.0f\n", g_steps, kDt,
                2.0f * kHalf, kMass, kGravity);
#if !LUD_HAVE_BOX2D
    std::printf("Box2D: not built in (install libbox2d-dev), engine only\n");
#endif
    for (int n : counts) {
        std::vector<double> engineMs;
        for (unsigned accuracy : accuracies) {
            const Result engine = RunEngine(n, accuracy);
            engineMs.push_back(engine.msPerStep);
            std::printf("N=%3d  engine, accuracy %3u  %8.3f ms/step  (%d of %d kept between the walls)  checksum %016llx\n",
                        n, accuracy, engine.msPerStep, engine.kept, n, static_cast<unsigned long long>(engine.checksum));
            PrintPhases(n, accuracy, engine);
            std::fflush(stdout);
        }
#if LUD_HAVE_BOX2D
        const Result box2d = RunBox2D(n);
        std::printf("N=%3d  Box2D, 8+3 iterations  %8.3f ms/step  (%d of %d kept between the walls)\n", n, box2d.msPerStep,
                    box2d.kept, n);
        for (std::size_t a = 0; a < accuracies.size(); ++a)
            std::printf("N=%3d  engine at accuracy %u / Box2D = %.1f\n", n, accuracies[a],
                        box2d.msPerStep > 0.0 ? engineMs[a] / box2d.msPerStep : 0.0);
#endif
        std::fflush(stdout);
    }
    return EXIT_SUCCESS;
}
