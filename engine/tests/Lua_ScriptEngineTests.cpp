// The engine's script state: which libraries scripts get, the built-in creators, the text-only
// loaders, script-name resolution, its bounds and the game's settings.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include "engine/Lua_GameScripts.h"
#include "platform/PAL_Error.h"
#include "platform/PAL_FileSystem.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"

namespace {

// Process-wide and never set back, so a test takes its value before making a state and compares
// the difference.
int s_collectedRuns = 0;
// Constructed at static initialisation, before any test runs. Its function joins the registrations
// that a new engine runs on its state, so one state made adds one to the count.
const ScriptRegistration s_counting([](lua_State*) { ++s_collectedRuns; });

// Each test starts with an engine on default settings. A test that needs other bounds calls Make
// again, which replaces both the engine and L.
class LuaScriptEngine : public ::testing::Test {
protected:
    void SetUp() override { Make(ScriptEngineSettings{}); }
    // The engine goes here and not with the fixture's members: m_outside is declared after
    // m_engine and so would be destroyed first, leaving the failure callback a dead vector.
    void TearDown() override { m_engine.reset(); }

    // Overwrites the caller's onOutsideFailure, so outside failures land in m_outside whatever the
    // test set. Messages from an earlier engine stay in the list.
    void Make(ScriptEngineSettings settings)
    {
        // The old engine is destroyed before the new one is built, so two never live at once.
        // LuaScript::Create takes no engine argument and relies on there being one current engine.
        m_engine.reset();
        settings.onOutsideFailure = [this](const Core::String& message) { m_outside.push_back(message.ToStd()); };
        m_engine = std::make_unique<ScriptEngine>(std::move(settings));
        L = m_engine->GetState();
        ASSERT_NE(nullptr, L);
    }

    // The value of a Lua expression, as text ("<error: ...>" when it fails).
    std::string Eval(const std::string& expression)
    {
        // The expression becomes the operand of a return, so statements must be wrapped in a
        // function that is called on the spot, as several cases below do.
        const std::string chunk = "return " + expression;
        // A chunk that does not compile and one that fails when run both leave their message on
        // top of the stack, so one branch serves both. One result is asked for, which turns an
        // expression without a value into nil.
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string message = std::string("<error: ") + lua_tostring(L, -1) + ">";
            lua_pop(L, 1);
            return message;
        }
        // tostring is pushed above the value and then moved below it, the order lua_call needs.
        // This also gives a text for booleans and nil, which lua_tostring alone would return as
        // null.
        lua_getglobal(L, "tostring");
        lua_insert(L, -2);
        lua_call(L, 1, 1);
        // Copied into a std::string before the pop, because Lua may collect the string once it is
        // off the stack.
        std::string result = lua_tostring(L, -1);
        lua_pop(L, 1);
        return result;
    }

    std::unique_ptr<ScriptEngine> m_engine;
    lua_State* L = nullptr;
    std::vector<std::string> m_outside;
};

TEST_F(LuaScriptEngine, ScriptsGetTheBaseTableStringAndMathLibrariesOnly)
{
    struct Case {
        const char* global;
        const char* type;
    };
    // The coroutine table is present because Lua 5.1 opens it together with the base library.
    // loadstring and load stay since they compile text already in memory, while dofile and
    // loadfile would read files.
    const Case cases[] = {
        {"io", "nil"},          {"os", "nil"},           {"package", "nil"},     {"require", "nil"},
        {"module", "nil"},      {"debug", "nil"},        {"dofile", "nil"},      {"loadfile", "nil"},
        {"string", "table"},    {"table", "table"},      {"math", "table"},      {"coroutine", "table"},
        {"loadstring", "function"}, {"load", "function"}, {"pcall", "function"}, {"string.dump", "function"},
    };
    // The name is evaluated as an expression, so \"string.dump\" works like a plain global. An
    // absent global is simply nil and type(nil) gives \"nil\" without an error.
    for (const Case& c : cases) EXPECT_EQ(c.type, Eval(std::string("type(") + c.global + ")")) << c.global;
}

TEST_F(LuaScriptEngine, TheCreatorsReturnTablesOfTheirKind)
{
    struct Case {
        const char* creator;
        const char* kind;
    };
    const Case cases[] = {
        {"CreatePoint", "Point2D"}, {"CreateVector", "Vector2D"}, {"CreateColor", "Color"},
        {"CreateSize", "Size"},     {"CreateMatrix", "Matrix"},   {"CreateBRECT_C", "BRECT_C"},
        {"CreateDGEO_C", "DGEO_C"}, {"CreateCIR_C", "CIR_C"},     {"CreateLNS_C", "LNS_C"},
        {"CreateTMAP_C", "TMAP_C"}, {"CreateTMAP_DATA", "TMAP_DATA"}, {"CreateTMAP_DATA_BASE", "TMAP_DATA_BASE"},
        {"CreateArrayTable", "ArrayTable"}, {"CreateArrayTableVar", "ArrayTableVar"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind, Eval(std::string(c.creator) + "().className")) << c.creator;
        // Each call makes a new table.
        EXPECT_EQ("false", Eval(std::string(c.creator) + "() == " + c.creator + "()")) << c.creator;
    }
    // A colour made without arguments is opaque black: the three colour parts are 0 and A is 1.
    EXPECT_EQ("0 0 0 1", Eval("(function(c) return c.R .. ' ' .. c.G .. ' ' .. c.B .. ' ' .. c.A end)(CreateColor())"));
    // The array creators fill the table they are given, as the engine calls them.
    EXPECT_EQ("true 4 1 4", Eval("(function() local t = {} local r = CreateArrayTable(t, 1, 2, 3, 4) "
                                 "return tostring(r == t) .. ' ' .. #t .. ' ' .. t[1] .. ' ' .. t[4] end)()"));
    // Three thousand arguments travel through one call. The length and the last element together
    // show that the list was not cut short.
    EXPECT_EQ("3000 3000", Eval("(function() local v = {} for i = 1, 3000 do v[i] = i end "
                                "local t = CreateArrayTableVar({}, unpack(v)) return #t .. ' ' .. t[3000] end)()"));
}

TEST_F(LuaScriptEngine, OnlyTextChunksLoad)
{
    // string.dump yields a valid precompiled chunk of this very Lua, so its refusal cannot come
    // from a damaged header.
    ASSERT_EQ(0, luaL_dostring(L, "return string.dump(function() return 1 end)"));
    std::size_t size = 0;
    const char* bytes = lua_tolstring(L, -1, &size);
    // The size is passed on because the bytes contain zeros, at which a plain C string would end.
    const std::string binary(bytes, size);
    lua_pop(L, 1);
    struct Case {
        std::string chunk;
        bool loads;
    };
    // The escape byte that opens a precompiled chunk is enough for a refusal, even alone. An empty
    // text is a valid chunk that does nothing, so it loads.
    const Case cases[] = {
        {"return 1", true},
        {"", true},
        {binary, false},
        {"\x1b", false},
        {"\x1bLua garbage that is not even a header", false},
        {std::string("\x1b\0\0\0", 4), false},
        {" " + binary, false}, // text that does not parse
    };
    for (const Case& c : cases) {
        // The leading = makes Lua show the chunk name as it stands in messages.
        const int status = LoadScriptText(L, c.chunk.data(), c.chunk.size(), "=case");
        EXPECT_EQ(c.loads, status == 0) << (status ? lua_tostring(L, -1) : "");
        // One pop fits both outcomes, since a load leaves either the compiled function or the
        // error message.
        lua_pop(L, 1);
    }
    // The base library's loaders keep working on text.
    EXPECT_EQ("3", Eval("loadstring('return 1 + 2')()"));
    // load calls the reader until it gives nothing. The pieces join to \"return 2 * 3\", and the
    // fourth call finds the table empty and ends the text.
    EXPECT_EQ("6", Eval("(function() local p = { 'return ', '2 ', '* 3' } "
                        "return load(function() return table.remove(p, 1) end)() end)()"));
    // C++ passes \\27 through to Lua, which turns it into the escape byte. The inner parentheses
    // keep only the first of loadstring's two results, the nil.
    EXPECT_EQ("nil", Eval("(loadstring('\\27Lua'))"));
}

TEST_F(LuaScriptEngine, ScriptNamesResolveUnderTheScriptsFolderOnlyWhenBare)
{
    ScriptEngineSettings settings;
    // The folder ends in a separator because the resolved path is the folder with the name
    // appended, as the first case shows.
    settings.scriptsFolder = "/game\\Resources\\Scripts\\";
    Make(std::move(settings));
    struct Case {
        std::string name;
        const char* resolved;
    };
    // A refusal is an empty string. The names are std::string so that the three bytes of x, zero,
    // y arrive whole instead of ending at x.
    const Case cases[] = {
        {"player.lua", "/game\\Resources\\Scripts\\player.lua"},
        {"../x", ""},
        {"..\\x", ""},
        {"dir/x.lua", ""},
        {"dir\\x.lua", ""},
        {".hidden", ""},
        {"", ""},
        {std::string("x\0y", 3), ""},
        {std::string(300, 'a'), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.resolved, m_engine->ResolveScriptName(Core::String(c.name)).ToStd()) << c.name;
}

TEST_F(LuaScriptEngine, RegistrationsRunWhenTheStateIsMade)
{
    // Static, so the lambda can write it without a capture.
    static lua_State* s_seen = nullptr;
    // Taken after SetUp has already made one state, so the Make below accounts for exactly one
    // more run.
    const int before = s_collectedRuns;
    ScriptEngineSettings settings;
    settings.registrations = {[](lua_State* state) { s_seen = state; }};
    Make(std::move(settings));
    EXPECT_EQ(L, s_seen);
    EXPECT_EQ(before + 1, s_collectedRuns);
}

TEST_F(LuaScriptEngine, AScriptThatEatsMemoryFailsAndTheStateGoesOn)
{
    ScriptEngineSettings settings;
    // 16 shifted left by 20 is 16,777,216 bytes.
    settings.memoryLimit = std::size_t(16) << 20;
    // The memory limit alone: allocations also count as work.
    settings.instructionBudget = 200'000'000;
    Make(std::move(settings));
    // s is one mebibyte and each s .. i is a new string slightly longer. All are kept in t, so the
    // collector can free none and the limit is reached well before the hundredth turn.
    const std::string eater = "local s = string.rep('x', 1048576) local t = {} for i = 1, 100 do t[i] = s .. i end\n";
    LuaScript* script = LuaScript::Create();
    EXPECT_FALSE(script->LoadText(eater.data(), eater.size(), "eater"));
    ASSERT_EQ(1u, m_outside.size());
    EXPECT_NE(std::string::npos, m_outside[0].find("not enough memory")) << m_outside[0];
    // The script is destroyed before the collection, so its globals and thread no longer keep
    // anything alive. The strings of the failed run would otherwise hold memory above the 4 MiB
    // checked next.
    LuaScript::Destroy(script);
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_LT(m_engine->GetMemoryInUse(), std::size_t(4) << 20);

    const std::string plain = "function Update() done = true end\n";
    LuaScript* next = LuaScript::Create();
    EXPECT_TRUE(next->LoadText(plain.data(), plain.size(), "plain"));
    EXPECT_TRUE(next->CallHook("Update"));
    LuaScript::Destroy(next);
}

// Each hostile script runs as a main body from outside under the game's bounds. It ends in a script
// error that names its bound; where the work budget ended it, the count shows it stopped within
// twice its budget; and the state goes on running scripts. The time bound only proves that nothing
// hangs: the work counted is what keeps a call within a frame.
TEST_F(LuaScriptEngine, HostileScriptsEndInAScriptErrorAndTheStateGoesOn)
{
    ASSERT_EQ(0, luaL_dostring(L, "return string.dump(function() return 1 end)"));
    const std::string binary(lua_tostring(L, -1), lua_objlen(L, -1));
    lua_pop(L, 1);
    // The loop compares c.error with this pointer by address. A budget case must therefore use the
    // constant itself, or its work count may go unchecked.
    const char* const kBudget = "instruction budget";
    struct Case {
        const char* name;
        std::string script;
        const char* error;
    };
    // Several cases spend their time inside one library call, where counting Lua instructions
    // alone would see nothing. The pattern is one: 25 lazy repeats against 40 letters without a b
    // make the matcher try a huge number of splits. Lua 5.1 tables have no finalisers, so newproxy
    // is how a script would get one.
    const Case cases[] = {
        {"endless loop", "while true do end", kBudget},
        {"endless loop behind pcall", "while true do pcall(function() while true do end end) end", kBudget},
        {"unbounded allocation", "local t = {} while true do t[#t + 1] = {} end", kBudget},
        {"copying a long string forever",
         "local s = ('x'):rep(2^22) local i = 0 while true do i = i + 1 local t = s .. i end", kBudget},
        {"a string larger than memory", "local s = string.rep('x', 2^30)", "resulting string too large"},
        {"repeating nothing forever", "while true do local s = string.rep('', 2^31 - 1) end", kBudget},
        {"repeating a megabyte forever", "while true do local s = string.rep('x', 1048576) end", kBudget},
        {"a backtracking pattern", "local s = ('a'):rep(40) s:find(('a-'):rep(25) .. 'b')", kBudget},
        {"shifting a long table forever",
         "local t = {} for i = 1, 100000 do t[i] = i end while true do table.insert(t, 1, 0) end", kBudget},
        {"deep recursion", "local function f() return 1 + f() end f()", "stack overflow"},
        {"a precompiled chunk", binary, "precompiled chunks are not accepted"},
        {"a finaliser", "getmetatable(newproxy(true)).__gc = function() while true do end end", "newproxy"},
        {"steering the collector", "collectgarbage('setstepmul', 1e9)", "not available to scripts"},
    };
    // SetUp's engine runs on the default settings, so the default budget is the one in force.
    const int64_t budget = ScriptEngineSettings{}.instructionBudget;
    const std::string plain = "function Update() n = (n or 0) + 1 end\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        LuaScript* script = LuaScript::Create();
        const std::size_t reports = m_outside.size();
        EXPECT_FALSE(script->LoadText(c.script.data(), c.script.size(), "hostile"));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Counted from the length before the load, because messages of earlier cases stay in the
        // list.
        ASSERT_EQ(reports + 1, m_outside.size());
        EXPECT_NE(std::string::npos, m_outside.back().find(c.error)) << m_outside.back();
        // Work left counts down and goes below zero when the budget is overrun. With a budget of
        // 100, stopping at -30 means 130 units were spent, and -100 would be twice the budget.
        if (c.error == kBudget) {
            EXPECT_LT(m_engine->GetWorkLeft(), 0);
            EXPECT_GT(m_engine->GetWorkLeft(), -budget);
        }
        // Only a hang catch, far past what any case takes on a slow machine: what a case may do is
        // held by its work, which the budget cases check above.
        EXPECT_LT(seconds, 120.0);
        LuaScript::Destroy(script);

        // The count has just been seen below zero, so this script could not run unless a new entry
        // from outside got a fresh budget.
        LuaScript* next = LuaScript::Create();
        ASSERT_TRUE(next->LoadText(plain.data(), plain.size(), "plain"));
        EXPECT_TRUE(next->CallHook("Update"));
        LuaScript::Destroy(next);
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_LT(m_engine->GetMemoryInUse(), std::size_t(4) << 20);
}

struct BoxCall {
    std::string caption, text;
    int32_t icon = 0;
    int calls = 0;
};
// At file scope because the message-box hook is a lambda without captures and can reach only such
// storage.
BoxCall s_box;

TEST(LuaGameScripts, ScriptsComeFromTheProgramsFolderAndShippedFailuresShowTheBox)
{
    std::vector<std::string> outside;
    ScriptEngineSettings settings =
        MakeGameScriptSettings([&outside](const Core::String& message) { outside.push_back(message.ToStd()); });
    EXPECT_EQ((PAL::GetDirectory() + "\\Resources\\Scripts\\").ToStd(), settings.scriptsFolder.ToStd());
    ScriptEngine engine(std::move(settings));
    lua_State* state = engine.GetState();
    // A class that was not registered reads as nil from the registry, which fails the table check.
    for (const char* name : {"LineSegment2D", "Circle2D", "KeyboardImp", "MouseImp"}) {
        lua_getfield(state, LUA_REGISTRYINDEX, name);
        EXPECT_TRUE(lua_istable(state, -1)) << name;
        lua_pop(state, 1);
    }

    s_box = BoxCall();
    PAL::SetMessageBoxHook([](const char* caption, const char* text, int32_t icon, const int32_t*, int32_t) {
        s_box.caption = caption;
        s_box.text = text;
        s_box.icon = icon;
        ++s_box.calls;
        return int32_t(0);
    });
    LuaScript* shipped = LuaScript::Create();
    // LoadFile is given a full path here, while Start takes a bare name and resolves it.
    EXPECT_FALSE(shipped->LoadFile(engine.GetScriptsFolder() + "no-such-script.lua", ScriptOrigin::Shipped));
    EXPECT_EQ(1, s_box.calls);
    EXPECT_EQ("Script Error", s_box.caption);
    EXPECT_EQ(3, s_box.icon);
    EXPECT_NE(std::string::npos, s_box.text.find("no-such-script.lua")) << s_box.text;
    EXPECT_TRUE(outside.empty());

    // The same failure of a name from outside only reaches the game's report.
    LuaScript* fromSave = LuaScript::Create();
    EXPECT_FALSE(fromSave->Start("no-such-script.lua", nullptr, ScriptOrigin::Outside));
    EXPECT_EQ(1, s_box.calls);
    EXPECT_EQ(1u, outside.size());
    // The hook is process-wide, so it is removed before the test ends. The scripts are destroyed
    // while the local engine still lives.
    PAL::SetMessageBoxHook(nullptr);
    LuaScript::Destroy(shipped);
    LuaScript::Destroy(fromSave);
}

} // namespace
