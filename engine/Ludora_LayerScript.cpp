// The script class "Layer": a layer's methods as scripts call them (layer:AddGameObject(sprite)).
#include <lua5.1/lua.hpp>

#include "collision/Collision_Engine.h"
#include "core/Core_Path.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_Values.h"

namespace Ludora {
namespace {

// Scripts set the grid with this cell size.
constexpr int32_t kScriptCellSize = 100;

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::PushBool,
    ScriptArgs::PushNumber, ScriptArgs::PushString;

// A number's low byte after truncation toward zero (clamped first, as the file reader does).
uint8_t ZByte(lua_State* state, int index) {
    // The detour through uint32_t makes a negative number wrap instead of clamp: 300.7 truncates
    // to 300 and gives 44, 256 gives 0, and -1 gives 255.
    return static_cast<uint8_t>(static_cast<uint32_t>(ScriptArgs::IntNanZero(state, index)) & 0xFFu);
}

// Pairs each name a script calls with the member function that serves it. The row of null pointers
// closes the table, so new methods go above it.
const ScriptMethod<Layer> kLayerMethods[] = {
    {"SetName", &Layer::ScriptSetName},
    {"GetName", &Layer::ScriptGetName},
    {"SetZOrder", &Layer::ScriptSetZOrder},
    {"GetZOrder", &Layer::ScriptGetZOrder},
    {"SetScale", &Layer::ScriptSetScale},
    {"GetScale", &Layer::ScriptGetScale},
    {"SetRotation", &Layer::ScriptSetRotation},
    {"GetRotation", &Layer::ScriptGetRotation},
    {"GetIndex", &Layer::ScriptGetIndex},
    {"GetLayerCollision", &Layer::ScriptGetLayerCollision},
    {"AddGameObject", &Layer::ScriptAddGameObject},
    {"AddNetworkGameObject", &Layer::ScriptAddNetworkGameObject},
    {"RemoveGameObject", &Layer::ScriptRemoveGameObject},
    {"AddCollisionData", &Layer::ScriptAddCollisionData},
    {"ReadInformation_StaticCollision", &Layer::ScriptReadInformation_StaticCollision},
    {"SetCollisionProperties", &Layer::ScriptSetCollisionProperties},
    {"GetCollisionId", &Layer::ScriptGetCollisionId},
    {"GetGameObjects", &Layer::ScriptGetGameObjects},
    {"GetGameObjectsCount", &Layer::ScriptGetGameObjectsCount},
    {"SetVisibleCollisionData", &Layer::ScriptSetVisibleCollisionData},
    {"GetVisibleCollisionData", &Layer::ScriptGetVisibleCollisionData},
    {"SetCollisionDataColor", &Layer::ScriptSetCollisionDataColor},
    {"GetCollisionDataColor", &Layer::ScriptGetCollisionDataColor},
    {"SetVisibleLayerPartition", &Layer::ScriptSetVisibleLayerPartition},
    {"GetVisibleLayerPartition", &Layer::ScriptGetVisibleLayerPartition},
    {"SetLayerPartitionColor", &Layer::ScriptSetLayerPartitionColor},
    {"GetLayerPartitionColor", &Layer::ScriptGetLayerPartitionColor},
    {nullptr, nullptr},
};

// Built during static initialization, when no Lua state is at hand here, so it is given a function
// that takes the state as its parameter.
ScriptRegistration s_layerScript([](lua_State* state) { RegisterScriptClass(state, "Layer", kLayerMethods); });

}  // namespace

int Layer::ScriptSetName(lua_State* state) {
    // Index 1 is the first argument after the layer itself. The returned int is the number of
    // results for Lua, so a call with too few arguments changes nothing and yields nothing.
    if (Args(state) < 1) return 0;
    SetName(CheckString(state, 1));
    return 0;
}

int Layer::ScriptGetName(lua_State* state) { return PushString(state, m_name); }

int Layer::ScriptSetZOrder(lua_State* state) {
    if (Args(state) < 1) return 0;
    // The order is a float, so 1.5 fits between 1 and 2. Level::UpdateLevel also uses it as the
    // sound listener's z when the listening camera is in this layer.
    SetZOrder(Float(state, 1));
    return 0;
}

int Layer::ScriptGetZOrder(lua_State* state) {
    return PushNumber(state, m_zOrder);
}

int Layer::ScriptSetScale(lua_State* state) {
    // Both axes are required: layer:SetScale(2) is ignored rather than applied to x and y alike.
    if (Args(state) < 2) return 0;
    SetScale(Float(state, 1), Float(state, 2));
    return 0;
}

int Layer::ScriptGetScale(lua_State* state) {
    // The script receives one vector value, not two separate numbers.
    PushVector2D(state, m_scaleX, m_scaleY);
    return 1;
}

int Layer::ScriptSetRotation(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetRotation(Float(state, 1));
    return 0;
}

int Layer::ScriptGetRotation(lua_State* state) {
    return PushNumber(state, m_rotation);
}

int Layer::ScriptGetIndex(lua_State* state) {
    // Level::TakeLayer numbers layers from 0 as it appends them, so the first layer reports 0,
    // which is also the index Level::GetLayer expects.
    return PushNumber(state, m_index);
}

// Looks the collision layer up by id on each call. If the game, its collision engine or the layer
// is absent, no result is returned, which a script sees as nil when it assigns the call.
int Layer::ScriptGetLayerCollision(lua_State* state) {
    Game* game = Game::GetInstance();
    Collision2D::CollisionEngine* collision = game ? game->GetCollisionEngine() : nullptr;
    Collision2D::CollisionLayer* layer = collision ? collision->GetLayer(m_collisionLayerId) : nullptr;
    return layer ? layer->PushToLua(state) : 0;
}

int Layer::ScriptAddGameObject(lua_State* state) {
    if (Args(state) < 1 || lua_type(state, 1) != LUA_TUSERDATA) return 0;
    auto* object = ToScriptObject<GameObject>(state, 1, "GameObject");
    // The second argument is optional, and leaving it out means false.
    const bool networked = Args(state) >= 2 && Flag(state, 2);
    // Players have no script class in a local game: no owner is ever given.
    AddGameObject(object, networked, nullptr);
    return 0;
}

int Layer::ScriptAddNetworkGameObject(lua_State* state) {
    if (Args(state) < 1) return 0;
    GameObject* object = AddNetworkGameObject(CheckString(state, 1), nullptr);
    // With no object there is no result, so a script has to be ready for nil here.
    if (!object) return 0;
    object->PushToLua(state);
    return 1;
}

int Layer::ScriptRemoveGameObject(lua_State* state) {
    if (Args(state) < 1 || lua_type(state, 1) != LUA_TUSERDATA) return 0;
    RemoveGameObject(ToScriptObject<GameObject>(state, 1, "GameObject"));
    return 0;
}

// Adds one static shape to the layer. The type of the second argument picks it: (p, 50, 3) adds a
// circle of radius 50 around p, while (p, q, 3) adds a segment from p to q, both with z 3.
int Layer::ScriptAddCollisionData(lua_State* state) {
    if (Args(state) < 3 || !lua_istable(state, 1)) return 0;
    const Math::Point2D first = ToPoint2D(state, 1);
    const uint8_t z = ZByte(state, 3);
    // Read before the shape is chosen, so a fourth argument that is not a number raises a Lua
    // error before anything is added. A negative id wraps: -1 becomes 4294967295.
    const uint32_t userId =
        Args(state) >= 4 ? static_cast<uint32_t>(luaL_checkinteger(state, 4)) : 0u;
    // Tests the actual type, because lua_isnumber would also accept a string such as "50". A
    // second argument that is neither number nor table adds nothing.
    if (lua_type(state, 2) == LUA_TNUMBER) {
        AddStaticCircle(first, static_cast<float>(lua_tonumber(state, 2)), z, userId);
    } else if (lua_istable(state, 2)) {
        AddStaticLineSegment(first, ToPoint2D(state, 2), z, userId);
    }
    return 0;
}

int Layer::ScriptReadInformation_StaticCollision(lua_State* state) {
    if (Args(state) < 1) return 0;
    // A path from a script is reduced to its file name and read from the layers' own folder.
    const Core::String name = Core::LastPathComponent(CheckString(state, 1).View());
    Game* game = Game::GetInstance();
    // The folder hangs off the game's directory, so nothing can be read without a game. A refused
    // name ends the call quietly, with no result to tell the script.
    if (!game || !Core::IsBareName(name.View())) return 0;
    ReadInformation_StaticCollision(game->GetDirectory() + "\\Resources\\Layers Collisions\\" + name);
    return 0;
}

int Layer::ScriptSetCollisionProperties(lua_State* state) {
    if (Args(state) < 3 || !lua_istable(state, 1)) return 0;
    // An argument that cannot be converted to an integer raises a Lua error while the arguments
    // are still being evaluated, so the properties are never half set.
    SetCollisionProperties(ToPoint2D(state, 1), static_cast<int32_t>(luaL_checkinteger(state, 2)),
                           static_cast<int32_t>(luaL_checkinteger(state, 3)), kScriptCellSize);
    return 0;
}

int Layer::ScriptGetCollisionId(lua_State* state) {
    // The same id ScriptGetLayerCollision uses to find the collision layer.
    return PushNumber(state, m_collisionLayerId);
}

// Builds a new table on each call, so objects added to or removed from the layer later do not show
// up in a table the script already holds.
int Layer::ScriptGetGameObjects(lua_State* state) {
    lua_createtable(state, static_cast<int>(m_objects.size()), 0);
    // Keys run from 1 without gaps, whatever the map's own keys are, so that # and ipairs work on
    // the result.
    int key = 1;
    for (const auto& entry : m_objects) {
        entry.second->PushToLua(state);
        // Pops the object just pushed, which leaves the table on top for the next round and, at
        // the end, as the single result.
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

int Layer::ScriptGetGameObjectsCount(lua_State* state) {
    // Equals the length of the table GetGameObjects would build, without building it.
    return PushNumber(state, static_cast<double>(m_objects.size()));
}

int Layer::ScriptSetVisibleCollisionData(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetVisibleCollisionData(Flag(state, 1));
    return 0;
}

int Layer::ScriptGetVisibleCollisionData(lua_State* state) {
    return PushBool(state, m_collisionDataVisible);
}

int Layer::ScriptSetCollisionDataColor(lua_State* state) {
    // A colour has to come as one table. Separate numbers, as in (255, 0, 0), are ignored and the
    // old colour stays.
    if (Args(state) < 1 || !lua_istable(state, 1)) return 0;
    SetCollisionDataColor(ToColor(state, 1));
    return 0;
}

int Layer::ScriptGetCollisionDataColor(lua_State* state) {
    PushColor(state, m_collisionDataColor);
    return 1;
}

int Layer::ScriptSetVisibleLayerPartition(lua_State* state) {
    if (Args(state) < 1) return 0;
    // This switch and its colour are separate from those of the collision data, so showing one
    // leaves the other as it was.
    SetVisibleLayerPartition(Flag(state, 1));
    return 0;
}

int Layer::ScriptGetVisibleLayerPartition(lua_State* state) {
    return PushBool(state, m_layerPartitionVisible);
}

int Layer::ScriptSetLayerPartitionColor(lua_State* state) {
    if (Args(state) < 1 || !lua_istable(state, 1)) return 0;
    SetLayerPartitionColor(ToColor(state, 1));
    return 0;
}

int Layer::ScriptGetLayerPartitionColor(lua_State* state) {
    // The colour goes out as one value, matching the single argument the setter takes.
    PushColor(state, m_layerPartitionColor);
    return 1;
}

}  // namespace Ludora
