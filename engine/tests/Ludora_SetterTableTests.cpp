// What each setter of a drawn object keeps: every viewport, sprite, text, camera and particle-system
// setter, from C++ and from scripts, changes what it names and leaves every other property (and what
// the scene draws of it) as the other setters left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "core/Core_Memory.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_ParticleEmitter.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "engine/Ludora_Viewport.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "engine/tests/Ludora_TestFiles.h"
#include "script/Lua_ScriptEngine.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::OneLevelFactory;
using Ludora::Testing::Sheet;

// Nine significant digits are enough to tell any two different floats apart, so comparing the
// texts is as strict as comparing the values. Even -0 and 0 give different texts.
std::string Text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Text(const Math::Color& c) { return Text(c.r) + "," + Text(c.g) + "," + Text(c.b) + "," + Text(c.a); }

std::string Text(const Math::Vector2D& v) { return Text(v.x) + "," + Text(v.y); }

// All sixteen elements go into one text, so a change in any part of the matrix changes the
// reading.
std::string Text(const Math::Matrix4& m) {
    std::string text;
    for (int i = 0; i < 16; ++i) text += Text(m[i]) + " ";
    return text;
}

// One property as a test reads it back, and one setter with the properties it must change.
template <class T>
struct Reading {
    // The name is the key that a setter's list of changes refers to, so it must be unique within a
    // table and spelled the same in both places.
    std::string name;
    // The reader takes a non-const object because some readings first bring the object up to date,
    // as "node" does.
    std::function<std::string(T&)> read;
};

template <class T>
struct Setter {
    // Besides labelling failures, the name is searched by AddDrawnChanges for the setter it stands
    // for, so it has to contain the real method name.
    std::string name;
    std::function<void(T&)> apply;
    // These are the readings that must differ after the call. Every reading not listed must stay
    // the same, so forgetting one here fails the test just as a wrong one does.
    std::set<std::string> changes;
};

// Holds everything needed to check one class: how to make an object, how to prepare it, how to
// read it and which setters to try. A test fills in the lists and calls Check, which creates new
// objects as it goes.
template <class T>
struct SetterTable {
    // Called for every setter under test and for each preparation run, so no setter ever sees an
    // object another one has touched.
    std::function<Core::SmartPointer<T>()> make;
    // Together they give every property a value of its own, none of them the default.
    std::vector<Setter<T>> prepare;
    // Brings what the scene draws up to date (the render state of a frame).
    std::function<void(T&)> settle = [](T&) {};
    std::vector<Reading<T>> readings;
    std::vector<Setter<T>> setters;

    // The object is settled first so that drawn values are current, then read in the order of the
    // readings. Position i of the result therefore belongs to readings[i], which the comparisons
    // depend on.
    std::vector<std::string> ReadAll(T& object) const {
        settle(object);
        std::vector<std::string> values;
        for (const Reading<T>& r : readings) values.push_back(r.read(object));
        return values;
    }

    std::size_t IndexOf(const std::string& name) const {
        for (std::size_t i = 0; i < readings.size(); ++i)
            if (readings[i].name == name) return i;
        // An unknown name is reported as a failure but does not stop the test; returning 0 gives
        // the caller an index it can go on with.
        ADD_FAILURE() << "no reading named " << name;
        return 0;
    }

    // The preparing setters one after another, in order and in reverse: what each one set still
    // reads the same once every later one ran (unless a later one sets it too).
    void CheckPreparedValuesHold(bool reversed) const {
        // A copy is taken so that reversing the steps leaves the table's own order alone. Running
        // both directions means each pair of preparing setters is tried both ways round.
        std::vector<Setter<T>> steps = prepare;
        if (reversed) std::reverse(steps.begin(), steps.end());
        Core::SmartPointer<T> object = make();
        std::vector<std::vector<std::string>> after;
        for (const Setter<T>& step : steps) {
            step.apply(*object);
            // A full snapshot is kept after each step, so a value can be compared with what it was
            // straight after its own setter ran.
            after.push_back(ReadAll(*object));
        }
        const std::vector<std::string> last = ReadAll(*object);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            for (const std::string& name : steps[i].changes) {
                bool setAgain = false;
                // A property that a later step also sets is skipped for the earlier one. For a
                // sprite, the animation setter and the later frame setter both change "frame", so
                // in normal order only the frame setter's value is checked at the end.
                for (std::size_t j = i + 1; j < steps.size(); ++j) setAgain = setAgain || steps[j].changes.count(name);
                if (setAgain) continue;
                const std::size_t at = IndexOf(name);
                // Both sides are readings of the same object, taken after step i and after the
                // last step. A difference means a later setter disturbed a value it does not list.
                EXPECT_EQ(last[at], after[i][at]) << name << " set by " << steps[i].name << " was changed by a later setter"
                                                  << (reversed ? " (in reverse order)" : "");
            }
        }
    }

    // Each setter on its own object, after every property was set: what it names changes, the rest
    // reads as before.
    void Check() const {
        // The names are checked before anything runs. A misspelled change would otherwise match no
        // reading and the effect it describes would go unchecked; the ASSERT leaves Check at the
        // first such name.
        std::set<std::string> names;
        for (const Reading<T>& r : readings) names.insert(r.name);
        for (const std::vector<Setter<T>>* list : {&prepare, &setters})
            for (const Setter<T>& s : *list)
                for (const std::string& changed : s.changes) ASSERT_TRUE(names.count(changed)) << s.name << ": " << changed;
        // The prepared state is checked before the setters are, because every comparison below
        // starts from it.
        CheckPreparedValuesHold(false);
        CheckPreparedValuesHold(true);
        for (const Setter<T>& s : setters) {
            SCOPED_TRACE(s.name);
            Core::SmartPointer<T> object = make();
            // Preparing gives every property a value of its own, so a setter that put some other
            // property back to its default would be caught. On a fresh object that same reset
            // would not show.
            for (const Setter<T>& step : prepare) step.apply(*object);
            const std::vector<std::string> before = ReadAll(*object);
            s.apply(*object);
            const std::vector<std::string> after = ReadAll(*object);
            for (std::size_t i = 0; i < readings.size(); ++i) {
                // A listed property must really change, so the value a setter row uses has to
                // differ from the one in prepare. Two equal values would fail here even if the
                // setter works.
                if (s.changes.count(readings[i].name))
                    EXPECT_NE(after[i], before[i]) << readings[i].name << " did not take the setter's value";
                else
                    EXPECT_EQ(after[i], before[i]) << readings[i].name << " was changed by " << s.name;
            }
        }
    }
};

// A running game with one level, whose script state holds every class; its viewport 0 draws
// through the level's camera.
struct SetterFixture {
    // As scripts need a running game, one step is taken before the state is fetched. No further
    // step follows, so nothing moves on by itself between two readings.
    SetterFixture() : harness(OneLevelFactory("setters")) {
        harness.Step();
        L = ScriptEngine::GetInstance()->GetState();
    }
    // Runs a chunk with the object as the global "o" (and the second camera as "other").
    void Run(Core::Object& object, const std::string& chunk) {
        // Both globals are set again on every call, so a chunk always works on the object being
        // tested and not on one from an earlier setter.
        object.PushToLua(L);
        lua_setglobal(L, "o");
        otherCamera->PushToLua(L);
        lua_setglobal(L, "other");
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            // A failing chunk is recorded and its error value popped, and the test goes on. The
            // setter's properties will then usually fail as unchanged too, so read this message
            // first.
            ADD_FAILURE() << chunk << ": " << (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
            lua_pop(L, 1);
        }
    }
    template <class T>
    std::function<void(T&)> Script(const std::string& chunk) {
        // The returned function keeps a pointer to this fixture and its own copy of the chunk, so
        // the fixture must outlive every table that uses it. The type cannot be deduced from the
        // text and is given at the call, as in f.Script<V>(...).
        return [this, chunk](T& object) { Run(object, chunk); };
    }
    // Two animations "a" (4 frames) and "b" (2 frames).
    Core::SmartPointer<Ludora::Sprite> MakeSprite() const {
        // The grid sizes match the frame times: 2 by 2 for four frames and 2 by 1 for two. Both
        // animations use the same sheet, which is why changing the animation leaves the name of
        // the picture unchanged.
        Ludora::SpriteAnimationPtr a(LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), 2, 2, {0.1f, 0.1f, 0.1f, 0.1f}));
        Ludora::SpriteAnimationPtr b(LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), 2, 1, {0.5f, 0.25f}));
        a->SetName("a");
        b->SetName("b");
        return Core::SmartPointer<Ludora::Sprite>(LUD_NEW Ludora::Sprite({a, b}));
    }

    // Declared first and so destroyed last: the sheet and the cameras are let go while the game
    // still exists.
    GameHarness harness;
    lua_State* L = nullptr;
    const Sheet sheet{64, 32};
    // Two cameras are needed so that a setter can replace one known camera with another, and the
    // reading can tell which one is set.
    Core::SmartPointer<Ludora::Camera> camera{LUD_NEW Ludora::Camera(50.0f)};
    Core::SmartPointer<Ludora::Camera> otherCamera{LUD_NEW Ludora::Camera(60.0f)};
};

std::string CameraName(const SetterFixture& f, const Ludora::Camera* camera) {
    // Compares by address, so the reading shows which camera is set and not just that there is
    // one. A camera that is neither of the two reads as "another", and null as "none".
    return camera == f.camera.Get() ? "first" : camera == f.otherCamera.Get() ? "second" : camera ? "another" : "none";
}

// ---- Viewports

SetterTable<Ludora::Viewport> ViewportTable(SetterFixture& f) {
    using V = Ludora::Viewport;
    // Builds the part that the C++ and the script test share; each test then adds its own setters.
    // The functions keep a reference to f, so the table must not outlive the fixture.
    SetterTable<V> table;
    // The starting rectangle shares no value with the prepared (11, 12, 300, 200), so each part of
    // Set is seen to take effect.
    table.make = [] { return Core::SmartPointer<V>(LUD_NEW V(0, 0, 800, 600)); };
    table.prepare = {
        {"Set", [](V& v) { v.Set(11, 12, 300, 200); }, {"x", "y", "width", "height", "position"}},
        {"SetClearColor", [](V& v) { v.SetClearColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f)); }, {"clear colour"}},
        {"SetBackground", [](V& v) { v.SetBackground("one.png"); }, {"background", "picture"}},
        {"SetName", [](V& v) { v.SetName("first"); }, {"name"}},
        {"SetCamera", [&f](V& v) { v.SetCamera(f.camera.Get()); }, {"camera"}},
    };
    // Width, height and clear colour are read both from the object and from the viewport it wraps,
    // for example "300/300". A setter that updated only one of the two shows up as soon as another
    // one brings them together. No setter lists "owner value", so it must never change.
    table.readings = {
        {"x", [](V& v) { return std::to_string(v.GetViewport()->GetX()); }},
        {"y", [](V& v) { return std::to_string(v.GetViewport()->GetY()); }},
        {"width", [](V& v) { return std::to_string(v.GetWidth()) + "/" + std::to_string(v.GetViewport()->GetWidth()); }},
        {"height", [](V& v) { return std::to_string(v.GetHeight()) + "/" + std::to_string(v.GetViewport()->GetHeight()); }},
        {"position", [](V& v) { return Text(Math::Vector2D(v.GetPosition().x, v.GetPosition().y)); }},
        {"clear colour", [](V& v) { return Text(v.GetClearColor()) + "/" + Text(v.GetViewport()->GetClearColor()); }},
        {"background", [](V& v) { return std::string(v.GetBackground().c_str()); }},
        {"picture", [](V& v) {
             // The loaded picture is read separately from the background name, because the name
             // alone would not show whether the texture was replaced. Without a texture it reads
             // "none".
             const Renderer::TexturePtr& picture = v.GetViewport()->GetBackground();
             return picture ? std::string(picture->GetFileName().c_str()) : std::string("none");
         }},
        {"name", [](V& v) { return std::string(v.GetName().c_str()); }},
        {"camera", [&f](V& v) { return CameraName(f, v.GetCamera()); }},
        {"owner value", [](V& v) { return std::to_string(v.GetViewport()->GetValue()); }},
    };
    return table;
}

// Checks the viewport's C++ setters, each with values unlike the prepared ones, such as 320 by 240
// after 300 by 200.
TEST(SetterTableTest, EachViewportSetterKeepsTheOtherProperties) {
    SetterFixture f;
    SetterTable<Ludora::Viewport> table = ViewportTable(f);
    using V = Ludora::Viewport;
    table.setters = {
        {"Set", [](V& v) { v.Set(21, 22, 320, 240); }, {"x", "y", "width", "height", "position"}},
        {"SetClearColor", [](V& v) { v.SetClearColor(Math::Color(0.5f, 0.6f, 0.7f, 0.8f)); }, {"clear colour"}},
        {"SetBackground", [](V& v) { v.SetBackground("two.png"); }, {"background", "picture"}},
        {"SetName", [](V& v) { v.SetName("second"); }, {"name"}},
        {"SetCamera", [&f](V& v) { v.SetCamera(f.otherCamera.Get()); }, {"camera"}},
    };
    table.Check();
}

// Scripts have setters for a single side or axis, which the C++ list above does not include. Each
// must leave its neighbour alone: from (11, 12), SetPositionX(21) has to give (21, 12), changing
// "x" and "position" but not "y".
TEST(SetterTableTest, EachViewportScriptSetterKeepsTheOtherProperties) {
    SetterFixture f;
    SetterTable<Ludora::Viewport> table = ViewportTable(f);
    using V = Ludora::Viewport;
    table.setters = {
        {"Set", f.Script<V>("o:Set(21, 22, 320, 240)"), {"x", "y", "width", "height", "position"}},
        {"SetWidth", f.Script<V>("o:SetWidth(320)"), {"width"}},
        {"SetHeight", f.Script<V>("o:SetHeight(240)"), {"height"}},
        {"SetPosition", f.Script<V>("o:SetPosition(21, 22)"), {"x", "y", "position"}},
        {"SetPosition of a table", f.Script<V>("o:SetPosition({X = 21, Y = 22})"), {"x", "y", "position"}},
        {"SetPositionX", f.Script<V>("o:SetPositionX(21)"), {"x", "position"}},
        {"SetPositionY", f.Script<V>("o:SetPositionY(22)"), {"y", "position"}},
        {"SetClearColor", f.Script<V>("o:SetClearColor({R = 0.5, G = 0.6, B = 0.7, A = 0.8})"), {"clear colour"}},
        {"SetCamera", f.Script<V>("o:SetCamera(other)"), {"camera"}},
        {"SetName", f.Script<V>("o:SetName('second')"), {"name"}},
        {"SetBackground", f.Script<V>("o:SetBackground('two.png')"), {"background", "picture"}},
    };
    table.Check();
}

// ---- What every drawn game object shares

const std::set<std::string> kColour = {"red", "green", "blue", "alpha"};

template <class T>
void AddGameObjectProperties(SetterTable<T>& table) {
    // Appends the shared readings to those of the class. Their position does not matter, because
    // values are matched to readings by index and looked up by name.
    table.readings.insert(
        table.readings.end(),
        {
            {"name", [](T& o) { return std::string(o.GetName().c_str()); }},
            {"x", [](T& o) { return Text(o.GetPositionX()); }},
            {"y", [](T& o) { return Text(o.GetPositionY()); }},
            {"rotation", [](T& o) { return Text(o.GetRotationAngle()); }},
            {"scale", [](T& o) { return Text(o.GetScale()); }},
            {"centre", [](T& o) { return Text(Math::Vector2D(o.GetCenter().x, o.GetCenter().y)); }},
            {"z order", [](T& o) { return Text(o.GetZOrder()); }},
            {"opacity", [](T& o) { return Text(o.GetOpacity()); }},
            {"red", [](T& o) { return Text(o.GetModulationColor().r); }},
            {"green", [](T& o) { return Text(o.GetModulationColor().g); }},
            {"blue", [](T& o) { return Text(o.GetModulationColor().b); }},
            {"alpha", [](T& o) { return Text(o.GetModulationColor().a); }},
            {"visible", [](T& o) { return std::string(o.GetVisible() ? "yes" : "no"); }},
            {"life time", [](T& o) { return Text(o.GetLifeTime()); }},
            // What the scene places: the node's transformation, made again from every placement value.
            {"node", [](T& o) {
                 // The matrix is rebuilt inside the reading, so it always reflects the current
                 // placement values, whatever the table's settle function does. That is why each
                 // placement setter must also list "node".
                 o.UpdateNodeMatrix();
                 return Text(o.GetNode()->GetTransformation());
             }},
        });
    // Prepares every shared property with a value unlike the one the setters use later, for
    // example position (3, 4) against (5, 6) and hidden against visible.
    const std::vector<Setter<T>> own = {
        {"SetName", [](T& o) { o.SetName("first"); }, {"name"}},
        {"SetPosition", [](T& o) { o.SetPosition(3.0f, 4.0f); }, {"x", "y", "node"}},
        {"SetRotationAngle", [](T& o) { o.SetRotationAngle(10.0f); }, {"rotation", "node"}},
        {"SetScale", [](T& o) { o.SetScale(2.0f, 3.0f); }, {"scale", "node"}},
        {"SetCenter", [](T& o) { o.SetCenter(Math::Point2D(1.0f, 2.0f)); }, {"centre", "node"}},
        {"SetZOrder", [](T& o) { o.SetZOrder(0.5f); }, {"z order", "node"}},
        {"SetOpacity", [](T& o) { o.SetOpacity(0.75f); }, {"opacity"}},
        {"SetModulationColor", [](T& o) { o.SetModulationColor(Math::Color(0.1f, 0.2f, 0.3f, 0.9f)); }, kColour},
        {"SetVisible", [](T& o) { o.SetVisible(false); }, {"visible"}},
        {"SetLifeTime", [](T& o) { o.SetLifeTime(9.0f); }, {"life time"}},
    };
    // Inserted at the front, so the shared setters run before those of the class in normal order
    // and after them in the reversed run.
    table.prepare.insert(table.prepare.begin(), own.begin(), own.end());
}

template <class T>
std::vector<Setter<T>> GameObjectSetters() {
    // These rows are for the C++ side and suit any of the drawn classes. Every value differs from
    // the one in AddGameObjectProperties, since Check demands a visible change.
    return {
        {"SetName", [](T& o) { o.SetName("second"); }, {"name"}},
        {"SetPosition", [](T& o) { o.SetPosition(5.0f, 6.0f); }, {"x", "y", "node"}},
        {"SetPositionX", [](T& o) { o.SetPositionX(5.0f); }, {"x", "node"}},
        {"SetPositionY", [](T& o) { o.SetPositionY(6.0f); }, {"y", "node"}},
        {"SetRotationAngle", [](T& o) { o.SetRotationAngle(30.0f); }, {"rotation", "node"}},
        {"SetScale", [](T& o) { o.SetScale(4.0f, 5.0f); }, {"scale", "node"}},
        {"SetCenter", [](T& o) { o.SetCenter(Math::Point2D(-1.0f, -2.0f)); }, {"centre", "node"}},
        {"SetZOrder", [](T& o) { o.SetZOrder(0.25f); }, {"z order", "node"}},
        {"SetOpacity", [](T& o) { o.SetOpacity(0.5f); }, {"opacity"}},
        {"SetModulationColor", [](T& o) { o.SetModulationColor(Math::Color(0.4f, 0.5f, 0.6f, 0.7f)); }, kColour},
        {"SetVisible", [](T& o) { o.SetVisible(true); }, {"visible"}},
        {"SetLifeTime", [](T& o) { o.SetLifeTime(4.0f); }, {"life time"}},
    };
}

template <class T>
std::vector<Setter<T>> GameObjectScriptSetters(SetterFixture& f) {
    // The script side offers more than the C++ rows: positions as a table, and setters for one
    // axis or one colour channel. From the prepared scale (2, 3), SetScaleX(4) must give (4, 3).
    // The rows use the same values as the C++ ones, so both reach the same results.
    return {
        {"script SetName", f.Script<T>("o:SetName('second')"), {"name"}},
        {"script SetPosition", f.Script<T>("o:SetPosition(5, 6)"), {"x", "y", "node"}},
        {"script SetPosition of a table", f.Script<T>("o:SetPosition({X = 5, Y = 6})"), {"x", "y", "node"}},
        {"script SetPositionX", f.Script<T>("o:SetPositionX(5)"), {"x", "node"}},
        {"script SetPositionY", f.Script<T>("o:SetPositionY(6)"), {"y", "node"}},
        {"script SetRotationAngle", f.Script<T>("o:SetRotationAngle(30)"), {"rotation", "node"}},
        {"script SetScale", f.Script<T>("o:SetScale(4, 5)"), {"scale", "node"}},
        {"script SetScaleX", f.Script<T>("o:SetScaleX(4)"), {"scale", "node"}},
        {"script SetScaleY", f.Script<T>("o:SetScaleY(5)"), {"scale", "node"}},
        {"script SetCenter", f.Script<T>("o:SetCenter({X = -1, Y = -2})"), {"centre", "node"}},
        {"script SetCenterX", f.Script<T>("o:SetCenterX(-1)"), {"centre", "node"}},
        {"script SetCenterY", f.Script<T>("o:SetCenterY(-2)"), {"centre", "node"}},
        {"script SetZOrder", f.Script<T>("o:SetZOrder(0.25)"), {"z order", "node"}},
        {"script SetOpacity", f.Script<T>("o:SetOpacity(0.5)"), {"opacity"}},
        {"script SetModulationColor", f.Script<T>("o:SetModulationColor({R = 0.4, G = 0.5, B = 0.6, A = 0.7})"),
         kColour},
        {"script SetModulationR", f.Script<T>("o:SetModulationR(0.4)"), {"red"}},
        {"script SetModulationG", f.Script<T>("o:SetModulationG(0.5)"), {"green"}},
        {"script SetModulationB", f.Script<T>("o:SetModulationB(0.6)"), {"blue"}},
        {"script SetVisible", f.Script<T>("o:SetVisible(true)"), {"visible"}},
        {"script SetLifeTime", f.Script<T>("o:SetLifeTime(4)"), {"life time"}},
    };
}

template <class T>
void AddSetters(std::vector<Setter<T>>& to, const std::vector<Setter<T>>& more) {
    // The two lists must be different vectors, because a vector may not insert a range of its own
    // elements.
    to.insert(to.end(), more.begin(), more.end());
}

// A setter that C++ and scripts reach alike: one row gives its C++ entry and its script one (named
// "script ..."), which change the same properties.
template <class T>
struct Both {
    // The plain method name; ScriptSetters puts "script " in front of it so that failures show
    // which side went wrong.
    std::string name;
    std::function<void(T&)> cpp;
    // The Lua text calls the same method on the global "o". It should set the same value as the
    // C++ function, as both entries share one list of changes.
    std::string chunk;
    std::set<std::string> changes;
};

template <class T>
std::vector<Setter<T>> CppSetters(const std::vector<Both<T>>& rows) {
    std::vector<Setter<T>> setters;
    // Takes only the C++ half of each row; the chunk is left for ScriptSetters.
    for (const Both<T>& row : rows) setters.push_back({row.name, row.cpp, row.changes});
    return setters;
}

template <class T>
std::vector<Setter<T>> ScriptSetters(SetterFixture& f, const std::vector<Both<T>>& rows) {
    std::vector<Setter<T>> setters;
    // The prefix is added in front and leaves the method name whole, so AddDrawnChanges still
    // finds it. The entries refer to the fixture, which has to stay alive while they are used.
    for (const Both<T>& row : rows) setters.push_back({"script " + row.name, f.Script<T>(row.chunk), row.changes});
    return setters;
}

// What the scene draws of the object follows its opacity and its modulation colour: every setter of
// those (from C++ or scripts, whole or one channel) changes the drawn ones too.
template <class T>
void AddDrawnChanges(SetterTable<T>& table) {
    // Edits both lists in place, so it must run after the last setter was added; rows added later
    // would miss the drawn changes. The table also needs the readings "drawn opacity" and "drawn
    // colour", or Check stops at an unknown name.
    for (std::vector<Setter<T>>* list : {&table.prepare, &table.setters}) {
        for (Setter<T>& s : *list) {
            // Searching for part of the name covers "script SetOpacity" and the channel setters
            // such as "script SetModulationR" without listing them. Setters of opacity are not
            // marked as changing the drawn colour, nor the other way round.
            if (s.name.find("SetOpacity") != std::string::npos) s.changes.insert("drawn opacity");
            if (s.name.find("SetModulation") != std::string::npos) s.changes.insert("drawn colour");
        }
    }
}

// ---- Sprites

// The sprite's own properties as both kinds of setter are checked against, with what every game
// object has.
SetterTable<Ludora::Sprite> SpriteTable(SetterFixture& f) {
    using S = Ludora::Sprite;
    // Gives the sprite's preparation and readings to both sprite tests; what only one of them
    // needs is added there.
    SetterTable<S> table;
    table.make = [&f] { return f.MakeSprite(); };
    // Leaves the sprite on animation "b" at frame 1, playing and not looping. Frame 1 exists in
    // both animations (4 and 2 frames), so the frame setter works in either order. Choosing an
    // animation lists "frame" as well, because it also resets the frame.
    table.prepare = {
        {"SetCurrentAnimationIndex", [](S& s) { s.SetCurrentAnimationIndex(1, true); }, {"animation", "frame"}},
        {"SetCurrentFrameIndex", [](S& s) { s.SetCurrentFrameIndex(1, true); }, {"frame"}},
        {"SetLoop", [](S& s) { s.SetLoop(false); }, {"loop"}},
        {"SetAnimationSpeed", [](S& s) { s.SetAnimationSpeed(2.0f); }, {"speed"}},
        {"Play", [](S& s) { s.Play(true); }, {"playing"}},
        {"SetFlipHorizontal", [](S& s) { s.SetFlipHorizontal(true); }, {"flip horizontal"}},
        {"SetFlipVertical", [](S& s) { s.SetFlipVertical(true); }, {"flip vertical"}},
        {"SetHUDObject", [](S& s) { s.SetHUDObject(true); }, {"hud"}},
        {"SetCollisionActorIndex", [](S& s) { s.SetCollisionActorIndex(3); }, {"collision actor"}},
        {"SetCollisionDataColor", [](S& s) { s.SetCollisionDataColor(Math::Color(0.9f, 0.8f, 0.7f, 0.6f)); },
         {"collision data colour"}},
        {"SetBoundingRectangleColor", [](S& s) { s.SetBoundingRectangleColor(Math::Color(0.6f, 0.5f, 0.4f, 0.3f)); },
         {"bounding rectangle colour"}},
        {"SetVisibleCollisionData", [](S& s) { s.SetVisibleCollisionData(true); }, {"collision data shown"}},
        {"SetVisibleBoundingRectangle", [](S& s) { s.SetVisibleBoundingRectangle(true); }, {"bounding rectangle shown"}},
    };
    // What the scene sprite draws follows the object's opacity and colour at each frame's render state.
    table.settle = [](S& s) { s.ApplyRenderState(0.0f); };
    // "playing" joins two flags into one text, so pausing counts as a change whichever of the two
    // it touches: "yes" may become "yes paused" or "no".
    table.readings = {
        {"animation", [](S& s) { return std::to_string(s.GetCurrentAnimationIndex()); }},
        {"frame", [](S& s) { return std::to_string(s.GetCurrentFrameIndex()); }},
        {"loop", [](S& s) { return std::string(s.GetLoop() ? "yes" : "no"); }},
        {"speed", [](S& s) { return Text(s.GetAnimationSpeed()); }},
        {"playing", [](S& s) { return std::string(s.IsPlaying() ? "yes" : "no") + (s.IsPaused() ? " paused" : ""); }},
        {"flip horizontal", [](S& s) { return std::string(s.GetFlipHorizontal() ? "yes" : "no"); }},
        {"flip vertical", [](S& s) { return std::string(s.GetFlipVertical() ? "yes" : "no"); }},
        {"hud", [](S& s) { return std::string(s.IsHUDObject() ? "yes" : "no"); }},
        {"collision actor", [](S& s) { return std::to_string(s.GetCollisionActorIndex()); }},
        {"collision data colour", [](S& s) { return Text(s.GetCollisionDataColor()); }},
        {"bounding rectangle colour", [](S& s) { return Text(s.GetBoundingRectangleColor()); }},
        {"collision data shown", [](S& s) { return std::string(s.GetVisibleCollisionData() ? "yes" : "no"); }},
        {"bounding rectangle shown", [](S& s) { return std::string(s.GetVisibleBoundingRectangle() ? "yes" : "no"); }},
    };
    // Called after the sprite's own lists were assigned, because assigning them afterwards would
    // throw away the shared entries.
    AddGameObjectProperties(table);
    return table;
}

std::vector<Both<Ludora::Sprite>> SpriteSetters() {
    using S = Ludora::Sprite;
    // Each row undoes or replaces a prepared value: flags go from true to false or back, and the
    // animation goes from "b" at index 1 to "a" at index 0. Choosing by index and choosing by name
    // must have the same effect.
    return {
        {"SetCurrentAnimationIndex", [](S& s) { s.SetCurrentAnimationIndex(0, true); },
         "o:SetCurrentAnimationIndex(0, true)", {"animation", "frame"}},
        {"SetCurrentAnimationName", [](S& s) { s.SetCurrentAnimationName("a", true); },
         "o:SetCurrentAnimationName('a', true)", {"animation", "frame"}},
        {"SetCurrentFrameIndex", [](S& s) { s.SetCurrentFrameIndex(0, true); }, "o:SetCurrentFrameIndex(0, true)",
         {"frame"}},
        {"SetLoop", [](S& s) { s.SetLoop(true); }, "o:SetLoop(true)", {"loop"}},
        {"SetAnimationSpeed", [](S& s) { s.SetAnimationSpeed(3.0f); }, "o:SetAnimationSpeed(3)", {"speed"}},
        {"Pause", [](S& s) { s.Pause(); }, "o:Pause()", {"playing"}},
        {"SetFlipHorizontal", [](S& s) { s.SetFlipHorizontal(false); }, "o:SetFlipHorizontal(false)",
         {"flip horizontal"}},
        {"SetFlipVertical", [](S& s) { s.SetFlipVertical(false); }, "o:SetFlipVertical(false)", {"flip vertical"}},
        {"SetHUDObject", [](S& s) { s.SetHUDObject(false); }, "o:SetHUDObject(false)", {"hud"}},
        {"SetCollisionActorIndex", [](S& s) { s.SetCollisionActorIndex(5); }, "o:SetCollisionActorIndex(5)",
         {"collision actor"}},
        {"SetCollisionDataColor", [](S& s) { s.SetCollisionDataColor(Math::Color(0.1f, 0.1f, 0.1f, 0.1f)); },
         "o:SetCollisionDataColor({R = 0.1, G = 0.1, B = 0.1, A = 0.1})", {"collision data colour"}},
        {"SetBoundingRectangleColor", [](S& s) { s.SetBoundingRectangleColor(Math::Color(0.2f, 0.2f, 0.2f, 0.2f)); },
         "o:SetBoundingRectangleColor({R = 0.2, G = 0.2, B = 0.2, A = 0.2})", {"bounding rectangle colour"}},
        {"SetVisibleCollisionData", [](S& s) { s.SetVisibleCollisionData(false); }, "o:SetVisibleCollisionData(false)",
         {"collision data shown"}},
        {"SetVisibleBoundingRectangle", [](S& s) { s.SetVisibleBoundingRectangle(false); },
         "o:SetVisibleBoundingRectangle(false)", {"bounding rectangle shown"}},
    };
}

// The C++ test looks deeper than the script one: besides the object's own values it reads what the
// engine sprite will draw, after the render state has been applied.
TEST(SetterTableTest, EachSpriteSetterKeepsTheOtherProperties) {
    SetterFixture f;
    using S = Ludora::Sprite;
    SetterTable<S> table = SpriteTable(f);
    // From C++ the animation reads by its name too, and what the scene sprite draws is read beside.
    table.readings[table.IndexOf("animation")].read = [](S& s) {
        return std::to_string(s.GetCurrentAnimationIndex()) + " " + s.GetCurrentAnimationName().c_str();
    };
    table.readings.insert(
        table.readings.end(),
        {
            {"drawn opacity", [](S& s) { return Text(s.GetEngineSprite()->GetOpacity()); }},
            {"drawn colour", [](S& s) { return Text(s.GetEngineSprite()->GetModulationColor()); }},
            {"picture", [](S& s) {
                 // The animation or its texture may be missing, and each step is checked before
                 // the next, giving "none". No setter lists this reading: both animations come
                 // from one sheet, so even changing the animation must keep it.
                 const Engine::SpriteAnimationPtr animation = s.GetEngineSprite()->GetCurrentAnimation();
                 const Renderer::TexturePtr picture = animation ? animation->GetTexture() : Renderer::TexturePtr();
                 return picture ? std::string(picture->GetFileName().c_str()) : std::string("none");
             }},
        });
    table.setters = CppSetters(SpriteSetters());
    AddSetters(table.setters, GameObjectSetters<S>());
    // Has to follow both lists of setters, since it marks the rows already present in the table.
    AddDrawnChanges(table);
    table.Check();
}

// Runs the same sprite rows through Lua, with the shared script setters added. This table has no
// drawn readings, so AddDrawnChanges is not called; its extra names would be rejected by Check.
TEST(SetterTableTest, EachSpriteScriptSetterKeepsTheOtherProperties) {
    SetterFixture f;
    SetterTable<Ludora::Sprite> table = SpriteTable(f);
    table.setters = ScriptSetters(f, SpriteSetters());
    AddSetters(table.setters, GameObjectScriptSetters<Ludora::Sprite>(f));
    table.Check();
}

// ---- Texts

TEST(SetterTableTest, EachTextSetterKeepsTheOtherProperties) {
    SetterFixture f;
    using T = Ludora::Text;
    // Texts use a single table for C++ and script setters together; the prefix in the names keeps
    // the two apart in failures.
    SetterTable<T> table;
    // The words differ at each stage, from "first words" through "set words" to "other words", so
    // a text that was not taken shows at each point.
    table.make = [] { return Core::SmartPointer<T>(LUD_NEW T("first words", "font")); };
    table.prepare = {
        {"SetText", [](T& t) { t.SetText("set words"); }, {"text"}},
        {"SetHUDObject", [](T& t) { t.SetHUDObject(true); }, {"hud"}},
    };
    // The text node takes over opacity and colour when the render state is applied, so this has to
    // happen before the drawn values are read.
    table.settle = [](T& t) { t.ApplyRenderState(0.0f); };
    table.readings = {
        {"text", [](T& t) { return std::string(t.GetText().c_str()); }},
        {"hud", [](T& t) { return std::string(t.IsHUDObject() ? "yes" : "no"); }},
        {"font", [](T& t) {
             // No setter lists the font, so whatever it reads at first must hold throughout. A
             // node without a font reads "none" instead of following a null pointer.
             const Engine::BitmapFontPtr& font = t.GetTextNode()->GetFont();
             return font ? std::string(font->GetName().c_str()) : std::string("none");
         }},
        {"drawn colour", [](T& t) { return Text(t.GetTextNode()->GetColor()); }},
        {"drawn opacity", [](T& t) { return Text(t.GetTextNode()->GetOpacity()); }},
    };
    AddGameObjectProperties(table);
    const std::vector<Both<T>> own = {
        {"SetText", [](T& t) { t.SetText("other words"); }, "o:SetText('other words')", {"text"}},
        {"SetHUDObject", [](T& t) { t.SetHUDObject(false); }, "o:SetHUDObject(false)", {"hud"}},
    };
    table.setters = CppSetters(own);
    AddSetters(table.setters, ScriptSetters(f, own));
    AddSetters(table.setters, GameObjectSetters<T>());
    AddSetters(table.setters, GameObjectScriptSetters<T>(f));
    // Called once all four groups of setters are in, so the C++ and the script rows both get their
    // drawn changes.
    AddDrawnChanges(table);
    table.Check();
}

// ---- Cameras

TEST(SetterTableTest, EachCameraSetterKeepsTheOtherProperties) {
    SetterFixture f;
    using C = Ludora::Camera;
    SetterTable<C> table;
    table.make = [] { return Core::SmartPointer<C>(LUD_NEW C(45.0f)); };
    // The camera's only own property goes from 45 at creation to 70 here and to 30 in the setter
    // rows, so each stage can be told from the others.
    table.prepare = {{"SetFOV", [](C& c) { c.SetFOV(70.0f); }, {"field of view", "drawn field of view"}}};
    table.readings = {
        {"field of view", [](C& c) { return Text(c.GetFOV()); }},
        {"drawn field of view", [](C& c) {
             // Near and far are part of the same text as the node's field of view, so any setter
             // that is not meant to touch the projection is caught if it changes one of them.
             const Engine::CameraPtr& node = c.GetCameraNode();
             return Text(node->GetFOV()) + " " + Text(node->GetNear()) + " " + Text(node->GetFar());
         }},
    };
    AddGameObjectProperties(table);
    const std::vector<Both<C>> own = {
        {"SetFOV", [](C& c) { c.SetFOV(30.0f); }, "o:SetFOV(30)", {"field of view", "drawn field of view"}},
    };
    // The shared setters are added without AddDrawnChanges, because this table reads no drawn
    // opacity or colour. Placement, colour and visibility of a camera are still checked like those
    // of any other game object.
    table.setters = CppSetters(own);
    AddSetters(table.setters, ScriptSetters(f, own));
    AddSetters(table.setters, GameObjectSetters<C>());
    AddSetters(table.setters, GameObjectScriptSetters<C>(f));
    table.Check();
}

// ---- Particle systems

TEST(SetterTableTest, EachParticleSystemSetterKeepsTheOtherProperties) {
    SetterFixture f;
    using P = Ludora::ParticleSystem;
    // The emitters belong to the test and are captured by reference below, so they must be
    // declared before the table and outlive the check.
    Core::SmartPointer<Ludora::ParticleEmitter> firstEmitter(LUD_NEW Ludora::PointEmitter(Math::Point2D(1, 1), 0, 90));
    Core::SmartPointer<Ludora::ParticleEmitter> secondEmitter(LUD_NEW Ludora::PointEmitter(Math::Point2D(2, 2), 0, 90));
    SetterTable<P> table;
    table.make = [] { return Core::SmartPointer<P>(LUD_NEW P("particle.png", 8, 64.0f, Math::Vector2D(0, -1))); };
    // Starting colours are prepared as c1 to c2 and ending colours as c2 to c1. As the two ranges
    // differ, a setter that wrote to the wrong one, or swapped the two ends, would change a
    // reading.
    const Math::Color c1(0.1f, 0.2f, 0.3f, 0.4f), c2(0.5f, 0.6f, 0.7f, 0.8f);
    // The ranges have different lower and upper ends, such as 3 and 4 for the emission rate, so
    // both ends have to be kept. The particles' life time is a range of its own and is not the
    // object's life time that AddGameObjectProperties adds.
    table.prepare = {
        {"SetSrcBlendFactor", [](P& p) { p.SetSrcBlendFactor(2); }, {"source blend"}},
        {"SetDstBlendFactor", [](P& p) { p.SetDstBlendFactor(3); }, {"destination blend"}},
        {"SetHUDObject", [](P& p) { p.SetHUDObject(true); }, {"hud"}},
        {"SetUseLocalCoordinates", [](P& p) { p.SetUseLocalCoordinates(false); }, {"local coordinates"}},
        {"SetGravity", [](P& p) { p.SetGravity(Math::Vector2D(1.0f, -2.0f)); }, {"gravity"}},
        {"SetEmissionRate", [](P& p) { p.SetEmissionRate(3.0f, 4.0f); }, {"emission rate"}},
        {"SetRecycleParticles", [](P& p) { p.SetRecycleParticles(false); }, {"recycle"}},
        {"SetDestroyIfNotRecycling", [](P& p) { p.SetDestroyIfNotRecycling(true); }, {"destroy"}},
        {"SetParticleStartingColor", [=](P& p) { p.SetParticleStartingColor(c1, c2); }, {"starting colour"}},
        {"SetParticleEndingColor", [=](P& p) { p.SetParticleEndingColor(c2, c1); }, {"ending colour"}},
        {"SetParticleLifeTime", [](P& p) { p.SetParticleLifeTime(2.0f, 3.0f); }, {"life time range"}},
        {"SetParticleRotationSpeed", [](P& p) { p.SetParticleRotationSpeed(10.0f, 20.0f); }, {"rotation speed"}},
        {"SetParticleSpeed", [](P& p) { p.SetParticleSpeed(5.0f, 6.0f); }, {"speed"}},
        {"SetParticleStartingScale",
         [](P& p) { p.SetParticleStartingScale(Math::Vector2D(1.5f, 1.6f), Math::Vector2D(1.7f, 1.8f)); }, {"starting scale"}},
        {"SetParticleEndingScale",
         [](P& p) { p.SetParticleEndingScale(Math::Vector2D(0.5f, 0.6f), Math::Vector2D(0.7f, 0.8f)); }, {"ending scale"}},
        {"SetParticleDirection", [](P& p) { p.SetParticleDirection(1); }, {"direction"}},
        {"SetEmitter", [&](P& p) { p.SetEmitter(firstEmitter.Get()); }, {"emitter"}},
    };
    // Captured by value in the readings, so each of them carries its own copy of this helper.
    const auto pair = [](float a, float b) { return Text(a) + " " + Text(b); };
    // The range getters return both ends through reference arguments, and the two ends are joined
    // into one text. "picture" is named by no setter, so it must stay as the constructor set it.
    table.readings = {
        {"source blend", [](P& p) { return std::to_string(p.GetSrcBlendFactor()); }},
        {"destination blend", [](P& p) { return std::to_string(p.GetDstBlendFactor()); }},
        {"hud", [](P& p) { return std::string(p.IsHUDObject() ? "yes" : "no"); }},
        {"local coordinates", [](P& p) { return std::string(p.GetUseLocalCoordinates() ? "yes" : "no"); }},
        {"gravity", [](P& p) { return Text(p.GetGravity()); }},
        {"emission rate", [pair](P& p) { float a, b; p.GetEmissionRate(a, b); return pair(a, b); }},
        {"recycle", [](P& p) { return std::string(p.GetRecycleParticles() ? "yes" : "no"); }},
        {"destroy", [](P& p) { return std::string(p.GetDestroyIfNotRecycling() ? "yes" : "no"); }},
        {"starting colour", [](P& p) { Math::Color a, b; p.GetParticleStartingColor(a, b); return Text(a) + " " + Text(b); }},
        {"ending colour", [](P& p) { Math::Color a, b; p.GetParticleEndingColor(a, b); return Text(a) + " " + Text(b); }},
        {"life time range", [pair](P& p) { float a, b; p.GetParticleLifeTime(a, b); return pair(a, b); }},
        {"rotation speed", [pair](P& p) { float a, b; p.GetParticleRotationSpeed(a, b); return pair(a, b); }},
        {"speed", [pair](P& p) { float a, b; p.GetParticleSpeed(a, b); return pair(a, b); }},
        {"starting scale", [](P& p) { Math::Vector2D a, b; p.GetParticleStartingScale(a, b); return Text(a) + " " + Text(b); }},
        {"ending scale", [](P& p) { Math::Vector2D a, b; p.GetParticleEndingScale(a, b); return Text(a) + " " + Text(b); }},
        {"direction", [](P& p) { return std::to_string(p.GetParticleDirection()); }},
        {"emitter", [&](P& p) {
             // Emitters are told apart by address. Anything else, a null pointer included, reads
             // as "other".
             return std::string(p.GetEmitter() == firstEmitter.Get() ? "first" : p.GetEmitter() == secondEmitter.Get() ? "second" : "other");
         }},
        {"picture", [](P& p) { return std::string(p.GetTextureName().c_str()); }},
    };
    AddGameObjectProperties(table);
    // One colour serves for both ends of a range. It equals neither c1 nor c2, so setting it
    // changes both ends of the starting and the ending colours.
    const Math::Color c(0.9f, 0.9f, 0.9f, 0.9f);
    // Every row moves away from the prepared value, for example the source blend from 2 to 4 and
    // the flags to their opposite. The Lua chunk in each row repeats the C++ numbers, so the two
    // must read the same.
    const std::vector<Both<P>> own = {
        {"SetSrcBlendFactor", [](P& p) { p.SetSrcBlendFactor(4); }, "o:SetSrcBlendFactor(4)", {"source blend"}},
        {"SetDstBlendFactor", [](P& p) { p.SetDstBlendFactor(5); }, "o:SetDstBlendFactor(5)", {"destination blend"}},
        {"SetHUDObject", [](P& p) { p.SetHUDObject(false); }, "o:SetHUDObject(false)", {"hud"}},
        {"SetUseLocalCoordinates", [](P& p) { p.SetUseLocalCoordinates(true); }, "o:SetUseLocalCoordinates(true)",
         {"local coordinates"}},
        {"SetGravity", [](P& p) { p.SetGravity(Math::Vector2D(-1.0f, -3.0f)); }, "o:SetGravity({X = -1, Y = -3})",
         {"gravity"}},
        {"SetEmissionRate", [](P& p) { p.SetEmissionRate(7.0f, 8.0f); }, "o:SetEmissionRate(7, 8)", {"emission rate"}},
        {"SetRecycleParticles", [](P& p) { p.SetRecycleParticles(true); }, "o:SetRecycleParticles(true)", {"recycle"}},
        {"SetDestroyIfNotRecycling", [](P& p) { p.SetDestroyIfNotRecycling(false); },
         "o:SetDestroyIfNotRecycling(false)", {"destroy"}},
        {"SetParticleStartingColor", [c](P& p) { p.SetParticleStartingColor(c, c); },
         "local c = {R = 0.9, G = 0.9, B = 0.9, A = 0.9} o:SetParticleStartingColor(c, c)", {"starting colour"}},
        {"SetParticleEndingColor", [c](P& p) { p.SetParticleEndingColor(c, c); },
         "local c = {R = 0.9, G = 0.9, B = 0.9, A = 0.9} o:SetParticleEndingColor(c, c)", {"ending colour"}},
        {"SetParticleLifeTime", [](P& p) { p.SetParticleLifeTime(7.0f, 8.0f); }, "o:SetParticleLifeTime(7, 8)",
         {"life time range"}},
        {"SetParticleRotationSpeed", [](P& p) { p.SetParticleRotationSpeed(1.0f, 2.0f); },
         "o:SetParticleRotationSpeed(1, 2)", {"rotation speed"}},
        {"SetParticleSpeed", [](P& p) { p.SetParticleSpeed(9.0f, 10.0f); }, "o:SetParticleSpeed(9, 10)", {"speed"}},
        {"SetParticleStartingScale", [](P& p) { p.SetParticleStartingScale(Math::Vector2D(3, 3), Math::Vector2D(3, 3)); },
         "o:SetParticleStartingScale({X = 3, Y = 3}, {X = 3, Y = 3})", {"starting scale"}},
        {"SetParticleEndingScale", [](P& p) { p.SetParticleEndingScale(Math::Vector2D(4, 4), Math::Vector2D(4, 4)); },
         "o:SetParticleEndingScale({X = 4, Y = 4}, {X = 4, Y = 4})", {"ending scale"}},
        {"SetParticleDirection", [](P& p) { p.SetParticleDirection(2); }, "o:SetParticleDirection(2)", {"direction"}},
    };
    // The table takes the C++ rows first; the emitter setter is added on its own since it has no
    // script form, and the script and shared rows follow.
    table.setters = CppSetters(own);
    // Scripts name no emitter.
    table.setters.push_back({"SetEmitter", [&](P& p) { p.SetEmitter(secondEmitter.Get()); }, {"emitter"}});
    AddSetters(table.setters, ScriptSetters(f, own));
    AddSetters(table.setters, GameObjectSetters<P>());
    AddSetters(table.setters, GameObjectScriptSetters<P>(f));
    // No settle function is set for this table, so the default that does nothing is used, and only
    // the object's own values and its node are compared.
    table.Check();
}

}  // namespace
