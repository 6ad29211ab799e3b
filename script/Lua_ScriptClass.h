// Script classes of engine objects: a method table per class, entered into the registry of the
// script state as the metatable that the class's PushToLua attaches to its userdata, and the one
// check every method uses before it touches the object a userdata holds.
#pragma once

#include <cstddef>
#include <initializer_list>

#include <lua5.1/lua.hpp>

#include "core/Core_Object.h"

// One record of a method table: the script name and the member operation it calls. The operation
// reads its arguments from stack position 1 on (the dispatcher removes the object first) and
// returns the count of results it pushed. A null operation is the unimplemented entry: it does
// nothing and returns no results. A table ends with a record whose name is null.
template <class T>
struct ScriptMethod {
    const char* name;
    int (T::*call)(lua_State* state);
};

// The count of records of a table before its end record.
template <class T>
std::size_t ScriptMethodCount(const ScriptMethod<T>* methods)
{
    std::size_t count = 0;
    while (methods[count].name) ++count;
    return count;
}

// The engine object held by the userdata at `index` when the userdata was pushed with the
// metatable of `scriptName` or of a class registered as deriving from it; null otherwise (also
// for a userdata whose object pointer is null). Never runs script code and never raises.
Core::Object* ToScriptObject(lua_State* state, int index, const char* scriptName);

// As ToScriptObject, but a value of any other kind raises the script error
// "bad argument #n to 'f' (<scriptName> expected, got <what>)". Use it before every cast.
Core::Object* CheckScriptObject(lua_State* state, int index, const char* scriptName);

template <class T>
T* CheckScriptObject(lua_State* state, int index, const char* scriptName)
{
    return static_cast<T*>(CheckScriptObject(state, index, scriptName));
}

template <class T>
T* ToScriptObject(lua_State* state, int index, const char* scriptName)
{
    return static_cast<T*>(ToScriptObject(state, index, scriptName));
}

// True when the value at `index` is a userdata of any class registered through
// RegisterScriptClass (so it holds a Core::Object pointer).
bool IsScriptObject(lua_State* state, int index);

// Pushes the one userdata of `object` in this script state, with the metatable of `scriptName`:
// the first push makes it, later pushes find it again (also from other threads of the state) while
// any script still holds it. With ForgetScriptObject this is the safe body of PushToLua.
void PushScriptObject(lua_State* state, Core::Object* object, const char* scriptName);

// The userdata at `index` (an engine object pushed with PushScriptObject) keeps a counted reference
// to its object until the script state collects it: for objects made for a script that nothing else
// holds yet, such as a clone. A holder that takes it up later keeps it past that. Taking a second
// reference through the same userdata does nothing.
void HoldForScript(lua_State* state, int index);
// True when the userdata at `index` holds its object that way (and the object is still there).
bool IsHeldForScript(lua_State* state, int index);

// Called by an object that goes away: its userdata in the engine's script state stops naming it,
// so a script that kept one gets a script error from the method check instead of freed memory.
// Does nothing when there is no script state or the object was never pushed.
void ForgetScriptObject(Core::Object* object);

namespace ScriptClassDetail {

// Builds the metatable of `scriptName` in the registry: "__index" is a table of `count` closures
// of `dispatch`, each with upvalues (record address, scriptName); comparison by address and a
// class-name text; the metatable is hidden from scripts.
void RegisterTable(lua_State* state, const char* scriptName, std::initializer_list<const char*> bases,
                   const void* firstRecord, std::size_t recordSize, std::size_t count, lua_CFunction dispatch);

template <class T>
int Dispatch(lua_State* state)
{
    const auto* method = static_cast<const ScriptMethod<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
    T* object = CheckScriptObject<T>(state, 1, lua_tostring(state, lua_upvalueindex(2)));
    lua_remove(state, 1);
    if (!method->call) return 0;
    return (object->*(method->call))(state);
}

} // namespace ScriptClassDetail

// Enters the metatable of one engine class, whose objects are pushed as userdata holding their
// Core::Object address (Core::PushObjectToLua). `bases` names the script classes whose methods
// also accept these objects as arguments ("Sprite" registers with base "GameObject").
template <class T>
void RegisterScriptClass(lua_State* state, const char* scriptName, const ScriptMethod<T>* methods,
                         std::initializer_list<const char*> bases = {})
{
    ScriptClassDetail::RegisterTable(state, scriptName, bases, methods, sizeof(ScriptMethod<T>),
                                     ScriptMethodCount(methods), &ScriptClassDetail::Dispatch<T>);
}

// Registration functions collected before the entry function runs; the engine's script state runs
// every one of them when it is created. Declare one as a static object in the class's source:
//   static ScriptRegistration s_spriteScript([](lua_State* s) { RegisterScriptClass(s, "Sprite", kSpriteMethods, {"GameObject"}); });
using ScriptRegistrationFunction = void (*)(lua_State* state);

class ScriptRegistration {
public:
    explicit ScriptRegistration(ScriptRegistrationFunction function);
};

// Runs every collected registration, in the order they were collected.
void RunScriptRegistrations(lua_State* state);
