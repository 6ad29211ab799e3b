// Per-object scripts on a real script state: chunk reuse, private globals, hooks in their own
// coroutines, value copies between scripts, the object check of method tables and the refusal of
// precompiled chunks and path names.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>
#include <unistd.h>

#include "core/Core_SmartPointer.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "math/Math_ShapesScript.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_Values.h"

namespace {

// A scriptable engine object with a few methods, as the game objects' tables will have them.
class Probe : public Core::Object {
public:
    explicit Probe(std::string name) : m_name(std::move(name)) {}
    // The name given here selects the method table and is what CheckScriptObject later compares.
    void PushToLua(lua_State* state) override { PushScriptObject(state, this, "Probe"); }
    // Null until Attach has given the probe a script.
    LuaScript* GetScript() override { return m_script; }

    int GetName(lua_State* state)
    {
        // The return value is the number of results pushed, as for a Lua C function.
        lua_pushstring(state, m_name.c_str());
        return 1;
    }
    // Takes another probe: the check must hold before the pointer is used.
    int IsSame(lua_State* state)
    {
        // Index 1 is the first argument after the object the method was called on, since that
        // object is already off the stack. For self:IsSame(value) it is value. A wrong kind raises
        // a script error here, so the comparison below is not reached.
        Probe* other = CheckScriptObject<Probe>(state, 1, "Probe");
        lua_pushboolean(state, other == this);
        return 1;
    }
    // Forwards to the probe's own script. Without one it gives no results, so the Lua caller gets
    // an empty list and no error.
    int ObjectFunction(lua_State* state) { return m_script ? m_script->ObjectFunction(state) : 0; }

    // Borrowed: the fixture's m_scripts owns the script and destroys it.
    LuaScript* m_script = nullptr;
    std::string m_name;
};

// A probe of a class derived from "Probe" on the script side.
class SubProbe : public Probe {
public:
    using Probe::Probe;
    // Pushed under its own name, it still passes a check for \"Probe\" because its registration
    // lists that class as a base.
    void PushToLua(lua_State* state) override { Core::PushObjectToLua(state, this, "SubProbe"); }
};

// Another class with a method of the same name, whose object must never pass as a probe.
class Stranger : public Core::Object {
public:
    void PushToLua(lua_State* state) override { Core::PushObjectToLua(state, this, "Stranger"); }
    int GetName(lua_State* state)
    {
        lua_pushliteral(state, "stranger");
        return 1;
    }
};

// The table ends at the pair of nulls. The repeated GetName and the row without a function are
// test data: a repeated row must do no harm, and a null one must stay callable and return nothing.
const ScriptMethod<Probe> kProbeMethods[] = {
    {"ObjectFunction", &Probe::ObjectFunction},
    {"GetName", &Probe::GetName},
    {"IsSame", &Probe::IsSame},
    {"GetName", &Probe::GetName},
    {"Unimplemented", nullptr},
    {nullptr, nullptr},
};
// Pointers to Probe's members convert to SubProbe's, so the inherited methods need no wrappers.
const ScriptMethod<SubProbe> kSubProbeMethods[] = {
    {"GetName", &Probe::GetName},
    {"IsSame", &Probe::IsSame},
    {nullptr, nullptr},
};
const ScriptMethod<Stranger> kStrangerMethods[] = {
    {"GetName", &Stranger::GetName},
    {nullptr, nullptr},
};

// Entered through the collected registrations, as every engine class will be.
const ScriptRegistration s_probeClasses([](lua_State* state) {
    // Runs on the state of each engine made in this process. The list after SubProbe's methods
    // names its base class. Stranger gives none, so its objects fail a check for \"Probe\"
    // although both have a GetName.
    RegisterScriptClass(state, "Probe", kProbeMethods);
    RegisterScriptClass(state, "SubProbe", kSubProbeMethods, {"Probe"});
    RegisterScriptClass(state, "Stranger", kStrangerMethods);
});

// Runs each test on an engine whose scripts folder is a temporary one, with reports sorted by
// origin. Scripts come from NewScript and files from WriteScript, so that TearDown can remove them
// in the right order.
class LuaScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = CoreTesting::MakeTemporaryFolder("lud-scripts").string();
        ScriptEngineSettings settings;
        // The trailing separator is needed because names are appended to the folder as they are.
        settings.scriptsFolder = Core::String(m_folder) + "\\";
        settings.onShippedFailure = [this](const Core::String& message) { m_shipped.push_back(message.ToStd()); };
        settings.onOutsideFailure = [this](const Core::String& message) { m_outside.push_back(message.ToStd()); };
        settings.registrations = {&Math::RegisterShapeScriptClasses};
        // Scripts that never end are cut off after two million units of work, which keeps the
        // runaway cases short.
        settings.instructionBudget = 2'000'000;
        m_engine = std::make_unique<ScriptEngine>(std::move(settings));
    }

    void TearDown() override
    {
        // Scripts go before the engine. One test drops the engine itself, in which case Destroy
        // works on scripts without an engine and the reset below does nothing.
        for (LuaScript* script : m_scripts) LuaScript::Destroy(script);
        m_engine.reset();
        // rmdir removes only an empty folder, so the files go first. A file that a test already
        // deleted makes remove fail, and the result is ignored.
        for (const std::string& file : m_files) std::remove(file.c_str());
        rmdir(m_folder.c_str());
        // The list of scripts is process-wide, so a script left behind shows up in the test that
        // left it.
        EXPECT_EQ(0u, LuaScript::GetScriptCount());
    }

    void WriteScript(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder + "/" + name;
        // Binary mode keeps the bytes of a precompiled chunk unchanged. The temporary stream
        // closes at the end of the statement, so the file is complete before a script opens it.
        std::ofstream(path, std::ios::binary) << text;
        m_files.push_back(path);
    }

    // The fixture owns what this returns. A test that destroys a script itself must also take it
    // out of m_scripts, or TearDown would destroy it a second time.
    LuaScript* NewScript()
    {
        LuaScript* script = LuaScript::Create();
        EXPECT_NE(nullptr, script);
        m_scripts.push_back(script);
        return script;
    }

    // The probe with a started script.
    LuaScript* Attach(Probe& probe, const std::string& name)
    {
        // Set before Start, because Start runs the main body and that may already call
        // ObjectFunction on its own object.
        probe.m_script = NewScript();
        EXPECT_TRUE(probe.m_script->Start(name.c_str(), &probe, ScriptOrigin::Outside)) << Reports();
        return probe.m_script;
    }

    static std::string GlobalText(LuaScript* script, const char* name)
    {
        // In Lua 5.1 the globals index of a thread is that thread's own table, so this reads the
        // script's private value. The lookup falls back to the shared globals when the script has
        // none of that name.
        lua_State* thread = script->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, name);
        const char* text = lua_tostring(thread, -1);
        std::string result = text ? text : "<none>";
        lua_pop(thread, 1);
        return result;
    }

    static double GlobalNumber(LuaScript* script, const char* name)
    {
        // Anything that is not a number reads as 0, a missing global included.
        lua_State* thread = script->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, name);
        const double value = lua_tonumber(thread, -1);
        lua_pop(thread, 1);
        return value;
    }

    // Joins both lists with their origin in front. It is streamed into failed expectations and is
    // empty when nothing was reported.
    std::string Reports() const
    {
        std::string all;
        for (const std::string& s : m_outside) all += "[outside] " + s + "\n";
        for (const std::string& s : m_shipped) all += "[shipped] " + s + "\n";
        return all;
    }

    std::string m_folder;
    std::vector<std::string> m_files;
    std::vector<LuaScript*> m_scripts;
    std::vector<std::string> m_shipped;
    std::vector<std::string> m_outside;
    // Declared last and so destroyed first, while the vectors that the report callbacks write to
    // still exist.
    std::unique_ptr<ScriptEngine> m_engine;
};

// The main body sets count to 1, Update adds its argument, and Remember stores the name of the
// object the script belongs to.
constexpr const char* kCounterScript = R"lua(
count = 1
function Update(dt) count = count + dt end
function Remember() me = self:GetName() end
)lua";

TEST_F(LuaScripts, ObjectsOfOneFileShareTheChunkButNotTheirGlobals)
{
    WriteScript("counter.lua", kCounterScript);
    Probe first("first"), second("second");
    LuaScript* a = Attach(first, "counter.lua");
    // The second object must not read the file again: it is gone.
    std::remove((m_folder + "/counter.lua").c_str());
    LuaScript* b = Attach(second, "counter.lua");

    // The script that read the file stands for it, so both the full path and the resolved name
    // find a. The second script only borrows the chunk and keeps no file name.
    EXPECT_EQ(LuaScript::Find(Core::String(m_folder) + "\\counter.lua"), a);
    EXPECT_EQ(LuaScript::Find(LuaScript::PathForName("counter.lua")), a);
    EXPECT_TRUE(b->SharesChunkWith(*a));
    EXPECT_TRUE(b->GetFileName().empty());
    EXPECT_FALSE(b->IsInactive());

    // The chunk is shared but the variable is not: 1 + 5 makes 6 in a, while b stays at its
    // starting 1.
    EXPECT_TRUE(a->CallHook("Update", 5.0));
    EXPECT_EQ(6.0, GlobalNumber(a, "count"));
    EXPECT_EQ(1.0, GlobalNumber(b, "count"));
    // Globals land in the script's own table, never in the shared one.
    lua_getfield(m_engine->GetState(), LUA_GLOBALSINDEX, "count");
    EXPECT_TRUE(lua_isnil(m_engine->GetState(), -1));
    lua_pop(m_engine->GetState(), 1);

    // self also differs per script, so one function gives each object's own name.
    EXPECT_TRUE(a->CallHook("Remember"));
    EXPECT_TRUE(b->CallHook("Remember"));
    EXPECT_EQ("first", GlobalText(a, "me"));
    EXPECT_EQ("second", GlobalText(b, "me"));
    EXPECT_TRUE(Reports().empty()) << Reports();
}

// A script is found by the file it holds the chunk of, never by one it held before: a script started
// again from another's chunk, or given a text of its own, no longer stands for its old file.
TEST_F(LuaScripts, AScriptIsFoundOnlyByTheFileWhoseChunkItHolds)
{
    WriteScript("one.lua", "which = 'one'\n");
    WriteScript("two.lua", "which = 'two'\n");
    Probe p("p"), q("q"), r("r"), s("s");
    LuaScript* first = Attach(p, "one.lua");
    LuaScript* second = Attach(q, "two.lua");
    // Starting a script again replaces what it held. It now borrows the chunk that second read,
    // and must stop answering for one.lua.
    ASSERT_TRUE(first->Start("two.lua", &p, ScriptOrigin::Outside));
    EXPECT_TRUE(first->SharesChunkWith(*second));
    EXPECT_TRUE(first->GetFileName().empty()) << "it holds the chunk of two.lua";
    // Had the lookup still led to first, r would have run the chunk of two.lua and read \"two\".
    // The right answer means that one.lua was read again.
    EXPECT_EQ("one", GlobalText(Attach(r, "one.lua"), "which")) << "one.lua started from another file's chunk";

    // This third script shares the chunk of second, which the next step replaces.
    LuaScript* third = Attach(s, "two.lua");
    // 14 is the length of the text. LoadText drops the file name as well, since the new chunk
    // comes from no file.
    ASSERT_TRUE(second->LoadText("which = 'text'", 14, "text"));
    EXPECT_TRUE(second->GetFileName().empty()) << "it holds the chunk of a text";
    // The result may be another script or null; it must not be the one that now holds a text.
    EXPECT_NE(LuaScript::Find(LuaScript::PathForName("two.lua")), second);
    Probe t("t");
    EXPECT_EQ("two", GlobalText(Attach(t, "two.lua"), "which")) << "two.lua started from a text's chunk";
    EXPECT_EQ("two", GlobalText(third, "which"));
    EXPECT_TRUE(Reports().empty()) << Reports();
}

TEST_F(LuaScripts, SharedGlobalsAreReadByEveryScript)
{
    lua_State* state = m_engine->GetState();
    lua_pushliteral(state, "everyone");
    // Set on the engine's main state, this lands in the shared table that scripts fall back to
    // when their own has no such name.
    lua_setfield(state, LUA_GLOBALSINDEX, "greeting");
    WriteScript("reader.lua", "seen = greeting\nfunction Shadow() greeting = 'mine' end\n");
    Probe p("p"), q("q");
    LuaScript* a = Attach(p, "reader.lua");
    LuaScript* b = Attach(q, "reader.lua");
    // An assignment inside a script writes to its own table. The shared value is hidden for a
    // alone, and b still reads \"everyone\".
    EXPECT_TRUE(a->CallHook("Shadow"));
    EXPECT_EQ("everyone", GlobalText(a, "seen"));
    EXPECT_EQ("mine", GlobalText(a, "greeting"));
    EXPECT_EQ("everyone", GlobalText(b, "greeting"));
}

TEST_F(LuaScripts, HooksRunInTheScriptsOwnCoroutine)
{
    // coroutine.running gives nil on the main state in Lua 5.1, so a thread here shows that both
    // the body and the hook run in a coroutine.
    WriteScript("where.lua", R"lua(
main = coroutine.running()
function Update(dt) inside = coroutine.running(); step = dt end
function OnClone(source) cloned = source:GetName() end
)lua");
    Probe probe("probe"), source("source");
    LuaScript* script = Attach(probe, "where.lua");
    ASSERT_TRUE(script->CallHook("Update", 0.25));
    // A hook argument may also be an engine object. It is pushed as its script object, so the hook
    // can call methods on it.
    ASSERT_TRUE(script->CallHook("OnClone", &source));
    lua_State* thread = script->GetThread();
    // Once the main body has finished, hooks run on the very thread that ran it.
    for (const char* name : {"main", "inside"}) {
        lua_getfield(thread, LUA_GLOBALSINDEX, name);
        EXPECT_EQ(thread, lua_tothread(thread, -1)) << name;
        lua_pop(thread, 1);
    }
    EXPECT_EQ(0.25, GlobalNumber(script, "step"));
    EXPECT_EQ("source", GlobalText(script, "cloned"));
    // The thread leads back to its script. The engine's main state belongs to none and gives null.
    EXPECT_EQ(script, LuaScript::FromThread(thread));
    EXPECT_EQ(nullptr, LuaScript::FromThread(m_engine->GetState()));
}

// The emitters' hook hands back a position and a direction.
TEST_F(LuaScripts, AHookCallDeliversItsResultsToTheReader)
{
    WriteScript("emitter.lua", R"lua(
function GetPositionAndDirection(dt) return { className = "Point2D", X = dt, Y = 2 * dt }, 90 end
function Short() return 1 end
)lua");
    Probe probe("probe");
    LuaScript* script = Attach(probe, "emitter.lua");
    // One struct carries the input for push and the outputs of read, since both get just a void
    // pointer. It must live until Call returns.
    struct Out {
        double dt, x = 0, y = 0, angle = 0;
    } out{0.5};
    // Returns the number of arguments it pushed, which Call needs to invoke the hook.
    auto push = [](lua_State* thread, void* data) {
        lua_pushnumber(thread, static_cast<Out*>(data)->dt);
        return 1;
    };
    auto read = [](lua_State* thread, void* data) {
        Out* o = static_cast<Out*>(data);
        // The results are the top of the stack: with two of them, the table is at -2 and the angle
        // at -1.
        const Math::Point2D p = ToPoint2D(thread, -2);
        o->x = p.x;
        o->y = p.y;
        o->angle = luaL_checknumber(thread, -1); // raises for a missing second result
    };
    // For dt 0.5 the hook gives X 0.5, Y 1.0 and the angle 90.
    ASSERT_TRUE(script->Call("GetPositionAndDirection", push, read, 2, &out));
    EXPECT_EQ(0.5, out.x);
    EXPECT_EQ(1.0, out.y);
    EXPECT_EQ(90.0, out.angle);
    // A reader's script error is caught like the hook's own.
    EXPECT_FALSE(script->Call("Short", nullptr, read, 2, &out));
    // The stack is empty after the successful call and after the failed one, so repeated calls
    // cannot make it grow.
    EXPECT_EQ(0, lua_gettop(script->GetThread()));
}

TEST_F(LuaScripts, FailingAndMissingHooksChangeNothing)
{
    // Update counts before it raises, so the counter shows that it really ran. What it did before
    // the error is not undone.
    WriteScript("faulty.lua", R"lua(
calls = 0
function Update() calls = calls + 1; error("boom") end
function Loop() while true do end end
function Yield() coroutine.yield(1) end
function Deep() local function f() return f() + 1 end return f() end
)lua");
    Probe probe("probe");
    LuaScript* script = Attach(probe, "faulty.lua");
    // False covers a missing hook as well as a failing one. Update appears three times among the
    // others, so calls reaches 3 only if neither the endless loop nor the yield spoiled the script
    // for later hooks.
    for (const char* hook : {"Update", "Update", "Missing", "Loop", "Yield", "Deep", "Update"})
        EXPECT_FALSE(script->CallHook(hook)) << hook;
    EXPECT_EQ(0, lua_gettop(script->GetThread()));
    EXPECT_EQ(3.0, GlobalNumber(script, "calls"));
    // A failing hook leaves the script active and sends no report to either list. A failing main
    // body does both: it makes the script inactive and reports.
    EXPECT_FALSE(script->IsInactive());
    EXPECT_TRUE(Reports().empty()) << Reports();
}

// The parked main body can be resumed by another script from inside this script's own hook
// without running underneath the engine's call.
TEST_F(LuaScripts, AMainBodyThatYieldsStillTakesHooks)
{
    // Writing through _G reaches the shared table, so the other script can read parked; a plain
    // assignment would stay private. The yield leaves the body suspended before it sets resumed,
    // and Start still counts that as a success.
    WriteScript("parks.lua", R"lua(
function Update(dt) got = dt; kicked = tostring(other:ObjectFunction("Kick", 1)) end
_G.parked = coroutine.running()
coroutine.yield(7)
resumed = "true"
)lua");
    // The extra parentheses keep only the first result of resume, the flag that tells whether it
    // worked.
    WriteScript("kicks.lua", "function Kick() return (coroutine.resume(parked)) end\n");
    Probe parker("parker"), kicker("kicker");
    LuaScript* script = Attach(parker, "parks.lua");
    Attach(kicker, "kicks.lua");
    lua_State* thread = script->GetThread();
    // Stored through parker's thread, so other is a global of that script alone.
    kicker.PushToLua(thread);
    lua_setfield(thread, LUA_GLOBALSINDEX, "other");

    // Update asks kicker for one result, Kick resumes the parked body, and the body sets resumed
    // and ends. This works only when the hook runs on a different coroutine: resuming a coroutine
    // that is itself running would give false.
    EXPECT_TRUE(script->CallHook("Update", 2.0));
    EXPECT_EQ(2.0, GlobalNumber(script, "got"));
    EXPECT_EQ("true", GlobalText(script, "kicked"));
    EXPECT_EQ("true", GlobalText(script, "resumed"));
    EXPECT_TRUE(script->CallHook("Update", 3.0));
    EXPECT_EQ("false", GlobalText(script, "kicked")); // the parked body has ended
    EXPECT_EQ(0, lua_gettop(script->GetThread()));
}

// Values handed to the other script: tables by kind, made by the target's own creators.
TEST_F(LuaScripts, CopyScriptValuesRemakesValueTablesOnTheTarget)
{
    WriteScript("source.lua", "");
    // The target's own CreateVector hides the built-in one. The madeBy field then tells whether
    // the copy was made on the target or taken over from the source.
    WriteScript("target.lua", R"lua(
function CreateVector() return { className = "Vector2D", madeBy = "target" } end
)lua");
    Probe a("a"), b("b"), c("c");
    lua_State* from = Attach(a, "source.lua")->GetThread();
    lua_State* to = Attach(b, "target.lua")->GetThread();

    const char* values = R"lua(
return 7, "a\0b", true, nil, { className = "Vector2D", X = 1.5, Y = -2 }, { X = 1 },
       function() end, { className = "Color", R = 0.25, G = 0.5, B = 0.75, A = 1 },
       { className = "Point2D", X = 3, Y = 4 }, { className = "Matrix" }, ...
)lua";
    // Eleven values: ten written out and the probe, passed as the chunk's argument and returned
    // through the dots.
    ASSERT_EQ(0, luaL_loadstring(from, values));
    c.PushToLua(from);
    ASSERT_EQ(0, lua_pcall(from, 1, LUA_MULTRET, 0)) << lua_tostring(from, -1);
    ASSERT_EQ(11, lua_gettop(from));

    // Skip 0 with as many results as there are values selects the whole stack.
    const int pushed = CopyScriptValues(from, to, 0, 0 + lua_gettop(from));
    // The table without a class, the function and the matrix are not delivered.
    ASSERT_EQ(8, pushed);
    // What is left out leaves no gap. The colour moves from place 8 to 6, the point from 9 to 7
    // and the probe from 11 to 8.
    ASSERT_EQ(8, lua_gettop(to));
    EXPECT_EQ(7, lua_tonumber(to, 1));
    std::size_t size = 0;
    const char* text = lua_tolstring(to, 2, &size);
    // All three bytes arrive, so the string is copied by length and not up to its zero.
    EXPECT_EQ(std::string("a\0b", 3), std::string(text, size));
    EXPECT_TRUE(lua_toboolean(to, 3));
    EXPECT_TRUE(lua_isnil(to, 4));
    // Index 5 counts from the bottom and stays right while fields pile up on top. They are popped
    // together afterwards.
    lua_getfield(to, 5, "madeBy");
    EXPECT_STREQ("target", lua_tostring(to, -1));
    lua_getfield(to, 5, "className");
    EXPECT_STREQ("Vector2D", lua_tostring(to, -1));
    lua_getfield(to, 5, "Y");
    EXPECT_EQ(-2, lua_tonumber(to, -1));
    lua_pop(to, 3);
    lua_getfield(to, 6, "B");
    EXPECT_EQ(0.75, lua_tonumber(to, -1));
    lua_getfield(to, 7, "className");
    EXPECT_STREQ("Point2D", lua_tostring(to, -1));
    lua_pop(to, 2);
    // An engine object is passed on as itself and not remade: the pointer is the same.
    EXPECT_EQ(&c, ToScriptObject<Probe>(to, 8, "Probe"));
    lua_settop(to, 0);
    lua_settop(from, 0);
}

TEST_F(LuaScripts, CopyScriptValuesChoosesItsRangeBySkipAndResults)
{
    WriteScript("empty.lua", "");
    Probe a("a"), b("b");
    lua_State* from = Attach(a, "empty.lua")->GetThread();
    lua_State* to = Attach(b, "empty.lua")->GetThread();
    // With a skip, copying starts at place skip + 2: of four values, skip 1 gives the third and
    // fourth, and skip 2 only the fourth. Without a skip, the last results values are taken, or
    // all there are when fewer exist.
    struct Case {
        int valueCount, skip, results;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {4, 1, 0, {3, 4}},    // a call's extra arguments after the object and the name
        {1, 1, 0, {}},        // nothing after a lone value
        {4, 0, 2, {3, 4}},    // the last results values
        {4, 0, 0, {}},        // no results asked
        {2, 0, 5, {1, 2}},    // more asked than there are: what there is
        {4, 2, 0, {4}},
    };
    for (const Case& c : cases) {
        lua_settop(from, 0);
        // Each value equals its place in the stack, so the expected lists read as positions.
        for (int i = 1; i <= c.valueCount; ++i) lua_pushnumber(from, i);
        lua_settop(to, 0);
        const int pushed = CopyScriptValues(from, to, c.skip, c.results);
        std::vector<double> got;
        for (int i = 1; i <= lua_gettop(to); ++i) got.push_back(lua_tonumber(to, i));
        EXPECT_EQ(c.expected, got) << c.valueCount << " values, skip " << c.skip << ", results " << c.results;
        EXPECT_EQ(static_cast<int>(c.expected.size()), pushed);
    }
    lua_settop(from, 0);
    lua_settop(to, 0);
}

TEST_F(LuaScripts, ObjectFunctionCallsIntoAnotherObjectsScript)
{
    WriteScript("callee.lua", R"lua(
function Offset(v, n) return CreateVector and { className = "Vector2D", X = v.X + n, Y = v.Y + n }, n * 2 end
function Boom() error("inside") end
)lua");
    // ObjectFunction takes the function's name, the number of results wanted and then the
    // arguments. The table with X 1 and Y 2 shifted by 10 comes back as 11 and 12, and the second
    // result is 20. select counts what was really returned, so a failed or missing function must
    // give no values at all, not nils. An object may also call into its own script while a hook of
    // it runs: Mine(5) gives 5 and 6.
    WriteScript("caller.lua", R"lua(
function Run()
    local v, twice = other:ObjectFunction("Offset", 2, { className = "Vector2D", X = 1, Y = 2 }, 10)
    x, y, kind, doubled = v.X, v.Y, v.className, twice
    failed = select("#", other:ObjectFunction("Boom", 1))
    missing = select("#", other:ObjectFunction("Nothing", 1))
    mine = select("#", self:ObjectFunction("Mine", 2, 5))
end
function Mine(n) return n, n + 1 end
)lua");
    Probe callee("callee"), caller("caller");
    Attach(callee, "callee.lua");
    LuaScript* script = Attach(caller, "caller.lua");
    lua_State* thread = script->GetThread();
    callee.PushToLua(thread);
    lua_setfield(thread, LUA_GLOBALSINDEX, "other");
    ASSERT_TRUE(script->CallHook("Run"));
    EXPECT_EQ(11.0, GlobalNumber(script, "x"));
    EXPECT_EQ(12.0, GlobalNumber(script, "y"));
    EXPECT_EQ("Vector2D", GlobalText(script, "kind"));
    EXPECT_EQ(20.0, GlobalNumber(script, "doubled"));
    EXPECT_EQ(0.0, GlobalNumber(script, "failed"));
    EXPECT_EQ(0.0, GlobalNumber(script, "missing"));
    EXPECT_EQ(2.0, GlobalNumber(script, "mine"));
    // The error in Boom must not leave anything on the stack of the script that was called.
    EXPECT_EQ(0, lua_gettop(callee.m_script->GetThread()));
}

TEST_F(LuaScripts, MethodsRefuseAWrongUserdataWithAScriptError)
{
    // Check passes the value as an argument and CallOn passes it as the object itself, so both
    // ways into a method are tested. The inner pcall turns a refusal into text.
    WriteScript("checks.lua", R"lua(
function Check(value)
    local ok, message = pcall(self.IsSame, self, value)
    return tostring(ok) .. ":" .. tostring(message)
end
function CallOn(value)
    local ok, message = pcall(self.GetName, value)
    return tostring(ok) .. ":" .. tostring(message)
end
)lua");
    Probe probe("probe");
    SubProbe sub("sub");
    Stranger stranger;
    LuaScript* script = Attach(probe, "checks.lua");
    lua_State* thread = script->GetThread();
    Math::LineSegment2D segment;
    struct Case {
        const char* label;
        void (*push)(lua_State*, Probe&, SubProbe&, Stranger&, Math::LineSegment2D&);
        const char* expected; // prefix of "ok:message"
    };
    // The bare userdata has the size of a pointer but no class, so size alone cannot pass it. Nil
    // and a plain table must be refused in the same way as a foreign object.
    const Case cases[] = {
        {"same probe", [](lua_State* s, Probe& p, SubProbe&, Stranger&, Math::LineSegment2D&) { p.PushToLua(s); },
         "true:true"},
        {"derived class", [](lua_State* s, Probe&, SubProbe& d, Stranger&, Math::LineSegment2D&) { d.PushToLua(s); },
         "true:false"},
        {"other class", [](lua_State* s, Probe&, SubProbe&, Stranger& o, Math::LineSegment2D&) { o.PushToLua(s); },
         "false:"},
        {"shape", [](lua_State* s, Probe&, SubProbe&, Stranger&, Math::LineSegment2D& g) { Math::PushShapeCopy(s, g); },
         "false:"},
        {"table", [](lua_State* s, Probe&, SubProbe&, Stranger&, Math::LineSegment2D&) { lua_newtable(s); }, "false:"},
        {"number", [](lua_State* s, Probe&, SubProbe&, Stranger&, Math::LineSegment2D&) { lua_pushnumber(s, 1); },
         "false:"},
        {"bare userdata",
         [](lua_State* s, Probe&, SubProbe&, Stranger&, Math::LineSegment2D&) {
             *static_cast<void**>(lua_newuserdata(s, sizeof(void*))) = nullptr;
         },
         "false:"},
        {"nothing", [](lua_State* s, Probe&, SubProbe&, Stranger&, Math::LineSegment2D&) { lua_pushnil(s); }, "false:"},
    };
    for (const char* function : {"Check", "CallOn"}) {
        for (const Case& c : cases) {
            lua_getfield(thread, LUA_GLOBALSINDEX, function);
            c.push(thread, probe, sub, stranger, segment);
            // This outer call has to succeed even for a refusal, because the script catches the
            // error itself and returns it as text.
            ASSERT_EQ(0, lua_pcall(thread, 1, 1, 0)) << lua_tostring(thread, -1);
            const std::string result = lua_tostring(thread, -1);
            lua_pop(thread, 1);
            std::string expected = c.expected;
            // GetName answers with a name where IsSame gives a boolean, so the two accepted cases
            // expect other texts when the value is the object.
            if (std::string(function) == "CallOn" && expected == "true:true") expected = "true:probe";
            if (std::string(function) == "CallOn" && expected == "true:false") expected = "true:sub";
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(0u, result.rfind(expected, 0)) << function << " / " << c.label << ": " << result;
            if (expected == "false:") {
                EXPECT_NE(std::string::npos, result.find("Probe expected")) << result;
            }
        }
    }
    lua_gc(m_engine->GetState(), LUA_GCCOLLECT, 0);
}

TEST_F(LuaScripts, ScriptClassesAreHiddenComparedAndCounted)
{
    // getmetatable gives a string instead of the table, so a script cannot reach the method table
    // and change it. Shapes hide theirs the same way.
    WriteScript("classes.lua", R"lua(
function Inspect(a, b, c, shape)
    return getmetatable(a), a == b, a == c, tostring(a), select("#", a:Unimplemented(1, 2)),
           type(getmetatable(shape))
end
)lua");
    Probe probe("probe"), other("other");
    LuaScript* script = Attach(probe, "classes.lua");
    lua_State* thread = script->GetThread();
    lua_getfield(thread, LUA_GLOBALSINDEX, "Inspect");
    // The same probe is pushed twice and compares equal, while a different probe does not.
    probe.PushToLua(thread);
    probe.PushToLua(thread);
    other.PushToLua(thread);
    Math::PushShapeCopy(thread, Math::Circle2D());
    ASSERT_EQ(0, lua_pcall(thread, 4, 6, 0)) << lua_tostring(thread, -1);
    EXPECT_STREQ("Probe", lua_tostring(thread, 1));
    EXPECT_TRUE(lua_toboolean(thread, 2));
    EXPECT_FALSE(lua_toboolean(thread, 3));
    EXPECT_STREQ("Probe", lua_tostring(thread, 4));
    // A method listed without a function can be called with arguments and returns no values.
    EXPECT_EQ(0, lua_tonumber(thread, 5));
    EXPECT_STREQ("string", lua_tostring(thread, 6));
    lua_settop(thread, 0);
    // Counts the rows before the closing nulls, including the repeated GetName and the one without
    // a function.
    EXPECT_EQ(5u, ScriptMethodCount(kProbeMethods));
}

TEST_F(LuaScripts, AKeptUserdataOfAGoneObjectRaisesAScriptError)
{
    // rawequal ignores any comparison set by the class, so Same is true only for one and the same
    // userdata.
    WriteScript("keeper.lua", R"lua(
function Keep(object) kept = object end
function Same(object) return rawequal(object, kept) end
function Use() local ok, message = pcall(kept.GetName, kept) return tostring(ok) .. ":" .. message end
)lua");
    Probe probe("probe");
    LuaScript* script = Attach(probe, "keeper.lua");
    // On the heap, so it can be deleted in the middle of the test while the script keeps its
    // userdata.
    auto* gone = new Probe("gone");
    ASSERT_TRUE(script->CallHook("Keep", gone));
    lua_State* thread = script->GetThread();
    lua_getfield(thread, LUA_GLOBALSINDEX, "Same");
    gone->PushToLua(thread);
    ASSERT_EQ(0, lua_pcall(thread, 1, 1, 0));
    EXPECT_TRUE(lua_toboolean(thread, -1)) << "one userdata per object";
    lua_pop(thread, 1);

    delete gone;  // the object's destructor tells the script host
    // If the address is used again, the new probe must get a userdata of its own. Handing out the
    // old one would bring the script's kept value back to life as a different object.
    Probe successor("successor"); // may take the freed address
    successor.PushToLua(thread);
    lua_pop(thread, 1);
    lua_getfield(thread, LUA_GLOBALSINDEX, "Use");
    ASSERT_EQ(0, lua_pcall(thread, 0, 1, 0)) << lua_tostring(thread, -1);
    const std::string result = lua_tostring(thread, -1);
    lua_pop(thread, 1);
    EXPECT_EQ(0u, result.rfind("false:", 0)) << result;
    EXPECT_NE(std::string::npos, result.find("no longer exists")) << result;
}

TEST_F(LuaScripts, PrecompiledScriptsAreRefused)
{
    lua_State* state = m_engine->GetState();
    ASSERT_EQ(0, luaL_dostring(state, "return string.dump(function() x = 1 end)"));
    std::size_t size = 0;
    const char* bytes = lua_tolstring(state, -1, &size);
    const std::string binary(bytes, size);
    lua_pop(state, 1);
    // The escape byte marks a precompiled chunk; checking it here makes sure that the file really
    // holds one.
    ASSERT_EQ('\x1b', binary[0]);
    WriteScript("compiled.lua", binary);

    Probe probe("probe");
    LuaScript* script = NewScript();
    EXPECT_FALSE(script->Start("compiled.lua", &probe, ScriptOrigin::Outside));
    // A refused script exists but does nothing, so its hooks return false.
    EXPECT_TRUE(script->IsInactive());
    EXPECT_FALSE(script->CallHook("Update"));
    // A refused file must not be found, or a later script could borrow its chunk without the
    // check.
    EXPECT_EQ(nullptr, LuaScript::Find(script->GetFileName()));
    ASSERT_EQ(1u, m_outside.size());
    EXPECT_NE(std::string::npos, m_outside[0].find("precompiled")) << m_outside[0];
    EXPECT_TRUE(m_shipped.empty());

    // Nor can a running script load one through the base library.
    WriteScript("loader.lua", R"lua(
function Try(chunk)
    local a, errA = loadstring(chunk)
    local pieces = { chunk }
    local b, errB = load(function() return table.remove(pieces, 1) end)
    return a == nil and b == nil, tostring(errA) .. tostring(errB)
end
)lua");
    LuaScript* loader = Attach(probe, "loader.lua");
    lua_State* thread = loader->GetThread();
    lua_getfield(thread, LUA_GLOBALSINDEX, "Try");
    // Pushed with its length, since the chunk contains zero bytes.
    lua_pushlstring(thread, binary.data(), binary.size());
    // The second result joins both error messages and is used only to explain a failure.
    ASSERT_EQ(0, lua_pcall(thread, 1, 2, 0)) << lua_tostring(thread, -1);
    EXPECT_TRUE(lua_toboolean(thread, 1)) << lua_tostring(thread, 2);
    lua_settop(thread, 0);
}

TEST_F(LuaScripts, ScriptNamesWithPathsAreRefusedAndReported)
{
    // The file exists, so a loader that merely cut the folder off a name would find and run it.
    WriteScript("ok.lua", "loaded = true\n");
    const std::string names[] = {"../ok.lua", "..\\ok.lua", "sub/ok.lua", "sub\\ok.lua", "",
                                 ".ok.lua",   "..",         std::string("ok\0.lua", 7), "/tmp/ok.lua"};
    for (const std::string& name : names) {
        m_outside.clear();
        // A new probe and script for each name, so the inactive state seen is not left over from
        // an earlier one.
        Probe probe("probe");
        LuaScript* script = NewScript();
        EXPECT_FALSE(script->Start(Core::String(name), &probe, ScriptOrigin::Outside)) << name;
        EXPECT_TRUE(script->IsInactive()) << name;
        ASSERT_EQ(1u, m_outside.size()) << name;
        // The wording shows that the name itself was turned down; a file that is not there is
        // reported as one that cannot be opened.
        EXPECT_EQ(0u, m_outside[0].rfind("script name refused", 0)) << m_outside[0];
        EXPECT_TRUE(m_shipped.empty());
    }
}

TEST_F(LuaScripts, FailuresGoToTheReportOfTheirOrigin)
{
    WriteScript("broken.lua", "function (\n");
    WriteScript("throws.lua", "error('main body failed')\n");
    struct Case {
        const char* name;
        ScriptOrigin origin;
        const char* message;
    };
    // The same failure appears under both origins, so only the origin can decide which list gets
    // it. The syntax error is on the first line, hence the 1 after the file name.
    const Case cases[] = {
        {"broken.lua", ScriptOrigin::Outside, "broken.lua:1:"},
        {"broken.lua", ScriptOrigin::Shipped, "broken.lua:1:"},
        {"throws.lua", ScriptOrigin::Outside, "main body failed"},
        {"absent.lua", ScriptOrigin::Outside, "cannot open script absent.lua"},
        {"absent.lua", ScriptOrigin::Shipped, "cannot open script absent.lua"},
    };
    for (const Case& c : cases) {
        m_outside.clear();
        m_shipped.clear();
        Probe probe("probe");
        LuaScript* script = NewScript();
        EXPECT_FALSE(script->Start(c.name, &probe, c.origin)) << c.name;
        EXPECT_TRUE(script->IsInactive());
        // The lists swap roles with the origin: one must hold exactly one message and the other
        // none.
        const std::vector<std::string>& reported = c.origin == ScriptOrigin::Shipped ? m_shipped : m_outside;
        const std::vector<std::string>& silent = c.origin == ScriptOrigin::Shipped ? m_outside : m_shipped;
        ASSERT_EQ(1u, reported.size()) << c.name;
        EXPECT_NE(std::string::npos, reported[0].find(c.message)) << reported[0];
        EXPECT_TRUE(silent.empty());
    }
}

TEST_F(LuaScripts, RunawayScriptsAreStoppedByTheirBounds)
{
    // The endless loop is the main body itself, so Start is what gets cut off and the failure is
    // reported.
    WriteScript("spins.lua", "while true do end\n");
    WriteScript("eats.lua", R"lua(
function Protected() while true do pcall(function() while true do end end) end end
function Nested() while true do pcall(coroutine.wrap(function() while true do end end)) end end
)lua");
    Probe probe("probe");
    LuaScript* spinner = NewScript();
    EXPECT_FALSE(spinner->Start("spins.lua", &probe, ScriptOrigin::Outside));
    ASSERT_EQ(1u, m_outside.size());
    EXPECT_NE(std::string::npos, m_outside[0].find("instruction budget")) << m_outside[0];

    // The probe is handed to a second script; the first stays in m_scripts for TearDown.
    LuaScript* eater = Attach(probe, "eats.lua");
    // Catching the budget's error does not let a script run on.
    EXPECT_FALSE(eater->CallHook("Protected"));
    // A coroutine made by the script shares the budget of the call, so wrapping the loop in new
    // ones gains no extra work.
    EXPECT_FALSE(eater->CallHook("Nested"));
    // The engine's own work goes on afterwards.
    EXPECT_FALSE(eater->IsInactive());
    EXPECT_FALSE(eater->CallHook("Missing"));
}

TEST_F(LuaScripts, ScriptsOutliveTheirEngineInactive)
{
    WriteScript("plain.lua", "function Update() end\n");
    Probe probe("probe");
    LuaScript* script = Attach(probe, "plain.lua");
    EXPECT_TRUE(script->CallHook("Update"));
    // The engine goes first here, against the usual order. Each call below must notice this before
    // it touches the closed state.
    m_engine.reset();
    EXPECT_EQ(nullptr, LuaScript::Create());
    EXPECT_TRUE(script->IsInactive());
    EXPECT_FALSE(script->CallHook("Update"));
    EXPECT_FALSE(script->Start("plain.lua", &probe, ScriptOrigin::Outside));
    // The null state shows that an inactive script returns before using it.
    EXPECT_EQ(0, script->ObjectFunction(nullptr));
}

TEST_F(LuaScripts, DestroyTouchesOnlyListedScripts)
{
    LuaScript* first = NewScript();
    LuaScript* second = NewScript();
    ASSERT_EQ(2u, LuaScript::GetScriptCount());
    LuaScript::Destroy(nullptr);
    EXPECT_EQ(2u, LuaScript::GetScriptCount());
    LuaScript::Destroy(first);
    // Taken out of the fixture's list as well, since it is already destroyed. NewScript appends,
    // so the first one made is at the front.
    m_scripts.erase(m_scripts.begin());
    EXPECT_EQ(1u, LuaScript::GetScriptCount());
    // Destroying one script leaves the other reachable through its own thread.
    EXPECT_EQ(second, LuaScript::FromThread(second->GetThread()));
    // A thread no script holds any more is collected.
    lua_gc(m_engine->GetState(), LUA_GCCOLLECT, 0);
}

} // namespace

// Objects made for a script live while the script can reach them, and past that only when something
// else took them up.
class CountedProbe : public Probe {
public:
    // The counter belongs to the test and must outlive the probes made with it. It rises here and
    // falls in the destructor, so it tells how many are alive.
    CountedProbe(std::string name, int& alive) : Probe(std::move(name)), m_alive(alive) { ++m_alive; }
    ~CountedProbe() override { --m_alive; }

private:
    int& m_alive;
};

TEST_F(LuaScripts, ObjectsHeldForAScriptGoWithTheirLastScriptReference)
{
    lua_State* L = m_engine->GetState();
    // Lua 5.1 runs the finalisers of unreachable userdata in one full collection and frees their
    // memory in the next, so two passes settle everything.
    const auto collect = [L] {
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
    };
    int alive = 0;
    auto* dropped = new CountedProbe("dropped", alive);
    dropped->PushToLua(L);
    // The hold is taken through the userdata on top of the stack, before lua_setglobal pops it.
    HoldForScript(L, -1);
    HoldForScript(L, -1); // a second hold through the same userdata takes nothing more
    lua_setglobal(L, "clone");
    auto* kept = new CountedProbe("kept", alive);
    kept->PushToLua(L);
    HoldForScript(L, -1);
    lua_setglobal(L, "other");
    // A second owner for kept, independent of the script. dropped has no owner but the script's
    // hold.
    Core::SmartPointer<Probe> holder(kept);
    collect();
    EXPECT_EQ(2, alive);
    // One reference although HoldForScript was called twice.
    EXPECT_EQ(1, dropped->GetReferenceCount());

    // Clearing the two globals removes the last script references, but the objects are released
    // only when the collector finalises their userdata.
    ASSERT_EQ(0, luaL_dostring(L, "assert(clone:GetName() == 'dropped'); clone = nil; other = nil"));
    collect();
    EXPECT_EQ(1, alive) << "the object nothing but the script held is gone";
    EXPECT_EQ(1, holder->GetReferenceCount()) << "the one taken up elsewhere stays with its holder";
    // The holder had the last reference, so dropping it deletes the probe at once, without a
    // collection.
    holder = nullptr;
    EXPECT_EQ(0, alive);
}

TEST_F(LuaScripts, ObjectsHeldForAScriptGoWhenTheStateCloses)
{
    lua_State* L = m_engine->GetState();
    int alive = 0;
    (new CountedProbe("orphan", alive))->PushToLua(L);
    // The script's hold is the object's only reference from here on.
    HoldForScript(L, -1);
    lua_setglobal(L, "orphan");
    // Closing a Lua state finalises userdata that is still reachable, so the global need not be
    // cleared first for its object to be released.
    m_engine.reset();
    EXPECT_EQ(0, alive);
}
