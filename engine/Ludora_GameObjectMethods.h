#pragma once
// The script methods that every game-object class shares, in the four recurring lists (placement,
// looks, collision and physics links and network input; contact queries; contact records; network
// data) and the single methods placed differently by each class. Each class makes its table from
// these with MakeTable or DerivedClassTable, so no list is written twice.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/Ludora_GameObject.h"
#include "script/Lua_ScriptClass.h"

namespace Ludora {

// The engine object held by any script-class userdata at `index`; null for anything else or an
// object that no longer exists.
Core::Object* AnyScriptObject(lua_State* state, int index);
// The engine object at `index` when it was made for the script (a copy or clone whose userdata
// holds a counted reference to it): the one kind a script may hand to an owner of managed objects,
// which then holds it as well. Null for anything else: an object that its owner keeps outright
// would be freed twice.
Core::Object* ScriptMadeObject(lua_State* state, int index);

}  // namespace Ludora

namespace Ludora::GameObjectMethods {

using Record = ScriptMethod<GameObject>;

inline constexpr Record kObjectFunction[] = {{"ObjectFunction", &GameObject::ScriptObjectFunction}};
inline constexpr Record kAddManagedObject[] = {{"AddManagedObject", &GameObject::ScriptAddManagedObject}};
inline constexpr Record kChangeNetworkOwner[] = {{"ChangeNetworkOwner", &GameObject::ScriptChangeNetworkOwner}};
inline constexpr Record kSetScriptRunScript[] = {
    {"SetScript", &GameObject::ScriptSetScript},
    {"RunScript", &GameObject::ScriptRunScript},
};

inline constexpr Record kPlacementAndLinks[] = {
    {"Mount", &GameObject::ScriptMount},
    {"GetMount", &GameObject::ScriptGetMount},
    {"UnMount", &GameObject::ScriptUnMount},
    {"GetMountsCount", &GameObject::ScriptGetMountsCount},
    {"IsMounted", &GameObject::ScriptIsMounted},
    {"GetMountSupport", &GameObject::ScriptGetMountSupport},
    {"GetLayer", &GameObject::ScriptGetLayer},
    {"SetName", &GameObject::ScriptSetName},
    {"GetName", &GameObject::ScriptGetName},
    {"GetID", &GameObject::ScriptGetID},
    {"SetLifeTime", &GameObject::ScriptSetLifeTime},
    {"GetLifeTime", &GameObject::ScriptGetLifeTime},
    {"GetAge", &GameObject::ScriptGetAge},
    {"ResetAge", &GameObject::ScriptResetAge},
    {"SetVisible", &GameObject::ScriptSetVisible},
    {"GetVisible", &GameObject::ScriptGetVisible},
    {"Destroy", &GameObject::ScriptDestroy},
    {"IsDestroyed", &GameObject::ScriptIsDestroyed},
    {"SetPosition", &GameObject::ScriptSetPosition},
    {"SetPositionX", &GameObject::ScriptSetPositionX},
    {"SetPositionY", &GameObject::ScriptSetPositionY},
    {"GetPosition", &GameObject::ScriptGetPosition},
    {"GetPositionX", &GameObject::ScriptGetPositionX},
    {"GetPositionY", &GameObject::ScriptGetPositionY},
    {"SetOldPosition", &GameObject::ScriptSetOldPosition},
    {"SetZOrder", &GameObject::ScriptSetZOrder},
    {"GetZOrder", &GameObject::ScriptGetZOrder},
    {"SetRotationAngle", &GameObject::ScriptSetRotationAngle},
    {"SetOldRotationAngle", &GameObject::ScriptSetOldRotationAngle},
    {"GetRotationAngle", &GameObject::ScriptGetRotationAngle},
    {"SetDirection", &GameObject::ScriptSetDirection},
    {"SetDirectionX", &GameObject::ScriptSetDirectionX},
    {"SetDirectionY", &GameObject::ScriptSetDirectionY},
    {"GetDirection", &GameObject::ScriptGetDirection},
    {"GetDirectionX", &GameObject::ScriptGetDirectionX},
    {"GetDirectionY", &GameObject::ScriptGetDirectionY},
    {"SetScale", &GameObject::ScriptSetScale},
    {"SetScaleX", &GameObject::ScriptSetScaleX},
    {"SetScaleY", &GameObject::ScriptSetScaleY},
    {"GetScale", &GameObject::ScriptGetScale},
    {"GetScaleX", &GameObject::ScriptGetScaleX},
    {"GetScaleY", &GameObject::ScriptGetScaleY},
    {"SetCenter", &GameObject::ScriptSetCenter},
    {"SetCenterX", &GameObject::ScriptSetCenterX},
    {"SetCenterY", &GameObject::ScriptSetCenterY},
    {"GetCenter", &GameObject::ScriptGetCenter},
    {"GetCenterX", &GameObject::ScriptGetCenterX},
    {"GetCenterY", &GameObject::ScriptGetCenterY},
    {"SetModulationColor", &GameObject::ScriptSetModulationColor},
    {"SetModulationR", &GameObject::ScriptSetModulationR},
    {"SetModulationG", &GameObject::ScriptSetModulationG},
    {"SetModulationB", &GameObject::ScriptSetModulationB},
    {"GetModulationColor", &GameObject::ScriptGetModulationColor},
    {"GetModulationR", &GameObject::ScriptGetModulationR},
    {"GetModulationG", &GameObject::ScriptGetModulationG},
    {"GetModulationB", &GameObject::ScriptGetModulationB},
    {"SetOpacity", &GameObject::ScriptSetOpacity},
    {"GetOpacity", &GameObject::ScriptGetOpacity},
    {"AddCollision", &GameObject::ScriptAddCollision},
    {"RemoveCollision", &GameObject::ScriptRemoveCollision},
    {"ObjectInCollision", &GameObject::ScriptObjectInCollision},
    {"GetCollisionId", &GameObject::ScriptGetCollisionId},
    {"GetCollisionObject", &GameObject::ScriptGetCollisionObject},
    {"GetTileMapCollisionObject", &GameObject::ScriptGetTileMapCollisionObject},
    {"AddPhysicalProperties", &GameObject::ScriptAddPhysicalProperties},
    {"RemovePhysicalProperties", &GameObject::ScriptRemovePhysicalProperties},
    {"SetMassProperties", &GameObject::ScriptSetMassProperties},
    {"GetMassProperties", &GameObject::ScriptGetMassProperties},
    {"GetCenterOfMass", &GameObject::ScriptGetCenterOfMass},
    {"SetVelocity", &GameObject::ScriptSetVelocity},
    {"GetVelocity", &GameObject::ScriptGetVelocity},
    {"SetAngularVelocity", &GameObject::ScriptSetAngularVelocity},
    {"GetAngularVelocity", &GameObject::ScriptGetAngularVelocity},
    {"SetSpeed", &GameObject::ScriptSetSpeed},
    {"GetSpeed", &GameObject::ScriptGetSpeed},
    {"SetVelocityDirection", &GameObject::ScriptSetVelocityDirection},
    {"GetVelocityDirection", &GameObject::ScriptGetVelocityDirection},
    {"AddForce", &GameObject::ScriptAddForce},
    {"RemoveForce", &GameObject::ScriptRemoveForce},
    {"RemoveAllForces", &GameObject::ScriptRemoveAllForces},
    {"GetPhysicsId", &GameObject::ScriptGetPhysicsId},
    {"GetNetworkKeyboard", &GameObject::ScriptGetNetworkKeyboard},
    {"GetNetworkMouse", &GameObject::ScriptGetNetworkMouse},
    {"GetNetworkOwner", &GameObject::ScriptGetNetworkOwner},
};

inline constexpr Record kContactQueries[] = {
    {"GetNumberOfCollidedSprites", &GameObject::ScriptGetNumberOfCollidedSprites},
    {"GetNumberOfCollidedCircles", &GameObject::ScriptGetNumberOfCollidedCircles},
    {"GetNumberOfCollidedLineSegments", &GameObject::ScriptGetNumberOfCollidedLineSegments},
    {"GetNumberOfCollidedTileMaps", &GameObject::ScriptGetNumberOfCollidedTileMaps},
    {"GetCollidedSprite", &GameObject::ScriptGetCollidedSprite},
    // Listed but never served: a script asking for the touched map gets nothing.
    {"GetCollidedTileMap", nullptr},
    {"IsCollidedWithSprite", &GameObject::ScriptIsCollidedWithSprite},
    {"IsCollidedWithSpriteLineSegment", &GameObject::ScriptIsCollidedWithSpriteLineSegment},
    {"IsCollidedWithSpriteCircle", &GameObject::ScriptIsCollidedWithSpriteCircle},
    {"IsCollidedWithLineSegment", &GameObject::ScriptIsCollidedWithLineSegment},
    {"IsCollidedWithCircle", &GameObject::ScriptIsCollidedWithCircle},
    {"IsCollidedWithTileMap", &GameObject::ScriptIsCollidedWithTileMap},
    {"IsMyLineSegmentCollided", &GameObject::ScriptIsMyLineSegmentCollided},
    {"IsMyCircleCollided", &GameObject::ScriptIsMyCircleCollided},
    {"GetTileMapNewEntries_UsingBoundingRectangle", &GameObject::ScriptGetTileMapNewEntries_UsingBoundingRectangle},
    {"GetTileMapStaticEntries_UsingBoundingRectangle", &GameObject::ScriptGetTileMapStaticEntries_UsingBoundingRectangle},
    {"GetTileMapNewEntries_UsingHotSpot", &GameObject::ScriptGetTileMapNewEntries_UsingHotSpot},
    {"GetTileMapStaticEntries_UsingHotSpot", &GameObject::ScriptGetTileMapStaticEntries_UsingHotSpot},
};

inline constexpr Record kContactRecords[] = {
    {"GetCollidedCircleData", &GameObject::ScriptGetCollidedCircleData},
    {"GetCollidedLineSegmentData", &GameObject::ScriptGetCollidedLineSegmentData},
    {"GetCollidedTileMapData", &GameObject::ScriptGetCollidedTileMapData},
    {"GetCollidedSpriteData", &GameObject::ScriptGetCollidedSpriteData},
};

inline constexpr Record kNetworkData[] = {
    {"SaveNetworkData", &GameObject::ScriptSaveNetworkData},
    {"LoadNetworkData", &GameObject::ScriptLoadNetworkData},
};

using List = std::span<const Record>;

// The lists every class derived from GameObject answers to besides its own methods. GameObject's own
// table differs: the network-owner change and the contact records where these have the network data.
inline constexpr List kDerivedClassLists[] = {kObjectFunction, kAddManagedObject,   kPlacementAndLinks,
                                              kContactQueries, kSetScriptRunScript, kNetworkData};

// The method table of T as RegisterScriptClass takes it: the shared lists in the order given, then
// T's own records, then the end record. Kept in a function-local static, it is built once.
template <class T>
std::vector<ScriptMethod<T>> MakeTable(std::span<const List> shared, std::initializer_list<ScriptMethod<T>> own) {
    static_assert(std::is_base_of_v<GameObject, T>, "game-object methods serve game objects only");
    std::vector<ScriptMethod<T>> table;
    // A member of GameObject serves any class derived from it.
    for (const List& list : shared)
        for (const Record& record : list) table.push_back(ScriptMethod<T>{record.name, record.call});
    table.insert(table.end(), own.begin(), own.end());
    table.push_back(ScriptMethod<T>{nullptr, nullptr});
    return table;
}

// The table of a class derived from GameObject: the lists every such class shares, the `more` lists
// it adds, then its own records.
template <class T>
std::vector<ScriptMethod<T>> DerivedClassTable(std::initializer_list<ScriptMethod<T>> own,
                                               std::initializer_list<List> more = {}) {
    std::vector<List> shared(std::begin(kDerivedClassLists), std::end(kDerivedClassLists));
    shared.insert(shared.end(), more.begin(), more.end());
    return MakeTable<T>(shared, own);
}

}  // namespace Ludora::GameObjectMethods
