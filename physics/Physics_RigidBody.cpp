/*
 * Advances one rigid body through time and keeps its placement, velocities and matrices consistent
 * with each other. ComputeForces has to run before Update, which steps the velocity solver, stores
 * the result in the members, steps the position solver from it and then calls the owner back.
 * Velocity and placement each exist twice, in the members and in a solver's state vector, so a
 * change to one copy alone is lost or undone at the next step. The solvers reach the body through
 * a raw pointer, which a new, copied or loaded body must set to itself.
 */
#include "physics/Physics_RigidBody.h"

#include <cmath>
#include <cstring>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

namespace {

// A body's stored form also holds its matrices, nine floats each, and its list of forces.
struct BodyCodec : PhysicsCodec {
    using PhysicsCodec::Read;
    using PhysicsCodec::Write;
    static void Write(Core::File& file, const Math::Matrix3& m) {
        for (float value : m.m) file.WriteValue(value);
    }
    // Reads into a local first, so a stream that fails after, say, five of the nine values leaves
    // the target matrix as it was.
    static bool Read(Core::File& file, Math::Matrix3& m) {
        Math::Matrix3 read;
        for (float& value : read.m)
            if (!file.ReadValue(value)) return false;
        m = read;
        return true;
    }
    static void Write(Core::File& file, const Forces& forces) { forces.Save(file); }
    static bool Read(Core::File& file, Forces& forces) { return forces.Load(file); }
};

}  // namespace

RigidBody::RigidBody() : m_forces(this) {}

RigidBody::RigidBody(const MassProperties& massProperties, int integratorKind, TransformCallback transformCallback,
                     TransformCallback oldTransformCallback, void* owner)
    : m_massProperties(massProperties), m_integratorKind(integratorKind), m_forces(this),
      m_transformCallback(transformCallback), m_oldTransformCallback(oldTransformCallback), m_owner(owner) {
    BuildIntegrators();
}

RigidBody::RigidBody(const RigidBody& other, void* owner)
    : Core::Object(other), m_massProperties(other.m_massProperties), m_forces(this),
      m_transformCallback(other.m_transformCallback), m_oldTransformCallback(other.m_oldTransformCallback),
      m_owner(owner) {
    // Fields wrapped in NotCopied in WalkStored are skipped here. The solvers must not be shared
    // with the source, because each one calls back into a single body.
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
    // A copy always integrates: only Heun and Runge-Kutta are kept, every other kind gets Euler.
    const int kind = m_integratorKind;
    m_integratorKind = (kind == kHeun || kind == kRungeKutta) ? kind : kEuler;
    BuildIntegrators();
    // The source's kind is put back after the solvers are built. A source of kind kNone thus gives
    // a copy that steps with Euler but still reports and saves kNone.
    m_integratorKind = kind;
}

RigidBody::~RigidBody() {
    // The process-wide pointer would otherwise keep pointing at a destroyed body.
    if (Globals::staticBody == this) Globals::staticBody = nullptr;
}

Core::Object* RigidBody::Clone() const { return LUD_NEW RigidBody(*this, m_owner); }

void RigidBody::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "RigidBody"); }

// Seeds both solvers with the current members in the order x, y, angle. The derivatives, Update
// and the setters all index the state that way. Kinds outside the enum fall through to Euler.
void RigidBody::BuildIntegrators() {
    const StateVector velocity{m_velocity.x, m_velocity.y, m_angularVelocity};
    const StateVector position{m_position.x, m_position.y, m_orientation};
    switch (m_integratorKind) {
        case kHeun:
            m_velocityIntegrator = LUD_NEW ODESolverHeun(&VelocityDerivative, velocity, this);
            m_positionIntegrator = LUD_NEW ODESolverHeun(&PositionDerivative, position, this);
            break;
        case kRungeKutta:
            m_velocityIntegrator = LUD_NEW ODESolverRungeKuttaN4(&VelocityDerivative, velocity, this);
            m_positionIntegrator = LUD_NEW ODESolverRungeKuttaN4(&PositionDerivative, position, this);
            break;
        case kNone:
            m_velocityIntegrator = nullptr;
            m_positionIntegrator = nullptr;
            break;
        default:
            m_velocityIntegrator = LUD_NEW ODESolverEuler(&VelocityDerivative, velocity, this);
            m_positionIntegrator = LUD_NEW ODESolverEuler(&PositionDerivative, position, this);
            break;
    }
}

// A solver's stored fields leave out its derivative function and user data, and Evaluate does
// nothing while the function is null. Without this call a loaded solver would not be driven by
// this body.
void RigidBody::LinkIntegrators() {
    if (m_velocityIntegrator) m_velocityIntegrator->SetDerivative(&VelocityDerivative, this);
    if (m_positionIntegrator) m_positionIntegrator->SetDerivative(&PositionDerivative, this);
}

// The derivatives store the linear pair as one eight-byte value: the integrator's step reads the
// pair back at once, and a read spanning two separate stores still in flight waits for both to
// finish (store forwarding fails), which costs more than the rest of the step.
void RigidBody::VelocityDerivative(float, const StateVector&, StateVector& out, void* userData) {
    const RigidBody& body = *static_cast<const RigidBody*>(userData);
    if (out.size() < 3) return;
    // The force is turned into an acceleration here, while the accumulator is added as an
    // acceleration already. With inverse mass 0.5, force 10 and accumulator 1 the result is 0.5 *
    // 10 + 1 = 6. Neither time nor the incoming state is read, so `state` and `out` may be the
    // same vector.
    const float inverseMass = body.m_massProperties.GetInverseMass();
    float linear[2] = {inverseMass * body.m_force.x, inverseMass * body.m_force.y};
    float angular = body.m_massProperties.GetInverseInertia() * body.m_torque;
    if (const float* a = body.m_accumulator) {
        linear[0] += a[0];
        linear[1] += a[1];
        angular += a[2];
    }
    std::memcpy(out.data(), linear, sizeof linear);
    out[2] = angular;
}

// Reads the velocity from the body's members, not from a solver, so Update must store the new
// velocity before it steps the position.
void RigidBody::PositionDerivative(float, const StateVector&, StateVector& out, void* userData) {
    const RigidBody& body = *static_cast<const RigidBody*>(userData);
    if (out.size() < 3) return;
    const float linear[2] = {body.m_velocity.x, body.m_velocity.y};
    std::memcpy(out.data(), linear, sizeof linear);
    out[2] = body.m_angularVelocity;
}

void RigidBody::ComputeForces(float dt) {
    // The sums start from zero on each call, so calling this twice before an Update does not
    // double the forces.
    m_force = Math::Vector2D();
    m_torque = 0.0f;
    m_forces.UpdateForces(dt, m_force, m_torque);
    const float scale = Globals::scale;
    m_force.x *= scale;
    m_force.y *= scale;
    m_torque *= scale;
}

void RigidBody::Update(float dt) {
    StateVector* velocityState = m_velocityIntegrator ? &m_velocityIntegrator->GetState() : nullptr;
    if (velocityState && velocityState->size() < 3) velocityState = nullptr;
    // The new velocity is settled in locals and stored once, the linear pair as one value: the
    // position step reads it back at once (see VelocityDerivative).
    float velocity[2] = {m_velocity.x, m_velocity.y};
    float angular = m_angularVelocity;
    if (velocityState) {
        m_velocityIntegrator->Step(dt);
        velocity[0] = (*velocityState)[0];
        velocity[1] = (*velocityState)[1];
        angular = (*velocityState)[2];
    }
    // Speeds within epsilon become exactly zero in the members, so a body nearly at rest does not
    // creep. The solver keeps the unrounded value, so small accelerations can still add up over
    // several steps.
    const float epsilon = Globals::epsilon;
    for (float& v : velocity)
        if (std::fabs(v) <= epsilon) v = 0.0f;
    if (std::fabs(angular) <= epsilon) angular = 0.0f;

    // The limit passes through degrees and back, as every angle exchanged with the body does.
    const float limit = Globals::scale * Globals::maximumAngularSpeed;
    bool clamped = false;
    if (angular < -limit) {
        angular = (-limit * kRadiansToDegrees) * kDegreesToRadians;
        clamped = true;
    } else if (angular > limit) {
        angular = (limit * kRadiansToDegrees) * kDegreesToRadians;
        clamped = true;
    }
    // Relies on Vector2D being two adjacent floats, x then y.
    std::memcpy(&m_velocity, velocity, sizeof velocity);
    m_angularVelocity = angular;
    // The limit is written back to the solver as well, or the next step would start from the speed
    // beyond it.
    if (clamped && velocityState) (*velocityState)[2] = angular;

    if (m_positionIntegrator && m_positionIntegrator->GetState().size() >= 3) {
        m_positionIntegrator->Step(dt);
        const StateVector& p = m_positionIntegrator->GetState();
        m_position = Math::Point2D(p[0], p[1]);
        m_orientation = p[2];
    }
    UpdateMatrices(false);
}

void RigidBody::BuildMatrices() const {
    m_matricesPending = false;
    m_rotationMatrix = Math::Matrix3::Rotation(m_orientation * kRadiansToDegrees);
    const Math::Point2D& c = m_massProperties.GetCenterOfMass();
    using Math::Matrix3;
    // The first two translations combine to a move to m_position, so the body turns about its
    // centre of mass and that centre lands on m_position. With centre (2, 0) and position (10, 5),
    // the point (2, 0) goes to (0, 0), stays there under rotation, and ends at (10, 5).
    m_matrix = Matrix3::Translation(m_position - c) * Matrix3::Translation(c) * m_rotationMatrix * Matrix3::Translation(-c);
    Math::Matrix3::Inverse(m_matrix, m_inverseMatrix);
    m_worldCenterOfMass = m_matrix * c;
}

void RigidBody::UpdateMatrices(bool useOld) {
    // This only marks the matrices. A callback that reads one through a getter gets it built from
    // the new placement.
    ComputeMatrices();
    if (!useOld && m_transformCallback)
        m_transformCallback(this, m_owner);
    else if (m_oldTransformCallback)
        m_oldTransformCallback(this, m_owner);
}

void RigidBody::SetMassProperties(const MassProperties& mp) {
    BuildPendingMatrices();
    m_massProperties.SetAll(mp.GetMass(), mp.GetInverseMass(), mp.GetInertia(), mp.GetInverseInertia(),
                            mp.GetCenterOfMass());
}

namespace {

// The integrator's state when it holds the three values a body keeps; else null.
StateVector* BodyState(ODESolver* integrator) {
    if (!integrator || integrator->GetState().size() < 3) return nullptr;
    return &integrator->GetState();
}

}  // namespace

// The solver's state is changed too, because Update overwrites the member with that state after
// the next step.
void RigidBody::SetVelocity(const Math::Vector2D& velocity) {
    m_velocity = velocity;
    if (StateVector* s = BodyState(m_velocityIntegrator.Get())) {
        (*s)[0] = velocity.x;
        (*s)[1] = velocity.y;
    }
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    m_angularVelocity = degreesPerSecond * kDegreesToRadians;
    if (StateVector* s = BodyState(m_velocityIntegrator.Get())) (*s)[2] = m_angularVelocity;
}

void RigidBody::SetPosition(const Math::Point2D& position) {
    m_position = position;
    if (StateVector* s = BodyState(m_positionIntegrator.Get())) {
        (*s)[0] = position.x;
        (*s)[1] = position.y;
    }
    ComputeMatrices();
}

void RigidBody::SetOrientation(float degrees) {
    m_orientation = degrees * kDegreesToRadians;
    if (StateVector* s = BodyState(m_positionIntegrator.Get())) (*s)[2] = m_orientation;
    ComputeMatrices();
}

// Moves the members alone. The position solver and the built matrices still hold the old placement
// until SetPosition and SetOrientation are called with the new one.
void RigidBody::Displace(float dx, float dy, float dAngleRadians) {
    BuildPendingMatrices();
    m_position.x += dx;
    m_position.y += dy;
    m_orientation += dAngleRadians;
}

unsigned RigidBody::AddForce(const Core::SmartPointer<Force>& force) {
    // The handle is dereferenced at once, so it must not be null.
    if (force->GetTimeToLive() < 0.0f) force->SetTimeToLive(0.0f);
    return m_forces.AddForce(force);
}

bool RigidBody::RemoveForce(unsigned id) { return m_forces.RemoveForce(id); }

bool RigidBody::RemoveAllForces() { return m_forces.RemoveAllForces(); }

void RigidBody::Save(Core::File& file) {
    // The matrices are part of the stream and Load takes them as current, so pending ones must be
    // built before they are written.
    BuildPendingMatrices();
    SaveWalked<BodyCodec>(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void RigidBody::Load(Core::File& file) {
    // One solver cannot integrate both velocity and position.
    const auto separateSolvers = [this](auto& staged) {
        const Core::SmartPointer<ODESolver>& velocity = staged[m_velocityIntegrator];
        // Two empty solvers pass, which is the stored form of a body that does not integrate.
        return !velocity || velocity != staged[m_positionIntegrator];
    };
    if (!LoadWalked<BodyCodec>(file, this, [this](auto& walk) { return WalkStored(*this, walk); }, separateSolvers))
        return;
    // The stored matrices are those of the stored placement.
    m_matricesPending = false;
    LinkIntegrators();
}

LUD_REGISTER_CLASS(RigidBody, "Physics2D::RigidBody");

}  // namespace Physics2D
