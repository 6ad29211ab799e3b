#include "physics/Physics_Joint.h"

#include <algorithm>
#include <cmath>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

namespace {

Math::Vector2D Perpendicular(const Math::Vector2D& v) { return Math::Vector2D(-v.y, v.x); }

}  // namespace

// ---- Joint ----

Joint::Joint(const Joint& other)
    : Core::Object(other), m_typeId(other.m_typeId), m_maxRows(other.m_maxRows), m_rowCount(other.m_rowCount),
      m_active(other.m_active), m_erp(other.m_erp), m_flag(other.m_flag), m_body1(other.m_body1),
      m_body2(other.m_body2) {}

float Joint::ErrorFactor() const { return Globals::simulationInverseStep * m_erp; }

bool Joint::IsStaticBody(const RigidBody* body) { return body == Globals::staticBody; }

void Joint::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "Joint"); }

void Joint::Save(Core::File& file) {
    file.WriteValue(static_cast<int32_t>(m_typeId));
    file.WriteValue(static_cast<int32_t>(m_maxRows));
    file.WriteValue(static_cast<int32_t>(m_rowCount));
    file.WriteValue(m_active);
    file.WriteValue(m_erp);
    file.WriteValue(Globals::positionMode);
    file.WriteValue(m_flag);
    file.WriteObject(m_body1.Get());
    file.WriteObject(m_body2.Get());
}

void Joint::Load(Core::File& file) {
    const LoadScope scope(this);
    int32_t typeId = 0, maxRows = 0, rowCount = 0;
    bool active = true, positionMode = false;
    float erp = 0.0f;
    uint8_t flag = 0;
    if (!file.ReadValue(typeId) || !file.ReadValue(maxRows) || !file.ReadValue(rowCount) ||
        !file.ReadValue(active) || !file.ReadValue(erp) || !file.ReadValue(positionMode) || !file.ReadValue(flag))
        return;
    // The row count decides how many rows the engine hands over: it must be the class's own.
    if ((maxRows != 0 && maxRows != ClassRows()) || rowCount < 0 || rowCount > maxRows + 1) {
        file.SetFailed();
        return;
    }
    Core::SmartPointer<RigidBody> body1, body2;
    if (!ReadObjectAs(file, body1) || !ReadObjectAs(file, body2)) return;
    m_typeId = typeId;
    m_maxRows = maxRows;
    m_rowCount = rowCount;
    m_active = active;
    m_erp = erp;
    Globals::positionMode = positionMode;
    m_flag = flag;
    m_body1 = body1;
    m_body2 = body2;
}

// ---- Nail, hinge, spring ----

JointNail::JointNail(const Math::Point2D& anchor1, const Math::Point2D& anchor2, const Math::Vector2D& axis,
                     float stiffness, float damping, float limitDegrees, float erp)
    : Joint(0, 2, erp, 0), m_worldAxis(axis), m_stiffness(stiffness), m_damping(damping), m_limit(limitDegrees),
      m_worldAnchor1(anchor1), m_worldAnchor2(anchor2) {}

Core::Object* JointNail::Clone() const { return LUD_NEW JointNail(*this); }

void JointNail::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JointNail"); }

void JointNail::Prepare() {
    RigidBody* b1 = m_body1.Get();
    RigidBody* b2 = m_body2.Get();
    if (!b1 || !b2) return;
    if (IsStaticBody(b1) || IsStaticBody(b2))
        m_localAxis = m_worldAxis;
    else
        m_localAxis = b1->GetInverseMatrix().TransformColumnMajor(m_worldAxis);
    m_localAxis.Normalize();
    m_localAnchor1 = b1->GetInverseMatrix() * m_worldAnchor1;
    m_localAnchor2 = b2->GetInverseMatrix() * m_worldAnchor2;
    m_referenceAngle = b2->GetOrientation() - b1->GetOrientation();
}

JointNail::Limit JointNail::ComputeLimit(float& angleBeyond) const {
    angleBeyond = 0.0f;
    if (!m_body1 || !m_body2) return kNoLimit;
    const float a = std::fmod(m_body2->GetOrientation() - m_body1->GetOrientation() - m_referenceAngle, 360.0f);
    if (a < 0.01f - m_limit) {
        angleBeyond = a + m_limit;
        return kLowerLimit;
    }
    if (a > m_limit - 0.01f) {
        angleBeyond = a - m_limit;
        return kUpperLimit;
    }
    return kNoLimit;
}

void JointNail::UpdateRowCount() {
    float a;
    m_rowCount = m_maxRows + (ComputeLimit(a) != kNoLimit ? 1 : 0);
}

void JointNail::BuildRows() {
    RigidBody* b1 = m_body1.Get();
    RigidBody* b2 = m_body2.Get();
    if (!b1 || !b2) return;
    if (IsStaticBody(b1) || IsStaticBody(b2))
        m_worldAxis = m_localAxis;
    else
        m_worldAxis = b1->GetRotationMatrix() * m_localAxis;
    m_u = m_worldAxis;
    m_v = Perpendicular(m_u);
    m_worldAnchor1 = b1->GetMatrix() * m_localAnchor1;
    m_worldAnchor2 = b2->GetMatrix() * m_localAnchor2;
    m_r1 = m_worldAnchor1 - b1->GetCenterOfMass();
    m_r2 = m_worldAnchor2 - b2->GetCenterOfMass();

    const float k = ErrorFactor();
    float k0 = k;
    float cfm0 = 0.0f;
    if (m_stiffness != 0.0f) {
        const float step = Globals::simulationStep;
        const float s = step * m_stiffness + m_damping;
        // With a step of 0 and no damping there is no spring to speak of: the row stays rigid
        // instead of dividing by zero.
        if (s != 0.0f) {
            k0 = Globals::simulationInverseStep * (step * m_stiffness) / s;
            cfm0 = 1.0f / s;
        }
    }
    const Math::Vector2D d = m_worldAnchor2 - m_worldAnchor1;
    const float inf = Globals::plusInfinity;
    WriteRow(0, m_u.x, m_u.y, Math::Cross(m_r1, m_u), -m_u.x, -m_u.y, -Math::Cross(m_r2, m_u), d.Dot(m_u) * k0, cfm0,
             -inf, inf);
    WriteRow(1, m_v.x, m_v.y, Math::Cross(m_r1, m_v), -m_v.x, -m_v.y, -Math::Cross(m_r2, m_v), d.Dot(m_v) * k, 0.0f,
             -inf, inf);
    float a;
    const Limit limit = ComputeLimit(a);
    if (limit != kNoLimit && m_rowCount > m_maxRows) {
        const float rhs = a * k * kDegreesToRadians;
        WriteRow(m_maxRows, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, rhs, 0.0f, limit == kUpperLimit ? 0.0f : -inf,
                 limit == kUpperLimit ? inf : 0.0f);
    }
    m_r1 = d;
}

void JointNail::Save(Core::File& file) {
    Joint::Save(file);
    WriteVector(file, m_u);
    WriteVector(file, m_v);
    WriteVector(file, m_localAxis);
    WriteVector(file, m_worldAxis);
    file.WriteValue(m_stiffness);
    file.WriteValue(m_damping);
    file.WriteValue(m_limit);
    WriteVector(file, m_localAnchor1);
    WriteVector(file, m_localAnchor2);
    WriteVector(file, m_worldAnchor1);
    WriteVector(file, m_worldAnchor2);
    WriteVector(file, m_r1);
    WriteVector(file, m_r2);
    file.WriteValue(m_referenceAngle);
}

void JointNail::Load(Core::File& file) {
    const LoadScope scope(this);
    Joint::Load(file);
    if (file.Failed()) return;
    Math::Vector2D u, v, localAxis, worldAxis, la1, la2, wa1, wa2, r1, r2;
    float stiffness = 0.0f, damping = 0.0f, limit = 0.0f, reference = 0.0f;
    if (!ReadVector(file, u) || !ReadVector(file, v) || !ReadVector(file, localAxis) || !ReadVector(file, worldAxis) ||
        !file.ReadValue(stiffness) || !file.ReadValue(damping) || !file.ReadValue(limit) || !ReadVector(file, la1) ||
        !ReadVector(file, la2) || !ReadVector(file, wa1) || !ReadVector(file, wa2) || !ReadVector(file, r1) ||
        !ReadVector(file, r2) || !file.ReadValue(reference))
        return;
    m_u = u;
    m_v = v;
    m_localAxis = localAxis;
    m_worldAxis = worldAxis;
    m_stiffness = stiffness;
    m_damping = damping;
    m_limit = limit;
    m_localAnchor1 = la1;
    m_localAnchor2 = la2;
    m_worldAnchor1 = wa1;
    m_worldAnchor2 = wa2;
    m_r1 = r1;
    m_r2 = r2;
    m_referenceAngle = reference;
}

Core::Object* JointHinge::Clone() const { return LUD_NEW JointHinge(*this); }
void JointHinge::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JointHinge"); }
Core::Object* JointSpring::Clone() const { return LUD_NEW JointSpring(*this); }
void JointSpring::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JointSpring"); }

// ---- Slider ----

JointSlider::JointSlider(const Math::Vector2D& axis, float erp) : Joint(0, 2, erp, 0), m_axis(axis) {}

Core::Object* JointSlider::Clone() const { return LUD_NEW JointSlider(*this); }

void JointSlider::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JointSlider"); }

void JointSlider::Prepare() {
    RigidBody* b1 = m_body1.Get();
    RigidBody* b2 = m_body2.Get();
    if (!b1 || !b2) return;
    m_localAxis = b1->GetInverseMatrix().TransformColumnMajor(m_axis);
    m_localAxis.Normalize();
    m_halfOffset = b2->GetCenterOfMass() - b1->GetCenterOfMass();
    m_localOffset = b1->GetInverseMatrix().TransformColumnMajor(m_halfOffset);
    m_referenceAngle = b2->GetOrientation() - b1->GetOrientation();
}

void JointSlider::BuildRows() {
    RigidBody* b1 = m_body1.Get();
    RigidBody* b2 = m_body2.Get();
    if (!b1 || !b2) return;
    const Math::Vector2D h = (b2->GetCenterOfMass() - b1->GetCenterOfMass()) * 0.5f;
    m_halfOffset = h;
    const Math::Vector2D u = b1->GetRotationMatrix() * m_localAxis;
    const Math::Vector2D p = Perpendicular(u);
    m_axis = p;
    m_offsetError = h * 2.0f - b1->GetMatrix().TransformColumnMajor(m_localOffset);
    const float k = ErrorFactor();
    const float inf = Globals::plusInfinity;
    const float angleError = b2->GetOrientation() - b1->GetOrientation() - m_referenceAngle;
    WriteRow(0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, angleError * k * kDegreesToRadians, 0.0f, -inf, inf);
    const float hp = Math::Cross(h, p);
    WriteRow(1, p.x, p.y, hp, -p.x, -p.y, hp, k * p.Dot(m_offsetError), 0.0f, -inf, inf);
}

void JointSlider::Save(Core::File& file) {
    Joint::Save(file);
    WriteVector(file, m_localAxis);
    WriteVector(file, m_axis);
    WriteVector(file, m_localOffset);
    WriteVector(file, m_halfOffset);
    WriteVector(file, m_offsetError);
    file.WriteValue(m_referenceAngle);
}

void JointSlider::Load(Core::File& file) {
    const LoadScope scope(this);
    Joint::Load(file);
    if (file.Failed()) return;
    Math::Vector2D localAxis, axis, localOffset, halfOffset, offsetError;
    float reference = 0.0f;
    if (!ReadVector(file, localAxis) || !ReadVector(file, axis) || !ReadVector(file, localOffset) ||
        !ReadVector(file, halfOffset) || !ReadVector(file, offsetError) || !file.ReadValue(reference))
        return;
    m_localAxis = localAxis;
    m_axis = axis;
    m_localOffset = localOffset;
    m_halfOffset = halfOffset;
    m_offsetError = offsetError;
    m_referenceAngle = reference;
}

// ---- Fixed ----

JointFixed::JointFixed() : JointFixed(0.7f) {}

JointFixed::JointFixed(float erp) : Joint(5, 3, std::clamp(erp, 0.0f, 1.0f), 0) {}

Core::Object* JointFixed::Clone() const { return LUD_NEW JointFixed(*this); }

void JointFixed::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JointFixed"); }

void JointFixed::Prepare() {
    RigidBody* b1 = m_body1.Get();
    RigidBody* b2 = m_body2.Get();
    if (!b1 || !b2) return;
    m_worldOffset = b2->GetCenterOfMass() - b1->GetCenterOfMass();
    m_localOffset = b1->GetInverseMatrix().TransformColumnMajor(m_worldOffset);
    m_referenceAngle = b2->GetOrientation() - b1->GetOrientation();
}

void JointFixed::BuildRows() {
    RigidBody* b1 = m_body1.Get();
    RigidBody* b2 = m_body2.Get();
    if (!b1 || !b2) return;
    const Math::Vector2D w = b1->GetRotationMatrix() * m_localOffset;
    m_worldOffset = b2->GetCenterOfMass() - b1->GetCenterOfMass();
    m_offsetError = m_worldOffset - b1->GetMatrix().TransformColumnMajor(m_localOffset);
    const float k = ErrorFactor();
    const float inf = Globals::plusInfinity;
    const float angleError = b2->GetOrientation() - b1->GetOrientation() - m_referenceAngle;
    WriteRow(0, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, -w.y, m_offsetError.x * k, 0.0f, -inf, inf);
    WriteRow(1, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, w.x, m_offsetError.y * k, 0.0f, -inf, inf);
    WriteRow(2, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, angleError * k * kDegreesToRadians, 0.0f, -inf, inf);
}

void JointFixed::Save(Core::File& file) {
    Joint::Save(file);
    WriteVector(file, m_localOffset);
    WriteVector(file, m_worldOffset);
    WriteVector(file, m_offsetError);
    file.WriteValue(m_referenceAngle);
}

void JointFixed::Load(Core::File& file) {
    const LoadScope scope(this);
    Joint::Load(file);
    if (file.Failed()) return;
    Math::Vector2D localOffset, worldOffset, offsetError;
    float reference = 0.0f;
    if (!ReadVector(file, localOffset) || !ReadVector(file, worldOffset) || !ReadVector(file, offsetError) ||
        !file.ReadValue(reference))
        return;
    m_localOffset = localOffset;
    m_worldOffset = worldOffset;
    m_offsetError = offsetError;
    m_referenceAngle = reference;
}

// ---- Angular motor ----

JointAngularMotor::JointAngularMotor(float targetVelocity, float maximumTorque)
    : Joint(0, 1, 0.0f, 0), m_targetVelocity(targetVelocity), m_maximumTorque(maximumTorque) {}

Core::Object* JointAngularMotor::Clone() const { return LUD_NEW JointAngularMotor(*this); }

void JointAngularMotor::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JointAngularMotor"); }

void JointAngularMotor::BuildRows() {
    WriteRow(0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, m_targetVelocity, 0.0f, -m_maximumTorque, m_maximumTorque);
}

void JointAngularMotor::Save(Core::File& file) {
    Joint::Save(file);
    file.WriteValue(m_targetVelocity);
    file.WriteValue(m_maximumTorque);
}

void JointAngularMotor::Load(Core::File& file) {
    const LoadScope scope(this);
    Joint::Load(file);
    if (file.Failed()) return;
    float target = 0.0f, torque = 0.0f;
    if (!file.ReadValue(target) || !file.ReadValue(torque)) return;
    m_targetVelocity = target;
    m_maximumTorque = torque;
}

LUD_REGISTER_CLASS(JointNail, "Physics2D::JointNail");
LUD_REGISTER_CLASS(JointHinge, "Physics2D::JointHinge");
LUD_REGISTER_CLASS(JointSpring, "Physics2D::JointSpring");
LUD_REGISTER_CLASS(JointSlider, "Physics2D::JointSlider");
LUD_REGISTER_CLASS(JointFixed, "Physics2D::JointFixed");
LUD_REGISTER_CLASS(JointAngularMotor, "Physics2D::JointAngularMotor");

}  // namespace Physics2D
