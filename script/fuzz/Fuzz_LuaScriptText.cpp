// Arbitrary bytes as a script from outside: loaded through the text-only loader, its main body
// and an "Update" hook run under the engine's bounds in a fresh script state.
#include <cstddef>
#include <cstdint>

#include "script/Lua_Script.h"
#include "script/Lua_ScriptEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ScriptEngineSettings settings;
    settings.scriptsFolder = "/nonexistent\\";
    settings.onOutsideFailure = [](const Core::String&) {};
    settings.onShippedFailure = [](const Core::String&) {};
    settings.instructionBudget = 200'000;
    settings.memoryLimit = std::size_t(32) << 20;
    ScriptEngine engine(std::move(settings));
    LuaScript* script = LuaScript::Create();
    if (!script) return 0;
    if (script->LoadText(reinterpret_cast<const char*>(data), size, "fuzz")) {
        script->CallHook("Update", 0.016);
        script->ObjectFunction(nullptr);
    }
    LuaScript* second = LuaScript::Create();
    if (second && second->LoadFromScript(script)) second->CallHook("Update", 0.016);
    LuaScript::Destroy(second);
    LuaScript::Destroy(script);
    return 0;
}
