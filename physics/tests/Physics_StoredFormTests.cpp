// The stored forms of the physics classes: read whole, each stores back to the bytes it was read
// from; cut short anywhere, it leaves the object it was loaded into (and the process-wide values it
// carries) as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/Core_StoredForm.h"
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

Bytes Stored(Core::Object& object) { return CoreTesting::StoredForm(object); }

// A body whose every stored field depends on `seed`: forces with a free id, stepped once.
BodyHandle SeededBody(float seed, int kind) {
    BodyHandle body(LUD_NEW RigidBody(MassProperties(seed, 2.0f * seed, Math::Point2D(seed, -seed)), kind, nullptr,
                                      nullptr, nullptr));
    body->SetPosition(Math::Point2D(3.0f * seed, 1.0f + seed));
    body->SetOrientation(10.0f * seed);
    body->SetVelocity(Math::Vector2D(seed, -2.0f * seed));
    body->SetAngularVelocity(5.0f * seed);
    const unsigned first = body->AddForce(Core::SmartPointer<Force>(LUD_NEW DragForce(seed, seed)));
    body->AddForce(Core::SmartPointer<Force>(LUD_NEW GravityForce()));
    body->RemoveForce(first);
    body->ComputeForces(0.02f);
    body->Update(0.02f);
    return body;
}

template <class J>
Core::SmartPointer<J> Attached(J* joint, float seed) {
    Core::SmartPointer<J> held(joint);
    held->SetBody1(SeededBody(seed, RigidBody::kEuler).Get());
    held->SetBody2(SeededBody(seed + 0.5f, RigidBody::kNone).Get());
    held->Prepare();
    held->UpdateRowCount();
    return held;
}

// A joint with its rows built (without solver rows to write into: only its own fields change).
template <class J>
Core::SmartPointer<J> Built(J* joint, float seed) {
    Core::SmartPointer<J> held = Attached(joint, seed);
    held->BuildRows();
    return held;
}

template <class Solver>
ObjectHandle Stepped(float seed) {
    ObjectHandle solver(LUD_NEW Solver(nullptr, StateVector{seed, 2.0f * seed, -seed}, nullptr));
    static_cast<Solver&>(*solver).Step(0.1f * seed);
    return solver;
}

struct StoredCase {
    const char* name;
    // An object of the class whose stored fields all depend on `seed` (and the process-wide values
    // the class carries, set from it).
    std::function<ObjectHandle(float seed)> make;
    bool isJoint = false;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

const std::vector<StoredCase>& Cases() {
    static const std::vector<StoredCase> cases = {
        {"Euler", [](float s) { return Stepped<ODESolverEuler>(s); }},
        {"Heun", [](float s) { return Stepped<ODESolverHeun>(s); }},
        {"RungeKutta", [](float s) { return Stepped<ODESolverRungeKuttaN4>(s); }},
        {"ConstantForce",
         [](float s) {
             Core::SmartPointer<ConstantForce> force(LUD_NEW ConstantForce(Math::Vector2D(s, -s), s));
             force->SetPosition(Math::Point2D(s, 2.0f * s));
             force->Initialize(nullptr);
             force->Update(0.1f * s);
             return ObjectHandle(force.Get());
         }},
        {"GravityForce",
         [](float s) {
             Core::SmartPointer<GravityForce> force(LUD_NEW GravityForce(Math::Vector2D(s, 1.0f), 9.0f * s));
             force->Update(0.1f * s);
             return ObjectHandle(force.Get());
         }},
        {"DragForce",
         [](float s) {
             Core::SmartPointer<DragForce> force(LUD_NEW DragForce(s, 2.0f * s));
             force->Update(0.1f * s);
             return ObjectHandle(force.Get());
         }},
        {"RigidBody",
         [](float s) {
             Globals::maximumAngularSpeed = 4.0f * s;
             return ObjectHandle(SeededBody(s, RigidBody::kRungeKutta).Get());
         }},
        {"HeunBody", [](float s) { return ObjectHandle(SeededBody(s, RigidBody::kHeun).Get()); }},
        {"JointNail",
         [](float s) {
             Globals::positionMode = s > 1.5f;
             return ObjectHandle(Built(LUD_NEW JointNail(Math::Point2D(s, 0.0f), Math::Point2D(0.0f, s),
                                                         Math::Vector2D(1.0f, s), s, 2.0f * s, 3.0f * s, 0.1f * s),
                                       s)
                                     .Get());
         },
         true},
        {"JointSpring",
         [](float s) {
             return ObjectHandle(Built(LUD_NEW JointSpring(Math::Point2D(s, 1.0f), Math::Point2D(1.0f, s),
                                                           Math::Vector2D(s, 1.0f), 2.0f * s, s, 0.0f, 0.2f * s),
                                       s)
                                     .Get());
         },
         true},
        {"JointSlider",
         [](float s) { return ObjectHandle(Built(LUD_NEW JointSlider(Math::Vector2D(s, 1.0f), 0.3f * s), s).Get()); },
         true},
        {"JointFixed", [](float s) { return ObjectHandle(Built(LUD_NEW JointFixed(0.3f * s), s).Get()); }, true},
        {"JointAngularMotor",
         [](float s) { return ObjectHandle(Built(LUD_NEW JointAngularMotor(s, 2.0f * s), s).Get()); }, true},
        {"Contact",
         [](float s) {
             Globals::positionMode = s < 1.5f;
             return ObjectHandle(Attached(LUD_NEW Contact(Math::Point2D(s, s), Math::Vector2D(s, 1.0f),
                                                          Math::Point2D(s, 0.0f), Math::Point2D(0.0f, s), 0.1f * s,
                                                          0.2f * s, 0.3f * s, static_cast<uint8_t>(s)),
                                          s)
                                     .Get());
         },
         true},
        // Without joints or bodies in its solve list: a load adds those to the engine's own.
        {"PhysicsEngine",
         [](float s) {
             Core::SmartPointer<PhysicsEngine> engine(LUD_NEW PhysicsEngine());
             const unsigned first = engine->AddRigidBody(SeededBody(s, RigidBody::kEuler));
             engine->AddRigidBody(SeededBody(s + 0.5f, RigidBody::kHeun));
             engine->RemoveRigidBody(first);
             engine->SetAccuracy(static_cast<unsigned>(10.0f * s));
             engine->SetCarryOverLimits(static_cast<unsigned>(100.0f * s), static_cast<unsigned>(3.0f * s));
             engine->SetScale(s);
             PhysicsEngine::SetMaximumSimulationStep(0.01f * s);
             Globals::simulationStep = 0.005f * s;
             Globals::simulationInverseStep = 1.0f / Globals::simulationStep;
             Globals::epsilon = 1e-6f * s;
             Globals::plusInfinity = 1e30f * s;
             return ObjectHandle(engine.Get());
         }},
    };
    return cases;
}

class StoredFormTest : public Testing::PhysicsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredFormTest, ACutFormChangesNothingAndAWholeOneStoresBackToItsBytes) {
    const ObjectHandle source = GetParam().make(1.0f);
    const Bytes form = Stored(*source);
    const ObjectHandle target = GetParam().make(2.0f);
    const Bytes before = Stored(*target);
    ASSERT_NE(form, before);
    for (size_t cut = 0; cut < form.size(); ++cut) {
        Core::MemoryFile in(form.data(), static_cast<int32_t>(cut));
        target->Load(in);
        EXPECT_TRUE(in.Failed()) << "cut at " << cut;
        ASSERT_EQ(Stored(*target), before) << "cut at " << cut;
    }
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    target->Load(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(Stored(*target), form);
}

std::vector<StoredCase> JointCases() {
    std::vector<StoredCase> joints;
    for (const StoredCase& c : Cases())
        if (c.isJoint) joints.push_back(c);
    return joints;
}

uint64_t Fnv1a(const Bytes& bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

// The length and FNV-1a hash of each case's stored form of make(1), as the save files and the fuzz
// seeds hold the class.
const std::map<std::string, std::pair<size_t, uint64_t>> kStoredForms = {
    {"Euler", {36, 0x09943e699543b66fu}},
    {"Heun", {52, 0x32d72157019d3d81u}},
    {"RungeKutta", {100, 0x025e719af80fbfe9u}},
    {"ConstantForce", {52, 0xa6707d83ae2147a6u}},
    {"GravityForce", {64, 0x130fa5ab4d883170u}},
    {"DragForce", {60, 0x651634eec07c4ba6u}},
    {"RigidBody", {575, 0xaeec6ae8db21f25bu}},
    {"HeunBody", {463, 0x45c32283bcee3261u}},
    {"JointNail", {901, 0x30091d7d46b32d36u}},
    {"JointSpring", {901, 0x5a020140b9e27adfu}},
    {"JointSlider", {849, 0x48586a70d3503649u}},
    {"JointFixed", {833, 0x437f76d9ce32a4afu}},
    {"JointAngularMotor", {813, 0x37ccc116cf844750u}},
    {"Contact", {970, 0x40be54a4daf82d00u}},
    {"PhysicsEngine", {919, 0xcd0ee9dfd432be69u}},
};

TEST_P(StoredFormTest, StoredBytesStayAsTheyWere) {
    const Bytes form = Stored(*GetParam().make(1.0f));
    ASSERT_EQ(kStoredForms.count(GetParam().name), 1u);
    const auto [size, hash] = kStoredForms.at(GetParam().name);
    EXPECT_EQ(form.size(), size);
    EXPECT_EQ(Fnv1a(form), hash);
}

// A joint's copy takes every stored field of the joint, its bodies included.
using JointCopyTest = StoredFormTest;
TEST_P(JointCopyTest, StoresAsTheJointDoes) {
    const ObjectHandle joint = GetParam().make(1.0f);
    const ObjectHandle copy(joint->Clone());
    EXPECT_EQ(Stored(*copy), Stored(*joint));
}

std::string CaseName(const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Classes, StoredFormTest, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Joints, JointCopyTest, ::testing::ValuesIn(JointCases()), CaseName);

}  // namespace
}  // namespace Physics2D
