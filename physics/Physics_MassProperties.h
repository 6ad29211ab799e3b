#pragma once
// Physics2D::MassProperties: the value record of mass, inertia and centre of mass that game code builds
// and a rigid body copies. Inverses are 0 for a value of 0, so a zero mass or inertia is immovable.

#include "math/Math_Vector2D.h"

namespace Core { class File; }
struct lua_State;

namespace Physics2D {

class MassProperties {
public:
    MassProperties() = default;
    MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass);
    // A copy takes mass, inertia and centre and computes its own inverses.
    MassProperties(const MassProperties& other);
    MassProperties& operator=(const MassProperties& other);

    float GetMass() const { return m_mass; }
    float GetInverseMass() const { return m_inverseMass; }
    float GetInertia() const { return m_inertia; }
    float GetInverseInertia() const { return m_inverseInertia; }
    const Math::Point2D& GetCenterOfMass() const { return m_centerOfMass; }
    void SetCenterOfMass(const Math::Point2D& center) { m_centerOfMass = center; }
    void SetMass(float mass);
    void SetInertia(float inertia);
    // Sets all five values as given (a body's record keeps the inverses it was handed).
    void SetAll(float mass, float inverseMass, float inertia, float inverseInertia, const Math::Point2D& center);

    // Script methods (Physics_Script.cpp): arguments from stack position 1, results pushed and
    // counted; too few arguments do nothing.
    int ScriptSetMass(lua_State* state);
    int ScriptGetMass(lua_State* state);
    int ScriptGetInverseMass(lua_State* state);
    int ScriptSetInertia(lua_State* state);
    int ScriptGetInertia(lua_State* state);
    int ScriptGetInverseInertia(lua_State* state);
    int ScriptSetCenterOfMass(lua_State* state);
    int ScriptGetCenterOfMass(lua_State* state);

    // mass, inverse mass, inertia, inverse inertia, centre (x, y): 4-byte floats. Load takes all of
    // them or, on a short stream, none.
    void Save(Core::File& file) const;
    bool Load(Core::File& file);

    // The stored fields in stream order (core/Core_StoredFields.h): a body's field list walks them
    // as its own.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.m_mass) && walk(o.m_inverseMass) && walk(o.m_inertia) && walk(o.m_inverseInertia) &&
               walk(o.m_centerOfMass);
    }

    // Pushes a userdata naming this record with the metatable "MassProperties" (the record stays ours).
    void PushToLua(lua_State* state);

private:
    static float Inverse(float value) { return value == 0.0f ? 0.0f : 1.0f / value; }

    float m_mass = 0.0f;
    float m_inverseMass = 0.0f;
    float m_inertia = 0.0f;
    float m_inverseInertia = 0.0f;
    Math::Point2D m_centerOfMass;
};

}  // namespace Physics2D
