/*
 * Takes game objects into a layer, steps them each frame, takes them out again and moves the
 * layer's stored form to and from a stream. AddGameObject and RemoveGameObject only queue: Update
 * applies both queues and then ticks what is in m_objects, while the name index already changes at
 * the moment of queuing. The per-frame passes walk m_idOrder, a flat copy of the map's pointers
 * that is rebuilt when m_idOrderStale is set. Static shapes go to the game's collision engine
 * under m_collisionLayerId. Save and Load share one field list, and Load then rebuilds the state
 * that is not stored.
 */
#include "engine/Ludora_Layer.h"

#include <algorithm>

#include "collision/Collision_Engine.h"
#include "collision/Collision_GeometricData.h"
#include "collision/Collision_Layer.h"
#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_LoadedForm.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_StaticCollisionFile.h"
#include "math/Math_Matrix4.h"
#include "math/Math_StoredFields.h"

namespace Ludora {

LUD_REGISTER_CLASS(Layer, "Ludora::Layer");

namespace {

// Bounds of the stored lists: far above any level, far below what would exhaust memory.
constexpr int32_t kMaximumStoredEntries = 1 << 20;

// Null when there is no game, so callers test the result before each use instead of keeping the
// pointer.
Collision2D::CollisionEngine* Collision() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

LudNet* Network() {
    Game* game = Game::GetInstance();
    return game ? game->GetNetworkEngine() : nullptr;
}

// Adds each record of a static-collision file to the layer.
class LayerSink : public StaticCollisionSink {
public:
    // Holds a plain reference, so the sink must not outlive the layer;
    // ReadInformation_StaticCollision keeps it on its own stack for one read.
    explicit LayerSink(Layer& layer) : m_layer(layer) {}
    void AddSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z, uint32_t userId) override {
        m_layer.AddStaticLineSegment(a, b, z, userId);
    }
    void AddCircle(const Math::Point2D& center, float radius, uint8_t z, uint32_t userId) override {
        m_layer.AddStaticCircle(center, radius, z, userId);
    }

private:
    Layer& m_layer;
};

// Reads one object reference that must be a game object; anything else is released and skipped.
GameObjectPtr ReadGameObject(Core::File& file) {
    // The handle takes the reference before the cast, so an object of another class is let go when
    // this goes out of scope. A null reference casts to null and comes out as an empty pointer.
    Core::SmartPointer<Core::Object> object(file.ReadObject());
    return GameObjectPtr(dynamic_cast<GameObject*>(object.Get()));
}

// How a layer's stored fields go to the stream and come back. Object references that are not game
// objects are skipped; counts are bounded by the stream (at the least bytes an element takes).
struct LayerCodec : Math::MathCodec {
    using MathCodec::Read;
    using MathCodec::Write;
    static void Write(Core::File& file, const GameObjectList& list) {
        file.WriteValue<int32_t>(static_cast<int32_t>(list.size()));
        for (const GameObjectPtr& object : list) file.WriteObject(object.Get());
    }
    // Appends to the list and checks the stream before each element, so a broken stream ends the
    // loop early instead of running through the whole count.
    static bool Read(Core::File& file, GameObjectList& list) {
        int32_t count = 0;
        if (!file.ReadCount(count, kMaximumStoredEntries)) return false;
        for (int32_t i = 0; i < count && !file.Failed(); ++i) {
            if (GameObjectPtr object = ReadGameObject(file)) list.push_back(object);
        }
        return !file.Failed();
    }
    // The name index: each name with its list.
    static void Write(Core::File& file, const std::map<Core::String, GameObjectList>& index) {
        file.WriteValue<int32_t>(static_cast<int32_t>(index.size()));
        for (const auto& entry : index) {
            Core::WriteString(file, entry.first);
            Write(file, entry.second);
        }
    }
    static bool Read(Core::File& file, std::map<Core::String, GameObjectList>& index) {
        int32_t entries = 0;
        // An entry holds at least a name and the four-byte count of its list, which is where the
        // minimum of 8 bytes comes from; a count too large for the rest of the stream is refused
        // before the loop.
        if (!file.ReadCount(entries, kMaximumStoredEntries, 8)) return false;
        for (int32_t i = 0; i < entries && !file.Failed(); ++i) {
            Core::String key;
            Core::ReadString(file, key);
            // The key gets its entry even when its list is empty or all its references are
            // skipped. A name that occurs twice in the stream adds to the same list.
            if (!Read(file, index[key])) return false;
        }
        return !file.Failed();
    }
    // The objects by id.
    static void Write(Core::File& file, const std::map<uint32_t, GameObjectPtr>& objects) {
        file.WriteValue<int32_t>(static_cast<int32_t>(objects.size()));
        for (const auto& entry : objects) {
            // Ids are unsigned in the map but signed in the stream; the cast back in Read restores
            // them. Id 4294967295 is written as -1 and read as 4294967295 again.
            file.WriteValue<int32_t>(static_cast<int32_t>(entry.first));
            file.WriteObject(entry.second.Get());
        }
    }
    static bool Read(Core::File& file, std::map<uint32_t, GameObjectPtr>& objects) {
        int32_t count = 0;
        if (!file.ReadCount(count, kMaximumStoredEntries, 5)) return false;
        for (int32_t i = 0; i < count && !file.Failed(); ++i) {
            int32_t id = 0;
            file.ReadValue(id);
            // A skipped reference leaves no entry for its id, so the map never holds a null object
            // from here. When an id occurs twice, the later object replaces the earlier one.
            if (GameObjectPtr object = ReadGameObject(file)) objects[static_cast<uint32_t>(id)] = object;
        }
        return !file.Failed();
    }
};

}  // namespace

// The node has to exist before the body runs, because UpdateTransformation writes the matrix into
// it.
Layer::Layer() : m_node(LUD_NEW Engine::TransformationGroup()) {
    UpdateTransformation();
}

// Without a collision engine the layer keeps collision layer id 0, the member's default.
Layer::Layer(float zOrder) : m_node(LUD_NEW Engine::TransformationGroup()), m_zOrder(zOrder) {
    if (Collision2D::CollisionEngine* collision = Collision())
        m_collisionLayerId = static_cast<uint8_t>(collision->AddLayer());
    UpdateTransformation();
}

// The removal hooks run while the containers still hold their objects; clearing first would leave
// nothing to call them on. From a destructor the virtual call reaches this class's
// ReleaseGameObjects, even for a derived layer. A layer already released, or orphaned, skips the
// hooks and only drops its references.
Layer::~Layer() {
    ReleaseGameObjects();
    m_nameIndex.clear();
    m_objects.clear();
    m_pendingAdditions.clear();
    m_pendingRemovals.clear();
}

void Layer::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "Layer");
}

void Layer::SetZOrder(float z) {
    m_zOrder = z;
    UpdateTransformation();
}

void Layer::SetScale(float x, float y) {
    m_scaleX = x;
    m_scaleY = y;
    UpdateTransformation();
}

void Layer::SetRotation(float degrees) {
    m_rotation = degrees;
    UpdateTransformation();
}

// Builds the matrix anew from the stored depth, rotation and scale, so the setters can be called
// in any order and nothing accumulates: SetRotation(30) twice leaves 30 degrees, not 60.
void Layer::UpdateTransformation() {
    using Math::Matrix4;
    m_node->SetTransformation(Matrix4::Translation(0.0f, 0.0f, m_zOrder) * Matrix4::RotationZ(m_rotation) *
                              Matrix4::Scale(m_scaleX, m_scaleY, 1.0f));
}

void Layer::SetCollisionProperties(const Math::Point2D& origin, int32_t width, int32_t height, int32_t cellSize) {
    if (Collision2D::CollisionEngine* collision = Collision())
        collision->SetLayerGrid(m_collisionLayerId, origin, width, height, cellSize);
    // Kept even when there is no collision engine, since these values are part of the stored form.
    m_collisionOrigin = origin;
    m_collisionWidth = width;
    m_collisionHeight = height;
    m_collisionCellSize = cellSize;
}

// Gives 0 both without a collision engine and when the shape is refused, so a caller cannot tell
// the two apart. After any other id the shape belongs to the collision engine and must not be
// deleted here.
uint32_t Layer::AddStaticLineSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z, uint32_t userId) {
    Collision2D::CollisionEngine* collision = Collision();
    if (!collision) return 0;
    auto* shape = LUD_NEW Collision2D::StaticCollisionLineSegment();
    shape->SetShape(Math::LineSegment2D(a, b));
    shape->SetZCollision(z);
    shape->SetUserId(static_cast<int32_t>(userId));
    // Placed at (0, 0), so the end points count as layer coordinates just as they were passed in.
    const uint32_t id = collision->AddObject(shape, m_collisionLayerId, Math::Point2D(0.0f, 0.0f));
    // A refused shape stays ours.
    if (id == 0) delete shape;
    return id;
}

// Works as AddStaticLineSegment does, with the same ownership rule: the shape is deleted here only
// when the returned id is 0.
uint32_t Layer::AddStaticCircle(const Math::Point2D& center, float radius, uint8_t z, uint32_t userId) {
    Collision2D::CollisionEngine* collision = Collision();
    if (!collision) return 0;
    auto* shape = LUD_NEW Collision2D::StaticCollisionCircle();
    shape->SetShape(Math::Circle2D(center, radius));
    shape->SetZCollision(z);
    shape->SetUserId(static_cast<int32_t>(userId));
    const uint32_t id = collision->AddObject(shape, m_collisionLayerId, Math::Point2D(0.0f, 0.0f));
    if (id == 0) delete shape;
    return id;
}

// The reader calls the sink back for each record, and the sink passes it to the two methods above.
// The ids of the new shapes are not kept.
void Layer::ReadInformation_StaticCollision(const Core::String& path) {
    LayerSink sink(*this);
    ReadStaticCollisionFile(path, sink);
}

void Layer::AddGameObject(GameObject* object, bool networked, LudPlayer* owner) {
    // The layer test keeps an object from being queued twice: InsertGameObject sets its layer at
    // once, so a second call in the same frame stops here.
    if (!object || object->GetLayer() || object->IsDestroyed()) return;
    if (Collision2D::CollisionEngine* collision = Collision()) {
        // The collision engine gets the object's present position and angle first; the old
        // transform is reset only after that, so that it starts from the new place.
        const uint32_t id = object->GetCollisionId();
        collision->SetObjectPosition(id, object->GetPosition());
        collision->SetObjectOrientation(id, object->GetRotationAngle());
        // The first collision step must not sweep from wherever the object was before.
        if (id != 0) {
            if (Collision2D::DynamicObject* dynamic = collision->GetDynamicObject(id)) dynamic->ResetOldTransform();
        }
    }
    // The network has to accept the object before it is queued. On a refusal the object's layer
    // stays unset, which AddNetworkGameObject uses to see that the add failed.
    if (networked) {
        LudNet* network = Network();
        if (!network || !network->AddNetObject(object, m_index, owner)) return;
    }
    InsertGameObject(object);
}

// The layer pointer and the name index change at once, but the id map only in Update. Until then
// FindGameObjectsByName finds the object and FindGameObject does not.
void Layer::InsertGameObject(GameObject* object) {
    if (!object) return;
    object->SetLayer(this);
    m_pendingAdditions.push_back(GameObjectPtr(object));
    m_nameIndex[object->GetName()].push_back(GameObjectPtr(object));
}

void Layer::RemoveGameObject(GameObject* object) {
    if (!object || object->GetLayer() != this || object->IsDestroyed()) return;
    // An object with a net id can leave only on the server, and only once the network has let it
    // go; elsewhere the call does nothing.
    if (object->GetNetObjectId()) {
        LudNet* network = Network();
        if (!network || !network->IsServer() || !network->RemoveNetObject(object)) return;
    }
    QueueRemoval(object);
}

// Takes the object out of the name index at once but leaves it in m_objects, so it can no longer
// be found by name yet stays mapped until the next Update runs its end hooks.
void Layer::QueueRemoval(GameObject* object) {
    if (!object) return;
    // Removal and Destroy, or two removals, queue the object once: its end hook runs once.
    const bool queued = std::any_of(m_pendingRemovals.begin(), m_pendingRemovals.end(),
                                    [object](const GameObjectPtr& p) { return p.Get() == object; });
    if (queued) return;
    // The queue takes its reference before the name index gives up its own, so the object cannot
    // die between the two steps.
    GameObjectPtr keep(object);
    m_pendingRemovals.push_back(keep);
    EraseFromNameIndex(object, object->GetName());
}

// Removes every entry of the object and keeps the order of the others. The operator[] makes an
// empty list for an unknown name, and emptied lists stay in the index, so lookups must treat an
// empty list as no objects.
void Layer::EraseFromNameIndex(GameObject* object, const Core::String& name) {
    GameObjectList& list = m_nameIndex[name];
    list.erase(std::remove_if(list.begin(), list.end(), [object](const GameObjectPtr& p) { return p.Get() == object; }),
               list.end());
}

// Works only on the server of a network game, and gives null when the name has no prototype, the
// prototype is not a game object or the network refuses the clone. The returned pointer carries no
// reference of its own; the layer's queue and name index hold the object.
GameObject* Layer::AddNetworkGameObject(const Core::String& name, LudPlayer* owner) {
    LudNet* network = Network();
    if (!network || !network->IsNetworkGame() || !network->IsServer()) return nullptr;
    // The prototypes of the engine's levels are game objects.
    auto* prototype = dynamic_cast<GameObject*>(network->FindBaseNetObject(name));
    if (!prototype) return nullptr;
    GameObjectPtr clone(prototype->Clone());
    // Set before AddGameObject, so the clone already carries its template name when it is handed
    // to the network.
    clone->SetNetworkTemplateName(prototype->GetNetworkTemplateName());
    AddGameObject(clone.Get(), true, owner);
    // The layer holds the clone when it took it; otherwise nobody asked for it to live on.
    return clone->GetLayer() == this ? clone.Get() : nullptr;
}

// Works from the two names passed in, not from the object's own name, so it does not matter
// whether that has changed yet. The object goes to the end of the new name's list.
void Layer::RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName) {
    EraseFromNameIndex(object, oldName);
    m_nameIndex[newName].push_back(GameObjectPtr(object));
}

// Hands out references in id order, so the caller's list stays usable when the layer changes
// later.
void Layer::GetGameObjects(GameObjectList& out) const {
    out.clear();
    out.reserve(m_objects.size());
    for (const auto& entry : m_objects) out.push_back(entry.second);
}

GameObject* Layer::FindGameObject(int32_t id) const {
    const auto found = m_objects.find(static_cast<uint32_t>(id));
    return found != m_objects.end() ? found->second.Get() : nullptr;
}

// Copies the list, so a caller may add, remove or rename objects while walking it, which the
// pointer from FindGameObjectsByName does not allow.
void Layer::GetGameObjectsByName(const Core::String& name, GameObjectList& out) const {
    out.clear();
    const auto found = m_nameIndex.find(name);
    if (found != m_nameIndex.end()) out = found->second;
}

const GameObjectList* Layer::FindGameObjectsByName(const Core::String& name) const {
    const auto found = m_nameIndex.find(name);
    return found == m_nameIndex.end() || found->second.empty() ? nullptr : &found->second;
}

// Additions come before removals, so an object added and removed within one frame still gets
// OnStart, then OnEnd and OnRemoved. A removal queued by a start hook is applied in this same
// update, while an addition queued by an end hook waits for the next one.
void Layer::Update(float dt) {
    // Start hooks may add objects: the count is read again after every object.
    for (size_t i = 0; i < m_pendingAdditions.size(); ++i) {
        // A copy of the handle, not a reference into the list: a start hook that adds an object
        // can make the vector move its storage.
        GameObjectPtr object = m_pendingAdditions[i];
        // The node is attached and the object mapped before OnStart, so the hook finds its object
        // fully in the layer.
        m_node->AddChild(Engine::NodePtr(object->GetNode().Get()));
        m_objects[static_cast<uint32_t>(object->GetID())] = object;
        m_idOrderStale = true;
        object->OnStart();
    }
    m_pendingAdditions.clear();

    for (size_t i = 0; i < m_pendingRemovals.size(); ++i) {
        // This handle keeps the object alive through its end hooks after the map has let it go.
        // The loop also reads the size afresh each turn, so removals queued by those hooks are
        // handled too.
        GameObjectPtr object = m_pendingRemovals[i];
        m_node->RemoveChild(Engine::NodePtr(object->GetNode().Get()));
        const auto mapped = m_objects.find(static_cast<uint32_t>(object->GetID()));
        // The entry is erased only when it holds this very object; another object mapped under the
        // same id stays.
        if (mapped != m_objects.end() && mapped->second == object) {
            m_objects.erase(mapped);
            m_idOrderStale = true;
        }
        object->OnEnd();
        object->OnRemoved();
    }
    m_pendingRemovals.clear();

    OnUpdate(dt);

    // The vector is walked directly, which works because adding and removing from a Tick only
    // queue: the map and its pointers stay as they are until the next Update.
    for (GameObject* object : ObjectsInIdOrder()) object->Tick(dt);
}

// Code that changes the contents of m_objects must set m_idOrderStale, as Update and Load do;
// otherwise this returns raw pointers to objects the map may have released.
const std::vector<GameObject*>& Layer::ObjectsInIdOrder() {
    if (!m_idOrderStale) return m_idOrder;
    m_idOrder.clear();
    for (const auto& entry : m_objects) m_idOrder.push_back(entry.second.Get());
    m_idOrderStale = false;
    return m_idOrder;
}

// The hook is a template argument, so both physics passes share one loop and one rule for network
// objects.
template <void (GameObject::*Hook)(float)>
void Layer::RunHook(float dt) {
    LudNet* network = Network();
    const bool server = network && network->IsServer();
    for (GameObject* object : ObjectsInIdOrder()) {
        // Objects with a net id run their hooks only on the server. On a client, or without a
        // network engine, they are passed over while local objects still run.
        if (object->GetNetObjectId() && !server) continue;
        (object->*Hook)(dt);
    }
}

void Layer::RunPrePhysicsHook1(float dt) {
    RunHook<&GameObject::PrePhysicsHook1>(dt);
}

void Layer::RunPrePhysicsHook2(float dt) {
    RunHook<&GameObject::PrePhysicsHook2>(dt);
}

void Layer::UpdateNodeMatrices() {
    for (GameObject* object : ObjectsInIdOrder()) object->UpdateNodeMatrix();
}

// Runs the end hooks but takes nothing out of the map; OnRemoved follows from ReleaseGameObjects.
// Objects still waiting to enter are not visited, as Update is what starts them.
void Layer::EndGameObjects() {
    for (GameObject* object : ObjectsInIdOrder()) object->OnEnd();
}

void Layer::ReleaseGameObjects() {
    if (m_released) return;
    // Objects queued by RemoveGameObject need no loop of their own: until Update applies the queue
    // they are still in the map or among the additions.
    for (const auto& entry : m_objects) entry.second->OnRemoved();
    // Objects still waiting to enter hold this layer too; they must not keep pointing at it.
    for (const GameObjectPtr& object : m_pendingAdditions) object->OnRemoved();
    if (Collision2D::CollisionEngine* collision = Collision()) collision->ReleaseLayerStaticShapes(m_collisionLayerId);
    m_released = true;
}

// Duplicates are normal here: a newly queued object appears twice, once from m_pendingAdditions
// and once from the name index.
void Layer::CollectHeldObjects(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& entry : m_objects) out.push_back(entry.second.Get());
    for (const GameObjectList* list : {&m_pendingAdditions, &m_pendingRemovals})
        for (const GameObjectPtr& object : *list) out.push_back(object.Get());
    for (const auto& entry : m_nameIndex)
        for (const GameObjectPtr& object : entry.second) out.push_back(object.Get());
}

void Layer::SetVisibleCollisionData(bool visible) {
    m_collisionDataVisible = visible;
    if (visible) {
        ShowCollisionData();
        return;
    }
    // Destroy leaves the objects to the next Update, but the lists are emptied now. Switching the
    // display on again therefore starts from slot 1 and makes new objects.
    for (const Core::SmartPointer<Circle>& circle : m_collisionDataCircles) circle->Destroy();
    m_collisionDataCircles.clear();
    for (const Core::SmartPointer<Line>& line : m_collisionDataLines) line->Destroy();
    m_collisionDataLines.clear();
}

void Layer::ShowCollisionData() {
    Collision2D::CollisionEngine* collision = Collision();
    const Collision2D::CollisionLayer* shapes = collision ? collision->GetLayer(m_collisionLayerId) : nullptr;
    if (!shapes) return;
    // Slot 0 holds nothing; the shapes shown so far are the first slots after it.
    for (int32_t slot = static_cast<int32_t>(m_collisionDataCircles.size()) + 1; slot < shapes->GetCirclesNumber();
         ++slot) {
        // With 3 circles shown and GetCirclesNumber() at 6, the loop visits slots 4 and 5.
        const Collision2D::StaticCollisionCircle* shape = shapes->GetStaticCircle(slot);
        if (!shape || !shape->GetShape()) continue;
        Core::SmartPointer<Circle> circle(LUD_NEW Circle(shape->GetShape()->radius));
        // The name has to be set before AddGameObject, which files the object in the name index
        // under the name it has then.
        circle->SetName(kCollisionDataName);
        circle->SetPosition(shape->GetShape()->centre);
        circle->SetVisible(true);
        circle->SetModulationColor(m_collisionDataColor);
        m_collisionDataCircles.push_back(circle);
        // Added as a local object, without the network, and visible in the map from the next
        // Update on.
        AddGameObject(circle.Get());
    }
    for (int32_t slot = static_cast<int32_t>(m_collisionDataLines.size()) + 1; slot < shapes->GetLineSegmentsNumber();
         ++slot) {
        const Collision2D::StaticCollisionLineSegment* shape = shapes->GetStaticLineSegment(slot);
        if (!shape || !shape->GetShape()) continue;
        // At the layer's origin: the segment's own points are layer coordinates.
        Core::SmartPointer<Line> line(LUD_NEW Line(shape->GetShape()->a, shape->GetShape()->b));
        line->SetName(kCollisionDataName);
        line->SetVisible(true);
        line->SetModulationColor(m_collisionDataColor);
        m_collisionDataLines.push_back(line);
        AddGameObject(line.Get());
    }
}

// The colour is also kept for shapes shown later, since ShowCollisionData reads it for each new
// object.
void Layer::SetCollisionDataColor(const Math::Color& color) {
    m_collisionDataColor = color;
    for (const Core::SmartPointer<Circle>& circle : m_collisionDataCircles) circle->SetModulationColor(color);
    for (const Core::SmartPointer<Line>& line : m_collisionDataLines) line->SetModulationColor(color);
}

std::vector<GameObject*> Layer::GetStayingObjects() const {
    // Keyed by id to merge the two sources in order. The emplace keeps the first entry, so an
    // object that is both mapped and still in the additions list, as during Update's first loop,
    // is listed once.
    std::map<uint32_t, GameObject*> found;
    for (const auto& entry : m_objects) found.emplace(entry.first, entry.second.Get());
    for (const GameObjectPtr& object : m_pendingAdditions) found.emplace(static_cast<uint32_t>(object->GetID()), object.Get());
    std::vector<GameObject*> staying;
    for (const auto& entry : found) {
        GameObject* object = entry.second;
        const bool leaving = std::any_of(m_pendingRemovals.begin(), m_pendingRemovals.end(),
                                         [object](const GameObjectPtr& p) { return p.Get() == object; });
        if (!leaving && !object->IsDestroyRequested() && !object->IsDestroyed()) staying.push_back(object);
    }
    return staying;
}

void Layer::FindCollisionDataObjects() {
    m_collisionDataCircles.clear();
    m_collisionDataLines.clear();
    // Stored as ordinary objects: those of the display's name that are still to be shown, in id
    // order, which is the order the display made them in.
    for (GameObject* object : GetStayingObjects()) {
        // Working from the staying objects matters when the display was switched off and on again
        // before an update: the destroyed set is still mapped under the same name and must not be
        // picked up.
        if (object->GetName() != kCollisionDataName) continue;
        if (auto* circle = dynamic_cast<Circle*>(object)) m_collisionDataCircles.emplace_back(circle);
        else if (auto* line = dynamic_cast<Line*>(object)) m_collisionDataLines.emplace_back(line);
    }
}

void Layer::SetLayerPartitionColor(const Math::Color& color) {
    m_layerPartitionColor = color;
    for (GameObject* object : m_partitionObjects) object->SetModulationColor(color);
}

// The stored form, in stream order.
template <class Walker>
bool Layer::WalkStored(Walker& walk) {
    // The order here is the stream format, so moving, adding or dropping a field changes what
    // stored layers read as. The walk stops at the first field that fails. The node, m_idOrder and
    // the collision-data lists are left out because Load restores them.
    return walk(m_name) && walk(m_zOrder) && walk(m_scaleX) && walk(m_scaleY) && walk(m_rotation) &&
           walk(m_index) && walk(m_released) && walk(m_collisionLayerId) && walk(m_nameIndex) && walk(m_objects) &&
           walk(m_pendingAdditions) && walk(m_pendingRemovals) && walk(m_collisionDataVisible) &&
           walk(m_layerPartitionVisible) && walk(m_collisionDataColor) && walk(m_layerPartitionColor) &&
           walk(m_collisionOrigin) && walk(m_collisionWidth) && walk(m_collisionHeight) && walk(m_collisionCellSize);
}

void Layer::Save(Core::File& file) {
    Core::FieldWriter<LayerCodec> writer(file);
    WalkStored(writer);
}

void Layer::Load(Core::File& file) {
    // Everything is staged first: a stream that does not read back whole changes nothing.
    Core::FieldStager<LayerCodec> staged(file);
    if (!WalkStored(staged)) return;
    // From here on the fields hold the loaded values; the steps below rebuild what depends on them
    // and must come after this.
    staged.Commit();
    m_idOrderStale = true;
    UpdateTransformation();
    // Only mapped objects get their nodes attached here. Those in m_pendingAdditions are attached
    // by the next Update, together with their start hook.
    for (const auto& entry : m_objects) m_node->AddChild(Engine::NodePtr(entry.second->GetNode().Get()));
    FindCollisionDataObjects();
    // Once every sprite of the form has been taken: a layer the loaded level does not hold gives
    // nothing back.
    LoadedForm::Link(this, [](Layer& self) {
        if (!self.IsReleased()) Sprite::TakeBackBoundingRectangles(self);
    });
}

}  // namespace Ludora
