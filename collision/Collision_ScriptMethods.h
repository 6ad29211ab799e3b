// Script method tables of the collision classes and their registration with a script state. The
// collision classes are not Core::Objects: their userdata hold the object's address under the
// metatable of the class's script name, and every method checks that metatable before it touches
// the object. A method reads its arguments from stack position 1 on (the dispatcher removes the
// bound object first), returns the count of results it pushed, and does nothing without the
// arguments it needs.
#pragma once

struct lua_State;

namespace Collision2D {

class CollisionActor;
class CollisionAnimation;
class CollisionFrame;
class CollisionEngine;
class CollisionLayer;
class DynamicObject;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class TileMap;
class Tile;
class Cell;

template <class T>
struct CollisionScriptMethod {
    const char* name;
    int (*call)(lua_State* state, T& object);
};

// Each table is ended by a record with no name.
extern const CollisionScriptMethod<DynamicObject> kDynamicObjectMethods[];
extern const CollisionScriptMethod<CollisionFrame> kCollisionFrameMethods[];
extern const CollisionScriptMethod<CollisionAnimation> kCollisionAnimationMethods[];
extern const CollisionScriptMethod<CollisionActor> kCollisionActorMethods[];
extern const CollisionScriptMethod<CollisionEngine> kCollisionEngineMethods[];
extern const CollisionScriptMethod<CollisionLayer> kCollisionLayerMethods[];
extern const CollisionScriptMethod<StaticCollisionCircle> kStaticCollisionCircleMethods[];
extern const CollisionScriptMethod<StaticCollisionLineSegment> kStaticCollisionLineSegmentMethods[];
extern const CollisionScriptMethod<TileMap> kCollisionTileMapMethods[];
extern const CollisionScriptMethod<Tile> kTileMethods[];
extern const CollisionScriptMethod<Cell> kCellMethods[];

// Enters the metatables "DynamicObject", "CollisionFrame", "CollisionAnimation", "CollisionActor",
// "CollisionEngine", "CollisionLayer", "StaticCollisionCircle", "StaticCollisionLineSegment", the three
// frame shape holders ("DynamicCollisionCircle", "DynamicCollisionLineSegment", "DynamicCollisionHotSpot"),
// the tile maps' "CollisionTileMap", "Tile" and "Cell", and
// "LudRect" into the registry.
void RegisterCollisionScriptClasses(lua_State* state);

// The object of a userdata at `index` pushed under `scriptName`, or null.
void* ToCollisionObject(lua_State* state, int index, const char* scriptName);

}  // namespace Collision2D
