/*
 * Checks the constraint rows that contacts, nails, springs, fixed joints and motors build, and how
 * joints are stored and loaded. The fixture supplies two movable bodies, a ground body and a
 * solver that owns the row storage; a test places the bodies, prepares a joint, usually moves a
 * body, then has Build size the storage and let the joint fill it. The expected right-hand sides
 * follow from the global step and its inverse, which the fixture sets to 0.02 and 50. Position
 * mode is also a global, and it changes what a contact writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/testing/Core_StoredForm.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Joint.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

using BodyHandle = Core::SmartPointer<RigidBody>;

// Two bodies and a solver to hold the rows a joint builds.
class JointTest : public Testing::PhysicsTest {
protected:
    void SetUp() override {
        Testing::PhysicsTest::SetUp();
        // The step and its inverse are separate globals, so a test that changes one has to change
        // the other to match.
        Globals::simulationStep = 0.02f;
        Globals::simulationInverseStep = 50.0f;
        a = LUD_NEW RigidBody(MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr);
        b = LUD_NEW RigidBody(MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr);
        ground = LUD_NEW RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr);
        Globals::staticBody = ground.Get();
    }
    void TearDown() override {
        // The body handles are released only when the fixture is destroyed, after TearDown, so the
        // global is cleared while the ground body still exists.
        Globals::staticBody = nullptr;
        Testing::PhysicsTest::TearDown();
    }

    // Takes a joint through the order it needs: the row count decides how much is allocated, the
    // row records get their two bodies, the joint is handed the start of each array, and only then
    // does it write. Calling it again recounts the rows, so a joint whose limit has come into play
    // gets its extra row.
    void Build(Joint& joint) {
        joint.UpdateRowCount();
        const unsigned rows = static_cast<unsigned>(joint.GetRowCount());
        solver.Allocate(rows, 2);
        for (unsigned i = 0; i < rows; ++i) {
            solver.GetRowRecord(i)->body1 = joint.GetBody1();
            solver.GetRowRecord(i)->body2 = joint.GetBody2();
        }
        // With no rows there is no row 0 whose addresses could be handed over.
        if (rows == 0) return;
        joint.SetRows(solver.GetJacobian(0), solver.GetRhs(0), solver.GetCfm(0), solver.GetLo(0), solver.GetHi(0),
                      solver.GetRowRecord(0));
        joint.BuildRows();
    }

    // Joins body a to the ground at the origin, taking a's present position as the start position.
    // Place a before calling this; movement afterwards counts as displacement since the contact
    // was made.
    Core::SmartPointer<Contact> MakeContact(const Math::Vector2D& normal, float depth, float restitution,
                                            float friction) {
        Core::SmartPointer<Contact> c(LUD_NEW Contact(Math::Point2D(0.0f, 0.0f), normal, a->GetPosition(),
                                                      Math::Point2D(), depth, restitution, friction, 0));
        c->SetBody1(a.Get());
        c->SetBody2(ground.Get());
        c->Prepare();
        return c;
    }

    ConstraintSolver solver;
    BodyHandle a, b, ground;
};

TEST_F(JointTest, ContactNormalIsNormalisedAndTangentTurnedLeft) {
    auto c = MakeContact(Math::Vector2D(0.0f, 2.0f), 0.0f, 0.3f, 0.5f);
    EXPECT_EQ(c->GetNormal(), Math::Vector2D(0.0f, 1.0f));
    // A left turn maps (x, y) to (-y, x), so (0, 1) gives (-1, 0).
    EXPECT_EQ(c->GetTangent(), Math::Vector2D(-1.0f, 0.0f));
    EXPECT_EQ(c->GetTypeId(), 7);
    EXPECT_EQ(c->GetMaxRows(), 2);
}

TEST_F(JointTest, ContactRowsInTheTwoPasses) {
    a->SetVelocity(Math::Vector2D(0.0f, -3.0f));
    auto c = MakeContact(Math::Vector2D(0.0f, 1.0f), 0.1f, 0.3f, -0.5f);
    Build(*c);
    // 0.3 x 3 = 0.9. The depth of 0.1 adds nothing in this pass; it is left to the position pass
    // below.
    EXPECT_FLOAT_EQ(*solver.GetRhs(0), 0.9f);  // restitution x approach speed
    EXPECT_EQ(*solver.GetRhs(1), 0.0f);
    // The normal row may push without limit but not pull: its force runs from 0 to infinity.
    EXPECT_EQ(*solver.GetLo(0), 0.0f);
    EXPECT_EQ(*solver.GetHi(0), Globals::plusInfinity);
    // The friction row names row 0, the normal row, as the one it depends on. Its coefficient was
    // given as -0.5 and arrives as 0.5.
    EXPECT_EQ(solver.GetRowRecord(1)->frictionIndex, 0);
    EXPECT_EQ(solver.GetRowRecord(1)->frictionCoefficient, 0.5f);
    // Three entries per body: x, y, then rotation. The rotation entries are 0 because the contact
    // point lies at both body centres, which leaves no lever arm.
    const float normalRow[6] = {0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(solver.GetJacobian(0)[i], normalRow[i]) << i;

    Globals::positionMode = true;
    Build(*c);
    EXPECT_FLOAT_EQ(*solver.GetRhs(0), 5.0f);  // depth / step
}

TEST_F(JointTest, ContactDepthAfterThePositionPass) {
    struct Case {
        Math::Vector2D normal;
        Math::Point2D movedTo;  // body a's place after the pass
        float depth;
    } cases[] = {
        {{0.0f, 1.0f}, {0.0f, -0.2f}, 0.2f},
        {{0.0f, 1.0f}, {0.0f, 0.2f}, 0.0f},
        {{0.0f, -1.0f}, {0.0f, -0.2f}, 0.0f},
        // Moved across: the bodies' separation now lies at right angles to the one the rows were
        // made for, which tells nothing of a depth along the normal.
        {{1.0f, 1.0f}, {-0.2f, 0.0f}, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.movedTo.x << ", " << k.movedTo.y);
        // Back to the origin first, because MakeContact records a's position as the start; a place
        // left over from the previous case would shift the depth.
        a->SetPosition(Math::Point2D());
        auto c = MakeContact(k.normal, 0.0f, 0.0f, 0.0f);
        a->SetPosition(Math::Point2D(0.0f, -0.1f));  // a sank 0.1 since the contact was made
        c->Prepare();
        Build(*c);
        a->SetPosition(k.movedTo);
        // The depth follows a's place after the pass, not the 0.1 it had sunk when the rows were
        // built. In the first case a lies 0.2 against the normal, giving 0.2; in the second and
        // third it has moved along the normal, giving 0. In the last, a plain projection on the
        // normal would give about 0.14, yet 0 is expected.
        EXPECT_NEAR(c->ComputeDepth(), k.depth, 1e-6f);
    }
}

// The carry-over's one-step reach test and preparation against AnchorGap then Prepare: the same
// verdict at the edges of the reach (NaN never counts as beyond) and the same displacements to the
// bit; a contact left behind keeps the ones it had.
TEST_F(JointTest, PrepareWithinReachAgreesWithAnchorGapAndPrepare) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        // The gap is the length of the difference between the two moves. Equal moves give 0; (0.1,
        // 0) against (-20.3, 7.7) gives about 21.8, inside the reach of 32; the parted pair gives
        // 100.
        Math::Vector2D aMovedBy, bMovedBy;  // since the contact was made
        bool prepared;
    } cases[] = {
        {"anchors kept", {3.0f, 4.0f}, {3.0f, 4.0f}, true},
        {"drifted inside the reach", {0.1f, 0.0f}, {-20.3f, 7.7f}, true},
        {"exactly the reach", {0.0f, 0.0f}, {0.0f, 32.0f}, true},
        {"just beyond the reach", {0.0f, 0.0f}, {0.0f, 32.00001f}, false},
        {"parted far", {-50.0f, 0.0f}, {50.0f, 0.0f}, false},
        {"not a number", {nan, 0.0f}, {0.0f, 0.0f}, true},
    };
    const float reach = 32.0f;
    const Math::Point2D startA(1.0f, 2.0f), startB(-1.5f, 0.25f);
    for (const Case& k : cases) {
        a->SetPosition(startA);
        b->SetPosition(startB);
        Core::SmartPointer<Contact> fused(LUD_NEW Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f),
                                                         a->GetPosition(), b->GetPosition(), 0.0f, 0.0f, 0.0f, 1));
        fused->SetBody1(a.Get());
        fused->SetBody2(b.Get());
        fused->Prepare();
        // Cloned before the bodies move, so both contacts start from the same displacements and go
        // through the same motion.
        Core::SmartPointer<Contact> twin(static_cast<Contact*>(fused->Clone()));
        // Copies, not references: the getters refer to the contact's own fields, which
        // PrepareWithinReach may overwrite.
        const Math::Vector2D before1 = fused->GetDisplacement1(), before2 = fused->GetDisplacement2();
        a->SetPosition(startA + k.aMovedBy);
        b->SetPosition(startB + k.bMovedBy);

        // Written as a negated "greater than" for the sake of NaN: every comparison with NaN is
        // false, so the negation counts it as within reach, where "gap <= reach" would not.
        const bool twinPrepared = !(twin->AnchorGap() > reach);
        if (twinPrepared) twin->Prepare();
        EXPECT_EQ(fused->PrepareWithinReach(reach), k.prepared) << k.name;
        EXPECT_EQ(twinPrepared, k.prepared) << k.name;
        const Math::Vector2D& want1 = k.prepared ? twin->GetDisplacement1() : before1;
        const Math::Vector2D& want2 = k.prepared ? twin->GetDisplacement2() : before2;
        // Compared as bytes because NaN is unequal to itself; the "not a number" case would fail
        // an ordinary comparison even with identical results.
        EXPECT_EQ(std::memcmp(&fused->GetDisplacement1(), &want1, sizeof want1), 0) << k.name;
        EXPECT_EQ(std::memcmp(&fused->GetDisplacement2(), &want2, sizeof want2), 0) << k.name;
    }
    // Without a second body there is nothing to measure: it counts as within reach.
    Core::SmartPointer<Contact> lone(LUD_NEW Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(),
                                                    Math::Point2D(), 0.0f, 0.0f, 0.0f, 1));
    lone->SetBody1(a.Get());
    a->SetPosition(Math::Point2D(1000.0f, 0.0f));
    EXPECT_TRUE(lone->PrepareWithinReach(reach));
    // Being within reach does not mean a displacement was worked out: a stands 1000 units away,
    // yet the displacement still equals a default vector.
    EXPECT_EQ(lone->GetDisplacement1(), Math::Vector2D());
}

TEST_F(JointTest, NailLimitRowAppearsBeyondTheLimit) {
    a->SetPosition(Math::Point2D(0.0f, 0.0f));
    b->SetPosition(Math::Point2D(1.0f, 0.0f));
    JointNail nail(Math::Point2D(0.5f, 0.0f), Math::Point2D(0.5f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f,
                   30.0f, 0.5f);
    nail.SetBody1(a.Get());
    nail.SetBody2(b.Get());
    nail.Prepare();
    // Inverse step times the nail's error reduction of 0.5, so 25. At 40 degrees against a limit
    // of 30 the excess is 10 degrees, or 0.1745 radians, and the limit row asks for about 4.36.
    const float k = 50.0f * 0.5f;
    const float inf = Globals::plusInfinity;
    struct Case {
        float angle;
        int rows;
        // Only read when a limit row is expected. The range is one-sided, so the row can turn the
        // bodies back towards the limit but not hold them at it from the other side.
        float lo, hi;
    } cases[] = {{10.0f, 2, 0, 0}, {40.0f, 3, 0.0f, inf}, {-40.0f, 3, -inf, 0.0f}};
    for (const Case& c : cases) {
        // Body a stays at angle 0, so b's orientation is the angle between the two.
        b->SetOrientation(c.angle);
        Build(nail);
        // Stops the test on a wrong count, since row 2 is read next and exists only when there are
        // three rows.
        ASSERT_EQ(nail.GetRowCount(), c.rows) << c.angle;
        if (c.rows == 3) {
            EXPECT_NEAR(*solver.GetRhs(2), std::copysign(10.0f, c.angle) * kDegreesToRadians * k, 1e-4f);
            EXPECT_EQ(*solver.GetLo(2), c.lo);
            EXPECT_EQ(*solver.GetHi(2), c.hi);
            const float limitRow[6] = {0, 0, 1, 0, 0, -1};
            for (int i = 0; i < 6; ++i) EXPECT_EQ(solver.GetJacobian(2)[i], limitRow[i]);
        }
    }
    // A limit of 20 is reached at 0.01 inside it: an angle exactly there asks for no limit row, a
    // hair past it for one, on either side. These angles come back from radians to the bit.
    JointNail narrow(Math::Point2D(0.5f, 0.0f), Math::Point2D(0.5f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f,
                     20.0f, 0.5f);
    b->SetOrientation(0.0f);
    narrow.SetBody1(a.Get());
    narrow.SetBody2(b.Get());
    narrow.Prepare();
    const float upper = 20.0f - 0.01f, lower = 0.01f - 20.0f;
    const struct {
        // Each threshold is paired with the very next float beyond it: 19.99 gives two rows, its
        // neighbour towards 90 gives three, and the negative side mirrors this.
        float angle;
        int rows;
    } bounds[] = {{upper, 2}, {std::nextafter(upper, 90.0f), 3}, {lower, 2}, {std::nextafter(lower, -90.0f), 3}};
    for (const auto& c : bounds) {
        b->SetOrientation(c.angle);
        // Confirms the angle was kept to the bit; a rounding of one float would put the case on
        // the other side of the threshold.
        ASSERT_EQ(b->GetOrientation(), c.angle);
        narrow.UpdateRowCount();
        EXPECT_EQ(narrow.GetRowCount(), c.rows) << c.angle;
    }
}

TEST_F(JointTest, NailPullsTheAnchorsTogether) {
    a->SetPosition(Math::Point2D(0.0f, 0.0f));
    b->SetPosition(Math::Point2D(2.0f, 0.0f));
    JointNail nail(Math::Point2D(1.0f, 0.0f), Math::Point2D(1.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f,
                   180.0f, 0.5f);
    nail.SetBody1(a.Get());
    nail.SetBody2(b.Get());
    nail.Prepare();
    b->SetPosition(Math::Point2D(2.5f, 0.0f));  // anchors now 0.5 apart along x
    Build(nail);
    EXPECT_EQ(nail.GetRowCount(), 2);
    // Gap 0.5 x inverse step 50 x error reduction 0.5 = 12.5. Nothing moved along y, so the second
    // row asks for 0.
    EXPECT_FLOAT_EQ(*solver.GetRhs(0), 0.5f * 25.0f);
    EXPECT_FLOAT_EQ(*solver.GetRhs(1), 0.0f);
}

TEST_F(JointTest, SpringMixingAndZeroStep) {
    JointSpring spring(Math::Point2D(), Math::Point2D(), Math::Vector2D(0.0f, 1.0f), 100.0f, 1.0f, 180.0f, 0.5f);
    spring.SetBody1(a.Get());
    spring.SetBody2(b.Get());
    spring.Prepare();
    Build(spring);
    // s = h K + C = 3: cfm 1 / s on the spring row.
    EXPECT_FLOAT_EQ(*solver.GetCfm(0), 1.0f / 3.0f);
    EXPECT_EQ(*solver.GetCfm(1), 0.0f);

    // With damping 0 and, below, step 0, the sum h K + C is 0 as well. Its reciprocal would be
    // infinite, so the joint has to treat this case apart for its rows to stay finite.
    JointSpring undamped(Math::Point2D(), Math::Point2D(0.0f, 1.0f), Math::Vector2D(0.0f, 1.0f), 100.0f, 0.0f,
                         180.0f, 0.5f);
    undamped.SetBody1(a.Get());
    undamped.SetBody2(b.Get());
    undamped.Prepare();
    Globals::simulationStep = 0.0f;
    Globals::simulationInverseStep = 0.0f;
    Build(undamped);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_TRUE(std::isfinite(*solver.GetRhs(i)));
        EXPECT_TRUE(std::isfinite(*solver.GetCfm(i)));
    }
}

TEST_F(JointTest, FixedJointClampsErpAndMeasuresItsError) {
    EXPECT_EQ(JointFixed(1.5f).GetErp(), 1.0f);
    EXPECT_EQ(JointFixed(-2.0f).GetErp(), 0.0f);
    EXPECT_FLOAT_EQ(JointFixed().GetErp(), 0.7f);

    a->SetPosition(Math::Point2D(0.0f, 0.0f));
    b->SetPosition(Math::Point2D(1.0f, 0.0f));
    // An error reduction of 1 asks for the whole offset to be removed in one step: 0.2 x 50 = 10
    // on the y row.
    JointFixed fixed(1.0f);
    fixed.SetBody1(a.Get());
    fixed.SetBody2(b.Get());
    fixed.Prepare();
    b->SetPosition(Math::Point2D(1.0f, 0.2f));
    Build(fixed);
    EXPECT_EQ(fixed.GetRowCount(), 3);
    EXPECT_NEAR(fixed.GetOffsetError().y, 0.2f, 1e-6f);
    EXPECT_NEAR(*solver.GetRhs(1), 0.2f * 50.0f, 1e-4f);
    EXPECT_EQ(*solver.GetRhs(0), 0.0f);
}

TEST_F(JointTest, MotorRowIsBoundByItsTorque) {
    JointAngularMotor motor(2.0f, 7.0f);
    motor.SetBody1(a.Get());
    motor.SetBody2(b.Get());
    Build(motor);
    ASSERT_EQ(motor.GetRowCount(), 1);
    EXPECT_EQ(*solver.GetRhs(0), 2.0f);
    // The torque bounds the row equally in both directions and is not scaled by the step.
    EXPECT_EQ(*solver.GetLo(0), -7.0f);
    EXPECT_EQ(*solver.GetHi(0), 7.0f);
}

TEST_F(JointTest, JointWithFewerRowsWritesNoFurther) {
    // A default nail has no rows of its own; at its limit it asks for one row and must not write three.
    JointNail nail;
    nail.SetBody1(a.Get());
    nail.SetBody2(b.Get());
    b->SetOrientation(20.0f);
    nail.UpdateRowCount();
    ASSERT_EQ(nail.GetRowCount(), 1);
    // Allocating three rows gives row 1 storage to hold a marker value. The check relies on the
    // smaller allocation, which Build repeats, leaving that storage and its 42 in place, so that a
    // write past row 0 would show.
    solver.Allocate(3, 2);
    *solver.GetRhs(1) = 42.0f;
    solver.Allocate(1, 2);
    Build(nail);
    EXPECT_EQ(*solver.GetRhs(1), 42.0f);
}

// Built before any rows were handed over, a contact writes no row and no row record (its friction
// link among them), and still works out its points.
TEST_F(JointTest, AContactBuiltBeforeItHasRowsWritesNone) {
    b->SetPosition(Math::Point2D(2.0f, 1.0f));
    Contact contact(Math::Point2D(1.0f, 0.5f), Math::Vector2D(0.0f, 1.0f), a->GetPosition(), b->GetPosition(), 0.25f,
                    0.5f, 0.75f, 0);
    contact.SetBody1(a.Get());
    contact.SetBody2(b.Get());
    contact.Prepare();
    contact.UpdateRowCount();
    ASSERT_EQ(contact.GetRowCount(), 2);
    // SetRows has not been called, unlike in Build, so the contact has a row count of 2 but
    // nowhere to write.
    contact.BuildRows();
    EXPECT_FALSE(contact.WroteRow(0));
    EXPECT_FALSE(contact.WroteRow(1));
    // The bodies have not moved since the contact was made, so both anchors still meet at (1,
    // 0.5).
    EXPECT_EQ(contact.AnchorGap(), 0.0f);
}

TEST_F(JointTest, StoredJointsRoundTripAndKeepTheirRowCount) {
    JointFixed fixed(0.4f);
    fixed.SetBody1(a.Get());
    fixed.SetBody2(b.Get());
    fixed.Prepare();
    Core::MemoryFile out;
    out.WriteObject(&fixed);
    fixed.AddReference();  // on the stack: never released to zero
    {
        Core::MemoryFile in(out.GetData(), out.GetSize());
        Core::SmartPointer<JointFixed> loaded(dynamic_cast<JointFixed*>(in.ReadObject()));
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(in.Failed());
        EXPECT_EQ(loaded->GetMaxRows(), 3);
        EXPECT_FLOAT_EQ(loaded->GetErp(), 0.4f);
        // The bodies travel with the joint: the loaded joint has a body 1, and it stands where a
        // stands.
        ASSERT_TRUE(loaded->GetBody1());
        EXPECT_EQ(loaded->GetBody1()->GetPosition(), a->GetPosition());
    }
    // maxRows sits after the object header and the type id.
    const std::size_t at = 1 + 4 + std::strlen(fixed.GetClassName()) + 4 + 4;
    for (int32_t maxRows : {0, 2, 5, -1}) {
        // A fresh copy for each value, so one patch does not carry over into the next case.
        std::vector<uint8_t> bytes = CoreTesting::BytesOf(out);
        std::memcpy(&bytes[at], &maxRows, 4);
        if (maxRows == 0) std::memset(&bytes[at + 4], 0, 4);  // no rows, so no row count either
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        Core::SmartPointer<Core::Object> loaded(in.ReadObject());
        // Of these values only 0 is taken. 2 and 5 differ from the three rows of a fixed joint,
        // and -1 is no count at all.
        EXPECT_EQ(in.Failed(), maxRows != 0) << maxRows;
    }
    // The row count, right after maxRows, may be one past the class's rows (a limit row), no more,
    // and never below 0: the engine hands over that many rows.
    const struct {
        int32_t rowCount;
        bool taken;
    } rowCounts[] = {{-1, false}, {0, true}, {3, true}, {4, true}, {5, false}};
    for (const auto& [rowCount, taken] : rowCounts) {
        std::vector<uint8_t> bytes = CoreTesting::BytesOf(out);
        std::memcpy(&bytes[at + 4], &rowCount, 4);
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        Core::SmartPointer<Core::Object> loaded(in.ReadObject());
        EXPECT_EQ(in.Failed(), !taken) << "a fixed joint of 3 rows stored with a row count of " << rowCount
                                       << (taken ? " was refused" : " was taken");
    }
}

TEST_F(JointTest, PositionModeFlagTravelsWithAJoint) {
    auto c = MakeContact(Math::Vector2D(0.0f, 1.0f), 0.0f, 0.0f, 0.0f);
    Globals::positionMode = true;
    Core::MemoryFile out;
    out.WriteObject(c.Get());
    // Cleared between writing and reading, so the true found afterwards can only have come from
    // the stored joint. Loading a joint therefore changes a global that affects contacts built
    // later.
    Globals::positionMode = false;
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<Contact> loaded(dynamic_cast<Contact*>(in.ReadObject()));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(Globals::positionMode);
    EXPECT_EQ(loaded->GetNormal(), c->GetNormal());
    EXPECT_EQ(loaded->GetStartPosition1(), c->GetStartPosition1());
}

}  // namespace
}  // namespace Physics2D
