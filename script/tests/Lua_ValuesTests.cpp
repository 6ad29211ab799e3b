// Conversions between engine values and script tables, driven through a real Lua 5.1 state.
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include "script/Lua_Values.h"

namespace {

// Each test gets a fresh Lua state whose globals CreatePoint, CreateVector and CreateColor stand
// in for the script side's constructors. The pushers call these globals and fill in the fields of
// what they return, while the readers turn such tables back into engine values. The property
// accessors work on a plain C++ struct through byte offsets instead. Many checks name absolute
// stack positions, so the order of pushes within a test matters.
class LuaValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        // The creators set className alone, so coordinates and colour parts found later must come
        // from the pusher.
        Run("function CreatePoint() return { className = 'Point2D' } end\n"
            "function CreateVector() return { className = 'Vector2D' } end\n"
            "function CreateColor() return { className = 'Color' } end\n");
    }
    void TearDown() override { lua_close(L); }

    void Run(const char* chunk)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(0, luaL_dostring(L, chunk)) << lua_tostring(L, -1);
    }
    // Leaves the chunk's one result on the stack.
    void Eval(const char* expression)
    {
        const std::string chunk = std::string("return ") + expression;
        ASSERT_EQ(0, luaL_loadstring(L, chunk.c_str())) << lua_tostring(L, -1);
        ASSERT_EQ(0, lua_pcall(L, 0, 1, 0)) << lua_tostring(L, -1);
    }
    std::string StringField(int index, const char* name)
    {
        lua_getfield(L, index, name);
        const char* s = lua_tostring(L, -1);
        // Copied before the pop, since Lua may free the string once it is off the stack. A missing
        // field gives "".
        std::string result = s ? s : "";
        lua_pop(L, 1);
        return result;
    }
    double NumberField(int index, const char* name)
    {
        lua_getfield(L, index, name);
        // A missing or non-numeric field reads as 0, so the expected values in the tests are all
        // nonzero.
        const double n = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return n;
    }

    lua_State* L = nullptr;
};

TEST_F(LuaValues, PointAndVectorReaders)
{
    Eval("{ X = 1.5, Y = -2 }");
    lua_pushinteger(L, 7);
    const int top = lua_gettop(L);
    struct Case {
        int index;
        Math::Vector2D expected;
    };
    // The table is at 1 (also -2) and the number 7 at 2 (also -1), while 5 lies above the top.
    // What is not a table reads as (0, 0).
    const Case cases[] = {{1, {1.5f, -2}}, {-2, {1.5f, -2}}, {2, {0, 0}}, {-1, {0, 0}}, {5, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(c.expected, ToPoint2D(L, c.index));
        EXPECT_EQ(c.expected, ToVector2D(L, c.index));
        EXPECT_EQ(top, lua_gettop(L)); // fetched fields are popped again
    }
    // Neither a text that is no number nor the absent Y is an error: both become 0.
    Eval("{ X = 'not a number' }");
    EXPECT_EQ(Math::Vector2D(0, 0), ToPoint2D(L, -1));
}

TEST_F(LuaValues, ColourReader)
{
    Eval("{ R = 0.25, G = 0.5, B = 0.75, A = 1 }");
    // This takes position 2, which -1 would normally name. A reader counting from the top would
    // thus return the fallback for -1 instead of the table's colour.
    lua_pushboolean(L, 1);
    EXPECT_EQ(Math::Color(0.25f, 0.5f, 0.75f, 1), ToColor(L, 1));
    // The fallback colour has its last part at 1, not 0.
    EXPECT_EQ(Math::Color(0, 0, 0, 1), ToColor(L, 2));
    // A negative position counts as its absolute value: -1 reads position 1.
    EXPECT_EQ(Math::Color(0.25f, 0.5f, 0.75f, 1), ToColor(L, -1));
    EXPECT_EQ(Math::Color(0, 0, 0, 1), ToColor(L, 9));
    EXPECT_EQ(2, lua_gettop(L));
}

TEST_F(LuaValues, PushersCallTheScriptCreators)
{
    // A pusher returns the position of the value it leaves, so the three calls give 1, 2 and 3.
    // The numbers used are exact in binary, which lets floats and Lua's doubles be compared for
    // equality.
    const int p = PushPoint2D(L, 3.5f, -1);
    EXPECT_EQ(1, p);
    EXPECT_EQ("Point2D", StringField(p, "className"));
    EXPECT_EQ(3.5, NumberField(p, "X"));
    EXPECT_EQ(-1, NumberField(p, "Y"));

    const int v = PushVector2D(L, Math::Vector2D(2, 4));
    EXPECT_EQ(2, v);
    EXPECT_EQ("Vector2D", StringField(v, "className"));
    EXPECT_EQ(4, NumberField(v, "Y"));

    const int c = PushColor(L, Math::Color(0.5f, 0.25f, 0.125f, 1));
    EXPECT_EQ(3, c);
    EXPECT_EQ("Color", StringField(c, "className"));
    EXPECT_EQ(0.125, NumberField(c, "B"));
    EXPECT_EQ(1, NumberField(c, "A"));
    EXPECT_EQ(3, lua_gettop(L));

    // Round trip through the readers.
    EXPECT_EQ(Math::Vector2D(3.5f, -1), ToPoint2D(L, p));
}

TEST_F(LuaValues, PusherWithoutAWorkingCreatorLeavesANil)
{
    // Three ways to fail: no creator, one that raises an error, and one that returns a number
    // instead of a table. Each must still leave exactly one slot, with no error message beside it.
    Run("CreatePoint = nil\nfunction CreateVector() error('broken') end\nfunction CreateColor() return 5 end");
    EXPECT_EQ(1, PushPoint2D(L, 1, 2));
    EXPECT_EQ(2, PushVector2D(L, 1, 2));
    EXPECT_EQ(3, PushColor(L, 1, 2, 3, 4));
    ASSERT_EQ(3, lua_gettop(L));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(lua_isnil(L, i)) << i;
}

struct Record {
    float top;
    float left;
    int32_t count;
    bool flag;
};

TEST_F(LuaValues, PropertyAccessorsReadAndWriteInPlace)
{
    Record record{1.5f, -2.0f, 7, false};
    const ScriptProperty properties[] = {
        {"top", &GetFloatProperty, &SetFloatProperty, offsetof(Record, top)},
        {"left", &GetFloatProperty, &SetFloatProperty, offsetof(Record, left)},
        {"count", &GetIntProperty, &SetIntProperty, offsetof(Record, count)},
        {"flag", &GetBoolProperty, &SetBoolProperty, offsetof(Record, flag)},
    };
    // The second property is read first because its offset is not 0: a getter ignoring the offset
    // would return 1.5 from top.
    EXPECT_EQ(1, properties[1].get(L, &record, properties[1].offset));
    EXPECT_EQ(-2.0, lua_tonumber(L, -1));
    lua_settop(L, 0);

    // A setter sees (object, key, value).
    lua_pushnil(L);
    lua_pushstring(L, "top");
    lua_pushnumber(L, 0.75);
    EXPECT_EQ(0, properties[0].set(L, &record, properties[0].offset));
    // Keeps the object and the key and drops the value, so the next value lands at position 3
    // again. The key stays "top" while count and flag are written: the offset picks the member,
    // not the key.
    lua_settop(L, 2);
    lua_pushnumber(L, 42);
    properties[2].set(L, &record, properties[2].offset);
    lua_settop(L, 2);
    lua_pushboolean(L, 1);
    properties[3].set(L, &record, properties[3].offset);

    EXPECT_EQ(0.75f, record.top);
    // Never written, so it shows that setting its neighbours did not spill over.
    EXPECT_EQ(-2.0f, record.left);
    EXPECT_EQ(42, record.count);
    EXPECT_TRUE(record.flag);

    // Each getter reads its own member as its own type.
    lua_settop(L, 0);
    record = Record{2.5f, -3.0f, 9, true};
    const struct {
        int property;
        double value;
    } reads[] = {{0, 2.5}, {1, -3.0}, {2, 9}};
    for (const auto& r : reads) {
        SCOPED_TRACE(properties[r.property].name);
        EXPECT_EQ(1, properties[r.property].get(L, &record, properties[r.property].offset));
        EXPECT_EQ(r.value, lua_tonumber(L, -1));
    }
    // Both values are needed: nil would also pass for false, and a pushed number 0 would count as
    // true in Lua.
    for (const bool flag : {true, false}) {
        record.flag = flag;
        properties[3].get(L, &record, properties[3].offset);
        EXPECT_EQ(flag, lua_toboolean(L, -1) != 0);
    }
}

} // namespace
