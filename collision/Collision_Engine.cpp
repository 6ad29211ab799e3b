/*
 * Turns a packed collision id into a layer, a kind and a slot, then forwards the call to that
 * layer or to the object in the slot. Resolve does the unpacking for nearly all id-based calls,
 * and the typed getters add a kind check on top of it, so the setters can simply try one getter
 * after another. An id that leads nowhere is not an error: setters do nothing and getters return
 * null, zero or false. The layer list is the engine's main state, and a layer's place in it is the
 * layer number inside the ids. Reset and Load also touch collision settings kept outside that
 * list.
 */
#include "collision/Collision_Engine.h"

#include <utility>

#include "core/Core_File.h"

namespace Collision2D {

namespace {
// Four empty free lists, four arrays of one slot, two bytes, rectangle, point and a grid header.
constexpr int64_t kMinStoredLayerSize = 4 * 4 + 4 * 8 + 2 + 16 + 8 + 28;
}  // namespace

CollisionEngine::~CollisionEngine() { Reset(); }

int CollisionEngine::AddLayer() {
    m_layers.push_back(std::make_unique<CollisionLayer>());
    return GetLayerCount() - 1;
}

void CollisionEngine::SetLayerGrid(int layer, const Math::Point2D& origin, int32_t width, int32_t height,
                                   int32_t cellSize) {
    CollisionLayer* target = GetLayer(layer);
    if (!target) return;
    if (cellSize < kMinimumCellSize) cellSize = kMinimumCellSize;
    // The extra row and column cover the remainder of the integer division: a width of 1020 with
    // cells of 50 gives 20 + 1 = 21 columns, reaching to 1050.
    const int32_t rows = height / cellSize + 1;
    const int32_t columns = width / cellSize + 1;
    // The product is taken in 64 bits because 70000 rows by 70000 columns would already overflow
    // 32. Exactly 2048 by 2048 cells equals the limit and is still built.
    if (static_cast<int64_t>(rows) * static_cast<int64_t>(columns) > kMaxGridCells) {
        target->SetGrid(origin, width, height, 0, 0, cellSize);
        return;
    }
    target->SetGrid(origin, width, height, rows, columns, cellSize);
}

// A null layer in the result means the layer number is out of range, so callers test it before
// using kind or slot. The slot comes from the index alone and is not checked against the layer's
// contents, so the object fetched with it can still be null. The z part is ignored here, which
// lets an id with an outdated z still find its object.
CollisionEngine::Target CollisionEngine::Resolve(uint32_t id) const {
    uint32_t index = 0;
    uint8_t layer = 0, z = 0;
    UnpackCollisionId(id, index, layer, z);
    Target target;
    target.layer = GetLayer(layer);
    if (!target.layer) return target;
    const IdTarget named = ClassifyIndex(index);
    target.kind = named.kind;
    target.slot = named.slot;
    return target;
}

uint32_t CollisionEngine::AddObject(MainCollisionObject* object, uint8_t layer, const Math::Point2D& position) {
    CollisionLayer* target = GetLayer(layer);
    return target ? target->AddObject(object, position) : 0;
}

// The clone goes into the source's own layer. The layer receives the whole index rather than a
// kind and slot, unlike in RemoveObject.
uint32_t CollisionEngine::CloneObject(uint32_t id, const Math::Point2D& position, void* owner) {
    uint32_t index = 0;
    uint8_t layer = 0, z = 0;
    UnpackCollisionId(id, index, layer, z);
    CollisionLayer* target = GetLayer(layer);
    return target ? target->CloneObject(index, position, owner) : 0;
}

void CollisionEngine::RemoveObject(uint32_t id) {
    const Target t = Resolve(id);
    if (!t.layer) return;
    switch (t.kind) {
        case KindDynamicObject: t.layer->RemoveDynamicObject(t.slot); break;
        case KindStaticCircle: t.layer->RemoveStaticCircle(t.slot); break;
        case KindStaticLineSegment: t.layer->RemoveStaticLineSegment(t.slot); break;
        case KindTileMap: t.layer->RemoveTileMap(t.slot); break;
        default: break;
    }
}

// Dynamic objects and tile maps of the layer stay.
void CollisionEngine::ReleaseLayerStaticShapes(int layer) {
    if (CollisionLayer* target = GetLayer(layer)) {
        target->ReleaseStaticCircles();
        target->ReleaseStaticLineSegments();
    }
}

MainCollisionObject* CollisionEngine::GetObject(uint32_t id) const {
    const Target t = Resolve(id);
    if (!t.layer) return nullptr;
    switch (t.kind) {
        case KindDynamicObject: return t.layer->GetDynamicObject(t.slot);
        case KindStaticCircle: return t.layer->GetStaticCircle(t.slot);
        case KindStaticLineSegment: return t.layer->GetStaticLineSegment(t.slot);
        case KindTileMap: return t.layer->GetTileMap(t.slot);
        default: return nullptr;
    }
}

DynamicObject* CollisionEngine::GetDynamicObject(uint32_t id) const {
    const Target t = Resolve(id);
    // The kind must match because a slot number alone does not tell the kind: an id for tile map
    // slot 3 would otherwise be answered with dynamic object 3.
    return t.layer && t.kind == KindDynamicObject ? t.layer->GetDynamicObject(t.slot) : nullptr;
}

StaticCollisionCircle* CollisionEngine::GetStaticCircle(uint32_t id) const {
    const Target t = Resolve(id);
    return t.layer && t.kind == KindStaticCircle ? t.layer->GetStaticCircle(t.slot) : nullptr;
}

StaticCollisionLineSegment* CollisionEngine::GetStaticLineSegment(uint32_t id) const {
    const Target t = Resolve(id);
    return t.layer && t.kind == KindStaticLineSegment ? t.layer->GetStaticLineSegment(t.slot) : nullptr;
}

TileMap* CollisionEngine::GetTileMap(uint32_t id) const {
    const Target t = Resolve(id);
    return t.layer && t.kind == KindTileMap ? t.layer->GetTileMap(t.slot) : nullptr;
}

// Only dynamic objects carry results, so ids of static shapes and tile maps give null, and
// ObjectInCollision then reports false.
CollisionResults* CollisionEngine::GetCollisionResults(uint32_t id) const {
    DynamicObject* object = GetDynamicObject(id);
    return object ? object->GetCollisionResults() : nullptr;
}

bool CollisionEngine::ObjectInCollision(uint32_t id) const {
    const CollisionResults* results = GetCollisionResults(id);
    return results && results->HasRecords();
}

void CollisionEngine::SetObjectPosition(uint32_t id, const Math::Point2D& point) {
    if (DynamicObject* object = GetDynamicObject(id)) object->SetPosition(point);
    else if (TileMap* map = GetTileMap(id)) map->SetPosition(point);
}

void CollisionEngine::SetObjectOldPosition(uint32_t id, const Math::Point2D& point) {
    if (DynamicObject* object = GetDynamicObject(id)) object->SetOldPosition(point);
}

bool CollisionEngine::LimitUnsweptMove(uint32_t id, Math::Point2D& point, float& degrees) {
    const Target t = Resolve(id);
    if (!t.layer || t.kind != KindDynamicObject) return false;
    const DynamicObject* object = t.layer->GetDynamicObject(t.slot);
    if (!object) return false;
    // The layer works with a position relative to the object's centre, so the world point is
    // converted before the call and back after it. With a centre of (100, 50), the point (130, 50)
    // becomes (30, 0); if the layer shortens that to (12, 0), the caller gets (112, 50). When
    // nothing was shortened, point is left untouched.
    Math::Vector2D position = point - object->GetCenter();
    if (!t.layer->LimitUnsweptMove(*object, position, degrees)) return false;
    point = position + object->GetCenter();
    return true;
}

void CollisionEngine::SetObjectOrientation(uint32_t id, float degrees) {
    if (DynamicObject* object = GetDynamicObject(id)) object->SetOrientation(degrees);
}

void CollisionEngine::SetObjectOldOrientation(uint32_t id, float degrees) {
    if (DynamicObject* object = GetDynamicObject(id)) object->SetOldOrientation(degrees);
}

// The callable is compiled for both DynamicObject and TileMap, so whatever it calls must exist on
// both with fitting parameters.
template <class F>
void CollisionEngine::WithCentredObject(uint32_t id, F f) {
    const Target t = Resolve(id);
    if (!t.layer) return;
    if (t.kind == KindDynamicObject) {
        if (DynamicObject* object = t.layer->GetDynamicObject(t.slot)) f(*object);
    } else if (t.kind == KindTileMap) {
        if (TileMap* map = t.layer->GetTileMap(t.slot)) f(*map);
    }
}

void CollisionEngine::SetObjectCenter(uint32_t id, const Math::Point2D& point) {
    WithCentredObject(id, [&point](auto& object) { object.SetCenter(point); });
}

void CollisionEngine::TakeLoadedObjectCenter(uint32_t id, const Math::Point2D& point) {
    WithCentredObject(id, [&point](auto& object) { object.TakeLoadedCenter(point); });
}

// The z is part of the id, so a change of z yields a different id value, and callers that compare
// or store ids need the returned one. Index and layer are carried over unchanged.
uint32_t CollisionEngine::SetObjectZCollision(uint32_t id, uint8_t z) {
    uint32_t index = 0;
    uint8_t layer = 0, oldZ = 0;
    UnpackCollisionId(id, index, layer, oldZ);
    if (DynamicObject* object = GetDynamicObject(id)) {
        object->SetZCollision(z);
        // Packs the z read back from the object rather than the argument, so the id agrees with
        // what the object actually holds.
        return PackCollisionId(index, layer, object->zCollision);
    }
    if (StaticCollisionCircle* circle = GetStaticCircle(id)) {
        circle->SetZCollision(z);
        return PackCollisionId(index, layer, z);
    }
    if (StaticCollisionLineSegment* segment = GetStaticLineSegment(id)) {
        segment->SetZCollision(z);
        return PackCollisionId(index, layer, z);
    }
    if (TileMap* map = GetTileMap(id)) {
        map->SetZCollision(z);
        return PackCollisionId(index, layer, z);
    }
    return 0;
}

void CollisionEngine::SetObjectBoundingRectangle(uint32_t id, const LudRect& rect) {
    if (DynamicObject* object = GetDynamicObject(id)) object->SetBoundingRectangle(rect);
    else if (TileMap* map = GetTileMap(id)) map->SetBoundingRectangle(rect);
}

LudRect CollisionEngine::GetObjectBoundingRectangle(uint32_t id) const {
    if (const DynamicObject* object = GetDynamicObject(id)) return object->GetBoundingRectangle();
    if (const TileMap* map = GetTileMap(id)) return map->GetBoundingRectangle();
    return LudRect(0.0f, 0.0f, 0.0f, 0.0f);
}

LudRect CollisionEngine::GetCurrentObjectBoundingRectangle(uint32_t id) const {
    if (const DynamicObject* object = GetDynamicObject(id)) return object->GetCurrentBoundingRectangle();
    if (const TileMap* map = GetTileMap(id)) return map->GetCurrentBoundingRectangle();
    return LudRect(0.0f, 0.0f, 0.0f, 0.0f);
}

void CollisionEngine::SetMaximumInterpolationValue(int value) {
    if (value >= kMinStoredInterpolationValue && value <= kMaxStoredInterpolationValue) MaximumInterpolationValue = value;
}

void CollisionEngine::Update(float dt) {
    for (auto& layer : m_layers) layer->Update(dt);
}

void CollisionEngine::Reset() {
    // The list owns the layers, so pointers obtained from GetLayer dangle after this.
    m_layers.clear();
    LayerNumberCounter = 0;
    StaticCircleRunningId = 1;
    StaticLineSegmentRunningId = 1;
    TileMapRunningId = 1;
}

// The count comes first because Load needs it to know how many layers follow. List order is kept,
// as the place in the list is the layer number.
void CollisionEngine::Save(Core::File& file) const {
    file.WriteValue(static_cast<int32_t>(m_layers.size()));
    for (const auto& layer : m_layers) layer->Save(file);
}

void CollisionEngine::Load(Core::File& file) {
    int32_t count = 0;
    if (!file.ReadValue(count)) return;
    if (count <= 0) return;
    // Rejects an impossible count before any layer is created. With 250 layers present, a count of
    // 7 exceeds the 6 places left; a count of 10 needs at least 10 * 102 = 1020 bytes still in the
    // file.
    if (count > kMaxLayers - GetLayerCount() || static_cast<int64_t>(count) * kMinStoredLayerSize > file.Remaining()) {
        file.SetFailed();
        return;
    }
    // Must be captured before the loop, since creating and loading layers can change these
    // settings.
    const CollisionGlobals before = CollisionGlobals::Capture();
    // Layers gather here first, so an early return destroys the partial set and leaves m_layers as
    // it was.
    OwnedVector<CollisionLayer> loaded;
    for (int32_t i = 0; i < count; ++i) {
        auto layer = std::make_unique<CollisionLayer>(true);
        layer->Load(file);
        if (file.Failed()) {
            before.Restore();
            return;
        }
        loaded.push_back(std::move(layer));
    }
    // Reached only once all layers have been read. They go behind the existing ones: with 2
    // present and 3 loaded, the new ones take places 2 to 4, so stored layers keep their numbers
    // only if the engine was empty.
    for (auto& layer : loaded) m_layers.push_back(std::move(layer));
}

}  // namespace Collision2D
