#pragma once
// Ludora::Layer: one depth plane of a level. It owns its game objects in a map keyed by id (the tick
// order) and an index by name, gives them a common transformation group, and has a collision layer of
// its own that static line segments and circles go into directly or from a static-collision file.
// Objects enter and leave only through pending lists applied at the start of the layer's next update.

#include <cstdint>
#include <map>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Ludora_Circle.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Line.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "scene/Engine_Group.h"

namespace Ludora {

class LudPlayer;

class Layer : public Core::Object {
    LUD_CLASS(Layer)
public:
    // The registry's form: z-order 0 and collision layer 0, without asking the collision engine.
    Layer();
    // The builders' form: a new collision layer in the game's collision engine.
    explicit Layer(float zOrder);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer() override;

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    virtual void OnUpdate(float dt) { (void)dt; }
    // The removal hook of every mapped object in id order, then the layer's static shapes are freed.
    // Runs once.
    virtual void ReleaseGameObjects();
    // For a layer a stored form made that the loaded level does not hold: it goes with the form and
    // releases nothing of the running engines on its way out.
    void Orphan() { m_released = true; }

    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }
    float GetZOrder() const { return m_zOrder; }
    void SetZOrder(float z);
    void SetScale(float x, float y);
    Math::Vector2D GetScale() const { return Math::Vector2D(m_scaleX, m_scaleY); }
    void SetRotation(float degrees);
    float GetRotation() const { return m_rotation; }
    void SetIndex(int32_t index) { m_index = index; }
    int32_t GetIndex() const { return m_index; }
    uint8_t GetCollisionId() const { return m_collisionLayerId; }
    bool IsReleased() const { return m_released; }
    const Engine::TransformationGroupPtr& GetNode() const { return m_node; }
    // Translation(0, 0, z) x RotationZ(rotation) x Scale(scale x, scale y, 1).
    void UpdateTransformation();

    void SetCollisionProperties(const Math::Point2D& origin, int32_t width, int32_t height, int32_t cellSize);
    // Both return the packed collision id of the new shape, 0 when the collision layer refused it.
    uint32_t AddStaticLineSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z, uint32_t userId);
    uint32_t AddStaticCircle(const Math::Point2D& center, float radius, uint8_t z, uint32_t userId);
    // Reads a static-collision text file into this layer; a missing file adds nothing.
    void ReadInformation_StaticCollision(const Core::String& path);

    // Queues the object for the next update; refused when it is null, already in a layer or destroyed.
    void AddGameObject(GameObject* object, bool networked = false, LudPlayer* owner = nullptr);
    // The queuing step alone.
    void InsertGameObject(GameObject* object);
    // Queues the object's removal; refused when it is null, in another layer (or none) or destroyed.
    void RemoveGameObject(GameObject* object);
    // The queuing step alone; an object already queued is not queued again.
    void QueueRemoval(GameObject* object);
    GameObject* AddNetworkGameObject(const Core::String& name, LudPlayer* owner);
    void RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName);

    void GetGameObjects(GameObjectList& out) const;
    void GetGameObjectsByName(const Core::String& name, GameObjectList& out) const;
    // The layer's objects of that name in the order they were added, read in place (no copy); null when
    // the layer has none. Valid until the layer's objects or names next change.
    const GameObjectList* FindGameObjectsByName(const Core::String& name) const;
    // The object of that id in the map, or null.
    GameObject* FindGameObject(int32_t id) const;
    // Objects in the map (pending additions not counted).
    int32_t GetGameObjectsCount() const { return static_cast<int32_t>(m_objects.size()); }
    int32_t GetPendingAdditionsCount() const { return static_cast<int32_t>(m_pendingAdditions.size()); }
    int32_t GetPendingRemovalsCount() const { return static_cast<int32_t>(m_pendingRemovals.size()); }
    // Every object the layer holds a reference to: mapped, waiting to enter or leave, or named in its
    // name index (an object may be listed more than once).
    void CollectHeldObjects(std::vector<GameObject*>& out) const;
    // The objects still in the layer after its next update, in id order: mapped or waiting to enter,
    // and neither leaving nor destroyed (nor asked to be).
    std::vector<GameObject*> GetStayingObjects() const;

    // The layer's step: pending additions (start hooks), pending removals (end and removal hooks),
    // the layer hook, then every object's tick in ascending id order.
    void Update(float dt);
    void RunPrePhysicsHook1(float dt);
    void RunPrePhysicsHook2(float dt);
    void UpdateNodeMatrices();
    // The end hook of every mapped object, when the level ends.
    void EndGameObjects();

    // Shows the layer's static circles and line segments as circle and line objects of the layer in
    // the collision-data colour: switched on, every shape not shown yet gets one; switched off, every
    // one shown is destroyed (the layer removes them at its next update).
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return m_collisionDataVisible; }
    void SetCollisionDataColor(const Math::Color& color);
    const Math::Color& GetCollisionDataColor() const { return m_collisionDataColor; }
    const std::vector<Core::SmartPointer<Line>>& GetCollisionDataLines() const { return m_collisionDataLines; }
    const std::vector<Core::SmartPointer<Circle>>& GetCollisionDataCircles() const { return m_collisionDataCircles; }
    void SetVisibleLayerPartition(bool visible) { m_layerPartitionVisible = visible; }
    bool GetVisibleLayerPartition() const { return m_layerPartitionVisible; }
    void SetLayerPartitionColor(const Math::Color& color);
    const Math::Color& GetLayerPartitionColor() const { return m_layerPartitionColor; }

    // The methods of the script class "Layer": arguments from stack position 1 on, the result is the
    // count of values pushed; too few arguments do nothing.
    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptSetZOrder(lua_State* state);
    int ScriptGetZOrder(lua_State* state);
    int ScriptSetScale(lua_State* state);
    int ScriptGetScale(lua_State* state);
    int ScriptSetRotation(lua_State* state);
    int ScriptGetRotation(lua_State* state);
    int ScriptGetIndex(lua_State* state);
    int ScriptGetLayerCollision(lua_State* state);
    int ScriptAddGameObject(lua_State* state);
    int ScriptAddNetworkGameObject(lua_State* state);
    int ScriptRemoveGameObject(lua_State* state);
    int ScriptAddCollisionData(lua_State* state);
    int ScriptReadInformation_StaticCollision(lua_State* state);
    int ScriptSetCollisionProperties(lua_State* state);
    int ScriptGetCollisionId(lua_State* state);
    int ScriptGetGameObjects(lua_State* state);
    int ScriptGetGameObjectsCount(lua_State* state);
    int ScriptSetVisibleCollisionData(lua_State* state);
    int ScriptGetVisibleCollisionData(lua_State* state);
    int ScriptSetCollisionDataColor(lua_State* state);
    int ScriptGetCollisionDataColor(lua_State* state);
    int ScriptSetVisibleLayerPartition(lua_State* state);
    int ScriptGetVisibleLayerPartition(lua_State* state);
    int ScriptSetLayerPartitionColor(lua_State* state);
    int ScriptGetLayerPartitionColor(lua_State* state);

    // The name the collision-data display gives its objects, by which a loaded layer finds them
    // again among its ordinary objects.
    static constexpr const char* kCollisionDataName = "Layer collision data";

private:
    template <void (GameObject::*Hook)(float)>
    void RunHook(float dt);
    // The mapped objects in ascending id order, for the passes that visit every one of them each
    // frame: a vector walks without chasing the map's nodes. Made again after the map changed.
    const std::vector<GameObject*>& ObjectsInIdOrder();
    void EraseFromNameIndex(GameObject* object, const Core::String& name);
    void ShowCollisionData();
    // After a load: the display's objects are the layer's own circles and lines of its name.
    void FindCollisionDataObjects();
    // The stored fields in stream order, walked by Save and by Load (core/Core_StoredFields.h).
    template <class Walker>
    bool WalkStored(Walker& walk);

    Engine::TransformationGroupPtr m_node;
    GameObjectList m_pendingAdditions;
    GameObjectList m_pendingRemovals;
    std::map<uint32_t, GameObjectPtr> m_objects;
    std::vector<GameObject*> m_idOrder;  // the map's objects, which it holds
    bool m_idOrderStale = true;
    std::map<Core::String, GameObjectList> m_nameIndex;
    Core::String m_name;
    float m_zOrder = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    int32_t m_index = 0;
    bool m_released = false;
    uint8_t m_collisionLayerId = 0;
    // The layer holds these objects in its map as well; the handles keep one that something else
    // destroyed from dangling here.
    std::vector<Core::SmartPointer<Line>> m_collisionDataLines;
    std::vector<Core::SmartPointer<Circle>> m_collisionDataCircles;
    std::vector<GameObject*> m_partitionObjects;
    bool m_collisionDataVisible = false;
    bool m_layerPartitionVisible = false;
    Math::Color m_collisionDataColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color m_layerPartitionColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Point2D m_collisionOrigin;
    int32_t m_collisionWidth = 1;
    int32_t m_collisionHeight = 1;
    int32_t m_collisionCellSize = 1;
};

using LayerPtr = Core::SmartPointer<Layer>;

}  // namespace Ludora
