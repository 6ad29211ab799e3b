// Cost of the physics step: the constraint solver on N contact rows, the engine's velocity pass on
// the same rows, and a stack of 20 boxes resting on each other stepped as the game steps it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "physics/Physics_Engine.h"
#include "physics/Physics_Globals.h"

namespace {

using namespace Physics2D;

constexpr unsigned kGameAccuracy = 150;

Core::SmartPointer<RigidBody> Box(const Math::Point2D& at, float inertia = 1.0f / 6.0f) {
    Core::SmartPointer<RigidBody> body(
        LUD_NEW RigidBody(MassProperties(1.0f, inertia, Math::Point2D()), 0, nullptr, nullptr, nullptr));
    body->SetPosition(at);
    body->AddForce(Core::SmartPointer<Force>(LUD_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
    return body;
}

// N rows: N / 2 boxes side by side, each with one contact (a normal and a friction row) on the ground.
struct ContactRows {
    Core::SmartPointer<PhysicsEngine> engine{LUD_NEW PhysicsEngine()};

    explicit ContactRows(int rows) {
        engine->SetAccuracy(kGameAccuracy);
        for (int i = 0; i < rows / 2; ++i) {
            const Math::Point2D at(2.0f * static_cast<float>(i), 0.5f);
            const unsigned id = engine->AddRigidBody(Box(at));
            const Math::Point2D point(at.x, 0.0f);
            engine->AddContact(id, 0,
                               Core::SmartPointer<Contact>(LUD_NEW Contact(point, Math::Vector2D(0.0f, 1.0f), at,
                                                                           Math::Point2D(), 0.0f, 0.3f, 0.5f, 0)));
        }
    }
};

// The solver alone on N rows written by hand: N / 2 resting boxes, each with a normal row on the
// ground and a friction row linked to it.
void BM_SolverContactRows(benchmark::State& state) {
    const unsigned rows = static_cast<unsigned>(state.range(0));
    const unsigned boxes = rows / 2;
    Globals::simulationStep = 1.0f / 60.0f;
    Globals::simulationInverseStep = 60.0f;
    std::vector<Core::SmartPointer<RigidBody>> bodies;
    for (unsigned i = 0; i < boxes; ++i) {
        bodies.push_back(Box(Math::Point2D(2.0f * static_cast<float>(i), 0.5f)));
        bodies.back()->SetForceAndTorque(Math::Vector2D(0.0f, -9.8f), 0.0f);
        bodies.back()->SetVelocity(Math::Vector2D(0.1f * static_cast<float>(i % 7), -1.0f));
    }
    Core::SmartPointer<RigidBody> ground(
        LUD_NEW RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
    ConstraintSolver solver;
    solver.SetIterations(kGameAccuracy);
    for (auto _ : state) {
        state.PauseTiming();
        solver.Allocate(boxes * 2, boxes + 1);
        for (unsigned i = 0; i < boxes; ++i) {
            const float normal[6] = {0.0f, 1.0f, 0.5f, 0.0f, -1.0f, 0.0f};
            const float tangent[6] = {-1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f};
            std::copy(normal, normal + 6, solver.GetJacobian(2 * i));
            std::copy(tangent, tangent + 6, solver.GetJacobian(2 * i + 1));
            *solver.GetHi(2 * i) = Globals::plusInfinity;
            for (unsigned r = 2 * i; r < 2 * i + 2; ++r) {
                solver.GetRowRecord(r)->body1 = bodies[i];
                solver.GetRowRecord(r)->body2 = ground;
            }
            solver.GetRowRecord(2 * i + 1)->frictionIndex = static_cast<int>(2 * i);
            solver.GetRowRecord(2 * i + 1)->frictionCoefficient = 0.5f;
            bodies[i]->SetAccumulator(solver.GetAccumulator(i));
        }
        ground->SetAccumulator(solver.GetAccumulator(boxes));
        state.ResumeTiming();
        solver.Solve(ConstraintSolver::Pass::Velocities, Globals::simulationInverseStep);
        benchmark::ClobberMemory();
    }
    for (auto& body : bodies) body->SetAccumulator(nullptr);
    ground->SetAccumulator(nullptr);
    state.counters["rows"] = static_cast<double>(solver.GetRowCount());
}
BENCHMARK(BM_SolverContactRows)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The engine's whole velocity pass (constraint list, rows, forces, solve, integration).
void BM_VelocityPassContactRows(benchmark::State& state) {
    ContactRows scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.engine->Update(1.0f / 60.0f);
    state.counters["rows"] = static_cast<double>(scene.engine->GetSolver().GetRowCount());
}
BENCHMARK(BM_VelocityPassContactRows)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Twenty unit boxes stacked on the ground, with contacts made every frame where faces touch, as the
// game's contact builder does; one step is Update and PostCollisionUpdate. The boxes do not turn
// (inertia 0, like the game's bodies): the builder here knows only level faces.
struct Stack {
    static constexpr int kBoxes = 20;
    Core::SmartPointer<PhysicsEngine> engine{LUD_NEW PhysicsEngine()};
    unsigned ids[kBoxes] = {};

    static void OnOldMove(RigidBody* body, void*) {
        body->SetPosition(body->GetPosition());
        body->SetOrientation(body->GetOrientation());
    }

    static void MakeContacts(PhysicsEngine* engine, void* data) {
        const Stack& stack = *static_cast<Stack*>(data);
        for (int i = 0; i < kBoxes; ++i) {
            const RigidBody& upper = *engine->GetRigidBody(stack.ids[i]);
            const float floor = i == 0 ? 0.0f : engine->GetRigidBody(stack.ids[i - 1])->GetPosition().y + 0.5f;
            const float bottom = upper.GetPosition().y - 0.5f;
            if (bottom - floor > 0.02f) continue;
            for (float x : {-0.5f, 0.5f}) {
                const Math::Point2D point(upper.GetPosition().x + x, bottom);
                const unsigned lower = i == 0 ? 0 : stack.ids[i - 1];
                const Math::Point2D lowerAt = i == 0 ? Math::Point2D() : engine->GetRigidBody(lower)->GetPosition();
                engine->AddContact(stack.ids[i], lower,
                                   Core::SmartPointer<Contact>(LUD_NEW Contact(
                                       point, Math::Vector2D(0.0f, 1.0f), upper.GetPosition(), lowerAt,
                                       std::max(0.0f, floor - bottom), 0.3f, 0.5f, 1)));
            }
        }
    }

    Stack() {
        engine->SetAccuracy(kGameAccuracy);
        engine->SetContactListUpdate(&MakeContacts);
        engine->SetContactListUpdateData(this);
        for (int i = 0; i < kBoxes; ++i) {
            auto body = Box(Math::Point2D(0.0f, 0.5f + static_cast<float>(i)), 0.0f);
            body->SetOldTransformCallback(&OnOldMove);
            ids[i] = engine->AddRigidBody(body);
        }
    }
    void Step() {
        engine->Update(1.0f / 60.0f);
        engine->PostCollisionUpdate(1.0f / 60.0f);
    }
};

void BM_RestingStackOf20(benchmark::State& state) {
    Stack stack;
    for (int i = 0; i < 120; ++i) stack.Step();  // let the carried contacts reach their steady count
    for (auto _ : state) stack.Step();
    state.counters["contacts"] = static_cast<double>(stack.engine->GetContacts().size());
    state.counters["top_y"] = stack.engine->GetRigidBody(stack.ids[Stack::kBoxes - 1])->GetPosition().y;
}
BENCHMARK(BM_RestingStackOf20)->Unit(benchmark::kMicrosecond);

// A pile of N unit boxes that turn, 50 to a row, laid as bricks (each row shifted half a box) on the ground,
// with two contact points made every frame under each box on each box or ground it rests on, as
// the game's contact builder does: the previous frame's contacts carry over, so every body has a
// dozen rows or more, in chains through the pile. One step is Update and PostCollisionUpdate at
// the solver's default accuracy: the rain scene's solver phase without its collision.
struct Pile {
    Core::SmartPointer<PhysicsEngine> engine{LUD_NEW PhysicsEngine()};
    int columns = 0, rows = 0;
    std::vector<unsigned> ids;

    static void OnOldMove(RigidBody* body, void*) {
        body->SetPosition(body->GetPosition());
        body->SetOrientation(body->GetOrientation());
    }

    void Touch(unsigned upperId, unsigned lowerId, float left, float right) {
        const RigidBody& upper = *engine->GetRigidBody(upperId);
        const Math::Point2D lowerAt = lowerId ? engine->GetRigidBody(lowerId)->GetPosition() : Math::Point2D();
        const float floor = lowerId ? lowerAt.y + 0.5f : 0.0f;
        const float bottom = upper.GetPosition().y - 0.5f;
        if (bottom - floor > 0.02f) return;
        for (float x : {left, right})
            engine->AddContact(upperId, lowerId,
                               engine->MakeContact(Math::Point2D(x, bottom), Math::Vector2D(0.0f, 1.0f), upper.GetPosition(),
                                                   lowerAt, std::max(0.0f, floor - bottom), 0.3f, 0.5f, lowerId ? 1 : 0));
    }

    static void MakeContacts(PhysicsEngine* engine, void* data) {
        Pile& pile = *static_cast<Pile*>(data);
        for (int r = 0; r < pile.rows; ++r) {
            for (int c = 0; c < pile.columns; ++c) {
                const unsigned id = pile.ids[static_cast<std::size_t>(r * pile.columns + c)];
                const float x = engine->GetRigidBody(id)->GetPosition().x;
                if (r == 0) {
                    pile.Touch(id, 0, x - 0.5f, x + 0.5f);
                    continue;
                }
                // The two boxes of the row below that this one overlaps by half.
                for (int below : {c - (r % 2 ? 0 : 1), c + (r % 2 ? 1 : 0)}) {
                    if (below < 0 || below >= pile.columns) continue;
                    const unsigned lower = pile.ids[static_cast<std::size_t>((r - 1) * pile.columns + below)];
                    const float lowerX = engine->GetRigidBody(lower)->GetPosition().x;
                    pile.Touch(id, lower, std::max(x, lowerX) - 0.5f, std::min(x, lowerX) + 0.5f);
                }
            }
        }
    }

    explicit Pile(int bodies) : columns(50), rows(bodies / columns) {
        engine->SetContactListUpdate(&MakeContacts);
        engine->SetContactListUpdateData(this);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const float x = static_cast<float>(c) + (r % 2 ? 0.5f : 0.0f);
                auto body = Box(Math::Point2D(x, 0.5f + static_cast<float>(r)));
                body->SetOldTransformCallback(&OnOldMove);
                ids.push_back(engine->AddRigidBody(body));
            }
        }
    }
    void Step() {
        engine->Update(1.0f / 60.0f);
        engine->PostCollisionUpdate(1.0f / 60.0f);
    }
};

void BM_Pile(benchmark::State& state) {
    Pile pile(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) pile.Step();  // let the carried contacts reach their steady count
    for (auto _ : state) pile.Step();
    state.counters["contacts"] = static_cast<double>(pile.engine->GetContacts().size());
}
BENCHMARK(BM_Pile)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
