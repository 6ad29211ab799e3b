/*
 * Advances a state vector through time by sampling a derivative function: once per step for Euler,
 * twice for Heun, four times for Runge-Kutta. Each Step starts from m_state and m_time, and ends
 * with the new values in both m_state and m_result and the time moved on by dt. Saving and loading
 * go through a codec that adds state vectors to the physics stream types.
 */
#include "physics/Physics_ODESolver.h"

#include <cstddef>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

// The result starts as a copy of the state, so it has the right length before the first Step.
ODESolver::ODESolver(DerivativeFunction derivative, const StateVector& initial, void* userData)
    : m_derivative(derivative), m_state(initial), m_result(initial), m_userData(userData) {}

namespace {

// A state vector is stored as its length and its values; a length other than a body's three fails
// the stream.
struct SolverCodec : PhysicsCodec {
    using PhysicsCodec::Read;
    using PhysicsCodec::Write;
    static void Write(Core::File& file, const StateVector& v) {
        file.WriteValue(static_cast<int32_t>(v.size()));
        for (float value : v) file.WriteValue(value);
    }
    static bool Read(Core::File& file, StateVector& v) {
        int32_t count = 0;
        if (!file.ReadCount(count, ODESolver::kStoredStateSize, sizeof(float))) return false;
        // Whatever ReadCount lets through, only the exact length passes; a shorter vector is
        // refused too.
        if (count != ODESolver::kStoredStateSize) {
            file.SetFailed();
            return false;
        }
        // Values are read into a local vector and moved over at the end, so a stream that breaks
        // off midway leaves v as it was.
        StateVector read(static_cast<std::size_t>(count));
        for (float& value : read)
            if (!file.ReadValue(value)) return false;
        v = std::move(read);
        return true;
    }
};

}  // namespace

void ODESolver::Save(Core::File& file) {
    SaveWalked<SolverCodec>(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void ODESolver::Load(Core::File& file) {
    LoadWalked<SolverCodec>(file, this, [this](auto& walk) { return WalkStored(*this, walk); });
}

// ---- Euler ----

void ODESolverEuler::Step(float dt) {
    Evaluate(m_time, m_state, m_result);
    if (m_result.size() == m_state.size()) {
        // The state takes each new value as it is made: the values of copying the result over
        // afterwards, without a call to copy three floats (whose wide stores the body's read of
        // its new state right after would wait for).
        for (std::size_t i = 0; i < m_state.size(); ++i) {
            // With dt 0.1, a state of 2 and a slope of 3 the new value is 2.3. Until this point
            // m_result[i] holds the slope, not a state.
            const float next = dt * m_result[i] + m_state[i];
            m_result[i] = next;
            m_state[i] = next;
        }
    } else {
        for (std::size_t i = 0; i < m_state.size(); ++i) m_result[i] = dt * m_result[i] + m_state[i];
        m_state = m_result;
    }
    m_time += dt;
}

Core::Object* ODESolverEuler::Clone() const { return LUD_NEW ODESolverEuler(*this); }

// ---- Heun ----

ODESolverHeun::ODESolverHeun(DerivativeFunction derivative, const StateVector& initial, void* userData)
    : ODESolver(derivative, initial, userData), m_temp(initial) {}

// Averages the slope at the start with the slope at an Euler guess of the end. For a derivative
// equal to the state, from 1 with dt 0.1: slopes 1 and 1.1, result 1 + 0.05 * 2.1 = 1.105.
void ODESolverHeun::Step(float dt) {
    Evaluate(m_time, m_state, m_result);
    for (std::size_t i = 0; i < m_state.size(); ++i) m_temp[i] = dt * m_result[i] + m_state[i];
    // m_temp goes in as the guessed state and comes out as its slope, so the evaluation must cope
    // with one vector serving as input and output.
    Evaluate(m_time + dt, m_temp, m_temp);
    for (std::size_t i = 0; i < m_state.size(); ++i)
        m_result[i] = dt * 0.5f * (m_temp[i] + m_result[i]) + m_state[i];
    m_state = m_result;
    m_time += dt;
}

Core::Object* ODESolverHeun::Clone() const { return LUD_NEW ODESolverHeun(*this); }

void ODESolverHeun::Save(Core::File& file) {
    SaveWalked<SolverCodec>(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void ODESolverHeun::Load(Core::File& file) {
    LoadWalked<SolverCodec>(file, this, [this](auto& walk) { return WalkStored(*this, walk); });
}

// ---- Runge-Kutta ----

ODESolverRungeKuttaN4::ODESolverRungeKuttaN4(DerivativeFunction derivative, const StateVector& initial,
                                             void* userData)
    : ODESolver(derivative, initial, userData), m_k1(initial), m_k2(initial), m_k3(initial), m_k4(initial) {}

// Each of m_k2 to m_k4 first holds a trial state and is then overwritten by the slope there. The
// trials build on one another, so their order is fixed, and m_state must stay untouched until the
// end because every trial starts from it.
void ODESolverRungeKuttaN4::Step(float dt) {
    const std::size_t n = m_state.size();
    Evaluate(m_time, m_state, m_k1);
    const float h = dt * 0.5f;
    for (std::size_t i = 0; i < n; ++i) m_k2[i] = h * m_k1[i] + m_state[i];
    Evaluate(m_time + h, m_k2, m_k2);
    for (std::size_t i = 0; i < n; ++i) m_k3[i] = h * m_k2[i] + m_state[i];
    Evaluate(m_time + h, m_k3, m_k3);
    for (std::size_t i = 0; i < n; ++i) m_k4[i] = dt * m_k3[i] + m_state[i];
    Evaluate(m_time + dt, m_k4, m_k4);
    // The two midpoint slopes count double: four equal slopes of 1 add up to 6 before kWeight
    // scales the sum.
    for (std::size_t i = 0; i < n; ++i)
        m_result[i] = dt * kWeight * (m_k2[i] * 2.0f + m_k1[i] + m_k3[i] * 2.0f + m_k4[i]) + m_state[i];
    m_state = m_result;
    m_time += dt;
}

Core::Object* ODESolverRungeKuttaN4::Clone() const { return LUD_NEW ODESolverRungeKuttaN4(*this); }

void ODESolverRungeKuttaN4::Save(Core::File& file) {
    SaveWalked<SolverCodec>(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void ODESolverRungeKuttaN4::Load(Core::File& file) {
    LoadWalked<SolverCodec>(file, this, [this](auto& walk) { return WalkStored(*this, walk); });
}

LUD_REGISTER_CLASS(ODESolverEuler, "Physics2D::ODESolverEuler");
LUD_REGISTER_CLASS(ODESolverHeun, "Physics2D::ODESolverHeun");
LUD_REGISTER_CLASS(ODESolverRungeKuttaN4, "Physics2D::ODESolverRungeKuttaN4");

}  // namespace Physics2D
