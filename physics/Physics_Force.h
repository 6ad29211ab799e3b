#pragma once
// Forces acting on a rigid body: a base with an application point, an age and a lifetime, three kinds
// (constant, gravity, drag), and Physics2D::Forces, the body's list of them addressed by small ids.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_StoredFields.h"
#include "math/Math_Vector2D.h"

namespace Core { class File; }

namespace Physics2D {

class RigidBody;

class Force : public Core::Object {
public:
    enum Kind { kConstant = 0, kGravity = 1, kDrag = 2 };

    Force(const Math::Point2D& point, const Math::Vector2D& vector, float timeToLive, int kind);
    // A copy keeps the point, vector, age, lifetime and the kind's own fields; it is not linked to a
    // body and has no evaluated values.
    Force(const Force& other);

    // Links the force to a body and records the application point in the body's frame.
    void Initialize(RigidBody* body);
    // Ages the force, moves its point with the body and evaluates it; false once its lifetime is over
    // (it still acts in the step in which it expires).
    bool Update(float dt);
    virtual void Evaluate(float dt) = 0;

    const Math::Point2D& GetPosition() const { return m_point; }
    void SetPosition(const Math::Point2D& point) { m_point = point; }
    const Math::Vector2D& GetVector() const { return m_vector; }
    RigidBody* GetBody() const { return m_body; }
    float GetTime() const { return m_time; }
    float GetTimeToLive() const { return m_timeToLive; }
    void SetTimeToLive(float seconds) { m_timeToLive = seconds; }
    const Math::Vector2D& GetEvaluatedForce() const { return m_evaluatedForce; }
    float GetEvaluatedTorque() const { return m_evaluatedTorque; }
    const Math::Point2D& GetLocalPoint() const { return m_localPoint; }
    const Math::Vector2D& GetArm() const { return m_arm; }
    int GetKind() const { return m_kind; }

    // Script methods (Physics_Script.cpp): arguments from stack position 1, results pushed and
    // counted; too few arguments do nothing.
    int ScriptInitialize(lua_State* state);
    int ScriptEvaluate(lua_State* state);
    int ScriptUpdate(lua_State* state);
    int ScriptSetPosition(lua_State* state);
    int ScriptGetPosition(lua_State* state);
    int ScriptGetVector(lua_State* state);
    int ScriptGetBody(lua_State* state);
    int ScriptGetTime(lua_State* state);
    int ScriptSetTimeToLive(lua_State* state);
    int ScriptGetTimeToLive(lua_State* state);
    int ScriptGetEvaluatedForce(lua_State* state);
    int ScriptGetEvaluatedTorque(lua_State* state);

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

protected:
    // The stored fields in stream order (core/Core_StoredFields.h); each kind's list goes on from it.
    // A copy is linked to no body and has evaluated nothing yet.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        using Core::NotCopied;
        return walk(o.m_point) && walk(o.m_vector) && walk(NotCopied(o.m_localPoint)) && walk(NotCopied(o.m_arm)) &&
               walk(o.m_time) && walk(o.m_timeToLive) && walk(NotCopied(o.m_evaluatedForce)) &&
               walk(NotCopied(o.m_evaluatedTorque));
    }

    Math::Point2D m_point;
    Math::Vector2D m_vector;
    RigidBody* m_body = nullptr;
    Math::Point2D m_localPoint;
    Math::Vector2D m_arm;
    float m_time = 0.0f;
    float m_timeToLive = 0.0f;
    Math::Vector2D m_evaluatedForce;
    float m_evaluatedTorque = 0.0f;
    int m_kind = kConstant;
};

class ConstantForce : public Force {
    LUD_CLASS(ConstantForce)
public:
    enum Mode { kAtCenter = 0, kTorque = 1, kAtPoint = 2 };

    ConstantForce();
    ConstantForce(const Math::Vector2D& vector, float timeToLive);
    void Evaluate(float dt) override;
    Core::Object* Clone() const override;
    void PushToLua(lua_State* state) override;

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }

private:
    int m_mode = kAtCenter;
};

class GravityForce : public Force {
    LUD_CLASS(GravityForce)
public:
    // Direction (0, -1), magnitude 9.8.
    GravityForce();
    // The direction is normalised (a vector shorter than the math tolerance stays as given).
    GravityForce(const Math::Vector2D& direction, float magnitude);
    void Evaluate(float dt) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

    const Math::Vector2D& GetDirection() const { return m_direction; }
    float GetMagnitude() const { return m_magnitude; }

private:
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Force::WalkStored(o, walk) && walk(o.m_direction) && walk(o.m_magnitude);
    }

    Math::Vector2D m_direction;
    float m_magnitude = 0.0f;
};

class DragForce : public Force {
    LUD_CLASS(DragForce)
public:
    DragForce();
    DragForce(float linearCoefficient, float angularCoefficient);
    void Evaluate(float dt) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

private:
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Force::WalkStored(o, walk) && walk(o.m_linearCoefficient) && walk(o.m_angularCoefficient);
    }

    float m_linearCoefficient = 0.0f;
    float m_angularCoefficient = 0.0f;
};

// A body's forces: slot i holds the force with id i; removed ids are reused last-freed first.
class Forces {
public:
    // Bound on the slots and free ids a stored list may hold.
    static constexpr int32_t kMaximumStoredForces = 1 << 16;

    explicit Forces(RigidBody* body = nullptr) : m_body(body) {}
    Forces(const Forces&) = delete;
    Forces& operator=(const Forces&) = delete;

    unsigned AddForce(const Core::SmartPointer<Force>& force);
    bool RemoveForce(unsigned id);
    bool RemoveAllForces();
    // Adds every force's evaluated force and torque to the totals; expired forces leave the list.
    void UpdateForces(float dt, Math::Vector2D& force, float& torque);

    // Takes over the slots and free ids of `other` (a list just loaded), which is left empty; the
    // list keeps its own body.
    Forces& operator=(Forces&& other) noexcept {
        m_slots = std::move(other.m_slots);
        m_freeIds = std::move(other.m_freeIds);
        other.m_slots.clear();
        other.m_freeIds.clear();
        return *this;
    }
    void SetBody(RigidBody* body) { m_body = body; }
    RigidBody* GetBody() const { return m_body; }
    const std::vector<Core::SmartPointer<Force>>& GetSlots() const { return m_slots; }
    const std::vector<unsigned>& GetFreeIds() const { return m_freeIds; }

    // Script methods (Physics_Script.cpp): arguments from stack position 1, results pushed and
    // counted; too few arguments do nothing.
    int ScriptSetBody(lua_State* state);
    int ScriptGetBody(lua_State* state);
    int ScriptAddForce(lua_State* state);
    int ScriptRemoveForce(lua_State* state);
    int ScriptRemoveAllForces(lua_State* state);

    // Pushes a userdata naming this list with the metatable "Forces".
    void PushToLua(lua_State* state);

    void Save(Core::File& file) const;
    // All or nothing: on a failed check the file is marked failed and the list stays as it was.
    bool Load(Core::File& file);

private:
    std::vector<Core::SmartPointer<Force>> m_slots;
    std::vector<unsigned> m_freeIds;  // the top of the stack is the back
    RigidBody* m_body = nullptr;
};

// Free ids of a stored slot array (forces, bodies) must be distinct and name empty slots inside it.
// `base` is the id of slot 0.
template <class Slots>
bool FreeIdsNameEmptySlots(const std::vector<unsigned>& freeIds, const Slots& slots, unsigned base) {
    std::vector<bool> seen(slots.size(), false);
    for (unsigned id : freeIds) {
        if (id < base || id - base >= slots.size()) return false;
        const std::size_t slot = id - base;
        if (seen[slot] || slots[slot]) return false;
        seen[slot] = true;
    }
    return true;
}

}  // namespace Physics2D
