// The library functions scripts see whose work happens inside a single C call, where the count of
// virtual-machine instructions never looks. The string library's repetition and pattern functions
// (find, match, gmatch and its old name gfind, gsub) are the engine's own: they refuse results
// larger than the memory limit leaves, and their matching stops after a fixed number of steps and
// a fixed depth. The table functions that walk or shift a whole table, the collector's full cycles,
// printing and number conversion charge their work to the running call's budget
// (ScriptEngine::ChargeWork). Scripts get no proxies: a proxy's finaliser would run with the count
// hook switched off.
#pragma once

#include <cstdint>

struct lua_State;

// Matching steps one call of a pattern function may take, whatever the budget of its caller.
constexpr int64_t kPatternStepBudget = 4'000'000;
// Nesting of pattern items one match may reach (each quantifier or capture nests one deeper).
constexpr int kPatternDepthLimit = 200;

// Installs them over the base, table and string libraries the state has opened.
void OpenBoundedLibrary(lua_State* state);
