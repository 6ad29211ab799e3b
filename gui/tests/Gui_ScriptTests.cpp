// The script side of the GUI: the "NRectangle" table, the control tables and the HUD functions,
// driven from Lua 5.1.
#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include <string>

#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_Script.h"
#include "gui/tests/Gui_TestSupport.h"

using namespace GUI;

namespace {

// Gives each test a fresh Lua state with the GUI classes registered. Tests bind engine objects to
// globals, run snippets of script, and read results back through the global "result" or one of
// their own.
class ScriptTest : public GuiTest::GuiFixture {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        RegisterGuiScriptClasses(L);
        // GUI methods that return a size, point or colour can call these globals by name and get
        // an empty table to fill.
        Run("function CreateSize() return {} end function CreatePoint() return {} end "
            "function CreateColor() return {} end");
    }
    // Runs after the test body, so rectangles and pointers that were locals there are already gone
    // when Lua finalizes the userdata that is left.
    void TearDown() override { lua_close(L); }

    void Run(const std::string& code) {
        // A failed assertion leaves only this function, and the test goes on. On an error Lua
        // leaves the message on top of the stack, where it is read for the report.
        ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
    }
    // Binds an engine value to a script global.
    void Bind(const char* name, Core::Object* object) {
        // Pushes one value, which lua_setglobal pops, so the stack stays level.
        object->PushToLua(L);
        lua_setglobal(L, name);
    }
    void BindHud() {
        hud->PushToLua(L);
        lua_setglobal(L, "hud");
    }
    // Goes through a global because the snippet leaves nothing on the stack. A result that is not
    // a number reads as 0.
    double Number(const std::string& expression) {
        Run("result = " + expression);
        lua_getglobal(L, "result");
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    std::string Type(const std::string& expression) {
        // The inner parentheses cut the expression to exactly one value. A method that returns
        // nothing then counts as nil, where type() with no argument would raise an error.
        Run("result = type((" + expression + "))");
        lua_getglobal(L, "result");
        // Copied before the pop, after which Lua may collect the string.
        const std::string t = lua_tostring(L, -1);
        lua_pop(L, 1);
        return t;
    }

    lua_State* L = nullptr;
};

}  // namespace

TEST_F(ScriptTest, RectangleMethods) {
    NRectangle r(10, 20, 30, 40);
    r.PushToLua(L);
    lua_setglobal(L, "r");
    EXPECT_EQ(Number("r:GetRight()"), 40);
    EXPECT_EQ(Number("r:GetTop()"), 60);
    Run("r:Translate(5, 5)");
    EXPECT_EQ(r.GetLeft(), 15.0f);  // the script holds the rectangle itself
    Run("r:Translate(5)");          // too few arguments: nothing
    EXPECT_EQ(r.GetLeft(), 15.0f);
    EXPECT_EQ(Type("r:IsInside(45)"), "nil");
    // After the move by 5 the rectangle starts at 15, 25, so 45, 65 is its upper right corner,
    // which still counts as inside.
    Run("inside = r:IsInside(45, 65)");
    lua_getglobal(L, "inside");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    // A height of 0.5 is below the one unit a valid rectangle needs, whatever the width.
    Run("r:SetSize({Width = 2, Height = 0.5})");
    EXPECT_EQ(r.GetHeight(), 0.5f);
    Run("valid = r:IsValid()");
    lua_getglobal(L, "valid");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    Run("size = r:GetSize()");
    EXPECT_EQ(Number("size.Width"), 2);
    Run("r:LuaZeroize()");
    EXPECT_EQ(r.GetWidth(), 0.0f);
}

TEST_F(ScriptTest, RectangleIntersectGivesANewRectangleEvenWhenInvalid) {
    NRectangle a(0, 0, 10, 10), b(10, 0, 10, 10);
    a.PushToLua(L);
    lua_setglobal(L, "a");
    b.PushToLua(L);
    lua_setglobal(L, "b");
    Run("c = a:Intersect(a, b)");
    EXPECT_EQ(Number("c:GetLeft()"), 10);
    EXPECT_EQ(Number("c:GetWidth()"), 0);
    Run("c:SetLeft(99)");
    EXPECT_EQ(a.GetLeft(), 0.0f);  // a copy
    // Forces the finalizer of the new rectangle to run now, while a and b are still alive.
    Run("c = nil collectgarbage()");
}

TEST_F(ScriptTest, ControlMethodsFollowTheControl) {
    FormPtr form(LUD_NEW Form());
    hud->AddForm(form);
    Bind("form", form.Get());
    ControlPtr child(LUD_NEW Control(Math::Vector2D(10, 10), Math::Vector2D(20, 20)));
    form->AddControl(child);
    Bind("child", child.Get());
    // The script getter multiplies along the parents: 0.5 * 0.5 = 0.25.
    Run("child:SetOpacity(0.5) form:SetOpacity(0.5)");
    EXPECT_FLOAT_EQ(static_cast<float>(Number("child:GetOpacity()")), 0.25f);
    // The value is limited to 1. The C++ getter gives the control's own opacity, so the form's 0.5
    // does not enter here.
    Run("child:SetOpacity(1.5)");
    EXPECT_EQ(child->GetOpacity(), 1.0f);
    Run("form:SetVisible(false)");
    Run("v = child:GetVisible()");
    lua_getglobal(L, "v");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    // A form starts with one control of its own, the close button looked up by name below, so the
    // added child makes two and the valid indices are 0 and 1.
    EXPECT_EQ(Number("form:GetControlsCount()"), 2);
    EXPECT_EQ(Type("form:GetControl(2)"), "nil");
    EXPECT_EQ(Type("form:GetControl(-1)"), "nil");
    EXPECT_EQ(Type("form:GetControl('nobody')"), "nil");
    EXPECT_EQ(Type("form:GetControl('CloseCloseClose')"), "userdata");
    EXPECT_EQ(Type("form:GetParent()"), "nil");
    // The parent comes back with the form's own table, since a plain control has no caption
    // height.
    EXPECT_EQ(Number("child:GetParent():GetCaptionHeight()"), 32);
    Run("child:SetPosition(5, 6)");
    EXPECT_EQ(child->GetPosition(), Math::Vector2D(5, 6));
    Run("rect = child:GetRectangle() rect:SetLeft(1000)");
    EXPECT_NE(child->GetRectangle().GetLeft(), 1000.0f);
    // Destroying is deferred: the first step still counts the child, and the second drops it.
    Run("child:Destroy()");
    Step();
    EXPECT_EQ(form->GetControlsCount(), 2);  // until the parent's next update
    Step();
    EXPECT_EQ(form->GetControlsCount(), 1);
}

TEST_F(ScriptTest, ScriptNamesNeverBecomePaths) {
    FormPtr form(LUD_NEW Form());
    Bind("form", form.Get());
    // A name with path parts is refused, so the font stays at its default.
    Run("form:SetFont('../../etc/passwd') form:SetPicture('/etc/passwd')");
    EXPECT_EQ(form->GetFont(), "DefaultFont");
    EXPECT_NE(form->GetPicture(), "/etc/passwd");
}

TEST_F(ScriptTest, RadioAndButtonTablesHaveTheirOwnMethods) {
    Core::SmartPointer<RadioButton> radio(LUD_NEW RadioButton());
    Bind("radio", radio.Get());
    Run("radio:SetChecked(true)");
    EXPECT_TRUE(radio->GetChecked());
    Run("radio:SetPosition(3, 4)");  // one point only: two numbers are no point
    EXPECT_EQ(radio->GetPosition(), Math::Vector2D(0, 0));
    ButtonPtr button(LUD_NEW Button());
    Bind("button", button.Get());
    // Read with a dot and not called, since calling a missing method would be a script error.
    EXPECT_EQ(Type("button.SetChecked"), "nil");
    EXPECT_EQ(Number("button:GetWidth()"), 75);
    // Pins the size of each method table, so adding or removing a script method means changing the
    // count here.
    EXPECT_EQ(GetScriptMethodNames("Control").size(), 45u);
    EXPECT_EQ(GetScriptMethodNames("Form").size(), 63u);
    EXPECT_EQ(GetScriptMethodNames("Button").size(), 45u);
    EXPECT_EQ(GetScriptMethodNames("RadioButton").size(), 47u);
}

TEST_F(ScriptTest, HudFunctions) {
    BindHud();
    FormPtr a(LUD_NEW Form()), b(LUD_NEW Form());
    a->SetName("first");
    Bind("a", a.Get());
    Bind("b", b.Get());
    // HUD functions are called with a dot and take no self argument.
    Run("hud.AddForm(a) hud.AddForm(b)");
    ASSERT_EQ(hud->GetForms().size(), 2u);
    EXPECT_EQ(Type("hud.GetForm(2)"), "nil");
    EXPECT_EQ(Type("hud.GetForm('nobody')"), "nil");
    // The index is cut to 1, the second form. Rounding to 2 would give nil, and the method call on
    // it would fail.
    EXPECT_EQ(Number("hud.GetForm(1.7):GetCaptionHeight()"), 32);
    Run("f = hud.GetForm('first')");
    EXPECT_EQ(Type("f"), "userdata");
    Run("hud.ShowCursor() hud.ShowCursor(false)");
    EXPECT_FALSE(hud->IsCursorVisible());
    Run("loading = hud.IsLoading()");
    EXPECT_EQ(Type("loading"), "boolean");
}
