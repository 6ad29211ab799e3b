// The engine's pattern functions against the standard library's on arbitrary subjects, patterns
// and replacements: whatever the engine's functions finish within their budget gives the same
// results and the same errors as the standard library. Input: byte 0 picks the function and the
// kind of replacement, byte 1 the start position; the rest is the subject, the pattern and the
// replacement text, separated by 0xff bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptEngine.h"

namespace {

// The same replacement functions and tables in both states.
const char* const kHelpers = R"(
replaceByFunction = function(first, ...)
    if first == "a" then return nil end
    return tostring(first) .. select("#", ...)
end
replaceByTable = { a = "1", b = false, c = 2, ["%"] = "%%" }
)";

struct Input {
    int function;
    int replacement;
    int start;
    std::string subject, pattern, text;
};

std::string Show(lua_State* state, int from)
{
    std::string out;
    for (int i = from; i <= lua_gettop(state); ++i) {
        out += lua_typename(state, lua_type(state, i));
        out += ':';
        std::size_t length = 0;
        if (lua_type(state, i) == LUA_TSTRING || lua_type(state, i) == LUA_TNUMBER) {
            const char* text = lua_tolstring(state, i, &length);
            out.append(text, length);
        } else if (lua_type(state, i) == LUA_TBOOLEAN) {
            out += lua_toboolean(state, i) ? "true" : "false";
        }
        out += '|';
    }
    return out;
}

void PushFunction(lua_State* state, const char* name)
{
    lua_getglobal(state, "string");
    lua_getfield(state, -1, name);
    lua_remove(state, -2);
}

// Runs the input's call on `state`; "error:" and the message when it fails.
std::string Run(lua_State* state, const Input& input)
{
    lua_settop(state, 0);
    static const char* const kNames[] = {"find", "match", "gmatch", "gsub", "find"};
    PushFunction(state, kNames[input.function]);
    lua_pushlstring(state, input.subject.data(), input.subject.size());
    lua_pushlstring(state, input.pattern.data(), input.pattern.size());
    int arguments = 2;
    if (input.function == 3) {
        if (input.replacement == 0) lua_pushlstring(state, input.text.data(), input.text.size());
        else lua_getglobal(state, input.replacement == 1 ? "replaceByFunction" : "replaceByTable");
        lua_pushinteger(state, input.start);
        arguments = 4;
    } else if (input.function != 2) {
        lua_pushinteger(state, input.start);
        arguments = 3;
        if (input.function == 4) {
            lua_pushboolean(state, 1);
            arguments = 4;
        }
    }
    std::string result;
    if (lua_pcall(state, arguments, LUA_MULTRET, 0) != 0) return std::string("error:") + lua_tostring(state, -1);
    if (input.function != 2) return Show(state, 1);
    // gmatch: the iterator's first matches.
    for (int i = 0; i < 32; ++i) {
        lua_settop(state, 1);
        lua_pushvalue(state, 1);
        if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0) return result + "error:" + lua_tostring(state, -1);
        if (lua_gettop(state) == 1 || lua_isnil(state, 2)) break;
        result += Show(state, 2) + ";";
    }
    return result;
}

bool Split(const uint8_t* data, std::size_t size, Input& input)
{
    if (size < 2) return false;
    input.function = data[0] % 5;
    input.replacement = (data[0] / 5) % 3;
    input.start = static_cast<int8_t>(data[1]);
    std::string* parts[] = {&input.subject, &input.pattern, &input.text};
    int part = 0;
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0xff && part < 2) ++part;
        else parts[part]->push_back(static_cast<char>(data[i]));
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 4096) return 0;
    Input input;
    if (!Split(data, size, input)) return 0;
    static ScriptEngine* engine = [] {
        ScriptEngineSettings settings;
        settings.onOutsideFailure = [](const Core::String&) {};
        settings.onShippedFailure = [](const Core::String&) {};
        settings.instructionBudget = 100'000;
        settings.memoryLimit = std::size_t(16) << 20;
        auto* made = new ScriptEngine(std::move(settings));
        if (luaL_dostring(made->GetState(), kHelpers) != 0) std::abort();
        return made;
    }();
    static lua_State* reference = [] {
        lua_State* state = luaL_newstate();
        luaL_openlibs(state);
        if (luaL_dostring(state, kHelpers) != 0) std::abort();
        return state;
    }();
    std::string bounded;
    {
        ScriptEngine::Entry entry(engine);
        bounded = Run(engine->GetState(), input);
    }
    lua_settop(engine->GetState(), 0);
    // Beyond their budget only the engine's functions stop; the standard ones might run for ever.
    if (bounded.find("pattern too complex") != std::string::npos ||
        bounded.find(ScriptEngine::kOutOfWorkMessage) != std::string::npos ||
        bounded.find("not enough memory") != std::string::npos)
        return 0;
    const std::string standard = Run(reference, input);
    lua_settop(reference, 0);
    if (bounded != standard) {
        std::fprintf(stderr, "engine:   %s\nstandard: %s\n", bounded.c_str(), standard.c_str());
        std::abort();
    }
    return 0;
}
