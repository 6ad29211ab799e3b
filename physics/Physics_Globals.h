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
};

}  // namespace Physics2D
