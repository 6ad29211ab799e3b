// The engine's own string, table and base functions: for ordinary use the same results and the same
// errors as the standard library's (each case runs in both a script engine's state and a plain Lua
// state), and for hostile use a script error instead of a stall.
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include "script/Lua_BoundedLibrary.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptEngine.h"

namespace {

// Shows the values of an expression list as one text, strings quoted, in both states alike.
const char* const kShow = R"(
function show(...)
    local out = {}
    for i = 1, select("#", ...) do
        local v = select(i, ...)
        out[#out + 1] = type(v) == "string" and string.format("%q", v) or tostring(v)
    end
    return table.concat(out, ",")
end
function collect(iterator)
    local out = {}
    for a, b in iterator do out[#out + 1] = show(a, b) end
    return table.concat(out, " ")
end
)";

// The text of `return show(expression)`, or "error: ..." with the message.
std::string Evaluate(lua_State* state, const std::string& expression)
{
    const std::string chunk = "return show(" + expression + ")";
    std::string result;
    if (luaL_loadbuffer(state, chunk.data(), chunk.size(), "=case") != 0 || lua_pcall(state, 0, 1, 0) != 0) {
        const char* message = lua_tostring(state, -1);
        result = std::string("error: ") + (message ? message : "?");
    } else {
        result = lua_tostring(state, -1);
    }
    lua_settop(state, 0);
    return result;
}

class BoundedLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptEngineSettings settings;
        settings.onOutsideFailure = [this](const Core::String& message) { m_reports.push_back(message.ToStd()); };
        m_engine = std::make_unique<ScriptEngine>(std::move(settings));
        m_reference = luaL_newstate();
        luaL_openlibs(m_reference);
        for (lua_State* state : {m_engine->GetState(), m_reference}) ASSERT_EQ(0, luaL_dostring(state, kShow));
    }

    void TearDown() override
    {
        lua_close(m_reference);
        m_engine.reset();
    }

    void ExpectSameAsStandard(const std::vector<std::string>& expressions)
    {
        for (const std::string& expression : expressions) {
            const std::string expected = Evaluate(m_reference, expression);
            EXPECT_EQ(expected, Evaluate(m_engine->GetState(), expression)) << expression;
        }
    }

    // Runs `text` as a script's main body from outside; the message of its failure, or "" when it ran.
    std::string RunScript(const std::string& text)
    {
        LuaScript* script = LuaScript::Create();
        const std::size_t reports = m_reports.size();
        const bool ran = script->LoadText(text.data(), text.size(), "case");
        LuaScript::Destroy(script);
        if (ran) return "";
        return m_reports.size() > reports ? m_reports.back() : "<no report>";
    }

    std::unique_ptr<ScriptEngine> m_engine;
    lua_State* m_reference = nullptr;
    std::vector<std::string> m_reports;
};

TEST_F(BoundedLibrary, FindAndMatchAgreeWithTheStandardLibrary)
{
    ExpectSameAsStandard({
        // plain searches and start positions
        R"~(("hello world"):find("o w"))~", R"~(("hello world"):find("o", 5))~", R"~(("hello world"):find("o", -3))~",
        R"~(("hello"):find("l", 100))~", R"~(("hello"):find("", 100))~", R"~(("hello"):find("", -100))~",
        R"~(("hello"):find("x", 0))~", R"~(("a.b"):find(".", 1, true))~", R"~(("a+b"):find("+", 1, true))~",
        R"~(("abcabc"):find("cab"))~", R"~(("aab"):find("ab"))~", R"~(("hello"):find("hello world"))~",
        R"~(string.find(12345, 3))~",
        // items, quantifiers, captures
        R"~(("hello"):find("l+"))~", R"~(("hello"):match("(h)(e)(l+)"))~", R"~(("hello"):match("()ll()"))~",
        R"~(("  trim  "):match("^%s*(.-)%s*$"))~", R"~(("key = value"):match("(%w+)%s*=%s*(%w+)"))~",
        R"~(("THE (quick) fox"):find("%((%a+)%)"))~", R"~(("hello"):match(".-"))~", R"~(("hello"):match(".-$"))~",
        R"~(("hello"):match("^(h?)(x?)e"))~", R"~(("aaa"):match("a-b"))~", R"~(("aaab"):match("a-b"))~",
        R"~(("aaab"):match("a*"))~", R"~(("aa+"):match("a+?"))~", R"~(("x"):match("()"))~", R"~(("abc"):find("b()"))~",
        R"~(("ab"):match("((a)(b))"))~", R"~(("date 2024-05-01"):match("(%d+)-(%d+)-(%d+)"))~",
        // sets and classes
        R"~(("abc"):match("[a-c]+"))~", R"~(("a-c"):match("[a%-c]+"))~", R"~(("]x"):match("[]]"))~",
        R"~(("^"):match("[%^]"))~", R"~(("x^"):match("[^^]"))~", R"~(("-"):match("[a-]"))~", R"~(("-"):match("[-a]"))~",
        R"~(("%"):match("%%"))~", R"~(("_id9 x"):match("[%a_][%w_]*"))~", R"~(("a]b"):match("[^%]]+"))~",
        R"~(("z"):match("[a-]"))~", R"~(("AbC"):match("[%u]+"))~", R"~(("12ab"):match("[^%d]+"))~",
        // balanced text, frontiers, back-references, anchors
        R"~(("f(a(b)c)d"):match("%b()"))~", R"~(("[[x]]"):match("%b[]"))~", R"~(('say "q" now'):match('%b""'))~",
        R"~(("(unclosed"):match("%b()"))~", R"~(("THE (quick) fox"):find("%f[%a]%a+", 5))~",
        R"~(("abab"):match("(ab)%1"))~", R"~(("xyzxy"):find("(x)(y).*%1%2"))~", R"~(("abb"):match("()b%1"))~",
        R"~(("^a"):match("^^a"))~", R"~(("a$b"):find("$b"))~", R"~(("ab"):find("b$"))~",
        R"~(("ab$"):find("b$", 1, true))~",
        R"~(("ab"):find("^b"))~", R"~(("ab"):find("^a", 2))~",
        // zero bytes: a pattern ends at its first one, a plain search takes it whole
        R"~(("a\0b"):find("\0", 1, true))~", R"~(("a\0b"):find("%z"))~", R"~(("a\0b"):match(".%z."))~",
        R"~(("a\0*"):find("a\0*"))~", R"~(("ab"):find("b\0"))~", R"~(("ab"):match("b\0x"))~",
        R"~(("a\0b"):find("[%z]"))~", R"~(("a\0b"):match("%Z+"))~",
        // errors
        R"~(("a"):find("%"))~", R"~(("a"):find("[a"))~", R"~(("a"):find("[a%"))~", R"~(("a"):find("[a%]"))~",
        R"~(("a"):find("(a"))~", R"~(("a"):find("a)"))~", R"~(("a"):find("%1"))~", R"~(("a"):find("(a)%2"))~",
        R"~(("a"):find("%b"))~", R"~(("a"):find("%ba"))~", R"~(("a"):find("%fa"))~", R"~(("a"):match("%0"))~",
        R"~(("a"):match(("("):rep(33) .. "a" .. (")"):rep(33)))~", R"~(("a"):find("(()"))~", R"~(("a"):find())~",
        R"~(("a"):find({}))~", R"~(string.match())~",
    });
}

TEST_F(BoundedLibrary, EveryClassAgreesWithTheStandardLibrary)
{
    std::vector<std::string> cases;
    for (const char* cl : {"a", "c", "d", "l", "p", "s", "u", "w", "x", "z"}) {
        for (const std::string& c : {std::string(cl), std::string(1, static_cast<char>(std::toupper(*cl)))}) {
            cases.push_back("(\"\\0\\1 a1A!~\\t\\200\\255zZ\"):gsub(\"%" + c + "\", \"#\")");
            cases.push_back("(\"\\0\\1 a1A!~\\t\\200\\255zZ\"):gsub(\"[%" + c + "x]\", \"#\")");
        }
    }
    ExpectSameAsStandard(cases);
}

TEST_F(BoundedLibrary, GmatchAndGsubAgreeWithTheStandardLibrary)
{
    ExpectSameAsStandard({
        R"~(collect(("k1=v1, k2=v2"):gmatch("(%w+)=(%w+)")))~", R"~(collect(("abc"):gmatch("x*")))~",
        R"~(collect(("^a^a"):gmatch("^a")))~", R"~(collect(("a,b,,c"):gmatch("([^,]*)")))~",
        R"~(collect(("abc"):gmatch("()")))~", R"~(collect(("one two"):gfind("%a+")))~",
        R"~(collect(string.gmatch(123, "%d")))~", R"~(string.gmatch("a"))~",
        R"~(string.gfind == string.gmatch, ("").gfind == ("").gmatch)~",
        R"~(("hello world"):gsub("o", "0"))~", R"~(("hello world"):gsub("o", "0", 1))~",
        R"~(("hello world"):gsub("o", "0", 0))~", R"~(("hello world"):gsub("o", "0", -1))~",
        R"~(("abc"):gsub("", "-"))~", R"~(("hello world"):gsub("(%w+)", "<%1>"))~",
        R"~(("hello world"):gsub("%w+", "%0 %0"))~", R"~(("hello world"):gsub("(%w+) (%w+)", "%2 %1"))~",
        R"~(("hello"):gsub("o", "%%"))~", R"~(("hello"):gsub("o", "%"))~", R"~(("hello"):gsub("o", "%x"))~",
        R"~(("abc"):gsub("%w", {a = "1", b = false}))~", R"~(("abc"):gsub("%w", {a = true}))~",
        R"~(("abc"):gsub("%w", function(c) if c == "b" then return nil end return c:upper() .. 2 end))~",
        R"~(("abc"):gsub("%w", function(c) return {} end))~",
        R"~(("abc"):gsub("(%w)(%w)", function(a, b) return b .. a end))~",
        R"~(("hello"):gsub("^h", "H"))~", R"~(("hello"):gsub("x*", "-"))~", R"~(("abc"):gsub("b", 5))~",
        R"~(("abc"):gsub("b", nil))~", R"~(("abc"):gsub("(b)", "%2"))~", R"~(("abc"):gsub("()", "%1"))~",
        R"~(("abc"):gsub("^", ">"))~", R"~(("abc"):gsub("$", "<"))~", R"~(string.gsub(1234, 2, 9))~",
        R"~(("a.b.c"):gsub("%.", "/"))~", R"~(("abc"):gsub(".", {a = 1, c = 2.5}))~",
        R"~(("x = 1, y = 2"):gsub("(%w+) = (%w+)", "%2 = %1"))~", R"~(("abc"):gsub("(a)(b)(c)", "%3%2%1%0"))~",
    });
}

TEST_F(BoundedLibrary, RepetitionTableAndBaseFunctionsAgreeWithTheStandardLibrary)
{
    ExpectSameAsStandard({
        R"~(("ab"):rep(3))~", R"~(("ab"):rep(0))~", R"~(("ab"):rep(-1))~", R"~((""):rep(5))~", R"~(("ab"):rep(2.7))~",
        R"~(("x"):rep("3"))~", R"~(("x"):rep(2^32 + 2))~", R"~(string.rep())~", R"~(string.rep("x"))~",
        R"~((function() local t = {3, 1, 2} table.sort(t) return table.concat(t, " ") end)())~",
        R"~((function() local t = {3, 1, 2} table.sort(t, function(a, b) return a > b end) )~"
        R"~(return table.concat(t, " ") end)())~",
        R"~((function() local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 9) return table.concat(t, " ") end)())~",
        R"~((function() local t = {1, 2, 3} return table.remove(t, 1), table.remove(t), table.concat(t, " ") end)())~",
        R"~(table.maxn({1, 2, [10] = 3, x = 4, [2.5] = 1}))~", R"~(table.maxn({}))~", R"~(table.maxn())~",
        R"~(table.foreach({10, 20}, function(k, v) if v == 20 then return k end end))~",
        R"~(table.foreachi({10, 20, 30}, function(i, v) if v > 15 then return v end end))~",
        R"~(table.foreachi({}, print))~", R"~(table.foreach(1, print))~",
        R"~(table.concat({1, 2, "x"}, "-", 2, 3))~", R"~(table.concat({1, {}, 3}))~", R"~(table.concat({}, ",", 1, 0))~",
        R"~(table.insert({}, 1, 2, 3))~", R"~(table.sort({3, "x"}))~", R"~(table.sort({3, 1}, 5))~",
        R"~(table.sort())~", R"~(table.concat({1, true}))~", R"~(table.concat({}, {}))~",
        R"~((function() local t = {1, 2} table.insert(t, 0, "a") table.insert(t, 6, "b") return t[0], t[6], #t end)())~",
        R"~((function() local t = {1, 2, 3} return table.remove(t, 0), table.remove(t, 7), #t, t[3] end)())~",
        R"~(table.remove({}), table.remove({}, 3))~", R"~(table.insert(1, 2))~", R"~(table.remove(nil))~",
        R"~((function() local t = {5, 4, 3, 2, 1} table.sort(t, function(a, b) return true end) )~"
        R"~(return table.concat(t, " ") end)())~",
        R"~(tonumber("0x10"))~", R"~(tonumber("z", 36))~", R"~(tonumber("10", 2))~", R"~(tonumber(" 12 "))~",
        R"~(tonumber("1e2"))~", R"~(tonumber("x"))~", R"~(tonumber())~", R"~(tonumber("1", 99))~",
        R"~(collectgarbage("count") > 0)~", R"~(collectgarbage())~", R"~(collectgarbage("collect"))~",
        R"~(type(collectgarbage("step")))~", R"~(collectgarbage("nonsense"))~",
    });
}

// Sorting is not stable: the order that equal keys end in is the standard library's own.
TEST_F(BoundedLibrary, SortingPutsEqualKeysWhereTheStandardLibraryDoes)
{
    std::vector<std::string> cases;
    for (int seed = 1; seed <= 60; ++seed) {
        cases.push_back("(function() local t = {} for i = 1, " + std::to_string(seed % 23 + 1) +
                        " do t[i] = {key = (i * 7919 + " + std::to_string(seed) +
                        ") % 5, id = i} end table.sort(t, function(a, b) return a.key < b.key end) "
                        "local ids = {} for i, v in ipairs(t) do ids[i] = v.id end return table.concat(ids, ' ') end)()");
        cases.push_back("(function() local t = {} for i = 1, " + std::to_string(seed) +
                        " do t[i] = (i * 31 + " + std::to_string(seed * 17) +
                        ") % 11 end table.sort(t) return table.concat(t, ' ') end)()");
    }
    ExpectSameAsStandard(cases);
}

TEST_F(BoundedLibrary, ScriptsGetNoProxiesAndCannotSteerTheCollector)
{
    // A proxy's finaliser would run with the count hook switched off.
    EXPECT_EQ("\"nil\"", Evaluate(m_engine->GetState(), "type(newproxy)"));
    for (const char* option : {"stop", "restart", "setpause", "setstepmul"}) {
        const std::string result = Evaluate(m_engine->GetState(), std::string("collectgarbage(\"") + option + "\", 1)");
        EXPECT_NE(std::string::npos, result.find("not available to scripts")) << option << ": " << result;
    }
}

// print writes what the standard print writes: each value through tostring, tabs between, a newline.
TEST_F(BoundedLibrary, PrintWritesWhatTheStandardPrintWrites)
{
    for (const char* call : {"print()", "print(1, 'a', nil, true, 2.5)", "print('x\\0y')", "print(({}) == nil)"}) {
        SCOPED_TRACE(call);
        std::string outputs[2];
        lua_State* states[2] = {m_reference, m_engine->GetState()};
        for (int i = 0; i < 2; ++i) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(0, luaL_dostring(states[i], call));
            outputs[i] = testing::internal::GetCapturedStdout();
        }
        EXPECT_EQ(outputs[0], outputs[1]);
    }
}

// What a function does inside its one C call is charged to the call's budget: a table of 60,000
// entries built beforehand, or a text of 900,000 bytes, takes one call past a budget of 30,000 by
// the work of its loop alone, where what it allocates would cost less than half of that.
TEST_F(BoundedLibrary, EachFunctionChargesTheWorkOfItsLoopToTheCall)
{
    ScriptEngineSettings settings;
    settings.instructionBudget = 30000;
    settings.onOutsideFailure = [this](const Core::String& message) { m_reports.push_back(message.ToStd()); };
    m_engine = std::make_unique<ScriptEngine>(std::move(settings));
    lua_State* state = m_engine->GetState();
    // Outside any call into scripts: nothing of it is charged.
    ASSERT_EQ(0, luaL_dostring(state, R"~(
        local function filled(value) local t = {} for i = 1, 60000 do t[i] = value(i) end return t end
        numbers = filled(function(i) return (i * 7919) % 1000 end)
        letters = filled(function() return "x" end)
        front = filled(function(i) return i end)
        back = filled(function(i) return i end)
        counted = filled(function(i) return i end)
        text = "1" .. string.rep(" ", 900000)
        few = {3, 1, 2}
    )~")) << lua_tostring(state, -1);
    const struct {
        const char* call;
        bool runsOut;
    } cases[] = {
        {"table.sort(numbers)", true},
        {"table.concat(letters)", true},
        {"table.insert(front, 1, 0)", true},
        {"table.remove(back, 1)", true},
        {"table.maxn(counted)", true},
        {"tonumber(text)", true},
        {"collectgarbage('step', 2^20)", true},
        {"collectgarbage('collect')", true},
        {"table.sort(few) table.concat(few) tonumber('12')", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_EQ(0, luaL_loadstring(state, c.call));
        ScriptEngine::Entry entry(m_engine.get());
        const bool failed = lua_pcall(state, 0, 0, 0) != 0;
        const std::string message = failed ? lua_tostring(state, -1) : "";
        lua_settop(state, 0);
        EXPECT_EQ(c.runsOut, message.find(ScriptEngine::kOutOfWorkMessage) != std::string::npos) << message;
    }
}

// With no budget on the calls, pattern work still ends after its own fixed number of steps and depth.
TEST_F(BoundedLibrary, PatternWorkHasAFixedBudgetOfItsOwn)
{
    ScriptEngineSettings settings;
    settings.instructionBudget = 0;
    settings.onOutsideFailure = [this](const Core::String& message) { m_reports.push_back(message.ToStd()); };
    m_engine = std::make_unique<ScriptEngine>(std::move(settings));
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"backtracking find", R"~(local s = ("a"):rep(40) s:find(("a-"):rep(25) .. "b"))~"},
        {"backtracking match", R"~(local s = ("a"):rep(40) s:match(("a*"):rep(25) .. "b"))~"},
        {"backtracking gmatch", R"~(for m in ("a"):rep(40):gmatch(("a?"):rep(40) .. "b") do end)~"},
        {"backtracking gfind", R"~(for m in ("a"):rep(40):gfind(("a?"):rep(40) .. "b") do end)~"},
        {"backtracking gsub", R"~(("a"):rep(40):gsub(("(a*)"):rep(20) .. "b", "x"))~"},
        {"plain search", R"~(local s = ("a"):rep(200000) s:find(("a"):rep(100000) .. "b", 1, true))~"},
        {"balanced text", R"~(local s = ("("):rep(100000) for i = 1, 100 do s:find("%b()") end)~"},
        {"long set", R"~(local set = "[" .. ("a"):rep(100000) .. "]" ("b"):rep(1000):find(set))~"},
        {"nesting", R"~(("a"):rep(300):match(("a?"):rep(300)))~"},
    };
    for (const Case& c : cases) {
        const std::string message = RunScript(c.script);
        EXPECT_NE(std::string::npos, message.find("pattern too complex")) << c.name << ": " << message;
    }
    // An ordinary pattern over a long text stays well inside the budget.
    EXPECT_EQ("", RunScript(R"~(assert(select(2, ("word "):rep(10000):gsub("%a+", "%0")) == 10000))~"));
}

TEST_F(BoundedLibrary, RepetitionRefusesResultsTheMemoryLimitCannotHold)
{
    const std::string message = RunScript(R"~(local s = ("x"):rep(2^30))~");
    EXPECT_NE(std::string::npos, message.find("resulting string too large")) << message;
    EXPECT_LT(m_engine->GetMemoryInUse(), std::size_t(16) << 20);
    // Repeating nothing costs nothing, however often.
    EXPECT_EQ("", RunScript(R"~(for i = 1, 100 do assert(string.rep("", 2^31 - 1) == "") end)~"));
    EXPECT_EQ("", RunScript(R"~(assert(#("ab"):rep(100000) == 200000))~"));
}

// Each limit of the string and table functions, at it and just past it, as the standard library has it:
// captures (32), start positions, plain searches to the end of the text, back-references to it, the
// count of replacements, table positions and ranges, number bases.
TEST_F(BoundedLibrary, EachLimitAgreesWithTheStandardLibrary)
{
    ExpectSameAsStandard({
        R"~(("a"):match(("("):rep(32) .. "a" .. (")"):rep(32)))~", R"~(("a"):match(("("):rep(33) .. "a" .. (")"):rep(33)))~",
        R"~(("abb"):match("(a)(b)%2"))~", R"~(("abb"):match("(a)(b)%3"))~", R"~(("abab"):match("(ab)%1"))~",
        R"~(("aba"):match("(ab)%1"))~", R"~(("abc"):gsub("b", "<%1>"))~", R"~(("abc"):gsub("b", "<%2>"))~",
        R"~(("abc"):gsub("(b)", "<%1>"))~", R"~(("abc"):gsub("(b)", "<%2>"))~",
        R"~(("hello"):find("hello"))~", R"~(("hello"):find("hellos"))~", R"~(("hello"):find("lo", 4))~",
        R"~(("hello"):find("lo", 5))~", R"~(("abcabd"):find("abd"))~", R"~(("abcabd"):find("abd", 4))~",
        R"~(("abcabd"):find("abd", 5))~", R"~(("hello"):find("o", 5))~", R"~(("hello"):find("o", 6))~",
        R"~(("hello"):find("", 6))~", R"~(("hello"):find("", 7))~", R"~(("hello"):find("h", -5))~",
        R"~(("hello"):find("h", -6))~", R"~(("hello"):find("o$", 5))~", R"~(("hello"):find("o$", 6))~",
        R"~(("hello"):match("()", 6))~", R"~(("hello"):match("()", 7))~", R"~(("xaby"):match("%bab"))~",
        R"~(("hello world"):gsub("o", "0", 2))~", R"~(("hello world"):gsub("o", "0", 3))~",
        R"~((function() local t = {1, 2, 3} return table.remove(t, 3), #t end)())~",
        R"~((function() local t = {1, 2, 3} return table.remove(t, 4), #t end)())~",
        R"~((function() local t = {1, 2, 3} table.insert(t, 4, "x") return table.concat(t, " ") end)())~",
        R"~((function() local t = {1, 2, 3} table.insert(t, 5, "x") return t[4], t[5], #t end)())~",
        R"~(table.concat({1, 2, 3}, ",", 3, 3))~", R"~(table.concat({1, 2, 3}, ",", 4, 3))~",
        R"~(table.concat({1, 2, 3}, ",", 1, 4))~", R"~(table.concat({1, 2, 3}, ",", 0))~",
        R"~(tonumber("1", 2))~", R"~(tonumber("1", 1))~", R"~(tonumber("z", 36))~", R"~(tonumber("z", 37))~",
    });
}

// Pattern work ends at its own limits, not at an earlier or a later step: a match nested as deep as
// the depth limit (199 items, each one level deeper than the match) is made and one item more is
// refused, and a match of exactly the step budget ("^%b()" takes a step for its item and one for each
// byte after the opening one, at depth 1) ends with no match while one byte more is refused. Neither
// case comes near the other's limit.
TEST_F(BoundedLibrary, PatternWorkIsRefusedJustPastItsLimits)
{
    ScriptEngineSettings settings;
    settings.instructionBudget = 0;
    settings.onOutsideFailure = [this](const Core::String& message) { m_reports.push_back(message.ToStd()); };
    m_engine = std::make_unique<ScriptEngine>(std::move(settings));
    const std::string depth = std::to_string(kPatternDepthLimit - 1);
    const std::string deeper = std::to_string(kPatternDepthLimit);
    const std::string steps = std::to_string(kPatternStepBudget - 1);
    const std::string more = std::to_string(kPatternStepBudget);
    const struct {
        const char* what;
        std::string script;
        bool refused;
    } cases[] = {
        {"as deep as the limit", "local s = ('a'):rep(" + depth + ") assert(s:match(('a?'):rep(" + depth + ")) == s)",
         false},
        {"an item deeper", "local s = ('a'):rep(" + deeper + ") s:match(('a?'):rep(" + deeper + "))", true},
        {"the whole step budget", "assert(('(' .. ('x'):rep(" + steps + ")):match('^%b()') == nil)", false},
        {"a step more", "('(' .. ('x'):rep(" + more + ")):match('^%b()')", true},
    };
    for (const auto& c : cases) {
        const std::string message = RunScript(c.script);
        if (c.refused) {
            EXPECT_NE(std::string::npos, message.find("pattern too complex")) << c.what << ": " << message;
        } else {
            EXPECT_EQ("", message) << c.what;
        }
    }
}

// A repetition exactly as long as the memory the call has left passes the check of its size (the
// allocation then fails for the block's own bookkeeping); one a byte or a copy longer is refused by
// that check. The check divides the memory left by the count, so no product can overflow.
TEST_F(BoundedLibrary, RepetitionAsLongAsTheMemoryLeftPassesItsCheckAndLongerIsRefused)
{
    ScriptEngineSettings settings;
    settings.instructionBudget = 0;
    settings.memoryLimit = std::size_t(4) << 20;
    m_engine = std::make_unique<ScriptEngine>(std::move(settings));
    lua_State* state = m_engine->GetState();
    const struct {
        const char* text;
        std::size_t extra;  // copies past those that fill the memory left
        bool tooLarge;
    } cases[] = {{"x", 0, false}, {"x", 1, true}, {"abc", 0, false}, {"abc", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " + " + std::to_string(c.extra));
        ScriptEngine::Entry entry(m_engine.get());
        ASSERT_TRUE(lua_checkstack(state, 40));
        lua_getglobal(state, "string");
        lua_getfield(state, -1, "rep");
        lua_pushstring(state, c.text);
        // Nothing is allocated from here to the check.
        const std::size_t times = ScriptEngine::GetMemoryLeft(state) / std::strlen(c.text) + c.extra;
        lua_pushinteger(state, static_cast<lua_Integer>(times));
        EXPECT_NE(0, lua_pcall(state, 2, 1, 0));
        const std::string message = lua_tostring(state, -1);
        EXPECT_EQ(c.tooLarge, message.find("resulting string too large") != std::string::npos) << message;
        lua_settop(state, 0);
    }
}

} // namespace
