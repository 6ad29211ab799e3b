#pragma once
// The process-wide values of the physics: one set shared by every engine and body (step length,
// scale, the static body that nail joints compare against, the flag of the position pass, which the
// contacts read as they write their rows and the joints store).

namespace Physics2D {

class RigidBody;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

struct Globals {
    static inline float plusInfinity = 3.4028235e38f;
    static inline float simulationStep = 0.0f;
    // 1 / step, or 0 when the last dt was 0.
    static inline float simulationInverseStep = 0.0f;
    static inline float maximumSimulationStep = 0.02f;
    static inline float scale = 1.0f;
    static inline float epsilon = 1e-10f;
    static inline float maximumAngularSpeed = 6.2831855f;
    static inline bool positionMode = false;
    // The static body of the most recently built engine. Not counted: the engine that owns it
    // clears it when it goes away, so it never outlives its body.
    static inline RigidBody* staticBody = nullptr;

    static float MinusInfinity() { return -plusInfinity; }

    // The values above but the static body (the engines set and clear it themselves), taken so that
    // they can be put back: a load that fails leaves them as they were.
    struct Snapshot {
        float plusInfinity, simulationStep, simulationInverseStep, maximumSimulationStep, scale, epsilon,
            maximumAngularSpeed;
        bool positionMode;
        void Restore() const;
    };
    static Snapshot Capture() {
        return {plusInfinity, simulationStep, simulationInverseStep, maximumSimulationStep, scale, epsilon,
                maximumAngularSpeed, positionMode};
    }
};

inline void Globals::Snapshot::Restore() const {
    Globals::plusInfinity = plusInfinity;
    Globals::simulationStep = simulationStep;
    Globals::simulationInverseStep = simulationInverseStep;
    Globals::maximumSimulationStep = maximumSimulationStep;
    Globals::scale = scale;
    Globals::epsilon = epsilon;
    Globals::maximumAngularSpeed = maximumAngularSpeed;
    Globals::positionMode = positionMode;
}

}  // namespace Physics2D
