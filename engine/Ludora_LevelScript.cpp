// The script classes "Level" and "Viewport": their methods as scripts call them.
#include <cmath>

#include <lua5.1/lua.hpp>

#include "core/Core_Path.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Viewport.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_Values.h"

namespace Ludora {
namespace {

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Flag, ScriptArgs::Int, ScriptArgs::Integer,
    ScriptArgs::PushBool, ScriptArgs::PushNumber, ScriptArgs::PushString;

int PushObjects(lua_State* state, const GameObjectList& objects) {
    lua_createtable(state, static_cast<int>(objects.size()), 0);
    int key = 1;
    for (const GameObjectPtr& object : objects) {
        // The pushed object sits at -1 and the table at -2. lua_rawseti pops the object again, so
        // the table is back on top for the next turn and is the one value left at the end. Three
        // objects get keys 1, 2 and 3; an empty list gives an empty table, not nil.
        object->PushToLua(state);
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

// Maps the name a script calls to the member that serves it; a new method goes in before the
// closing null pair. Each member returns how many values it left on the Lua stack, so a return of
// 0 reads as nil when the script assigns the result.
const ScriptMethod<Level> kLevelMethods[] = {
    {"ObjectFunction", &Level::ScriptObjectFunction},
    {"AddManagedObject", &Level::ScriptAddManagedObject},
    {"SetName", &Level::ScriptSetName},
    {"GetName", &Level::ScriptGetName},
    {"AddLayer", &Level::ScriptAddLayer},
    {"GetLayersCount", &Level::ScriptGetLayersCount},
    {"GetLayer", &Level::ScriptGetLayer},
    {"AddViewport", &Level::ScriptAddViewport},
    {"RemoveViewport", &Level::ScriptRemoveViewport},
    {"GetViewportsCount", &Level::ScriptGetViewportsCount},
    {"GetViewport", &Level::ScriptGetViewport},
    {"CreateJukeBox", &Level::ScriptCreateJukeBox},
    {"GetJukeBox", &Level::ScriptGetJukeBox},
    {"SetClearBackBuffer", &Level::ScriptSetClearBackBuffer},
    {"GetClearBackBuffer", &Level::ScriptGetClearBackBuffer},
    {"SetClearColor", &Level::ScriptSetClearColor},
    {"GetClearColor", &Level::ScriptGetClearColor},
    {"GetGameObjects", &Level::ScriptGetGameObjects},
    {"GetGameObjectsByName", &Level::ScriptGetGameObjectsByName},
    {"SetScript", &Level::ScriptSetScript},
    {"RunScript", &Level::ScriptRunScript},
    {nullptr, nullptr},
};

const ScriptMethod<Viewport> kViewportMethods[] = {
    {"GetWidth", &Viewport::ScriptGetWidth},
    {"GetHeight", &Viewport::ScriptGetHeight},
    {"Set", &Viewport::ScriptSet},
    {"Get", &Viewport::ScriptGet},
    {"SetWidth", &Viewport::ScriptSetWidth},
    {"SetHeight", &Viewport::ScriptSetHeight},
    {"SetPosition", &Viewport::ScriptSetPosition},
    {"SetPositionX", &Viewport::ScriptSetPositionX},
    {"SetPositionY", &Viewport::ScriptSetPositionY},
    {"GetPosition", &Viewport::ScriptGetPosition},
    {"GetPositionX", &Viewport::ScriptGetPositionX},
    {"GetPositionY", &Viewport::ScriptGetPositionY},
    {"SetClearColor", &Viewport::ScriptSetClearColor},
    {"GetClearColor", &Viewport::ScriptGetClearColor},
    {"SetCamera", &Viewport::ScriptSetCamera},
    {"GetCamera", &Viewport::ScriptGetCamera},
    {"SetName", &Viewport::ScriptSetName},
    {"GetName", &Viewport::ScriptGetName},
    {"SetBackground", &Viewport::ScriptSetBackground},
    {"GetBackground", &Viewport::ScriptGetBackground},
    {nullptr, nullptr},
};

// These objects are constructed during static initialisation, so the registration is handed over
// as a function that takes a Lua state rather than carried out here.
ScriptRegistration s_levelScript([](lua_State* state) { RegisterScriptClass(state, "Level", kLevelMethods); });
ScriptRegistration s_viewportScript([](lua_State* state) {
    RegisterScriptClass(state, "Viewport", kViewportMethods);
});

}  // namespace

// ---- Level ----

int Level::ScriptSetName(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetName(CheckString(state, 1));
    return 0;
}

int Level::ScriptGetName(lua_State* state) {
    return PushString(state, m_name);
}

int Level::ScriptAddLayer(lua_State* state) {
    // Only full userdata gets through: nil, a number or a table is ignored without raising a
    // script error.
    if (Args(state) < 1 || lua_type(state, 1) != LUA_TUSERDATA) return 0;
    AddLayer(ToScriptObject<Layer>(state, 1, "Layer"));
    return 0;
}

int Level::ScriptGetLayersCount(lua_State* state) {
    return PushNumber(state, GetLayersCount());
}

int Level::ScriptGetLayer(lua_State* state) {
    if (Args(state) < 1) return 0;
    // The type is tested with lua_type because lua_isnumber also accepts numeric strings.
    // GetLayer(2) therefore looks up an index, while GetLayer("2") looks up a layer named 2.
    Layer* layer = lua_type(state, 1) == LUA_TNUMBER ? GetLayer(Int(state, 1))
                                                      : GetLayer(CheckString(state, 1));
    // An unknown index or name gives the script no value instead of an error, so it can test the
    // result for nil.
    if (!layer) return 0;
    layer->PushToLua(state);
    return 1;
}

int Level::ScriptAddViewport(lua_State* state) {
    if (Args(state) < 1 || lua_type(state, 1) != LUA_TUSERDATA) return 0;
    // The result needs no check here, since AddViewport ignores null and a viewport the level
    // already has.
    AddViewport(ToScriptObject<Viewport>(state, 1, "Viewport"));
    return 0;
}

int Level::ScriptRemoveViewport(lua_State* state) {
    if (Args(state) < 1 || lua_type(state, 1) != LUA_TUSERDATA) return 0;
    RemoveViewport(ToScriptObject<Viewport>(state, 1, "Viewport"));
    return 0;
}

int Level::ScriptGetViewportsCount(lua_State* state) {
    return PushNumber(state, GetViewportsCount());
}

int Level::ScriptGetViewport(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Follows the rule of ScriptGetLayer: a real number is an index, and everything else is read
    // as a name.
    Viewport* viewport = lua_type(state, 1) == LUA_TNUMBER ? GetViewport(Int(state, 1))
                                                            : GetViewport(CheckString(state, 1));
    if (!viewport) return 0;
    viewport->PushToLua(state);
    return 1;
}

int Level::ScriptCreateJukeBox(lua_State* state) {
    if (Args(state) < 1 || lua_type(state, 1) != LUA_TUSERDATA) return 0;
    // The null check matters because CreateJukeBox stores whatever it is given: a null would
    // release the current jukebox and leave the level without one.
    if (JukeBox* jukebox = ToScriptObject<JukeBox>(state, 1, "JukeBox")) CreateJukeBox(jukebox);
    return 0;
}

int Level::ScriptGetJukeBox(lua_State* state) {
    if (!m_jukebox) return 0;
    m_jukebox->PushToLua(state);
    return 1;
}

int Level::ScriptSetClearBackBuffer(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetClearBackBuffer(Flag(state, 1));
    return 0;
}

int Level::ScriptGetClearBackBuffer(lua_State* state) { return PushBool(state, m_clearBackBuffer); }

int Level::ScriptSetClearColor(lua_State* state) {
    // The colour has to come as one table. Separate numbers are ignored, and the old colour stays.
    if (Args(state) < 1 || !lua_istable(state, 1)) return 0;
    SetClearColor(ToColor(state, 1));
    return 0;
}

int Level::ScriptGetClearColor(lua_State* state) {
    PushColor(state, m_clearColor);
    return 1;
}

int Level::ScriptGetGameObjects(lua_State* state) {
    GameObjectList objects;
    // With an argument this acts like ScriptGetGameObjectsByName; without one it lists every
    // object of the level.
    if (Args(state) >= 1) GetGameObjectsByName(CheckString(state, 1), objects);
    else GetGameObjects(objects);
    return PushObjects(state, objects);
}

int Level::ScriptGetGameObjectsByName(lua_State* state) {
    // A missing name returns nothing here, not the whole list as in ScriptGetGameObjects. A name
    // that matches no object still returns a table, an empty one.
    if (Args(state) < 1) return 0;
    GameObjectList objects;
    GetGameObjectsByName(CheckString(state, 1), objects);
    return PushObjects(state, objects);
}

int Level::ScriptSetScript(lua_State* state) {
    if (Args(state) < 1) return 0;
    // A name from a script never leaves the scripts folder.
    const Core::String name = CheckString(state, 1);
    // A refused name leaves the earlier script name in place. An accepted one is only stored;
    // nothing is loaded until RunScript is called.
    if (Core::IsBareName(name.View())) SetScript(name);
    return 0;
}

int Level::ScriptRunScript(lua_State*) {
    // The success flag is not passed on, so the calling script gets no value whether or not the
    // run worked.
    RunScript();
    return 0;
}

int Level::ScriptObjectFunction(lua_State* state) {
    // The script's own method leaves the results on the stack, so its count is returned unchanged.
    // A level without a script returns no values.
    return m_script ? m_script->ObjectFunction(state) : 0;
}

int Level::ScriptAddManagedObject(lua_State* state) {
    if (Args(state) < 2) return 0;
    Core::Object* object = ScriptMadeObject(state, 1);
    // The level may not manage itself: it would hold a counted reference to itself, which would
    // keep its count from reaching zero.
    if (!object || object == this) return 0;
    // The outcome is dropped, so a script is not told when its object was not taken.
    TakeManagedObject(object, CheckString(state, 2));
    return 0;
}

// ---- Viewport ----

int Viewport::ScriptGetWidth(lua_State* state) {
    return PushNumber(state, GetWidth());
}

int Viewport::ScriptGetHeight(lua_State* state) {
    return PushNumber(state, GetHeight());
}

int Viewport::ScriptSet(lua_State* state) {
    // All four values are needed; with fewer, the rectangle stays as it was. The order is x, y,
    // width, height.
    if (Args(state) < 4) return 0;
    Set(Integer(state, 1), Integer(state, 2), Integer(state, 3), Integer(state, 4));
    return 0;
}

// Returns four separate values in the order ScriptSet reads them, so a script can pass one
// viewport's Get() straight to another's Set().
int Viewport::ScriptGet(lua_State* state) {
    PushNumber(state, m_viewport->GetX());
    PushNumber(state, m_viewport->GetY());
    PushNumber(state, GetWidth());
    PushNumber(state, GetHeight());
    return 4;
}

int Viewport::ScriptSetWidth(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Set takes the whole rectangle, so the three values that stay are read back and passed again.
    // For a viewport at 10, 20 of 640 by 480, SetWidth(320) becomes Set(10, 20, 320, 480). The
    // height and position setters below work the same way.
    Set(m_viewport->GetX(), m_viewport->GetY(), Integer(state, 1), GetHeight());
    return 0;
}

int Viewport::ScriptSetHeight(lua_State* state) {
    if (Args(state) < 1) return 0;
    Set(m_viewport->GetX(), m_viewport->GetY(), GetWidth(), Integer(state, 1));
    return 0;
}

int Viewport::ScriptSetPosition(lua_State* state) {
    // Takes either two numbers or one point table. Two or more arguments select the first form,
    // and a single argument that is not a table is ignored.
    if (Args(state) >= 2) {
        Set(Int(state, 1), Int(state, 2), GetWidth(), GetHeight());
    } else if (Args(state) == 1 && lua_istable(state, 1)) {
        const Math::Point2D p = ToPoint2D(state, 1);
        // Truncation goes toward zero on both sides of it: a point of 10.7, -3.7 places the
        // viewport at 10, -3.
        Set(static_cast<int32_t>(std::trunc(p.x)), static_cast<int32_t>(std::trunc(p.y)), GetWidth(), GetHeight());
    }
    return 0;
}

int Viewport::ScriptSetPositionX(lua_State* state) {
    if (Args(state) < 1) return 0;
    Set(Int(state, 1), m_viewport->GetY(), GetWidth(), GetHeight());
    return 0;
}

int Viewport::ScriptSetPositionY(lua_State* state) {
    if (Args(state) < 1) return 0;
    Set(m_viewport->GetX(), Int(state, 1), GetWidth(), GetHeight());
    return 0;
}

int Viewport::ScriptGetPosition(lua_State* state) {
    // The position goes out as a single point value, unlike ScriptGet, which returns x and y as
    // separate numbers.
    PushPoint2D(state, GetPosition());
    return 1;
}

int Viewport::ScriptGetPositionX(lua_State* state) {
    return PushNumber(state, m_viewport->GetX());
}

int Viewport::ScriptGetPositionY(lua_State* state) {
    return PushNumber(state, m_viewport->GetY());
}

int Viewport::ScriptSetClearColor(lua_State* state) {
    if (Args(state) < 1 || !lua_istable(state, 1)) return 0;
    SetClearColor(ToColor(state, 1));
    return 0;
}

int Viewport::ScriptGetClearColor(lua_State* state) {
    PushColor(state, GetClearColor());
    return 1;
}

int Viewport::ScriptSetCamera(lua_State* state) {
    if (Args(state) < 1 || lua_type(state, 1) != LUA_TUSERDATA) return 0;
    // Only a camera is taken: drawing relies on it.
    if (Camera* camera = ToScriptObject<Camera>(state, 1, "Camera")) SetCamera(camera);
    return 0;
}

int Viewport::ScriptGetCamera(lua_State* state) {
    // A viewport without a camera returns no value, which a script sees as nil.
    if (!m_camera) return 0;
    m_camera->PushToLua(state);
    return 1;
}

int Viewport::ScriptSetName(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetName(CheckString(state, 1));
    return 0;
}

int Viewport::ScriptGetName(lua_State* state) {
    return PushString(state, m_name);
}

int Viewport::ScriptSetBackground(lua_State* state) {
    if (Args(state) < 1) return 0;
    const Core::String path = CheckString(state, 1);
    // A name from a script is read only from the backgrounds folder of the current level.
    const Core::String name = Core::LastPathComponent(path.View());
    Game* game = Game::GetInstance();
    // The folder is named after the game's current level, which need not be the level holding this
    // viewport. With no current level the name stays empty, which the next check lets through.
    const Core::String level = game && game->GetCurrentLevel() ? game->GetCurrentLevel()->GetName() : Core::String();
    // Both parts taken from names must be bare, as either could otherwise lead out of the
    // backgrounds folder. A refusal comes before any change, so the old background stays.
    if (!game || !Core::IsBareName(name.View()) || (!level.empty() && !Core::IsBareName(level.View()))) return 0;
    // On a level named Cave, a path ending in \art\sky.png loads sky.png from the Cave folder
    // under Viewports Backgrounds; the script's own folders are dropped.
    SetBackground(game->GetDirectory() + "\\Resources\\Viewports Backgrounds\\" + level + "\\" + name);
    // Keeps the text as the script gave it, not the path built above, so ScriptGetBackground
    // returns what was passed in, folders included.
    m_background = path;
    return 0;
}

int Viewport::ScriptGetBackground(lua_State* state) {
    return PushString(state, m_background);
}

}  // namespace Ludora
