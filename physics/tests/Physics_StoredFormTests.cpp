// The stored forms of the physics classes: read whole, each stores back to the bytes it was read
// from; cut short anywhere, it leaves the object it was loaded into (and the process-wide values it
// carries) as they were; a copy stores as its original once given what it does not take.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_StoredPins.h"
#include "core/testing/Core_TracedForm.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_ODESolver.h"
#include "physics/Physics_RigidBody.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

using Bytes = std::vector<uint8_t>;
using ObjectHandle = Core::SmartPointer<Core::Object>;
using BodyHandle = Core::SmartPointer<RigidBody>;
using ForceHandle = Core::SmartPointer<Force>;
using Testing::Values;

constexpr int kSourceSeed = 1;
constexpr int kTargetSeed = 2;

Bytes Stored(Core::Object& object) { return CoreTesting::StoredForm(object); }

// An object made for a test, and a body it names without holding it (a force's).
struct Made {
    ObjectHandle object;
    BodyHandle body;
};

// A force of the values: its point and lifetime set, added to the body.
template <class F>
void AddPlaced(RigidBody& body, F* force, Values& v) {
    force->SetPosition(v.Vector());
    force->SetTimeToLive(v.Real());
    body.AddForce(ForceHandle(force));
}

// A body whose every stored field comes from the values: of the kind, stepped once, then given
// three forces of which the middle one is removed again, and its forces summed and stepped once
// more (so the forces' age is not the integrators' time); its angular speed stays under the limit
// the process sets.
BodyHandle SeededBody(Values& v, int kind) {
    const float mass = v.Real(), inertia = v.Real();
    BodyHandle body(LUD_NEW RigidBody(MassProperties(mass, inertia, v.Vector()), kind, nullptr, nullptr, nullptr));
    body->SetPosition(v.Vector());
    body->SetOrientation(v.Real());
    body->SetVelocity(v.Vector());
    body->SetAngularVelocity(v.Real());
    const float first = v.Fraction();
    body->ComputeForces(first);
    body->Update(first);
    const Math::Vector2D direction = v.Vector();
    AddPlaced(*body, LUD_NEW GravityForce(direction, v.Real()), v);
    const float linear = v.Fraction();
    AddPlaced(*body, LUD_NEW DragForce(linear, v.Fraction()), v);
    const Math::Vector2D push = v.Vector();
    auto* constant = LUD_NEW ConstantForce(push, v.Real());
    constant->SetMode(ConstantForce::kAtPoint);
    AddPlaced(*body, constant, v);
    body->RemoveForce(1);
    const float second = v.Fraction();
    body->ComputeForces(second);
    body->Update(second);
    return body;
}

// A body for a force to be linked to: not turned, so that a force linked again to it finds the same
// local point to the bit.
BodyHandle UnturnedBody(Values& v) {
    const float mass = v.Real(), inertia = v.Real();
    BodyHandle body(LUD_NEW RigidBody(MassProperties(mass, inertia, v.Vector()), RigidBody::kEuler, nullptr, nullptr,
                                      nullptr));
    body->SetPosition(v.Vector());
    body->SetVelocity(v.Vector());
    body->SetAngularVelocity(v.Real());
    return body;
}

// A force linked to a body of its own, placed and updated once.
template <class F>
Made LinkedForce(F* force, Values& v) {
    Core::SmartPointer<F> held(force);
    const BodyHandle body = UnturnedBody(v);
    held->SetPosition(v.Vector());
    held->SetTimeToLive(v.Real());
    held->Initialize(body.Get());
    held->Update(v.Fraction());
    return {ObjectHandle(held.Get()), body};
}

// The joint between two seeded bodies, with the process-wide flag of the position pass and its
// being active both from the seed.
template <class J>
Core::SmartPointer<J> Attached(J* joint, Values& v) {
    Core::SmartPointer<J> held(joint);
    Globals::positionMode = v.OneOf(true, false);
    held->SetActive(v.OneOf(true, false));
    held->SetBody1(SeededBody(v, v.OneOf(RigidBody::kEuler, RigidBody::kHeun)).Get());
    held->SetBody2(SeededBody(v, v.OneOf(RigidBody::kNone, RigidBody::kEuler)).Get());
    held->Prepare();
    held->UpdateRowCount();
    return held;
}

// A joint with its rows built (without solver rows to write into: only its own fields change).
template <class J>
Made Built(J* joint, Values& v) {
    Core::SmartPointer<J> held = Attached(joint, v);
    held->BuildRows();
    return {ObjectHandle(held.Get()), nullptr};
}

// A derivative that makes every value of an integrator's step differ: a turn of the first two values
// and a growth of the third, moving with the time.
void Turning(float t, const StateVector& state, StateVector& out, void*) {
    const float x = state[0], y = state[1], z = state[2];
    out[0] = -y + 0.5f * t;
    out[1] = x - 0.25f * t;
    out[2] = 0.125f * z + t;
}

template <class Solver>
Made Stepped(Values& v) {
    const float x = v.Real(), y = v.Real();
    ObjectHandle solver(LUD_NEW Solver(&Turning, StateVector{x, y, v.Real()}, nullptr));
    static_cast<Solver&>(*solver).Step(v.Fraction());
    static_cast<Solver&>(*solver).Step(v.Fraction());
    return {solver, nullptr};
}

struct StoredCase {
    const char* name;
    // An object of the class whose stored fields all come from the seed's values (and the
    // process-wide values the class carries, set from them).
    std::function<Made(Values& v)> make;
    // What a copy does not take from its original, given to the copy by the class's own calls; a
    // copy of a class without it takes every stored field.
    std::function<void(const Made& original, Core::Object& copy)> giveCopyTheRest = nullptr;
    bool copies = true;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

Made MakeCase(const StoredCase& c, int seed) {
    Values v(seed);
    return c.make(v);
}

// A force's copy is linked to no body and has evaluated nothing: linked to the original's body and
// updated over no time, it has.
void LinkAndEvaluate(const Made& original, Core::Object& copy) {
    Force& force = static_cast<Force&>(copy);
    force.Initialize(original.body.Get());
    force.Update(0.0f);
}

// A body's copy takes its own copy of the mass properties (the inverses worked out anew), no forces
// and none of the step's totals, builds its matrices when they are read after a placement, and starts
// its integrators from its state.
void GiveBodyTheRest(const Made& original, Core::Object& copy) {
    const RigidBody& from = static_cast<const RigidBody&>(*original.object);
    RigidBody& body = static_cast<RigidBody&>(copy);
    body.SetMassProperties(from.GetMassProperties());
    Core::MemoryFile forces;
    const_cast<RigidBody&>(from).GetForces().Save(forces);
    Core::MemoryFile forcesIn(forces.GetData(), forces.GetSize());
    body.GetForces().Load(forcesIn);
    body.SetForceAndTorque(from.GetForce(), from.GetTorque());
    body.SetPosition(body.GetPosition());
    for (auto [source, target] : {std::pair{from.GetVelocityIntegrator(), body.GetVelocityIntegrator()},
                                  std::pair{from.GetPositionIntegrator(), body.GetPositionIntegrator()}}) {
        const Bytes form = Stored(*source);
        Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
        target->Load(in);
    }
}

const std::vector<StoredCase>& Cases() {
    static const std::vector<StoredCase> cases = {
        {"Euler", Stepped<ODESolverEuler>},
        {"Heun", Stepped<ODESolverHeun>},
        {"RungeKutta", Stepped<ODESolverRungeKuttaN4>},
        {"ConstantForce",
         [](Values& v) {
             const Math::Vector2D vector = v.Vector();
             auto* force = LUD_NEW ConstantForce(vector, v.Real());
             force->SetMode(ConstantForce::kAtPoint);
             return LinkedForce(force, v);
         },
         LinkAndEvaluate},
        {"GravityForce",
         [](Values& v) {
             const Math::Vector2D direction = v.Vector();
             return LinkedForce(LUD_NEW GravityForce(direction, v.Real()), v);
         },
         LinkAndEvaluate},
        {"DragForce",
         [](Values& v) {
             const float linear = v.Fraction();
             return LinkedForce(LUD_NEW DragForce(linear, v.Fraction()), v);
         },
         LinkAndEvaluate},
        {"RigidBody",
         [](Values& v) {
             Globals::maximumAngularSpeed = v.Real();
             return Made{ObjectHandle(SeededBody(v, v.OneOf(RigidBody::kRungeKutta, RigidBody::kEuler)).Get()),
                         nullptr};
         },
         GiveBodyTheRest},
        {"HeunBody",
         [](Values& v) {
             Globals::maximumAngularSpeed = v.Real();
             return Made{ObjectHandle(SeededBody(v, v.OneOf(RigidBody::kHeun, RigidBody::kRungeKutta)).Get()),
                         nullptr};
         },
         GiveBodyTheRest},
        // Seed 1 beyond its limit (one row more), seed 2 within it.
        {"JointNail",
         [](Values& v) {
             const Math::Vector2D anchor1 = v.Vector(), anchor2 = v.Vector(), axis = v.Vector();
             const float stiffness = v.Real(), damping = v.Real(), limit = v.OneOf(1.0f / 256, v.Real());
             return Built(LUD_NEW JointNail(anchor1, anchor2, axis, stiffness, damping, limit, v.Fraction()), v);
         }},
        {"JointHinge",
         [](Values& v) {
             const Math::Vector2D anchor1 = v.Vector(), anchor2 = v.Vector(), axis = v.Vector();
             const float limit = v.OneOf(v.Real(), 1.0f / 256);
             return Built(LUD_NEW JointHinge(anchor1, anchor2, axis, 0.0f, 0.0f, limit, v.Fraction()), v);
         }},
        {"JointSpring",
         [](Values& v) {
             const Math::Vector2D anchor1 = v.Vector(), anchor2 = v.Vector(), axis = v.Vector();
             const float stiffness = v.Real(), damping = v.Real(), limit = v.Real();
             return Built(LUD_NEW JointSpring(anchor1, anchor2, axis, stiffness, damping, limit, v.Fraction()), v);
         }},
        {"JointSlider",
         [](Values& v) {
             const Math::Vector2D axis = v.Vector();
             return Built(LUD_NEW JointSlider(axis, v.Fraction()), v);
         }},
        {"JointFixed", [](Values& v) { return Built(LUD_NEW JointFixed(v.Fraction()), v); }},
        {"JointAngularMotor",
         [](Values& v) {
             const float target = v.Real();
             return Built(LUD_NEW JointAngularMotor(target, v.Real()), v);
         }},
        // Its rows built and its points measured again once the bodies moved, as in a step (its
        // depth left as given: measured, it may be 0).
        {"Contact",
         [](Values& v) {
             const Math::Vector2D point = v.Vector(), normal = v.Vector(), start1 = v.Vector(), start2 = v.Vector();
             const float depth = v.Real(), restitution = v.Fraction(), friction = v.Fraction();
             auto* contact = LUD_NEW Contact(point, normal, start1, start2, depth, restitution, friction,
                                             static_cast<uint8_t>(v.OneOf(3, 5)));
             Made made = Built(contact, v);
             for (RigidBody* body : {contact->GetBody1(), contact->GetBody2()}) {
                 const float dx = v.Fraction(), dy = v.Fraction();
                 body->Displace(dx, -dy, v.Fraction() / 16.0f);
                 body->UpdateMatrices(true);
             }
             contact->ComputeDepth();
             return made;
         }},
        // Without joints or bodies in its solve list: a load adds those to the engine's own.
        {"PhysicsEngine",
         [](Values& v) {
             Core::SmartPointer<PhysicsEngine> engine(LUD_NEW PhysicsEngine());
             const unsigned first = engine->AddRigidBody(SeededBody(v, RigidBody::kEuler));
             engine->AddRigidBody(SeededBody(v, RigidBody::kHeun));
             engine->AddRigidBody(SeededBody(v, RigidBody::kNone));
             engine->RemoveRigidBody(first + v.OneOf(0u, 2u));
             engine->SetAccuracy(v.OneOf(37u, 23u));
             engine->SetCarryOverLimits(v.OneOf(170u, 90u), v.OneOf(11u, 13u));
             engine->GetSolver().SetWarmStart(v.OneOf(true, false));
             engine->GetSolver().SetRelaxation(v.Fraction());
             engine->SetScale(v.Fraction() * 4.0f);
             PhysicsEngine::SetMaximumSimulationStep(v.Fraction());
             Globals::simulationStep = v.Fraction();
             Globals::simulationInverseStep = 1.0f / Globals::simulationStep;
             Globals::epsilon = v.Fraction() / 65536.0f;
             Globals::plusInfinity = v.Real() * 65536.0f;
             return Made{ObjectHandle(engine.Get()), nullptr};
         },
         nullptr, false},
    };
    return cases;
}

class StoredFormTest : public Testing::PhysicsTest, public ::testing::WithParamInterface<StoredCase> {};

// The target is made from another seed: it differs from the source in every field, the base class's
// and the process-wide ones included, so a load that takes a part of the form before the rest has
// read back shows.
TEST_P(StoredFormTest, ACutFormChangesNothingAndAWholeOneStoresBackToItsBytes) {
    const Bytes form = Stored(*MakeCase(GetParam(), kSourceSeed).object);
    const Made target = MakeCase(GetParam(), kTargetSeed);
    const Bytes before = Stored(*target.object);
    ASSERT_NE(form, before);
    for (size_t cut = 0; cut < form.size(); ++cut) {
        Core::MemoryFile in(form.data(), static_cast<int32_t>(cut));
        target.object->Load(in);
        EXPECT_TRUE(in.Failed()) << "cut at " << cut;
        const Bytes after = Stored(*target.object);
        ASSERT_EQ(after, before) << "a form cut at byte " << cut << " changed the target from byte "
                                 << CoreTesting::FirstDifference(after, before);
    }
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    target.object->Load(in);
    EXPECT_FALSE(in.Failed());
    const Bytes back = Stored(*target.object);
    EXPECT_EQ(back, form) << "the whole form loaded stores back other bytes from byte "
                          << CoreTesting::FirstDifference(back, form);
}

// The length and FNV-1a hash of each case's stored form of seed 1, as the save files and the fuzz
// seeds hold the class (pinned from the code before a joint's row records were guarded); its bytes are
// in stored_forms/.
const std::map<std::string, std::pair<size_t, uint64_t>> kStoredForms = {
    {"Euler", {36, 0x6c872af94c6cf5e3u}},
    {"Heun", {52, 0xb81bb15ccf89679cu}},
    {"RungeKutta", {100, 0x870bebf263006cfeu}},
    {"ConstantForce", {52, 0x7629a237ea31eca6u}},
    {"GravityForce", {64, 0xfc1b13f7b2631104u}},
    {"DragForce", {60, 0xf71e92e9e67bdc0fu}},
    {"RigidBody", {660, 0xaab238c3e37884e1u}},
    {"HeunBody", {548, 0x79ab7c90f469f00bu}},
    {"JointNail", {1071, 0x047da42856688888u}},
    {"JointHinge", {1071, 0xfcb9bef2bef7fd02u}},
    {"JointSpring", {1071, 0x4122e944ddc65c16u}},
    {"JointSlider", {1019, 0xdffb74975ff115e9u}},
    {"JointFixed", {1003, 0x94a7300fde7bd09eu}},
    {"JointAngularMotor", {983, 0x6f82afd0135d1a4du}},
    {"Contact", {1140, 0x951e30e5494a5635u}},
    {"PhysicsEngine", {1413, 0x5a65e9b99a285610u}},
};

TEST_P(StoredFormTest, StoredBytesStayAsTheyWere) {
    const Made made = MakeCase(GetParam(), kSourceSeed);
    ASSERT_EQ(kStoredForms.count(GetParam().name), 1u);
    const auto [size, hash] = kStoredForms.at(GetParam().name);
    EXPECT_TRUE(CoreTesting::StoredPins(LUD_STORED_FORMS)
                    .Hold(GetParam().name, CoreTesting::TraceStoredForm(*made.object, GetParam().name), size, hash));
}

// A copy takes every stored field of its original but those it leaves: given those, it stores as
// the original does.
using CopyTest = StoredFormTest;
TEST_P(CopyTest, StoresAsItsOriginalOnceGivenWhatItDoesNotTake) {
    const Made original = MakeCase(GetParam(), kSourceSeed);
    const ObjectHandle copy(original.object->Clone());
    if (GetParam().giveCopyTheRest) GetParam().giveCopyTheRest(original, *copy);
    const Bytes copied = Stored(*copy), stored = Stored(*original.object);
    EXPECT_EQ(copied, stored) << "the copy stores other bytes than its original from byte "
                              << CoreTesting::FirstDifference(copied, stored);
}

std::vector<StoredCase> CopiedCases() {
    std::vector<StoredCase> copied;
    for (const StoredCase& c : Cases())
        if (c.copies) copied.push_back(c);
    return copied;
}

std::string CaseName(const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Classes, StoredFormTest, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Classes, CopyTest, ::testing::ValuesIn(CopiedCases()), CaseName);

}  // namespace
}  // namespace Physics2D
