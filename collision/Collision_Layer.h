// Collision2D::CollisionLayer: the collision world of one game layer. It owns the layer's dynamic
// objects, static circles, static line segments and tile maps in slot arrays with free lists, keeps
// the broad-phase grid, and runs the layer's whole collision step each frame.
#pragma once

#include <cstdint>
#include <memory>

#include "collision/Collision_Containers.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_GeometricData.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_Ids.h"
#include "collision/Collision_Rect.h"
#include "collision/Collision_TileMap.h"
#include "collision/Collision_UnsweptMove.h"
#include "core/Core_Object.h"

namespace Collision2D {

// One slot array: slot 0 is never used; `count` is one more than the highest slot ever filled, and
// emptied slots stay in place, holding nothing, until reused.
template <class T>
struct SlotArray {
    int32_t capacity = 0;
    int32_t step = 0;
    // Highest slot this kind can pack into its own range of ids.
    int32_t maxSlot = 0;
    // slots.size() is the count.
    OwnedVector<T> slots;
    // Emptied slots in the order they were emptied.
    Vector<int32_t> freeList;

    int32_t Count() const { return static_cast<int32_t>(slots.size()); }
    T* At(int32_t slot) const {
        return slot > 0 && slot < Count() ? slots[static_cast<size_t>(slot)].get() : nullptr;
    }
};

class CollisionLayer : public Core::Base {
public:
    static constexpr int32_t kDynamicStep = 25;
    static constexpr int32_t kStaticStep = 10;

    // Arrays at their start capacities, the next layer number and the default grid.
    CollisionLayer();
    // The shell that Load fills: no layer number, no grid cells.
    explicit CollisionLayer(bool forLoading);
    CollisionLayer(const CollisionLayer&) = delete;
    CollisionLayer& operator=(const CollisionLayer&) = delete;
    virtual ~CollisionLayer();

    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    uint8_t GetLayerNumber() const { return m_layerNumber; }
    Grid& GetGrid() { return m_grid; }
    const Grid& GetGrid() const { return m_grid; }
    // Rebuilds the grid; static shapes added before are no longer listed.
    void SetGrid(const Math::Vector2D& origin, int32_t width, int32_t height, int32_t rows, int32_t columns,
                 int32_t cellSize);

    // Stores the object and returns its id. The layer owns the object only when the id is not 0;
    // 0 means nothing was stored (an unknown kind, or a kind whose range of ids is full).
    uint32_t AddObject(MainCollisionObject* object, const Math::Point2D& position);
    // Clones the object under the index (the id's low 16 bits); see the engine's CloneObject.
    uint32_t CloneObject(uint32_t index, const Math::Point2D& position, void* owner);

    void RemoveDynamicObject(int32_t slot);
    void RemoveStaticCircle(int32_t slot);
    void RemoveStaticLineSegment(int32_t slot);
    void RemoveTileMap(int32_t slot);
    void ReleaseStaticCircles();
    void ReleaseStaticLineSegments();

    DynamicObject* GetDynamicObject(int32_t slot) const { return m_dynamic.At(slot); }
    StaticCollisionCircle* GetStaticCircle(int32_t slot) const { return m_circles.At(slot); }
    StaticCollisionLineSegment* GetStaticLineSegment(int32_t slot) const { return m_segments.At(slot); }
    TileMap* GetTileMap(int32_t slot) const { return m_tileMaps.At(slot); }
    // Slot counts, slot 0 included.
    int32_t GetDynamicObjectsNumber() const { return m_dynamic.Count(); }
    int32_t GetCirclesNumber() const { return m_circles.Count(); }
    int32_t GetLineSegmentsNumber() const { return m_segments.Count(); }
    int32_t GetTileMapsNumber() const { return m_tileMaps.Count(); }
    int32_t GetDynamicCapacity() const { return m_dynamic.capacity; }
    const Vector<int32_t>& GetDynamicFreeList() const { return m_dynamic.freeList; }

    // The layer's collision step, in its fixed order (see the source).
    void Update(float dt);

    // A move of the object from its current pose to the stored position and orientation given that
    // no sweep will see, shortened when it would carry the object through a static segment (see
    // UnsweptMove); true when it was.
    bool LimitUnsweptMove(const DynamicObject& object, Math::Vector2D& position, float& orientation);

    void Save(Core::File& file) const;
    // Fills a shell made by the loading constructor. On failure the file is failed and the layer
    // must be discarded.
    void Load(Core::File& file);

private:
    // The stored fields after the slot arrays, in stream order (core/Core_StoredFields.h): the
    // process-wide layer-number counter, then the layer's own. The free lists and slot arrays ahead
    // of them are read by hand: the arrays own their objects, and each free list is checked against
    // its array's count as the array is read.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, uint8_t& layerNumberCounter) {
        return walk(layerNumberCounter) && walk(o.m_layerNumber) && walk(o.m_rectangle) && walk(o.m_point) &&
               walk(o.m_grid);
    }

    void EnterStaticCircle(const StaticCollisionCircle& circle, int32_t slot);
    void EnterStaticLineSegment(const StaticCollisionLineSegment& segment, int32_t slot);
    uint32_t StoreDynamic(std::unique_ptr<DynamicObject> object, const Math::Point2D& position);
    uint32_t StoreCircle(std::unique_ptr<StaticCollisionCircle> circle);
    uint32_t StoreSegment(std::unique_ptr<StaticCollisionLineSegment> segment);
    uint32_t StoreTileMap(std::unique_ptr<TileMap> map, const Math::Point2D& position);

    // The steps of Update.
    void EnterDynamicObjectsIntoGrid();
    void FindCandidatePairs();
    void TestCandidates();
    void TestStaticShapes(DynamicObject& object);
    void TestTileMaps(DynamicObject& object);
    // Clears the tested flags the last static pass of an earlier frame left, or every flag after
    // anything else may have set one (a stored or loaded shape).
    void ClearTestedFlags();
    // Gives the shapes the last pass of this frame met their tested flags, as a pass that set each
    // flag on meeting the shape and cleared them all before it would leave them.
    void KeepTestedFlags();

    SlotArray<DynamicObject> m_dynamic;
    SlotArray<StaticCollisionCircle> m_circles;
    SlotArray<StaticCollisionLineSegment> m_segments;
    SlotArray<TileMap> m_tileMaps;
    uint8_t m_layerNumber = 0;
    LudRect m_rectangle{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Point2D m_point;
    Grid m_grid;
    // The static slots whose tested flags are set: a frame clears only those instead of every flag
    // of the layer. Until a frame has kept its flags since the static shapes last changed, any flag
    // may be set and the next frame clears them all.
    Vector<int32_t> m_testedCircles;
    Vector<int32_t> m_testedSegments;
    bool m_testedFlagsKnown = false;
    // What the static passes read of a static shape, by slot, taken from the shape the first time a
    // frame's passes meet it: a shape is met once by every object whose cells list it, and stays
    // put during the step. A pass tells the shapes it met by its number instead of their flags,
    // which only the frame's last pass leaves (see KeepTestedFlags).
    struct StaticView {
        uint32_t filled = 0;  // the pass that took the view: fresh when after m_framePass
        uint32_t met = 0;     // the last pass that met the shape
        float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;  // a segment's box
        uint8_t z = 0;
        uint8_t state = 0;  // a StaticViewState
    };
    enum StaticViewState : uint8_t { kNoObject, kNoShape, kShape, kFiniteSegment };
    template <class T>
    StaticView* ViewOf(Vector<StaticView>& views, const SlotArray<T>& array, int32_t slot);
    // Starts a pass: its number, and views forgotten should the numbers run out.
    void NextStaticPass();
    Vector<StaticView> m_circleViews;
    Vector<StaticView> m_segmentViews;
    uint32_t m_pass = 0;
    uint32_t m_framePass = 0;  // the last pass before this frame's (0 once the numbers ran out)
    // The slots the current pass met, in the order it met them.
    Vector<int32_t> m_passCircles;
    Vector<int32_t> m_passSegments;
    // What the candidate-pair search reads of each object entered into the grid this frame, by slot,
    // side by side rather than spread over the objects.
    struct PairInfo {
        LudRect swept{0.0f, 0.0f, 0.0f, 0.0f};
        const uint8_t* canCollide = nullptr;
        uint8_t z = 0;
        uint8_t moved = 0;
        uint8_t updateOnIdle = 0;
        bool wellFormed = false;  // left <= right and bottom <= top
    };
    Vector<PairInfo> m_pairInfo;
    // The candidate-pair search of one cell: the swept rectangles of its entries side by side,
    // and which later entries the rectangle of one meets.
    struct CellBoxes {
        Vector<float> left, right, bottom, top;
        Vector<int32_t> meets;
    };
    // Copies the rectangles of the cell's entries into m_cellBoxes; true when all are well-formed.
    bool GatherCellBoxes(const GridIdList& list);
    // The pairs of a cell in the order of its entries: one whose rectangles are all well-formed,
    // tested a row at a time, or any other.
    void PairWellFormedCell(const GridIdList& list);
    void PairCell(const GridIdList& list);
    // Makes the pair a candidate of the object that tests it: the one that moved, else one that
    // tests when idle, a before b.
    void AddPair(int32_t first, int32_t second, const PairInfo& a, const PairInfo& b);
    CellBoxes m_cellBoxes;
    UnsweptMove m_unsweptMove;
};

}  // namespace Collision2D
