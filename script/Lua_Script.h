// LuaScript: one script of a game object, level or emitter. It runs as a coroutine of the engine's
// script state with a private global table whose reads fall through to the shared globals, sees
// its owner as the global "self", and is called at fixed moments through its hook functions.
// Scripts loaded from the same file share one compiled chunk. Every script lives in one list
// (creation order) that owns it; owners drop theirs with LuaScript::Destroy.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "script/Lua_ScriptEngine.h"

struct lua_State;

class LuaScript : public Core::Object {
public:
    // A new script of the current script engine, appended to the list; null when there is none.
    static LuaScript* Create();
    // The first script of the list loaded from `path` whose chunk compiled; null when none.
    static LuaScript* Find(const Core::String& path);
    // Deletes the script when it is in the list; does nothing otherwise (also for null).
    static void Destroy(LuaScript* script);
    // The script whose thread is `thread`; null for any other state.
    static LuaScript* FromThread(lua_State* thread);
    static std::size_t GetScriptCount();
    // Used by the engine when it closes: every script becomes inactive and loses its thread.
    static void DetachAll(ScriptEngine* engine);

    // The full engine path of a bare script name under the scripts folder; empty when the name is
    // not bare or there is no script engine. Owners that keep a template use Find(PathForName(name)).
    static Core::String PathForName(const Core::String& name);

    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;
    ~LuaScript() override;

    // The attach sequence of every owner, without the "Constructor" hook: binds `self`, then reuses
    // the chunk of the script already loaded from the same file or compiles the file. `name` is a
    // bare script name resolved under the scripts folder; any other name is refused. False when the
    // script did not start (refused, missing, not text, failed to compile or its main body failed);
    // the failure went to the report of `origin` and the script stays inactive.
    bool Start(const Core::String& name, Core::Object* self, ScriptOrigin origin);

    // Compiles the file at the engine path `path` (text only, bounded size), keeps its chunk and
    // runs its main body in the thread. An empty path does nothing and returns false.
    bool LoadFile(const Core::String& path, ScriptOrigin origin = ScriptOrigin::Shipped);
    // The same from a text in memory, named `chunkName` in messages; the script then holds no file.
    bool LoadText(const char* text, std::size_t size, const Core::String& chunkName,
                  ScriptOrigin origin = ScriptOrigin::Outside);
    // Reuses the compiled chunk of `source` (which must still be in the list) and runs it in this
    // thread; the file is not read again, and this script's file name is empty.
    bool LoadFromScript(const LuaScript* source);

    // Stores the object, pushed with its own PushToLua, as this script's global "self".
    void SetSelf(Core::Object* self) { SetObjectGlobal("self", self); }
    // The same under any name; nil for a null object. Stored raw, whatever the script has done to
    // its global table.
    void SetObjectGlobal(const Core::String& name, Core::Object* object);

    // True unless a chunk was loaded and its main body ran to its end (or yielded: a main body that
    // yields is left parked and the script goes on in a fresh thread over the same globals).
    bool IsInactive() const { return m_state != kRunning; }
    lua_State* GetThread() const { return m_thread; }
    const Core::String& GetFileName() const { return m_fileName; }
    std::size_t GetChunkSize() const { return m_chunk ? m_chunk->size() : 0; }
    // True when both scripts run the one compiled chunk.
    bool SharesChunkWith(const LuaScript& other) const { return m_chunk && m_chunk == other.m_chunk; }

    // Hook calls: the script's global function of that name in protected mode. False when the
    // script is inactive, has no such function, or the call failed (its error is dropped).
    bool CallHook(const char* name);
    bool CallHook(const char* name, double number);
    // The object goes in with its PushToLua ("OnClone" gets the object that was cloned).
    bool CallHook(const char* name, Core::Object* object);

    // The general form: `push` pushes the arguments and returns their count; after a successful
    // call `read` finds exactly `resultCount` results on top of the thread's stack (they are
    // dropped afterwards). Both run inside the protected call, so script errors they raise are caught.
    using PushArguments = int (*)(lua_State* thread, void* data);
    using ReadResults = void (*)(lua_State* thread, void* data);
    bool Call(const char* name, PushArguments push, ReadResults read, int resultCount, void* data);

    // The "ObjectFunction" method of every owner's table, called on the caller's thread with the
    // object already removed: arguments are the function name, the result count (0 when absent)
    // and the values to pass. Calls that global function of this script and pushes its results
    // onto the caller; returns how many were pushed (none when inactive or the call failed).
    int ObjectFunction(lua_State* caller);

private:
    LuaScript() = default;
    bool Run(ScriptOrigin origin);
    bool Fail(ScriptOrigin origin, const Core::String& message);
    void RenewThread();
    // Compiles the text, keeps its chunk and runs its main body; the file name is left as it is.
    bool CompileAndRun(const char* text, std::size_t size, const Core::String& chunkName, ScriptOrigin origin);

    enum State { kCreated = 0, kRunning = 1 };

    ScriptEngine* m_engine = nullptr;
    lua_State* m_thread = nullptr;
    int m_threadReference = 0;
    int m_environmentReference = 0;
    int m_state = kCreated;
    std::shared_ptr<const std::string> m_chunk;
    Core::String m_fileName;
};

// Copies values of one thread onto another and returns how many it pushed. With skip != 0 the
// values from position skip + 2 on (skip 1: a call's extra arguments after the object and the
// function name; nothing when there is at most one value); with skip 0 and 0 < results < count
// the last `results` values; otherwise positions 1 to results. Nil, booleans, light userdata,
// numbers and strings go as they are; a table only when its "className" is "Point2D", "Vector2D"
// or "Color" (remade with "CreatePoint", "CreateVector" or "CreateColor" on the target); an
// engine object through its PushToLua; anything else is skipped. Reads on `from` are raw and run
// no script code; pushes on `to` may call its creators, so `to` must be in a protected call.
int CopyScriptValues(lua_State* from, lua_State* to, int skip, int results);
