/*
 * Turns one touching pair into two solver rows and then measures the gap the solve leaves. Prepare
 * or PrepareWithinReach stores how far each body has moved, and BuildRows shifts the contact point
 * by those amounts to get one anchor per body. BuildRows also keeps the anchors in body
 * coordinates, so ComputeDepth, called once the bodies have moved, can find them again and compare
 * the new gap with the old.
 */
#include "physics/Physics_Contact.h"

#include <cmath>
#include <tuple>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

Contact::Contact() = default;

Contact::Contact(const Math::Point2D& point, const Math::Vector2D& normal, const Math::Point2D& startPosition1,
                 const Math::Point2D& startPosition2, float depth, float restitution, float friction,
                 uint8_t contactFlag)
    : Joint(kTypeId, 2, 0.0f, 1), m_point(point), m_normal(normal), m_startPosition1(startPosition1),
      m_startPosition2(startPosition2), m_depth(depth), m_restitution(restitution), m_friction(friction),
      m_contactFlag(contactFlag) {
    // Must come before the tangent, which copies its length: (0, 2) becomes (0, 1), giving the
    // tangent (-1, 0).
    m_normal.Normalize();
    m_tangent = Math::Vector2D(-m_normal.y, m_normal.x);
}

Core::Object* Contact::Clone() const { return LUD_NEW Contact(*this); }

void Contact::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "Contact"); }

namespace {

// The contact point cancels out of the anchors' difference, so the displacements suffice: (1, 0)
// and (4, 4) give 5.
float GapOf(const Math::Vector2D& displacement1, const Math::Vector2D& displacement2) {
    const Math::Vector2D gap = displacement2 - displacement1;
    return std::sqrt(gap.Dot(gap));
}

}  // namespace

void Contact::Prepare() {
    if (!m_body1 || !m_body2) return;
    std::tie(m_displacement1, m_displacement2) = Displacements();
}

float Contact::AnchorGap() const {
    if (!m_body1 || !m_body2) return 0.0f;
    const auto [displacement1, displacement2] = Displacements();
    return GapOf(displacement1, displacement2);
}

// On false the stored displacements stay as they were; without both bodies it returns true and
// stores nothing.
bool Contact::PrepareWithinReach(float reach) {
    if (!m_body1 || !m_body2) return true;
    const auto [displacement1, displacement2] = Displacements();
    if (GapOf(displacement1, displacement2) > reach) return false;
    m_displacement1 = displacement1;
    m_displacement2 = displacement2;
    return true;
}

void Contact::BuildRows() {
    RigidBody* b1 = m_body1.Get();
    RigidBody* b2 = m_body2.Get();
    if (!b1 || !b2) return;
    // The bodies are read first, while a pending build of their matrices may still run; the rows
    // are then made from values held in registers and the fields stored once.
    const Math::Point2D center1 = b1->GetCenterOfMass(), center2 = b2->GetCenterOfMass();
    const Math::Matrix3& inverse1 = b1->GetInverseMatrix();
    const Math::Matrix3& inverse2 = b2->GetInverseMatrix();
    const Math::Point2D world1 = m_point + m_displacement1, world2 = m_point + m_displacement2;
    const Math::Vector2D r1 = world1 - center1, r2 = world2 - center2;
    // Taken with the matrices from before the solve; ComputeDepth applies the later ones to the
    // same local points.
    m_localPoint1 = inverse1 * world1;
    m_localPoint2 = inverse2 * world2;
    m_worldPoint1 = world1;
    m_worldPoint2 = world2;
    m_r1 = r1;
    m_r2 = r2;

    const Math::Vector2D n = m_normal, t = m_tangent;
    const float j2 = Math::Cross(r1, n);
    const float j5 = -Math::Cross(r2, n);
    const Math::Vector2D v1 = b1->GetVelocity(), v2 = b2->GetVelocity();
    // Angular velocity is held in degrees, while the lever terms j2 and j5 need radians.
    const float w1 = b1->GetAngularVelocity() * kDegreesToRadians;
    const float w2 = b2->GetAngularVelocity() * kDegreesToRadians;
    const float normalSpeed = n.x * v1.x + n.y * v1.y + j2 * w1 + -n.x * v2.x + -n.y * v2.y + j5 * w2;
    // With restitution 0.5 and a normal speed of -4, the velocity pass asks for 2 along the
    // normal.
    const float rhs = Globals::positionMode ? Globals::simulationInverseStep * m_depth : -m_restitution * normalSpeed;

    const float inf = Globals::plusInfinity;
    WriteRow(0, n.x, n.y, j2, -n.x, -n.y, j5, rhs, 0.0f, 0.0f, inf);
    WriteRow(1, t.x, t.y, Math::Cross(r1, t), -t.x, -t.y, -Math::Cross(r2, t), 0.0f, 0.0f, -m_friction, m_friction);
    if (ConstraintRow* friction = RowRecord(1)) {
        // Counted from this contact's first row; PhysicsEngine::BuildRows adds the row offset
        // afterwards.
        friction->frictionIndex = 0;
        friction->frictionCoefficient = std::fabs(m_friction);
    }
}

float Contact::ComputeDepth() {
    if (!m_body1 || !m_body2) return 0.0f;
    m_movedPoint1 = m_body1->GetMatrix() * m_localPoint1;
    m_movedPoint2 = m_body2->GetMatrix() * m_localPoint2;
    m_separation = m_movedPoint2 - m_movedPoint1;
    m_previousSeparation = m_worldPoint2 - m_worldPoint1;
    // Anchors that have met or swapped sides, or that coincided before the solve, give 0.
    if (m_previousSeparation.Dot(m_separation) > 0.0f) {
        const float along = m_separation.Dot(m_normal);
        return along < 0.0f ? 0.0f : along;
    }
    return 0.0f;
}

void Contact::Save(Core::File& file) {
    // Save and Load share one walk, so the field order in WalkStored is the stored layout.
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void Contact::Load(Core::File& file) {
    LoadJoint(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

LUD_REGISTER_CLASS(Contact, "Physics2D::Contact");

}  // namespace Physics2D
