#pragma once
// Script method tables of the physics classes. Each method reads its arguments from stack position 1
// (the dispatcher removes the bound object first), returns the count of results it pushed, and does
// nothing when given fewer arguments than it needs. Vectors and points cross as tables ("X", "Y"),
// booleans as the numbers 1 and 0, engine objects as userdata under their script class names.

#include "physics/Physics_Engine.h"
#include "script/Lua_ScriptClass.h"

namespace Physics2D {

// Each table ends with a record whose name is null; a null call is a listed name that does nothing.
extern const ScriptMethod<PhysicsEngine> kPhysicsEngineScriptMethods[];
extern const ScriptMethod<RigidBody> kRigidBodyScriptMethods[];
// Shared by "Force", "ConstantForce", "GravityForce" and "DragForce".
extern const ScriptMethod<Force> kForceScriptMethods[];
// Shared by "Joint", every joint kind's name and "Contact".
extern const ScriptMethod<Joint> kJointScriptMethods[];
// Value records, pushed as userdata holding the record's address.
extern const ScriptMethod<MassProperties> kMassPropertiesScriptMethods[];
extern const ScriptMethod<Forces> kForcesScriptMethods[];

// The physics object held by the userdata at `index` when the userdata carries the metatable of one
// of the physics script classes and holds an object of class T; else null.
Core::Object* ToPhysicsObject(lua_State* state, int index);
template <class T>
T* ToPhysicsObjectAs(lua_State* state, int index) {
    return dynamic_cast<T*>(ToPhysicsObject(state, index));
}
// The mass-properties record of a userdata under the metatable "MassProperties"; else null.
MassProperties* ToMassProperties(lua_State* state, int index);

// Pushes a script-owned copy of `source` (freed by the script collector) under "MassProperties".
void PushMassPropertiesCopy(lua_State* state, const MassProperties& source);

}  // namespace Physics2D
