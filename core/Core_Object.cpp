/*
 * Gives the root class its default virtuals, pool-backed allocation and hand-over to Lua. A push
 * marks the object, and the destructor reads that mark to decide whether the forget hook is told.
 * Both hooks are process-wide pointers, null until SetScriptObjectHooks runs.
 */
#include "core/Core_Object.h"

#include <lua5.1/lua.hpp>

#include "core/Core_ClassRegistry.h"
#include "core/PAL_ThreadManager.h"

namespace Core {

LuaScript* Object::GetScript() { return nullptr; }

void Object::PushToLua(lua_State* state) { PushObjectToLua(state, this, "Object"); }

namespace {
ScriptPushHook g_scriptPush = nullptr;
ScriptForgetHook g_scriptForget = nullptr;
}  // namespace

void SetScriptObjectHooks(ScriptPushHook push, ScriptForgetHook forget) {
    g_scriptPush = push;
    g_scriptForget = forget;
}

Object::~Object() {
    // The derived parts are already gone here, so the hook can rely on little more than the
    // address.
    if (m_pushedToScript && g_scriptForget) g_scriptForget(this);
}

Object* Object::Clone() const { return new (__FILE__, __LINE__) Object(); }

void Object::Save(File&) {}

void Object::Load(File&) {}

const char* Object::GetClassName() const { return "Object"; }

int Object::GetClassSize() const { return sizeof(Object); }

// The virtual destructor makes the sized operator delete receive the most derived class's size,
// which Free needs to match Allocate.
void Object::Destroy() { delete this; }

Object* Object::Create() { return new (__FILE__, __LINE__) Object(); }

void* Object::operator new(std::size_t size) { return MemoryPool::GetInstance().Allocate(size); }

void* Object::operator new(std::size_t size, const char*, int) { return MemoryPool::GetInstance().Allocate(size); }

void Object::operator delete(void* p, std::size_t size) { MemoryPool::GetInstance().Free(p, size); }

void Object::operator delete(void*, const char*, int) {}

void PushObjectToLua(lua_State* state, Object* object, const char* scriptName) {
    if (!object) {
        lua_pushnil(state);
        return;
    }
    object->NoteScriptReference();
    if (g_scriptPush) {
        g_scriptPush(state, object, scriptName);
        return;
    }
    void* userdata = lua_newuserdata(state, sizeof(Object*));
    *static_cast<Object**>(userdata) = object;
    // The metatable lands above the userdata, hence index -2 below; lua_setmetatable pops it and
    // leaves the userdata on top.
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    lua_setmetatable(state, -2);
}

}  // namespace Core

// Static initialisation: the root class registers first among the core's records, then the two
// process-wide thread managers are built (their exit-time destructors run in reverse order).
static ClassRegistration s_objectRegistration("Object", &Core::Object::Create);
// The comma operator fixes the order: the allocator's manager is asked for first.
static const bool s_threadManagersBuilt = (PAL::GetAllocatorThreadManager(), PAL::GetProcessThreadManager(), true);
