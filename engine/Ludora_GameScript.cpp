// The script class "Game": the engine game's methods as scripts call them (game:GoToLevel(2)).
#include <lua5.1/lua.hpp>

#include <algorithm>
#include <memory>

#include "collision/Collision_ScriptMethods.h"
#include "core/Core_File.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Level.h"
#include "network/Ludora_LudBroadcastScript.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"

namespace Ludora {
namespace {

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::PushBool,
    ScriptArgs::PushNumber, ScriptArgs::PushString;

// Makes the engine game callable from Lua 5.1. The table pairs script names with member functions,
// and the registration object after it enters them under the class name "Game". Each method reads
// its arguments from stack index 1, so in game:GoToLevel(2) index 1 holds the 2, and returns how
// many results it leaves on the stack; a script that assigns a call with 0 results gets nil. A
// setter called with too few arguments changes nothing and raises no error. The row with a null
// name ends the list; a null method alone does not, as the first row shows.
const ScriptMethod<Game> kGameMethods[] = {
    {"ObjectFunction", nullptr},
    {"SetTitle", &Game::ScriptSetTitle},
    {"GetTitle", &Game::ScriptGetTitle},
    {"SetIcon", &Game::ScriptSetIcon},
    {"GetIcon", &Game::ScriptGetIcon},
    {"GetDirectory", &Game::ScriptGetDirectory},
    {"GetExecutableName", &Game::ScriptGetExecutableName},
    {"GetExecutableNameNoExtension", &Game::ScriptGetExecutableNameNoExtension},
    {"GetCurrentLevel", &Game::ScriptGetCurrentLevel},
    {"GetCurrentLevelIndex", &Game::ScriptGetCurrentLevelIndex},
    {"GetLevelsCount", &Game::ScriptGetLevelsCount},
    {"GoToLevel", &Game::ScriptGoToLevel},
    {"GoToNextLevel", &Game::ScriptGoToNextLevel},
    {"GoToPreviousLevel", &Game::ScriptGoToPreviousLevel},
    {"GoToLastLevel", &Game::ScriptGoToLastLevel},
    {"GoToFirstLevel", &Game::ScriptGoToFirstLevel},
    {"GoToStartingLevel", &Game::ScriptGoToStartingLevel},
    {"RestartLevel", &Game::ScriptRestartLevel},
    {"Save", &Game::ScriptSave},
    {"Load", &Game::ScriptLoad},
    {"GetCollisionEngine", &Game::ScriptGetCollisionEngine},
    {"GetPhysicsEngine", &Game::ScriptGetPhysicsEngine},
    {"GetNetworkEngine", &Game::ScriptGetNetworkEngine},
    {"GetSoundEngine", &Game::ScriptNothing},
    {"GetSceneGraph", &Game::ScriptNothing},
    {"SetMasterVolume", &Game::ScriptSetMasterVolume},
    {"GetMasterVolume", &Game::ScriptGetMasterVolume},
    {"GetResolutionWidth", &Game::ScriptGetResolutionWidth},
    {"GetResolutionHeight", &Game::ScriptGetResolutionHeight},
    {"AddCollisionAssets", &Game::ScriptAddCollisionAssets},
    {"GetCollisionAssets", &Game::ScriptGetCollisionAssets},
    {"NetworkStart", &Game::ScriptNetworkStart},
    {"NetworkShutdown", &Game::ScriptNetworkShutdown},
    {"HostNetworkGame", &Game::ScriptHostNetworkGame},
    {"JoinNetworkGame", &Game::ScriptJoinNetworkGame},
    {"IsNetworkGame", &Game::ScriptIsNetworkGame},
    {"IsServer", &Game::ScriptIsServer},
    {"GetOnlineSessionsCount", &Game::ScriptGetOnlineSessionsCount},
    {"GetOnlineSession", &Game::ScriptGetOnlineSession},
    {"ReplayRecordingStart", &Game::ScriptReplayRecordingStart},
    {"ReplayRecordingStop", &Game::ScriptReplayRecordingStop},
    {"ReplayStart", &Game::ScriptReplayStart},
    {"ReplayStop", &Game::ScriptReplayStop},
    {"SetDesiredFrameRate", &Game::ScriptSetDesiredFrameRate},
    {"LockFrameRate", &Game::ScriptLockFrameRate},
    {"IsFrameRateLocked", &Game::ScriptIsFrameRateLocked},
    {"GetDesiredFrameRate", &Game::ScriptGetDesiredFrameRate},
    {"GetCurrentFrameRate", &Game::ScriptGetCurrentFrameRate},
    {"GetKeyboard", &Game::ScriptGetKeyboard},
    {"GetMouse", &Game::ScriptGetMouse},
    {"SetVSync", &Game::ScriptSetVSync},
    {"IsVSync", &Game::ScriptIsVSync},
    {"ToggleFullScreen", &Game::ScriptToggleFullScreen},
    {"IsFullScreen", &Game::ScriptIsFullScreen},
    {"AutoToggleFullScreen", &Game::ScriptAutoToggleFullScreen},
    {"Exit", &Game::ScriptExit},
    {"GetReplayFiles", &Game::ScriptGetReplayFiles},
    {"GetSavedGames", &Game::ScriptGetSavedGames},
    {"SetOneWayCollision", &Game::ScriptSetOneWayCollision},
    {"AddManagedObject", &Game::ScriptAddManagedObject},
    {nullptr, nullptr},
};

// Constructed with the other namespace-scope objects, when no Lua state is at hand, so the lambda
// is given the state to register in. PushToLua uses the same name "Game"; change both together.
ScriptRegistration s_gameScript([](lua_State* state) { RegisterScriptClass(state, "Game", kGameMethods); });

}  // namespace

void Game::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "Game");
}

int Game::ScriptSetTitle(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetTitle(CheckString(state, 1));
    return 0;
}

int Game::ScriptGetTitle(lua_State* state) {
    return PushString(state, GetTitle());
}

int Game::ScriptSetIcon(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetIcon(CheckString(state, 1));
    return 0;
}

int Game::ScriptGetIcon(lua_State* state) {
    return PushString(state, GetIcon());
}

int Game::ScriptGetDirectory(lua_State* state) {
    return PushString(state, GetDirectory());
}

int Game::ScriptGetExecutableName(lua_State* state) {
    return PushString(state, GetExecutableName());
}

int Game::ScriptGetExecutableNameNoExtension(lua_State* state) {
    return PushString(state, GetExecutableNameNoExtension());
}

// With no level loaded the script gets nil. Otherwise the returned 1 relies on the level's
// PushToLua leaving exactly one value on the stack.
int Game::ScriptGetCurrentLevel(lua_State* state) {
    if (!m_level) return 0;
    m_level->PushToLua(state);
    return 1;
}

// Reads the field without looking at m_level, so a number comes back even when GetCurrentLevel
// gives nothing.
int Game::ScriptGetCurrentLevelIndex(lua_State* state) {
    return PushNumber(state, m_currentLevelIndex);
}

int Game::ScriptGetLevelsCount(lua_State* state) {
    return PushNumber(state, GetLevelsCount());
}

int Game::ScriptGoToLevel(lua_State* state) {
    if (Args(state) < 1) return 0;
    // lua_type is used because lua_isnumber also accepts strings that look like numbers.
    // GoToLevel(2) therefore goes by number and GoToLevel("2") by string. An argument of another
    // type is ignored without an error.
    if (lua_type(state, 1) == LUA_TNUMBER) GoToLevel(static_cast<double>(lua_tonumber(state, 1)));
    else if (lua_type(state, 1) == LUA_TSTRING) GoToLevel(CheckString(state, 1));
    return 0;
}

int Game::ScriptGoToNextLevel(lua_State*) {
    GoToNextLevel();
    return 0;
}

int Game::ScriptGoToPreviousLevel(lua_State*) {
    GoToPreviousLevel();
    return 0;
}

int Game::ScriptGoToLastLevel(lua_State*) {
    GoToLastLevel();
    return 0;
}

int Game::ScriptGoToFirstLevel(lua_State*) {
    GoToFirstLevel();
    return 0;
}

int Game::ScriptGoToStartingLevel(lua_State*) {
    GoToStartingLevel();
    return 0;
}

int Game::ScriptRestartLevel(lua_State*) {
    RestartLevel();
    return 0;
}

int Game::ScriptGetCollisionEngine(lua_State* state) {
    if (!m_collisionEngine) return 0;
    // This PushToLua reports its own count of pushed values, so that count is passed on instead of
    // a fixed 1 as for the physics engine.
    return m_collisionEngine->PushToLua(state);
}

int Game::ScriptGetPhysicsEngine(lua_State* state) {
    if (!m_physicsEngine) return 0;
    m_physicsEngine->PushToLua(state);
    return 1;
}

// Stands behind GetSoundEngine and GetSceneGraph in the table: the names stay callable and yield
// no value, where a removed row would make such a call fail in the script.
int Game::ScriptNothing(lua_State*) {
    return 0;
}

int Game::ScriptSetMasterVolume(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetMasterVolume(Float(state, 1));
    return 0;
}

int Game::ScriptGetMasterVolume(lua_State* state) {
    return PushNumber(state, GetMasterVolume());
}

int Game::ScriptGetResolutionWidth(lua_State* state) {
    return PushNumber(state, m_resolutionWidth);
}

int Game::ScriptGetResolutionHeight(lua_State* state) {
    return PushNumber(state, m_resolutionHeight);
}

// Adds a copy of an actor the game already holds. The checks come first and the copying last,
// because a Lua error raised through longjmp skips C++ destructors: the memory files and the
// unique_ptr must not exist yet when luaL_argerror is called.
int Game::ScriptAddCollisionAssets(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Scripts hold collision actors only as the collision classes hand them out: addresses of
    // actors that their owner keeps. The game takes a copy of one of its own, so that no actor
    // has two owners; any other value is a script error.
    auto* actor = static_cast<Collision2D::CollisionActor*>(Collision2D::ToCollisionObject(state, 1, "CollisionActor"));
    // luaL_argerror does not come back; the return only makes the end of the path plain to the
    // reader and the compiler.
    if (!actor) return luaL_argerror(state, 1, "CollisionActor expected");
    // Compares addresses only, without following actor, so it has to stay ahead of actor->Save. An
    // actor with equal contents at another address does not count as known.
    const bool known = std::any_of(m_collisionAssets.begin(), m_collisionAssets.end(),
                                   [actor](const auto& asset) { return asset.get() == actor; });
    if (!known) return luaL_argerror(state, 1, "not a collision actor of the game");
    // The copy is made through the stored form: Save writes the actor to memory, and a second file
    // over those bytes is read from their beginning. What Save does not write is therefore not
    // carried over to the copy.
    Core::MemoryFile stored;
    actor->Save(stored);
    Core::MemoryFile readBack(stored.GetData(), stored.GetSize());
    auto copy = std::make_unique<Collision2D::CollisionActor>();
    copy->Load(readBack);
    // release gives up the unique_ptr's ownership, so from here on AddCollisionAssets is
    // answerable for the actor.
    AddCollisionAssets(copy.release());
    return 0;
}

int Game::ScriptAddManagedObject(lua_State* state) {
    if (Args(state) < 2) return 0;
    Core::Object* object = ScriptMadeObject(state, 1);
    // The game may not be put in its own list of managed objects. This case and a value that
    // yields no object are both passed over without an error.
    if (!object || object == this) return 0;
    // CheckString runs before AppendManagedObject is entered, so the object list and the name list
    // are touched only once the name has been read.
    AppendManagedObject(m_managedObjects, m_managedObjectNames, object, CheckString(state, 2));
    return 0;
}

// Builds a new array table on each call, with keys from 1 as Lua expects. A script that changes
// the table does not change the game's list.
int Game::ScriptGetCollisionAssets(lua_State* state) {
    lua_createtable(state, static_cast<int>(m_collisionAssets.size()), 0);
    int key = 1;
    for (const auto& actor : m_collisionAssets) {
        // An actor that pushes nothing uses up no key, which keeps the array free of holes: if the
        // second of three actors is skipped, the other two get keys 1 and 2.
        if (actor->PushToLua(state) <= 0) continue;
        // The actor is on top and the table just below it, hence -2. lua_rawseti pops the actor,
        // so the table is on top again for the next round and for the return.
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

int Game::ScriptNetworkStart(lua_State* state) {
    if (Args(state) < 1) return 0;
    // A script can tell a failed start from a call without arguments: the first gives false, the
    // second no value.
    return PushBool(state, NetworkStart(CheckString(state, 1)));
}

// Needs m_network to be set, since it is used without a null test; the same holds for
// GetNetworkEngine, IsNetworkGame and IsServer.
int Game::ScriptNetworkShutdown(lua_State* state) {
    return PushBool(state, m_network->NetworkShutdown());
}

int Game::ScriptHostNetworkGame(lua_State* state) {
    if (Args(state) < 4) return 0;
    return PushBool(state, HostNetworkGame(CheckString(state, 1), CheckString(state, 2), CheckString(state, 3),
                                           ScriptArgs::Int(state, 4)));
}

int Game::ScriptJoinNetworkGame(lua_State* state) {
    if (Args(state) < 3) return 0;
    // The second argument is a session object such as GetOnlineSession hands out. GetValue is
    // called on the result directly, so this relies on CheckScriptObject not returning null.
    const auto* session = CheckScriptObject<LudBroadcastScriptObject>(state, 2, "LudBroadcast");
    return PushBool(state, JoinNetworkGame(CheckString(state, 1), session->GetValue(), CheckString(state, 3)));
}

int Game::ScriptGetNetworkEngine(lua_State* state) {
    m_network->PushToLua(state);
    return 1;
}

int Game::ScriptGetOnlineSession(lua_State* state) {
    if (Args(state) < 1) return 0;
    const double index = luaL_checknumber(state, 1);
    // Indexes start at 0, unlike Lua arrays: with 3 sessions, 0 to 2 are valid, 2.9 is cut to 2,
    // and 3 or -0.5 gives no value. The negated test also turns away NaN, for which every
    // comparison is false. The range is tested on the double because converting one that does not
    // fit std::size_t is undefined.
    if (!(index >= 0.0) || index >= static_cast<double>(m_sessions.size())) return 0;
    // A copy of its own: the list is rebuilt every frame.
    LudBroadcastScriptObject* copy = LUD_NEW LudBroadcastScriptObject(m_sessions[static_cast<std::size_t>(index)]);
    copy->PushToLua(state);
    // Must follow the push, as -1 names the value just put on top. That value is also the result,
    // so it has to be on top still when 1 is returned.
    HoldForScript(state, -1);
    return 1;
}

int Game::ScriptIsNetworkGame(lua_State* state) {
    return PushBool(state, m_network->IsNetworkGame());
}

int Game::ScriptIsServer(lua_State* state) {
    return PushBool(state, m_network->IsServer());
}

// Valid indexes for GetOnlineSession run from 0 to this count less one. A count kept from an
// earlier frame may no longer match the list.
int Game::ScriptGetOnlineSessionsCount(lua_State* state) {
    return PushNumber(state, static_cast<double>(m_sessions.size()));
}

int Game::ScriptSetDesiredFrameRate(lua_State* state) {
    if (Args(state) < 1) return 0;
    // luaL_checknumber raises an error for a value that is no number, but takes a string such as
    // "60" as 60.
    SetDesiredFrameRate(luaL_checknumber(state, 1));
    return 0;
}

int Game::ScriptLockFrameRate(lua_State* state) {
    if (Args(state) < 1) return 0;
    LockFrameRate(Flag(state, 1));
    return 0;
}

int Game::ScriptIsFrameRateLocked(lua_State* state) {
    return PushBool(state, IsFrameRateLocked());
}

int Game::ScriptGetDesiredFrameRate(lua_State* state) {
    return PushNumber(state, GetDesiredFrameRate());
}

int Game::ScriptGetCurrentFrameRate(lua_State* state) {
    return PushNumber(state, GetCurrentFrameRate());
}

int Game::ScriptGetKeyboard(lua_State* state) {
    Input::Keyboard* keyboard = GetKeyboard();
    if (!keyboard) return 0;
    keyboard->PushToLua(state);
    return 1;
}

int Game::ScriptGetMouse(lua_State* state) {
    Input::Mouse* mouse = GetMouse();
    if (!mouse) return 0;
    mouse->PushToLua(state);
    return 1;
}

int Game::ScriptSetVSync(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetVSync(Flag(state, 1));
    return 0;
}

int Game::ScriptIsVSync(lua_State* state) {
    return PushBool(state, IsVSync());
}

// Does nothing without its flag; AutoToggleFullScreen is the form that takes no argument.
int Game::ScriptToggleFullScreen(lua_State* state) {
    if (Args(state) < 1) return 0;
    ToggleFullScreen(Flag(state, 1));
    return 0;
}

int Game::ScriptIsFullScreen(lua_State* state) {
    return PushBool(state, IsFullScreen());
}

int Game::ScriptAutoToggleFullScreen(lua_State*) {
    AutoToggleFullScreen();
    return 0;
}

int Game::ScriptExit(lua_State*) {
    // The qualified name picks Application's own Exit, even if a derived class declares another.
    Engine::Application::Exit();
    return 0;
}

int Game::ScriptSetOneWayCollision(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetOneWayCollision(Flag(state, 1));
    return 0;
}

}  // namespace Ludora
