#include "script/Lua_ScriptClass.h"

#include <vector>

#include "script/Lua_ScriptEngine.h"

namespace {

// Key (by address) of the metatable field that holds the set of class names an object of that
// metatable satisfies. A light userdata key cannot be written by a script, and the metatable itself
// is hidden from scripts, so only RegisterTable can make a userdata pass the check.
const char kKindsKey = 0;

std::vector<ScriptRegistrationFunction>& Registrations()
{
    static std::vector<ScriptRegistrationFunction> registrations;
    return registrations;
}

// Pushes the kinds table of the userdata at `index`, or nothing (returning false).
bool PushKinds(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA) return false;
    if (!lua_getmetatable(state, index)) return false;
    lua_pushlightuserdata(state, const_cast<char*>(&kKindsKey));
    lua_rawget(state, -2);
    lua_remove(state, -2);
    if (lua_type(state, -1) == LUA_TTABLE) return true;
    lua_pop(state, 1);
    return false;
}

Core::Object* HeldObject(lua_State* state, int index)
{
    if (lua_objlen(state, index) != sizeof(Core::Object*)) return nullptr;
    return *static_cast<Core::Object**>(lua_touserdata(state, index));
}

int CompareObjects(lua_State* state)
{
    const bool same = IsScriptObject(state, 1) && IsScriptObject(state, 2) &&
                      HeldObject(state, 1) == HeldObject(state, 2);
    lua_pushboolean(state, same ? 1 : 0);
    return 1;
}

// The class name only: object addresses are not handed to scripts.
int ObjectText(lua_State* state)
{
    lua_pushvalue(state, lua_upvalueindex(1));
    return 1;
}

// Key of the registry table from object address to the object's userdata (weak values).
const char kObjectCacheKey = 0;

void PushObjectCache(lua_State* state)
{
    lua_pushlightuserdata(state, const_cast<char*>(&kObjectCacheKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1)) return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_newtable(state);
    lua_pushliteral(state, "v");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_pushlightuserdata(state, const_cast<char*>(&kObjectCacheKey));
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

// Key (by address) of the holders' metatable in the registry, and of a userdata's holder in the
// userdata's environment table.
const char kHolderKey = 0;

// A holder is a small userdata of its own that only its object's userdata refers to (through the
// environment), so it is collected with that userdata and its finalizer gives the reference back.
int ReleaseHeld(lua_State* state)
{
    auto** held = static_cast<Core::Object**>(lua_touserdata(state, 1));
    if (held && *held) {
        Core::Object* object = *held;
        *held = nullptr;
        object->Release();
    }
    return 0;
}

void PushHolderMetatable(lua_State* state)
{
    lua_pushlightuserdata(state, const_cast<char*>(&kHolderKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1)) return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushcfunction(state, &ReleaseHeld);
    lua_setfield(state, -2, "__gc");
    lua_pushlightuserdata(state, const_cast<char*>(&kHolderKey));
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

} // namespace

void HoldForScript(lua_State* state, int index)
{
    if (!IsScriptObject(state, index)) return;
    Core::Object* object = HeldObject(state, index);
    if (!object) return;
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(state) + 1 + index : index;
    lua_getfenv(state, index);
    if (lua_istable(state, -1)) {
        lua_pushlightuserdata(state, const_cast<char*>(&kHolderKey));
        lua_rawget(state, -2);
        const bool held = lua_type(state, -1) == LUA_TUSERDATA;
        lua_pop(state, 1);
        if (held) {
            lua_pop(state, 1);
            return;
        }
    }
    lua_pop(state, 1);
    lua_newtable(state); // the userdata's own environment
    lua_pushlightuserdata(state, const_cast<char*>(&kHolderKey));
    *static_cast<Core::Object**>(lua_newuserdata(state, sizeof(Core::Object*))) = object;
    PushHolderMetatable(state);
    lua_setmetatable(state, -2);
    lua_rawset(state, -3);
    lua_setfenv(state, index);
    object->AddReference();
}

bool IsHeldForScript(lua_State* state, int index)
{
    if (!IsScriptObject(state, index) || !HeldObject(state, index)) return false;
    lua_getfenv(state, index);
    bool held = false;
    if (lua_istable(state, -1)) {
        lua_pushlightuserdata(state, const_cast<char*>(&kHolderKey));
        lua_rawget(state, -2);
        if (lua_type(state, -1) == LUA_TUSERDATA) held = *static_cast<Core::Object**>(lua_touserdata(state, -1)) != nullptr;
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return held;
}

void PushScriptObject(lua_State* state, Core::Object* object, const char* scriptName)
{
    if (!object) {
        lua_pushnil(state);
        return;
    }
    object->NoteScriptReference();
    PushObjectCache(state);
    lua_pushlightuserdata(state, object);
    lua_rawget(state, -2);
    if (lua_type(state, -1) != LUA_TUSERDATA) {
        lua_pop(state, 1);
        *static_cast<Core::Object**>(lua_newuserdata(state, sizeof(Core::Object*))) = object;
        lua_pushlightuserdata(state, object);
        lua_pushvalue(state, -2);
        lua_rawset(state, -4);
    }
    lua_remove(state, -2);
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    lua_setmetatable(state, -2);
}

void ForgetScriptObject(Core::Object* object)
{
    ScriptEngine* engine = ScriptEngine::GetInstance();
    lua_State* state = engine ? engine->GetState() : nullptr;
    if (!state || !object) return;
    lua_pushlightuserdata(state, const_cast<char*>(&kObjectCacheKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1)) {
        lua_pushlightuserdata(state, object);
        lua_rawget(state, -2);
        if (lua_type(state, -1) == LUA_TUSERDATA) *static_cast<Core::Object**>(lua_touserdata(state, -1)) = nullptr;
        lua_pop(state, 1);
        // A new object at the same address gets a userdata of its own.
        lua_pushlightuserdata(state, object);
        lua_pushnil(state);
        lua_rawset(state, -3);
    }
    lua_pop(state, 1);
}

Core::Object* ToScriptObject(lua_State* state, int index, const char* scriptName)
{
    if (!scriptName || !PushKinds(state, index)) return nullptr;
    lua_pushstring(state, scriptName);
    lua_rawget(state, -2);
    const bool matches = lua_toboolean(state, -1) != 0;
    lua_pop(state, 2);
    return matches ? HeldObject(state, index) : nullptr;
}

Core::Object* CheckScriptObject(lua_State* state, int index, const char* scriptName)
{
    if (Core::Object* object = ToScriptObject(state, index, scriptName)) return object;
    const char* what = luaL_typename(state, index);
    if (PushKinds(state, index)) {
        if (!HeldObject(state, index)) {
            what = "an object that no longer exists";
        } else {
            lua_pushliteral(state, "");
            lua_rawget(state, -2); // the kinds table names its own class under the empty key
            what = lua_tostring(state, -1) ? lua_tostring(state, -1) : what;
            // Both values stay on the stack until the error is raised, so `what` stays valid.
        }
    }
    const char* message = lua_pushfstring(state, "%s expected, got %s", scriptName ? scriptName : "?", what);
    return luaL_argerror(state, index, message), nullptr;
}

bool IsScriptObject(lua_State* state, int index)
{
    if (!PushKinds(state, index)) return false;
    lua_pop(state, 1);
    return true;
}

void ScriptClassDetail::RegisterTable(lua_State* state, const char* scriptName, std::initializer_list<const char*> bases,
                                      const void* firstRecord, std::size_t recordSize, std::size_t count,
                                      lua_CFunction dispatch)
{
    lua_newtable(state); // metatable
    const int metatable = lua_gettop(state);

    lua_createtable(state, 0, static_cast<int>(count));
    const char* record = static_cast<const char*>(firstRecord);
    for (std::size_t i = 0; i < count; ++i, record += recordSize) {
        const char* name = *reinterpret_cast<const char* const*>(record);
        lua_pushlightuserdata(state, const_cast<char*>(record));
        lua_pushstring(state, scriptName);
        lua_pushcclosure(state, dispatch, 2);
        // A name listed twice binds its first record; both records name the same operation.
        lua_getfield(state, -2, name);
        const bool taken = !lua_isnil(state, -1);
        lua_pop(state, 1);
        if (taken) lua_pop(state, 1);
        else lua_setfield(state, -2, name);
    }
    lua_setfield(state, metatable, "__index");

    lua_pushlightuserdata(state, const_cast<char*>(&kKindsKey));
    lua_newtable(state);
    lua_pushstring(state, scriptName);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    for (const char* base : bases) {
        lua_pushstring(state, base);
        lua_pushboolean(state, 1);
        lua_rawset(state, -3);
    }
    lua_pushliteral(state, "");
    lua_pushstring(state, scriptName);
    lua_rawset(state, -3);
    lua_rawset(state, metatable);

    lua_pushcfunction(state, &CompareObjects);
    lua_setfield(state, metatable, "__eq");
    lua_pushstring(state, scriptName);
    lua_pushcclosure(state, &ObjectText, 1);
    lua_setfield(state, metatable, "__tostring");
    // getmetatable() gives the class name, so no script can reach or change the table.
    lua_pushstring(state, scriptName);
    lua_setfield(state, metatable, "__metatable");

    lua_setfield(state, LUA_REGISTRYINDEX, scriptName);
}

ScriptRegistration::ScriptRegistration(ScriptRegistrationFunction function)
{
    if (function) Registrations().push_back(function);
}

void RunScriptRegistrations(lua_State* state)
{
    for (ScriptRegistrationFunction function : Registrations()) function(state);
}
