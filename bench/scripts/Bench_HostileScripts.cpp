// How long a hostile script runs under the default bounds before its script error ends it: each
// case is a script's main body that never ends by itself. The time of one iteration is the time one
// such call takes from the game's frame; the work counted is printed beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "script/Lua_Script.h"
#include "script/Lua_ScriptEngine.h"

namespace {

struct Case {
    const char* name;
    const char* script;
};

const Case kCases[] = {
    {"endless_loop", "while true do end"},
    {"endless_arithmetic", "local i = 0 while true do i = i + 1 end"},
    {"endless_calls", "local function f(n) return n end while true do f(1) end"},
    {"unbounded_allocation", "local t = {} while true do t[#t + 1] = {} end"},
    {"growing_string", "local s = 'x' while true do s = s .. s end"},
    {"repeat_empty_forever", "while true do local s = string.rep('', 2^31 - 1) end"},
    {"repeat_megabyte_forever", "while true do local s = string.rep('x', 1048576) end"},
    {"backtracking_pattern", "local s = ('a'):rep(40) s:find(('a-'):rep(25) .. 'b')"},
    {"gsub_forever", "local s = ('ab'):rep(1000) while true do s:gsub('a', 'b') end"},
    {"sort_forever", "local t = {} for i = 1, 1000 do t[i] = -i end while true do table.sort(t) end"},
    {"shift_table_forever", "local t = {} for i = 1, 100000 do t[i] = i end while true do table.insert(t, 1, 0) end"},
};

void RunCase(benchmark::State& state, const Case& c)
{
    ScriptEngineSettings settings;
    settings.onOutsideFailure = [](const Core::String&) {};
    ScriptEngine engine(std::move(settings));
    const std::string text = c.script;
    int64_t work = 0;
    for (auto _ : state) {
        LuaScript* script = LuaScript::Create();
        if (script->LoadText(text.data(), text.size(), c.name)) state.SkipWithError("the script ended by itself");
        work = ScriptEngineSettings{}.instructionBudget - engine.GetWorkLeft();
        LuaScript::Destroy(script);
    }
    state.counters["work"] = static_cast<double>(work);
}

} // namespace

int main(int argc, char** argv)
{
    for (const Case& c : kCases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { RunCase(state, c); })
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("budget: %lld units of work per call; a frame at 60 Hz is 16.7 ms\n",
                static_cast<long long>(ScriptEngineSettings{}.instructionBudget));
    benchmark::Shutdown();
    return 0;
}
