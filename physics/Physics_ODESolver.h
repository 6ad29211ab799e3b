#pragma once
// Ordinary-differential-equation solvers that advance a rigid body's velocity and position: explicit
// Euler, Heun's method and the classical fourth-order Runge-Kutta method. Each owns its float state,
// calls its owner's derivative function and keeps its own time.

#include <vector>

#include "core/Core_Object.h"

namespace Physics2D {

using StateVector = std::vector<float>;
// Writes the derivative of `state` at time t into `out`. For the later evaluations of Heun and
// Runge-Kutta `state` and `out` are the same vector, so a function must allow them to alias.
using DerivativeFunction = void (*)(float t, const StateVector& state, StateVector& out, void* userData);

class ODESolver : public Core::Object {
public:
    // A body's state has three values; a stored state of any other length is refused.
    static constexpr int kStoredStateSize = 3;

    ODESolver() = default;
    ODESolver(DerivativeFunction derivative, const StateVector& initial, void* userData);

    virtual void Step(float dt) = 0;

    StateVector& GetState() { return m_state; }
    const StateVector& GetState() const { return m_state; }
    float GetTime() const { return m_time; }
    void SetDerivative(DerivativeFunction derivative, void* userData) {
        m_derivative = derivative;
        m_userData = userData;
    }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

protected:
    void Evaluate(float t, const StateVector& in, StateVector& out) {
        if (m_derivative) m_derivative(t, in, out, m_userData);
    }
    // The stored fields in stream order (core/Core_StoredFields.h); each kind's list goes on from it.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.m_state) && walk(o.m_result) && walk(o.m_time);
    }

    DerivativeFunction m_derivative = nullptr;
    StateVector m_state;
    StateVector m_result;
    float m_time = 0.0f;
    void* m_userData = nullptr;
};

class ODESolverEuler : public ODESolver {
    LUD_CLASS(ODESolverEuler)
public:
    using ODESolver::ODESolver;
    ODESolverEuler() = default;
    void Step(float dt) override;
    Core::Object* Clone() const override;
};

class ODESolverHeun : public ODESolver {
    LUD_CLASS(ODESolverHeun)
public:
    ODESolverHeun() = default;
    ODESolverHeun(DerivativeFunction derivative, const StateVector& initial, void* userData);
    void Step(float dt) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

private:
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return ODESolver::WalkStored(o, walk) && walk(o.m_temp);
    }

    StateVector m_temp;
};

class ODESolverRungeKuttaN4 : public ODESolver {
    LUD_CLASS(ODESolverRungeKuttaN4)
public:
    // The single-precision weight of the method (not exactly 1/6).
    static constexpr float kWeight = 0.166667f;

    ODESolverRungeKuttaN4() = default;
    ODESolverRungeKuttaN4(DerivativeFunction derivative, const StateVector& initial, void* userData);
    void Step(float dt) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

private:
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return ODESolver::WalkStored(o, walk) && walk(o.m_k1) && walk(o.m_k2) && walk(o.m_k3) && walk(o.m_k4);
    }

    StateVector m_k1, m_k2, m_k3, m_k4;
};

}  // namespace Physics2D
