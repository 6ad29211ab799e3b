/*
 * Drives a PhysicsEngine through its public calls and checks ids, settings, stepping, contact
 * carry-over, the position pass, joints and the stored form. A fixture holds one engine per test;
 * bodies are named by the ids the engine hands out, with 0 standing for the static body. Tests
 * that need contacts register a callback and a data pointer, and PostCollisionUpdate runs the
 * callback to refill the contact list, so the data must outlive those calls. Scale, step and
 * epsilon are process-wide, so some tests set or reset them before they compare. The load tests
 * write a stored form by hand, spoil one thing in it and expect a refusal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_StoredForm.h"
#include "physics/Physics_Engine.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

using BodyHandle = Core::SmartPointer<RigidBody>;
using EngineHandle = Core::SmartPointer<PhysicsEngine>;

// GoogleTest builds a new fixture object for each test, so the engine starts empty and the first
// body added gets id 1. Several tests rely on that by writing 1 or 2 as plain numbers.
class EngineTest : public Testing::PhysicsTest {
protected:
    void SetUp() override {
        Testing::PhysicsTest::SetUp();
        engine = LUD_NEW PhysicsEngine();
    }
    void TearDown() override {
        // Releases the engine while the base fixture is still set up. Left to the member's
        // destructor, the release would come only after the base TearDown had run.
        engine = nullptr;
        Testing::PhysicsTest::TearDown();
    }

    // Adds a body whose moment of inertia equals its mass, with the integrators of kind 0, and
    // returns the id the engine gave it. The position is set before the engine takes the body.
    unsigned AddBody(float mass = 1.0f, const Math::Point2D& at = Math::Point2D()) {
        BodyHandle body(LUD_NEW RigidBody(MassProperties(mass, mass, Math::Point2D()), 0, nullptr, nullptr, nullptr));
        body->SetPosition(at);
        return engine->AddRigidBody(body);
    }
    // Builds a contact at the body's own position with its normal pointing up, but does not add
    // it. It is meant for AddContact(id, 0, ...): the first start position is the body's, the
    // second the origin, as for the static body. The id must name a held body, since its position
    // is read straight away.
    Core::SmartPointer<Contact> Ground(unsigned id, float depth = 0.0f) {
        const Math::Point2D at = engine->GetRigidBody(id)->GetPosition();
        return Core::SmartPointer<Contact>(
            LUD_NEW Contact(at, Math::Vector2D(0.0f, 1.0f), at, Math::Point2D(), depth, 0.0f, 0.5f, 0));
    }

    EngineHandle engine;
};

TEST_F(EngineTest, IdsOfRemovedBodiesAreReusedLastFreedFirst) {
    for (unsigned expected = 1; expected <= 6; ++expected) EXPECT_EQ(AddBody(), expected);
    EXPECT_TRUE(engine->RemoveRigidBody(3));
    EXPECT_TRUE(engine->RemoveRigidBody(5));
    // The freed ids work as a stack: 3 went in and then 5, so 5 comes out first. Once both are
    // used up, the next id is one past the six slots, 7.
    EXPECT_EQ(AddBody(), 5u);
    EXPECT_EQ(AddBody(), 3u);
    EXPECT_EQ(AddBody(), 7u);
    // Id 0 is the refusal: no added body has it, since it stands for the static body.
    EXPECT_EQ(engine->AddRigidBody(nullptr), 0u);
}

TEST_F(EngineTest, InvalidIdsAreRefusedAndChangeNothing) {
    AddBody();
    AddBody();
    engine->RemoveRigidBody(2);
    const auto freeIds = engine->GetFreeIds();
    // One id of each kind that names no body: the static body's 0, the freed 2, 3 just past the
    // two slots, and one far beyond them.
    for (unsigned id : {0u, 2u, 3u, 1000u}) {
        EXPECT_FALSE(engine->RemoveRigidBody(id)) << id;
        EXPECT_FALSE(engine->GetRigidBody(id)) << id;
        Math::Vector2D v;
        EXPECT_FALSE(engine->GetRigidBodyVelocity(id, v));
        EXPECT_FALSE(engine->SetRigidBodyPosition(id, Math::Point2D()));
        EXPECT_FALSE(engine->RemoveAllRigidBodyForces(id));
        EXPECT_EQ(engine->CloneRigidBody(id, nullptr), 0u);
    }
    // Removing the freed id 2 again must not list it twice, or two later bodies would be given the
    // same id.
    EXPECT_EQ(engine->GetFreeIds(), freeIds);
}

TEST_F(EngineTest, SettingsKeepTheirBounds) {
    // Only a scale of 0 is ignored: one below it is a scale too.
    const struct {
        // The rows run in order on one value, so the 15 expected after asking for 0 is what the
        // row before it set.
        float asked, kept;
    } scales[] = {{15.0f, 15.0f}, {0.0f, 15.0f}, {-2.5f, -2.5f}, {1e-30f, 1e-30f}};
    for (const auto& c : scales) {
        engine->SetScale(c.asked);
        EXPECT_EQ(PhysicsEngine::GetScale(), c.kept) << c.asked;
    }
    // At least ten sweeps: ten is taken, nine is ten.
    const struct {
        unsigned asked, kept;
    } accuracies[] = {{3, 10}, {9, 10}, {10, 10}, {11, 11}, {150, 150}};
    for (const auto& c : accuracies) {
        engine->SetAccuracy(c.asked);
        EXPECT_EQ(engine->GetAccuracy(), c.kept) << c.asked;
    }
    // A step above 0 however small is taken; 0 and below are ignored.
    const struct {
        // The first two rows expect the 0.02 in force before this loop, so they have to come
        // before the rows that change it.
        float asked, kept;
    } steps[] = {{-1.0f, 0.02f}, {0.0f, 0.02f}, {1e-30f, 1e-30f}, {0.04f, 0.04f}};
    for (const auto& c : steps) {
        PhysicsEngine::SetMaximumSimulationStep(c.asked);
        EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), c.kept) << c.asked;
    }
    // The engine's minus infinity is the lowest finite float, not the IEEE infinity.
    EXPECT_EQ(PhysicsEngine::GetMinusInfinity(), -3.4028235e38f);
}

TEST_F(EngineTest, VelocitiesCrossScaled) {
    engine->SetScale(15.0f);
    const unsigned id = AddBody();
    engine->SetRigidBodyVelocity(id, Math::Vector2D(2.0f, -1.0f));
    // The body holds the velocity multiplied by the scale: 2 * 15 = 30 and -1 * 15 = -15. Reading
    // it through the engine divides by 15 again, which is exact for these numbers.
    EXPECT_EQ(engine->GetRigidBody(id)->GetVelocity(), Math::Vector2D(30.0f, -15.0f));
    Math::Vector2D back;
    ASSERT_TRUE(engine->GetRigidBodyVelocity(id, back));
    EXPECT_EQ(back, Math::Vector2D(2.0f, -1.0f));
    // The body keeps its turning speed in radians, so the trip from degrees and back is compared
    // with a tolerance rather than to the bit.
    engine->SetRigidBodyAngularVelocity(id, 90.0f);
    float degrees = 0.0f;
    ASSERT_TRUE(engine->GetRigidBodyAngularVelocity(id, degrees));
    EXPECT_NEAR(degrees, 90.0f, 1e-4f);
}

TEST_F(EngineTest, StepIsCutToTheMaximumNeverSplit) {
    const unsigned id = AddBody();
    engine->SetRigidBodyVelocity(id, Math::Vector2D(1.0f, 0.0f));
    engine->Update(0.05f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.02f);
    EXPECT_FLOAT_EQ(PhysicsEngine::GetSimulationInverseStep(), 50.0f);
    // At speed 1 the body moves 0.02, the length of one cut step. Had the engine split the 0.05
    // into several steps, the body would stand at 0.05.
    EXPECT_FLOAT_EQ(engine->GetRigidBody(id)->GetPosition().x, 0.02f);
    // A step below the maximum is taken whole, so the cut of the call before does not linger.
    engine->Update(0.01f);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.01f);
}

TEST_F(EngineTest, ZeroStepKeepsBodiesFinite) {
    const unsigned id = AddBody(1.0f, Math::Point2D(0.0f, 0.0f));
    unsigned forceId = 0;
    engine->AddRigidBodyForce(id, Core::SmartPointer<Force>(LUD_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 10.0f)),
                              forceId);
    engine->SetRigidBodyVelocity(id, Math::Vector2D(0.0f, -2.0f));
    engine->AddContact(id, 0, Ground(id, 0.1f));
    // Each round starts from the state the last one left, so a NaN or an infinity arising in one
    // of them would still be there at the end.
    for (int i = 0; i < 3; ++i) {
        engine->Update(0.0f);
        engine->PostCollisionUpdate(0.0f);
    }
    // The inverse of a zero step is set to 0. A true 1/0 would be infinite, and infinity times
    // zero is NaN.
    EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 0.0f);
    const RigidBody& body = *engine->GetRigidBody(id);
    EXPECT_TRUE(std::isfinite(body.GetPosition().x) && std::isfinite(body.GetPosition().y));
    EXPECT_TRUE(std::isfinite(body.GetVelocity().x) && std::isfinite(body.GetVelocity().y));
    // Neither the velocity of -2 nor the contact's depth of 0.1 may move the body when no time
    // passes.
    EXPECT_EQ(body.GetPosition(), Math::Point2D(0.0f, 0.0f));
}

TEST_F(EngineTest, RemovedBodyLeavesJointsToTheWorldAndDropsItsContacts) {
    const unsigned a = AddBody(1.0f, Math::Point2D(0.0f, 0.0f));
    const unsigned b = AddBody(1.0f, Math::Point2D(2.0f, 0.0f));
    Core::SmartPointer<Joint> joint(LUD_NEW JointFixed(0.5f));
    ASSERT_TRUE(engine->AddJoint(a, b, joint));
    engine->AddContact(b, 0, Ground(b));
    engine->AddContact(a, 0, Ground(a));
    ASSERT_EQ(engine->GetContacts().size(), 2u);

    // This handle keeps the removed body alive to the end of the test, so its address stays its
    // own while pointers are compared below.
    BodyHandle removed = engine->GetRigidBody(b);
    EXPECT_TRUE(engine->RemoveRigidBody(b));
    // The joint survives with its second side moved from b to the static body; its first side is
    // still a. A contact of b is dropped instead, which leaves only the one on a.
    EXPECT_EQ(joint->GetBody2(), engine->GetOwnStaticBody());
    EXPECT_EQ(joint->GetBody1(), engine->GetRigidBody(a).Get());
    ASSERT_EQ(engine->GetContacts().size(), 1u);
    EXPECT_EQ(engine->GetContacts()[0]->GetBody1(), engine->GetRigidBody(a).Get());
    // Re-anchored on the world: the fixed joint now holds body a where it is.
    engine->SetRigidBodyVelocity(a, Math::Vector2D(5.0f, 0.0f));
    engine->Update(0.02f);
    EXPECT_NEAR(engine->GetRigidBody(a)->GetVelocity().x, 0.0f, 1e-3f);
}

// A joint that fills only the first of its two rows.
class FirstRowOnly : public Joint {
public:
    FirstRowOnly() : Joint(99, 2, 0.5f, 0) {}
    Core::Object* Clone() const override { return LUD_NEW FirstRowOnly(*this); }
    void BuildRows() override {
        // Only row 0 is written. Its leading 1 is the coefficient the test reads back as
        // GetJacobian(0)[0], and the infinite bounds leave the row unlimited.
        WriteRow(0, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.5f, 0.0f, -Globals::plusInfinity, Globals::plusInfinity);
    }

protected:
    // Claims two rows, so the solver sets aside row 1 as well although BuildRows never touches it.
    int ClassRows() const override { return 2; }
};

// The solver's rows are reused from one solve to the next: a row its joint leaves unwritten must not
// keep what an earlier joint wrote there.
TEST_F(EngineTest, RowsAJointLeavesUnwrittenAreZero) {
    const unsigned a = AddBody(1.0f, Math::Point2D(0.0f, 0.0f));
    const unsigned b = AddBody(1.0f, Math::Point2D(2.0f, 1.0f));
    Core::SmartPointer<Joint> fixed(LUD_NEW JointFixed(0.5f));
    ASSERT_TRUE(engine->AddJoint(a, b, fixed));
    engine->SetRigidBodyVelocity(a, Math::Vector2D(5.0f, 3.0f));
    engine->Update(0.02f);
    ConstraintSolver& solver = engine->GetSolver();
    // Row 1 must hold something after the first solve, or finding zeros there later would prove
    // nothing.
    ASSERT_NE(solver.GetJacobian(1)[1], 0.0f);  // the fixed joint's second row

    // With the fixed joint gone, the new joint is the only constraint and takes over rows 0 and 1.
    engine->RemoveJoint(fixed.Get());
    ASSERT_TRUE(engine->AddJoint(a, b, Core::SmartPointer<Joint>(LUD_NEW FirstRowOnly())));
    engine->Update(0.02f);
    EXPECT_NE(solver.GetJacobian(0)[0], 0.0f);
    for (int k = 0; k < ConstraintSolver::kRowWidth; ++k) EXPECT_EQ(solver.GetJacobian(1)[k], 0.0f) << k;
    EXPECT_EQ(*solver.GetRhs(1), 0.0f);
    // The bounds count as much as the coefficients: a stale pair would give the unwritten row's
    // multiplier room to leave 0.
    EXPECT_EQ(*solver.GetLo(1), 0.0f);
    EXPECT_EQ(*solver.GetHi(1), 0.0f);
}

TEST_F(EngineTest, ConstraintsNeedOneRealBody) {
    Core::SmartPointer<Contact> contact = Ground(AddBody());
    // Id 0 is the static body and 99 names nothing, so neither side is real. The contact is
    // refused, yet both of its sides have been set to the static body by then.
    EXPECT_EQ(engine->AddContact(0, 99, contact), nullptr);
    EXPECT_EQ(contact->GetBody1(), engine->GetOwnStaticBody());
    EXPECT_EQ(contact->GetBody2(), engine->GetOwnStaticBody());
    EXPECT_TRUE(engine->GetContacts().empty());
    EXPECT_EQ(engine->AddJoint(0, 0, Core::SmartPointer<Joint>(LUD_NEW JointFixed())), nullptr);
    EXPECT_TRUE(engine->GetJoints().empty());
    EXPECT_EQ(engine->AddContact(1, 1, nullptr), nullptr);

    // A side standing for the static body starts at the origin.
    Core::SmartPointer<Contact> c(LUD_NEW Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(3, 3),
                                                  Math::Point2D(4, 4), 0.0f, 0.0f, 0.0f, 0));
    // Id 7 names no body, so side 1 becomes the static body and its start (3, 3) is replaced by
    // the origin. Side 2 is the real body 1, which is enough for the contact to be taken and keeps
    // its start (4, 4).
    ASSERT_TRUE(engine->AddContact(7, 1, c));
    EXPECT_EQ(c->GetStartPosition1(), Math::Point2D());
    EXPECT_EQ(c->GetStartPosition2(), Math::Point2D(4, 4));
}

TEST_F(EngineTest, ContactRemovalAndJointRemoval) {
    const unsigned a = AddBody();
    auto contact = Ground(a);
    engine->AddContact(a, 0, contact);
    // The same contact is listed twice, and a single RemoveContact takes out both entries.
    // RemoveJoint below differs in this.
    engine->AddContact(a, 0, contact);
    engine->RemoveContact(contact.Get());
    EXPECT_TRUE(engine->GetContacts().empty());
    Core::SmartPointer<Joint> joint(LUD_NEW JointFixed());
    engine->AddJoint(a, 0, joint);
    engine->AddJoint(a, 0, joint);
    engine->RemoveJoint(joint.Get());
    EXPECT_EQ(engine->GetJoints().size(), 1u);  // only the first entry goes
}

// Contact callback of the carry-over tests: adds the contacts queued in the test.
struct Queue {
    // Body ids of the contacts to add, in order; 0 stands for the static body.
    std::vector<std::pair<unsigned, unsigned>> pairs;
};
// The data pointer must be a Queue, as set with SetContactListUpdateData. Contacts are added in
// the order of the pairs, so the fresh ones lead the engine's list in that order. The queue is not
// emptied: a test that wants other contacts in the next pass has to change the pairs itself.
void AddQueued(PhysicsEngine* engine, void* data) {
    for (auto [id1, id2] : static_cast<Queue*>(data)->pairs) {
        Core::SmartPointer<Contact> c(LUD_NEW Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(),
                                                      Math::Point2D(), 0.0f, 0.0f, 0.0f, 0));
        engine->AddContact(id1, id2, c);
    }
}

TEST_F(EngineTest, PreviousContactsOfTheSameBodyCarryOver) {
    const unsigned a = AddBody();
    const unsigned b = AddBody();
    Queue queue;
    engine->SetContactListUpdate(&AddQueued);
    engine->SetContactListUpdateData(&queue);
    queue.pairs = {{a, 0}, {0, b}};
    engine->PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine->GetContacts().size(), 2u);
    const Contact* sharedBody1 = engine->GetContacts()[0].Get();

    // New: (a, b) shares body 1 with the old (a, static); (static, b) shares only the static body
    // as body 1 and b as body 2... and is carried through body 2.
    queue.pairs = {{a, b}};
    engine->PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine->GetContacts().size(), 3u);
    // Fresh contacts come first and carried ones follow in their previous order, so the old first
    // contact now stands at index 1.
    EXPECT_EQ(engine->GetContacts()[1].Get(), sharedBody1);

    // Only the static body in common: released.
    engine->Reset();
    // Reset leaves the contact callback and its data in place, so the queue goes on feeding the
    // passes below.
    const unsigned c = AddBody();
    const unsigned d = AddBody();
    queue.pairs = {{c, 0}};
    engine->PostCollisionUpdate(0.02f);
    queue.pairs = {{d, 0}};
    engine->PostCollisionUpdate(0.02f);
    // The contacts (c, static) and (d, static) have the same body 2, but the static body does not
    // count as shared. Otherwise everything resting on the ground would be related to everything
    // else there.
    ASSERT_EQ(engine->GetContacts().size(), 1u);
    EXPECT_EQ(engine->GetContacts()[0]->GetBody1(), engine->GetRigidBody(d).Get());
}

TEST_F(EngineTest, CarryOverIsLimitedPerContact) {
    const unsigned a = AddBody();
    Queue queue;
    engine->SetContactListUpdate(&AddQueued);
    engine->SetContactListUpdateData(&queue);
    // All thirty contacts share body 1 with the single fresh one below, so only the limit per
    // contact can hold the number carried down. Thirty has to exceed that limit for the test to
    // show it.
    queue.pairs.assign(30, {a, 0});
    engine->PostCollisionUpdate(0.02f);
    queue.pairs = {{a, 0}};
    engine->PostCollisionUpdate(0.02f);
    EXPECT_EQ(engine->GetContacts().size(), 1u + PhysicsEngine::kDefaultMaxCarriedPerContact);
}

// Contact callback of the parting test: the first frame, lower touching upper from below (the
// normal pushes lower down, away from upper); every later frame only lower against a wall on its
// left, which leaves the first contact to be carried through their shared body.
struct Stack {
    // Ids of the two bodies; frame counts the callback's calls, so each case needs a new Stack for
    // its first call to make the contact between the bodies.
    unsigned lower = 0, upper = 0;
    int frame = 0;
};
void AddStacked(PhysicsEngine* engine, void* data) {
    auto* stack = static_cast<Stack*>(data);
    const Math::Point2D lower = engine->GetRigidBody(stack->lower)->GetPosition();
    const Math::Point2D upper = engine->GetRigidBody(stack->upper)->GetPosition();
    if (stack->frame++ == 0) {
        // With the bodies at (0, 0) and (0, 16) the point lies at (0, 8), halfway between the
        // centres, and the depth is 0: they just touch.
        engine->AddContact(stack->lower, stack->upper,
                           engine->MakeContact(lower + Math::Vector2D(0.0f, 8.0f), Math::Vector2D(0.0f, -1.0f), lower,
                                               upper, 0.0f, 0.0f, 0.5f, 1));
    } else {
        // The wall contact also has lower as its body 1, which is what relates it to the first
        // contact. Its point is taken from where lower is now and its depth is 0, so it should not
        // shift lower itself.
        engine->AddContact(stack->lower, 0,
                           engine->MakeContact(lower - Math::Vector2D(8.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), lower,
                                               Math::Point2D(), 0.0f, 0.0f, 0.5f, 0));
    }
}

// A carried contact keeps its first point and normal. While the bodies stay where they touched, it
// still removes what they overlap; once they have parted (the upper box slid off and dropped beside
// the lower one), it must not push them by their distance: that drove the lower box into the floor.
TEST_F(EngineTest, CarriedContactStopsPushingOnceItsBodiesHaveParted) {
    struct Case {
        const char* name;
        Math::Point2D upperMovedTo;
        float upperAboveLower;  // after the carried contact's pass
    };
    // The bodies touched with the upper centre 16 above the lower. At 15 they overlap by 1, and
    // the carried contact must bring them back to 16. At (40, 6) they are 10 short of 16 along the
    // old normal, but no longer one above the other; taking that 10 for an overlap would push them
    // apart, so the 6 must stay.
    const Case cases[] = {
        {"sunk in by 1", Math::Point2D(0.0f, 15.0f), 16.0f},
        {"slid off and dropped beside", Math::Point2D(40.0f, 6.0f), 6.0f},
    };
    for (const Case& c : cases) {
        engine->Reset();
        Stack stack{AddBody(1.0f, Math::Point2D(0.0f, 0.0f)), AddBody(1.0f, Math::Point2D(0.0f, 16.0f))};
        engine->SetContactListUpdate(&AddStacked);
        engine->SetContactListUpdateData(&stack);
        engine->PostCollisionUpdate(0.02f);
        // The move comes after the contact was made and before the next pass, so the contact meets
        // the new position only as a carried one.
        engine->SetRigidBodyPosition(stack.upper, c.upperMovedTo);
        // The callback now adds the wall contact alone. The first contact can last through these
        // passes only by being carried from each one to the next.
        for (int frame = 0; frame < 3; ++frame) engine->PostCollisionUpdate(0.02f);
        const Math::Point2D lower = engine->GetRigidBody(stack.lower)->GetPosition();
        const Math::Point2D upper = engine->GetRigidBody(stack.upper)->GetPosition();
        EXPECT_NEAR(upper.y - lower.y, c.upperAboveLower, 1e-3f) << c.name;
        EXPECT_NEAR(lower.x, 0.0f, 1e-3f) << c.name;
        EXPECT_NEAR(upper.x, c.upperMovedTo.x, 1e-3f) << c.name;
    }
}

// The carry-over as a plain scan of the previous list, erasing what it carries: the order the
// engine must reproduce, whatever bookkeeping it uses to find the related contacts.
std::vector<const Contact*> CarriedByScan(std::vector<const Contact*> previous, const std::vector<const Contact*>& fresh,
                                          const RigidBody* staticBody, unsigned total, unsigned perContact) {
    std::vector<const Contact*> carried;
    // The total is tested only before each fresh contact, so the result can overshoot it. With
    // limits 3 and 2, the first fresh contact carries 2, the second starts because 2 < 3 and
    // carries 2 more, and the scan stops at 4.
    for (std::size_t c = 0; c < fresh.size() && carried.size() < total; ++c) {
        unsigned here = 0;
        for (std::size_t p = 0; p < previous.size() && here < perContact;) {
            // Bodies are compared side by side only, body 1 with body 1 and body 2 with body 2.
            // Contacts (a, b) and (b, a) are therefore not related, and the static body relates
            // nothing.
            const bool related = (fresh[c]->GetBody1() == previous[p]->GetBody1() && fresh[c]->GetBody1() != staticBody) ||
                                 (fresh[c]->GetBody2() == previous[p]->GetBody2() && fresh[c]->GetBody2() != staticBody);
            if (!related) {
                ++p;
                continue;
            }
            carried.push_back(previous[p]);
            // After the erase the next contact has moved to index p, so p is not advanced. The
            // erasing also keeps a contact from being carried twice. The list was passed by value,
            // so the caller's copy stays whole.
            previous.erase(previous.begin() + static_cast<std::ptrdiff_t>(p));
            ++here;
        }
    }
    return carried;
}

TEST_F(EngineTest, CarryOverKeepsTheOrderOfAScanOverThePreviousContacts) {
    unsigned ids[6] = {0};  // 0: the static body
    for (int i = 1; i < 6; ++i) ids[i] = AddBody(1.0f, Math::Point2D(static_cast<float>(i), 0.0f));
    Queue queue;
    engine->SetContactListUpdate(&AddQueued);
    engine->SetContactListUpdateData(&queue);
    // A fixed seed gives the same pairs in each run, so a failing round can be repeated.
    uint32_t random = 12345;
    auto next = [&random](uint32_t n) {
        // Unsigned arithmetic wraps, which is well defined. The result is taken from the upper 16
        // bits, as the low bits of such a generator repeat after short periods. The bound n must
        // not be 0.
        random = random * 1664525u + 1013904223u;
        return (random >> 16) % n;
    };
    // Limits that bind (per contact, and in total, tested only before each new contact) and that
    // do not.
    const std::pair<unsigned, unsigned> limits[] = {{3, 2}, {7, 3}, {1000, 1000}, {0, 5}, {5, 0}};
    for (auto [total, perContact] : limits) {
        engine->SetCarryOverLimits(total, perContact);
        // The list left by one round, carried contacts included, is the previous list of the next,
        // so later rounds also test contacts carried more than once.
        for (int round = 0; round < 12; ++round) {
            // Held, so that the contacts the engine releases can still be compared.
            const std::vector<Core::SmartPointer<Contact>> held = engine->GetContacts();
            std::vector<const Contact*> previous;
            for (const auto& c : held) previous.push_back(c.Get());
            queue.pairs.clear();
            const uint32_t count = 1 + next(14);
            for (uint32_t k = 0; k < count; ++k) {
                const unsigned a = ids[next(6)], b = ids[next(6)];
                // The engine refuses a contact between two static sides. Leaving such pairs out
                // keeps the queue's size equal to the number of fresh contacts, and the split
                // below depends on that.
                if (a != 0 || b != 0) queue.pairs.emplace_back(a, b);
            }
            engine->PostCollisionUpdate(0.02f);
            const auto& contacts = engine->GetContacts();
            ASSERT_GE(contacts.size(), queue.pairs.size());
            std::vector<const Contact*> fresh, carried;
            // The first queue.pairs.size() entries are the fresh contacts, the rest are those the
            // engine carried.
            for (std::size_t k = 0; k < contacts.size(); ++k)
                (k < queue.pairs.size() ? fresh : carried).push_back(contacts[k].Get());
            // Compares the pointers in order, so a right set carried in a wrong order fails as
            // well.
            EXPECT_EQ(carried, CarriedByScan(previous, fresh, engine->GetStaticBody(), total, perContact))
                << "limits " << total << "/" << perContact << ", round " << round;
        }
    }
}

// The contacts write their rows for the position pass while the process-wide flag is up: it is up
// for that pass's contact list update and down again once the pass is over, for the velocity pass.
TEST_F(EngineTest, TheFlagOfThePositionPassIsUpForThatPassAlone) {
    AddBody();
    // Starts as false, so the test also fails if the callback is never called.
    bool seen = false;
    // A lambda without captures converts to the plain function pointer the engine takes, so its
    // result has to leave through the data pointer.
    engine->SetContactListUpdate([](PhysicsEngine*, void* data) { *static_cast<bool*>(data) = Globals::positionMode; });
    engine->SetContactListUpdateData(&seen);
    engine->PostCollisionUpdate(0.02f);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Globals::positionMode);
}

// What a load sets of the process-wide values comes back as it was taken (a refused save's guard).
TEST_F(EngineTest, RestoredGlobalsAreThoseCaptured) {
    const struct {
        const char* name;
        float* value;
    } values[] = {{"plus infinity", &Globals::plusInfinity},
                  {"step", &Globals::simulationStep},
                  {"inverse step", &Globals::simulationInverseStep},
                  {"maximum step", &Globals::maximumSimulationStep},
                  {"scale", &Globals::scale},
                  {"epsilon", &Globals::epsilon},
                  {"maximum angular speed", &Globals::maximumAngularSpeed}};
    // The values are all different, 1.5, 2.5 and so on up to 7.5, so two of them swapped by
    // Capture or Restore would show. The -7 written later is none of them.
    for (std::size_t i = 0; i < std::size(values); ++i) *values[i].value = 1.5f + static_cast<float>(i);
    Globals::positionMode = true;
    const Globals::Snapshot taken = Globals::Capture();
    for (const auto& v : values) *v.value = -7.0f;
    Globals::positionMode = false;
    taken.Restore();
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(*values[i].value, 1.5f + static_cast<float>(i)) << values[i].name;
    EXPECT_TRUE(Globals::positionMode);
}

TEST_F(EngineTest, PositionPassReachesJointsThroughTouchedBodies) {
    const unsigned resting = AddBody(1.0f, Math::Point2D(0.0f, 0.0f));
    const unsigned hanging = AddBody(1.0f, Math::Point2D(0.0f, 2.0f));
    const unsigned loose1 = AddBody(1.0f, Math::Point2D(5.0f, 5.0f));
    const unsigned loose2 = AddBody(1.0f, Math::Point2D(6.0f, 5.0f));
    const unsigned chained = AddBody(1.0f, Math::Point2D(0.0f, 4.0f));
    Core::SmartPointer<Joint> near(LUD_NEW JointFixed());
    Core::SmartPointer<Joint> far(LUD_NEW JointFixed());
    Core::SmartPointer<Joint> chain(LUD_NEW JointFixed());
    // Listed before the joint that reaches `hanging`: found only after the scan restarts.
    engine->AddJoint(chained, hanging, chain);
    engine->AddJoint(resting, hanging, near);
    engine->AddJoint(loose1, loose2, far);
    Queue queue{{{resting, 0}}};
    engine->SetContactListUpdate(&AddQueued);
    engine->SetContactListUpdateData(&queue);
    engine->PostCollisionUpdate(0.02f);
    const auto& constraints = engine->GetConstraints();
    // The contact comes first, then the two joints reached from it: near through the resting body,
    // and chain through the hanging one. The joint far is left out because neither of its bodies
    // is touched.
    ASSERT_EQ(constraints.size(), 3u);
    EXPECT_EQ(constraints[1].Get(), near.Get());
    EXPECT_EQ(constraints[2].Get(), chain.Get());
    EXPECT_EQ(engine->GetSolveBodies().size(), 4u);  // resting, the static body, hanging, chained
}

TEST_F(EngineTest, JointsHoldABodyUnderGravity) {
    struct Case {
        const char* name;
        Core::SmartPointer<Joint> joint;
        bool swings;  // the body moves while the joint holds
    };
    Case cases[] = {
        {"nail on a pin at the origin",
         Core::SmartPointer<Joint>(LUD_NEW JointNail(Math::Point2D(0.0f, 0.0f), Math::Point2D(0.0f, 0.0f),
                                                     Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 180.0f, 0.2f)),
         true},
        {"fixed to the world", Core::SmartPointer<Joint>(LUD_NEW JointFixed(0.2f)), false},
    };
    for (Case& c : cases) {
        engine->Reset();
        const unsigned id = AddBody(1.0f, Math::Point2D(1.0f, 0.0f));
        unsigned forceId = 0;
        engine->AddRigidBodyForce(
            id, Core::SmartPointer<Force>(LUD_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)), forceId);
        // The body is the joint's first side and the world its second.
        ASSERT_TRUE(engine->AddJoint(id, 0, c.joint));
        const RigidBody& body = *engine->GetRigidBody(id);
        // The world's origin in the body's own coordinates, taken before the first step. For a
        // body at (1, 0) that is (-1, 0).
        const Math::Point2D pin = body.GetInverseMatrix() * Math::Point2D(0.0f, 0.0f);
        // 120 steps of 1/60 make two seconds. Each is below the default maximum step of 0.02, so
        // none is cut.
        for (int step = 0; step < 120; ++step) {
            engine->Update(1.0f / 60.0f);
            // The pin point carried back to the world by the body's present placement. It began at
            // the origin, so its length is how far the joint has let it drift.
            const Math::Point2D anchor = body.GetMatrix() * pin;
            ASSERT_LT(anchor.Length(), 0.05f) << c.name << " step " << step;
        }
        const float moved = (body.GetPosition() - Math::Point2D(1.0f, 0.0f)).Length();
        // A small drift alone would also pass for a nail that held the body rigidly, so the
        // distance moved tells the two joints apart.
        if (c.swings)
            EXPECT_GT(moved, 0.5f) << c.name;
        else
            EXPECT_LT(moved, 0.05f) << c.name;
    }
}

TEST_F(EngineTest, SliderKeepsABodyOnItsAxis) {
    const unsigned id = AddBody(1.0f, Math::Point2D(1.0f, 0.0f));
    unsigned forceId = 0;
    engine->AddRigidBodyForce(id, Core::SmartPointer<Force>(LUD_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)),
                              forceId);
    ASSERT_TRUE(engine->AddJoint(0, id, Core::SmartPointer<Joint>(LUD_NEW JointSlider(Math::Vector2D(1.0f, 0.0f), 0.2f))));
    engine->SetRigidBodyVelocity(id, Math::Vector2D(2.0f, 0.0f));
    for (int step = 0; step < 60; ++step) engine->Update(1.0f / 60.0f);
    const RigidBody& body = *engine->GetRigidBody(id);
    // In the one second simulated, a free body would have fallen about 4.9. The slider must take
    // up that fall while leaving the motion along its axis alone.
    EXPECT_NEAR(body.GetPosition().y, 0.0f, 0.05f);
    // Starting at 1 with speed 2 for one second gives 3: the joint does not brake the body along
    // the axis.
    EXPECT_NEAR(body.GetPosition().x, 3.0f, 0.1f);
    EXPECT_NEAR(body.GetOrientation(), 0.0f, 1.0f);
}

TEST_F(EngineTest, ResetKeepsTheStaticBody) {
    RigidBody* before = engine->GetStaticBody();
    ASSERT_EQ(before, engine->GetOwnStaticBody());
    AddBody();
    engine->AddContact(1, 0, Ground(1));
    engine->Reset();
    EXPECT_EQ(engine->GetStaticBody(), before);
    EXPECT_TRUE(engine->GetRigidBodyList().empty());
    EXPECT_TRUE(engine->GetContacts().empty());
    // Reset also forgets the ids given out, so numbering starts again at 1.
    EXPECT_EQ(AddBody(), 1u);
}

TEST_F(EngineTest, CloneTakesTheBodyWithANewOwner) {
    const unsigned id = AddBody(2.0f, Math::Point2D(3.0f, 4.0f));
    int owner = 0;
    const unsigned copy = engine->CloneRigidBody(id, &owner);
    // The clone is a body of its own in the engine and gets the next new id.
    EXPECT_EQ(copy, 2u);
    EXPECT_EQ(engine->GetRigidBody(copy)->GetOwner(), &owner);
    EXPECT_EQ(engine->GetRigidBody(copy)->GetPosition(), Math::Point2D(3.0f, 4.0f));
    EXPECT_NE(engine->GetRigidBody(copy).Get(), engine->GetRigidBody(id).Get());
}

TEST_F(EngineTest, StoredFormRoundTrips) {
    engine->SetAccuracy(150);
    engine->SetScale(15.0f);
    const unsigned a = AddBody(1.0f, Math::Point2D(0.0f, 1.0f));
    const unsigned b = AddBody(2.0f, Math::Point2D(1.0f, 1.0f));
    AddBody();
    // The freed ids are now 3 and then 1, an order that differs from plain counting, so the last
    // two checks can tell whether a load keeps it.
    engine->RemoveRigidBody(3);
    engine->RemoveRigidBody(a);
    engine->AddJoint(b, 0, Core::SmartPointer<Joint>(LUD_NEW JointFixed()));
    Core::MemoryFile out;
    out.WriteObject(engine.Get());

    // Puts the process-wide values back to their defaults, so the scale of 15 expected below can
    // only have come from the stored form.
    Testing::ResetGlobals();
    Core::MemoryFile in(out.GetData(), out.GetSize());
    EngineHandle loaded(dynamic_cast<PhysicsEngine*>(in.ReadObject()));
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(loaded->GetAccuracy(), 150u);
    EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(loaded->GetFreeIds(), engine->GetFreeIds());
    // Freed slots are stored too: three slots, of which only the second holds a body.
    ASSERT_EQ(loaded->GetRigidBodyList().size(), 3u);
    EXPECT_FALSE(loaded->GetRigidBody(1));
    EXPECT_EQ(loaded->GetRigidBody(2)->GetMassProperties().GetMass(), 2.0f);
    ASSERT_EQ(loaded->GetJoints().size(), 1u);
    // The joint's bodies come back shared with the engine's.
    EXPECT_EQ(loaded->GetJoints()[0]->GetBody1(), loaded->GetRigidBody(2).Get());
    EXPECT_EQ(loaded->GetJoints()[0]->GetBody2(), loaded->GetOwnStaticBody());
    EXPECT_EQ(loaded->GetStaticBody(), loaded->GetOwnStaticBody());
    // The id freed last comes first, 1 and then 3, as it would in the engine that was saved.
    EXPECT_EQ(loaded->AddRigidBody(BodyHandle(LUD_NEW RigidBody())), 1u);
    EXPECT_EQ(loaded->AddRigidBody(BodyHandle(LUD_NEW RigidBody())), 3u);
}

// Writes an engine stored form by hand: free ids, slots (true = a body), joint count 0.
// The engine's own id is 1000, clear of the ids the writer gives the bodies (1, 2, ...), unless
// `engineId` makes the static body's reference name the engine itself.
std::vector<uint8_t> HandMadeEngine(const std::vector<int32_t>& freeIds, const std::vector<bool>& slots,
                                    uint32_t iterations = 75, float maximumStep = 0.02f, float scale = 1.0f,
                                    int32_t engineId = 1000) {
    Core::MemoryFile file;
    BodyHandle body(LUD_NEW RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
    // The header that ReadObject expects before an object's own fields: a presence byte, the class
    // name and the object's id.
    file.WriteValue(uint8_t{1});
    Core::WriteStdString(file, "Physics2D::PhysicsEngine");
    file.WriteValue(engineId);
    file.WriteValue(int32_t{245});
    // The static body is the first object the writer numbers, so it gets id 1. That is why an
    // engine id of 1 clashes with it.
    file.WriteObject(body.Get());
    file.WriteValue(static_cast<int32_t>(freeIds.size()));
    for (int32_t id : freeIds) file.WriteValue(id);
    file.WriteValue(static_cast<int32_t>(slots.size()));
    // An empty slot is stored as a null object, so a sound form has its number among the free ids.
    for (bool held : slots) file.WriteObject(held ? BodyHandle(LUD_NEW RigidBody()).Get() : nullptr);
    file.WriteValue(int32_t{0});
    file.WriteValue(int32_t{0});
    file.WriteValue(iterations);
    file.WriteValue(false);
    file.WriteValue(1.0f);
    file.WriteValue(int32_t{500});
    file.WriteValue(int32_t{25});
    // The process-wide values end the form, the maximum step and the scale among them.
    for (float v : {3.4028235e38f, 0.0f, 0.0f, maximumStep, scale, 1e-10f}) file.WriteValue(v);
    return CoreTesting::BytesOf(file);
}

TEST_F(EngineTest, LoadChecksWhatItReads) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"sound", HandMadeEngine({2}, {true, false}), true},
        {"free id beyond the slots", HandMadeEngine({3}, {true, false}), false},
        {"free id 0", HandMadeEngine({0}, {true, false}), false},
        {"free id of a held slot", HandMadeEngine({1}, {true, false}), false},
        {"free id twice", HandMadeEngine({2, 2}, {true, false}), false},
        {"absurd sweep count", HandMadeEngine({}, {true}, 0xFFFFFFFFu), false},
        {"zero maximum step", HandMadeEngine({}, {true}, 75, 0.0f), false},
        {"zero scale", HandMadeEngine({}, {true}, 75, 0.02f, 0.0f), false},
        {"static body naming the engine", HandMadeEngine({}, {true}, 75, 0.02f, 1.0f, 1), false},
    };
    for (const Case& c : cases) {
        Core::MemoryFile in(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        EngineHandle loaded(dynamic_cast<PhysicsEngine*>(in.ReadObject()));
        EXPECT_EQ(!in.Failed(), c.loads) << c.name;
        // A refused load may still hand back an engine object; if it does, that engine must hold
        // no bodies from the form.
        if (!c.loads && loaded) {
            EXPECT_TRUE(loaded->GetRigidBodyList().empty()) << c.name;
        }
    }
    // Every truncation of a sound stored form fails cleanly.
    const auto sound = HandMadeEngine({2}, {true, false});
    // The cuts take 1, 8, 15 and so on bytes off the end, so they fall at many different places
    // within the fields. At least one byte is left each time.
    for (std::size_t cut = 1; cut < sound.size(); cut += 7) {
        Core::MemoryFile in(sound.data(), static_cast<int32_t>(sound.size() - cut));
        EngineHandle loaded(dynamic_cast<PhysicsEngine*>(in.ReadObject()));
        EXPECT_TRUE(in.Failed()) << cut;
    }
}

// The engine differs from the form in every setting it stores, the process-wide ones included: a
// load that takes any of them before the form is refused shows.
TEST_F(EngineTest, FailedLoadLeavesTheEngineAsItWas) {
    AddBody();
    AddBody();
    engine->RemoveRigidBody(1);
    engine->SetAccuracy(61);
    engine->GetSolver().SetWarmStart(true);
    engine->GetSolver().SetRelaxation(0.75f);
    engine->SetCarryOverLimits(130, 7);
    engine->SetScale(2.5f);
    PhysicsEngine::SetMaximumSimulationStep(0.0625f);
    // Powers of two, exact in binary, and different from the zeros the form stores for the step
    // and its inverse.
    Globals::simulationStep = 0.03125f;
    Globals::simulationInverseStep = 32.0f;
    Globals::epsilon = 1.0f / 4096;
    Globals::plusInfinity = 1e30f;
    // Taken after the last change above, so it is the state the refused load must leave behind.
    const std::vector<uint8_t> before = CoreTesting::StoredForm(*engine);
    // Free id 5 with only one slot makes the form bad, while its other values are sound and differ
    // from the engine's. Any of them taken too early would therefore show.
    const auto bytes = HandMadeEngine({5}, {true});
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Skip the object header and load into the running engine directly.
    uint8_t presence;
    int32_t id;
    Core::String name;
    // Reads the header in the order HandMadeEngine wrote it, presence, name and id, so that Load
    // begins at the engine's own fields.
    in.ReadValue(presence);
    Core::ReadString(in, name);
    in.ReadValue(id);
    engine->Load(in);
    EXPECT_TRUE(in.Failed());
    // Still the two slots from before, the first of them empty and listed as free.
    EXPECT_EQ(engine->GetRigidBodyList().size(), 2u);
    EXPECT_EQ(engine->GetFreeIds(), (std::vector<unsigned>{1}));
    // Comparing stored bytes covers each setting the form holds, the process-wide ones too,
    // without naming them one by one.
    const std::vector<uint8_t> after = CoreTesting::StoredForm(*engine);
    EXPECT_EQ(after, before) << "a refused form changed the engine from byte "
                             << CoreTesting::FirstDifference(after, before);
}

}  // namespace
}  // namespace Physics2D
