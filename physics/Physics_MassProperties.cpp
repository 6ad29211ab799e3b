/*
 * Keeps mass and inertia together with their inverses. The single setters renew the matching
 * inverse, while SetAll and Load take the inverses they are given.
 */
#include "physics/Physics_MassProperties.h"

#include "core/Core_File.h"
#include "math/Math_StoredFields.h"

namespace Physics2D {

MassProperties::MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass)
    : m_mass(mass), m_inverseMass(Inverse(mass)), m_inertia(inertia), m_inverseInertia(Inverse(inertia)),
      m_centerOfMass(centerOfMass) {}

// Inverses are computed anew: a record set to mass 2 with inverse 0 yields a copy with inverse
// 0.5.
MassProperties::MassProperties(const MassProperties& other)
    : MassProperties(other.m_mass, other.m_inertia, other.m_centerOfMass) {}

MassProperties& MassProperties::operator=(const MassProperties& other) {
    if (this != &other) *this = MassProperties(other.m_mass, other.m_inertia, other.m_centerOfMass);
    return *this;
}

void MassProperties::SetMass(float mass) {
    m_mass = mass;
    m_inverseMass = Inverse(mass);
}

void MassProperties::SetInertia(float inertia) {
    m_inertia = inertia;
    m_inverseInertia = Inverse(inertia);
}

// Nothing checks that a value and its inverse agree; the caller answers for that.
void MassProperties::SetAll(float mass, float inverseMass, float inertia, float inverseInertia,
                            const Math::Point2D& center) {
    m_mass = mass;
    m_inverseMass = inverseMass;
    m_inertia = inertia;
    m_inverseInertia = inverseInertia;
    m_centerOfMass = center;
}

void MassProperties::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

// The inverses come from the stream as stored and are not derived from the loaded mass and
// inertia.
bool MassProperties::Load(Core::File& file) { return Core::LoadFields<Math::MathCodec>(file, *this); }

}  // namespace Physics2D
