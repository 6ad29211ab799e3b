// Collision2D::CollisionEngine: the one collision world of the game. It holds one collision layer per
// game layer, routes every per-object operation to its layer and slot by unpacking the collision id,
// runs the per-frame step of all layers, resets the world at a level switch, and saves and loads it.
#pragma once

#include <cstdint>

#include "collision/Collision_Containers.h"
#include "collision/Collision_Ids.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_Records.h"
#include "core/Core_Object.h"

namespace Collision2D {

class CollisionEngine : public Core::Base {
public:
    // Layer numbers are bytes.
    static constexpr int32_t kMaxLayers = 256;
    static constexpr int32_t kMinimumCellSize = 50;
    // A grid larger than this is not built (the layer then has no cells and tests nothing).
    static constexpr int64_t kMaxGridCells = 1 << 22;

    CollisionEngine() = default;
    CollisionEngine(const CollisionEngine&) = delete;
    CollisionEngine& operator=(const CollisionEngine&) = delete;
    virtual ~CollisionEngine();

    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    // A new layer with the default grid; returns its place in the list.
    int AddLayer();
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    CollisionLayer* GetLayer(int layer) const {
        return layer >= 0 && layer < GetLayerCount() ? m_layers[static_cast<size_t>(layer)].get() : nullptr;
    }
    // Cell size raised to at least 50; columns = width / size + 1 and rows = height / size + 1.
    void SetLayerGrid(int layer, const Math::Point2D& origin, int32_t width, int32_t height, int32_t cellSize);

    // Stores the object in the layer and returns its id; 0 (the object stays the caller's) when the
    // layer does not exist or refuses it.
    uint32_t AddObject(MainCollisionObject* object, uint8_t layer, const Math::Point2D& position);
    uint32_t CloneObject(uint32_t id, const Math::Point2D& position, void* owner);
    void RemoveObject(uint32_t id);
    void ReleaseLayerStaticShapes(int layer);

    MainCollisionObject* GetObject(uint32_t id) const;
    DynamicObject* GetDynamicObject(uint32_t id) const;
    StaticCollisionCircle* GetStaticCircle(uint32_t id) const;
    StaticCollisionLineSegment* GetStaticLineSegment(uint32_t id) const;
    TileMap* GetTileMap(uint32_t id) const;
    CollisionResults* GetCollisionResults(uint32_t id) const;
    bool ObjectInCollision(uint32_t id) const;

    void SetObjectPosition(uint32_t id, const Math::Point2D& point);
    void SetObjectOldPosition(uint32_t id, const Math::Point2D& point);
    void SetObjectOrientation(uint32_t id, float degrees);
    void SetObjectOldOrientation(uint32_t id, float degrees);
    void SetObjectCenter(uint32_t id, const Math::Point2D& point);
    // The centre of a moving object or tile map read from a stored form, which holds none: the one
    // its stored position was made with (its owner's); the stored position stays as it is.
    void TakeLoadedObjectCenter(uint32_t id, const Math::Point2D& point);
    // Shortens a move of a dynamic object from its current pose to the world position and angle
    // given, which no sweep will see, where it would carry the object through a static segment (see
    // CollisionLayer::LimitUnsweptMove); true when it did. Anything but a dynamic object is left.
    bool LimitUnsweptMove(uint32_t id, Math::Point2D& point, float& degrees);
    // Returns the object's id with its new z (0 for ids that name nothing).
    uint32_t SetObjectZCollision(uint32_t id, uint8_t z);
    void SetObjectBoundingRectangle(uint32_t id, const LudRect& rect);
    // Zero rectangles for ids that name neither a dynamic object nor a tile map.
    LudRect GetObjectBoundingRectangle(uint32_t id) const;
    LudRect GetCurrentObjectBoundingRectangle(uint32_t id) const;

    // The bound on every dynamic object's interpolation steps per frame; values outside 2..1000 are
    // ignored (1 or less would divide by zero, a huge one would cost that many steps an object).
    void SetMaximumInterpolationValue(int value);
    int GetMaximumInterpolationValue() const { return MaximumInterpolationValue; }

    // Every layer's step, layer 0 first.
    void Update(float dt);
    // Deletes every layer; layer numbers restart at 0 and running ids at 1.
    void Reset();

    void Save(Core::File& file) const;
    // Appends the stored layers. A form that does not read back whole adds no layer, fails the
    // file and leaves the process-wide collision settings as they were.
    void Load(Core::File& file);

private:
    struct Target {
        CollisionLayer* layer = nullptr;
        int kind = KindNone;
        int slot = 0;
    };
    Target Resolve(uint32_t id) const;
    // Calls f with the moving object or the tile map the id names (those that have a centre); with
    // nothing for any other id.
    template <class F>
    void WithCentredObject(uint32_t id, F f);

    OwnedVector<CollisionLayer> m_layers;
};

}  // namespace Collision2D
