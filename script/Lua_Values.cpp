/*
 * Moves values between the Lua stack and C++ in two ways. Points, vectors and colours travel as
 * tables with named number fields: readers fall back to a default for anything that is not a
 * table, and pushers have a script global build the table, then fill in its fields. Single
 * properties are copied as raw bytes at an offset inside an object, and those functions return the
 * count of results they pushed.
 */
#include "script/Lua_Values.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <lua5.1/lua.hpp>

namespace {

// A relative stack position made absolute, so that pushes while reading do not move it.
int AbsoluteIndex(lua_State* state, int index)
{
    // With five values on the stack, -1 becomes 5 + (-1) + 1 = 5. Pseudo-indices such as the
    // registry pass through unchanged.
    if (index < 0 && index > LUA_REGISTRYINDEX) return lua_gettop(state) + index + 1;
    return index;
}

float NumberField(lua_State* state, int table, const char* name)
{
    lua_getfield(state, table, name);
    // A field that is missing or not convertible to a number reads as 0; a numeric string is
    // converted.
    const float value = static_cast<float>(lua_tonumber(state, -1));
    lua_settop(state, -2);
    return value;
}

Math::Vector2D ReadPair(lua_State* state, int index)
{
    index = AbsoluteIndex(state, index);
    if (lua_type(state, index) != LUA_TTABLE) return Math::Vector2D(0.0f, 0.0f);
    const float x = NumberField(state, index, "X");
    const float y = NumberField(state, index, "Y");
    return Math::Vector2D(x, y);
}

// Calls the creator global with no arguments and one result and returns the position of the table
// it made. A missing global, a failing call or a result that is not a table leaves a nil instead.
int CallCreator(lua_State* state, const char* creator)
{
    lua_getfield(state, LUA_GLOBALSINDEX, creator);
    // A failed call leaves one error message and a successful one a single result, so popping one
    // value is right in both cases and the stack always ends one higher.
    if (lua_pcall(state, 0, 1, 0) != 0 || lua_type(state, -1) != LUA_TTABLE) {
        lua_settop(state, -2);
        lua_pushnil(state);
    }
    return lua_gettop(state);
}

void SetNumberField(lua_State* state, int table, const char* name, float value)
{
    // The push comes before the table is looked up, so `table` must be absolute: -1 would by then
    // name the number.
    lua_pushnumber(state, value);
    lua_setfield(state, table, name);
}

template <class T>
T ReadMember(const void* object, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(object) + offset, sizeof(T));
    return value;
}

// T is deduced from `value` and sets how many bytes are written, so callers cast to the member's
// exact type. An uncast lua_Number, normally a double, would write 8 bytes over a 4-byte float and
// its neighbour.
template <class T>
void WriteMember(void* object, std::size_t offset, T value)
{
    std::memcpy(static_cast<unsigned char*>(object) + offset, &value, sizeof(T));
}

} // namespace

Math::Point2D ToPoint2D(lua_State* state, int index) { return ReadPair(state, index); }

Math::Vector2D ToVector2D(lua_State* state, int index) { return ReadPair(state, index); }

Math::Color ToColor(lua_State* state, int index)
{
    // A negative position counts as its absolute value, as the colour readers always did.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = -index;
    // A non-table gives opaque black, but a table without "A" gives alpha 0.
    if (lua_type(state, index) != LUA_TTABLE) return Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    const float r = NumberField(state, index, "R");
    const float g = NumberField(state, index, "G");
    const float b = NumberField(state, index, "B");
    const float a = NumberField(state, index, "A");
    return Math::Color(r, g, b, a);
}

// Returns the stack position of the new value, not a result count; that position holds nil when
// the creator failed.
int PushPoint2D(lua_State* state, float x, float y)
{
    const int table = CallCreator(state, "CreatePoint");
    if (lua_type(state, table) == LUA_TTABLE) {
        SetNumberField(state, table, "X", x);
        SetNumberField(state, table, "Y", y);
    }
    return table;
}

int PushVector2D(lua_State* state, float x, float y)
{
    const int table = CallCreator(state, "CreateVector");
    if (lua_type(state, table) == LUA_TTABLE) {
        SetNumberField(state, table, "X", x);
        SetNumberField(state, table, "Y", y);
    }
    return table;
}

int PushColor(lua_State* state, float r, float g, float b, float a)
{
    const int table = CallCreator(state, "CreateColor");
    if (lua_type(state, table) == LUA_TTABLE) {
        SetNumberField(state, table, "R", r);
        SetNumberField(state, table, "G", g);
        SetNumberField(state, table, "B", b);
        SetNumberField(state, table, "A", a);
    }
    return table;
}

int GetFloatProperty(lua_State* state, void* object, std::size_t offset)
{
    lua_pushnumber(state, ReadMember<float>(object, offset));
    return 1;
}

int SetFloatProperty(lua_State* state, void* object, std::size_t offset)
{
    // Position 3 is where a __newindex call (object, key, value) has the new value. A non-number
    // raises the error before anything is written.
    WriteMember(object, offset, static_cast<float>(luaL_checknumber(state, 3)));
    return 0;
}

int GetIntProperty(lua_State* state, void* object, std::size_t offset)
{
    lua_pushinteger(state, ReadMember<int32_t>(object, offset));
    return 1;
}

int SetIntProperty(lua_State* state, void* object, std::size_t offset)
{
    WriteMember(object, offset, static_cast<int32_t>(luaL_checkinteger(state, 3)));
    return 0;
}

int GetBoolProperty(lua_State* state, void* object, std::size_t offset)
{
    lua_pushboolean(state, ReadMember<bool>(object, offset) ? 1 : 0);
    return 1;
}

int SetBoolProperty(lua_State* state, void* object, std::size_t offset)
{
    // Never raises: nil, false or a missing value stores false, and everything else, even 0,
    // stores true.
    WriteMember(object, offset, lua_toboolean(state, 3) != 0);
    return 0;
}
