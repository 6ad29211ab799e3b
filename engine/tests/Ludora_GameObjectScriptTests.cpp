// Game-object scripts on a real script state: chunk sharing and "self", the hooks and their gates,
// managed objects, the creation and sync records, the tagged network values, the network owner and
// the refusal of script names and chunks that come from outside.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>
#include <unistd.h>

#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_LoadedForm.h"
#include "engine/Ludora_Sprite.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "math/Math_ShapesScript.h"
#include "network/Ludora_LudPlayer.h"

namespace {

using Ludora::GameObject;
using Ludora::NetObjectID;

// Reaches the stored fields a save, a network record or the networking layer would set.
class TestObject : public GameObject {
public:
    // The flag that gates most script hooks. It is independent of whether a script runs: RunScript
    // starts a script on an object whose flag is false, and the gate tests rely on that.
    void SetScripted(bool on) { m_scripted = on; }
    // Sets just the stored flag and starts nothing. A test can thus save an object whose form asks
    // for its script to be started, even when that script could never run here.
    void SetScriptRunning(bool on) { m_scriptRunning = on; }
    // Gives the object a network identity without a session. Objects that skip this call have a
    // null id, which changes both the size of their creation record and the answer of
    // ChangeNetworkOwner.
    void SetNetId(int32_t owner, int32_t id) { m_netObjectId = LUD_NEW NetObjectID(owner, id); }
    void Approach() { ApproachReceivedPlacement(); }
    bool IsFirstSync() const { return m_firstSync; }
    const Math::Point2D& GetReceivedPosition() const { return m_receivedPosition; }
    LuaScript* GetTemplate() const { return m_scriptTemplate; }
    bool IsScriptCloned() const { return m_scriptCloned; }
    const std::vector<Core::Object*>& GetManaged() const { return m_managedObjects; }
    // Runs the hand-over step by itself, on this object's own lists and script, so that a test can
    // check replacement by name without going through a whole Load.
    void TakeStored(Ludora::StoredManagedObjects& stored) {
        Ludora::HandOverManagedObjects(stored, m_managedObjects, m_managedObjectNames, m_script);
    }
};

// TestObject derives from GameObject and cannot serve where a Sprite's own Clone is tested, so the
// sprite gets its own small opener for the same flag.
class TestSprite : public Ludora::Sprite {
public:
    void SetScripted(bool on) { m_scripted = on; }
};

// Every hook appends its name to the script's own "log".
const char* const kLoggingScript = R"(
log = ""
function Constructor() log = log .. "Constructor;" end
function OnStart() log = log .. "OnStart;" end
function OnEnd() log = log .. "OnEnd;" end
function Update(dt) log = log .. "Update(" .. dt .. ");" end
function Destroy() log = log .. "Destroy;" end
function Save() log = log .. "Save;" end
function Load() log = log .. "Load;" end
function OnClone(source) log = log .. "OnClone;" end
function NetworkSave() log = log .. "NetworkSave;" end
function NetworkLoad() log = log .. "NetworkLoad;" end
function NetworkSyncSend() log = log .. "NetworkSyncSend;" end
function NetworkSyncReceive() log = log .. "NetworkSyncReceive;" end
)";

// Gives each test a fresh script engine over an empty temporary folder that holds log.lua, and
// collects the engine's failure reports in two lists. Objects from NewObject are held in m_objects
// until TearDown, so tests may keep plain pointers to them.
class GameObjectScripts : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = CoreTesting::MakeTemporaryFolder("lud-object-scripts").string();
        ScriptEngineSettings settings;
        // The folder is handed over with a trailing backslash while WriteScript joins with a
        // slash. Both spellings have to reach the same file, or not even log.lua would load.
        settings.scriptsFolder = Core::String(m_folder) + "\\";
        // Both callbacks capture the fixture, so the engine must be gone before the fixture is.
        // TearDown resets it explicitly.
        settings.onShippedFailure = [this](const Core::String& message) { m_shipped.push_back(message.ToStd()); };
        settings.onOutsideFailure = [this](const Core::String& message) { m_outside.push_back(message.ToStd()); };
        settings.registrations = {&Math::RegisterShapeScriptClasses};
        settings.instructionBudget = 2'000'000;
        m_engine = std::make_unique<ScriptEngine>(std::move(settings));
        WriteScript("log.lua", kLoggingScript);
    }

    void TearDown() override {
        // Objects go before the engine because their scripts hold threads of the engine's Lua
        // state. Swapping these two lines would leave objects releasing scripts into a state that
        // has been closed.
        m_objects.clear();
        m_engine.reset();
        // rmdir removes only an empty folder, so each written file is deleted first. A file that a
        // test has already deleted makes std::remove fail, and that result is ignored on purpose
        // of no consequence.
        for (const std::string& file : m_files) std::remove(file.c_str());
        rmdir(m_folder.c_str());
        // Holds for every test of the fixture: whatever a test feeds in, the failure must arrive
        // through the outside callback and never through the shipped one.
        EXPECT_TRUE(m_shipped.empty()) << "a script from outside ended the program";
    }

    void WriteScript(const std::string& name, const std::string& text) {
        const std::string path = m_folder + "/" + name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a script is loaded from it. Binary mode keeps zero bytes and line ends exactly as
        // given, which the compiled chunk needs.
        std::ofstream(path, std::ios::binary) << text;
        m_files.push_back(path);
    }

    // Sets up the name and the flag but does not run the script; a test calls RunScript itself.
    // The returned pointer stays valid when m_objects grows, since the vector moves its smart
    // pointers and not the objects.
    TestObject* NewObject(const char* scriptName = nullptr, bool scripted = true) {
        m_objects.emplace_back(LUD_NEW TestObject());
        TestObject* object = m_objects.back().Get();
        object->SetScripted(scripted);
        if (scriptName) object->SetScript(scriptName);
        return object;
    }

    // Reads a global through the script's own thread, so two objects running the same file give
    // their own values. "<no script>" and "<nil>" are kept apart: the first means there is no
    // script, the second that its chunk has not set the name.
    static std::string Global(LuaScript* script, const char* name) {
        if (!script || !script->GetThread()) return "<no script>";
        lua_State* thread = script->GetThread();
        lua_getglobal(thread, name);
        const char* text = lua_tostring(thread, -1);
        // Copied into a string before the pop, because Lua keeps the text alive only while the
        // value is on the stack or otherwise referenced. A number comes back as text, so a count
        // of 1 reads "1".
        std::string value = text ? text : "<nil>";
        lua_pop(thread, 1);
        return value;
    }

    static std::string Log(GameObject* object) { return Global(object->GetScript(), "log"); }

    std::string m_folder;
    std::vector<std::string> m_files;
    std::vector<std::string> m_shipped;
    std::vector<std::string> m_outside;
    std::unique_ptr<ScriptEngine> m_engine;
    std::vector<Core::SmartPointer<TestObject>> m_objects;
};

// ---- Starting scripts.

TEST_F(GameObjectScripts, TwoObjectsOfOneFileShareTheChunkAndEachSeesItselfAsSelf) {
    // Keeps what "self" was during the constructor, so it can be compared later with what "self"
    // is once the run has ended.
    WriteScript("who.lua", "function Constructor() me = self end");
    TestObject* first = NewObject("who.lua");
    TestObject* second = NewObject("who.lua");
    ASSERT_TRUE(first->RunScript(false));
    // The second object must not need the file any more.
    std::remove((m_folder + "/who.lua").c_str());
    ASSERT_TRUE(second->RunScript(false));

    // The script of the first object serves as the template of the second, which is how the second
    // can start although its file is gone.
    EXPECT_EQ(first->GetScript(), second->GetTemplate());
    EXPECT_TRUE(second->GetScript()->SharesChunkWith(*first->GetScript()));
    // Checks both objects after both have run. If "self" were written to a place the two scripts
    // share, the second run would overwrite it and the first object would fail here.
    for (TestObject* object : {first, second}) {
        lua_State* thread = object->GetScript()->GetThread();
        lua_getglobal(thread, "self");
        EXPECT_EQ(object, ToScriptObject(thread, -1, "GameObject"));
        lua_getglobal(thread, "me");
        EXPECT_EQ(object, ToScriptObject(thread, -1, "GameObject"));
        lua_pop(thread, 2);
    }
    EXPECT_TRUE(m_outside.empty());
}

TEST_F(GameObjectScripts, RunScriptCallsTheConstructorUnlessToldToSkipIt) {
    TestObject* with = NewObject("log.lua");
    TestObject* without = NewObject("log.lua");
    EXPECT_TRUE(with->RunScript(false));
    // Passing true skips just the constructor. The chunk's body still runs and sets log to "",
    // which is why the expected log below is empty and not "<nil>".
    EXPECT_TRUE(without->RunScript(true));
    EXPECT_EQ("Constructor;", Log(with));
    EXPECT_EQ("", Log(without));
    EXPECT_EQ("log.lua", with->GetScriptFileName().ToStd());
}

// ---- Hooks and their gates.

struct HookCase {
    const char* name;
    // A plain function pointer: lambdas without captures convert to it, and the hooks that need a
    // stream use the named functions below.
    void (*run)(GameObject& object);
    const char* expected;  // what the hook adds to the log once the script ran its constructor
    // True when the hook also needs the scripted flag. Destroy is the one row with false, so its
    // script function runs for unscripted objects too.
    bool needsScripted;
};

// The record itself is thrown away in this and the next two functions; what counts is the line the
// hook leaves in the log.
void RunSave(GameObject& object) {
    Core::MemoryFile file;
    object.Save(file);
}
void RunNetworkSave(GameObject& object) {
    Core::MemoryFile file;
    object.NetworkSave(file);
}
void RunSyncSend(GameObject& object) {
    Core::MemoryFile file;
    object.NetworkSyncSend(file);
}

// Update and Tick both end in the script's Update function. The times 0.5 and 0.25 are exact in
// binary, so they survive the way from float to Lua number and print without stray digits.
const HookCase kHookCases[] = {
    {"OnStart", [](GameObject& o) { o.OnStart(); }, "OnStart;", true},
    {"OnEnd", [](GameObject& o) { o.OnEnd(); }, "OnEnd;", true},
    {"Update", [](GameObject& o) { o.Update(0.5f); }, "Update(0.5);", true},
    {"Tick", [](GameObject& o) { o.Tick(0.25f); }, "Update(0.25);", true},
    {"Save", &RunSave, "Save;", true},
    {"NetworkSave", &RunNetworkSave, "NetworkSave;", true},
    {"NetworkSyncSend", &RunSyncSend, "NetworkSyncSend;", true},
    {"Destroy", [](GameObject& o) { o.Destroy(); }, "Destroy;", false},
};

TEST_F(GameObjectScripts, EachHookRunsOnlyBehindItsGate) {
    for (const HookCase& hook : kHookCases) {
        for (bool scripted : {true, false}) {
            SCOPED_TRACE(std::string(hook.name) + (scripted ? " scripted" : " not scripted"));
            // A new object for each combination, so its log holds one constructor entry and at
            // most one hook entry. For Update this gives "Constructor;Update(0.5);" when scripted
            // and "Constructor;" when not.
            TestObject* object = NewObject("log.lua", scripted);
            ASSERT_TRUE(object->RunScript(false));
            hook.run(*object);
            const bool runs = scripted || !hook.needsScripted;
            EXPECT_EQ(std::string("Constructor;") + (runs ? hook.expected : ""), Log(object));
        }
    }
}

// The object has a script name and the flag but was never run. Hooks must not start the script by
// themselves, and Destroy must still record its request without one.
TEST_F(GameObjectScripts, HooksOfAnObjectWithoutARunningScriptDoNothing) {
    TestObject* idle = NewObject("log.lua");
    for (const HookCase& hook : kHookCases) hook.run(*idle);
    EXPECT_EQ(nullptr, idle->GetScript());
    EXPECT_TRUE(idle->IsDestroyRequested());
}

TEST_F(GameObjectScripts, DestroyHookThatDestroysItsObjectAgainRunsOnce) {
    // The script's Destroy calls back into its own object while the first call is still under way.
    // A second entry into the hook would raise count again and recurse without end.
    WriteScript("again.lua", "count = 0\nfunction Destroy() count = count + 1; self:Destroy() end");
    TestObject* object = NewObject("again.lua", false);
    ASSERT_TRUE(object->RunScript(false));
    object->Destroy();
    // With the nested call from the script this makes three calls of Destroy on one object, and
    // the hook still counts 1.
    object->Destroy();
    EXPECT_EQ("1", Global(object->GetScript(), "count"));
}

TEST_F(GameObjectScripts, StoredFormRestartsTheScriptWithConstructorThenLoad) {
    TestObject* saved = NewObject("log.lua");
    ASSERT_TRUE(saved->RunScript(false));
    Core::MemoryFile file;
    // The form is written while the script runs, and it carries the script name and flags. That is
    // why the loading objects below are made with neither a name nor the flag.
    saved->Save(file);
    EXPECT_EQ("Constructor;Save;", Log(saved));

    // A reader that does not take the form starts nothing.
    {
        // Each attempt wraps the saved bytes in a reader of its own, so the same form can be
        // loaded twice.
        Core::MemoryFile read(file.GetData(), file.GetSize());
        TestObject* dropped = NewObject(nullptr, false);
        // Must exist before Load, as it gathers the scripts that the form asks for. Here it leaves
        // its scope without Take, and the object stays without a script.
        Ludora::LoadedForm scripts;
        dropped->Load(read);
        EXPECT_FALSE(read.Failed());
        EXPECT_EQ(nullptr, dropped->GetScript());
    }

    Core::MemoryFile read(file.GetData(), file.GetSize());
    TestObject* loaded = NewObject(nullptr, false);
    Ludora::LoadedForm scripts;
    loaded->Load(read);
    EXPECT_FALSE(read.Failed());
    // Nothing runs until the reader has taken the whole form.
    EXPECT_EQ(nullptr, loaded->GetScript());
    // Take is the point where the gathered scripts start: constructor first, then Load. The log of
    // the copy has no "Save;", so it comes from a fresh run and not from the state of the saved
    // script.
    scripts.Take();
    EXPECT_EQ("Constructor;Load;", Log(loaded));
    EXPECT_NE(saved->GetScript(), loaded->GetScript());
}

TEST_F(GameObjectScripts, RemovalDestroysTheScript) {
    TestObject* object = NewObject("log.lua");
    ASSERT_TRUE(object->RunScript(false));
    // Counted after RunScript, so the number includes this object's script and must fall by
    // exactly one on removal.
    const std::size_t count = LuaScript::GetScriptCount();
    object->OnRemoved();
    EXPECT_EQ(nullptr, object->GetScript());
    EXPECT_EQ(count - 1, LuaScript::GetScriptCount());
}

// ---- Copies.

TEST_F(GameObjectScripts, CopyOfAScriptedObjectGetsItsOwnScriptAndClonedManagedObjects) {
    TestObject* source = NewObject("log.lua");
    ASSERT_TRUE(source->RunScript(false));
    // Held by nobody when it is handed over, as AddManagedObject requires. From then on the source
    // owns it and the test must not release it.
    auto* managed = LUD_NEW GameObject();
    managed->SetName("helper");
    ASSERT_TRUE(source->AddManagedObject(managed, "helper"));

    // Clone returns a plain pointer; the smart pointer takes hold of the copy and frees it at the
    // end of the test.
    Core::SmartPointer<GameObject> copy(source->Clone());
    ASSERT_NE(nullptr, copy->GetScript());
    EXPECT_NE(source->GetScript(), copy->GetScript());
    // Not started here: whoever asked for the copy starts it.
    EXPECT_TRUE(copy->GetScript()->IsInactive());

    // The managed object is already registered under its name in the copy's script, even though
    // that script has not run. The pop removes only the Lua value; the copy goes on owning the
    // object.
    lua_State* thread = copy->GetScript()->GetThread();
    lua_getglobal(thread, "helper");
    auto* helper = ToScriptObject<GameObject>(thread, -1, "GameObject");
    lua_pop(thread, 1);
    ASSERT_NE(nullptr, helper);
    // A different address with the same name shows a clone. Sharing the source's object would
    // leave two owners for one managed object.
    EXPECT_NE(managed, helper);
    EXPECT_EQ("helper", helper->GetName().ToStd());
}

// The source does have a running script here. Clone goes by the scripted flag, so a running script
// alone is not carried over.
TEST_F(GameObjectScripts, CopyOfAnUnscriptedObjectHasNoScript) {
    TestObject* source = NewObject("log.lua", false);
    ASSERT_TRUE(source->RunScript(false));
    Core::SmartPointer<GameObject> copy(source->Clone());
    EXPECT_EQ(nullptr, copy->GetScript());
}

TEST_F(GameObjectScripts, SpriteCopyCallsOnCloneOfTheCopysScriptOnlyOnceItRuns) {
    Core::SmartPointer<TestSprite> source(LUD_NEW TestSprite());
    source->SetScripted(true);
    source->SetScript("log.lua");
    ASSERT_TRUE(source->RunScript(false));
    Core::SmartPointer<Ludora::Sprite> copy(source->Clone());
    // The copy's script exists but has not run: the call reaches no function and changes nothing.
    ASSERT_NE(nullptr, copy->GetScript());
    EXPECT_EQ("Constructor;", Log(source.Get()));
    // "<nil>" and not an empty text: the chunk's body, whose first line sets log, has not run in
    // the copy. The source's log shows that OnClone was not called there by mistake either.
    EXPECT_EQ("<nil>", Log(copy.Get()));
}

// ---- Managed objects.

TEST_F(GameObjectScripts, AddManagedObjectTakesOnlyObjectsNoOneElseHolds) {
    TestObject* owner = NewObject();
    TestObject* other = NewObject();
    // The smart pointer already counts as a holder, which is what makes this object unacceptable
    // further down, while the two plain pointers after it have none.
    Core::SmartPointer<GameObject> held(LUD_NEW GameObject());
    auto* free = LUD_NEW GameObject();
    auto* second = LUD_NEW GameObject();

    EXPECT_FALSE(owner->AddManagedObject(nullptr, "none"));
    EXPECT_FALSE(owner->AddManagedObject(owner, "self"));
    EXPECT_FALSE(owner->AddManagedObject(held.Get(), "held"));
    // A refused call must leave the object unowned, since the same object is accepted under a
    // proper name on the next line.
    EXPECT_FALSE(owner->AddManagedObject(free, ""));
    EXPECT_TRUE(owner->AddManagedObject(free, "free"));
    // Now owned: neither this object nor another one may take it again.
    EXPECT_FALSE(owner->AddManagedObject(free, "again"));
    EXPECT_FALSE(other->AddManagedObject(free, "free"));
    // Names are unique within one owner. The refusal costs the object nothing: it is taken right
    // after under a name of its own, which makes two managed objects in total.
    EXPECT_FALSE(owner->AddManagedObject(second, "free"));
    EXPECT_TRUE(owner->AddManagedObject(second, "second"));
    EXPECT_EQ(2u, owner->GetManaged().size());
}

// The stored block of managed objects names each one's class, so a reader needs no script for it;
// once the owner's script runs, each takes the place of the one registered under its name.
TEST_F(GameObjectScripts, StoredManagedObjectsAreReadWithoutTheirScriptAndHandedOverByName) {
    TestObject* owner = NewObject("log.lua");
    ASSERT_TRUE(owner->RunScript(false));
    auto* registered = LUD_NEW GameObject();
    ASSERT_TRUE(owner->AddManagedObject(registered, "helper"));
    // The test's own hold, to see the owner let go of it.
    registered->AddReference();

    Core::SmartPointer<Ludora::Layer> layer(LUD_NEW Ludora::Layer());
    Core::SmartPointer<GameObject> helper(LUD_NEW GameObject()), other(LUD_NEW GameObject());
    helper->SetName("new helper");
    // The layer is set so that the form really names one; otherwise the check after reading would
    // pass without testing anything.
    helper->SetLayer(layer.Get());
    other->SetName("other");
    Core::MemoryFile file;
    // The two lists run in parallel: the object at each position is stored under the name at the
    // same position.
    Ludora::WriteManagedObjects(file, {helper.Get(), other.Get()}, {"helper", "other"});
    Core::MemoryFile read(file.GetData(), file.GetSize());
    Ludora::StoredManagedObjects stored;
    ASSERT_TRUE(Ludora::ReadManagedObjects(read, stored));
    EXPECT_EQ(0, read.Remaining());
    ASSERT_EQ(2u, stored.size());
    // A managed object belongs to its owner alone, whatever layer its form named.
    EXPECT_EQ(nullptr, dynamic_cast<GameObject*>(stored[0].object.Get())->GetLayer());

    // The list stays at two: "helper" replaces the registered object and "other" is added, so 1 -
    // 1 + 2 = 2.
    owner->TakeStored(stored);
    EXPECT_EQ(2u, owner->GetManaged().size());
    // The count was two, the owner's hold and the test's. The owner's is released by the
    // replacement and the test's is given back by Release at the end.
    EXPECT_EQ(1, registered->GetReferenceCount()) << "the one it replaced is let go";
    lua_State* thread = owner->GetScript()->GetThread();
    for (const char* name : {"helper", "other"}) {
        lua_getglobal(thread, name);
        auto* global = ToScriptObject<GameObject>(thread, -1, "GameObject");
        lua_pop(thread, 1);
        ASSERT_NE(nullptr, global) << name;
        EXPECT_NE(helper.Get(), global);
    }
    lua_getglobal(thread, "helper");
    // The name comes from the stored object, so the script's global now leads to the new one and
    // not to the object it replaced.
    EXPECT_EQ("new helper", ToScriptObject<GameObject>(thread, -1, "GameObject")->GetName().ToStd());
    lua_pop(thread, 1);
    registered->Release();
}

TEST_F(GameObjectScripts, StoredManagedObjectsThatCannotBeReadFailTheForm) {
    // Builds a block with a chosen count but the data of a single entry, padded with 64 zero
    // integers. The padding leaves bytes to read, so a refusal comes from the count or the class
    // name and not simply from an early end.
    auto block = [](int32_t count, const char* className) {
        Core::MemoryFile file;
        file.WriteValue<int32_t>(count);
        Core::WriteString(file, className);
        Core::WriteString(file, "name");
        for (int i = 0; i < 64; ++i) file.WriteValue<int32_t>(0);
        return CoreTesting::BytesOf(file);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"negative count", block(-1, "Ludora::GameObject")},
        {"count beyond the stream", block(1000, "Ludora::GameObject")},
        {"count beyond the maximum", block(Ludora::kMaximumStoredManagedObjects + 1, "Ludora::GameObject")},
        {"unknown class", block(1, "No::Such")},
        {"cut short", std::vector<uint8_t>{1, 0, 0, 0, 5, 0}},
    };
    for (const Case& c : cases) {
        Core::MemoryFile read(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        Ludora::StoredManagedObjects stored;
        // Refusal has to show in three places: the result, the stream's failed state, which stops
        // whoever reads on, and an empty list, so that no half-read objects are left to hand over.
        EXPECT_FALSE(Ludora::ReadManagedObjects(read, stored)) << c.what;
        EXPECT_TRUE(read.Failed()) << c.what;
        EXPECT_TRUE(stored.empty()) << c.what;
    }
}

// Managed objects that hold managed objects of their own come back a few levels deep; a form
// nested deeper is refused instead of recursing on.
// A chain of nine objects, each the managed object of the next, holds managed objects eight deep
// and is read; one of ten is refused.
TEST_F(GameObjectScripts, ManagedObjectsNestOnlyAFewLevelsDeep) {
    // 9 and 10 sit on either side of the limit, being the last depth that is read and the first
    // that is refused; 3 and 12 lie well within and beyond it.
    for (const int levels : {3, 9, 10, 12}) {
        SCOPED_TRACE(levels);
        const bool tooDeep = levels >= 10;
        GameObject* inner = nullptr;
        for (int i = 0; i < levels; ++i) {
            // Made directly and not with NewObject, because AddManagedObject refuses an object
            // that m_objects already holds.
            auto* outer = LUD_NEW TestObject();
            outer->SetScripted(true);
            outer->SetScript("log.lua");
            ASSERT_TRUE(outer->RunScript(false));
            if (inner) {
                ASSERT_TRUE(outer->AddManagedObject(inner, "inner"));
            }
            // The chain grows from the inside out. After the loop this points to the outermost
            // object, which owns the others through one another, and nobody holds it until top
            // does.
            inner = outer;
        }
        Core::SmartPointer<GameObject> top(inner);
        Core::MemoryFile file;
        top->Save(file);
        Core::MemoryFile read(file.GetData(), file.GetSize());
        TestObject* loaded = NewObject(nullptr, false);
        Ludora::LoadedForm scripts;
        loaded->Load(read);
        EXPECT_EQ(tooDeep, read.Failed());
        // A refused form is not taken, so none of its scripts start.
        if (read.Failed()) continue;
        scripts.Take();
        // Counts direct children alone: the loaded object owns one, and that one owns the next.
        EXPECT_EQ(1u, loaded->GetManaged().size());
        EXPECT_EQ("Constructor;Load;", Log(loaded));
    }
}

TEST_F(GameObjectScripts, ManagedObjectTakenUpElsewhereOutlivesItsOwner) {
    TestObject* owner = NewObject();
    auto* managed = LUD_NEW GameObject();
    ASSERT_TRUE(owner->AddManagedObject(managed, "kept"));
    // Raises the count to two. OnRemoved gives up the owner's hold, so one is left and the object
    // lives on with the keeper.
    Core::SmartPointer<GameObject> keeper(managed);
    owner->OnRemoved();
    EXPECT_TRUE(owner->GetManaged().empty());
    EXPECT_EQ(1, keeper->GetReferenceCount());
    EXPECT_EQ(0.0f, keeper->GetPositionX());
}

// ---- Creation records.

TEST_F(GameObjectScripts, CreationRecordWithoutNetworkIdIsEightBytesShorter) {
    TestObject* plain = NewObject();
    TestObject* networked = NewObject();
    networked->SetNetId(3, 42);
    Core::MemoryFile a, b;
    plain->NetworkSave(a);
    networked->NetworkSave(b);
    // The eight bytes are the two 32-bit numbers of the id, owner and object. The flag telling
    // whether an id follows is present in both records, so the sizes are 77 and 85.
    EXPECT_EQ(a.GetSize() + 8, b.GetSize());
    // name "" (4), 5 floats of placement, 2 of scale, visible, 3 floats, colour, 2 reserved, id flag,
    // scripted, file name "" (4), cloned, running.
    EXPECT_EQ(4 + 20 + 8 + 1 + 12 + 16 + 8 + 1 + 1 + 4 + 1 + 1, a.GetSize());
}

TEST_F(GameObjectScripts, CreationRecordRebuildsTheObjectAndStartsItsScript) {
    TestObject* source = NewObject("log.lua");
    source->SetName("crate");
    source->SetPosition(12.0f, -4.0f);
    source->SetRotationAngle(30.0f);
    source->SetScale(2.0f, 3.0f);
    source->SetZOrder(-0.5f);
    source->SetModulationColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    source->SetVisible(false);
    source->SetNetId(3, 42);
    // The record stores whether the script is running, so without this call the receiving side
    // would have nothing to start.
    ASSERT_TRUE(source->RunScript(false));
    Core::MemoryFile file;
    source->NetworkSave(file);
    EXPECT_EQ("Constructor;NetworkSave;", Log(source));

    Core::MemoryFile read(file.GetData(), file.GetSize());
    TestObject* copy = NewObject(nullptr, false);
    // Unlike Load, this needs no LoadedForm: the script has been started and its NetworkLoad hook
    // called by the time the call returns, as the log at the end shows.
    copy->NetworkLoad(read);
    EXPECT_EQ(0, read.Remaining());
    EXPECT_EQ("crate", copy->GetName().ToStd());
    EXPECT_EQ(12.0f, copy->GetPositionX());
    // The record fills the received position as well as the actual one, so the new object has
    // nothing to approach yet.
    EXPECT_EQ(-4.0f, copy->GetReceivedPosition().y);
    EXPECT_EQ(30.0f, copy->GetRotationAngle());
    EXPECT_EQ(3.0f, copy->GetScale().y);
    EXPECT_EQ(-0.5f, copy->GetZOrder());
    EXPECT_EQ(0.4f, copy->GetModulationColor().a);
    EXPECT_FALSE(copy->GetVisible());
    // Creation does not use up the first sync. The next sync record will still place the object
    // directly.
    EXPECT_TRUE(copy->IsFirstSync());
    ASSERT_NE(nullptr, copy->GetNetObjectId());
    EXPECT_EQ(3, copy->GetNetObjectId()->GetOwner());
    EXPECT_EQ(42, copy->GetNetObjectId()->GetObjectID());
    EXPECT_EQ("Constructor;NetworkLoad;", Log(copy));
}

TEST_F(GameObjectScripts, ShortCreationOrSyncRecordLeavesTheObjectAsItWas) {
    TestObject* source = NewObject();
    source->SetName("remote");
    source->SetPosition(5.0f, 6.0f);
    source->SetNetId(1, 2);
    Core::MemoryFile creation, sync;
    source->NetworkSave(creation);
    source->NetworkSyncSend(sync);
    struct Record {
        const char* name;
        const Core::MemoryFile* file;
        // Both loaders have the same signature, so one loop can cut either record.
        void (GameObject::*load)(Core::File&);
    };
    for (const Record& record : {Record{"creation", &creation, &GameObject::NetworkLoad},
                                 Record{"sync", &sync, &GameObject::NetworkSyncReceive}}) {
        // Tries every proper prefix, from nothing at all to one byte short. A loader that stored
        // values while still reading would fail at some length, so values must be applied only
        // after the whole record has been read.
        for (int32_t length = 0; length < record.file->GetSize(); ++length) {
            SCOPED_TRACE(std::string(record.name) + " cut at " + std::to_string(length));
            TestObject* target = NewObject(nullptr, false);
            target->SetName("before");
            target->SetPosition(1.0f, 1.0f);
            Core::MemoryFile cut(record.file->GetData(), length);
            (target->*record.load)(cut);
            EXPECT_EQ("before", target->GetName().ToStd());
            EXPECT_EQ(1.0f, target->GetPositionX());
            // Zero although the object stands at 1: SetPosition leaves the received position
            // alone, so any other value here would have come from the cut record.
            EXPECT_EQ(0.0f, target->GetReceivedPosition().x);
            EXPECT_EQ(nullptr, target->GetNetObjectId());
        }
    }
}

// ---- Sync records.

TEST_F(GameObjectScripts, SyncRecordCarriesTheScriptNameOnlyForARunningScript) {
    struct Case {
        bool scripted;
        bool run;
        int32_t extra;  // bytes after the two flag bytes
    };
    // Adds up to 52 bytes. With a running script on a scripted object, the name "log.lua" follows
    // as a 4-byte length and 7 characters, which makes 63.
    const int32_t head = 4 + 1 + 20 + 8 + 1 + 16 + 2;  // name "n", placement, scale, visible, colour, flags
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 0}, Case{false, true, 0},
                          Case{true, true, 4 + 7}}) {
        SCOPED_TRACE(std::to_string(c.scripted) + std::to_string(c.run));
        TestObject* object = NewObject("log.lua", c.scripted);
        object->SetName("n");
        if (c.run) {
            // The constructor is skipped, so the log holds nothing but what the send hook adds.
            ASSERT_TRUE(object->RunScript(true));
        }
        Core::MemoryFile file;
        object->NetworkSyncSend(file);
        EXPECT_EQ(head + c.extra, file.GetSize());
        // An unscripted object with a running script gives an empty log, because the hook is
        // gated; an object that never ran gives "<no script>".
        EXPECT_EQ(c.scripted && c.run ? "NetworkSyncSend;" : (c.run ? "" : "<no script>"), Log(object));
    }
}

TEST_F(GameObjectScripts, FirstSyncPlacesARemoteCopyAndLaterOnesAreApproachedHalfWay) {
    TestObject* server = NewObject();
    server->SetNetId(1, 7);
    Core::MemoryFile creation;
    server->NetworkSave(creation);
    TestObject* remote = NewObject(nullptr, false);
    Core::MemoryFile creationRead(creation.GetData(), creation.GetSize());
    // The remote object starts from a creation record, as a real copy would, and is then waiting
    // for its first sync.
    remote->NetworkLoad(creationRead);

    // Moves the server's object, writes a fresh record and feeds it to the remote copy. Nothing
    // may remain unread, or the records after it in a shared stream would be read from the wrong
    // place.
    auto sync = [&](float x) {
        server->SetPosition(x, 50.0f);
        Core::MemoryFile file;
        server->NetworkSyncSend(file);
        Core::MemoryFile read(file.GetData(), file.GetSize());
        remote->NetworkSyncReceive(read);
        EXPECT_EQ(0, read.Remaining());
    };
    sync(100.0f);
    EXPECT_EQ(100.0f, remote->GetPositionX());
    EXPECT_FALSE(remote->IsFirstSync());
    sync(110.0f);
    // The second sync only stores its target. The visible position stays at 100 until the approach
    // moves it.
    EXPECT_EQ(100.0f, remote->GetPositionX());
    EXPECT_EQ(110.0f, remote->GetReceivedPosition().x);
    // Each approach halves the remaining gap: 100 + 10/2 = 105, 105 + 5/2 = 107.5, 107.5 + 2.5/2 =
    // 108.75. Y is already at its target of 50 and must not drift.
    for (float expected : {105.0f, 107.5f, 108.75f}) {
        remote->Approach();
        EXPECT_FLOAT_EQ(expected, remote->GetPositionX());
        EXPECT_FLOAT_EQ(50.0f, remote->GetPositionY());
    }
}

TEST_F(GameObjectScripts, SyncOfARunningScriptStartsTheLocalOneWithoutItsConstructor) {
    TestObject* server = NewObject("log.lua");
    ASSERT_TRUE(server->RunScript(false));
    Core::MemoryFile file;
    server->NetworkSyncSend(file);
    TestObject* remote = NewObject(nullptr, false);
    // The same record arrives twice. The first starts the script without its constructor; the
    // second must find it running, since a restart would reset log and leave a single entry.
    for (int i = 0; i < 2; ++i) {
        Core::MemoryFile read(file.GetData(), file.GetSize());
        remote->NetworkSyncReceive(read);
    }
    EXPECT_EQ("log.lua", remote->GetScriptFileName().ToStd());
    EXPECT_EQ("NetworkSyncReceive;NetworkSyncReceive;", Log(remote));
}

TEST_F(GameObjectScripts, SpriteWithoutDrawableKeepsItsSyncRecordInStep) {
    Core::SmartPointer<Ludora::Sprite> sender(LUD_NEW Ludora::Sprite());
    Core::SmartPointer<Ludora::Sprite> receiver(LUD_NEW Ludora::Sprite());
    sender->SetName("s");
    Core::MemoryFile file;
    sender->NetworkSyncSend(file);
    Core::MemoryFile read(file.GetData(), file.GetSize());
    receiver->NetworkSyncReceive(read);
    EXPECT_FALSE(read.Failed());
    // Whatever the sprite adds to the object's record, the receiver has to read exactly as much as
    // the sender wrote, also when there is no drawable to describe.
    EXPECT_EQ(0, read.Remaining());
    EXPECT_EQ("s", receiver->GetName().ToStd());
}

// ---- Tagged network values.

class NetworkData : public GameObjectScripts {
protected:
    void SetUp() override {
        // The base set-up comes first, as it creates the engine whose state is fetched on the next
        // line.
        GameObjectScripts::SetUp();
        m_state = m_engine->GetState();
        m_object = NewObject();
    }

    // Saves the values `text` evaluates to, then loads them back; the loaded values stay pushed.
    int RoundTrip(const char* text) {
        Core::MemoryFile out;
        m_object->SetNetworkStream(&out);
        // Everything on the stack counts as an argument of the save, so leftovers from earlier
        // calls would end up in the record.
        lua_settop(m_state, 0);
        const std::string chunk = std::string("return ") + text;
        EXPECT_EQ(0, luaL_dostring(m_state, chunk.c_str()));
        m_object->ScriptSaveNetworkData(m_state);
        // Drops the saved values, so what is on the stack after loading came from the record.
        lua_settop(m_state, 0);
        Core::MemoryFile in(out.GetData(), out.GetSize());
        m_object->SetNetworkStream(&in);
        const int pushed = m_object->ScriptLoadNetworkData(m_state);
        EXPECT_EQ(pushed, lua_gettop(m_state));
        // The stream is a local of this function. Detaching it keeps the object from pointing at a
        // dead stream after the return.
        m_object->SetNetworkStream(nullptr);
        return pushed;
    }

    // The loading half of RoundTrip, for records written by hand.
    int LoadFrom(Core::MemoryFile& file) {
        lua_settop(m_state, 0);
        Core::MemoryFile in(file.GetData(), file.GetSize());
        m_object->SetNetworkStream(&in);
        const int pushed = m_object->ScriptLoadNetworkData(m_state);
        m_object->SetNetworkStream(nullptr);
        return pushed;
    }

    lua_State* m_state = nullptr;
    TestObject* m_object = nullptr;
};

TEST_F(NetworkData, SevenAThenTrueComeBackInOrder) {
    ASSERT_EQ(3, RoundTrip("7, 'a', true"));
    EXPECT_EQ(7.0, lua_tonumber(m_state, 1));
    EXPECT_STREQ("a", lua_tostring(m_state, 2));
    ASSERT_TRUE(lua_isboolean(m_state, 3));
    EXPECT_TRUE(lua_toboolean(m_state, 3));
}

TEST_F(NetworkData, ValueTablesAreRemadeByTheScriptCreatorsAndOpaqueValuesPushNothing) {
    // Seven values go in and four come out. The nil takes a slot of its own, while the function,
    // the table of an unknown class and the empty table leave none, so the colour moves up to
    // index 3 and 0.1 to index 4.
    ASSERT_EQ(4, RoundTrip("nil, {className = 'Point2D', X = 1.5, Y = -2}, type,"
                           " {className = 'Color', R = 0.25, G = 0.5, B = 0.75, A = 1}, {className = 'Other'}, 0.1, {}"));
    EXPECT_TRUE(lua_isnil(m_state, 1));
    lua_getfield(m_state, 2, "className");
    EXPECT_STREQ("Point2D", lua_tostring(m_state, -1));
    lua_getfield(m_state, 2, "Y");
    EXPECT_EQ(-2.0, lua_tonumber(m_state, -1));
    lua_getfield(m_state, 3, "B");
    EXPECT_EQ(0.75, lua_tonumber(m_state, -1));
    // A double goes whole, not through a float.
    EXPECT_EQ(0.1, lua_tonumber(m_state, 4));
    // Removes the three fields read above, then checks that just the four loaded values are left.
    lua_pop(m_state, 3);
    EXPECT_EQ(4, lua_gettop(m_state));
}

// No stream is attached, so both functions return 0 and leave the pushed number where it was.
TEST_F(NetworkData, NothingHappensOutsideANetworkRecord) {
    lua_settop(m_state, 0);
    lua_pushnumber(m_state, 1);
    EXPECT_EQ(0, m_object->ScriptSaveNetworkData(m_state));
    EXPECT_EQ(0, m_object->ScriptLoadNetworkData(m_state));
    EXPECT_EQ(1, lua_gettop(m_state));
}

TEST_F(NetworkData, HostileRecordsPushOnlyWhatTheyCarry) {
    struct Case {
        const char* name;
        void (*write)(Core::File& file);
        int pushed;
    };
    // A bad count pushes nothing at all, even when a readable value follows it. Damage further on
    // keeps the values read before it.
    const Case cases[] = {
        {"count beyond the record", [](Core::File& f) { f.WriteValue<int32_t>(1'000); Core::WriteString(f, "nil"); }, 0},
        {"negative count", [](Core::File& f) { f.WriteValue<int32_t>(-1); }, 0},
        {"zero count", [](Core::File& f) { f.WriteValue<int32_t>(0); Core::WriteString(f, "nil"); }, 0},
        {"unknown tag stops the read",
         [](Core::File& f) {
             // Claims three values: a whole number, an unknown tag and a nil. The size of an
             // unknown value cannot be told, so reading ends there and the nil behind it is not
             // pushed.
             f.WriteValue<int32_t>(3);
             Core::WriteString(f, "tnum");
             f.WriteValue<double>(1.0);
             Core::WriteString(f, "what");
             Core::WriteString(f, "nil");
         },
         1},
        {"number cut short",
         [](Core::File& f) {
             // Claims two values, but the number's tag is followed by four bytes where a double
             // needs eight. The nil before it is kept.
             f.WriteValue<int32_t>(2);
             Core::WriteString(f, "nil");
             Core::WriteString(f, "tnum");
             f.WriteValue<int32_t>(0);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::MemoryFile file;
        c.write(file);
        EXPECT_EQ(c.pushed, LoadFrom(file));
        EXPECT_EQ(c.pushed, lua_gettop(m_state));
    }
}

// ---- Network owner.

TEST_F(GameObjectScripts, ChangeNetworkOwnerKeepsTheObjectId) {
    TestObject* object = NewObject();
    EXPECT_FALSE(object->IsNetworkObject());
    // Without a network id there is nothing whose owner could change, so the call reports false.
    EXPECT_FALSE(object->ChangeNetworkOwner(nullptr));
    object->SetNetId(3, 42);
    EXPECT_TRUE(object->IsNetworkObject());
    Core::SmartPointer<Ludora::LudPlayer> player(LUD_NEW Ludora::LudPlayer("p", false, false, Network::Address()));
    player->SetID(5);
    ASSERT_TRUE(object->ChangeNetworkOwner(player.Get()));
    EXPECT_EQ(5, object->GetNetObjectId()->GetOwner());
    EXPECT_EQ(42, object->GetNetObjectId()->GetObjectID());
    // No player: this machine's own, which owns nothing special in a local game.
    ASSERT_TRUE(object->ChangeNetworkOwner(nullptr));
    EXPECT_EQ(0, object->GetNetObjectId()->GetOwner());
    EXPECT_EQ(42, object->GetNetObjectId()->GetObjectID());
}

// ---- Names and chunks from outside.

TEST_F(GameObjectScripts, ScriptsFromOutsideThatMayNotRunAreRefusedAndReported) {
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. The first four bytes are the mark by which Lua recognises a precompiled chunk.
    WriteScript("compiled.lua", std::string("\x1bLua\x51\x00\x01\x04", 8) + "garbage");
    WriteScript("broken.lua", "function (");
    // Names with folders, parent steps, a leading dot, an absolute path, an embedded zero or too
    // great a length stand beside plain names whose file is compiled, malformed or absent. The
    // embedded zero needs its length as well, or the name would shrink to "log".
    const std::string names[] = {"sub/log.lua", "sub\\log.lua", "../log.lua", "..\\log.lua", ".log.lua",
                                 "/tmp/log.lua", std::string("log\0.lua", 8), "compiled.lua", "broken.lua",
                                 "missing.lua", std::string(300, 'a')};
    for (const std::string& text : names) {
        SCOPED_TRACE(text);
        const Core::String name(text);
        // The name arrives in a stored form, as a save or a network record would carry it.
        TestObject* source = NewObject();
        source->SetScript(name);
        // The script is never run here. The flag alone makes the stored form ask for a start on
        // loading.
        source->SetScriptRunning(true);
        Core::MemoryFile file;
        source->Save(file);
        const std::size_t reports = m_outside.size();
        TestObject* loaded = NewObject(nullptr, false);
        Core::MemoryFile read(file.GetData(), file.GetSize());
        Ludora::LoadedForm scripts;
        loaded->Load(read);
        // Loading only gathers the request. The one report comes from Take, when the start is
        // tried and refused.
        EXPECT_EQ(reports, m_outside.size());
        scripts.Take();
        EXPECT_EQ(reports + 1, m_outside.size());
        // The refused script still exists as an inactive one, so the hooks below meet a script
        // that is present but cannot run.
        ASSERT_NE(nullptr, loaded->GetScript());
        EXPECT_TRUE(loaded->GetScript()->IsInactive());
        // The rest of the object is as stored, and its hooks stay quiet.
        loaded->Update(0.1f);
        loaded->Destroy();
        EXPECT_TRUE(loaded->IsDestroyRequested());
        // The same through a direct call from a script.
        TestObject* direct = NewObject();
        direct->SetScript(name);
        EXPECT_FALSE(direct->RunScript(false));
    }
}

// ---- In the running game.

class GameObjectScriptsInGame : public GameObjectScripts {};

TEST_F(GameObjectScriptsInGame, LayerRunsStartUpdateDestroyAndEndInOrder) {
    auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
    factory->AddLevel("one", [](unsigned) { return Ludora::Testing::MakeBasicLevel("one", 1); });
    Ludora::Testing::GameHarness harness(factory);
    harness.Step();
    // The game's own state came first; this test's folder is the one scripts come from now.
    m_engine.reset();
    ScriptEngineSettings settings;
    settings.scriptsFolder = Core::String(m_folder) + "\\";
    settings.onOutsideFailure = [this](const Core::String& message) { m_outside.push_back(message.ToStd()); };
    m_engine = std::make_unique<ScriptEngine>(std::move(settings));

    // Removal destroys the script right after "OnEnd", so the log is handed to the shared globals.
    WriteScript("layer.lua", std::string(kLoggingScript) + "function OnEnd() _G.layerLog = log .. 'OnEnd;' end");
    // In layer.lua the second OnEnd replaces the one from kLoggingScript, so "OnEnd;" is added
    // just once, in the text handed over.
    TestObject* object = NewObject("layer.lua");
    ASSERT_TRUE(object->RunScript(false));
    harness.GetLevel()->GetLayer("layer0")->AddGameObject(object);
    harness.Step();
    // Destroy only requests removal. The next step takes the object out of the layer and runs
    // OnEnd; m_objects still holds it, so the pointer can be used afterwards.
    object->Destroy();
    harness.Step();
    EXPECT_EQ(nullptr, object->GetScript());
    lua_State* state = m_engine->GetState();
    lua_getglobal(state, "layerLog");
    const std::string log = lua_tostring(state, -1) ? lua_tostring(state, -1) : "<nil>";
    lua_pop(state, 1);
    // Position 0 means that the log begins with this text: nothing came before the constructor,
    // and OnStart ran ahead of the first Update.
    EXPECT_EQ(0u, log.find("Constructor;OnStart;Update(")) << log;
    EXPECT_NE(std::string::npos, log.find(");Destroy;OnEnd;")) << log;
    // ";OnEnd;" has 7 characters, so its first occurrence ends exactly where the log does: OnEnd
    // ran once and nothing ran after it.
    EXPECT_EQ(log.size(), log.find(";OnEnd;") + 7) << log;
    // The harness is a local and ends before TearDown runs, so the test lets go of its objects
    // while the game still exists.
    m_objects.clear();
}

// Hostile "Update" hooks in a running game under the game's bounds: every frame each one ends in a
// script error at its bound and never reaches its last line, while an honest object's hook runs
// every frame and the game steps on.
TEST_F(GameObjectScriptsInGame, HostileUpdateHooksEndEveryFrameAndTheGameGoesOn) {
    auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
    factory->AddLevel("one", [](unsigned) { return Ludora::Testing::MakeBasicLevel("one", 1); });
    Ludora::Testing::GameHarness harness(factory);
    harness.GetGame().SetDrawingEnabled(false);
    harness.Step();
    m_engine.reset();
    // The budget that SetUp uses is not set here, so the hooks run under the bounds that the
    // settings have by default.
    ScriptEngineSettings settings;
    settings.scriptsFolder = Core::String(m_folder) + "\\";
    settings.onOutsideFailure = [this](const Core::String& message) { m_outside.push_back(message.ToStd()); };
    m_engine = std::make_unique<ScriptEngine>(std::move(settings));

    // Each entry exceeds a bound in its own way: an endless loop, steady growth, one huge
    // allocation, long work inside library calls that few Lua instructions show, a pattern with
    // enormous backtracking over text that has no "b", and recursion without end.
    const std::string hostile[] = {
        "while true do end",
        "local t = {} while true do t[#t + 1] = {} end",
        "local s = string.rep('x', 2^30)",
        "while true do local s = string.rep('', 2^31 - 1) end",
        "while true do local s = string.rep('x', 1048576) end",
        "local s = ('a'):rep(40) s:find(('a-'):rep(25) .. 'b')",
        "local function f() return 1 + f() end f()",
    };
    Ludora::Layer* layer = harness.GetLevel()->GetLayer("layer0");
    const int count = static_cast<int>(std::size(hostile));
    for (int i = 0; i < count; ++i) {
        const std::string name = "hostile" + std::to_string(i);
        // The counter rises before the hostile part and the "done" mark is set after it. The
        // counter therefore tells how often the hook began, and the mark whether it ever got past
        // its bound. Both live in the shared globals, where the test can read them from the main
        // state.
        WriteScript(name + ".lua", "function Update() _G." + name + " = (_G." + name + " or 0) + 1 " + hostile[i] +
                                       " _G." + name + "done = true end");
        TestObject* object = NewObject((name + ".lua").c_str());
        ASSERT_TRUE(object->RunScript(false)) << name;
        layer->AddGameObject(object);
    }
    // The yardstick: its count tells how many updates the layer really made.
    WriteScript("honest.lua", "function Update() _G.honest = (_G.honest or 0) + 1 end");
    TestObject* honest = NewObject("honest.lua");
    ASSERT_TRUE(honest->RunScript(false));
    layer->AddGameObject(honest);

    const int frames = harness.GetFrameCount();
    harness.Step(3);
    EXPECT_EQ(frames + 3, harness.GetFrameCount());
    lua_State* state = m_engine->GetState();
    auto global = [state](const std::string& name) {
        lua_getglobal(state, name.c_str());
        // Lua gives no text for a boolean, so a "done" mark that was set reads "?" and is told
        // apart from "nil".
        const std::string text = lua_isnil(state, -1) ? "nil" : lua_tostring(state, -1) ? lua_tostring(state, -1) : "?";
        lua_pop(state, 1);
        return text;
    };
    const std::string updates = global("honest");
    // Without this check the comparisons below could pass with no hook ever having run, as "nil"
    // would equal "nil".
    EXPECT_NE("nil", updates);
    for (int i = 0; i < count; ++i) {
        const std::string name = "hostile" + std::to_string(i);
        // Compared with the honest count and not with a fixed 3, so the test does not depend on
        // updates per step. Equality also shows that a hook that failed in one frame is called
        // again in the next.
        EXPECT_EQ(updates, global(name)) << hostile[i];
        EXPECT_EQ("nil", global(name + "done")) << hostile[i];
    }
    m_objects.clear();
}

}  // namespace

// The game's own script state: made at start-up with the script library and every class, gone at
// shut-down; a refused script from outside goes to the window title and the game runs on.
TEST(GameScriptState, GameCreatesItsScriptStateAndReportsOutsideFailuresInTheTitle) {
    {
        auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
        factory->AddLevel("one", [](unsigned) { return Ludora::Testing::MakeBasicLevel("one", 1); });
        Ludora::Testing::GameHarness harness(factory);
        ScriptEngine* engine = ScriptEngine::GetInstance();
        ASSERT_NE(nullptr, engine);
        lua_State* state = engine->GetState();
        // A creator function and a class metatable stand for the two kinds of registration that
        // scripts depend on.
        lua_getglobal(state, "CreatePoint");
        EXPECT_TRUE(lua_isfunction(state, -1));
        lua_pop(state, 1);
        luaL_getmetatable(state, "GameObject");
        EXPECT_TRUE(lua_istable(state, -1));
        lua_pop(state, 1);

        harness.Step();
        // Declared after the harness and so destroyed before it, while the script state still
        // exists.
        Core::SmartPointer<GameObject> object(LUD_NEW GameObject());
        object->SetScript("../escape.lua");
        EXPECT_FALSE(object->RunScript(false));
        EXPECT_NE(std::string::npos, harness.GetTitle().ToStd().find("escape")) << harness.GetTitle().ToStd();
        harness.Step(2);
        // One step before the refused script and two after it: the failure did not stop the frame
        // loop.
        EXPECT_EQ(3, harness.GetFrameCount());
    }
    // The harness ended with the block above, and the script state has to go with it.
    EXPECT_EQ(nullptr, ScriptEngine::GetInstance());
}
