#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_RigidBody.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

using BodyHandle = Core::SmartPointer<RigidBody>;

// A unit-mass body resting on an immovable one, with rows written by hand.
class SolverTest : public Testing::PhysicsTest {
protected:
    void SetUp() override {
        Testing::PhysicsTest::SetUp();
        Globals::simulationStep = 0.02f;
        Globals::simulationInverseStep = 50.0f;
        body = LUD_NEW RigidBody(MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr);
        ground = LUD_NEW RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr);
        body->SetForceAndTorque(Math::Vector2D(0.0f, -10.0f), 0.0f);
    }
    void TearDown() override {
        body->SetAccumulator(nullptr);
        ground->SetAccumulator(nullptr);
        Testing::PhysicsTest::TearDown();
    }

    // Row 0: the normal (0, 1); row 1 (when asked): friction along x linked to row 0.
    void Allocate(unsigned rows, float friction = 0.5f) {
        solver.Allocate(rows, 2);
        for (unsigned i = 0; i < rows; ++i) {
            solver.GetRowRecord(i)->body1 = body;
            solver.GetRowRecord(i)->body2 = ground;
        }
        const float normal[6] = {0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f};
        std::copy(normal, normal + 6, solver.GetJacobian(0));
        *solver.GetLo(0) = 0.0f;
        *solver.GetHi(0) = Globals::plusInfinity;
        if (rows > 1) {
            const float tangent[6] = {1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f};
            std::copy(tangent, tangent + 6, solver.GetJacobian(1));
            *solver.GetLo(1) = -friction;
            *solver.GetHi(1) = friction;
            solver.GetRowRecord(1)->frictionIndex = 0;
            solver.GetRowRecord(1)->frictionCoefficient = std::fabs(friction);
        }
        body->SetAccumulator(solver.GetAccumulator(0));
        ground->SetAccumulator(solver.GetAccumulator(1));
    }

    ConstraintSolver solver;
    BodyHandle body, ground;
};

TEST_F(SolverTest, RestingContactCancelsGravityInTheFirstSweep) {
    solver.SetIterations(1);
    Allocate(1);
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetB(0), 10.0f);               // b = 10 before scaling by 1 / d
    EXPECT_FLOAT_EQ(solver.GetInverseDiagonal(0), 0.0f);  // no mixing: cfm x (1 / d)
    EXPECT_FLOAT_EQ(solver.GetLambda(0), 10.0f);
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[0], 0.0f);
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[1], 10.0f);
    EXPECT_EQ(solver.GetAccumulator(1)[1], 0.0f);  // the ground takes nothing

    solver.SetIterations(150);
    Allocate(1);
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetLambda(0), 10.0f);
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[1], 10.0f);
}

TEST_F(SolverTest, FrictionRowIsBoundByTheNormalMultiplier) {
    for (float friction : {0.5f, -0.5f}) {
        body->SetVelocity(Math::Vector2D(10.0f, 0.0f));
        Allocate(2, friction);
        solver.Solve();
        EXPECT_FLOAT_EQ(solver.GetLambda(0), 10.0f);
        EXPECT_FLOAT_EQ(*solver.GetHi(1), 5.0f);
        EXPECT_FLOAT_EQ(*solver.GetLo(1), -5.0f);
        EXPECT_FLOAT_EQ(solver.GetLambda(1), -5.0f);  // sliding right: friction pushes left, capped
        EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[0], -5.0f);
    }
}

TEST_F(SolverTest, MixingIsDividedByTheStep) {
    Allocate(1);
    *solver.GetCfm(0) = 0.5f;
    solver.Solve();
    // d = J M^-1 J^T + cfm / h = 1 + 25; the stored value is (cfm / h) / d.
    EXPECT_FLOAT_EQ(solver.GetInverseDiagonal(0), 25.0f / 26.0f);
}

TEST_F(SolverTest, WarmStartKeepsNineTenthsOfTheLastMultipliers) {
    Allocate(1);
    solver.Solve();
    ASSERT_FLOAT_EQ(solver.GetLambda(0), 10.0f);

    solver.SetIterations(0);
    Allocate(1);  // the same rows: the arrays are not rebuilt
    solver.Solve();
    EXPECT_EQ(solver.GetLambda(0), 0.0f);

    solver.SetIterations(75);
    Allocate(1);
    solver.Solve();
    solver.SetWarmStart(true);
    solver.SetIterations(0);
    Allocate(1);
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetLambda(0), 9.0f);
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[1], 9.0f);

    // Growing the arrays drops the old multipliers.
    Allocate(2);
    solver.Solve();
    EXPECT_EQ(solver.GetLambda(0), 0.0f);
}

TEST_F(SolverTest, NoRowsLeavesAccumulatorsAtZero) {
    Allocate(1);
    solver.Solve();
    solver.Allocate(0, 2);
    solver.Solve();
    EXPECT_EQ(solver.GetLambda(0), 10.0f);  // untouched
    for (unsigned k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(solver.GetAccumulator(k)[i], 0.0f);
}

TEST_F(SolverTest, ZeroStepStaysFinite) {
    Globals::simulationStep = 0.0f;
    Globals::simulationInverseStep = 0.0f;
    body->SetVelocity(Math::Vector2D(0.0f, -3.0f));
    Allocate(2);
    *solver.GetCfm(0) = 0.5f;
    solver.Solve();
    for (unsigned row = 0; row < 2; ++row) EXPECT_TRUE(std::isfinite(solver.GetLambda(row)));
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[1], 10.0f);  // gravity alone remains to cancel
}

TEST_F(SolverTest, RowWithoutInverseMassKeepsZero) {
    solver.Allocate(1, 2);
    solver.GetRowRecord(0)->body1 = ground;
    solver.GetRowRecord(0)->body2 = ground;
    solver.GetJacobian(0)[1] = 1.0f;
    *solver.GetRhs(0) = 4.0f;
    *solver.GetLo(0) = -Globals::plusInfinity;
    *solver.GetHi(0) = Globals::plusInfinity;
    ground->SetAccumulator(solver.GetAccumulator(1));
    solver.Solve();
    EXPECT_EQ(solver.GetLambda(0), 0.0f);
    EXPECT_EQ(solver.GetInverseDiagonal(0), 0.0f);
}

TEST_F(SolverTest, PositionModeIgnoresVelocitiesAndForces) {
    body->SetVelocity(Math::Vector2D(0.0f, -7.0f));
    solver.SetPositionMode(true);
    EXPECT_TRUE(Globals::positionMode);
    Allocate(1);
    *solver.GetRhs(0) = 5.0f;  // depth 0.1 over a step of 0.02
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetB(0), 250.0f);
    // The displacement h^2 x accumulator removes the whole depth.
    EXPECT_NEAR(solver.GetAccumulator(0)[1] * 0.02f * 0.02f, 0.1f, 1e-6f);
    solver.SetPositionMode(false);
    EXPECT_FALSE(Globals::positionMode);
}

// The sweeps take the rows in an order of their own, several at once; every multiplier and
// accumulator must still be, bit for bit, what plain Gauss-Seidel over the rows in their order
// gives. The rows mix what that order depends on: a fixed body, runs of rows on one body, rows
// with both ends on one body, friction rows bound by an earlier row and by a later one, and more
// rows than the sweeps take at once.
struct OrderCase {
    const char* name;
    ConstraintSolver::SweepPath path;
    bool chained;  // every row on body 0: each wave one row
};

void ExpectThePlainRowByRowValues(const OrderCase& orderCase) {
    Testing::ResetGlobals();
    Globals::simulationStep = 0.02f;
    Globals::simulationInverseStep = 50.0f;
    constexpr unsigned kBodies = 6, kRows = 41;
    std::vector<BodyHandle> bodies;
    for (unsigned k = 0; k <= kBodies; ++k) {
        const float mass = k == kBodies ? 0.0f : 1.0f + 0.5f * static_cast<float>(k);  // the last is fixed
        bodies.emplace_back(LUD_NEW RigidBody(MassProperties(mass, mass * 0.3f, Math::Point2D()), 0, nullptr, nullptr,
                                              nullptr));
        bodies.back()->SetVelocity(Math::Vector2D(0.3f * static_cast<float>(k), -1.0f));
        bodies.back()->SetForceAndTorque(Math::Vector2D(0.0f, -10.0f * mass), 0.1f * static_cast<float>(k));
    }
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;  // [0, 1)
    };
    ConstraintSolver solver;
    solver.SetIterations(20);
    solver.SetRelaxation(1.3f);
    solver.SetSweepPath(orderCase.path);
    solver.Allocate(kRows, kBodies + 1);
    for (unsigned k = 0; k <= kBodies; ++k) bodies[k]->SetAccumulator(solver.GetAccumulator(k));
    std::vector<float> B(kRows * 6), lo(kRows), hi(kRows);
    std::vector<unsigned> first(kRows), second(kRows);
    for (unsigned i = 0; i < kRows; ++i) {
        first[i] = orderCase.chained || i < 8 ? 0 : static_cast<unsigned>(next() * kBodies);  // a run on body 0
        second[i] = i % 5 == 0 ? kBodies : i % 7 == 0 ? first[i] : static_cast<unsigned>(next() * (kBodies + 1));
        ConstraintRow& row = *solver.GetRowRecord(i);
        row.body1 = bodies[first[i]];
        row.body2 = bodies[second[i]];
        for (int c = 0; c < 6; ++c) solver.GetJacobian(i)[c] = 2.0f * next() - 1.0f;
        *solver.GetRhs(i) = next() - 0.5f;
        *solver.GetCfm(i) = i % 3 == 0 ? 0.01f : 0.0f;
        *solver.GetLo(i) = i % 4 == 0 ? -Globals::plusInfinity : 0.0f;
        *solver.GetHi(i) = Globals::plusInfinity;
        if (i % 3 == 1) {  // bound by the row before, or by one well after
            row.frictionIndex = static_cast<int>(i % 2 ? i - 1 : std::min(i + 9, kRows - 1));
            row.frictionCoefficient = 0.5f;
        }
        const MassProperties& m1 = row.body1->GetMassProperties();
        const MassProperties& m2 = row.body2->GetMassProperties();
        const float* J = solver.GetJacobian(i);
        const float inverse[6] = {m1.GetInverseMass(), m1.GetInverseMass(), m1.GetInverseInertia(),
                                  m2.GetInverseMass(), m2.GetInverseMass(), m2.GetInverseInertia()};
        for (int c = 0; c < 6; ++c) B[i * 6 + c] = J[c] * inverse[c];
        lo[i] = *solver.GetLo(i);
        hi[i] = *solver.GetHi(i);
    }
    solver.Solve();

    // Row by row, from the values the solve prepared (the scaled Jacobian, b and mixing term).
    std::vector<float> lambda(kRows, 0.0f), accumulators((kBodies + 1) * 3, 0.0f);
    for (int sweep = 0; sweep < 20; ++sweep) {
        for (unsigned i = 0; i < kRows; ++i) {
            const float* J = solver.GetJacobian(i);
            const float* b = &B[i * 6];
            float* a1 = &accumulators[first[i] * 3];
            float* a2 = &accumulators[second[i] * 3];
            const bool movable1 = b[0] != 0.0f || b[1] != 0.0f || b[2] != 0.0f;
            const bool movable2 = b[3] != 0.0f || b[4] != 0.0f || b[5] != 0.0f;
            float delta = solver.GetB(i) - lambda[i] * solver.GetInverseDiagonal(i);
            if (movable1) delta = delta - (J[0] * a1[0] + J[1] * a1[1] + J[2] * a1[2]);
            if (movable2) delta = delta - (J[3] * a2[0] + J[4] * a2[1] + J[5] * a2[2]);
            const ConstraintRow& row = *solver.GetRowRecord(i);
            if (row.frictionIndex >= 0) {
                hi[i] = lambda[row.frictionIndex] * row.frictionCoefficient;
                lo[i] = -hi[i];
            }
            const float candidate = lambda[i] + delta;
            if (candidate < lo[i] || candidate > hi[i]) {
                const float bound = candidate < lo[i] ? lo[i] : hi[i];
                delta = bound - lambda[i];
                lambda[i] = bound;
            } else {
                lambda[i] = candidate;
            }
            for (int c = 0; c < 3; ++c) {
                if (movable1) a1[c] += delta * b[c];
            }
            for (int c = 0; c < 3; ++c) {
                if (movable2) a2[c] += delta * b[3 + c];
            }
        }
    }
    for (unsigned i = 0; i < kRows; ++i) {
        EXPECT_EQ(solver.GetLambda(i), lambda[i]) << "row " << i;
        EXPECT_EQ(*solver.GetLo(i), lo[i]) << "row " << i;
        EXPECT_EQ(*solver.GetHi(i), hi[i]) << "row " << i;
    }
    for (unsigned k = 0; k <= kBodies; ++k)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(solver.GetAccumulator(k)[c], accumulators[k * 3 + c]) << "body " << k;
    for (auto& body : bodies) body->SetAccumulator(nullptr);
    Testing::ResetGlobals();
}

TEST(SolverOrderTest, SweepsGiveThePlainRowByRowValues) {
    using Path = ConstraintSolver::SweepPath;
    const OrderCase cases[] = {
        {"rows over several bodies, as chosen", Path::Chosen, false},
        {"rows over several bodies, row by row", Path::Rows, false},
        {"rows over several bodies, four at once", Path::Groups, false},
        {"rows chained on one body, as chosen", Path::Chosen, true},
        {"rows chained on one body, four at once", Path::Groups, true},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectThePlainRowByRowValues(c);
    }
}

}  // namespace
}  // namespace Physics2D
