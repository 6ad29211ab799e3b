#include "script/Lua_ScriptEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <lua5.1/lua.hpp>

#include "core/Core_Path.h"
#include "script/Lua_BoundedLibrary.h"
#include "script/Lua_Prelude.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptClass.h"

namespace {

ScriptEngine* s_instance = nullptr;

// Instructions between two looks at the budget.
constexpr int kHookPeriod = 1000;
// Calls into scripts nested deeper than this (scripts calling each other's functions) are refused.
constexpr int kMaximumEntryDepth = 64;
// Once a call has run out of work, allocations this large fail at once (smaller ones still let the
// error message and the unwinding through), so no single instruction goes on copying bytes.
constexpr std::size_t kLargestAllocationAfterBudget = 1024;

int RefuseBinary(lua_State* state)
{
    lua_pushliteral(state, "precompiled chunks are not accepted");
    return LUA_ERRSYNTAX;
}

// loadstring(text [, chunkname]) for text only.
int LoadStringText(lua_State* state)
{
    std::size_t size = 0;
    const char* text = luaL_checklstring(state, 1, &size);
    const char* chunkName = luaL_optstring(state, 2, text);
    if (LoadScriptText(state, text, size, chunkName) == 0) return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// load(function [, chunkname]) for text only: the pieces are joined first, then loaded as one text.
int LoadPieces(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    lua_settop(state, 2);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    for (;;) {
        lua_pushvalue(state, 1);
        lua_call(state, 0, 1);
        if (lua_isnil(state, -1)) {
            lua_pop(state, 1);
            break;
        }
        if (!lua_isstring(state, -1)) return luaL_error(state, "reader function must return a string");
        if (lua_objlen(state, -1) == 0) {
            lua_pop(state, 1);
            break;
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    std::size_t size = 0;
    const char* text = lua_tolstring(state, -1, &size);
    if (LoadScriptText(state, text, size, chunkName) == 0) return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

void OpenLibrary(lua_State* state, lua_CFunction open, const char* name)
{
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void SetGlobalFunction(lua_State* state, const char* name, lua_CFunction function)
{
    if (function) lua_pushcfunction(state, function);
    else lua_pushnil(state);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

// Every class metatable in the registry is hidden from scripts, also those of lower layers that
// register their own: a script that reached one could swap in another class's finaliser.
void HideClassMetatables(lua_State* state)
{
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX)) {
        if (lua_type(state, -2) == LUA_TSTRING && lua_type(state, -1) == LUA_TTABLE) {
            lua_getfield(state, -1, "__index");
            const bool isClass = !lua_isnil(state, -1);
            lua_pop(state, 1);
            lua_getfield(state, -1, "__metatable");
            const bool hidden = !lua_isnil(state, -1);
            lua_pop(state, 1);
            if (isClass && !hidden) {
                lua_pushvalue(state, -2);
                lua_setfield(state, -2, "__metatable");
            }
        }
        lua_pop(state, 1);
    }
}

struct Setup {
    ScriptEngine* engine;
    const std::vector<void (*)(lua_State*)>* registrations;
};

int OpenState(lua_State* state)
{
    const Setup* setup = static_cast<const Setup*>(lua_touserdata(state, 1));
    OpenLibrary(state, luaopen_base, "");
    OpenLibrary(state, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(state, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
    // The base library's loaders would read any file and accept precompiled chunks.
    SetGlobalFunction(state, "dofile", nullptr);
    SetGlobalFunction(state, "loadfile", nullptr);
    SetGlobalFunction(state, "loadstring", &LoadStringText);
    SetGlobalFunction(state, "load", &LoadPieces);

    OpenBoundedLibrary(state);

    if (LoadScriptText(state, kScriptPrelude, std::char_traits<char>::length(kScriptPrelude), "=prelude") != 0)
        return lua_error(state);
    lua_call(state, 0, 0);

    RunScriptRegistrations(state);
    for (void (*registration)(lua_State*) : *setup->registrations)
        if (registration) registration(state);
    HideClassMetatables(state);
    return 0;
}

} // namespace

int LoadScriptText(lua_State* state, const char* text, std::size_t size, const char* chunkName)
{
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) return RefuseBinary(state);
    // Reading a text costs work even where it allocates nothing (blanks, comments).
    ScriptEngine::ChargeWork(state, static_cast<int64_t>(size / ScriptEngine::kBytesPerWorkUnit));
    return luaL_loadbuffer(state, text, size, chunkName);
}

ScriptEngine::ScriptEngine(ScriptEngineSettings settings) : m_settings(std::move(settings))
{
    m_state = lua_newstate(&ScriptEngine::Allocate, this);
    if (!m_state) return;
    lua_atpanic(m_state, [](lua_State* state) -> int {
        const char* message = lua_tostring(state, -1);
        std::fprintf(stderr, "unprotected script error: %s\n", message ? message : "?");
        std::abort();
    });
    Setup setup{this, &m_settings.registrations};
    if (lua_cpcall(m_state, &OpenState, &setup) != 0) {
        const char* message = lua_tostring(m_state, -1);
        ReportFailure(ScriptOrigin::Shipped, Core::String("script library: ") + (message ? message : "?"));
        lua_pop(m_state, 1);
    }
    // Threads made from now on inherit the budget hook.
    if (m_settings.instructionBudget > 0) lua_sethook(m_state, &ScriptEngine::CountHook, LUA_MASKCOUNT, kHookPeriod);
    s_instance = this;
    // Every engine object pushed from now on keeps one userdata that is cleared when it dies.
    Core::SetScriptObjectHooks(&PushScriptObject, &ForgetScriptObject);
}

ScriptEngine::~ScriptEngine()
{
    LuaScript::DetachAll(this);
    if (s_instance == this) {
        Core::SetScriptObjectHooks(nullptr, nullptr);
        s_instance = nullptr;
    }
    if (m_state) lua_close(m_state);
}

ScriptEngine* ScriptEngine::GetInstance() { return s_instance; }

Core::String ScriptEngine::ResolveScriptName(const Core::String& name) const
{
    if (!Core::IsBareName(name.View())) return Core::String();
    return m_settings.scriptsFolder + name;
}

void ScriptEngine::ReportFailure(ScriptOrigin origin, const Core::String& message) const
{
    const ScriptFailureReport& report =
        origin == ScriptOrigin::Shipped ? m_settings.onShippedFailure : m_settings.onOutsideFailure;
    if (report) report(message);
    else std::fprintf(stderr, "Script Error: %s\n", message.c_str());
}

void* ScriptEngine::Allocate(void* userData, void* block, std::size_t oldSize, std::size_t newSize)
{
    ScriptEngine* engine = static_cast<ScriptEngine*>(userData);
    if (newSize == 0) {
        std::free(block);
        engine->m_memoryInUse -= oldSize;
        return nullptr;
    }
    // Lua passes the old size of a live block only; a new block's oldSize means nothing.
    const std::size_t current = block ? oldSize : 0;
    if (engine->m_entryDepth > 0 && newSize > current) {
        const std::size_t growth = newSize - current;
        const std::size_t limit = engine->m_settings.memoryLimit;
        if (limit > 0 && engine->m_memoryInUse - current + newSize > limit) return nullptr;
        // Bytes cost work: an instruction that copies a long string is not one instruction's work.
        if (engine->m_settings.instructionBudget > 0) {
            if (engine->m_instructionsLeft < 0 && growth >= kLargestAllocationAfterBudget) return nullptr;
            engine->m_unchargedBytes += growth;
            engine->m_instructionsLeft -= static_cast<int64_t>(engine->m_unchargedBytes / kBytesPerWorkUnit);
            engine->m_unchargedBytes %= kBytesPerWorkUnit;
        }
    }
    void* grown = std::realloc(block, newSize);
    if (grown) engine->m_memoryInUse = engine->m_memoryInUse - current + newSize;
    return grown;
}

ScriptEngine* ScriptEngine::FromState(lua_State* state)
{
    void* userData = nullptr;
    if (!state || lua_getallocf(state, &userData) != &ScriptEngine::Allocate) return nullptr;
    return static_cast<ScriptEngine*>(userData);
}

void ScriptEngine::RunOutOfBudget(lua_State* state)
{
    // From now on every instruction fails, so a script cannot catch the error with pcall and go on:
    // the first instruction after the pcall fails again, outside it.
    if (lua_gethookcount(state) != 1) lua_sethook(state, &ScriptEngine::CountHook, LUA_MASKCOUNT, 1);
    luaL_error(state, "%s", kOutOfWorkMessage);
}

void ScriptEngine::CountHook(lua_State* state, lua_Debug*)
{
    ScriptEngine* engine = FromState(state);
    if (!engine || engine->m_entryDepth == 0 || engine->m_settings.instructionBudget <= 0) return;
    const int period = lua_gethookcount(state);
    engine->m_instructionsLeft -= period;
    if (engine->m_instructionsLeft >= 0) {
        if (period != kHookPeriod) lua_sethook(state, &ScriptEngine::CountHook, LUA_MASKCOUNT, kHookPeriod);
        return;
    }
    RunOutOfBudget(state);
}

void ScriptEngine::ChargeWork(lua_State* state, int64_t units)
{
    ScriptEngine* engine = FromState(state);
    if (!engine || engine->m_entryDepth == 0 || engine->m_settings.instructionBudget <= 0 || units <= 0) return;
    engine->m_instructionsLeft -= units;
    if (engine->m_instructionsLeft < 0) RunOutOfBudget(state);
}

std::size_t ScriptEngine::GetMemoryLeft(lua_State* state)
{
    const ScriptEngine* engine = FromState(state);
    if (!engine || engine->m_entryDepth == 0 || engine->m_settings.memoryLimit == 0) return SIZE_MAX;
    const std::size_t limit = engine->m_settings.memoryLimit;
    return engine->m_memoryInUse < limit ? limit - engine->m_memoryInUse : 0;
}

ScriptEngine::Entry::Entry(ScriptEngine* engine) : m_engine(engine), m_allowed(false)
{
    if (!m_engine || m_engine->m_entryDepth >= kMaximumEntryDepth) return;
    if (m_engine->m_entryDepth == 0) {
        m_engine->m_instructionsLeft = m_engine->m_settings.instructionBudget;
        m_engine->m_unchargedBytes = 0;
    }
    ++m_engine->m_entryDepth;
    m_allowed = true;
}

ScriptEngine::Entry::~Entry()
{
    if (m_allowed) --m_engine->m_entryDepth;
}
