#include "physics/Physics_Force.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

Force::Force(const Math::Point2D& point, const Math::Vector2D& vector, float timeToLive, int kind)
    : m_point(point), m_vector(vector), m_timeToLive(timeToLive), m_kind(kind) {}

Force::Force(const Force& other) : Core::Object(other), m_kind(other.m_kind) {
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
}

void Force::Initialize(RigidBody* body) {
    m_body = body;
    m_localPoint = body ? body->GetInverseMatrix() * m_point : m_point;
}

bool Force::Update(float dt) {
    m_time += dt;
    if (m_body) {
        m_point = m_body->GetMatrix() * m_localPoint;
        m_arm = m_point - m_body->GetCenterOfMass();
    }
    Evaluate(dt);
    return m_timeToLive <= 0.0f || m_timeToLive > m_time;
}

void Force::Save(Core::File& file) {
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void Force::Load(Core::File& file) {
    LoadWalked(file, this, [this](auto& walk) { return WalkStored(*this, walk); });
}

void Force::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "Force"); }

// ---- ConstantForce ----

ConstantForce::ConstantForce() : Force(Math::Point2D(), Math::Vector2D(), 0.0f, kConstant) {}

ConstantForce::ConstantForce(const Math::Vector2D& vector, float timeToLive)
    : Force(Math::Point2D(), vector, timeToLive, kConstant) {}

void ConstantForce::Evaluate(float) {
    switch (m_mode) {
        case kAtCenter:
            m_evaluatedForce = m_vector;
            m_evaluatedTorque = 0.0f;
            break;
        case kTorque:
            m_evaluatedForce = Math::Vector2D();
            m_evaluatedTorque = m_vector.x;
            break;
        case kAtPoint:
            m_evaluatedForce = m_vector;
            m_evaluatedTorque = m_arm.x * m_vector.y - m_arm.y * m_vector.x;
            break;
        default:
            break;
    }
}

Core::Object* ConstantForce::Clone() const { return LUD_NEW ConstantForce(*this); }

void ConstantForce::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "ConstantForce"); }

// ---- GravityForce ----

GravityForce::GravityForce() : GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f) {}

GravityForce::GravityForce(const Math::Vector2D& direction, float magnitude)
    : Force(Math::Point2D(), Math::Vector2D(), 0.0f, kGravity), m_direction(direction), m_magnitude(magnitude) {
    m_direction.Normalize();
}

void GravityForce::Evaluate(float) {
    if (!m_body) return;
    const float m = m_body->GetMassProperties().GetMass();
    m_evaluatedForce = Math::Vector2D(m * m_direction.x * m_magnitude, m * m_direction.y * m_magnitude);
    m_evaluatedTorque = 0.0f;
}

Core::Object* GravityForce::Clone() const { return LUD_NEW GravityForce(*this); }

void GravityForce::Save(Core::File& file) {
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void GravityForce::Load(Core::File& file) {
    LoadWalked(file, this, [this](auto& walk) { return WalkStored(*this, walk); });
}

void GravityForce::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "GravityForce"); }

// ---- DragForce ----

DragForce::DragForce() : Force(Math::Point2D(), Math::Vector2D(), 0.0f, kDrag) {}

DragForce::DragForce(float linearCoefficient, float angularCoefficient) : DragForce() {
    m_linearCoefficient = linearCoefficient;
    m_angularCoefficient = angularCoefficient;
}

void DragForce::Evaluate(float) {
    if (!m_body) return;
    const Math::Vector2D& v = m_body->GetVelocity();
    m_evaluatedForce = Math::Vector2D(-v.x * m_linearCoefficient, -v.y * m_linearCoefficient);
    m_evaluatedTorque = -m_body->GetAngularVelocity() * m_angularCoefficient;
}

Core::Object* DragForce::Clone() const { return LUD_NEW DragForce(*this); }

void DragForce::Save(Core::File& file) {
    SaveWalked(file, [this](auto& walk) { return WalkStored(*this, walk); });
}

void DragForce::Load(Core::File& file) {
    LoadWalked(file, this, [this](auto& walk) { return WalkStored(*this, walk); });
}

void DragForce::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "DragForce"); }

// ---- Forces ----

unsigned Forces::AddForce(const Core::SmartPointer<Force>& force) {
    if (!m_freeIds.empty()) {
        const unsigned id = m_freeIds.back();
        force->Initialize(m_body);
        m_slots[id] = force;
        m_freeIds.pop_back();
        return id;
    }
    force->Initialize(m_body);
    m_slots.push_back(force);
    return static_cast<unsigned>(m_slots.size() - 1);
}

bool Forces::RemoveForce(unsigned id) {
    if (id >= m_slots.size() || !m_slots[id]) return false;
    m_slots[id] = nullptr;
    m_freeIds.push_back(id);
    return true;
}

bool Forces::RemoveAllForces() {
    for (unsigned id = 0; id < m_slots.size(); ++id) RemoveForce(id);
    return true;
}

void Forces::UpdateForces(float dt, Math::Vector2D& force, float& torque) {
    for (unsigned id = 0; id < m_slots.size(); ++id) {
        // Held for the call: a force's evaluation must not free it under us.
        Core::SmartPointer<Force> current = m_slots[id];
        if (!current) continue;
        const bool alive = current->Update(dt);
        force += current->GetEvaluatedForce();
        torque += current->GetEvaluatedTorque();
        if (!alive) RemoveForce(id);
    }
}

void Forces::Save(Core::File& file) const {
    file.WriteValue(static_cast<int32_t>(m_freeIds.size()));
    for (auto it = m_freeIds.rbegin(); it != m_freeIds.rend(); ++it) file.WriteValue(static_cast<int32_t>(*it));
    file.WriteValue(static_cast<int32_t>(m_slots.size()));
    for (const auto& slot : m_slots) file.WriteObject(slot.Get());
}

bool Forces::Load(Core::File& file) {
    int32_t freeCount = 0;
    if (!file.ReadCount(freeCount, kMaximumStoredForces, sizeof(int32_t))) return false;
    std::vector<unsigned> readIds(static_cast<std::size_t>(freeCount));
    for (unsigned& id : readIds) {
        int32_t value = 0;
        if (!file.ReadValue(value)) return false;
        id = static_cast<unsigned>(value);
    }
    int32_t slotCount = 0;
    // Every slot takes at least its presence byte.
    if (!file.ReadCount(slotCount, kMaximumStoredForces, 1)) return false;
    std::vector<Core::SmartPointer<Force>> slots;
    slots.reserve(static_cast<std::size_t>(slotCount));
    for (int32_t i = 0; i < slotCount; ++i) {
        Core::SmartPointer<Force> force;
        if (!ReadObjectAs(file, force)) return false;
        slots.push_back(std::move(force));
    }
    if (!FreeIdsNameEmptySlots(readIds, slots, 0)) {
        file.SetFailed();
        return false;
    }
    // The first id read was the top of the stack.
    m_freeIds.assign(readIds.rbegin(), readIds.rend());
    m_slots = std::move(slots);
    return true;
}

LUD_REGISTER_CLASS(ConstantForce, "Physics2D::ConstantForce");
LUD_REGISTER_CLASS(GravityForce, "Physics2D::GravityForce");
LUD_REGISTER_CLASS(DragForce, "Physics2D::DragForce");

}  // namespace Physics2D
