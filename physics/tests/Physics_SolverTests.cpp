#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <utility>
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

    void Solve(ConstraintSolver::Pass pass = ConstraintSolver::Pass::Velocities) { solver.Solve(pass, inverseStep); }

    ConstraintSolver solver;
    float inverseStep = 50.0f;  // a step of 0.02
    BodyHandle body, ground;
};

TEST_F(SolverTest, RestingContactCancelsGravityInTheFirstSweep) {
    solver.SetIterations(1);
    Allocate(1);
    Solve();
    EXPECT_FLOAT_EQ(solver.GetB(0), 10.0f);               // b = 10 before scaling by 1 / d
    EXPECT_FLOAT_EQ(solver.GetInverseDiagonal(0), 0.0f);  // no mixing: cfm x (1 / d)
    EXPECT_FLOAT_EQ(solver.GetLambda(0), 10.0f);
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[0], 0.0f);
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[1], 10.0f);
    EXPECT_EQ(solver.GetAccumulator(1)[1], 0.0f);  // the ground takes nothing

    solver.SetIterations(150);
    Allocate(1);
    Solve();
    EXPECT_FLOAT_EQ(solver.GetLambda(0), 10.0f);
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[1], 10.0f);
}

TEST_F(SolverTest, FrictionRowIsBoundByTheNormalMultiplier) {
    for (float friction : {0.5f, -0.5f}) {
        body->SetVelocity(Math::Vector2D(10.0f, 0.0f));
        Allocate(2, friction);
        Solve();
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
    Solve();
    // d = J M^-1 J^T + cfm / h = 1 + 25; the stored value is (cfm / h) / d.
    EXPECT_FLOAT_EQ(solver.GetInverseDiagonal(0), 25.0f / 26.0f);
}

TEST_F(SolverTest, WarmStartKeepsNineTenthsOfTheLastMultipliers) {
    Allocate(1);
    Solve();
    ASSERT_FLOAT_EQ(solver.GetLambda(0), 10.0f);

    solver.SetIterations(0);
    Allocate(1);  // the same rows: the arrays are not rebuilt
    Solve();
    EXPECT_EQ(solver.GetLambda(0), 0.0f);

    solver.SetIterations(75);
    Allocate(1);
    Solve();
    solver.SetWarmStart(true);
    solver.SetIterations(0);
    Allocate(1);
    Solve();
    EXPECT_FLOAT_EQ(solver.GetLambda(0), 9.0f);
    EXPECT_FLOAT_EQ(solver.GetAccumulator(0)[1], 9.0f);

    // Growing the arrays drops the old multipliers.
    Allocate(2);
    Solve();
    EXPECT_EQ(solver.GetLambda(0), 0.0f);
}

TEST_F(SolverTest, NoRowsLeavesAccumulatorsAtZero) {
    Allocate(1);
    Solve();
    solver.Allocate(0, 2);
    Solve();
    EXPECT_EQ(solver.GetLambda(0), 10.0f);  // untouched
    for (unsigned k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(solver.GetAccumulator(k)[i], 0.0f);
}

TEST_F(SolverTest, ZeroStepStaysFinite) {
    inverseStep = 0.0f;
    body->SetVelocity(Math::Vector2D(0.0f, -3.0f));
    Allocate(2);
    *solver.GetCfm(0) = 0.5f;
    Solve();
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
    Solve();
    EXPECT_EQ(solver.GetLambda(0), 0.0f);
    EXPECT_EQ(solver.GetInverseDiagonal(0), 0.0f);
}

TEST_F(SolverTest, PositionPassIgnoresVelocitiesAndForces) {
    body->SetVelocity(Math::Vector2D(0.0f, -7.0f));
    Allocate(1);
    *solver.GetRhs(0) = 5.0f;  // depth 0.1 over a step of 0.02
    Solve(ConstraintSolver::Pass::Positions);
    EXPECT_FLOAT_EQ(solver.GetB(0), 250.0f);
    // The displacement h^2 x accumulator removes the whole depth.
    EXPECT_NEAR(solver.GetAccumulator(0)[1] * 0.02f * 0.02f, 0.1f, 1e-6f);
}

// ---- Sweep paths ----
//
// The sweeps take the rows in an order of their own, several rows or contact units at once; every
// multiplier, bound and accumulator must still be, bit for bit, what plain Gauss-Seidel over the
// rows in their order gives. Each scene below mixes what that order and the grouping depend on,
// and runs through every path.

constexpr float kInfinity = 3.4028235e38f;

struct SceneRow {
    unsigned body1, body2;
    float J[6];
    float rhs, cfm, lo, hi;
    int frictionIndex;
    float frictionCoefficient;
};

// Bodies 0 to movable - 1 (of growing mass), then `fixed` bodies of no mass; row records by hand.
struct Scene {
    unsigned movable = 8, fixed = 1;
    std::vector<SceneRow> rows;
    unsigned iterations = 20;
    bool warmStart = false;
    // Body `inertiaOnly`, when set, has no inverse mass but an inverse inertia.
    int inertiaOnly = -1;
    bool positionPass = false;

    unsigned Static() const { return movable; }
    unsigned Bodies() const { return movable + fixed; }
};

class Random {
public:
    float Next() {  // [-1, 1)
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<float>(m_seed >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t m_seed = 12345;
};

// A contact's two rows: the normal row (bounded below by 0) and its friction row, bound by it.
void AddContact(Scene& scene, Random& random, unsigned body1, unsigned body2, float friction = 0.5f) {
    const float nx = random.Next(), ny = 1.0f + 0.5f * random.Next();
    const float r1x = random.Next(), r1y = random.Next(), r2x = random.Next(), r2y = random.Next();
    const int normal = static_cast<int>(scene.rows.size());
    scene.rows.push_back({body1, body2, {nx, ny, r1x * ny - r1y * nx, -nx, -ny, -(r2x * ny - r2y * nx)},
                          0.5f * random.Next(), 0.0f, 0.0f, kInfinity, -1, 0.0f});
    const float tx = -ny, ty = nx;
    scene.rows.push_back({body1, body2, {tx, ty, r1x * ty - r1y * tx, -tx, -ty, -(r2x * ty - r2y * tx)}, 0.0f, 0.0f,
                          -friction, friction, normal, std::fabs(friction)});
}

// A joint's row: unbounded, bound by no other row.
void AddJointRow(Scene& scene, Random& random, unsigned body1, unsigned body2, float cfm = 0.0f) {
    SceneRow row{body1, body2, {}, 0.3f * random.Next(), cfm, -kInfinity, kInfinity, -1, 0.0f};
    for (float& j : row.J) j = random.Next();
    scene.rows.push_back(row);
}

// Sixty contacts over 24 bodies, contact i on the bodies `bodiesOf(i)` gives (the fixed body is
// scene.Static()).
template <class BodiesOf>
Scene SixtyContacts(BodiesOf bodiesOf) {
    Scene scene;
    scene.movable = 24;
    Random random;
    for (unsigned i = 0; i < 60; ++i) {
        const auto [body1, body2] = bodiesOf(i, scene.Static());
        AddContact(scene, random, body1, body2);
    }
    return scene;
}

// Contacts over 24 bodies, more of them to a wave than the widest sweep takes, some against the
// fixed body on either side.
Scene ManyContacts() {
    return SixtyContacts([](unsigned i, unsigned fixed) -> std::pair<unsigned, unsigned> {
        const unsigned a = i % 24, b = (i * 7 + 5) % 24;
        if (i % 5 == 0) return {a, fixed};
        if (i % 7 == 0) return {fixed, a};
        return {a, b == a ? (a + 1) % 24 : b};
    });
}

// As ManyContacts, as many rows on other pairs of bodies: other waves, other groups.
Scene ManyContactsElsewhere() {
    return SixtyContacts([](unsigned i, unsigned fixed) -> std::pair<unsigned, unsigned> {
        const unsigned a = (i * 5 + 1) % 24, b = (i * 11 + 3) % 24;
        if (i % 6 == 0) return {a, fixed};
        return {a, b == a ? (a + 2) % 24 : b};
    });
}

// Waves far wider than a group (the first holds fifty contacts), a joint row between them: their
// last groups are topped up rather than the units packed anew.
Scene WideWaves() {
    Scene scene;
    scene.movable = 100;
    Random random;
    for (unsigned i = 0; i < 50; ++i) AddContact(scene, random, i, i + 50);
    for (unsigned i = 0; i < 45; ++i) AddContact(scene, random, i, i % 3 == 0 ? scene.Static() : i + 51);
    AddJointRow(scene, random, 3, 60);
    for (unsigned i = 0; i < 40; ++i) AddContact(scene, random, 2 * i + 1, 2 * i + 2);
    return scene;
}

// Every contact on body 0: each wave holds one unit, the other lanes empty.
Scene ChainOnOneBody() {
    Scene scene;
    Random random;
    for (unsigned i = 0; i < 12; ++i) AddContact(scene, random, 0, i % 3 == 0 ? scene.Static() : 1 + i % 4);
    return scene;
}

// Three contacts on bodies of their own: one wave, fewer units than lanes.
Scene FewerUnitsThanLanes() {
    Scene scene;
    Random random;
    AddContact(scene, random, 0, 1);
    AddContact(scene, random, 2, scene.Static());
    AddContact(scene, random, 3, 4, -0.8f);
    return scene;
}

// Nine contacts on bodies of their own, so that the last group of the first wave is not full, then
// contacts on their bodies: those on the bodies of the last group's contact must wait for it, the
// others may join it, and the contacts after those still follow them.
Scene LastGroupOfAWaveNotFull() {
    Scene scene;
    scene.movable = 22;
    Random random;
    for (unsigned i = 0; i < 9; ++i) AddContact(scene, random, 2 * i, 2 * i + 1);
    AddContact(scene, random, 0, 18);
    AddContact(scene, random, 16, 19);
    AddContact(scene, random, 2, scene.Static());
    AddContact(scene, random, 20, 17);
    AddContact(scene, random, 3, 5);
    AddContact(scene, random, 18, 21);
    AddContact(scene, random, 19, 20);
    AddContact(scene, random, 21, 2);
    return scene;
}

// A contact of two points: two contacts on the same two bodies, one after the other.
void AddTwoPointContact(Scene& scene, Random& random, unsigned body1, unsigned body2) {
    AddContact(scene, random, body1, body2);
    AddContact(scene, random, body1, body2, 0.3f);
}

// Two-point contacts, some against the fixed body on either side, among contacts of one point: one
// of three points, two-point contacts chained through a body, contacts on one of a two-point
// contact's bodies only, and contacts on the same bodies that do not follow each other (the bodies
// the other way round, a joint row between them).
Scene TwoPointContacts() {
    Scene scene;
    scene.movable = 12;
    Random random;
    AddTwoPointContact(scene, random, 0, 1);
    AddContact(scene, random, 2, 3);
    AddTwoPointContact(scene, random, 4, scene.Static());
    AddTwoPointContact(scene, random, scene.Static(), 5);
    AddTwoPointContact(scene, random, 6, 7);
    AddContact(scene, random, 6, 7);
    AddContact(scene, random, 1, 3);
    AddTwoPointContact(scene, random, 1, 2);
    AddContact(scene, random, 8, 9);
    AddContact(scene, random, 9, 8);
    AddContact(scene, random, 10, 11);
    AddJointRow(scene, random, 0, 5);
    AddContact(scene, random, 10, 11);
    AddTwoPointContact(scene, random, 7, 0);
    AddTwoPointContact(scene, random, 1, 2);
    return scene;
}

// Eleven two-point contacts and a contact of one point on bodies of their own, more than a group
// of either width takes, then contacts of either kind on their bodies: some on the bodies of the
// last of them, some on others only, and contacts after those that must still follow them.
Scene LastGroupOfTwoPointContactsNotFull() {
    Scene scene;
    scene.movable = 24;
    Random random;
    for (unsigned i = 0; i < 11; ++i) AddTwoPointContact(scene, random, 2 * i, 2 * i + 1);
    AddContact(scene, random, 22, 23);
    AddTwoPointContact(scene, random, 0, 2);
    AddContact(scene, random, 1, 3);
    AddTwoPointContact(scene, random, 16, 4);
    AddContact(scene, random, 5, scene.Static());
    AddTwoPointContact(scene, random, 23, 6);
    AddTwoPointContact(scene, random, 0, 2);
    AddContact(scene, random, 3, 16);
    return scene;
}

// Two-point contacts whose rows are infinite or not a number, beside contacts of one point whose
// values are too, then contacts on the bodies those values reach.
Scene NonFiniteTwoPointContacts() {
    Scene scene;
    Random random;
    AddTwoPointContact(scene, random, 0, scene.Static());
    scene.rows[scene.rows.size() - 4].rhs = std::numeric_limits<float>::infinity();
    AddContact(scene, random, 1, 2);
    scene.rows[scene.rows.size() - 2].J[1] = std::numeric_limits<float>::quiet_NaN();
    AddTwoPointContact(scene, random, 3, 4);
    scene.rows[scene.rows.size() - 2].J[0] = std::numeric_limits<float>::quiet_NaN();
    AddContact(scene, random, 5, scene.Static());
    scene.rows[scene.rows.size() - 2].rhs = std::numeric_limits<float>::infinity();
    AddTwoPointContact(scene, random, 6, 7);
    AddTwoPointContact(scene, random, 5, 6);
    AddContact(scene, random, 2, 7);
    return scene;
}

// Joint rows without friction between contacts, on bodies the contacts share and on others.
Scene JointsAmongContacts() {
    Scene scene;
    Random random;
    for (unsigned i = 0; i < 10; ++i) {
        AddContact(scene, random, i % 6, 6);
        AddJointRow(scene, random, i % 6, (i + 1) % 6, i % 3 == 0 ? 0.01f : 0.0f);
        if (i % 4 == 0) AddJointRow(scene, random, 7, scene.Static());
    }
    return scene;
}

// Pairs of rows that look like contacts but cannot be swept as one: a third row reads the normal
// row's multiplier, a friction row bound by a row elsewhere, a contact with both ends on one body,
// and a body that moves in the friction row only (no inverse mass, a contact through its centre).
Scene RowsThatAreNoUnits() {
    Scene scene;
    scene.inertiaOnly = 5;
    Random random;
    AddContact(scene, random, 0, 1);
    AddJointRow(scene, random, 2, 3);
    scene.rows.back().frictionIndex = 0;  // reads the first contact's normal row
    scene.rows.back().frictionCoefficient = 0.25f;
    scene.rows.back().lo = scene.rows.back().hi = 0.0f;
    AddContact(scene, random, 2, 3);
    scene.rows.back().frictionIndex = 1;  // the friction row bound by another contact's
    AddContact(scene, random, 4, 4);
    scene.rows[scene.rows.size() - 2].rhs = 1.0f;  // pushing, so that its rows move body 4
    AddContact(scene, random, 5, scene.Static());
    scene.rows[scene.rows.size() - 2].J[2] = 0.0f;  // the normal row through body 5's centre
    AddContact(scene, random, 6, 7);
    AddContact(scene, random, 1, 6);
    return scene;
}

// Contacts whose normal rows a third row reads as its bound, and no row their friction rows: a later
// row reads the first contact's, an earlier row the second's. Neither pair may go as a unit, whose
// multipliers stay in its group for the whole solve: the third row would read a stale bound.
Scene NormalRowsReadByAThirdRow() {
    Scene scene;
    Random random;
    const auto readsRow = [&scene](int row) {
        scene.rows.back().frictionIndex = row;
        scene.rows.back().frictionCoefficient = 0.25f;
        scene.rows.back().lo = scene.rows.back().hi = 0.0f;
    };
    AddContact(scene, random, 0, 1);
    scene.rows[0].rhs = 1.0f;  // pushing, so that the multiplier the third row reads is not 0
    AddJointRow(scene, random, 2, 3);
    readsRow(0);
    AddJointRow(scene, random, 4, 5);
    readsRow(4);
    AddContact(scene, random, 6, 7);
    scene.rows[4].rhs = 1.0f;
    AddContact(scene, random, 1, 6);
    return scene;
}

// Contacts whose friction rows a third row reads as its bound: a later row reads the first
// contact's, an earlier row the second's. Neither may go as a unit, whose multipliers stay in its
// group for the whole solve: the third row would read a stale bound.
Scene FrictionRowsReadByAThirdRow() {
    Scene scene;
    Random random;
    const auto readsRow = [&scene](int row) {
        scene.rows.back().frictionIndex = row;
        scene.rows.back().frictionCoefficient = 0.25f;
        scene.rows.back().lo = scene.rows.back().hi = 0.0f;
    };
    AddContact(scene, random, 0, 1);
    scene.rows[0].rhs = 1.0f;  // pushing, so that the friction row the third row reads is bound by more than 0
    AddJointRow(scene, random, 2, 3);
    readsRow(1);
    AddJointRow(scene, random, 4, 5);
    readsRow(5);
    AddContact(scene, random, 6, 7);
    scene.rows[4].rhs = 1.0f;
    AddContact(scene, random, 1, 6);
    return scene;
}

// Rows that move a body of no inverse mass by its turn alone, on either side: two joint rows, two
// contacts and a joint row against the fixed body. Its B values are 0 but for the turn, which alone
// makes it a body the rows move. Then two contacts through its centre with bodies that move, one on
// either side: their normal rows do not move it, their friction rows (bound by a multiplier not 0)
// do, so neither contact is a unit.
Scene RowsTurningABodyAlone() {
    Scene scene;
    scene.inertiaOnly = 2;
    Random random;
    AddJointRow(scene, random, 2, 0);
    AddJointRow(scene, random, 1, 2);
    AddContact(scene, random, 2, 3);
    AddContact(scene, random, 4, 2);
    AddJointRow(scene, random, 2, scene.Static());
    AddContact(scene, random, 2, 5);
    scene.rows[scene.rows.size() - 2].J[2] = 0.0f;
    AddContact(scene, random, 6, 2);
    scene.rows[scene.rows.size() - 2].J[5] = 0.0f;
    return scene;
}

// Contacts on a movable body and the fixed one, the fixed body on either side, whose normal rows
// have no upper bound and are pushed without one: the normal row's step stays infinite through the
// projection, and the friction row's sum over the movable body is infinite of one sign. The fixed
// body's share of the step must stay out of its lane's copy of the zero accumulator, since infinity
// times its +0 values is not a number, which the friction row would read. One sweep: the next turns
// every value of the contact not a number either way.
Scene InfiniteStepsBesideTheFixedBody() {
    Scene scene;
    scene.iterations = 1;
    const float infinity = std::numeric_limits<float>::infinity();
    for (const bool fixedFirst : {false, true}) {
        const unsigned movable = fixedFirst ? 1 : 0;
        const auto sides = [fixedFirst](float x, float y, float turn) {
            return fixedFirst ? std::array<float, 6>{-x, -y, -turn, x, y, turn} : std::array<float, 6>{x, y, turn, -x, -y, -turn};
        };
        const std::array<float, 6> normal = sides(0.6f, 0.8f, 0.3f), tangent = sides(0.8f, 0.6f, 0.2f);
        const int normalRow = static_cast<int>(scene.rows.size());
        SceneRow row{fixedFirst ? scene.Static() : movable, fixedFirst ? movable : scene.Static(), {}, infinity, 0.0f,
                     0.0f, infinity, -1, 0.0f};
        std::copy(normal.begin(), normal.end(), row.J);
        scene.rows.push_back(row);
        row.rhs = 0.0f;
        row.lo = -0.5f;
        row.hi = 0.5f;
        row.frictionIndex = normalRow;
        row.frictionCoefficient = 0.5f;
        std::copy(tangent.begin(), tangent.end(), row.J);
        scene.rows.push_back(row);
    }
    return scene;
}

// A contact whose rows are infinite and one that is not a number, in a wave with contacts on the
// fixed body: their values spread to no other row's.
Scene NonFiniteRows() {
    Scene scene = FewerUnitsThanLanes();
    Random random;
    AddContact(scene, random, 5, scene.Static());
    scene.rows[scene.rows.size() - 2].rhs = std::numeric_limits<float>::infinity();
    AddContact(scene, random, 6, scene.Static());
    scene.rows[scene.rows.size() - 2].J[1] = std::numeric_limits<float>::quiet_NaN();
    AddContact(scene, random, 7, scene.Static());
    return scene;
}

// Sixteen contacts against the fixed body whose rows are infinite: every lane of every group of
// their waves has a change that is infinite or not a number, times the fixed body's +0 values.
Scene InfiniteContactsOnTheFixedBody() {
    Scene scene;
    scene.movable = 16;
    Random random;
    for (unsigned i = 0; i < 16; ++i) {
        AddContact(scene, random, i, scene.Static());
        scene.rows[scene.rows.size() - 2].rhs = std::numeric_limits<float>::infinity();
    }
    return scene;
}

// Contacts whose bounds are the wrong way round: a normal row's lower bound above its upper one,
// and a friction coefficient below 0 (the lower bound tested first decides).
Scene InvertedBounds() {
    Scene scene = FewerUnitsThanLanes();
    Random random;
    AddContact(scene, random, 5, 6);
    scene.rows[scene.rows.size() - 2].lo = 50.0f;
    scene.rows[scene.rows.size() - 2].hi = -50.0f;
    AddContact(scene, random, 7, scene.Static());
    scene.rows[scene.rows.size() - 2].rhs = 1.0f;  // pushing, so that the friction row's bounds are not 0
    scene.rows.back().frictionCoefficient = -0.5f;
    return scene;
}

// Rows at random over the bodies: runs of rows on one body, rows with both ends on one body,
// friction rows bound by an earlier row and by a later one.
Scene RandomRows() {
    Scene scene;
    scene.movable = 6;
    Random random;
    const auto index = [&random](unsigned n) { return static_cast<unsigned>((random.Next() + 1.0f) * 0.5f * n); };
    for (unsigned i = 0; i < 41; ++i) {
        const unsigned first = i < 8 ? 0 : index(scene.movable);
        const unsigned second = i % 5 == 0 ? scene.Static() : i % 7 == 0 ? first : index(scene.movable + 1);
        SceneRow row{first, second, {}, 0.5f * random.Next(), i % 3 == 0 ? 0.01f : 0.0f,
                     i % 4 == 0 ? -kInfinity : 0.0f, kInfinity, -1, 0.0f};
        for (float& j : row.J) j = random.Next();
        if (i % 3 == 1) {  // bound by the row before, or by one well after
            row.frictionIndex = static_cast<int>(i % 2 ? i - 1 : std::min(i + 9, 40u));
            row.frictionCoefficient = 0.5f;
        }
        scene.rows.push_back(row);
    }
    return scene;
}

// A wave of 3 x width + 1 contacts on bodies of their own, too wide for its units to be packed anew:
// its last group, of one contact, is topped up from the next wave. Of that wave, `width` contacts
// are against the fixed body, on either side, and all but the last of them fill the group's lanes;
// the second contact of the wave is on the last group's bodies, and waits with the one left over.
Scene ToppedUpGroup(unsigned width) {
    Scene scene;
    const unsigned wide = 3 * width + 1;
    scene.movable = 2 * wide;
    Random random;
    for (unsigned i = 0; i < wide; ++i) AddContact(scene, random, 2 * i, 2 * i + 1);
    for (unsigned i = 0; i < width; ++i) {
        if (i % 2 == 0) AddContact(scene, random, 2 * i, scene.Static());
        else AddContact(scene, random, scene.Static(), 2 * i);
        if (i == 0) AddContact(scene, random, 2 * wide - 1, scene.Static());
    }
    return scene;
}

// A contact of body `body` against the fixed body, on the fixed body's first side or its second: the
// normal row along `normal` and the friction row along `tangent` (x, y and turn on the movable side;
// the fixed side takes x and y negated and the turns `fixedTurn`).
using Direction = std::array<float, 3>;
void AddContactOnTheFixedBody(Scene& scene, unsigned body, bool fixedFirst, float rhs, const Direction& normal,
                              const Direction& tangent, const std::array<float, 2>& fixedTurn) {
    const int normalRow = static_cast<int>(scene.rows.size());
    for (int row = 0; row < 2; ++row) {
        const Direction& d = row == 0 ? normal : tangent;
        SceneRow r = row == 0 ? SceneRow{0, 0, {}, rhs, 0.0f, 0.0f, kInfinity, -1, 0.0f}
                              : SceneRow{0, 0, {}, 0.0f, 0.0f, -0.5f, 0.5f, normalRow, 0.5f};
        const std::array<float, 3> moving = d, fixed = {-d[0], -d[1], fixedTurn[row]};
        std::copy(moving.begin(), moving.end(), r.J + (fixedFirst ? 3 : 0));
        std::copy(fixed.begin(), fixed.end(), r.J + (fixedFirst ? 0 : 3));
        r.body1 = fixedFirst ? scene.Static() : body;
        r.body2 = fixedFirst ? body : scene.Static();
        scene.rows.push_back(r);
    }
}

// Two full groups of contacts on bodies of their own, each ending in a contact against the fixed
// body (on its second side in the first group, on its first side in the second). With `infinite`,
// those two are pushed to infinite steps without an upper bound, over one sweep (the next turns all
// their values not a number either way): in the last lane only the fixed side's mask keeps the
// infinity out of the friction row.
Scene FullGroupsEndingOnTheFixedBody(unsigned width, bool infinite) {
    Scene scene;
    scene.movable = 4 * width;
    if (infinite) scene.iterations = 1;
    Random random;
    for (unsigned group = 0; group < 2; ++group) {
        for (unsigned lane = 0; lane + 1 < width; ++lane) {
            const unsigned body = 2 * (group * width + lane);
            AddContact(scene, random, body, body + 1);
        }
        // Directions of one sign: the friction row's sum over the movable body is infinite, not
        // not a number, after the normal row's infinite step.
        const float infinity = std::numeric_limits<float>::infinity();
        AddContactOnTheFixedBody(scene, 2 * (group * width + width - 1), group == 1, infinite ? infinity : 0.5f,
                                 {0.6f, 0.8f, 0.3f}, {0.8f, 0.6f, 0.2f}, {-0.3f, -0.2f});
        if (infinite) scene.rows[scene.rows.size() - 2].hi = infinity;
    }
    return scene;
}

// A full group of contacts against the fixed body, on either side, each with one Jacobian value of
// the fixed side 3e38: finite as given, infinite once scaled by the inverse diagonal (1.3 times the
// movable body's mass, as the rows do not turn it), while the fixed body's B values stay 0 and its
// terms are skipped. The normal row overflows in even lanes, the friction row in odd ones; in the
// velocity pass the turn (the fixed body's velocity times a huge x or y would make the row's
// right-hand side infinite), in the position pass x, y and the turn in turn. After them a full
// group of joint rows against the fixed body pushed to infinite steps: their sweeps leave
// not-a-number where the row groups' lanes of fixed bodies write, ahead of the contacts' next sweep.
Scene NonFiniteJacobianBesideTheFixedBody(unsigned width, bool positionPass = false) {
    Scene scene;
    scene.movable = 2 * width;
    scene.positionPass = positionPass;
    for (unsigned lane = 0; lane < width; ++lane) {
        const bool fixedFirst = lane % 3 == 0;
        AddContactOnTheFixedBody(scene, lane, fixedFirst, 0.5f, {0.6f, 0.8f, 0.0f}, {0.8f, -0.6f, 0.0f},
                                 {0.25f, -0.5f});
        const std::size_t row = scene.rows.size() - 2 + lane % 2;
        const unsigned value = (fixedFirst ? 0 : 3) + (positionPass ? (lane / 2) % 3 : 2);
        scene.rows[row].J[value] = lane % 4 < 2 ? 3e38f : -3e38f;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    for (unsigned lane = 0; lane < width; ++lane)
        scene.rows.push_back({width + lane, scene.Static(), {0.6f, 0.8f, 0.0f, 1.0f, 1.0f, 1.0f}, infinity, 0.0f,
                              -infinity, infinity, -1, 0.0f});
    return scene;
}

// What a solve leaves, as bits.
struct Outcome {
    std::vector<uint32_t> lambda, lo, hi, accumulators;
};

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// The solve of the scene's rows with the given path; warm started, the second of two solves.
class SceneSolve {
public:
    // With `earlier`, the same solver first solves that scene's rows on bodies of its own.
    SceneSolve(const Scene& scene, ConstraintSolver::SweepPath path,
               ConstraintSolver::Backend backend = ConstraintSolver::Backend::Chosen, const Scene* earlier = nullptr)
        : m_scene(scene) {
        Testing::ResetGlobals();
        Globals::simulationStep = 0.02f;
        Globals::simulationInverseStep = 50.0f;
        m_bodies = MakeBodies(scene);
        m_solver.SetIterations(scene.iterations);
        m_solver.SetRelaxation(1.3f);
        m_solver.SetSweepPath(path);
        m_solver.SetBackend(backend);
        if (earlier) {
            const std::vector<BodyHandle> bodies = MakeBodies(*earlier);
            Load(*earlier, bodies);
            m_solver.Solve(PassOf(*earlier), Globals::simulationInverseStep);
            for (const BodyHandle& body : bodies) body->SetAccumulator(nullptr);
        }
        for (int pass = scene.warmStart ? 0 : 1; pass < 2; ++pass) {
            m_solver.SetWarmStart(scene.warmStart && pass == 1);
            Load(scene, m_bodies);
            m_initialLambda.clear();
            for (unsigned i = 0; i < scene.rows.size(); ++i)
                m_initialLambda.push_back(m_solver.GetWarmStart() ? ConstraintSolver::kWarmStartFactor * m_solver.GetLambda(i) : 0.0f);
            m_solver.Solve(PassOf(scene), Globals::simulationInverseStep);
        }
    }
    ~SceneSolve() {
        for (auto& body : m_bodies) body->SetAccumulator(nullptr);
        Testing::ResetGlobals();
    }

    ConstraintSolver::Backend Backend() const { return m_solver.GetBackend(); }
    static ConstraintSolver::Pass PassOf(const Scene& scene) {
        return scene.positionPass ? ConstraintSolver::Pass::Positions : ConstraintSolver::Pass::Velocities;
    }

    Outcome Result() {
        Outcome out;
        for (unsigned i = 0; i < m_scene.rows.size(); ++i) {
            out.lambda.push_back(Bits(m_solver.GetLambda(i)));
            out.lo.push_back(Bits(*m_solver.GetLo(i)));
            out.hi.push_back(Bits(*m_solver.GetHi(i)));
        }
        for (unsigned k = 0; k < m_scene.Bodies(); ++k)
            for (int c = 0; c < 3; ++c) out.accumulators.push_back(Bits(m_solver.GetAccumulator(k)[c]));
        return out;
    }

    // Plain Gauss-Seidel row by row in the rows' order, from the values the solve prepared (the
    // scaled Jacobian, b and mixing term) and the multipliers it started from. With `onBoundIsBeyond`,
    // a projection that takes a candidate equal to a bound as beyond it (a fault to be caught); with
    // `candidates`, the candidate of row `watched` in each sweep is appended to them.
    Outcome Plain(bool onBoundIsBeyond = false, int watched = -1, std::vector<float>* candidates = nullptr) {
        const std::vector<SceneRow>& rows = m_scene.rows;
        std::vector<float> B(rows.size() * 6), lo(rows.size()), hi(rows.size());
        std::vector<float> lambda = m_initialLambda, accumulators(m_scene.Bodies() * 3, 0.0f);
        for (unsigned i = 0; i < rows.size(); ++i) {
            const ConstraintRow& record = *m_solver.GetRowRecord(i);
            const MassProperties& m1 = record.body1->GetMassProperties();
            const MassProperties& m2 = record.body2->GetMassProperties();
            const float inverse[6] = {m1.GetInverseMass(), m1.GetInverseMass(), m1.GetInverseInertia(),
                                      m2.GetInverseMass(), m2.GetInverseMass(), m2.GetInverseInertia()};
            for (int c = 0; c < 6; ++c) B[i * 6 + c] = rows[i].J[c] * inverse[c];
            lo[i] = rows[i].lo;
            hi[i] = rows[i].hi;
            for (int c = 0; c < 6; ++c) accumulators[(c < 3 ? rows[i].body1 : rows[i].body2) * 3 + c % 3] += B[i * 6 + c] * lambda[i];
        }
        for (unsigned sweep = 0; sweep < m_scene.iterations; ++sweep)
            for (unsigned i = 0; i < rows.size(); ++i) {
                const float candidate = PlainRow(i, &B[i * 6], lambda, lo[i], hi[i], accumulators, onBoundIsBeyond);
                if (candidates && static_cast<int>(i) == watched) candidates->push_back(candidate);
            }
        Outcome out;
        for (unsigned i = 0; i < rows.size(); ++i) {
            out.lambda.push_back(Bits(lambda[i]));
            out.lo.push_back(Bits(lo[i]));
            out.hi.push_back(Bits(hi[i]));
        }
        for (const float a : accumulators) out.accumulators.push_back(Bits(a));
        return out;
    }

    // What the preparation left of each row, as bits: the scaled Jacobian, b, the mixing term and
    // value, and the multiplier the sweeps start from.
    std::vector<uint32_t> Prepared() {
        std::vector<uint32_t> out;
        for (unsigned i = 0; i < m_scene.rows.size(); ++i) {
            for (int c = 0; c < 6; ++c) out.push_back(Bits(m_solver.GetJacobian(i)[c]));
            out.push_back(Bits(m_solver.GetB(i)));
            out.push_back(Bits(m_solver.GetInverseDiagonal(i)));
            out.push_back(Bits(*m_solver.GetCfm(i)));
            out.push_back(Bits(m_solver.GetLambda(i)));
        }
        return out;
    }

    // The same, each row prepared by itself from the scene's values and its bodies' state.
    std::vector<uint32_t> PlainPrepared() const {
        const float inverseStep = Globals::simulationInverseStep;
        std::vector<uint32_t> out;
        for (unsigned i = 0; i < m_scene.rows.size(); ++i) {
            const SceneRow& row = m_scene.rows[i];
            float u[6] = {}, inverse[6];
            for (int side = 0; side < 2; ++side) {
                const RigidBody& body = *m_bodies[side == 0 ? row.body1 : row.body2];
                const MassProperties& mp = body.GetMassProperties();
                const float im = mp.GetInverseMass(), ii = mp.GetInverseInertia();
                if (!m_scene.positionPass) {
                    u[3 * side] = body.GetVelocity().x * inverseStep + im * body.GetForce().x;
                    u[3 * side + 1] = body.GetVelocity().y * inverseStep + im * body.GetForce().y;
                    u[3 * side + 2] = body.GetAngularVelocityRadians() * inverseStep + ii * body.GetTorque();
                }
                inverse[3 * side] = inverse[3 * side + 1] = im;
                inverse[3 * side + 2] = ii;
            }
            float b = row.rhs * inverseStep, ju = row.J[0] * u[0], d = 0.0f, B[6];
            for (int c = 1; c < 6; ++c) ju = ju + row.J[c] * u[c];
            if (!m_scene.positionPass) b = b - ju;
            const float cfm = row.cfm * inverseStep;
            for (int c = 0; c < 6; ++c) B[c] = row.J[c] * inverse[c];
            d = row.J[0] * B[0];
            for (int c = 1; c < 6; ++c) d = d + row.J[c] * B[c];
            d = d + cfm;
            const float inverseDiagonal = d == 0.0f ? 0.0f : 1.3f / d;
            for (int c = 0; c < 6; ++c) out.push_back(Bits(row.J[c] * inverseDiagonal));
            out.push_back(Bits(b * inverseDiagonal));
            out.push_back(Bits(cfm * inverseDiagonal));
            out.push_back(Bits(cfm));
            out.push_back(Bits(m_initialLambda[i]));
        }
        return out;
    }

private:
    static std::vector<BodyHandle> MakeBodies(const Scene& scene) {
        std::vector<BodyHandle> bodies;
        for (unsigned k = 0; k < scene.Bodies(); ++k) {
            const float mass = k < scene.movable ? 1.0f + 0.5f * static_cast<float>(k) : 0.0f;
            // Of no mass but an inertia: a body's copy of its mass properties works out the inverses
            // from the mass and the inertia anew.
            const bool inertiaOnly = static_cast<int>(k) == scene.inertiaOnly;
            const MassProperties mp(inertiaOnly ? 0.0f : mass, inertiaOnly ? 0.5f : mass * 0.3f, Math::Point2D());
            bodies.emplace_back(LUD_NEW RigidBody(mp, 0, nullptr, nullptr, nullptr));
            if (inertiaOnly && bodies.back()->GetMassProperties().GetInverseMass() != 0.0f)
                ADD_FAILURE() << "body " << k << ", of inertia only, has an inverse mass";
            bodies.back()->SetVelocity(Math::Vector2D(0.3f * static_cast<float>(k), -1.0f));
            bodies.back()->SetForceAndTorque(Math::Vector2D(0.0f, -10.0f * mass), 0.1f * static_cast<float>(k));
        }
        return bodies;
    }

    void Load(const Scene& scene, const std::vector<BodyHandle>& bodies) {
        const std::vector<SceneRow>& rows = scene.rows;
        m_solver.Allocate(static_cast<unsigned>(rows.size()), scene.Bodies());
        for (unsigned k = 0; k < scene.Bodies(); ++k) bodies[k]->SetAccumulator(m_solver.GetAccumulator(k));
        for (unsigned i = 0; i < rows.size(); ++i) {
            ConstraintRow& record = *m_solver.GetRowRecord(i);
            record.body1 = bodies[rows[i].body1];
            record.body2 = bodies[rows[i].body2];
            record.frictionIndex = rows[i].frictionIndex;
            record.frictionCoefficient = rows[i].frictionCoefficient;
            std::copy(rows[i].J, rows[i].J + 6, m_solver.GetJacobian(i));
            *m_solver.GetRhs(i) = rows[i].rhs;
            *m_solver.GetCfm(i) = rows[i].cfm;
            *m_solver.GetLo(i) = rows[i].lo;
            *m_solver.GetHi(i) = rows[i].hi;
        }
    }

    // Returns the candidate the projection took.
    float PlainRow(unsigned i, const float* B, std::vector<float>& lambda, float& lo, float& hi,
                   std::vector<float>& accumulators, bool onBoundIsBeyond) {
        const SceneRow& row = m_scene.rows[i];
        const float* J = m_solver.GetJacobian(i);
        float* a1 = &accumulators[row.body1 * 3];
        float* a2 = &accumulators[row.body2 * 3];
        const bool movable1 = B[0] != 0.0f || B[1] != 0.0f || B[2] != 0.0f;
        const bool movable2 = B[3] != 0.0f || B[4] != 0.0f || B[5] != 0.0f;
        float delta = m_solver.GetB(i) - lambda[i] * m_solver.GetInverseDiagonal(i);
        if (movable1) delta = delta - (J[0] * a1[0] + J[1] * a1[1] + J[2] * a1[2]);
        if (movable2) delta = delta - (J[3] * a2[0] + J[4] * a2[1] + J[5] * a2[2]);
        if (row.frictionIndex >= 0) {
            hi = lambda[row.frictionIndex] * row.frictionCoefficient;
            lo = -hi;
        }
        const float candidate = lambda[i] + delta;
        const bool below = onBoundIsBeyond ? candidate <= lo : candidate < lo;
        if (below || (onBoundIsBeyond ? candidate >= hi : candidate > hi)) {
            const float bound = below ? lo : hi;
            delta = bound - lambda[i];
            lambda[i] = bound;
        } else {
            lambda[i] = candidate;
        }
        for (int c = 0; c < 3; ++c) {
            if (movable1) a1[c] += delta * B[c];
        }
        for (int c = 0; c < 3; ++c) {
            if (movable2) a2[c] += delta * B[3 + c];
        }
        return candidate;
    }

    const Scene& m_scene;
    std::vector<BodyHandle> m_bodies;
    ConstraintSolver m_solver;
    std::vector<float> m_initialLambda;
};

void ExpectSameBits(const Outcome& expected, const Outcome& actual) {
    // The values as well as their bits, so that a failure says what each was.
    const auto values = [](uint32_t actualBits, uint32_t expectedBits) {
        char text[64];
        std::snprintf(text, sizeof text, " is %.9g, not %.9g", std::bit_cast<float>(actualBits),
                      std::bit_cast<float>(expectedBits));
        return std::string(text);
    };
    for (std::size_t i = 0; i < expected.lambda.size(); ++i) {
        EXPECT_EQ(actual.lambda[i], expected.lambda[i])
            << "multiplier of row " << i << values(actual.lambda[i], expected.lambda[i]);
        EXPECT_EQ(actual.lo[i], expected.lo[i]) << "lower bound of row " << i << values(actual.lo[i], expected.lo[i]);
        EXPECT_EQ(actual.hi[i], expected.hi[i]) << "upper bound of row " << i << values(actual.hi[i], expected.hi[i]);
    }
    for (std::size_t i = 0; i < expected.accumulators.size(); ++i)
        EXPECT_EQ(actual.accumulators[i], expected.accumulators[i])
            << "body " << i / 3 << " value " << i % 3 << values(actual.accumulators[i], expected.accumulators[i]);
}

using Path = ConstraintSolver::SweepPath;
using Backend = ConstraintSolver::Backend;

const char* NameOf(Backend backend) {
    switch (backend) {
    case Backend::Scalar: return "Scalar";
    case Backend::Sse: return "Sse";
    case Backend::Avx2: return "Avx2";
    default: return "Chosen";
    }
}

// The scene with a row's lower (or upper) bound put exactly on a value its multiplier's candidate
// takes in the plain sweeps: the lowest (highest) candidate of all sweeps, taken in one sweep only,
// so that no other sweep reaches the bound and the values are those of the row without it. The row
// is one where a projection that takes a value on its bound as beyond it moves the multiplier by
// another step (the step to the bound rounds otherwise than the step itself) and so changes what
// the solve leaves.
Scene WithValueOnBound(const Scene& scene, bool lower) {
    for (unsigned row = 0; row < scene.rows.size(); ++row) {
        if (scene.rows[row].frictionIndex >= 0) continue;  // its bounds come from another row
        Scene open = scene;
        float& bound = lower ? open.rows[row].lo : open.rows[row].hi;
        bound = lower ? -kInfinity : kInfinity;
        std::vector<float> candidates;
        SceneSolve unbounded(open, Path::Rows, Backend::Scalar);
        const Outcome plain = unbounded.Plain(false, static_cast<int>(row), &candidates);
        const auto extreme = lower ? std::min_element(candidates.begin(), candidates.end())
                                   : std::max_element(candidates.begin(), candidates.end());
        if (!std::isfinite(*extreme) || std::count(candidates.begin(), candidates.end(), *extreme) != 1) continue;
        Scene bounded = open;
        (lower ? bounded.rows[row].lo : bounded.rows[row].hi) = *extreme;
        SceneSolve solve(bounded, Path::Rows, Backend::Scalar);
        // The bound itself aside, the same multipliers and sums as without it, and other ones when a
        // value on the bound is taken as beyond it.
        const auto values = [](const Outcome& o) { return std::make_pair(o.lambda, o.accumulators); };
        if (values(solve.Plain()) == values(plain) && values(solve.Plain(true)) != values(plain)) return bounded;
    }
    ADD_FAILURE() << "no row of the scene takes a value on a bound that the faulty projection would see";
    return scene;
}

// ---- Groups ----

// One group of a wave order: its items (row numbers, a unit by its normal row), of units or of rows.
struct Group {
    bool units;
    std::vector<uint32_t> items;
    bool operator==(const Group&) const = default;
};

void PrintTo(const Group& group, std::ostream* out) {
    *out << (group.units ? "units {" : "rows {");
    for (std::size_t i = 0; i < group.items.size(); ++i) *out << (i ? ", " : "") << group.items[i];
    *out << "}";
}

// The groups a wave order of `width` lanes makes of the scene's rows, on the links the solver gives
// them (each body below scene.movable moves in every row on it, as in the scenes of these tests).
std::vector<Group> GroupsOf(const Scene& scene, unsigned width, bool units = true) {
    const auto accumulator = [&scene](unsigned body) {
        return body * Solver::kAccumulatorWidth | (body < scene.movable ? 0u : Solver::kFixed);
    };
    std::vector<Solver::RowLink> links;
    for (const SceneRow& row : scene.rows)
        links.push_back({accumulator(row.body1), accumulator(row.body2), row.frictionIndex});
    WaveOrder order;
    order.Update(links, {.units = units, .mustPay = false, .width = width},
                 Solver::Layout{scene.Bodies(), static_cast<unsigned>(links.size())});
    std::vector<Group> groups;
    const std::span<const uint32_t> items = order.Items();
    uint32_t begin = 0;
    for (std::size_t k = 0; k < order.GroupEnds().size(); ++k) {
        const uint32_t end = order.GroupEnds()[k];
        if (end < begin || end > items.size()) {
            ADD_FAILURE() << "group " << k << " ends at item " << end << ", outside items " << begin << " to "
                          << items.size();
            break;
        }
        if (end > begin) groups.push_back({IsUnitKey(k), {items.begin() + begin, items.begin() + end}});
        begin = end;
    }
    EXPECT_EQ(begin, items.size()) << "items after the last group";
    return groups;
}

// The rows of `count` contacts from contact `first` on, each by its normal row.
std::vector<uint32_t> NormalRows(unsigned first, unsigned count) {
    std::vector<uint32_t> rows;
    for (unsigned i = first; i < first + count; ++i) rows.push_back(2 * i);
    return rows;
}

// A wave's full groups stay as they are; its last, of one contact, takes the next wave's contacts
// that share no body with it, in their order, until its lanes are full, and no more: the one on its
// bodies waits, with the one left over, for the next group.
TEST(WaveOrderTest, AWavesLastGroupIsToppedUpFromTheNextWaveToItsWidth) {
    for (const unsigned width : {4u, 8u}) {
        SCOPED_TRACE(std::to_string(width) + " lanes");
        const unsigned wide = 3 * width + 1;  // the first wave's contacts; the next wave's first is contact `wide`
        std::vector<Group> expected;
        for (unsigned group = 0; group < 3; ++group) expected.push_back({true, NormalRows(group * width, width)});
        Group toppedUp{true, {2 * (wide - 1), 2 * wide}};
        for (const uint32_t row : NormalRows(wide + 2, width - 2)) toppedUp.items.push_back(row);
        expected.push_back(toppedUp);
        expected.push_back({true, {2 * (wide + 1), 2 * (wide + width)}});
        EXPECT_EQ(GroupsOf(ToppedUpGroup(width), width), expected);
    }
}

// The scenes of every lane reach what they are for, at the widths of all backends, whether rows or
// contact units go side by side: their first groups full, of contacts each ending in a contact
// against the fixed body or all against it, and of joint rows against it.
TEST(WaveOrderTest, GroupScenesReachEveryLane) {
    for (const unsigned width : {4u, 8u}) {
        SCOPED_TRACE(std::to_string(width) + " lanes");
        std::vector<uint32_t> joints;
        for (unsigned row = 2 * width; row < 3 * width; ++row) joints.push_back(row);
        for (const bool units : {true, false}) {
            SCOPED_TRACE(units ? "units side by side" : "rows side by side");
            // The contacts by their normal rows, in their order (rows side by side, the friction
            // rows are a wave of their own).
            const struct {
                const char* name;
                Scene scene;
                std::vector<Group> first;
            } scenes[] = {
                {"full groups ending on the fixed body", FullGroupsEndingOnTheFixedBody(width, false),
                 {{units, NormalRows(0, width)}, {units, NormalRows(width, width)}}},
                {"non-finite Jacobians beside the fixed body", NonFiniteJacobianBesideTheFixedBody(width),
                 {{units, NormalRows(0, width)}, {false, joints}}},
            };
            for (const auto& [name, scene, first] : scenes) {
                const std::vector<Group> groups = GroupsOf(scene, width, units);
                ASSERT_GE(groups.size(), first.size()) << name;
                EXPECT_EQ(std::vector<Group>(groups.begin(), groups.begin() + first.size()), first) << name;
            }
        }
    }
}

// The groups take the order's groups as they are, W lanes each: an order packed for other lanes is
// a fault of the solver's own, which stops it, named, rather than leaving rows unswept or lanes empty.
TEST(WaveGroupsDeathTest, AnOrderPackedForOtherLanesStopsTheSolveNamed) {
    constexpr unsigned kRows = 12;
    std::vector<Solver::RowLink> links;
    for (unsigned i = 0; i < kRows; ++i) links.push_back({i * Solver::kAccumulatorWidth, Solver::kFixed, -1});
    const Solver::Layout layout{kRows, kRows};
    std::vector<float> jacobian(kRows * Solver::kRowWidth), values(kRows), lo(kRows), hi(kRows), lambda(kRows + 1);
    std::vector<float> accumulators(layout.AccumulatorFloats());
    std::vector<ConstraintRow> records(kRows);
    const Solver::RowValues rows{jacobian.data(), jacobian.data(), values.data(), values.data(),
                                 lo.data(),       hi.data(),       lambda.data(), records.data()};
    for (const unsigned width : {8u, 2u}) {
        WaveOrder order;
        order.Update(links, {.units = false, .mustPay = false, .width = width}, layout);
        WaveGroups<4> groups;
        EXPECT_DEATH(groups.Solve(order, links, rows, layout, Sweep::kScalarKernels, 1, accumulators.data()),
                     "Physics2D::WaveGroups: an order packed for " + std::to_string(width) +
                         " lanes was handed to groups of 4");
    }
}

// The tests of the sweeps run on each backend in turn. A backend that this build or processor does
// not run is skipped with that said, rather than tested on another's lanes.
class SolverBackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (!ConstraintSolver::Runs(GetParam()))
            GTEST_SKIP() << "this build or processor does not run the " << NameOf(GetParam())
                         << " backend: its lanes were not tested";
    }
    // The solve ran on the backend under test, not on another.
    void ExpectRanOnIt(const SceneSolve& solve) const { EXPECT_EQ(solve.Backend(), GetParam()) << NameOf(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Backends, SolverBackendTest, ::testing::Values(Backend::Scalar, Backend::Sse, Backend::Avx2),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(NameOf(info.param)); });

TEST(SolverBackendChoiceTest, TheSolverRunsTheWidestBackendThisProcessorHas) {
    ConstraintSolver solver;
    const Backend expected = ConstraintSolver::Runs(Backend::Avx2) ? Backend::Avx2
                             : ConstraintSolver::Runs(Backend::Sse) ? Backend::Sse
                                                                    : Backend::Scalar;
    EXPECT_EQ(solver.GetBackend(), expected);
    RecordProperty("backend", NameOf(solver.GetBackend()));
    std::printf("the solver runs the %s backend here\n", NameOf(solver.GetBackend()));
    for (const Backend asked : {Backend::Scalar, Backend::Sse, Backend::Avx2}) {
        solver.SetBackend(asked);
        EXPECT_EQ(solver.GetBackend(), ConstraintSolver::Runs(asked) ? asked : expected) << NameOf(asked);
    }
}

TEST_P(SolverBackendTest, EveryPathGivesThePlainRowByRowValues) {
    struct SceneCase {
        std::string name;
        Scene scene;
    };
    Scene warmStarted = JointsAmongContacts();
    warmStarted.warmStart = true;
    Scene noSweeps = ManyContacts();
    noSweeps.iterations = 0;
    std::vector<SceneCase> scenes = {
        {"contacts over many bodies", ManyContacts()},
        {"waves wider than a group", WideWaves()},
        {"contacts chained on one body", ChainOnOneBody()},
        {"fewer contacts than lanes", FewerUnitsThanLanes()},
        {"the last group of a wave not full", LastGroupOfAWaveNotFull()},
        {"joint rows among contacts", JointsAmongContacts()},
        {"rows that look like contacts but are no units", RowsThatAreNoUnits()},
        {"normal rows read by a third row", NormalRowsReadByAThirdRow()},
        {"friction rows read by a third row", FrictionRowsReadByAThirdRow()},
        {"rows that move a body by its turn alone", RowsTurningABodyAlone()},
        {"infinite steps beside the fixed body", InfiniteStepsBesideTheFixedBody()},
        {"infinite and not-a-number rows", NonFiniteRows()},
        {"bounds the wrong way round", InvertedBounds()},
        {"rows at random", RandomRows()},
        {"two-point contacts", TwoPointContacts()},
        {"the last group of two-point contacts not full", LastGroupOfTwoPointContactsNotFull()},
        {"infinite and not-a-number two-point contacts", NonFiniteTwoPointContacts()},
        {"warm started", warmStarted},
        {"no sweeps", noSweeps},
        {"a contact's multiplier exactly on its lower bound", WithValueOnBound(ManyContacts(), true)},
        {"a joint row's multiplier exactly on its upper bound", WithValueOnBound(JointsAmongContacts(), false)},
        {"a joint row's multiplier exactly on its lower bound", WithValueOnBound(JointsAmongContacts(), true)},
    };
    // Every lane of each kind of group, for the widths of all backends (see GroupScenesReachEveryLane).
    for (const unsigned width : {4u, 8u}) {
        const std::string lanes = " (" + std::to_string(width) + " lanes)";
        scenes.push_back({"a wave's last group topped up from the next" + lanes, ToppedUpGroup(width)});
        scenes.push_back({"full groups ending in a contact against the fixed body" + lanes,
                          FullGroupsEndingOnTheFixedBody(width, false)});
        scenes.push_back({"full groups ending in an infinite step beside the fixed body" + lanes,
                          FullGroupsEndingOnTheFixedBody(width, true)});
        scenes.push_back({"a full group of non-finite Jacobians beside the fixed body" + lanes,
                          NonFiniteJacobianBesideTheFixedBody(width)});
        scenes.push_back({"a full group of non-finite Jacobians beside the fixed body, position pass" + lanes,
                          NonFiniteJacobianBesideTheFixedBody(width, true)});
    }
    const std::pair<const char*, Path> paths[] = {{"as chosen", Path::Chosen},
                                                  {"row by row", Path::Rows},
                                                  {"rows side by side", Path::Groups},
                                                  {"units side by side", Path::Units}};
    for (const SceneCase& c : scenes) {
        SCOPED_TRACE(c.name);
        const Outcome plain = SceneSolve(c.scene, Path::Rows).Plain();
        for (const auto& [pathName, path] : paths) {
            SCOPED_TRACE(pathName);
            SceneSolve solve(c.scene, path, GetParam());
            ExpectRanOnIt(solve);
            ExpectSameBits(plain, solve.Result());
        }
    }
}

// A solver keeps the order and the groups it found for its rows while they stay on the same bodies:
// rows on other bodies, or on a body that can no longer move, must be swept in an order of their
// own, the same rows with other values (the position pass's) in the kept groups with those values,
// and the same rows after the body arrays grew (the groups' sink entries move with them) in groups
// made anew.
TEST_P(SolverBackendTest, RowsOnOtherBodiesAfterAnEarlierSolveGetTheirOwnOrder) {
    Scene stopped = ManyContacts();
    stopped.movable = 23;  // body 23 now cannot move: the same rows, other links
    stopped.fixed = 2;
    Scene positionPass = ManyContactsElsewhere();
    positionPass.positionPass = true;
    const auto grown = [](Scene scene) {
        scene.fixed += 3;  // bodies the rows do not reach, among them where the sinks were
        return scene;
    };
    const struct {
        const char* name;
        Scene earlier, scene;
    } cases[] = {
        {"as many rows on other bodies", ManyContacts(), ManyContactsElsewhere()},
        {"a body that stopped moving", ManyContacts(), stopped},
        {"the same rows again, then in the position pass", ManyContactsElsewhere(), positionPass},
        {"the same rows after the body arrays grew", ManyContacts(), grown(ManyContacts())},
        {"the same infinite and not-a-number rows after the body arrays grew", NonFiniteRows(), grown(NonFiniteRows())},
        {"the same infinite rows on the fixed body after the body arrays grew", InfiniteContactsOnTheFixedBody(),
         grown(InfiniteContactsOnTheFixedBody())},
        {"the same rows that are no units after the body arrays grew", RowsThatAreNoUnits(), grown(RowsThatAreNoUnits())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome plain = SceneSolve(c.scene, Path::Rows).Plain();
        for (const auto& [pathName, path] : {std::pair{"as chosen", Path::Chosen}, std::pair{"rows side by side", Path::Groups},
                                             std::pair{"units side by side", Path::Units}}) {
            SCOPED_TRACE(pathName);
            SceneSolve solve(c.scene, path, GetParam(), &c.earlier);
            ExpectRanOnIt(solve);
            ExpectSameBits(plain, solve.Result());
        }
    }
}

// The rows are prepared several at once: each row's values must still be those of preparing it by
// itself, whatever its place among the rows (the last few rows of a solve go in a block of copies),
// in either pass. With no sweeps a warm start leaves its multipliers and its sums.
TEST_P(SolverBackendTest, EveryRowGetsTheValuesOfPreparingItAlone) {
    Scene warmStarted = JointsAmongContacts();
    warmStarted.warmStart = true;
    Scene positionPass = RowsThatAreNoUnits();
    positionPass.positionPass = true;
    Scene warmPositionPass = ManyContacts();
    warmPositionPass.warmStart = warmPositionPass.positionPass = true;
    const std::pair<const char*, Scene> scenes[] = {
        {"contacts over many bodies", ManyContacts()},
        {"waves wider than a group", WideWaves()},
        {"fewer rows than lanes, then a few more", FewerUnitsThanLanes()},
        {"rows at random", RandomRows()},
        {"a body with inertia only, and rows on one body twice", RowsThatAreNoUnits()},
        {"infinite and not-a-number rows", NonFiniteRows()},
        {"warm started, with mixing values", warmStarted},
        {"the position pass", positionPass},
        {"the position pass warm started", warmPositionPass},
    };
    for (const auto& [name, original] : scenes) {
        SCOPED_TRACE(name);
        Scene scene = original;
        scene.iterations = 0;
        SceneSolve solve(scene, Path::Chosen, GetParam());
        ExpectRanOnIt(solve);
        const std::vector<uint32_t> expected = solve.PlainPrepared(), actual = solve.Prepared();
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_EQ(actual[k], expected[k]) << "row " << k / 10 << " value " << k % 10;
        if (scene.warmStart) ExpectSameBits(solve.Plain(), solve.Result());
    }
}

}  // namespace
}  // namespace Physics2D
