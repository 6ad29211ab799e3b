#pragma once
// Physics2D::RigidBody: the simulated body of one game object. It holds mass properties, its forces,
// position and orientation (radians inside, degrees outside), velocities, the matrices derived from
// them and two integrators, and tells its owner about every move through two callbacks.

#include <cstdint>

#include "core/Core_SmartPointer.h"
#include "core/Core_StoredFields.h"
#include "math/Math_Matrix3.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_ODESolver.h"

namespace Physics2D {

class RigidBody;
// Told with the body and its owner (the game object).
using TransformCallback = void (*)(RigidBody* body, void* owner);

class RigidBody : public Core::Object {
    LUD_CLASS(RigidBody)
public:
    enum IntegratorKind { kEuler = 0, kHeun = 1, kRungeKutta = 2, kNone = 3 };

    // An empty body for the object stream: no integrators, no callbacks; a load fills the rest.
    RigidBody();
    RigidBody(const MassProperties& massProperties, int integratorKind, TransformCallback transformCallback,
              TransformCallback oldTransformCallback, void* owner);
    // A copy of `other` owned by `owner`: mass, callbacks, kind, placement and velocities, no forces,
    // fresh integrators from the copied state (Euler unless the kind is Heun or Runge-Kutta).
    RigidBody(const RigidBody& other, void* owner);
    ~RigidBody() override;

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

    // One integration step: velocity first (forces and the solver's accumulator), then position.
    virtual void Update(float dt);
    // Sums the forces of this step, scaled by the process-wide scale.
    void ComputeForces(float dt);
    // Rebuilds the rotation, body-to-world and world-to-body matrices and the world centre of mass,
    // then tells the owner: the transform callback, or with useOld the old-transform callback (which
    // also gets ordinary moves when it is the only one set).
    void UpdateMatrices(bool useOld);
    // The matrices are built when first read after a move: an owner's callback places the body
    // again (position, then angle), and each placement would otherwise rebuild them for nothing.
    // Whatever changes what they are built from without rebuilding them (Displace, mass
    // properties) builds any pending ones first, so every read sees what an immediate build made.

    const MassProperties& GetMassProperties() const { return m_massProperties; }
    // Takes the five values as they are (inverses included).
    void SetMassProperties(const MassProperties& massProperties);

    void SetVelocity(const Math::Vector2D& velocity);
    const Math::Vector2D& GetVelocity() const { return m_velocity; }
    void SetAngularVelocity(float degreesPerSecond);
    float GetAngularVelocity() const { return m_angularVelocity * kRadiansToDegrees; }  // degrees per second
    float GetAngularVelocityRadians() const { return m_angularVelocity; }
    // No callback runs for these two.
    void SetPosition(const Math::Point2D& position);
    const Math::Point2D& GetPosition() const { return m_position; }
    void SetOrientation(float degrees);
    float GetOrientation() const { return m_orientation * kRadiansToDegrees; }  // degrees
    float GetOrientationRadians() const { return m_orientation; }

    const Math::Matrix3& GetRotationMatrix() const {
        BuildPendingMatrices();
        return m_rotationMatrix;
    }
    const Math::Matrix3& GetMatrix() const {
        BuildPendingMatrices();
        return m_matrix;
    }
    const Math::Matrix3& GetInverseMatrix() const {
        BuildPendingMatrices();
        return m_inverseMatrix;
    }
    // The centre of mass in the world.
    const Math::Point2D& GetCenterOfMass() const {
        BuildPendingMatrices();
        return m_worldCenterOfMass;
    }

    void SetTransformCallback(TransformCallback callback) { m_transformCallback = callback; }
    void SetOldTransformCallback(TransformCallback callback) { m_oldTransformCallback = callback; }
    void SetOwner(void* owner) { m_owner = owner; }
    void* GetOwner() const { return m_owner; }
    int GetIntegratorKind() const { return m_integratorKind; }
    ODESolver* GetVelocityIntegrator() const { return m_velocityIntegrator.Get(); }
    ODESolver* GetPositionIntegrator() const { return m_positionIntegrator.Get(); }

    // A negative lifetime becomes 0 (for ever); returns the force id.
    unsigned AddForce(const Core::SmartPointer<Force>& force);
    bool RemoveForce(unsigned id);
    bool RemoveAllForces();
    Forces& GetForces() { return m_forces; }

    // Total force and torque of the current step (after scaling); the position pass clears them.
    const Math::Vector2D& GetForce() const { return m_force; }
    float GetTorque() const { return m_torque; }
    void SetForceAndTorque(const Math::Vector2D& force, float torque) {
        m_force = force;
        m_torque = torque;
    }

    // The body's three accumulator values in the solver while a solve is under way; null otherwise.
    void SetAccumulator(float* accumulator) { m_accumulator = accumulator; }
    float* GetAccumulator() const { return m_accumulator; }
    // The position pass moves the body directly; the owner copies the move back.
    void Displace(float dx, float dy, float dAngleRadians);

    // Script methods (Physics_Script.cpp): arguments from stack position 1, results pushed and
    // counted; too few arguments do nothing.
    int ScriptSetMassProperties(lua_State* state);
    int ScriptGetMassProperties(lua_State* state);
    int ScriptSetVelocity(lua_State* state);
    int ScriptGetVelocity(lua_State* state);
    int ScriptSetAngularVelocity(lua_State* state);
    int ScriptGetAngularVelocity(lua_State* state);
    int ScriptSetPosition(lua_State* state);
    int ScriptGetPosition(lua_State* state);
    int ScriptSetOrientation(lua_State* state);
    int ScriptGetOrientation(lua_State* state);
    int ScriptGetMatrix(lua_State* state);
    int ScriptGetRotationMatrix(lua_State* state);
    int ScriptGetInverseMatrix(lua_State* state);
    int ScriptGetCenterOfMass(lua_State* state);
    int ScriptAddForce(lua_State* state);
    int ScriptRemoveForce(lua_State* state);
    int ScriptRemoveAllForces(lua_State* state);

    // Marks used by the engine to build its lists without searching them, and the body's place in
    // the list the mark belongs to.
    uint32_t listMark = 0;
    unsigned listIndex = 0;

private:
    // The stored fields in stream order (core/Core_StoredFields.h). A copy takes the mass properties
    // through their own copy (which computes the inverses), the kind, placement and velocities; it
    // has no forces and builds its own matrices and integrators. The angular speed limit is the
    // process's.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        using Core::NotCopied;
        return walk(NotCopied(o.m_massProperties)) && walk(NotCopied(o.m_forces)) && walk(NotCopied(o.m_force)) &&
               walk(NotCopied(o.m_torque)) && walk(o.m_velocity) && walk(o.m_angularVelocity) && walk(o.m_position) &&
               walk(o.m_orientation) && walk(NotCopied(o.m_rotationMatrix)) && walk(NotCopied(o.m_matrix)) &&
               walk(NotCopied(o.m_inverseMatrix)) && walk(NotCopied(o.m_worldCenterOfMass)) &&
               walk(NotCopied(Globals::maximumAngularSpeed)) && walk(o.m_integratorKind) &&
               walk(NotCopied(o.m_velocityIntegrator)) && walk(NotCopied(o.m_positionIntegrator));
    }

    void BuildIntegrators();
    // Marks the matrices to be built from the current placement at their next read.
    void ComputeMatrices() { m_matricesPending = true; }
    void BuildPendingMatrices() const {
        if (m_matricesPending) BuildMatrices();
    }
    void BuildMatrices() const;
    void LinkIntegrators();
    static void VelocityDerivative(float t, const StateVector& state, StateVector& out, void* userData);
    static void PositionDerivative(float t, const StateVector& state, StateVector& out, void* userData);

    Core::SmartPointer<ODESolver> m_velocityIntegrator;
    Core::SmartPointer<ODESolver> m_positionIntegrator;
    MassProperties m_massProperties;
    int m_integratorKind = kEuler;
    Forces m_forces;
    Math::Vector2D m_force;
    float m_torque = 0.0f;
    float* m_accumulator = nullptr;
    Math::Vector2D m_velocity;
    float m_angularVelocity = 0.0f;
    Math::Point2D m_position;
    float m_orientation = 0.0f;
    mutable bool m_matricesPending = false;
    mutable Math::Matrix3 m_rotationMatrix;
    mutable Math::Matrix3 m_matrix;
    mutable Math::Matrix3 m_inverseMatrix;
    mutable Math::Point2D m_worldCenterOfMass;
    TransformCallback m_transformCallback = nullptr;
    TransformCallback m_oldTransformCallback = nullptr;
    void* m_owner = nullptr;
};

}  // namespace Physics2D
