// Script classes registered on the engine's state, and the argument readers of script methods.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"

namespace {

// Script calls are checked in two directions here: methods bound through RegisterScriptClass on an
// engine's state, and numbers read back by ScriptArgs from a bare Lua state. The two methods push
// different constants, so the value a script receives tells which record of the table its name was
// bound to.
class Thing : public Core::Object {
public:
    int First(lua_State* state) { return ScriptArgs::PushNumber(state, 1); }
    int Second(lua_State* state) { return ScriptArgs::PushNumber(state, 2); }
};

const ScriptMethod<Thing> kThingMethods[] = {
    {"Value", &Thing::First},
    {"Value", &Thing::Second},
    {"Other", &Thing::Second},
    {"Unmade", nullptr},
    {nullptr, nullptr},
};

// A name listed twice binds its first record, and a record without an operation returns nothing.
TEST(ScriptClasses, ANameListedTwiceBindsItsFirstRecordAndAnEmptyOneReturnsNothing)
{
    ScriptEngine engine{ScriptEngineSettings{}};
    lua_State* state = engine.GetState();
    RegisterScriptClass(state, "Thing", kThingMethods);
    Thing thing;
    // The object lives on the C++ stack, so the test holds a reference of its own before scripts
    // are given one.
    thing.AddReference();
    PushScriptObject(state, &thing, "Thing");
    lua_setglobal(state, "thing");
    // select('#', ...) counts values, so a method returning nothing gives 0 where one returning
    // nil would give 1.
    ASSERT_EQ(0, luaL_dostring(state, "return thing:Value(), thing:Other(), select('#', thing:Unmade())"))
        << lua_tostring(state, -1);
    EXPECT_EQ(1, lua_tonumber(state, -3));
    EXPECT_EQ(2, lua_tonumber(state, -2));
    EXPECT_EQ(0, lua_tonumber(state, -1));
    // The object is destroyed before the engine, being declared after it. The results and the
    // global are therefore dropped first, and the full collection runs while the object still
    // exists.
    lua_settop(state, 0);
    lua_pushnil(state);
    lua_setglobal(state, "thing");
    lua_gc(state, LUA_GCCOLLECT, 0);
}

// Truncation toward zero, each end of the 32-bit range met exactly and passed by a float step.
TEST(ScriptArguments, NumbersBecomeIntegersTowardZeroHeldInsideTheRange)
{
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    const double nan = std::nan("");
    // Only the NaN row tells the two readers apart. One float step inside an end already loses a
    // whole unit: just above -2147483648 lies about -2147483647.9999998, which truncates to
    // -2147483647.
    const struct {
        double value;
        int32_t clamped;
        int32_t nanZero;
    } cases[] = {
        {1.9, 1, 1},
        {-1.9, -1, -1},
        {-0.5, 0, 0},
        {-2147483648.0, kLow, kLow},
        {std::nextafter(-2147483648.0, 0.0), -2147483647, -2147483647},
        {-2147483649.0, kLow, kLow},
        {2147483647.0, kHigh, kHigh},
        {std::nextafter(2147483647.0, 0.0), 2147483646, 2147483646},
        {2147483648.0, kHigh, kHigh},
        {HUGE_VAL, kHigh, kHigh},
        {-HUGE_VAL, kLow, kLow},
        {nan, kLow, 0},
    };
    lua_State* state = luaL_newstate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ScriptArgs::ClampToInt32(c.value), c.clamped);
        lua_pushnumber(state, c.value);
        EXPECT_EQ(ScriptArgs::Int(state, 1), c.clamped);
        EXPECT_EQ(ScriptArgs::IntNanZero(state, 1), c.nanZero);
        // The readers look at position 1, so a value left there would be read again in the next
        // turn.
        lua_settop(state, 0);
    }
    lua_close(state);
}

} // namespace
