#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace Physics2D
