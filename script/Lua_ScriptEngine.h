// ScriptEngine: the one Lua 5.1 state that every script runs in, as a thread of it. It opens the
// base, table, string and math libraries only (no files, no operating system, no module loading,
// no precompiled chunks), runs the built-in script library, enters every registered script class
// and keeps the folder that script names are resolved under. Creating it enables scripts;
// destroying it leaves every script inactive.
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
    // Bounds of one call into scripts (a hook, a script's main body): virtual-machine instructions
    // and bytes of the whole state; 0 lifts a bound. A call that exceeds one fails with a script error.
    int64_t instructionBudget = 200'000'000;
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

    ScriptEngineSettings m_settings;
    lua_State* m_state = nullptr;
    std::size_t m_memoryInUse = 0;
    int m_entryDepth = 0;
    int64_t m_instructionsLeft = 0;
};

// Loads a text chunk onto the state's stack, as lua_load does (0, or an error status with the
// message pushed). A chunk whose first byte is that of Lua's binary signature is refused: no
// precompiled code reaches the virtual machine from a file, a save, the network or a script.
int LoadScriptText(lua_State* state, const char* text, std::size_t size, const char* chunkName);
