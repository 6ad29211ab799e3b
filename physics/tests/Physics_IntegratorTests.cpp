/*
 * Puts the Euler, Heun and fourth-order Runge-Kutta solvers through one set of parameterised
 * tests, checking state, time and derivative call counts against the figures in kSolvers. Each
 * test builds its solver through the row's factory, which binds a derivative function, a start
 * state and a user pointer; through that pointer the derivative reads or changes a local of the
 * test. The last three tests write a solver to a memory file and read it back whole, with a state
 * of the wrong size, or cut short.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "core/Core_File.h"
#include "physics/Physics_ODESolver.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

void Identity(float, const StateVector& in, StateVector& out, void*) {
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = in[i];
}

// The user pointer is read on each evaluation, so it must point to a float that is still alive
// whenever the solver steps.
void Constant(float, const StateVector&, StateVector& out, void* user) {
    const float c = *static_cast<const float*>(user);
    for (float& v : out) v = c;
}

// The derivative is 1 rather than 0, so a step of zero length that ignored dt would visibly move
// the state.
void CountCalls(float, const StateVector&, StateVector& out, void* user) {
    ++*static_cast<int*>(user);
    for (float& v : out) v = 1.0f;
}

using Factory = std::function<Core::SmartPointer<ODESolver>(DerivativeFunction, const StateVector&, void*)>;

struct SolverCase {
    const char* name;
    Factory make;
    // The terms of exp(0.1) that each order keeps: 1 + 0.1 = 1.1 for Euler, + 0.005 = 1.105 for
    // Heun, + 0.000167 + 0.000004 = 1.105171 for Runge-Kutta.
    float expIdentity;  // x' = x from 1 over dt 0.1
    float tolerance;
    float constantFactor;  // advance of a constant derivative relative to dt x c
    int evaluations;
};

const SolverCase kSolvers[] = {
    {"Euler", [](DerivativeFunction f, const StateVector& s, void* u) -> Core::SmartPointer<ODESolver> {
         return LUD_NEW ODESolverEuler(f, s, u);
     }, 1.1f, 1e-7f, 1.0f, 1},
    {"Heun", [](DerivativeFunction f, const StateVector& s, void* u) -> Core::SmartPointer<ODESolver> {
         return LUD_NEW ODESolverHeun(f, s, u);
     }, 1.105f, 1e-7f, 1.0f, 2},
    // The single-precision weight 0.166667 makes the fourth-order step 1.000002 times too long.
    {"RungeKutta", [](DerivativeFunction f, const StateVector& s, void* u) -> Core::SmartPointer<ODESolver> {
         return LUD_NEW ODESolverRungeKuttaN4(f, s, u);
     }, 1.105171f, 1e-6f, 1.000002f, 4},
};

// GoogleTest finds this by argument-dependent lookup and names the solver in its messages instead
// of dumping the struct's bytes.
void PrintTo(const SolverCase& c, std::ostream* os) { *os << c.name; }

class IntegratorTest : public Testing::PhysicsTest, public ::testing::WithParamInterface<SolverCase> {};

TEST_P(IntegratorTest, OneStepOfExponentialGrowth) {
    auto solver = GetParam().make(&Identity, StateVector{1.0f}, nullptr);
    solver->Step(0.1f);
    EXPECT_NEAR(solver->GetState()[0], GetParam().expIdentity, GetParam().tolerance);
    EXPECT_FLOAT_EQ(solver->GetTime(), 0.1f);
}

TEST_P(IntegratorTest, ConstantDerivativeAdvancesByDtTimesC) {
    float c = 3.0f;
    auto solver = GetParam().make(&Constant, StateVector{1.0f, -2.0f, 0.0f}, &c);
    // Ten steps of 0.25 at slope 3 advance each value by 7.5, so 1 becomes 8.5 and -2 becomes 5.5.
    for (int i = 0; i < 10; ++i) solver->Step(0.25f);
    const float advance = 10 * 0.25f * c * GetParam().constantFactor;
    EXPECT_NEAR(solver->GetState()[0], 1.0f + advance, 2e-5f);
    EXPECT_NEAR(solver->GetState()[1], -2.0f + advance, 2e-5f);
    EXPECT_FLOAT_EQ(solver->GetTime(), 2.5f);
}

TEST_P(IntegratorTest, ZeroStepEvaluatesButChangesNothing) {
    int calls = 0;
    auto solver = GetParam().make(&CountCalls, StateVector{4.0f, 5.0f, 6.0f}, &calls);
    solver->Step(0.0f);
    EXPECT_EQ(calls, GetParam().evaluations);
    EXPECT_EQ(solver->GetState(), (StateVector{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(solver->GetTime(), 0.0f);
}

TEST_P(IntegratorTest, StoredFormKeepsStateAndTime) {
    float c = 1.0f;
    auto solver = GetParam().make(&Constant, StateVector{1.0f, 2.0f, 3.0f}, &c);
    // 0.5 and 0.25 are exact in binary, so the time can be compared with 0.75 without a tolerance.
    solver->Step(0.5f);
    solver->Step(0.25f);
    auto loaded = Testing::RoundTrip<ODESolver>(solver.Get());
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(loaded->GetClassName(), solver->GetClassName());
    EXPECT_EQ(loaded->GetState(), solver->GetState());
    EXPECT_EQ(loaded->GetTime(), 0.75f);
    // The derivative is not stored: the owner links it again, then the loaded solver steps on.
    loaded->SetDerivative(&Constant, &c);
    loaded->Step(0.25f);
    solver->Step(0.25f);
    EXPECT_EQ(loaded->GetState(), solver->GetState());
}

TEST_P(IntegratorTest, LoadRefusesAStateNotOfThreeValues) {
    // Sizes 1, 4 and 0 lie on both sides of the three values a stored solver must have; the
    // refusal is looked for on reading, not on writing.
    for (const StateVector& state : {StateVector{1.0f}, StateVector{1.0f, 2.0f, 3.0f, 4.0f}, StateVector{}}) {
        auto solver = GetParam().make(&Identity, state, nullptr);
        Core::MemoryFile out;
        out.WriteObject(solver.Get());
        Core::MemoryFile in(out.GetData(), out.GetSize());
        Core::SmartPointer<Core::Object> read(in.ReadObject());
        EXPECT_TRUE(in.Failed()) << state.size();
    }
}

TEST_P(IntegratorTest, TruncatedStoredFormFailsTheFile) {
    auto solver = GetParam().make(&Identity, StateVector{1.0f, 2.0f, 3.0f}, nullptr);
    Core::MemoryFile out;
    out.WriteObject(solver.Get());
    // The cut stays below the full size, so at least one byte is left to read; steps of 3 sample
    // the cut points 1, 4, 7 and so on.
    for (int32_t cut = 1; cut < out.GetSize(); cut += 3) {
        Core::MemoryFile in(out.GetData(), out.GetSize() - cut);
        Core::SmartPointer<Core::Object> read(in.ReadObject());
        EXPECT_TRUE(in.Failed()) << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Solvers, IntegratorTest, ::testing::ValuesIn(kSolvers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Physics2D
