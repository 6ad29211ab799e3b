/*
 * Drives the keyboard and mouse script classes from a real Lua state, with both devices fed by
 * in-memory fakes so that no actual hardware matters. The fixture registers the classes, plays key
 * and button changes through the devices, and publishes them as the globals keyboard and mouse.
 * Each test hands call expressions to Run, which packs the number of results and their text into
 * one string, and compares that with a table.
 */
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstring>

#include "platform/Input_Script.h"
#include "platform/Internal_Keyboard.h"
#include "platform/Internal_Mouse.h"

namespace
{
// Any non-null address will do for the fakes, since GetClientRect ignores the window it is given.
SDL_Window* const kWindow = reinterpret_cast<SDL_Window*>(0x2000);

struct FakeKeys final : Input::KeyStateSource
{
    uint8_t down[256] = {};
    void ReadKeys(uint8_t out[256]) override { std::memcpy(out, down, 256); }
    bool IsCapsLockOn() override { return false; }
    bool IsNumLockOn() override { return false; }
};

struct FakePointer final : Input::MouseStateSource
{
    int32_t x = 10, y = 20;
    uint32_t buttons = 0;
    void GetCursor(int32_t& ox, int32_t& oy) override
    {
        ox = x;
        oy = y;
    }
    uint32_t GetButtons() override { return buttons; }
    void SetCursor(int32_t, int32_t) override {}
    bool GetClientRect(SDL_Window*, int32_t& ox, int32_t& oy, int32_t& w, int32_t& h) override
    {
        ox = 0;
        oy = 0;
        w = 100;
        h = 100;
        return true;
    }
    void ShowCursor(bool) override {}
    bool IsCursorShown() override { return true; }
};

class InputScriptTest : public ::testing::Test
{
protected:
    lua_State* L = nullptr;
    FakeKeys keys;
    FakePointer pointer;
    // Both devices are declared after the fakes whose addresses they take. Members are destroyed
    // in reverse order, so a device never outlives its source.
    Input::KeyboardImp keyboard{Input::KeyboardImp::Local, &keys};
    Input::MouseImp mouse{Input::MouseImp::Local, &pointer};

    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        Input::RegisterInputScriptClasses(L);
        ASSERT_EQ(luaL_dostring(L, "function CreatePoint() return {} end"), 0);
        keyboard.CancelWait();
        // The fake source knows this key as 0x41; the scripts see the same key as 53, and as the
        // character 97, an 'a'.
        keys.down[0x41] = 1;
        keyboard.Update();
        Input::MouseImp::ResetBusyTest();
        mouse.SetWindow(kWindow);
        // Press, release and press again, with an Update after each step so that no change is
        // missed. The button ends held and newly pressed, which the mouse test expects.
        pointer.buttons = 1;
        mouse.Update();
        pointer.buttons = 0;
        mouse.Update();
        pointer.buttons = 1;
        mouse.Update();
        keyboard.PushToLua(L);
        lua_setglobal(L, "keyboard");
        mouse.PushToLua(L);
        lua_setglobal(L, "mouse");
    }
    // This runs before the fixture's members are destroyed, so whatever Lua finalizes on closing
    // still finds both devices alive.
    void TearDown() override { lua_close(L); }

    // Runs a chunk that returns its results packed as a string, e.g. "true,53".
    std::string Run(const char* chunk)
    {
        // The chunk is pasted in twice and so runs twice: once to fill r, once for select('#'),
        // which also counts nil results and tells no result from one. Use only calls that can be
        // repeated without changing the answer.
        const std::string code = std::string("local r = {") + chunk +
                                 "} local n = select('#', " + chunk +
                                 ") local s = tostring(n) for i = 1, n do s = s .. ',' .. tostring(r[i]) end return s";
        if (luaL_dostring(L, code.c_str()) != 0)
        {
            // The text belongs to the Lua value, so it is copied before the pop.
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + error;
        }
        std::string result = lua_tostring(L, -1);
        lua_pop(L, 1);
        return result;
    }
};

TEST_F(InputScriptTest, KeyboardMethods)
{
    const struct
    {
        const char* call;
        const char* expected;
    } cases[] = {
        {"keyboard:IsPressed(53)", "1,true"},
        {"keyboard:IsTriggered(53)", "1,true"},
        {"keyboard:IsDown(53)", "1,true"},
        {"keyboard:IsUp(53)", "1,false"},
        {"keyboard:IsPressed(54)", "1,false"},
        {"keyboard:IsPressed(100000)", "1,false"},
        {"keyboard:IsPressed()", "0"},
        {"keyboard:AnyKey()", "1,true"},
        {"keyboard:GetPressed()", "1,53"},
        {"keyboard:GetTriggered()", "1,53"},
        {"keyboard:GetKeyAsChar(53)", "1,97"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.call), c.expected) << c.call;
    EXPECT_NE(Run("keyboard:IsPressed('x')").find("error"), std::string::npos);
    // The dot call passes self by hand: a mouse given to a keyboard method must raise an error.
    EXPECT_NE(Run("keyboard.IsPressed(mouse, 1)").find("error"), std::string::npos);

    keys.down[0x41] = 0;
    // Two updates, so that the last two readings both have the key up.
    keyboard.Update();
    keyboard.Update();
    EXPECT_EQ(Run("keyboard:GetPressed()"), "0");
    EXPECT_EQ(Run("keyboard:GetTriggered()"), "0");
}

TEST_F(InputScriptTest, MouseMethods)
{
    // Y is measured from the bottom: the cursor is 20 below the top of a client area 100 high, so
    // 100 - 1 - 20 = 79.
    const struct
    {
        const char* call;
        const char* expected;
    } cases[] = {
        {"mouse:GetPositionX()", "1,10"},
        {"mouse:GetPositionY()", "1,79"},
        {"mouse:GetPosition().X, mouse:GetPosition().Y", "2,10,79"},
        {"mouse:IsInWindow()", "1,true"},
        {"mouse:IsMoved()", "1,false"},
        {"mouse:IsCursorVisible()", "1,true"},
        {"mouse:IsPressed(0)", "1,true"},
        {"mouse:IsTriggered(0)", "1,true"},
        {"mouse:IsDown(0)", "1,true"},
        {"mouse:IsUp(0)", "1,false"},
        {"mouse:IsPressed(3)", "1,false"},
        {"mouse:IsPressed()", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.call), c.expected) << c.call;
    EXPECT_NE(Run("mouse:IsDown({})").find("error"), std::string::npos);
}

} // namespace
