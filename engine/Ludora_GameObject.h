#pragma once
// Ludora::GameObject: the base of every placeable thing of the game layer. It owns one transformation
// group that carries its placement in the scene, mirrors its placement into its collision object and
// rigid body (held by id), lives in one layer that starts, ticks, ends and removes it, and takes its
// id from one class-wide counter that every level switch resets, so ids follow creation order.
// It may run a script of its own, called at fixed moments through its hooks, and writes the records
// by which other machines of a network game build and follow their copies of it.

#include <cstdint>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Ludora_CollisionInfo.h"
#include "engine/Ludora_LoadedForm.h"
#include "engine/Ludora_StoredCodec.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "network/Ludora_NetObject.h"
#include "scene/Engine_Group.h"

class LuaScript;
struct lua_State;

namespace Input {
class Keyboard;
class Mouse;
}

namespace Collision2D {
class DynamicObject;
class MainCollisionObject;
}

namespace Physics2D {
class Force;
class MassProperties;
class RigidBody;
}

namespace Ludora {

class Layer;
class GameObject;

using GameObjectPtr = Core::SmartPointer<GameObject>;
using GameObjectList = std::vector<GameObjectPtr>;

// What a game object's node matrix is built from.
struct NodePlacement {
    float x = 0.0f, y = 0.0f, centerX = 0.0f, centerY = 0.0f, degrees = 0.0f, z = 0.0f, scaleX = 0.0f, scaleY = 0.0f;
};

class GameObject : public NetObject {
    LUD_CLASS(GameObject)
public:
    GameObject();
    // A copy with a fresh id and its own node, collision object and rigid body; not in any layer.
    GameObject(const GameObject& other);
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    GameObject* Clone() const override;
    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    // Reads the stored form. The script it names is not started here: the start is handed to the
    // open LoadedForm, which the reader of the whole form runs once it has taken it.
    void Load(Core::File& file) override;
    // Breaks the links a stored form gave the object to others (its layer, its mounts and its
    // support): for an object that only its owner holds, such as a stored managed object.
    void DetachStoredLinks();
    // For an object a stored form made that nothing of the loaded game holds: it goes with the form
    // and touches nothing on its way out (no links, no collision object, no rigid body), and what
    // its form asked to start once taken does not start.
    void Orphan();
    bool IsOrphan() const { return m_orphan; }

    // Requests removal from the layer; the layer ends and removes the object at its next update.
    virtual void Destroy();
    virtual void ReservedHook1() {}
    // The creation record another machine builds its copy from; a failed read changes nothing.
    void NetworkSave(Core::File& file) override;
    void NetworkLoad(Core::File& file) override;
    virtual bool ReservedQuery() { return true; }
    // The per-frame record; a remote copy moves towards the received placement over its ticks.
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    // Run by the layer when the object enters and leaves it: the script's "OnStart" and "OnEnd".
    virtual void OnStart();
    virtual void OnEnd();
    // The per-frame step run by the layer: ages the object and destroys it at the end of its lifetime,
    // otherwise updates it; then applies its render state.
    virtual void Tick(float dt);
    // The script's "Update"; the game's classes add their behaviour.
    virtual void Update(float dt);
    virtual bool CreateComponentManager();
    // Runs once: leaves the layer, unlinks mounts, removes the collision object and the rigid body.
    virtual void OnRemoved();
    virtual void PrePhysicsHook1(float dt) { (void)dt; }
    virtual void PrePhysicsHook2(float dt) { (void)dt; }
    virtual void ReservedHook2(float dt) { (void)dt; }
    // Drawable subclasses copy opacity and modulation colour into their drawable node here.
    virtual void ApplyRenderState(float dt) { (void)dt; }
    virtual void ReservedHook3() {}

    const Core::String& GetName() const { return m_name; }
    // Moves the object in its layer's name index first.
    void SetName(const Core::String& name);
    int32_t GetID() const { return m_id; }
    Layer* GetLayer() const { return m_layer; }
    bool IsDestroyed() const override { return m_destroyed; }
    bool IsDestroyRequested() const { return m_destroyRequested; }
    bool IsRemoved() const { return m_removed; }

    float GetLifeTime() const { return m_lifeTime; }
    void SetLifeTime(float seconds) { m_lifeTime = seconds; }
    float GetAge() const { return m_age; }
    void ResetAge() { m_age = 0.0f; }
    float GetOpacity() const { return m_opacity; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    const Math::Color& GetModulationColor() const { return m_modulationColor; }
    void SetModulationColor(const Math::Color& color) { m_modulationColor = color; }
    float GetZOrder() const { return m_zOrder; }
    void SetZOrder(float z) { m_zOrder = z; }
    bool GetVisible() const;
    void SetVisible(bool visible);
    bool IsNodeUpdateEnabled() const { return m_nodeUpdateEnabled; }

    // Placement: every setter pushes the new value to the collision object and the rigid body,
    // carries the mounted objects along and rebuilds the node matrix.
    void SetPosition(const Math::Point2D& position);
    void SetPosition(float x, float y) { SetPosition(Math::Point2D(x, y)); }
    void SetPositionX(float x) { SetPosition(Math::Point2D(x, m_position.y)); }
    void SetPositionY(float y) { SetPosition(Math::Point2D(m_position.x, y)); }
    // As SetPosition, but only the start of the collision object's next sweep moves.
    void SetOldPosition(const Math::Point2D& position);
    const Math::Point2D& GetPosition() const { return m_position; }
    float GetPositionX() const { return m_position.x; }
    float GetPositionY() const { return m_position.y; }
    void SetRotationAngle(float degrees);
    void SetOldRotationAngle(float degrees);
    float GetRotationAngle() const { return m_rotationAngle; }
    // The unit vector of the rotation angle; the setters turn the object to face a direction.
    Math::Vector2D GetDirection() const;
    void SetDirection(float x, float y);
    void SetDirectionX(float x);
    void SetDirectionY(float y);
    void SetCenter(const Math::Point2D& center);
    const Math::Point2D& GetCenter() const { return m_center; }
    void SetScale(float x, float y);
    Math::Vector2D GetScale() const { return Math::Vector2D(m_scaleX, m_scaleY); }
    // The object leaves its previous support, if any. Nothing when the object is this one, rides
    // here already, or carries this one (a ring of mounts would carry itself for ever).
    void Mount(GameObject* object);
    void UnMount(GameObject* object);
    const std::vector<GameObject*>& GetMounts() const { return m_mounts; }
    GameObject* GetMountSupport() const { return m_mountSupport; }

    // The collision object (owned by the collision engine from here on) gets this object as owner;
    // returns the new collision id, 0 when the engine refused it.
    uint32_t AddCollision(Collision2D::MainCollisionObject* object, uint8_t collisionLayer);
    void RemoveCollision();
    uint32_t GetCollisionId() const { return static_cast<uint32_t>(m_collisionId); }
    // The dynamic collision object, null for none (or another kind of collision object).
    Collision2D::DynamicObject* GetCollisionObject() const;
    // This frame's records; empty for an object without a dynamic collision object.
    CollisionInfo GetCollisionInfo() const;
    bool ObjectInCollision() const;
    uint32_t GetPhysicsId() const { return static_cast<uint32_t>(m_physicsId); }
    // Asks for the cache line of the two ids, where a walk from another object's records to this
    // object's starts.
    [[gnu::always_inline]] void PrefetchIds() const { __builtin_prefetch(&m_collisionId); }

    // Physics link: a rigid body placed where the object is, whose integrated moves come back
    // through the two transform callbacks. Solver kind 1 is Heun, 2 Runge-Kutta, any other Euler.
    // False when the object already has a body (or there is no physics engine).
    bool AddPhysicalProperties(const Physics2D::MassProperties& massProperties, int solverKind);
    bool RemovePhysicalProperties();
    bool SetMassProperties(const Physics2D::MassProperties& massProperties);
    bool GetMassProperties(Physics2D::MassProperties& out) const;
    bool GetCenterOfMass(Math::Point2D& out) const;
    bool SetVelocity(const Math::Vector2D& velocity);
    bool GetVelocity(Math::Vector2D& out) const;
    bool SetAngularVelocity(float degreesPerSecond);
    bool GetAngularVelocity(float& out) const;
    // Keeps the direction of motion; a body at rest stays at rest.
    bool SetSpeed(float speed);
    float GetSpeed() const;
    // Keeps the speed.
    bool SetVelocityDirection(const Math::Vector2D& direction);
    Math::Vector2D GetVelocityDirection() const;
    bool AddForce(const Core::SmartPointer<Physics2D::Force>& force);
    bool RemoveForce(unsigned forceId);
    bool RemoveAllForces();
    static void PhysicsTransformCallback(Physics2D::RigidBody* body, void* owner);
    static void PhysicsOldTransformCallback(Physics2D::RigidBody* body, void* owner);
    // Loaded bodies do not store their callbacks: every non-null body gets these two again.
    static void InstallPhysicsCallbacks(const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies);

    // Rebuilds the node's local transformation from position, centre, rotation, z-order and scale.
    void UpdateNodeMatrix();
    const Engine::TransformationGroupPtr& GetNode() const { return m_node; }

    // Script: a bare script name under the scripts folder. RunScript attaches it (sharing the chunk
    // of a script already loaded from the same file) and, unless skipped, calls "Constructor".
    void SetScript(const Core::String& fileName) { m_scriptFileName = fileName; }
    const Core::String& GetScriptFileName() const { return m_scriptFileName; }
    bool RunScript(bool skipConstructor);  // false when the script did not start
    LuaScript* GetScript() const { return m_script; }
    LuaScript* GetScript() override { return m_script; }
    // The object is deleted with this one and seen by the script under `name`; false when refused
    // (null, already held by anything, or the name is empty or taken). The script method takes only
    // objects made for the script (ScriptMadeObject), which this one then holds as well.
    bool AddManagedObject(Core::Object* object, const Core::String& name);

    // Network view of the object; a local game has no network objects.
    bool IsNetworkObject() const;
    bool IsRemoteObject() const;
    Input::Keyboard* GetNetworkKeyboard() const;
    Input::Mouse* GetNetworkMouse() const;
    LudPlayer* GetNetworkOwner() const;
    bool ChangeNetworkOwner(LudPlayer* player);
    // Script methods writing / reading tagged values on the network stream.
    int ScriptSaveNetworkData(lua_State* state);
    int ScriptLoadNetworkData(lua_State* state);

    // What the network layer asks of a shared object.
    NetObject* CloneNetObject() const override { return Clone(); }
    int32_t GetNetworkLayerIndex() const override;
    void QueueNetworkRemoval() override;
    void RemoveFromLayer() override;

    // Ids restart at 0 with every level switch.
    static void ResetIdCounter() { s_idCounter = 0; }
    static int32_t GetIdCounter() { return s_idCounter; }
    static void SetIdCounter(int32_t value) { s_idCounter = value; }
    // Every object of that name in every layer of the current level; empty without a level.
    static void GetGameObjectsByName(const Core::String& name, GameObjectList& out);

    // Used by the layer only.
    void SetLayer(Layer* layer) { m_layer = layer; }

    // ---- Script methods of the class "GameObject" (tables: Ludora_GameObjectMethods.h). Each reads
    // its arguments from stack position 1 on, does nothing without the arguments it needs, and
    // returns the count of results it pushed.
    int ScriptObjectFunction(lua_State* state);
    int ScriptAddManagedObject(lua_State* state);
    int ScriptMount(lua_State* state);
    int ScriptGetMount(lua_State* state);
    int ScriptUnMount(lua_State* state);
    int ScriptGetMountsCount(lua_State* state);
    int ScriptIsMounted(lua_State* state);
    int ScriptGetMountSupport(lua_State* state);
    int ScriptGetLayer(lua_State* state);
    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptGetID(lua_State* state);
    int ScriptSetLifeTime(lua_State* state);
    int ScriptGetLifeTime(lua_State* state);
    int ScriptGetAge(lua_State* state);
    int ScriptResetAge(lua_State* state);
    int ScriptSetVisible(lua_State* state);
    int ScriptGetVisible(lua_State* state);
    int ScriptDestroy(lua_State* state);
    int ScriptIsDestroyed(lua_State* state);
    int ScriptSetPosition(lua_State* state);
    int ScriptSetPositionX(lua_State* state);
    int ScriptSetPositionY(lua_State* state);
    int ScriptGetPosition(lua_State* state);
    int ScriptGetPositionX(lua_State* state);
    int ScriptGetPositionY(lua_State* state);
    int ScriptSetOldPosition(lua_State* state);
    int ScriptSetZOrder(lua_State* state);
    int ScriptGetZOrder(lua_State* state);
    int ScriptSetRotationAngle(lua_State* state);
    int ScriptSetOldRotationAngle(lua_State* state);
    int ScriptGetRotationAngle(lua_State* state);
    int ScriptSetDirection(lua_State* state);
    int ScriptSetDirectionX(lua_State* state);
    int ScriptSetDirectionY(lua_State* state);
    int ScriptGetDirection(lua_State* state);
    int ScriptGetDirectionX(lua_State* state);
    int ScriptGetDirectionY(lua_State* state);
    int ScriptSetScale(lua_State* state);
    int ScriptSetScaleX(lua_State* state);
    int ScriptSetScaleY(lua_State* state);
    int ScriptGetScale(lua_State* state);
    int ScriptGetScaleX(lua_State* state);
    int ScriptGetScaleY(lua_State* state);
    int ScriptSetCenter(lua_State* state);
    int ScriptSetCenterX(lua_State* state);
    int ScriptSetCenterY(lua_State* state);
    int ScriptGetCenter(lua_State* state);
    int ScriptGetCenterX(lua_State* state);
    int ScriptGetCenterY(lua_State* state);
    int ScriptSetModulationColor(lua_State* state);
    int ScriptSetModulationR(lua_State* state);
    int ScriptSetModulationG(lua_State* state);
    int ScriptSetModulationB(lua_State* state);
    int ScriptGetModulationColor(lua_State* state);
    int ScriptGetModulationR(lua_State* state);
    int ScriptGetModulationG(lua_State* state);
    int ScriptGetModulationB(lua_State* state);
    int ScriptSetOpacity(lua_State* state);
    int ScriptGetOpacity(lua_State* state);
    int ScriptAddCollision(lua_State* state);
    int ScriptRemoveCollision(lua_State* state);
    int ScriptObjectInCollision(lua_State* state);
    int ScriptGetCollisionId(lua_State* state);
    int ScriptGetCollisionObject(lua_State* state);
    int ScriptGetTileMapCollisionObject(lua_State* state);
    int ScriptAddPhysicalProperties(lua_State* state);
    int ScriptRemovePhysicalProperties(lua_State* state);
    int ScriptSetMassProperties(lua_State* state);
    int ScriptGetMassProperties(lua_State* state);
    int ScriptGetCenterOfMass(lua_State* state);
    int ScriptSetVelocity(lua_State* state);
    int ScriptGetVelocity(lua_State* state);
    int ScriptSetAngularVelocity(lua_State* state);
    int ScriptGetAngularVelocity(lua_State* state);
    int ScriptSetSpeed(lua_State* state);
    int ScriptGetSpeed(lua_State* state);
    int ScriptSetVelocityDirection(lua_State* state);
    int ScriptGetVelocityDirection(lua_State* state);
    int ScriptAddForce(lua_State* state);
    int ScriptRemoveForce(lua_State* state);
    int ScriptRemoveAllForces(lua_State* state);
    int ScriptGetPhysicsId(lua_State* state);
    int ScriptGetNetworkKeyboard(lua_State* state);
    int ScriptGetNetworkMouse(lua_State* state);
    int ScriptGetNetworkOwner(lua_State* state);
    int ScriptChangeNetworkOwner(lua_State* state);
    int ScriptGetNumberOfCollidedSprites(lua_State* state);
    int ScriptGetNumberOfCollidedCircles(lua_State* state);
    int ScriptGetNumberOfCollidedLineSegments(lua_State* state);
    int ScriptGetNumberOfCollidedTileMaps(lua_State* state);
    int ScriptGetCollidedSprite(lua_State* state);
    int ScriptIsCollidedWithSprite(lua_State* state);
    int ScriptIsCollidedWithSpriteLineSegment(lua_State* state);
    int ScriptIsCollidedWithSpriteCircle(lua_State* state);
    int ScriptIsCollidedWithLineSegment(lua_State* state);
    int ScriptIsCollidedWithCircle(lua_State* state);
    int ScriptIsCollidedWithTileMap(lua_State* state);
    int ScriptIsMyLineSegmentCollided(lua_State* state);
    int ScriptIsMyCircleCollided(lua_State* state);
    int ScriptGetTileMapNewEntries_UsingBoundingRectangle(lua_State* state);
    int ScriptGetTileMapStaticEntries_UsingBoundingRectangle(lua_State* state);
    int ScriptGetTileMapNewEntries_UsingHotSpot(lua_State* state);
    int ScriptGetTileMapStaticEntries_UsingHotSpot(lua_State* state);
    int ScriptGetCollidedCircleData(lua_State* state);
    int ScriptGetCollidedLineSegmentData(lua_State* state);
    int ScriptGetCollidedTileMapData(lua_State* state);
    int ScriptGetCollidedSpriteData(lua_State* state);
    int ScriptSetScript(lua_State* state);
    int ScriptRunScript(lua_State* state);
    // "Clone" of every game-object class: the copy goes into this object's layer, which holds it, and
    // its script starts over the template's chunk; nothing for an object outside a layer.
    int ScriptClone(lua_State* state);
    // ---- End of the script methods of "GameObject".

protected:
    // The placement of a mounted object follows its support: turned about the pivot, then moved.
    void FollowMount(const Math::Point2D& pivot, const Math::Vector2D& offset, float angle);
    // SetPosition / SetRotationAngle (or their old forms) without the node matrix, which the caller
    // makes once the whole placement is set.
    void MoveTo(const Math::Point2D& position, bool old);
    void TurnTo(float degrees, bool old);
    // A physics callback: the body's position, then its angle, taken as the two setters would.
    void FollowBody(const Physics2D::RigidBody& body, bool old);
    // The tick of a remote copy: half of the way to the last received position and angle.
    void ApproachReceivedPlacement();
    // The last step of a subclass's copy constructor: the copy's script hears "OnClone" with the source.
    void CallCloneHook(const GameObject& source);
    // A script instance that was loaded and started.
    bool HasActiveScript() const;
    // The named hook of an active script; the scripted gate is the caller's.
    void CallScriptHook(const char* name);

    // The game object's part of a stored form, read aside with what it holds beyond the fields.
    struct StagedPart {
        explicit StagedPart(Core::File& file) : fields(file) {}
        Core::FieldStager<StoredCodec> fields;
        bool visible = true;  // the node's
    };
    // Loads a stored form: the game object's part, then what walkOwn(staged) walks of a derived class
    // into `staged` (a Core::FieldStager over StoredCodec or a codec derived from it), checking what
    // it staged; when walkOwn refuses the form it returns false with the file failed. Nothing of the
    // object changes unless the whole form read back and passed: then the game object takes its part,
    // the derived class's fields are set, and the call returns true for the derived class to take the
    // rest of its part.
    template <class Stager, class WalkOwn>
    bool LoadStored(Core::File& file, WalkOwn walkOwn) {
        StagedPart part(file);
        if (!StagePart(file, part)) return false;
        Stager staged(file);
        if (!walkOwn(staged)) return false;
        TakePart(part);
        staged.Commit();
        return true;
    }

    std::vector<Core::Object*> m_managedObjects;
    std::vector<Core::String> m_managedObjectNames;
    bool m_scriptCloned = false;
    Core::String m_scriptFileName;
    bool m_scripted = false;
    bool m_scriptRunning = false;
    Engine::TransformationGroupPtr m_node;
    Core::SmartPointer<LudComponentManager> m_componentManager;
    Math::Point2D m_position;
    Math::Point2D m_center;
    float m_rotationAngle = 0.0f;
    std::vector<GameObject*> m_mounts;
    GameObject* m_mountSupport = nullptr;
    Layer* m_layer = nullptr;
    Core::String m_name;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_opacity = 1.0f;
    Math::Color m_modulationColor = Math::Color::White();
    float m_lifeTime = 0.0f;
    float m_age = 0.0f;
    float m_zOrder = 0.0f;
    int32_t m_id = 0;
    int32_t m_collisionId = 0;
    int32_t m_physicsId = 0;
    bool m_destroyed = false;
    bool m_destroyRequested = false;
    bool m_nodeUpdateEnabled = true;
    bool m_removed = false;
    Math::Point2D m_receivedPosition;
    float m_receivedRotationAngle = 0.0f;
    bool m_firstSync = false;
    LuaScript* m_script = nullptr;
    LuaScript* m_scriptTemplate = nullptr;
    bool m_orphan = false;

private:
    void DeleteManagedObjects();
    // Managed objects of the source, cloned into this object's lists and its new script's globals.
    void CloneManagedObjects(const GameObject& source);
    // True when the stored form carries the managed objects: the script that made them restarts
    // on load (the fields the reader sees decide, not the running script).
    bool StoresManagedObjects() const;
    static bool StoresManagedObjects(bool scripted, bool scriptRunning, const Core::String& scriptFileName);
    // The stored fields in stream order, walked by Save, Load and the copy constructor
    // (core/Core_StoredFields.h); the copy leaves the uncopied ones. `visible` is the node's.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, bool& visible);
    // Reads the game object's part of a stored form aside, and asks for its script's start with the
    // stored managed objects, which runs once the whole form has been taken; false, with the file
    // failed, when the part did not read back whole.
    bool StagePart(Core::File& file, StagedPart& part);
    // Sets the fields of a staged part, and the node's visibility.
    void TakePart(StagedPart& part);
    // The deferred part of Load: the script with its "Constructor", the stored managed objects,
    // then its "Load".
    void StartLoadedScript(StoredManagedObjects& stored);

    // The placement the node matrix was last built from and the matrix built: the same placement
    // builds the same bits, so a rebuild is skipped while the node still holds that matrix.
    NodePlacement m_builtPlacement;
    Math::Matrix4 m_builtMatrix;
    bool m_built = false;

    static int32_t s_idCounter;
};

}  // namespace Ludora
