#pragma once
// The process-wide values of the physics: one set shared by every engine and body (step length,
// scale, the static body that nail joints compare against, the flag of the position pass, which the
// contacts read as they write their rows and the joints store).

namespace Physics2D {

class RigidBody;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// The values of Globals but the static body (the engines set and clear it themselves), taken so
// that they can be put back: a load that fails leaves them as they were. Made new, it holds the
// values a process starts with.
struct GlobalsSnapshot {
    float plusInfinity = 3.4028235e38f;
    float simulationStep = 0.0f;
    // 1 / step, or 0 when the last dt was 0.
    float simulationInverseStep = 0.0f;
    float maximumSimulationStep = 0.02f;
    float scale = 1.0f;
    float epsilon = 1e-10f;
    float maximumAngularSpeed = 6.2831855f;
    bool positionMode = false;
    void Restore() const;
};

struct Globals {
    using Snapshot = GlobalsSnapshot;

    static inline float plusInfinity = Snapshot{}.plusInfinity;
    static inline float simulationStep = Snapshot{}.simulationStep;
    static inline float simulationInverseStep = Snapshot{}.simulationInverseStep;
    static inline float maximumSimulationStep = Snapshot{}.maximumSimulationStep;
    static inline float scale = Snapshot{}.scale;
    static inline float epsilon = Snapshot{}.epsilon;
    static inline float maximumAngularSpeed = Snapshot{}.maximumAngularSpeed;
    static inline bool positionMode = Snapshot{}.positionMode;
    // The static body of the most recently built engine. Not counted: the engine that owns it
    // clears it when it goes away, so it never outlives its body.
    static inline RigidBody* staticBody = nullptr;

    static float MinusInfinity() { return -plusInfinity; }

    static Snapshot Capture() {
        return {plusInfinity, simulationStep, simulationInverseStep, maximumSimulationStep, scale, epsilon,
                maximumAngularSpeed, positionMode};
    }
};

inline void GlobalsSnapshot::Restore() const {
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
