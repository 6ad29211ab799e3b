/*
 * Makes the physics classes callable from Lua. Each class has a table pairing script names with
 * member functions, and a static registration object at the end hands the function that enters
 * these tables to the script layer. Engine objects go through the host's dispatcher, while
 * MassProperties and Forces use DispatchValue defined here. In both cases a userdata starts with a
 * pointer and its metatable tells the class, so the conversion helpers check the metatable before
 * they read the pointer. A script method finds its arguments from stack position 1 and returns the
 * number of results it pushed.
 */
#include "physics/Physics_Script.h"

#include <cmath>
#include <limits>
#include <new>

#include "script/Lua_ScriptArguments.h"
#include "script/Lua_Values.h"

namespace Physics2D {

namespace {

// Every script class name a physics object may be pushed under.
const char* const kObjectClassNames[] = {"PhysicsEngine", "RigidBody",   "Force",      "ConstantForce",
                                         "GravityForce",  "DragForce",   "Joint",      "JointNail",
                                         "JointHinge",    "JointSpring", "JointSlider", "JointFixed",
                                         "JointAngularMotor", "Contact"};

// Compares the metatable by identity with the one registered under `name`, so a lookalike table
// with the same contents does not match. When the value has no metatable Lua pushes nothing, hence
// the early return without a pop; otherwise both pushed values are removed again.
bool HasRegistryMetatable(lua_State* state, int index, const char* name) {
    if (!lua_getmetatable(state, index)) return false;
    lua_getfield(state, LUA_REGISTRYINDEX, name);
    const bool same = !lua_isnil(state, -1) && lua_rawequal(state, -1, -2);
    lua_pop(state, 2);
    return same;
}

// Counts arguments without looking at their types. An explicit nil counts, and extra arguments are
// ignored.
bool Enough(lua_State* state, int count) { return lua_gettop(state) >= count; }

// Converting a double outside the range of unsigned is undefined in C++, so the value is clamped
// first. 2.9 gives 2, -3 gives 0 and 1e12 gives the largest unsigned. A value Lua cannot convert
// to a number reads as 0 and so names id 0.
unsigned ToId(lua_State* state, int index) {
    const double value = lua_tonumber(state, index);
    // Written as a negated comparison so that NaN, which fails every ordering test, also ends up
    // as 0.
    if (!(value >= 0.0)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<unsigned>::max())) return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(value);
}

using ScriptArgs::PushBoolAsNumber, ScriptArgs::PushNumber, ScriptArgs::PushObject, ScriptArgs::ToFloat;

// Turns a stack position into a result count: 7 means one value was pushed, and 0 means none was.
int Pushed(int position) { return position ? 1 : 0; }

// Writes "X" and "Y" into the table at `index` (the caller's out argument).
void FillPair(lua_State* state, int index, const Math::Vector2D& v) {
    // Anything but a table is silently left alone. `index` must be counted from the bottom of the
    // stack, because the number pushed before each lua_setfield would shift an index counted from
    // the top.
    if (!lua_istable(state, index)) return;
    lua_pushnumber(state, v.x);
    lua_setfield(state, index, "X");
    lua_pushnumber(state, v.y);
    lua_setfield(state, index, "Y");
}

// A table from the script global "CreateMatrix" with the nine elements as "Ma00" ... "Ma22".
int PushMatrix(lua_State* state, const Math::Matrix3& m) {
    // The table comes from a script function, called in protected mode so that an error in it does
    // not unwind through the engine. A missing global is nil, and calling nil fails the same way.
    lua_getfield(state, LUA_GLOBALSINDEX, "CreateMatrix");
    if (lua_pcall(state, 0, 1, 0) != 0 || !lua_istable(state, -1)) {
        // Either the error message or a result that is no table is on top here. Both are one
        // value, so a single pop restores the stack and the script gets no result.
        lua_pop(state, 1);
        return 0;
    }
    static const char* const kNames[9] = {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11", "Ma12", "Ma20", "Ma21", "Ma22"};
    // The names follow the element order of the matrix, so element 5 is stored as "Ma12".
    for (int i = 0; i < 9; ++i) {
        lua_pushnumber(state, m[i]);
        lua_setfield(state, -2, kNames[i]);
    }
    return 1;
}

// A script-owned copy of a value record: the address first, as in a userdata pushed by address,
// then the record itself (trivially destructible, so the collector needs no hook).
struct ValueBox {
    MassProperties* record;
    MassProperties storage;
};

}  // namespace

// Returns null for anything that is not a full userdata large enough for a pointer and carrying a
// listed metatable. The size is tested before the block is read. Whoever pushes such an object
// must store its Core::Object address, since that is the type read back here.
Core::Object* ToPhysicsObject(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(Core::Object*)) return nullptr;
    // A class that gets its own script name must be added to this list as well as registered.
    // Otherwise its objects would be refused as arguments.
    for (const char* name : kObjectClassNames) {
        if (HasRegistryMetatable(state, index, name))
            return *static_cast<Core::Object**>(lua_touserdata(state, index));
    }
    return nullptr;
}

// Accepts both forms of the record, the one pushed by address and the script-owned copy, since
// each begins with a pointer to the record.
MassProperties* ToMassProperties(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(MassProperties*)) return nullptr;
    if (!HasRegistryMetatable(state, index, "MassProperties")) return nullptr;
    return *static_cast<MassProperties**>(lua_touserdata(state, index));
}

// Gives the script a record of its own. Edits to it do not touch the source; they take effect on a
// body when the script passes the record back to SetMassProperties.
void PushMassPropertiesCopy(lua_State* state, const MassProperties& source) {
    auto* box = static_cast<ValueBox*>(lua_newuserdata(state, sizeof(ValueBox)));
    // Lua returns raw memory, so the record is constructed in place. The pointer set next stays
    // valid because Lua does not move a userdata block.
    new (&box->storage) MassProperties(source);
    box->record = &box->storage;
    lua_getfield(state, LUA_REGISTRYINDEX, "MassProperties");
    lua_setmetatable(state, -2);
}

// Pushes the address alone. Script setters then change this very record, and Lua does not keep it
// alive, so it must outlive the userdata.
void MassProperties::PushToLua(lua_State* state) {
    *static_cast<MassProperties**>(lua_newuserdata(state, sizeof(MassProperties*))) = this;
    lua_getfield(state, LUA_REGISTRYINDEX, "MassProperties");
    lua_setmetatable(state, -2);
}

// Like the by-address form of MassProperties, this refers to the live list, so a force added
// through it joins that list directly.
void Forces::PushToLua(lua_State* state) {
    *static_cast<Forces**>(lua_newuserdata(state, sizeof(Forces*))) = this;
    lua_getfield(state, LUA_REGISTRYINDEX, "Forces");
    lua_setmetatable(state, -2);
}

// ---- MassProperties ----

int MassProperties::ScriptSetMass(lua_State* state) {
    if (Enough(state, 1)) SetMass(ToFloat(state, 1));
    return 0;
}
int MassProperties::ScriptGetMass(lua_State* state) { return PushNumber(state, m_mass); }
int MassProperties::ScriptGetInverseMass(lua_State* state) { return PushNumber(state, m_inverseMass); }
int MassProperties::ScriptSetInertia(lua_State* state) {
    if (Enough(state, 1)) SetInertia(ToFloat(state, 1));
    return 0;
}
int MassProperties::ScriptGetInertia(lua_State* state) { return PushNumber(state, m_inertia); }
int MassProperties::ScriptGetInverseInertia(lua_State* state) { return PushNumber(state, m_inverseInertia); }
int MassProperties::ScriptSetCenterOfMass(lua_State* state) {
    // A value that is not a table leaves the centre as it was. The field is written directly,
    // without a setter.
    if (Enough(state, 1) && lua_istable(state, 1)) m_centerOfMass = ToPoint2D(state, 1);
    return 0;
}
int MassProperties::ScriptGetCenterOfMass(lua_State* state) { return Pushed(PushPoint2D(state, m_centerOfMass)); }

// ---- Force ----

int Force::ScriptInitialize(lua_State* state) {
    // Whatever the conversion returns goes straight to Initialize; there is no separate test here
    // for an argument that is not a body.
    if (Enough(state, 1)) Initialize(ToPhysicsObjectAs<RigidBody>(state, 1));
    return 0;
}
int Force::ScriptEvaluate(lua_State* state) {
    if (Enough(state, 1)) Evaluate(ToFloat(state, 1));
    return 0;
}
int Force::ScriptUpdate(lua_State* state) {
    if (Enough(state, 1)) Update(ToFloat(state, 1));
    return 0;
}
int Force::ScriptSetPosition(lua_State* state) {
    if (Enough(state, 1) && lua_istable(state, 1)) m_point = ToPoint2D(state, 1);
    return 0;
}
int Force::ScriptGetPosition(lua_State* state) { return Pushed(PushPoint2D(state, m_point)); }
int Force::ScriptGetVector(lua_State* state) { return Pushed(PushVector2D(state, m_vector)); }
int Force::ScriptGetBody(lua_State* state) { return PushObject(state, m_body); }
int Force::ScriptGetTime(lua_State* state) { return PushNumber(state, m_time); }
int Force::ScriptSetTimeToLive(lua_State* state) {
    // A negative lifetime is stored as given. RigidBody::AddForce turns it into 0 when the force
    // is added afterwards.
    if (Enough(state, 1)) m_timeToLive = ToFloat(state, 1);
    return 0;
}
int Force::ScriptGetTimeToLive(lua_State* state) { return PushNumber(state, m_timeToLive); }
int Force::ScriptGetEvaluatedForce(lua_State* state) { return Pushed(PushVector2D(state, m_evaluatedForce)); }
int Force::ScriptGetEvaluatedTorque(lua_State* state) { return PushNumber(state, m_evaluatedTorque); }

// ---- Forces ----

int Forces::ScriptSetBody(lua_State* state) {
    if (Enough(state, 1)) m_body = ToPhysicsObjectAs<RigidBody>(state, 1);
    return 0;
}
int Forces::ScriptGetBody(lua_State* state) { return PushObject(state, m_body); }
// Calls the list itself, so the lifetime adjustment made by RigidBody::AddForce is not on this
// path. The number returned is the id that RemoveForce takes; an argument that is no force yields
// no result.
int Forces::ScriptAddForce(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    Force* force = ToPhysicsObjectAs<Force>(state, 1);
    if (!force) return 0;
    return PushNumber(state, AddForce(Core::SmartPointer<Force>(force)));
}
// The outcome is pushed as a number. In Lua 0 counts as true, so a script has to compare the
// result instead of testing it directly.
int Forces::ScriptRemoveForce(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    return PushBoolAsNumber(state, RemoveForce(ToId(state, 1)));
}
int Forces::ScriptRemoveAllForces(lua_State* state) { return PushBoolAsNumber(state, RemoveAllForces()); }

// ---- RigidBody ----

int RigidBody::ScriptSetMassProperties(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    // An argument that is not such a record is ignored and the body keeps its properties.
    if (const MassProperties* mp = ToMassProperties(state, 1)) SetMassProperties(*mp);
    return 0;
}
// Pushes a copy, so changing a body's mass from a script takes three calls: get the record, change
// it, and set it again.
int RigidBody::ScriptGetMassProperties(lua_State* state) {
    PushMassPropertiesCopy(state, m_massProperties);
    return 1;
}
int RigidBody::ScriptSetVelocity(lua_State* state) {
    if (Enough(state, 1) && lua_istable(state, 1)) SetVelocity(ToVector2D(state, 1));
    return 0;
}
int RigidBody::ScriptGetVelocity(lua_State* state) { return Pushed(PushVector2D(state, m_velocity)); }
int RigidBody::ScriptSetAngularVelocity(lua_State* state) {
    // Scripts work in degrees per second. The setter converts to radians and the getter converts
    // back, so 90 set here reads back as about 90.
    if (Enough(state, 1)) SetAngularVelocity(ToFloat(state, 1));
    return 0;
}
int RigidBody::ScriptGetAngularVelocity(lua_State* state) { return PushNumber(state, GetAngularVelocity()); }
int RigidBody::ScriptSetPosition(lua_State* state) {
    // Also moves the position solver's state, so the next step goes on from the new place. The
    // owner's callback does not run.
    if (Enough(state, 1) && lua_istable(state, 1)) SetPosition(ToPoint2D(state, 1));
    return 0;
}
int RigidBody::ScriptGetPosition(lua_State* state) { return Pushed(PushPoint2D(state, m_position)); }
int RigidBody::ScriptSetOrientation(lua_State* state) {
    if (Enough(state, 1)) SetOrientation(ToFloat(state, 1));
    return 0;
}
int RigidBody::ScriptGetOrientation(lua_State* state) { return PushNumber(state, GetOrientation()); }
// The matrix getters build a pending matrix first, so a script that has just called SetPosition
// reads the new transform. If CreateMatrix fails, the script gets no value.
int RigidBody::ScriptGetMatrix(lua_State* state) { return PushMatrix(state, GetMatrix()); }
int RigidBody::ScriptGetRotationMatrix(lua_State* state) { return PushMatrix(state, GetRotationMatrix()); }
int RigidBody::ScriptGetInverseMatrix(lua_State* state) { return PushMatrix(state, GetInverseMatrix()); }
// Uses the getter and not the field, because the world centre is derived and may still be waiting
// to be built. Position and velocity are stored directly and need no such step.
int RigidBody::ScriptGetCenterOfMass(lua_State* state) { return Pushed(PushPoint2D(state, GetCenterOfMass())); }
// Goes through the body's AddForce, where a negative lifetime becomes 0. The null test has to come
// first, since that method dereferences the handle.
int RigidBody::ScriptAddForce(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    Force* force = ToPhysicsObjectAs<Force>(state, 1);
    if (!force) return 0;
    return PushNumber(state, AddForce(Core::SmartPointer<Force>(force)));
}
int RigidBody::ScriptRemoveForce(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    return PushBoolAsNumber(state, RemoveForce(ToId(state, 1)));
}
int RigidBody::ScriptRemoveAllForces(lua_State* state) { return PushBoolAsNumber(state, RemoveAllForces()); }

// ---- Joint ----

int Joint::ScriptSetActive(lua_State* state) {
    // Expects a number, with nonzero meaning active. Lua does not convert booleans to numbers, so
    // `true` reads as 0 here.
    if (Enough(state, 1)) m_active = lua_tonumber(state, 1) != 0;
    return 0;
}
int Joint::ScriptIsActive(lua_State* state) { return PushBoolAsNumber(state, m_active); }
int Joint::ScriptIsLimit(lua_State* state) { return PushBoolAsNumber(state, m_active); }
int Joint::ScriptGetBody1(lua_State* state) { return PushObject(state, m_body1.Get()); }
int Joint::ScriptGetBody2(lua_State* state) { return PushObject(state, m_body2.Get()); }

// ---- PhysicsEngine ----

int PhysicsEngine::ScriptAddRigidBody(lua_State* state) {
    if (Enough(state, 1)) AddRigidBody(BodyHandle(ToPhysicsObjectAs<RigidBody>(state, 1)));
    return 0;
}
int PhysicsEngine::ScriptRemoveRigidBody(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    return PushBoolAsNumber(state, RemoveRigidBody(ToId(state, 1)));
}
int PhysicsEngine::ScriptAddJoint(lua_State* state) {
    // Takes two body ids and the joint, and all three must be present. The script gets the joint
    // back when the engine returns one, and no value otherwise.
    if (!Enough(state, 3)) return 0;
    Joint* joint = AddJoint(ToId(state, 1), ToId(state, 2), JointHandle(ToPhysicsObjectAs<Joint>(state, 3)));
    if (!joint) return 0;
    // Pushed under the base name whatever its actual kind, which is enough for the joint methods
    // and is accepted by ToPhysicsObject.
    Core::PushObjectToLua(state, joint, "Joint");
    return 1;
}
int PhysicsEngine::ScriptRemoveJoint(lua_State* state) {
    if (Enough(state, 1)) RemoveJoint(ToPhysicsObjectAs<Joint>(state, 1));
    return 0;
}
int PhysicsEngine::ScriptAddContact(lua_State* state) {
    if (!Enough(state, 3)) return 0;
    Contact* contact =
        AddContact(ToId(state, 1), ToId(state, 2), ContactHandle(ToPhysicsObjectAs<Contact>(state, 3)));
    if (!contact) return 0;
    Core::PushObjectToLua(state, contact, "Contact");
    return 1;
}
int PhysicsEngine::ScriptRemoveContact(lua_State* state) {
    if (Enough(state, 1)) RemoveContact(ToPhysicsObjectAs<Contact>(state, 1));
    return 0;
}
int PhysicsEngine::ScriptGetRigidBody(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    return PushObject(state, Body(ToId(state, 1)));
}
// Slot i goes to key i + 1, since Lua arrays start at 1. Empty slots are skipped but not closed
// up: with slots 0 and 2 filled the keys are 1 and 3. Scripts should walk the table with pairs, as
// ipairs stops at the first gap.
int PhysicsEngine::ScriptGetRigidBodyList(lua_State* state) {
    lua_createtable(state, static_cast<int>(m_bodies.size()), 0);
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        if (!m_bodies[i]) continue;
        // PushToLua must leave exactly one value on the stack, because lua_rawseti takes that
        // value and expects the list right below it.
        m_bodies[i]->PushToLua(state);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}
int PhysicsEngine::ScriptSetMassProperties(lua_State* state) {
    if (!Enough(state, 2)) return 0;
    const MassProperties* mp = ToMassProperties(state, 2);
    // When the second argument is no mass record, the && stops before the engine is called and the
    // script gets a false result, not an empty one.
    return PushBoolAsNumber(state, mp && SetMassProperties(ToId(state, 1), *mp));
}
int PhysicsEngine::ScriptGetMassProperties(lua_State* state) {
    if (!Enough(state, 2)) return 0;
    // The second argument is an output: the engine is handed the script's own record to fill in.
    MassProperties* mp = ToMassProperties(state, 2);
    return PushBoolAsNumber(state, mp && GetMassProperties(ToId(state, 1), *mp));
}
int PhysicsEngine::ScriptSetRigidBodyOrientation(lua_State* state) {
    if (!Enough(state, 2)) return 0;
    return PushBoolAsNumber(state, SetRigidBodyOrientation(ToId(state, 1), ToFloat(state, 2)));
}
int PhysicsEngine::ScriptSetRigidBodyVelocity(lua_State* state) {
    if (!Enough(state, 2) || !lua_istable(state, 2)) return 0;
    return PushBoolAsNumber(state, SetRigidBodyVelocity(ToId(state, 1), ToVector2D(state, 2)));
}
// The caller passes a table to be filled and gets back whether the lookup succeeded. On failure
// the table is untouched. If the second argument is not a table the result still reports the
// lookup, but the velocity goes nowhere.
int PhysicsEngine::ScriptGetRigidBodyVelocity(lua_State* state) {
    if (!Enough(state, 2)) return 0;
    Math::Vector2D v;
    const bool found = GetRigidBodyVelocity(ToId(state, 1), v);
    if (found) FillPair(state, 2, v);
    return PushBoolAsNumber(state, found);
}
int PhysicsEngine::ScriptSetRigidBodyAngularVelocity(lua_State* state) {
    if (!Enough(state, 2)) return 0;
    return PushBoolAsNumber(state, SetRigidBodyAngularVelocity(ToId(state, 1), ToFloat(state, 2)));
}
int PhysicsEngine::ScriptGetRigidBodyCenterOfMass(lua_State* state) {
    if (!Enough(state, 2)) return 0;
    Math::Point2D p;
    const bool found = GetRigidBodyCenterOfMass(ToId(state, 1), p);
    // Same out-argument convention as for the velocity: "X" and "Y" are written when the lookup
    // succeeds.
    if (found) FillPair(state, 2, p);
    return PushBoolAsNumber(state, found);
}
int PhysicsEngine::ScriptRemoveRigidBodyForce(lua_State* state) {
    if (!Enough(state, 2)) return 0;
    return PushBoolAsNumber(state, RemoveRigidBodyForce(ToId(state, 1), ToId(state, 2)));
}
int PhysicsEngine::ScriptRemoveAllRigidBodyForces(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    return PushBoolAsNumber(state, RemoveAllRigidBodyForces(ToId(state, 1)));
}
int PhysicsEngine::ScriptUpdate(lua_State* state) {
    if (Enough(state, 1)) Update(ToFloat(state, 1));
    return 0;
}
int PhysicsEngine::ScriptPostCollisionUpdate(lua_State* state) {
    if (Enough(state, 1)) PostCollisionUpdate(ToFloat(state, 1));
    return 0;
}
int PhysicsEngine::ScriptReset(lua_State*) {
    Reset();
    return 0;
}
int PhysicsEngine::ScriptGetPlusInfinity(lua_State* state) { return PushNumber(state, GetPlusInfinity()); }
int PhysicsEngine::ScriptGetMinusInfinity(lua_State* state) { return PushNumber(state, GetMinusInfinity()); }
int PhysicsEngine::ScriptGetSimulationStep(lua_State* state) { return PushNumber(state, GetSimulationStep()); }
int PhysicsEngine::ScriptGetSimulationInverseStep(lua_State* state) {
    return PushNumber(state, GetSimulationInverseStep());
}
int PhysicsEngine::ScriptSetMaximumSimulationStep(lua_State* state) {
    if (Enough(state, 1)) SetMaximumSimulationStep(ToFloat(state, 1));
    return 0;
}
int PhysicsEngine::ScriptGetMaximumSimulationStep(lua_State* state) {
    return PushNumber(state, GetMaximumSimulationStep());
}
int PhysicsEngine::ScriptSetAccuracy(lua_State* state) {
    if (!Enough(state, 1)) return 0;
    // Truncated toward zero; anything below 10 (negative numbers and NaN included) gives 10.
    const double n = std::trunc(lua_tonumber(state, 1));
    // The negated test sends NaN to the minimum, and both bounds are compared as doubles so that
    // the final cast is always in range. 12.7 becomes 12, while 9.9 is cut to 9 and then raised to
    // 10.
    if (!(n >= static_cast<double>(ConstraintSolver::kMinimumIterations)))
        SetAccuracy(ConstraintSolver::kMinimumIterations);
    else if (n >= static_cast<double>(std::numeric_limits<unsigned>::max()))
        SetAccuracy(std::numeric_limits<unsigned>::max());
    else
        SetAccuracy(static_cast<unsigned>(n));
    return 0;
}
int PhysicsEngine::ScriptGetAccuracy(lua_State* state) { return PushNumber(state, GetAccuracy()); }
int PhysicsEngine::ScriptSetScale(lua_State* state) {
    if (Enough(state, 1)) SetScale(ToFloat(state, 1));
    return 0;
}
int PhysicsEngine::ScriptGetScale(lua_State* state) { return PushNumber(state, GetScale()); }
int PhysicsEngine::ScriptGetEpsilon(lua_State* state) { return PushNumber(state, GetEpsilon()); }
int PhysicsEngine::ScriptGetStaticBody(lua_State* state) { return PushObject(state, GetStaticBody()); }

// ---- Tables ----

const ScriptMethod<PhysicsEngine> kPhysicsEngineScriptMethods[] = {
    {"AddRigidBody", &PhysicsEngine::ScriptAddRigidBody},
    {"CloneRigidBody", nullptr},
    {"RemoveRigidBody", &PhysicsEngine::ScriptRemoveRigidBody},
    {"AddJoint", &PhysicsEngine::ScriptAddJoint},
    {"RemoveJoint", &PhysicsEngine::ScriptRemoveJoint},
    {"AddContact", &PhysicsEngine::ScriptAddContact},
    {"RemoveContact", &PhysicsEngine::ScriptRemoveContact},
    {"GetRigidBody", &PhysicsEngine::ScriptGetRigidBody},
    {"GetRigidBodyList", &PhysicsEngine::ScriptGetRigidBodyList},
    {"SetMassProperties", &PhysicsEngine::ScriptSetMassProperties},
    {"GetMassProperties", &PhysicsEngine::ScriptGetMassProperties},
    {"SetRigidBodyOrientation", &PhysicsEngine::ScriptSetRigidBodyOrientation},
    {"GetRigidBodyOrientation", nullptr},
    {"SetRigidBodyVelocity", &PhysicsEngine::ScriptSetRigidBodyVelocity},
    {"GetRigidBodyVelocity", &PhysicsEngine::ScriptGetRigidBodyVelocity},
    {"SetRigidBodyAngularVelocity", &PhysicsEngine::ScriptSetRigidBodyAngularVelocity},
    {"GetRigidBodyAngularVelocity", nullptr},
    {"GetRigidBodyCenterOfMass", &PhysicsEngine::ScriptGetRigidBodyCenterOfMass},
    {"AddRigidBodyForce", nullptr},
    {"RemoveRigidBodyForce", &PhysicsEngine::ScriptRemoveRigidBodyForce},
    {"RemoveAllRigidBodyForces", &PhysicsEngine::ScriptRemoveAllRigidBodyForces},
    {"Update", &PhysicsEngine::ScriptUpdate},
    {"PostCollisionUpdate", &PhysicsEngine::ScriptPostCollisionUpdate},
    {"SetContactListUpdate", nullptr},
    {"SetContactListUpdateData", nullptr},
    {"GetContactListUpdateData", nullptr},
    {"Reset", &PhysicsEngine::ScriptReset},
    {"GetPlusInfinity", &PhysicsEngine::ScriptGetPlusInfinity},
    {"GetMinusInfinity", &PhysicsEngine::ScriptGetMinusInfinity},
    {"GetSimulationStep", &PhysicsEngine::ScriptGetSimulationStep},
    {"GetSimulationInverseStep", &PhysicsEngine::ScriptGetSimulationInverseStep},
    {"SetMaximumSimulationStep", &PhysicsEngine::ScriptSetMaximumSimulationStep},
    {"GetMaximumSimulationStep", &PhysicsEngine::ScriptGetMaximumSimulationStep},
    {"SetAccuracy", &PhysicsEngine::ScriptSetAccuracy},
    {"GetAccuracy", &PhysicsEngine::ScriptGetAccuracy},
    {"SetScale", &PhysicsEngine::ScriptSetScale},
    {"GetScale", &PhysicsEngine::ScriptGetScale},
    {"GetEpsilon", &PhysicsEngine::ScriptGetEpsilon},
    {"GetStaticBody", &PhysicsEngine::ScriptGetStaticBody},
    {nullptr, nullptr},
};

// The row with a null name marks the end of the table. Rows with a name but no function keep that
// name known to the class without an implementation behind it.
const ScriptMethod<RigidBody> kRigidBodyScriptMethods[] = {
    {"SetMassProperties", &RigidBody::ScriptSetMassProperties},
    {"GetMassProperties", &RigidBody::ScriptGetMassProperties},
    {"SetVelocity", &RigidBody::ScriptSetVelocity},
    {"GetVelocity", &RigidBody::ScriptGetVelocity},
    {"SetAngularVelocity", &RigidBody::ScriptSetAngularVelocity},
    {"GetAngularVelocity", &RigidBody::ScriptGetAngularVelocity},
    {"SetPosition", &RigidBody::ScriptSetPosition},
    {"GetPosition", &RigidBody::ScriptGetPosition},
    {"SetOrientation", &RigidBody::ScriptSetOrientation},
    {"GetOrientation", &RigidBody::ScriptGetOrientation},
    {"GetMatrix", &RigidBody::ScriptGetMatrix},
    {"GetRotationMatrix", &RigidBody::ScriptGetRotationMatrix},
    {"GetInverseMatrix", &RigidBody::ScriptGetInverseMatrix},
    {"GetCenterOfMass", &RigidBody::ScriptGetCenterOfMass},
    {"SetData", nullptr},
    {"GetData", nullptr},
    {"AddForce", &RigidBody::ScriptAddForce},
    {"RemoveForce", &RigidBody::ScriptRemoveForce},
    {"RemoveAllForces", &RigidBody::ScriptRemoveAllForces},
    {nullptr, nullptr},
};

// Shared by the plain force and the constant, gravity and drag forces, so a row added here appears
// on all four script classes.
const ScriptMethod<Force> kForceScriptMethods[] = {
    {"Initialize", &Force::ScriptInitialize},
    {"Evaluate", &Force::ScriptEvaluate},
    {"Update", &Force::ScriptUpdate},
    {"SetPosition", &Force::ScriptSetPosition},
    {"GetPosition", &Force::ScriptGetPosition},
    {"GetVector", &Force::ScriptGetVector},
    {"GetBody", &Force::ScriptGetBody},
    {"GetTime", &Force::ScriptGetTime},
    {"SetTimeToLive", &Force::ScriptSetTimeToLive},
    {"GetTimeToLive", &Force::ScriptGetTimeToLive},
    {"GetEvaluatedForce", &Force::ScriptGetEvaluatedForce},
    {"GetEvaluatedTorque", &Force::ScriptGetEvaluatedTorque},
    {nullptr, nullptr},
};

// Also registered for each joint kind and for contacts, so these functions must work on any of
// them.
const ScriptMethod<Joint> kJointScriptMethods[] = {
    {"SetActive", &Joint::ScriptSetActive}, {"IsActive", &Joint::ScriptIsActive},
    {"IsLimit", &Joint::ScriptIsLimit},     {"GetBody1", &Joint::ScriptGetBody1},
    {"GetBody2", &Joint::ScriptGetBody2},   {nullptr, nullptr},
};

// Registration gives Lua the address of each row, so this table needs static storage and must
// outlive the script state.
const ScriptMethod<MassProperties> kMassPropertiesScriptMethods[] = {
    {"SetMass", &MassProperties::ScriptSetMass},
    {"GetMass", &MassProperties::ScriptGetMass},
    {"GetInverseMass", &MassProperties::ScriptGetInverseMass},
    {"SetInertia", &MassProperties::ScriptSetInertia},
    {"GetInertia", &MassProperties::ScriptGetInertia},
    {"GetInverseInertia", &MassProperties::ScriptGetInverseInertia},
    {"SetCenterOfMass", &MassProperties::ScriptSetCenterOfMass},
    {"GetCenterOfMass", &MassProperties::ScriptGetCenterOfMass},
    {nullptr, nullptr},
};

// "UpdateForces" has no function. DispatchValue returns without results for such a row, so a
// script calling it gets nothing back instead of an error about a nil method.
const ScriptMethod<Forces> kForcesScriptMethods[] = {
    {"SetBody", &Forces::ScriptSetBody},
    {"GetBody", &Forces::ScriptGetBody},
    {"AddForce", &Forces::ScriptAddForce},
    {"RemoveForce", &Forces::ScriptRemoveForce},
    {"RemoveAllForces", &Forces::ScriptRemoveAllForces},
    {"UpdateForces", nullptr},
    {nullptr, nullptr},
};

namespace {

// The value records are no engine objects, so the host's dispatcher cannot bind them: their
// metatables carry this one, which finds the record through the userdata's first pointer.
template <class T>
int DispatchValue(lua_State* state) {
    // The two upvalues are set by RegisterValueClass: the table row to call and the class name
    // that the first argument must match.
    const auto* method = static_cast<const ScriptMethod<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
    const char* name = lua_tostring(state, lua_upvalueindex(2));
    // A script may take a method from one value and call it on another, or write a dot in place of
    // the colon. The first argument is therefore checked before its pointer is read. luaL_argerror
    // does not return; it raises a Lua error.
    if (lua_type(state, 1) != LUA_TUSERDATA || lua_objlen(state, 1) < sizeof(T*) ||
        !HasRegistryMetatable(state, 1, name))
        return luaL_argerror(state, 1, lua_pushfstring(state, "%s expected", name));
    T* record = *static_cast<T**>(lua_touserdata(state, 1));
    // Removing the object shifts the arguments down to where the script methods expect them. For a
    // call SetMass(record, 5) the stack goes from (record, 5) to (5), and the method reads 5 at
    // position 1.
    lua_remove(state, 1);
    if (!record || !method->call) return 0;
    return (record->*(method->call))(state);
}

// Creates the metatable in the registry under `name`, the same key HasRegistryMetatable looks up,
// and fills a method table with one closure per row until the null name.
template <class T>
void RegisterValueClass(lua_State* state, const char* name, const ScriptMethod<T>* methods) {
    luaL_newmetatable(state, name);
    lua_newtable(state);
    for (const ScriptMethod<T>* m = methods; m->name; ++m) {
        // The cast is there because Lua stores a plain void pointer. DispatchValue reads it back
        // as const and does not write to the row.
        lua_pushlightuserdata(state, const_cast<ScriptMethod<T>*>(m));
        lua_pushstring(state, name);
        lua_pushcclosure(state, &DispatchValue<T>, 2);
        lua_setfield(state, -2, m->name);
    }
    lua_setfield(state, -2, "__index");
    // With this field set, getmetatable in a script returns the class name and setmetatable raises
    // an error. The C function lua_getmetatable ignores the field, so the identity checks still
    // see the real table.
    lua_pushstring(state, name);
    lua_setfield(state, -2, "__metatable");
    // Drops the metatable, leaving the stack as it was on entry; the registry keeps the table
    // alive.
    lua_pop(state, 1);
}

// The engine's script state enters these metatables when it is created.
void RegisterPhysicsScriptClasses(lua_State* state) {
    // These two names must match those used by the PushToLua methods and PushMassPropertiesCopy. A
    // name not in the registry yields nil, and the userdata would be left without methods.
    RegisterValueClass(state, "MassProperties", kMassPropertiesScriptMethods);
    RegisterValueClass(state, "Forces", kForcesScriptMethods);
    RegisterScriptClass(state, "PhysicsEngine", kPhysicsEngineScriptMethods);
    RegisterScriptClass(state, "RigidBody", kRigidBodyScriptMethods);
    RegisterScriptClass(state, "Force", kForceScriptMethods);
    // Each derived force gets the full method table under its own name and lists "Force" as its
    // base. The joint kinds below follow the same pattern.
    for (const char* name : {"ConstantForce", "GravityForce", "DragForce"})
        RegisterScriptClass(state, name, kForceScriptMethods, {"Force"});
    RegisterScriptClass(state, "Joint", kJointScriptMethods);
    for (const char* name : {"JointNail", "JointHinge", "JointSpring", "JointSlider", "JointFixed",
                             "JointAngularMotor", "Contact"})
        RegisterScriptClass(state, name, kJointScriptMethods, {"Joint"});
}

// Constructed during static initialisation, before a script state needs the classes, so no other
// code has to call the registration function by name.
const ScriptRegistration s_physicsScriptClasses(&RegisterPhysicsScriptClasses);

}  // namespace

}  // namespace Physics2D
