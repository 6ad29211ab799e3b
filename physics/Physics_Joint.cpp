/*
 * Turns the pose of two bodies into solver rows for nails, sliders, fixed joints and angular
 * motors. Prepare records the present pose in body-local terms as the one to hold; BuildRows later
 * carries those values back into world space, measures the drift and writes it as a velocity
 * demand scaled by ErrorFactor. UpdateRowCount has to run before BuildRows, because WriteRow drops
 * rows at or past m_rowCount. Angles are kept in degrees and become radians as a row is written.
 * Step length and static body come from Globals, which joints share.
 */
#include "physics/Physics_Joint.h"

#include <algorithm>
#include <cmath>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

namespace {

// A quarter turn counter-clockwise, same length: (1, 0) becomes (0, 1).
Math::Vector2D Perpendicular(const Math::Vector2D& v) { return Math::Vector2D(-v.y, v.x); }

}  // namespace

// ---- Joint ----

Joint::Joint(const Joint& other) : Core::Object(other) {
    // Only the walked fields are copied, so the copy's row pointers and written-row mask keep
    // their defaults. A clone writes nothing until SetRows gives it rows of its own, rather than
    // writing into those of its source.
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
}

// With an inverse step of 50 and an erp of 0.2 the factor is 10, so an error of 0.1 asks for a
// speed of 1. After a dt of 0 the inverse step is 0 and no correction is asked for.
float Joint::ErrorFactor() const { return Globals::simulationInverseStep * m_erp; }

bool Joint::IsStaticBody(const RigidBody* body) { return body == Globals::staticBody; }

void Joint::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "Joint"); }

void Joint::Save(Core::File& file) {
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void Joint::Load(Core::File& file) {
    LoadJoint(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

// ---- Nail, hinge, spring ----

JointNail::JointNail(const Math::Point2D& anchor1, const Math::Point2D& anchor2, const Math::Vector2D& axis,
                     float stiffness, float damping, float limitDegrees, float erp)
    : Joint(0, 2, erp, 0), m_worldAxis(axis), m_stiffness(stiffness), m_damping(damping), m_limit(limitDegrees),
      m_worldAnchor1(anchor1), m_worldAnchor2(anchor2) {}

Core::Object* JointNail::Clone() const { return LUD_NEW JointNail(*this); }

void JointNail::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JointNail"); }

// The world anchors are input here, but BuildRows overwrites them, so a later call starts from the
// anchors last computed. The reference angle is taken anew from the present pose.
void JointNail::Prepare() {
    RigidBody* b1 = m_body1.Get();
    RigidBody* b2 = m_body2.Get();
    if (!b1 || !b2) return;
    // Against the static body the axis stays in world terms. BuildRows repeats this test to know
    // which form it finds, so the two must change together.
    if (IsStaticBody(b1) || IsStaticBody(b2))
        m_localAxis = m_worldAxis;
    else
        m_localAxis = b1->GetInverseMatrix().TransformColumnMajor(m_worldAxis);
    // The rows use the axis as a unit direction; with another length, the gap measured along it
    // would be scaled.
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

// Two rows for the pin, and a third while a limit is active; this is the one extra row that
// HoldsClassRows allows for.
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
    // Lever arms from each centre of mass to its anchor; crossed with a row's direction they give
    // the angular entries.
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
            // The spring as an implicit step: with step 0.02, stiffness 100 and damping 2, s is 4,
            // so k0 is 50 * 2 / 4 = 25 and cfm0 is 0.25. These replace the erp factor in row 0
            // only; the row across the axis stays rigid.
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
    // The bodies may have turned since the rows were counted. A limit reached after that gets no
    // row this time, and a row counted for a limit no longer active stays unwritten.
    if (limit != kNoLimit && m_rowCount > m_maxRows) {
        const float rhs = a * k * kDegreesToRadians;
        // The row measures body 1's spin minus body 2's, while the angle is body 2's minus body
        // 1's. A positive push thus closes an upper limit and a negative one a lower limit; the
        // zero bound keeps the limit from pulling the bodies back toward it.
        WriteRow(m_maxRows, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, rhs, 0.0f, limit == kUpperLimit ? 0.0f : -inf,
                 limit == kUpperLimit ? inf : 0.0f);
    }
    // From here m_r1 holds the gap between the anchors, not the lever arm, and a save stores that.
    // The next BuildRows computes the arm again before using it.
    m_r1 = d;
}

void JointNail::Save(Core::File& file) {
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void JointNail::Load(Core::File& file) {
    LoadJoint(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

// Hinge and spring take their rows, limits and stored fields from JointNail; only the cloned type
// and the Lua name differ here.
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
    // The whole offset between the centres goes into the field here, and into m_localOffset below;
    // BuildRows later stores half the current offset in it.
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
    // The current offset less the rest offset turned with body 1. Row 1 uses only its part along
    // p, so movement along the slide axis is never corrected.
    m_offsetError = h * 2.0f - b1->GetMatrix().TransformColumnMajor(m_localOffset);
    const float k = ErrorFactor();
    const float inf = Globals::plusInfinity;
    const float angleError = b2->GetOrientation() - b1->GetOrientation() - m_referenceAngle;
    WriteRow(0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, angleError * k * kDegreesToRadians, 0.0f, -inf, inf);
    // Both lever arms end midway between the centres, h for body 1 and -h for body 2. The two sign
    // changes cancel, so both angular entries are hp.
    const float hp = Math::Cross(h, p);
    WriteRow(1, p.x, p.y, hp, -p.x, -p.y, hp, k * p.Dot(m_offsetError), 0.0f, -inf, inf);
}

void JointSlider::Save(Core::File& file) {
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void JointSlider::Load(Core::File& file) {
    LoadJoint(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

// ---- Fixed ----

JointFixed::JointFixed() : JointFixed(0.7f) {}

// An erp of 1.5 becomes 1, so the error factor cannot exceed the inverse step.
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
    // With a rest offset of (2, 0) and body 1 turned by 90 degrees, body 2 belongs at (0, 2) from
    // it; at (0, 2.1) the error is (0, 0.1).
    m_offsetError = m_worldOffset - b1->GetMatrix().TransformColumnMajor(m_localOffset);
    const float k = ErrorFactor();
    const float inf = Globals::plusInfinity;
    const float angleError = b2->GetOrientation() - b1->GetOrientation() - m_referenceAngle;
    WriteRow(0, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, -w.y, m_offsetError.x * k, 0.0f, -inf, inf);
    WriteRow(1, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, w.x, m_offsetError.y * k, 0.0f, -inf, inf);
    WriteRow(2, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, angleError * k * kDegreesToRadians, 0.0f, -inf, inf);
}

void JointFixed::Save(Core::File& file) {
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void JointFixed::Load(Core::File& file) {
    LoadJoint(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

// ---- Angular motor ----

JointAngularMotor::JointAngularMotor(float targetVelocity, float maximumTorque)
    : Joint(0, 1, 0.0f, 0), m_targetVelocity(targetVelocity), m_maximumTorque(maximumTorque) {}

Core::Object* JointAngularMotor::Clone() const { return LUD_NEW JointAngularMotor(*this); }

void JointAngularMotor::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JointAngularMotor"); }

// Needs no pose, hence no Prepare and an erp of 0: the target is already a velocity, in radians,
// of body 1 relative to body 2. The torque must not be negative, or the lower bound would lie
// above the upper.
void JointAngularMotor::BuildRows() {
    WriteRow(0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, m_targetVelocity, 0.0f, -m_maximumTorque, m_maximumTorque);
}

void JointAngularMotor::Save(Core::File& file) {
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void JointAngularMotor::Load(Core::File& file) {
    LoadJoint(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

LUD_REGISTER_CLASS(JointNail, "Physics2D::JointNail");
LUD_REGISTER_CLASS(JointHinge, "Physics2D::JointHinge");
LUD_REGISTER_CLASS(JointSpring, "Physics2D::JointSpring");
LUD_REGISTER_CLASS(JointSlider, "Physics2D::JointSlider");
LUD_REGISTER_CLASS(JointFixed, "Physics2D::JointFixed");
LUD_REGISTER_CLASS(JointAngularMotor, "Physics2D::JointAngularMotor");

}  // namespace Physics2D
