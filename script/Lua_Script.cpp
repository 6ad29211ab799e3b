/*
 * Compiles script text, runs its main body as a Lua coroutine and later calls the script's global
 * functions for the engine. Create must come first, since it builds the thread and environment
 * that loading needs. Start then either reuses a chunk already in the list or reads the file, and
 * both ways end in Run, the one place that marks a script running. Hook calls and ObjectFunction
 * work on the thread that Run leaves behind, which may not be the one Create made. Lookup,
 * destruction and engine shutdown share the one list of scripts.
 */
#include "script/Lua_Script.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include <lua5.1/lua.hpp>

#include "core/Core_File.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_Values.h"

namespace {

// Scripts are small texts; a bigger file is refused before it is read.
constexpr int64_t kMaximumScriptBytes = int64_t(4) << 20;
// Results one "ObjectFunction" call may ask for.
constexpr int kMaximumResults = 250;

// Never destroyed: owners that go during the program's exit (a game held by a static) still find it.
std::vector<LuaScript*>& Scripts()
{
    static std::vector<LuaScript*>& scripts = *new std::vector<LuaScript*>();
    return scripts;
}

// Compares addresses only, so LoadFromScript can ask about a pointer before it reads anything
// through it.
bool InList(const LuaScript* script)
{
    const std::vector<LuaScript*>& scripts = Scripts();
    return std::find(scripts.begin(), scripts.end(), script) != scripts.end();
}

// Printable and short, for a window title.
Core::String Printable(const Core::String& text)
{
    constexpr std::size_t kMaximum = 64;
    Core::String result;
    for (std::size_t i = 0; i < text.size() && i < kMaximum; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Works byte by byte: a UTF-8 letter of two bytes becomes two question marks. A text of 70
        // bytes ends as 64 characters plus the dots.
        result += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kMaximum) result += "...";
    return result;
}

Core::String ErrorText(lua_State* state)
{
    // A script can raise any value with error(), and lua_tostring gives null for a table, so the
    // type is tested first. The value stays on the stack for the caller to drop.
    if (lua_type(state, -1) == LUA_TSTRING) return Core::String(lua_tostring(state, -1));
    return Core::String("(error object is not a string)");
}

int WriteChunk(lua_State*, const void* data, std::size_t size, void* buffer)
{
    // A C++ exception must not travel through Lua's own frames. The nonzero return makes lua_dump
    // stop and hand the failure to CompileAndRun.
    try {
        static_cast<std::string*>(buffer)->append(static_cast<const char*>(data), size);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

struct ChunkReader {
    const std::string* chunk;
    bool done;
};

// The first call gives lua_load the whole chunk in one piece, the second ends the input. The
// pointer leads into the string itself, which must outlive the load.
const char* ReadChunk(lua_State*, void* data, std::size_t* size)
{
    ChunkReader* reader = static_cast<ChunkReader*>(data);
    if (reader->done) {
        *size = 0;
        return nullptr;
    }
    reader->done = true;
    *size = reader->chunk->size();
    return reader->chunk->data();
}

// A field read without metamethods, so reading another thread's values runs no script code.
void RawField(lua_State* state, int table, const char* name)
{
    // The key is pushed before the table is read, so `table` must be a positive or pseudo index; a
    // negative one would then mean another slot. One value is left on the stack.
    lua_pushstring(state, name);
    lua_rawget(state, table);
}

float RawNumber(lua_State* state, int table, const char* name)
{
    RawField(state, table, name);
    // A missing field or one that is no number reads as 0, so a damaged point or color is still
    // copied.
    const float value = static_cast<float>(lua_tonumber(state, -1));
    lua_pop(state, 1);
    return value;
}

// Copies positions first..last of `from` onto `to`; returns how many values were pushed.
int CopyRange(lua_State* from, int first, int last, lua_State* to)
{
    // The range is cut to what the stack holds: 1 to 5 on a stack of three copies three values. A
    // call without extra values asks for 3 to 2 and gets 0.
    if (first < 1) first = 1;
    last = std::min(last, lua_gettop(from));
    if (last < first) return 0;
    lua_checkstack(from, 4);
    lua_checkstack(to, last - first + 8);
    // Every `continue` below bypasses the count, so a skipped value leaves no gap: number,
    // function, number arrives as two adjacent numbers.
    int pushed = 0;
    for (int i = first; i <= last; ++i) {
        switch (lua_type(from, i)) {
        case LUA_TNIL:
            lua_pushnil(to);
            break;
        case LUA_TBOOLEAN:
            lua_pushboolean(to, lua_toboolean(from, i));
            break;
        case LUA_TLIGHTUSERDATA:
            lua_pushlightuserdata(to, lua_touserdata(from, i));
            break;
        case LUA_TNUMBER:
            lua_pushnumber(to, lua_tonumber(from, i));
            break;
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(from, i, &size);
            lua_pushlstring(to, text, size);
            break;
        }
        case LUA_TTABLE: {
            RawField(from, i, "className");
            const char* kind = lua_type(from, -1) == LUA_TSTRING ? lua_tostring(from, -1) : "";
            bool copied = true;
            // The field reads may be evaluated in any order; each leaves the stack of `from` as it
            // was, so position i stays valid.
            if (std::strcmp(kind, "Point2D") == 0)
                PushPoint2D(to, RawNumber(from, i, "X"), RawNumber(from, i, "Y"));
            else if (std::strcmp(kind, "Vector2D") == 0)
                PushVector2D(to, RawNumber(from, i, "X"), RawNumber(from, i, "Y"));
            else if (std::strcmp(kind, "Color") == 0)
                PushColor(to, RawNumber(from, i, "R"), RawNumber(from, i, "G"), RawNumber(from, i, "B"),
                          RawNumber(from, i, "A"));
            else
                copied = false;
            // `kind` points into this string, so it is popped only after the last comparison.
            lua_pop(from, 1);
            if (!copied) continue;
            break;
        }
        case LUA_TUSERDATA: {
            if (!IsScriptObject(from, i)) continue;
            Core::Object* object = *static_cast<Core::Object**>(lua_touserdata(from, i));
            // ForgetScriptObject nulls the pointer inside the userdata of an object that is gone,
            // so a script may still hold such an empty one.
            if (!object) continue;
            const int top = lua_gettop(to);
            object->PushToLua(to);
            // PushToLua may leave nothing or several values. Anything but exactly one is undone,
            // or the returned count would not match the stack.
            if (lua_gettop(to) != top + 1) {
                lua_settop(to, top);
                continue;
            }
            break;
        }
        default:
            continue;
        }
        ++pushed;
    }
    return pushed;
}

// Protected parts, run with lua_cpcall on a script's thread or the engine's state.
struct HookCall {
    const char* name;
    LuaScript::PushArguments push;
    LuaScript::ReadResults read;
    int resultCount;
    void* data;
    // Set once the name proved to be a function; Call returns it, which tells a missing hook from
    // a completed one.
    bool found;
};

int RunHook(lua_State* thread)
{
    HookCall* call = static_cast<HookCall*>(lua_touserdata(thread, 1));
    // An ordinary read that honours __index, so a function defined only in the shared globals is
    // found as well.
    lua_getfield(thread, LUA_GLOBALSINDEX, call->name);
    if (!lua_isfunction(thread, -1)) return 0;
    call->found = true;
    const int argumentCount = call->push ? call->push(thread, call->data) : 0;
    // lua_call pads missing results with nil and cuts surplus ones, which is what gives `read` its
    // fixed count.
    lua_call(thread, argumentCount, call->resultCount);
    if (call->read) call->read(thread, call->data);
    return 0;
}

struct ForeignCall {
    lua_State* caller;
    const char* name;
    int resultCount;
};

// Runs on the callee's thread: its results stay on that thread for the caller to copy.
int RunForeignCall(lua_State* thread)
{
    const ForeignCall* call = static_cast<const ForeignCall*>(lua_touserdata(thread, 1));
    lua_getfield(thread, LUA_GLOBALSINDEX, call->name);
    if (!lua_isfunction(thread, -1)) return 0;
    // The caller's positions 1 and 2 hold the function name and result count. Values that cannot
    // be copied are left out, so the callee may get fewer arguments than were written.
    const int argumentCount = CopyRange(call->caller, 3, lua_gettop(call->caller), thread);
    lua_call(thread, argumentCount, call->resultCount);
    return call->resultCount;
}

struct NewThread {
    lua_State* thread;
    int threadReference;
    int environmentReference; // LUA_NOREF: make a new environment
};

// A thread whose global table is the script's private environment, whose reads fall through to the
// shared globals. The registry references keep both alive until the script is destroyed.
int MakeThread(lua_State* state)
{
    NewThread* made = static_cast<NewThread*>(lua_touserdata(state, 1));
    // The new thread stays on this stack until luaL_ref takes it below; until then that slot is
    // what keeps the collector from it.
    lua_State* thread = lua_newthread(state);
    if (made->environmentReference == LUA_NOREF) {
        lua_newtable(state); // environment
        lua_newtable(state); // its metatable
        // Only reads reach the shared table through __index; a plain global assignment in the
        // script lands in its own environment.
        lua_pushvalue(state, LUA_GLOBALSINDEX);
        lua_setfield(state, -2, "__index");
        lua_setmetatable(state, -2);
        // luaL_ref pops what it stores, so a second copy is needed for the move to the thread.
        lua_pushvalue(state, -1);
        made->environmentReference = luaL_ref(state, LUA_REGISTRYINDEX);
    } else {
        lua_rawgeti(state, LUA_REGISTRYINDEX, made->environmentReference);
    }
    // Moving the environment away leaves the thread on top of `state`, where the later luaL_ref
    // expects it.
    lua_xmove(state, thread, 1);
    lua_replace(thread, LUA_GLOBALSINDEX);
    made->threadReference = luaL_ref(state, LUA_REGISTRYINDEX);
    made->thread = thread;
    return 0;
}

struct ObjectGlobal {
    const Core::String* name;
    Core::Object* object;
};

int BindGlobal(lua_State* thread)
{
    const ObjectGlobal* global = static_cast<const ObjectGlobal*>(lua_touserdata(thread, 1));
    lua_pushvalue(thread, LUA_GLOBALSINDEX);
    lua_pushlstring(thread, global->name->data(), global->name->size());
    const int top = lua_gettop(thread);
    if (global->object) global->object->PushToLua(thread);
    // The raw store needs exactly one value above the table and key, so any other outcome of
    // PushToLua is replaced by nil.
    if (lua_gettop(thread) != top + 1) {
        lua_settop(thread, top);
        lua_pushnil(thread);
    }
    lua_rawset(thread, -3);
    return 0;
}

} // namespace

LuaScript* LuaScript::Create()
{
    ScriptEngine* engine = ScriptEngine::GetInstance();
    if (!engine || !engine->GetState()) return nullptr;
    NewThread made{nullptr, LUA_NOREF, LUA_NOREF};
    // Lua allocations in MakeThread can raise an error; the protected call turns it into a status
    // and one error value, popped here. No LuaScript exists yet, so the list is untouched.
    if (lua_cpcall(engine->GetState(), &MakeThread, &made) != 0) {
        lua_pop(engine->GetState(), 1);
        return nullptr;
    }
    LuaScript* script = LUD_NEW LuaScript();
    script->m_engine = engine;
    script->m_thread = made.thread;
    script->m_threadReference = made.threadReference;
    script->m_environmentReference = made.environmentReference;
    Scripts().push_back(script);
    return script;
}

// A main body that yielded or failed leaves its coroutine suspended or dead. Later calls go to a
// fresh thread over the same environment: calling into a suspended coroutine would let a script
// resume it underneath the engine's own call.
void LuaScript::RenewThread()
{
    lua_State* state = m_engine->GetState();
    // Passing the existing environment keeps the globals and functions that the main body has
    // already defined.
    NewThread made{nullptr, LUA_NOREF, m_environmentReference};
    if (lua_cpcall(state, &MakeThread, &made) != 0) {
        lua_pop(state, 1);
        return;
    }
    // The old thread is let go only after its successor is anchored. A pointer taken earlier from
    // GetThread must not be kept past this, and FromThread no longer knows the old thread.
    luaL_unref(state, LUA_REGISTRYINDEX, m_threadReference);
    m_thread = made.thread;
    m_threadReference = made.threadReference;
}

LuaScript* LuaScript::Find(const Core::String& path)
{
    for (LuaScript* script : Scripts())
        if (script->m_chunk && script->m_fileName == path) return script;
    return nullptr;
}

void LuaScript::Destroy(LuaScript* script)
{
    std::vector<LuaScript*>& scripts = Scripts();
    const auto place = std::find(scripts.begin(), scripts.end(), script);
    if (place == scripts.end()) return;
    // Taken out of the list before deletion, so no lookup made during the destructor can return a
    // half-destroyed script.
    scripts.erase(place);
    delete script;
}

LuaScript* LuaScript::FromThread(lua_State* thread)
{
    if (!thread) return nullptr;
    for (LuaScript* script : Scripts())
        if (script->m_thread == thread) return script;
    return nullptr;
}

std::size_t LuaScript::GetScriptCount() { return Scripts().size(); }

Core::String LuaScript::PathForName(const Core::String& name)
{
    const ScriptEngine* engine = ScriptEngine::GetInstance();
    return engine ? engine->ResolveScriptName(name) : Core::String();
}

void LuaScript::DetachAll(ScriptEngine* engine)
{
    for (LuaScript* script : Scripts()) {
        if (script->m_engine != engine) continue;
        // Scripts stay in the list for their owners to destroy. The null engine keeps the
        // destructor away from the closed state, and the null thread makes later loads and calls
        // return early.
        script->m_engine = nullptr;
        script->m_thread = nullptr;
        script->m_state = kCreated;
    }
}

LuaScript::~LuaScript()
{
    // The thread is left to the collector once nothing refers to it.
    if (m_engine && m_engine->GetState()) {
        luaL_unref(m_engine->GetState(), LUA_REGISTRYINDEX, m_threadReference);
        luaL_unref(m_engine->GetState(), LUA_REGISTRYINDEX, m_environmentReference);
    }
}

bool LuaScript::Fail(ScriptOrigin origin, const Core::String& message)
{
    // A script that was running becomes inactive when a reload fails. The constant false lets
    // callers return this call directly.
    m_state = kCreated;
    if (m_engine) m_engine->ReportFailure(origin, message);
    return false;
}

bool LuaScript::Start(const Core::String& name, Core::Object* self, ScriptOrigin origin)
{
    // DetachAll clears thread and engine together, so a thread that is set means the engine can be
    // used without a test of its own.
    if (!m_thread) return false;
    const Core::String path = m_engine->ResolveScriptName(name);
    if (path.empty()) return Fail(origin, "script name refused: \"" + Printable(name) + "\"");
    // Bound before loading, because loading runs the main body at once and that code may already
    // use "self".
    SetSelf(self);
    if (const LuaScript* source = Find(path)) return LoadFromScript(source);
    return LoadFile(path, origin);
}

bool LuaScript::LoadFile(const Core::String& path, ScriptOrigin origin)
{
    if (path.empty() || !m_thread) return false;
    m_fileName = path;
    // Dropped before the file is opened: Find skips scripts without a chunk, so a failed load
    // cannot be offered under the new name.
    m_chunk.reset();
    const Core::String name = Core::GetFileName(path);
    Core::DiskFile file(path, Core::DiskFile::kRead);
    if (file.Fail()) return Fail(origin, "cannot open script " + Printable(name));
    const int64_t size = file.Remaining();
    // Exactly 4194304 bytes still pass. The bound also makes the narrowing to 32 bits in the read
    // below lossless.
    if (size < 0 || size > kMaximumScriptBytes) return Fail(origin, "script too large: " + Printable(name));
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !file.Read(text.data(), static_cast<int32_t>(size)))
        return Fail(origin, "cannot read script " + Printable(name));
    return CompileAndRun(text.data(), text.size(), name, origin);
}

bool LuaScript::LoadText(const char* text, std::size_t size, const Core::String& chunkName, ScriptOrigin origin)
{
    // Its chunk is no file's: Find must not hand it out for the file it held before.
    m_fileName.clear();
    return CompileAndRun(text, size, chunkName, origin);
}

bool LuaScript::CompileAndRun(const char* text, std::size_t size, const Core::String& chunkName, ScriptOrigin origin)
{
    if (!m_thread) return false;
    m_chunk.reset();
    lua_settop(m_thread, 0);
    // The leading "@" tells Lua that the chunk name is a file name, so messages begin with it and
    // the line number instead of quoting source text.
    const Core::String name = "@" + chunkName;
    if (LoadScriptText(m_thread, text, size, name.c_str()) != 0) {
        const Core::String message = ErrorText(m_thread);
        lua_settop(m_thread, 0);
        return Fail(origin, message);
    }
    auto chunk = std::make_shared<std::string>();
    // lua_dump leaves the function on the stack, and Run resumes that very function.
    if (lua_dump(m_thread, &WriteChunk, chunk.get()) != 0) {
        lua_settop(m_thread, 0);
        return Fail(origin, "cannot keep the compiled chunk of " + Printable(chunkName));
    }
    // Kept before the main body runs, so a script whose body fails can still lend its compiled
    // chunk to others.
    m_chunk = std::move(chunk);
    return Run(origin);
}

bool LuaScript::LoadFromScript(const LuaScript* source)
{
    if (!m_thread || !source || !InList(source) || !source->m_chunk) return false;
    lua_settop(m_thread, 0);
    // The chunk is the engine's own dump of a text it compiled, so it is loaded as it stands.
    ChunkReader reader{source->m_chunk.get(), false};
    if (lua_load(m_thread, &ReadChunk, &reader, "=loaded_chunk") != 0) {
        const Core::String message = ErrorText(m_thread);
        lua_settop(m_thread, 0);
        return Fail(ScriptOrigin::Outside, message);
    }
    // Shared ownership: the bytes stay alive for this script even after the source is destroyed.
    m_chunk = source->m_chunk;
    // The chunk stays found under its source's file, not under the one this script held before.
    m_fileName.clear();
    return Run(ScriptOrigin::Outside);
}

// Resumes the thread with the loaded chunk on its stack: the main body runs as the coroutine.
bool LuaScript::Run(ScriptOrigin origin)
{
    ScriptEngine::Entry entry(m_engine);
    if (!entry.Allowed()) {
        lua_settop(m_thread, 0);
        return Fail(origin, "scripts nest too deeply");
    }
    const int status = lua_resume(m_thread, 0);
    if (status != 0 && status != LUA_YIELD) {
        // An allocation refused once the call ran out of work fails as memory does.
        const Core::String message = status == LUA_ERRMEM && m_engine->RanOutOfWork()
                                         ? Core::String(ScriptEngine::kOutOfWorkMessage)
                                         : ErrorText(m_thread);
        lua_settop(m_thread, 0);
        RenewThread();
        return Fail(origin, message);
    }
    // A body that returned normally leaves its thread reusable once its results are dropped; only
    // a yielded one needs a replacement.
    lua_settop(m_thread, 0);
    if (status == LUA_YIELD) RenewThread();
    m_state = kRunning;
    return true;
}

void LuaScript::SetObjectGlobal(const Core::String& name, Core::Object* object)
{
    if (!m_thread) return;
    ObjectGlobal global{&name, object};
    // Run on the script's own thread, so the globals index inside BindGlobal means the private
    // environment.
    if (lua_cpcall(m_thread, &BindGlobal, &global) != 0) lua_pop(m_thread, 1);
}

bool LuaScript::Call(const char* name, PushArguments push, ReadResults read, int resultCount, void* data)
{
    if (IsInactive() || !m_thread || !name) return false;
    ScriptEngine::Entry entry(m_engine);
    if (!entry.Allowed()) return false;
    // The count is held in 0 to 250: LUA_MULTRET, which is -1, becomes 0, and 300 becomes 250.
    HookCall call{name, push, read, std::max(0, std::min(resultCount, kMaximumResults)), data, false};
    const int top = lua_gettop(m_thread);
    if (lua_cpcall(m_thread, &RunHook, &call) != 0) {
        lua_settop(m_thread, top);
        return false;
    }
    return call.found;
}

bool LuaScript::CallHook(const char* name) { return Call(name, nullptr, nullptr, 0, nullptr); }

bool LuaScript::CallHook(const char* name, double number)
{
    // A lambda without captures converts to the plain function pointer Call takes, so the number
    // travels through `data`. Its address is good because Call finishes before this function
    // returns.
    auto push = [](lua_State* thread, void* data) {
        lua_pushnumber(thread, *static_cast<double*>(data));
        return 1;
    };
    return Call(name, push, nullptr, 0, &number);
}

bool LuaScript::CallHook(const char* name, Core::Object* object)
{
    auto push = [](lua_State* thread, void* data) {
        const int top = lua_gettop(thread);
        if (data) static_cast<Core::Object*>(data)->PushToLua(thread);
        lua_settop(thread, top + 1); // exactly one argument, nil when nothing was pushed
        return 1;
    };
    return Call(name, push, nullptr, 0, object);
}

int LuaScript::ObjectFunction(lua_State* caller)
{
    if (IsInactive() || !m_thread || !caller || lua_type(caller, 1) != LUA_TSTRING) return 0;
    const char* name = lua_tostring(caller, 1);
    // lua_isnumber accepts numeric strings too: "3" asks for three results, -1 for none and 300
    // for 250.
    const int resultCount =
        lua_isnumber(caller, 2) ? std::max(0, std::min(static_cast<int>(lua_tointeger(caller, 2)), kMaximumResults)) : 0;
    ScriptEngine::Entry entry(m_engine);
    if (!entry.Allowed()) return 0;

    if (caller == m_thread) {
        // The object's own script calls itself: the values are passed on its own stack.
        const int top = lua_gettop(caller);
        lua_checkstack(caller, top + 2);
        lua_getfield(caller, LUA_GLOBALSINDEX, name);
        if (!lua_isfunction(caller, -1)) {
            lua_settop(caller, top);
            return 0;
        }
        // Copies go above the originals and the call consumes them. With a name, a count and two
        // values, top is 4 and two arguments are passed.
        for (int i = 3; i <= top; ++i) lua_pushvalue(caller, i);
        if (lua_pcall(caller, std::max(0, top - 2), resultCount, 0) != 0) {
            lua_settop(caller, top);
            return 0;
        }
        return resultCount;
    }

    // The thread may be in the middle of a call of its own, so only slots above `base` belong to
    // this one and are removed afterwards.
    const int base = lua_gettop(m_thread);
    lua_checkstack(m_thread, 4);
    ForeignCall call{caller, name, resultCount};
    lua_pushcfunction(m_thread, &RunForeignCall);
    lua_pushlightuserdata(m_thread, &call);
    // RunForeignCall returns nothing when the function is missing, so the number of results is
    // read from the stack height.
    if (lua_pcall(m_thread, 1, LUA_MULTRET, 0) != 0) {
        lua_settop(m_thread, base);
        return 0;
    }
    const int pushed = CopyRange(m_thread, base + 1, lua_gettop(m_thread), caller);
    lua_settop(m_thread, base);
    return pushed;
}

int CopyScriptValues(lua_State* from, lua_State* to, int skip, int results)
{
    const int count = lua_gettop(from);
    if (skip != 0) {
        if (count <= 1) return 0;
        // With skip 1 and four values, positions 3 and 4 are copied.
        return CopyRange(from, skip + 2, count, to);
    }
    // Two results out of five values means positions 4 and 5.
    if (results > 0 && results < count) return CopyRange(from, count - results + 1, count, to);
    // Reached with a count of zero or less, which copies nothing, or with one that covers the
    // whole stack, which CopyRange cuts to its height.
    return CopyRange(from, 1, results, to);
}
