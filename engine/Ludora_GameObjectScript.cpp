// The script class "GameObject": the game-object operations as scripts call them
// (object:SetPosition({X = 1, Y = 2})), and the table that composes them.
#include <cmath>
#include <memory>
#include <vector>

#include <lua5.1/lua.hpp>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Records.h"
#include "collision/Collision_ScriptMethods.h"
#include "core/Core_Path.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_LoadedForm.h"
#include "network/Ludora_LudPlayer.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_Script.h"
#include "platform/Input_Keyboard.h"
#include "platform/Input_Mouse.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_Values.h"

namespace Ludora {

namespace {

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::PushBool,
    ScriptArgs::PushNumber, ScriptArgs::PushObject, ScriptArgs::PushObjectOrNil, ScriptArgs::IntNanZero;

// A negative number wraps modulo 2^32 instead of being refused: -1 becomes 4294967295. The callers
// pass the result on as an id with no range check of their own.
uint32_t UInt(lua_State* state, int index) { return static_cast<uint32_t>(IntNanZero(state, index)); }

// A record table made by its creator global, or nil for no record.
int PushRecordOrNil(lua_State* state, int pushed) {
    // The record pusher has already run as the caller's argument, so its table is on the stack by
    // now. A negative result stands for no record, and the nil pushed in its place keeps the
    // promise of one result.
    if (pushed < 0) lua_pushnil(state);
    return 1;
}

// Mount and UnMount both take their argument through here, so they accept the same class name.
GameObject* CheckGameObject(lua_State* state, int index) {
    return CheckScriptObject<GameObject>(state, index, "GameObject");
}

// Null without a game instance, so a caller has to test the result before it asks the engine for
// anything.
Collision2D::CollisionEngine* GameCollision() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

// The matching entry indices as a table {1 = first, 2 = second, ...}.
int PushEntryIndices(lua_State* state, const std::vector<uint8_t>& indices) {
    // The size is only a hint that lets Lua reserve the array part once. With no matches the
    // script still gets a table, an empty one, and can loop over it without testing for nil.
    lua_createtable(state, static_cast<int>(indices.size()), 0);
    int key = 1;
    // Keys count from 1 as Lua arrays do, while the values stay the engine's own indices: {4, 9}
    // becomes {1 = 4, 2 = 9}.
    for (uint8_t index : indices) {
        lua_pushnumber(state, index);
        // lua_rawseti pops the number it stores, so the table is on top again for the next round
        // and is what the caller returns.
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

}  // namespace

// Gives the object behind a script value without asking for a particular class, or null when the
// value is not a script object. The result is a plain pointer, so a caller that keeps it must take
// its own hold.
Core::Object* AnyScriptObject(lua_State* state, int index) {
    // The block must be exactly one pointer in size before it is read as one; lua_objlen gives the
    // byte size of a full userdata.
    if (!IsScriptObject(state, index) || lua_objlen(state, index) != sizeof(Core::Object*)) return nullptr;
    return *static_cast<Core::Object* const*>(lua_touserdata(state, index));
}

// Narrower than AnyScriptObject: an object that scripts can reach but that is not held for them
// gives null too. ScriptAddManagedObject relies on this to turn such objects away.
Core::Object* ScriptMadeObject(lua_State* state, int index) {
    return IsHeldForScript(state, index) ? AnyScriptObject(state, index) : nullptr;
}

// ---- Script, managed objects, mounts and the layer.

int GameObject::ScriptObjectFunction(lua_State* state) {
    // The script object leaves its results on the stack and its count is handed on unchanged. An
    // object without a script gives no results.
    LuaScript* own = GetScript();
    return own ? own->ObjectFunction(state) : 0;
}

// Expects the object first and its name second. A refused object is dropped without an error or a
// result, so the script cannot tell from the call that nothing was added.
int GameObject::ScriptAddManagedObject(lua_State* state) {
    if (Args(state) < 2) return 0;
    Core::Object* object = ScriptMadeObject(state, 1);
    // An object is never entered in its own list of managed objects.
    if (!object || object == this) return 0;
    AppendManagedObject(m_managedObjects, m_managedObjectNames, object, CheckString(state, 2));
    return 0;
}

int GameObject::ScriptMount(lua_State* state) {
    if (Args(state) < 1) return 0;
    Mount(CheckGameObject(state, 1));
    return 0;
}

int GameObject::ScriptGetMount(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Indices count from 0, unlike Lua arrays: with two mounts, 0 and 1 give objects, while 2 and
    // -1 give nil. The sign is tested before the cast, so a negative index never takes part in the
    // unsigned comparison.
    const int32_t index = IntNanZero(state, 1);
    GameObject* mount = index >= 0 && static_cast<size_t>(index) < m_mounts.size() ? m_mounts[static_cast<size_t>(index)]
                                                                                    : nullptr;
    return PushObjectOrNil(state, mount);
}

int GameObject::ScriptUnMount(lua_State* state) {
    if (Args(state) < 1) return 0;
    UnMount(CheckGameObject(state, 1));
    return 0;
}

int GameObject::ScriptGetMountsCount(lua_State* state) { return PushNumber(state, static_cast<double>(m_mounts.size())); }
int GameObject::ScriptIsMounted(lua_State* state) { return PushBool(state, m_mountSupport != nullptr); }
// The other side of the mount link: m_mounts lists what sits on this object, m_mountSupport is
// what this object sits on. It is nil exactly when ScriptIsMounted answers false.
int GameObject::ScriptGetMountSupport(lua_State* state) { return PushObjectOrNil(state, m_mountSupport); }
int GameObject::ScriptGetLayer(lua_State* state) { return PushObject(state, m_layer); }

int GameObject::ScriptSetScript(lua_State* state) {
    if (Args(state) < 1) return 0;
    // A name from a script never leaves the scripts folder.
    const Core::String name = CheckString(state, 1);
    // A name that fails the test is ignored without an error, and the script set before stays in
    // place.
    if (Core::IsBareName(name.View())) SetScript(name);
    return 0;
}

int GameObject::ScriptRunScript(lua_State*) {
    RunScript(false);
    return 0;
}

int GameObject::ScriptClone(lua_State* state) {
    // A copy that no one held would leak (or dangle once a script dropped it): the layer holds it.
    if (!m_layer) return 0;
    // The smart pointer holds the copy while it is being set up, so every return below drops this
    // hold by itself. After a successful add, the layer's hold is what keeps the copy alive.
    GameObjectPtr clone(Clone());
    if (!clone) return 0;
    LuaScript* source = GetScript();
    // Script state is carried over only when both objects have a script. The copy's script is
    // bound to the copy before it loads from the source, and both steps come before AddGameObject,
    // so the layer receives an object that is already set up.
    if (LuaScript* own = clone->GetScript(); own && source) {
        own->SetSelf(clone.Get());
        own->LoadFromScript(source);
    }
    m_layer->AddGameObject(clone.Get());
    // A layer that refused it (a destroyed source's copy is destroyed too): the copy goes with `clone`.
    if (clone->GetLayer() != m_layer) return 0;
    return PushObject(state, clone.Get());
}

// ---- Name, lifetime, visibility.

int GameObject::ScriptSetName(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetName(CheckString(state, 1));
    return 0;
}

int GameObject::ScriptGetName(lua_State* state) {
    // Pushed with its length, so a name with a zero byte inside reaches the script whole.
    lua_pushlstring(state, m_name.data(), m_name.size());
    return 1;
}

int GameObject::ScriptGetID(lua_State* state) { return PushNumber(state, m_id); }

int GameObject::ScriptSetLifeTime(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetLifeTime(Float(state, 1));
    return 0;
}

int GameObject::ScriptGetLifeTime(lua_State* state) { return PushNumber(state, m_lifeTime); }
int GameObject::ScriptGetAge(lua_State* state) { return PushNumber(state, m_age); }

int GameObject::ScriptResetAge(lua_State*) {
    ResetAge();
    return 0;
}

int GameObject::ScriptSetVisible(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetVisible(Flag(state, 1));
    return 0;
}

int GameObject::ScriptGetVisible(lua_State* state) { return PushBool(state, GetVisible()); }

int GameObject::ScriptDestroy(lua_State*) {
    Destroy();
    return 0;
}

int GameObject::ScriptIsDestroyed(lua_State* state) { return PushBool(state, m_destroyed); }

// ---- Placement.

int GameObject::ScriptSetPosition(lua_State* state) {
    // Two call forms: a point table, or two numbers. The table is tested first because it counts
    // as a single argument; a lone number fits neither form and leaves the position alone.
    if (lua_istable(state, 1)) SetPosition(ToPoint2D(state, 1));
    else if (Args(state) >= 2) SetPosition(Float(state, 1), Float(state, 2));
    return 0;
}

int GameObject::ScriptSetPositionX(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetPositionX(Float(state, 1));
    return 0;
}

int GameObject::ScriptSetPositionY(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetPositionY(Float(state, 1));
    return 0;
}

int GameObject::ScriptGetPosition(lua_State* state) {
    // This is the current position. On a network copy it can differ from m_receivedPosition, which
    // later sync records set without moving the object at once.
    PushPoint2D(state, m_position);
    return 1;
}

int GameObject::ScriptGetPositionX(lua_State* state) { return PushNumber(state, m_position.x); }
int GameObject::ScriptGetPositionY(lua_State* state) { return PushNumber(state, m_position.y); }

int GameObject::ScriptSetOldPosition(lua_State* state) {
    // Accepts the same two forms as ScriptSetPosition, and a lone number is ignored here too.
    if (lua_istable(state, 1)) SetOldPosition(ToPoint2D(state, 1));
    else if (Args(state) >= 2) SetOldPosition(Math::Point2D(Float(state, 1), Float(state, 2)));
    return 0;
}

int GameObject::ScriptSetZOrder(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetZOrder(Float(state, 1));
    return 0;
}

int GameObject::ScriptGetZOrder(lua_State* state) { return PushNumber(state, m_zOrder); }

int GameObject::ScriptSetRotationAngle(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetRotationAngle(Float(state, 1));
    return 0;
}

int GameObject::ScriptSetOldRotationAngle(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetOldRotationAngle(Float(state, 1));
    return 0;
}

int GameObject::ScriptGetRotationAngle(lua_State* state) { return PushNumber(state, m_rotationAngle); }

int GameObject::ScriptSetDirection(lua_State* state) {
    // Only the table form exists here; two plain numbers are ignored, unlike in ScriptSetPosition.
    if (!lua_istable(state, 1)) return 0;
    const Math::Vector2D direction = ToVector2D(state, 1);
    SetDirection(direction.x, direction.y);
    return 0;
}

int GameObject::ScriptSetDirectionX(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetDirectionX(Float(state, 1));
    return 0;
}

int GameObject::ScriptSetDirectionY(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetDirectionY(Float(state, 1));
    return 0;
}

int GameObject::ScriptGetDirection(lua_State* state) {
    PushVector2D(state, GetDirection());
    return 1;
}

int GameObject::ScriptGetDirectionX(lua_State* state) { return PushNumber(state, GetDirection().x); }
int GameObject::ScriptGetDirectionY(lua_State* state) { return PushNumber(state, GetDirection().y); }

int GameObject::ScriptSetScale(lua_State* state) {
    // Two numbers are required. The vector that ScriptGetScale returns is one argument, so passing
    // it straight back changes nothing; its X and Y have to be given separately.
    if (Args(state) < 2) return 0;
    SetScale(Float(state, 1), Float(state, 2));
    return 0;
}

int GameObject::ScriptSetScaleX(lua_State* state) {
    if (Args(state) < 1) return 0;
    // The other axis is passed back at its present value: with a scale of (2, 3), SetScaleX(5)
    // calls SetScale(5, 3).
    SetScale(Float(state, 1), m_scaleY);
    return 0;
}

int GameObject::ScriptSetScaleY(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetScale(m_scaleX, Float(state, 1));
    return 0;
}

int GameObject::ScriptGetScale(lua_State* state) {
    PushVector2D(state, GetScale());
    return 1;
}

int GameObject::ScriptGetScaleX(lua_State* state) { return PushNumber(state, m_scaleX); }
int GameObject::ScriptGetScaleY(lua_State* state) { return PushNumber(state, m_scaleY); }

int GameObject::ScriptSetCenter(lua_State* state) {
    // The center is taken as a table only; for single numbers there are the X and Y setters, which
    // rebuild the point from the current center.
    if (!lua_istable(state, 1)) return 0;
    SetCenter(ToPoint2D(state, 1));
    return 0;
}

int GameObject::ScriptSetCenterX(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Goes through SetCenter with the present Y instead of writing m_center.x, so both coordinates
    // take the same path as a full change.
    SetCenter(Math::Point2D(Float(state, 1), m_center.y));
    return 0;
}

int GameObject::ScriptSetCenterY(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetCenter(Math::Point2D(m_center.x, Float(state, 1)));
    return 0;
}

int GameObject::ScriptGetCenter(lua_State* state) {
    PushPoint2D(state, m_center);
    return 1;
}

int GameObject::ScriptGetCenterX(lua_State* state) { return PushNumber(state, m_center.x); }
int GameObject::ScriptGetCenterY(lua_State* state) { return PushNumber(state, m_center.y); }

// ---- Looks.

int GameObject::ScriptSetModulationColor(lua_State* state) {
    if (!lua_istable(state, 1)) return 0;
    SetModulationColor(ToColor(state, 1));
    return 0;
}

int GameObject::ScriptSetModulationR(lua_State* state) {
    if (Args(state) < 1) return 0;
    // One channel is changed in a copy and the whole color goes through SetModulationColor. Green,
    // blue and alpha keep their values: (1, 1, 1, 1) with red set to 0.5 becomes (0.5, 1, 1, 1).
    Math::Color color = m_modulationColor;
    color.r = Float(state, 1);
    SetModulationColor(color);
    return 0;
}

int GameObject::ScriptSetModulationG(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Starts from the current color so that red, blue and alpha survive the change.
    Math::Color color = m_modulationColor;
    color.g = Float(state, 1);
    SetModulationColor(color);
    return 0;
}

int GameObject::ScriptSetModulationB(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Starts from the current color so that red, green and alpha survive the change.
    Math::Color color = m_modulationColor;
    color.b = Float(state, 1);
    SetModulationColor(color);
    return 0;
}

int GameObject::ScriptGetModulationColor(lua_State* state) {
    PushColor(state, m_modulationColor);
    return 1;
}

int GameObject::ScriptGetModulationR(lua_State* state) { return PushNumber(state, m_modulationColor.r); }
int GameObject::ScriptGetModulationG(lua_State* state) { return PushNumber(state, m_modulationColor.g); }
int GameObject::ScriptGetModulationB(lua_State* state) { return PushNumber(state, m_modulationColor.b); }

int GameObject::ScriptSetOpacity(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetOpacity(Float(state, 1));
    return 0;
}

// Read from m_opacity, a field of its own, and not from the alpha of m_modulationColor.
int GameObject::ScriptGetOpacity(lua_State* state) { return PushNumber(state, m_opacity); }

// ---- Collision link.

int GameObject::ScriptAddCollision(lua_State* state) {
    if (Args(state) < 2) return 0;
    // A script reaches only collision objects that the engine already owns: the object gets a copy
    // of its own, so no collision object ever has two owners.
    const auto* source = static_cast<const Collision2D::DynamicObject*>(
        Collision2D::ToCollisionObject(state, 1, "DynamicObject"));
    const int32_t layer = IntNanZero(state, 2);
    // The range is checked on the wide integer, before the cast to a byte below; otherwise 256
    // would land on layer 0 and -1 on layer 255. A source that is not a DynamicObject ends the
    // call here as well.
    if (!source || layer < 0 || layer > 255) return 0;
    std::unique_ptr<Collision2D::DynamicObject> copy(source->Clone());
    // A nonzero result means the copy has been taken over, so the unique_ptr must let go of it or
    // it would be deleted twice. On 0 the pointer keeps it and deletes it at return. Calling
    // release() before the result is known would leak a refused copy.
    if (AddCollision(copy.get(), static_cast<uint8_t>(layer)) != 0) copy.release();
    return 0;
}

int GameObject::ScriptRemoveCollision(lua_State*) {
    RemoveCollision();
    return 0;
}

int GameObject::ScriptObjectInCollision(lua_State* state) { return PushBool(state, ObjectInCollision()); }
int GameObject::ScriptGetCollisionId(lua_State* state) { return PushNumber(state, GetCollisionId()); }

int GameObject::ScriptGetCollisionObject(lua_State* state) {
    Collision2D::DynamicObject* object = GetCollisionObject();
    // An object without a collision object answers with an explicit nil, so the script always gets
    // a value to test in this case.
    if (!object) {
        lua_pushnil(state);
        return 1;
    }
    return object->PushToLua(state);
}

int GameObject::ScriptGetTileMapCollisionObject(lua_State* state) {
    Collision2D::CollisionEngine* collision = GameCollision();
    // The object's one collision id is looked up among the tile maps here. Without an engine, or
    // without a tile map under that id, the script gets nil.
    Collision2D::TileMap* map = collision ? collision->GetTileMap(GetCollisionId()) : nullptr;
    if (!map) {
        lua_pushnil(state);
        return 1;
    }
    return map->PushToLua(state);
}

// ---- Physics link.

int GameObject::ScriptAddPhysicalProperties(lua_State* state) {
    if (Args(state) < 2) return 0;
    const Physics2D::MassProperties* mass = Physics2D::ToMassProperties(state, 1);
    // An unusable first argument gives no result at all, while false means that
    // AddPhysicalProperties itself turned the request down.
    if (!mass) return 0;
    return PushBool(state, AddPhysicalProperties(*mass, IntNanZero(state, 2)));
}

int GameObject::ScriptRemovePhysicalProperties(lua_State* state) { return PushBool(state, RemovePhysicalProperties()); }

int GameObject::ScriptSetMassProperties(lua_State* state) {
    if (Args(state) < 1) return 0;
    // An argument that is not a mass-properties object is ignored, and no result tells the script
    // so.
    if (const Physics2D::MassProperties* mass = Physics2D::ToMassProperties(state, 1)) SetMassProperties(*mass);
    return 0;
}

int GameObject::ScriptGetMassProperties(lua_State* state) {
    Physics2D::MassProperties mass;
    // Without mass properties the call returns no values, which a script sees as nil when it
    // assigns the result.
    if (!GetMassProperties(mass)) return 0;
    // The script gets a copy because `mass` ends with this call. Changing that copy does not touch
    // the body; it has to be handed back through SetMassProperties.
    Physics2D::PushMassPropertiesCopy(state, mass);
    return 1;
}

int GameObject::ScriptGetCenterOfMass(lua_State* state) {
    Math::Point2D center;
    // The point is pushed only after a successful query, so a failure never shows up as a center
    // at the default coordinates.
    if (!GetCenterOfMass(center)) return 0;
    PushPoint2D(state, center);
    return 1;
}

int GameObject::ScriptSetVelocity(lua_State* state) {
    if (!lua_istable(state, 1)) return 0;
    // The answer tells whether the velocity was set. An argument that is not a table gives no
    // answer at all.
    return PushBool(state, SetVelocity(ToVector2D(state, 1)));
}

int GameObject::ScriptGetVelocity(lua_State* state) {
    Math::Vector2D velocity;
    if (!GetVelocity(velocity)) return 0;
    PushVector2D(state, velocity);
    return 1;
}

int GameObject::ScriptSetAngularVelocity(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, SetAngularVelocity(Float(state, 1)));
}

int GameObject::ScriptGetAngularVelocity(lua_State* state) {
    float velocity = 0.0f;
    // A failed query reads as 0, so scripts always get a number here, while ScriptGetVelocity
    // returns nothing on failure. The value is set again in case the query wrote to it before
    // failing.
    if (!GetAngularVelocity(velocity)) velocity = 0.0f;
    return PushNumber(state, velocity);
}

int GameObject::ScriptSetSpeed(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, SetSpeed(Float(state, 1)));
}

int GameObject::ScriptGetSpeed(lua_State* state) { return PushNumber(state, GetSpeed()); }

int GameObject::ScriptSetVelocityDirection(lua_State* state) {
    if (!lua_istable(state, 1)) return 0;
    return PushBool(state, SetVelocityDirection(ToVector2D(state, 1)));
}

int GameObject::ScriptGetVelocityDirection(lua_State* state) {
    Math::Vector2D velocity;
    // The velocity is fetched only to learn whether there is one; the value pushed comes from
    // GetVelocityDirection. Without this test a script could not tell a missing velocity from a
    // real direction.
    if (!GetVelocity(velocity)) return 0;
    PushVector2D(state, GetVelocityDirection());
    return 1;
}

int GameObject::ScriptAddForce(lua_State* state) {
    if (Args(state) < 1) return 0;
    // The smart pointer holds the force for the length of the call, so it does not depend on the
    // script's own reference while it is being added.
    Core::SmartPointer<Physics2D::Force> force(CheckScriptObject<Physics2D::Force>(state, 1, "Force"));
    return PushBool(state, AddForce(force));
}

int GameObject::ScriptRemoveForce(lua_State* state) {
    if (Args(state) < 1) return 0;
    // A negative argument arrives as a large unsigned number, and the boolean from RemoveForce is
    // the script's only sign that nothing was removed.
    return PushBool(state, RemoveForce(UInt(state, 1)));
}

int GameObject::ScriptRemoveAllForces(lua_State* state) { return PushBool(state, RemoveAllForces()); }
int GameObject::ScriptGetPhysicsId(lua_State* state) { return PushNumber(state, GetPhysicsId()); }

// ---- Network view.

int GameObject::ScriptGetNetworkKeyboard(lua_State* state) { return PushObject(state, GetNetworkKeyboard()); }
// On the server of a network game, an object with a nonzero owner that is a known player gets that
// player's mouse; in other cases the game's own mouse is used. The keyboard is chosen by the same
// test, so one script can serve both cases.
int GameObject::ScriptGetNetworkMouse(lua_State* state) { return PushObject(state, GetNetworkMouse()); }
// Found from the owner number in the object's network id on each call, so it follows
// ChangeNetworkOwner at once.
int GameObject::ScriptGetNetworkOwner(lua_State* state) { return PushObject(state, GetNetworkOwner()); }

int GameObject::ScriptChangeNetworkOwner(lua_State* state) {
    // An explicit nil counts as an argument, so ChangeNetworkOwner(nil) goes on while
    // ChangeNetworkOwner() stops here and changes nothing.
    if (Args(state) < 1) return 0;
    // nil names the local player.
    LudPlayer* player = lua_isnil(state, 1) ? nullptr : CheckScriptObject<LudPlayer>(state, 1, "LudPlayer");
    // False means the object has no network id. On success only the owner part is replaced: object
    // 42 given to player 7 gets the id (7, 42).
    return PushBool(state, ChangeNetworkOwner(player));
}

// ---- Contact queries.

int GameObject::ScriptGetNumberOfCollidedSprites(lua_State* state) {
    // The flag has no default: a call without it returns no value, not a count of 0.
    if (Args(state) < 1) return 0;
    return PushNumber(state, GetCollisionInfo().GetNumberOfCollidedSprites(Flag(state, 1)));
}

int GameObject::ScriptGetNumberOfCollidedCircles(lua_State* state) {
    return PushNumber(state, GetCollisionInfo().GetNumberOfCollidedCircles());
}

int GameObject::ScriptGetNumberOfCollidedLineSegments(lua_State* state) {
    return PushNumber(state, GetCollisionInfo().GetNumberOfCollidedLineSegments());
}

int GameObject::ScriptGetNumberOfCollidedTileMaps(lua_State* state) {
    return PushNumber(state, GetCollisionInfo().GetNumberOfCollidedTileMaps());
}

int GameObject::ScriptGetCollidedSprite(lua_State* state) {
    if (Args(state) < 2) return 0;
    // The index is passed on as a signed number with no check here, so the range is left to the
    // collision info.
    return PushObject(state, GetCollisionInfo().GetCollidedSprite(IntNanZero(state, 1), Flag(state, 2)));
}

int GameObject::ScriptIsCollidedWithSprite(lua_State* state) {
    if (Args(state) < 2) return 0;
    return PushBool(state, GetCollisionInfo().IsCollidedWithSprite(CheckString(state, 1), Flag(state, 2)));
}

int GameObject::ScriptIsCollidedWithSpriteLineSegment(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, GetCollisionInfo().IsCollidedWithSpriteLineSegment(UInt(state, 1)));
}

int GameObject::ScriptIsCollidedWithSpriteCircle(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, GetCollisionInfo().IsCollidedWithSpriteCircle(UInt(state, 1)));
}

int GameObject::ScriptIsCollidedWithLineSegment(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, GetCollisionInfo().IsCollidedWithLineSegment(UInt(state, 1)));
}

int GameObject::ScriptIsCollidedWithCircle(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, GetCollisionInfo().IsCollidedWithCircle(UInt(state, 1)));
}

int GameObject::ScriptIsCollidedWithTileMap(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, GetCollisionInfo().IsCollidedWithTileMap(CheckString(state, 1)));
}

int GameObject::ScriptIsMyLineSegmentCollided(lua_State* state) {
    // Taken once, so whichever form is used below asks the same snapshot.
    const CollisionInfo info = GetCollisionInfo();
    // The longer form is tested first: (3, 8) asks about own segment 3 against id 8, (3) about
    // segment 3 alone. Arguments past the second are ignored, and a call with none returns
    // nothing.
    if (Args(state) >= 2) return PushBool(state, info.IsMyLineSegmentCollided(IntNanZero(state, 1), UInt(state, 2)));
    if (Args(state) == 1) return PushBool(state, info.IsMyLineSegmentCollided(IntNanZero(state, 1)));
    return 0;
}

int GameObject::ScriptIsMyCircleCollided(lua_State* state) {
    const CollisionInfo info = GetCollisionInfo();
    // The same two forms as for line segments; own index signed, other id unsigned.
    if (Args(state) >= 2) return PushBool(state, info.IsMyCircleCollided(IntNanZero(state, 1), UInt(state, 2)));
    if (Args(state) == 1) return PushBool(state, info.IsMyCircleCollided(IntNanZero(state, 1)));
    return 0;
}

// The id filter is a byte, as the entries' ids are.
int GameObject::ScriptGetTileMapNewEntries_UsingBoundingRectangle(lua_State* state) {
    if (Args(state) < 6) return 0;
    // Filled by the query through a reference. In the C++ call it stands before the last number,
    // so the script's sixth argument follows it there.
    std::vector<uint8_t> indices;
    GetCollisionInfo().GetTileMapNewEntries_UsingBoundingRectangle(
        static_cast<uint8_t>(IntNanZero(state, 1)), IntNanZero(state, 2), IntNanZero(state, 3), IntNanZero(state, 4),
        IntNanZero(state, 5), indices, IntNanZero(state, 6));
    // No match gives an empty table, while too few arguments give no result; a script can tell the
    // two apart.
    return PushEntryIndices(state, indices);
}

int GameObject::ScriptGetTileMapStaticEntries_UsingBoundingRectangle(lua_State* state) {
    if (Args(state) < 6) return 0;
    // Takes the same six arguments in the same order as the new-entries query, so a script can
    // switch between the two by name alone.
    std::vector<uint8_t> indices;
    GetCollisionInfo().GetTileMapStaticEntries_UsingBoundingRectangle(
        static_cast<uint8_t>(IntNanZero(state, 1)), IntNanZero(state, 2), IntNanZero(state, 3), IntNanZero(state, 4),
        IntNanZero(state, 5), indices, IntNanZero(state, 6));
    return PushEntryIndices(state, indices);
}

int GameObject::ScriptGetTileMapNewEntries_UsingHotSpot(lua_State* state) {
    // This query needs seven arguments, one integer more than its static counterpart; the extra
    // one goes in before the output vector.
    if (Args(state) < 7) return 0;
    std::vector<uint8_t> indices;
    GetCollisionInfo().GetTileMapNewEntries_UsingHotSpot(
        static_cast<uint8_t>(IntNanZero(state, 1)), IntNanZero(state, 2), IntNanZero(state, 3), IntNanZero(state, 4),
        IntNanZero(state, 5), IntNanZero(state, 6), indices, IntNanZero(state, 7));
    return PushEntryIndices(state, indices);
}

int GameObject::ScriptGetTileMapStaticEntries_UsingHotSpot(lua_State* state) {
    // Six arguments are enough here, so an argument list made for the new-entries hot-spot query
    // does not fit: its sixth value would be taken as the last parameter.
    if (Args(state) < 6) return 0;
    std::vector<uint8_t> indices;
    GetCollisionInfo().GetTileMapStaticEntries_UsingHotSpot(
        static_cast<uint8_t>(IntNanZero(state, 1)), IntNanZero(state, 2), IntNanZero(state, 3), IntNanZero(state, 4),
        IntNanZero(state, 5), indices, IntNanZero(state, 6));
    return PushEntryIndices(state, indices);
}

// ---- Contact records.

int GameObject::ScriptGetCollidedCircleData(lua_State* state) {
    if (Args(state) < 1) return 0;
    // The inner push runs first and leaves the record table on the stack; the outer call only adds
    // nil when there was none. The collision info is a temporary that lives until the whole
    // expression is done.
    return PushRecordOrNil(state,
                           Collision2D::PushCIR_C(state, GetCollisionInfo().GetCollidedCircleRecord(IntNanZero(state, 1))));
}

int GameObject::ScriptGetCollidedLineSegmentData(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushRecordOrNil(state,
                           Collision2D::PushLNS_C(state,
                                                  GetCollisionInfo().GetCollidedLineSegmentRecord(IntNanZero(state, 1))));
}

int GameObject::ScriptGetCollidedTileMapData(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushRecordOrNil(state,
                           Collision2D::PushTMAP_C(state, GetCollisionInfo().GetCollidedTileMapRecord(IntNanZero(state, 1))));
}

int GameObject::ScriptGetCollidedSpriteData(lua_State* state) {
    if (Args(state) < 2) return 0;
    // Kept in a local so that it outlives the push that reads a record from it.
    const CollisionInfo info = GetCollisionInfo();
    const int32_t index = IntNanZero(state, 1);
    // The flag picks the kind of record and also the shape of the table: true gives the DGEO_C
    // form, false the BRECT_C form. The same index is looked up in a different set of records in
    // each case, so flag and index belong together.
    if (Flag(state, 2)) return PushRecordOrNil(state, Collision2D::PushDGEO_C(state, info.GetCollidedSpriteRecord(index)));
    return PushRecordOrNil(state, Collision2D::PushBRECT_C(state, info.GetCollidedRectangleRecord(index)));
}

// ---- The table.

namespace {

// Composes the method table once and returns a pointer into it; the registration below calls this
// for each Lua state it is given.
const ScriptMethod<GameObject>* GameObjectMethodTable() {
    using namespace GameObjectMethods;
    // A method reaches scripts under this class only through one of these lists; a Script method
    // defined above but named in none of them cannot be called from here.
    static constexpr List kLists[] = {kObjectFunction, kAddManagedObject, kPlacementAndLinks, kChangeNetworkOwner,
                                      kContactQueries, kContactRecords,   kSetScriptRunScript};
    // Static, and built on the first call: the returned pointer must stay valid after the function
    // ends, and the vector is never changed afterwards, so its storage does not move.
    static const std::vector<ScriptMethod<GameObject>> table = MakeTable<GameObject>(kLists, {});
    return table.data();
}

// A namespace-scope object whose constructor receives the callback during static initialization,
// so no code here has to call the registration by name. The table itself is not built until the
// callback runs.
const ScriptRegistration s_gameObjectScript([](lua_State* state) {
    RegisterScriptClass(state, "GameObject", GameObjectMethodTable());
});

}  // namespace

}  // namespace Ludora
