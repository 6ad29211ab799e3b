// The bounds of one call into scripts, each met exactly: the nesting of calls, the bytes the
// allocator grants, the look of the count hook that finds the budget spent to the last unit, and
// the work that reading a text costs.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptEngine.h"

namespace {

std::unique_ptr<ScriptEngine> MakeEngine(int64_t budget, std::size_t memoryLimit)
{
    ScriptEngineSettings settings;
    settings.instructionBudget = budget;
    settings.memoryLimit = memoryLimit;
    return std::make_unique<ScriptEngine>(std::move(settings));
}

// Calls the function under its arguments on top of the stack as one call into scripts; the message
// it failed with, or "" when it ran.
std::string CallInside(ScriptEngine& engine, int arguments)
{
    lua_State* state = engine.GetState();
    ScriptEngine::Entry entry(&engine);
    if (lua_pcall(state, arguments, 0, 0) == 0) return "";
    const std::string message = lua_tostring(state, -1);
    lua_pop(state, 1);
    return message;
}

TEST(CallBounds, CallsNestUpToSixtyFourDeep)
{
    const auto engine = MakeEngine(0, 0);
    std::vector<std::unique_ptr<ScriptEngine::Entry>> entries;
    for (int depth = 1; depth <= 64; ++depth) {
        entries.push_back(std::make_unique<ScriptEngine::Entry>(engine.get()));
        EXPECT_TRUE(entries.back()->Allowed()) << depth;
    }
    ScriptEngine::Entry deeper(engine.get());
    EXPECT_FALSE(deeper.Allowed()) << "a 65th call";
    entries.pop_back();
    ScriptEngine::Entry again(engine.get());
    EXPECT_TRUE(again.Allowed()) << "the 64th again, once one ended";
}

// The allocator grants a call all the bytes the limit leaves it, and not a byte more.
TEST(CallBounds, TheAllocatorGrantsAllThatIsLeftAndNotAByteMore)
{
    const auto engine = MakeEngine(0, std::size_t(4) << 20);
    lua_State* state = engine->GetState();
    void* owner = nullptr;
    const lua_Alloc allocate = lua_getallocf(state, &owner);
    ScriptEngine::Entry entry(engine.get());
    const std::size_t left = ScriptEngine::GetMemoryLeft(state);
    ASSERT_GT(left, 0u);
    ASSERT_LT(left, std::size_t(4) << 20);
    void* all = allocate(owner, nullptr, 0, left);
    ASSERT_NE(all, nullptr) << "all that is left";
    EXPECT_EQ(ScriptEngine::GetMemoryLeft(state), 0u);
    void* more = allocate(owner, nullptr, 0, 1);
    EXPECT_EQ(more, nullptr) << "a byte more";
    if (more) allocate(owner, more, 1, 0);
    allocate(owner, all, left, 0);
    EXPECT_EQ(ScriptEngine::GetMemoryLeft(state), left);
}

// The hook looks at the budget every 1,000 instructions: a look that finds it spent to exactly 0 lets
// the call go on, and the next look ends it.
TEST(CallBounds, ALookThatFindsTheBudgetSpentToZeroLetsTheCallGoOn)
{
    const struct {
        int loops;  // a numeric for loop takes one instruction a turn, and a few around it
        bool runsOut;
        int64_t left;
    } cases[] = {{1500, false, 0}, {2500, true, -1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        const auto engine = MakeEngine(1000, 0);
        lua_State* state = engine->GetState();
        const std::string body = "for i = 1, " + std::to_string(c.loops) + " do end";
        ASSERT_EQ(0, luaL_loadstring(state, body.c_str()));
        // Setting the hook again restarts its count, so that its looks fall from the call's first
        // instruction on.
        lua_sethook(state, lua_gethook(state), lua_gethookmask(state), lua_gethookcount(state));
        const std::string message = CallInside(*engine, 0);
        EXPECT_EQ(c.runsOut, message.find(ScriptEngine::kOutOfWorkMessage) != std::string::npos) << message;
        // Past its end, the error's own message costs a few units more.
        if (c.runsOut) EXPECT_LE(engine->GetWorkLeft(), c.left);
        else EXPECT_EQ(engine->GetWorkLeft(), c.left);
    }
}

// Reading a text costs a unit of work for every 16 bytes, even a text of blanks that allocates
// next to nothing.
TEST(CallBounds, ReadingATextCostsItsLengthInWork)
{
    const struct {
        std::size_t blanks;
        bool runsOut;
    } cases[] = {{16 * 200, false}, {16 * 2000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blanks);
        const auto engine = MakeEngine(1000, 0);
        lua_State* state = engine->GetState();
        lua_getglobal(state, "loadstring");
        const std::string text(c.blanks, ' ');
        lua_pushlstring(state, text.data(), text.size());
        const std::string message = CallInside(*engine, 1);
        EXPECT_EQ(c.runsOut, message.find(ScriptEngine::kOutOfWorkMessage) != std::string::npos) << message;
    }
}

} // namespace
