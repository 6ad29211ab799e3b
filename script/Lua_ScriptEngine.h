// ScriptEngine: the one Lua 5.1 state that every script runs in, as a thread of it. It opens the
// base, table, string and math libraries only (no files, no operating system, no module loading,
// no precompiled chunks) with their costly functions bounded (Lua_BoundedLibrary.h), runs the
// built-in script library, enters every registered script class and keeps the folder that script
// names are resolved under. Creating it enables scripts; destroying it leaves every script inactive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Core_String.h"

struct lua_State;

// Where a script name came from. A script the program itself names is Shipped; a name read from a
// save, a network record or another script is Outside: its failures are reported, never fatal.
enum class ScriptOrigin { Shipped, Outside };

using ScriptFailureReport = std::function<void(const Core::String& message)>;

struct ScriptEngineSettings {
    // Engine path of the scripts folder with its trailing backslash, for example
    // PAL::GetDirectory() + "\\Resources\\Scripts\\".
    Core::String scriptsFolder;
    // A shipped script that fails to load: the game shows "Script Error" and quits.
    ScriptFailureReport onShippedFailure;
    // A script from outside that fails or is refused: the game shows the message in its window title.
    ScriptFailureReport onOutsideFailure;
    // Run after the collected ScriptRegistration functions (classes of lower layers).
    std::vector<void (*)(lua_State*)> registrations;
    // Bounds of one call into scripts (a hook, a script's main body): work and bytes of the whole
    // state; 0 lifts a bound. A call that exceeds one fails with a script error. Work is counted in
    // virtual-machine instructions, and the work of library functions and of allocations in the same
    // unit (ChargeWork): the default ends a runaway call within about a frame.
    int64_t instructionBudget = 2'000'000;
    std::size_t memoryLimit = std::size_t(256) << 20;
};

class ScriptEngine {
public:
    explicit ScriptEngine(ScriptEngineSettings settings);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // The engine scripts run in: the one most recently created and not yet destroyed; null before.
    static ScriptEngine* GetInstance();

    lua_State* GetState() const { return m_state; }
    const Core::String& GetScriptsFolder() const { return m_settings.scriptsFolder; }

    // The full engine path of a script name from outside, or empty when the name is not a bare name.
    Core::String ResolveScriptName(const Core::String& name) const;

    // Passes a failure to the report of its origin (stderr when the game gave none).
    void ReportFailure(ScriptOrigin origin, const Core::String& message) const;

    // Bytes the state holds now.
    std::size_t GetMemoryInUse() const { return m_memoryInUse; }

    // Bytes allocated for one unit of work.
    static constexpr std::size_t kBytesPerWorkUnit = 16;
    // Work a library function does inside one C call, where the instruction count never looks,
    // charged to the running call's budget. When the call has run out this raises its script error
    // on `state` (a longjmp: callers hold nothing with a destructor) and every later instruction of
    // the call fails too. Does nothing outside calls into scripts, without a budget, or on a state
    // that no ScriptEngine made.
    static void ChargeWork(lua_State* state, int64_t units);
    // Bytes the running call may still allocate before the memory limit refuses; SIZE_MAX outside
    // calls into scripts or without a limit.
    static std::size_t GetMemoryLeft(lua_State* state);
    // Work the last call had left when it ended (below 0 once it ran out); for tests and benchmarks.
    int64_t GetWorkLeft() const { return m_instructionsLeft; }
    // The script error of a call that ran out of work. Its allocations fail from then on, which Lua
    // reports as "not enough memory": whoever reports such a failure names the budget instead.
    static constexpr const char* kOutOfWorkMessage = "script ran past its instruction budget";
    bool RanOutOfWork() const { return m_settings.instructionBudget > 0 && m_instructionsLeft < 0; }

    // Marks a call into scripts: the outermost one restarts the instruction budget, and the
    // bounds hold only inside such calls (the engine's own pushes never fail on them).
    class Entry {
    public:
        explicit Entry(ScriptEngine* engine);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // False when calls nest deeper than the engine allows; the caller then does not call.
        bool Allowed() const { return m_allowed; }

    private:
        ScriptEngine* m_engine;
        bool m_allowed;
    };

private:
    static void* Allocate(void* userData, void* block, std::size_t oldSize, std::size_t newSize);
    static void CountHook(lua_State* state, struct lua_Debug* debug);
    static ScriptEngine* FromState(lua_State* state);
    static void RunOutOfBudget(lua_State* state);

    ScriptEngineSettings m_settings;
    lua_State* m_state = nullptr;
    std::size_t m_memoryInUse = 0;
    int m_entryDepth = 0;
    int64_t m_instructionsLeft = 0;
    // Allocated bytes not yet charged (less than one unit).
    std::size_t m_unchargedBytes = 0;
};

// Loads a text chunk onto the state's stack, as lua_load does (0, or an error status with the
// message pushed). A chunk whose first byte is that of Lua's binary signature is refused: no
// precompiled code reaches the virtual machine from a file, a save, the network or a script.
int LoadScriptText(lua_State* state, const char* text, std::size_t size, const char* chunkName);
