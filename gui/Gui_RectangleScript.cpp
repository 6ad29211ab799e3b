/*
 * Makes rectangles usable from Lua 5.1 as userdata that hold one pointer. Two metatables share one
 * method table: one marks references to rectangles owned by C++, the other marks copies that the
 * Lua collector deletes. A method call enters Dispatch, which checks the receiver, removes it from
 * the stack and calls the table entry whose index is bound to the closure.
 * RegisterRectangleScriptClass has to run before a rectangle is pushed, since a userdata without
 * either metatable is rejected by ToRectangle.
 */
#include <lua5.1/lua.hpp>

#include "gui/Gui_Rectangle.h"
#include "gui/Gui_Script.h"
#include "script/Lua_Values.h"

namespace GUI {

namespace {

constexpr const char* kRectangleClass = "NRectangle";
constexpr const char* kRectangleCopyClass = "NRectangle (script copy)";

int CollectCopy(lua_State* state) {
    void** slot = static_cast<void**>(lua_touserdata(state, 1));
    // The slot is still null if the allocation in PushRectangleCopy failed; deleting null does
    // nothing. Clearing it afterwards makes ToRectangle return null for this userdata.
    if (slot) {
        delete static_cast<NRectangle*>(*slot);
        *slot = nullptr;
    }
    return 0;
}

int Dispatch(lua_State* state) {
    const int method = static_cast<int>(lua_tointeger(state, lua_upvalueindex(1)));
    NRectangle* rectangle = ToRectangle(state, 1);
    if (!rectangle) return 0;
    // With the receiver gone, the handlers find their first argument at index 1 and Args counts
    // only real arguments.
    lua_remove(state, 1);
    return kRectangleMethods[method].call(state, *rectangle);
}

int Args(lua_State* state) { return lua_gettop(state); }

int PushNumber(lua_State* state, float v) {
    lua_pushnumber(state, v);
    return 1;
}

int Zeroize(lua_State*, NRectangle& r) {
    r = NRectangle(0, 0, 0, 0);
    return 0;
}
int SetPosition(lua_State* s, NRectangle& r) {
    if (Args(s) >= 1) r.SetPosition(ToPoint2D(s, 1));
    return 0;
}
int GetPosition(lua_State* s, NRectangle& r) {
    PushPoint2D(s, r.GetPosition());
    return 1;
}
int SetSize(lua_State* s, NRectangle& r) {
    if (Args(s) < 1) return 0;
    float w = 0, h = 0;
    ToSize(s, 1, w, h);
    r.SetWidth(w);
    r.SetHeight(h);
    return 0;
}
int GetSize(lua_State* s, NRectangle& r) {
    PushSize(s, r.GetWidth(), r.GetHeight());
    return 1;
}
// One function is instantiated per setter. A missing argument leaves the field alone, while one
// that is not a number raises a Lua error.
template <void (NRectangle::*Setter)(float)>
int SetField(lua_State* s, NRectangle& r) {
    if (Args(s) >= 1) (r.*Setter)(static_cast<float>(luaL_checknumber(s, 1)));
    return 0;
}
template <float (NRectangle::*Getter)() const>
int GetField(lua_State* s, NRectangle& r) {
    return PushNumber(s, (r.*Getter)());
}
int IsInside(lua_State* s, NRectangle& r) {
    if (Args(s) < 2) return 0;
    lua_pushboolean(s, r.IsInside(static_cast<float>(luaL_checknumber(s, 1)), static_cast<float>(luaL_checknumber(s, 2))));
    return 1;
}
int IsValid(lua_State* s, NRectangle& r) {
    lua_pushboolean(s, r.IsValid());
    return 1;
}
int Translate(lua_State* s, NRectangle& r) {
    if (Args(s) < 2) return 0;
    r.SetLeft(r.GetLeft() + static_cast<float>(luaL_checknumber(s, 1)));
    r.SetBottom(r.GetBottom() + static_cast<float>(luaL_checknumber(s, 2)));
    return 0;
}
// The receiver is ignored; both operands are arguments. The copy is returned even when the overlap
// is empty, possibly with a negative size, so a script has to ask IsValid.
int Intersect(lua_State* s, NRectangle&) {
    if (Args(s) < 2) return 0;
    const NRectangle* a = ToRectangle(s, 1);
    const NRectangle* b = ToRectangle(s, 2);
    if (!a || !b) return 0;
    NRectangle out;
    NRectangle::Intersect(out, *a, *b);
    return PushRectangleCopy(s, out);
}

}  // namespace

// An entry's position is the number bound into its closure, and the null name at the end stops the
// registration loop.
const ScriptMethod<NRectangle> kRectangleMethods[] = {
    {"LuaZeroize", &Zeroize},
    {"SetPosition", &SetPosition},
    {"GetPosition", &GetPosition},
    {"SetSize", &SetSize},
    {"GetSize", &GetSize},
    {"SetLeft", &SetField<&NRectangle::SetLeft>},
    {"GetLeft", &GetField<&NRectangle::GetLeft>},
    {"SetBottom", &SetField<&NRectangle::SetBottom>},
    {"GetBottom", &GetField<&NRectangle::GetBottom>},
    {"SetWidth", &SetField<&NRectangle::SetWidth>},
    {"GetWidth", &GetField<&NRectangle::GetWidth>},
    {"SetHeight", &SetField<&NRectangle::SetHeight>},
    {"GetHeight", &GetField<&NRectangle::GetHeight>},
    {"GetRight", &GetField<&NRectangle::GetRight>},
    {"GetTop", &GetField<&NRectangle::GetTop>},
    {"IsInside", &IsInside},
    {"IsValid", &IsValid},
    {"Translate", &Translate},
    {"Intersect", &Intersect},
    {nullptr, nullptr},
};

bool HasRegistryMetatable(lua_State* state, int index, const char* name) {
    // Nothing is pushed when the value has no metatable, so this early return leaves the stack
    // balanced.
    if (!lua_getmetatable(state, index)) return false;
    lua_getfield(state, LUA_REGISTRYINDEX, name);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same;
}

NRectangle* ToRectangle(lua_State* state, int index) {
    // Light userdata has a different type and is refused, and the size check ensures that the
    // block holds exactly one pointer before it is read as one.
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) != sizeof(void*)) return nullptr;
    if (!HasRegistryMetatable(state, index, kRectangleClass) && !HasRegistryMetatable(state, index, kRectangleCopyClass))
        return nullptr;
    return *static_cast<NRectangle**>(lua_touserdata(state, index));
}

// Only the four fields are copied, so a TRectangle loses its texture coordinates.
int PushRectangleCopy(lua_State* state, const NRectangle& rectangle) {
    // The slot exists (and will be collected) before the copy, so a failing allocation leaks nothing.
    void** slot = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
    *slot = nullptr;
    lua_getfield(state, LUA_REGISTRYINDEX, kRectangleCopyClass);
    lua_setmetatable(state, -2);
    *slot = new NRectangle(rectangle.GetLeft(), rectangle.GetBottom(), rectangle.GetWidth(), rectangle.GetHeight());
    return 1;
}

// This metatable has no __gc, so the script never deletes the rectangle, which must outlive every
// use of the userdata. Each call makes a new userdata, so two pushes of one rectangle do not
// compare equal in Lua.
void NRectangle::PushToLua(lua_State* state) {
    void** slot = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
    *slot = this;
    lua_getfield(state, LUA_REGISTRYINDEX, kRectangleClass);
    lua_setmetatable(state, -2);
}

void ToSize(lua_State* state, int index, float& width, float& height) {
    width = 0.0f;
    height = 0.0f;
    if (lua_type(state, index) != LUA_TTABLE) return;
    // Pushing Width would shift what a negative index refers to, so it is made absolute: with
    // three values on the stack, -1 becomes 3. Pseudo-indices are left as they are.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(state) + index + 1;
    lua_getfield(state, index, "Width");
    // A missing or non-numeric field reads as 0.
    width = static_cast<float>(lua_tonumber(state, -1));
    lua_getfield(state, index, "Height");
    height = static_cast<float>(lua_tonumber(state, -1));
    lua_pop(state, 2);
}

void PushSize(lua_State* state, float width, float height) {
    lua_getfield(state, LUA_GLOBALSINDEX, "CreateSize");
    // A failed call leaves one error message and a successful one exactly one result, so a single
    // pop is right in both cases.
    if (lua_pcall(state, 0, 1, 0) != 0 || lua_type(state, -1) != LUA_TTABLE) {
        lua_pop(state, 1);
        lua_pushnil(state);
        return;
    }
    lua_pushnumber(state, width);
    lua_setfield(state, -2, "Width");
    lua_pushnumber(state, height);
    lua_setfield(state, -2, "Height");
}

void RegisterRectangleScriptClass(lua_State* state) {
    lua_newtable(state);
    for (int i = 0; kRectangleMethods[i].name; ++i) {
        // The index becomes the closure's upvalue that Dispatch reads; SetSize, for example, gets
        // 3.
        lua_pushinteger(state, i);
        lua_pushcclosure(state, &Dispatch, 1);
        lua_setfield(state, -2, kRectangleMethods[i].name);
    }
    // An absolute index stays right while the metatables are pushed above the method table.
    const int methods = lua_gettop(state);
    lua_newtable(state);
    lua_pushvalue(state, methods);
    lua_setfield(state, -2, "__index");
    lua_setfield(state, LUA_REGISTRYINDEX, kRectangleClass);
    lua_newtable(state);
    lua_pushvalue(state, methods);
    lua_setfield(state, -2, "__index");
    // Only the copy class gets a collector, because only its userdata own their rectangle.
    lua_pushcfunction(state, &CollectCopy);
    lua_setfield(state, -2, "__gc");
    lua_setfield(state, LUA_REGISTRYINDEX, kRectangleCopyClass);
    lua_pop(state, 1);
}

}  // namespace GUI
