#include "collision/Collision_Layer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "collision/Collision_SweepShapes.h"
#include "core/Core_File.h"
#include "core/Core_StoredFields.h"
#include "math/Math_StoredFields.h"

namespace Collision2D {

namespace {

constexpr float kOneDegree = 0.017453292f;
constexpr double kFullTurn = 6.283185307179586;
// Bounds of the stored form beyond the ranges of ids.
constexpr int32_t kMaxStoredCapacity = 1 << 17;
constexpr int64_t kMinStoredCircleSize = 30;
constexpr int64_t kMinStoredSegmentSize = 34;

template <class T>
void InitArray(SlotArray<T>& array, int32_t capacity, int32_t step, int32_t maxSlot) {
    array.capacity = capacity;
    array.step = step;
    array.maxSlot = maxSlot;
    array.slots.clear();
    array.slots.emplace_back();  // slot 0 names nothing
    array.freeList.clear();
}

// Stores at slot = count; a count that reaches the capacity grows it by the array's step.
// Returns 0 when the kind's range of ids is full.
template <class T>
int32_t StoreWithGrowth(SlotArray<T>& array, std::unique_ptr<T> object) {
    const int32_t slot = array.Count();
    if (slot > array.maxSlot) return 0;
    array.slots.push_back(std::move(object));
    if (array.Count() >= array.capacity) array.capacity += array.step;
    return slot;
}

template <class T>
void RemoveSlot(SlotArray<T>& array, int32_t slot) {
    if (!array.At(slot)) return;
    array.slots[static_cast<size_t>(slot)].reset();
    array.freeList.push_back(slot);
}

template <class T>
void ReleaseAll(SlotArray<T>& array) { InitArray(array, array.step, array.step, array.maxSlot); }

void SaveFreeList(Core::File& file, const Vector<int32_t>& list) {
    file.WriteValue(static_cast<int32_t>(list.size()));
    for (int32_t slot : list) file.WriteValue(slot);
}

// The stored fields of the layer itself, its grid among them as the grid stores itself.
struct LayerCodec : Math::MathCodec {
    using MathCodec::Read;
    using MathCodec::Write;
    static void Write(Core::File& file, const Grid& grid) { grid.Save(file); }
    static bool Read(Core::File& file, Grid& grid) {
        grid.Load(file);
        return !file.Failed();
    }
};

bool LoadFreeList(Core::File& file, Vector<int32_t>& list, int32_t maxSlot) {
    int32_t count = 0;
    if (!file.ReadCount(count, maxSlot, 4)) return false;
    list.assign(static_cast<size_t>(count), 0);
    for (int32_t& slot : list) {
        if (!file.ReadValue(slot)) return false;
    }
    return true;
}

template <class T>
void SaveArray(Core::File& file, const SlotArray<T>& array) {
    file.WriteValue(array.capacity);
    file.WriteValue(array.Count());
    for (int32_t slot = 1; slot < array.Count(); ++slot) {
        if (const T* object = array.At(slot)) object->Save(file);
    }
}

// Reads the capacity and count, checks the free list against them (unique slots inside the array)
// and loads an object into every slot the free list does not name.
template <class T, class Make>
bool LoadArray(Core::File& file, SlotArray<T>& array, int64_t minObjectSize, Make make) {
    int32_t capacity = 0, count = 0;
    if (!file.ReadValue(capacity) || !file.ReadValue(count)) return false;
    if (count < 1 || count > array.maxSlot + 1 || capacity <= count || capacity > kMaxStoredCapacity) {
        file.SetFailed();
        return false;
    }
    Vector<uint8_t> isFree(static_cast<size_t>(count), 0);
    for (int32_t slot : array.freeList) {
        if (slot < 1 || slot >= count || isFree[static_cast<size_t>(slot)]) {
            file.SetFailed();
            return false;
        }
        isFree[static_cast<size_t>(slot)] = 1;
    }
    const int64_t stored = static_cast<int64_t>(count) - 1 - static_cast<int64_t>(array.freeList.size());
    if (stored * minObjectSize > file.Remaining()) {
        file.SetFailed();
        return false;
    }
    array.capacity = capacity;
    array.slots.clear();
    array.slots.resize(static_cast<size_t>(count));
    for (int32_t slot = 1; slot < count; ++slot) {
        if (isFree[static_cast<size_t>(slot)]) continue;
        std::unique_ptr<T> object = make();
        object->Load(file);
        if (file.Failed()) return false;
        array.slots[static_cast<size_t>(slot)] = std::move(object);
    }
    return true;
}

// The grid column or row of a coordinate relative to the grid origin, clamped to [-1, limit].
int32_t CellCoordinate(float relative, float cellSize, int32_t limit) {
    return TruncateClamped(relative / cellSize, -1, limit);
}

bool PointInCell(const Math::Point2D& p, float x0, float y0, float s) {
    return p.x >= x0 && p.x <= x0 + s && p.y >= y0 && p.y <= y0 + s;
}

bool CrossesEdge(const Math::LineSegment2D& segment, const Math::LineSegment2D& edge) {
    const int code = Math::SegmentsIntersect(segment, edge);
    return code == Math::Result::Hit || code == Math::Result::Coincident;
}

}  // namespace

CollisionLayer::CollisionLayer() : m_layerNumber(LayerNumberCounter++) {
    InitArray(m_dynamic, kDynamicStep, kDynamicStep, kMaxDynamicObjectSlot);
    InitArray(m_circles, kStaticStep, kStaticStep, kMaxStaticCircleSlot);
    InitArray(m_segments, kStaticStep, kStaticStep, kMaxStaticLineSegmentSlot);
    InitArray(m_tileMaps, kStaticStep, kStaticStep, kMaxTileMapSlot);
    m_grid.Build(Math::Vector2D(0.0f, 0.0f), 640, 480, 4, 6, 100);
}

CollisionLayer::CollisionLayer(bool) {
    InitArray(m_dynamic, kDynamicStep, kDynamicStep, kMaxDynamicObjectSlot);
    InitArray(m_circles, kStaticStep, kStaticStep, kMaxStaticCircleSlot);
    InitArray(m_segments, kStaticStep, kStaticStep, kMaxStaticLineSegmentSlot);
    InitArray(m_tileMaps, kStaticStep, kStaticStep, kMaxTileMapSlot);
}

CollisionLayer::~CollisionLayer() = default;

void CollisionLayer::SetGrid(const Math::Vector2D& origin, int32_t width, int32_t height, int32_t rows,
                             int32_t columns, int32_t cellSize) {
    m_grid.Build(origin, width, height, rows, columns, cellSize);
}

// ---------------------------------------------------------------- storing

uint32_t CollisionLayer::StoreDynamic(std::unique_ptr<DynamicObject> object, const Math::Point2D& position) {
    int32_t slot = 0;
    DynamicObject* stored = object.get();
    if (!m_dynamic.freeList.empty()) {
        // Free slots are reused oldest first.
        slot = m_dynamic.freeList.front();
        m_dynamic.freeList.erase(m_dynamic.freeList.begin());
        m_dynamic.slots[static_cast<size_t>(slot)] = std::move(object);
    } else {
        slot = StoreWithGrowth(m_dynamic, std::move(object));
        if (slot == 0) return 0;
    }
    stored->index = slot;
    stored->SetPosition(position);
    return PackCollisionId(static_cast<uint32_t>(kDynamicObjectBase + slot), m_layerNumber, stored->zCollision);
}

uint32_t CollisionLayer::StoreCircle(std::unique_ptr<StaticCollisionCircle> circle) {
    StaticCollisionCircle* stored = circle.get();
    const int32_t slot = StoreWithGrowth(m_circles, std::move(circle));
    if (slot == 0) return 0;
    m_testedFlagsKnown = false;  // a copy comes with the flag of its source
    EnterStaticCircle(*stored, slot);
    return PackCollisionId(static_cast<uint32_t>(kStaticCircleBase + slot), m_layerNumber, stored->GetZ_Collision());
}

uint32_t CollisionLayer::StoreSegment(std::unique_ptr<StaticCollisionLineSegment> segment) {
    StaticCollisionLineSegment* stored = segment.get();
    const int32_t slot = StoreWithGrowth(m_segments, std::move(segment));
    if (slot == 0) return 0;
    m_testedFlagsKnown = false;
    EnterStaticLineSegment(*stored, slot);
    return PackCollisionId(static_cast<uint32_t>(kStaticLineSegmentBase + slot), m_layerNumber,
                           stored->GetZ_Collision());
}

uint32_t CollisionLayer::StoreTileMap(std::unique_ptr<TileMap> map, const Math::Point2D& position) {
    TileMap* stored = map.get();
    const int32_t slot = StoreWithGrowth(m_tileMaps, std::move(map));
    if (slot == 0) return 0;
    stored->SetPosition(position);
    return PackCollisionId(static_cast<uint32_t>(kTileMapBase + slot), m_layerNumber, stored->GetZCollision());
}

uint32_t CollisionLayer::AddObject(MainCollisionObject* object, const Math::Point2D& position) {
    if (!object) return 0;
    // Ownership passes only when something is stored; a refused object goes back to the caller.
    switch (object->GetKind()) {
        case KindDynamicObject: {
            if (m_dynamic.freeList.empty() && m_dynamic.Count() > m_dynamic.maxSlot) return 0;
            return StoreDynamic(std::unique_ptr<DynamicObject>(static_cast<DynamicObject*>(object)), position);
        }
        case KindStaticCircle: {
            if (m_circles.Count() > m_circles.maxSlot) return 0;
            return StoreCircle(std::unique_ptr<StaticCollisionCircle>(static_cast<StaticCollisionCircle*>(object)));
        }
        case KindStaticLineSegment: {
            if (m_segments.Count() > m_segments.maxSlot) return 0;
            return StoreSegment(
                std::unique_ptr<StaticCollisionLineSegment>(static_cast<StaticCollisionLineSegment*>(object)));
        }
        case KindTileMap: {
            if (m_tileMaps.Count() > m_tileMaps.maxSlot) return 0;
            return StoreTileMap(std::unique_ptr<TileMap>(static_cast<TileMap*>(object)), position);
        }
        default: return 0;
    }
}

uint32_t CollisionLayer::CloneObject(uint32_t index, const Math::Point2D& position, void* owner) {
    index &= 0xFFFFu;
    const IdTarget target = ClassifyIndex(index);
    switch (target.kind) {
        case KindStaticCircle: {
            const StaticCollisionCircle* source = m_circles.At(target.slot);
            if (!source || m_circles.Count() > m_circles.maxSlot) return 0;
            return StoreCircle(std::unique_ptr<StaticCollisionCircle>(source->Clone()));
        }
        case KindStaticLineSegment: {
            const StaticCollisionLineSegment* source = m_segments.At(target.slot);
            if (!source || m_segments.Count() > m_segments.maxSlot) return 0;
            return StoreSegment(std::unique_ptr<StaticCollisionLineSegment>(source->Clone()));
        }
        case KindTileMap: {
            const TileMap* source = m_tileMaps.At(target.slot);
            if (!source || m_tileMaps.Count() > m_tileMaps.maxSlot) return 0;
            std::unique_ptr<TileMap> copy(source->Clone());
            copy->SetOwner(owner);
            return StoreTileMap(std::move(copy), position);
        }
        case KindDynamicObject: {
            const DynamicObject* source = m_dynamic.At(target.slot);
            if (!source) return 0;
            std::unique_ptr<DynamicObject> copy(source->Clone());
            copy->SetOwner(owner);
            return StoreDynamic(std::move(copy), position);
        }
        default:
            // Slot 0 of a kind gives 0; the unnamed ranges give an id that names nothing.
            if (index == 0 || index == static_cast<uint32_t>(kStaticCircleBase) ||
                index == static_cast<uint32_t>(kStaticLineSegmentBase) || index == static_cast<uint32_t>(kTileMapBase) ||
                index == static_cast<uint32_t>(kDynamicObjectBase)) {
                return 0;
            }
            return PackCollisionId(index, m_layerNumber, 0);
    }
}

void CollisionLayer::RemoveDynamicObject(int32_t slot) { RemoveSlot(m_dynamic, slot); }
void CollisionLayer::RemoveStaticCircle(int32_t slot) { RemoveSlot(m_circles, slot); }
void CollisionLayer::RemoveStaticLineSegment(int32_t slot) { RemoveSlot(m_segments, slot); }
void CollisionLayer::RemoveTileMap(int32_t slot) { RemoveSlot(m_tileMaps, slot); }

void CollisionLayer::ReleaseStaticCircles() {
    ReleaseAll(m_circles);
    m_testedFlagsKnown = false;
    // New circles start from slot 1 again: cells must not keep naming the old ones.
    if (!m_grid.HasCells()) return;
    for (int32_t c = 0; c < m_grid.GetColumns(); ++c) {
        for (int32_t r = 0; r < m_grid.GetRows(); ++r) m_grid.Cell(c, r).staticCircles.count = 0;
    }
}

void CollisionLayer::ReleaseStaticLineSegments() {
    ReleaseAll(m_segments);
    m_testedFlagsKnown = false;
    if (!m_grid.HasCells()) return;
    for (int32_t c = 0; c < m_grid.GetColumns(); ++c) {
        for (int32_t r = 0; r < m_grid.GetRows(); ++r) m_grid.Cell(c, r).staticLineSegments.count = 0;
    }
}

// ---------------------------------------------------------------- grid entry of static shapes

void CollisionLayer::EnterStaticCircle(const StaticCollisionCircle& circle, int32_t slot) {
    const Math::Circle2D* shape = circle.GetShape();
    if (!shape || !m_grid.HasCells()) return;
    const Math::Point2D centre = shape->centre - m_grid.GetOrigin();
    const float size = m_grid.GetCellSize();
    const int32_t columnLimit = m_grid.GetColumns(), rowLimit = m_grid.GetRows();
    bool first = true;
    int32_t lastColumn = 0, lastRow = 0;
    // Samples the outline one degree at a time: only cells the circumference crosses get the circle.
    for (float a = 0.0f; static_cast<double>(a) < kFullTurn; a += kOneDegree) {
        const float x = centre.x + std::cos(a) * shape->radius;
        const float y = centre.y + std::sin(a) * shape->radius;
        const int32_t ix = TruncateClamped(x + 0.5f, -(1 << 30), 1 << 30);
        const int32_t iy = TruncateClamped(y + 0.5f, -(1 << 30), 1 << 30);
        const int32_t column = CellCoordinate(static_cast<float>(ix), size, columnLimit);
        const int32_t row = CellCoordinate(static_cast<float>(iy), size, rowLimit);
        if (first || column != lastColumn || row != lastRow) {
            m_grid.InsertStaticCircle(column, row, slot);
            first = false;
            lastColumn = column;
            lastRow = row;
        }
    }
}

void CollisionLayer::EnterStaticLineSegment(const StaticCollisionLineSegment& segment, int32_t slot) {
    const Math::LineSegment2D* shape = segment.GetShape();
    if (!shape || !m_grid.HasCells()) return;
    const Math::LineSegment2D relative(shape->a - m_grid.GetOrigin(), shape->b - m_grid.GetOrigin());
    const float size = m_grid.GetCellSize();
    const int32_t lastColumnIndex = m_grid.GetColumns() - 1, lastRowIndex = m_grid.GetRows() - 1;
    const int32_t ca = TruncateClamped(relative.a.x / size, 0, lastColumnIndex);
    const int32_t cb = TruncateClamped(relative.b.x / size, 0, lastColumnIndex);
    const int32_t ra = TruncateClamped(relative.a.y / size, 0, lastRowIndex);
    const int32_t rb = TruncateClamped(relative.b.y / size, 0, lastRowIndex);
    // Truncation puts a point on a border into the cell above or to the right; starting one cell
    // lower lets a segment lying on a border be listed on both sides (the cell test decides).
    const int32_t c0 = std::max(0, std::min(ca, cb) - 1), c1 = std::max(ca, cb);
    const int32_t r0 = std::max(0, std::min(ra, rb) - 1), r1 = std::max(ra, rb);
    for (int32_t c = c0; c <= c1; ++c) {
        for (int32_t r = r0; r <= r1; ++r) {
            const GridCell& cell = m_grid.Cell(c, r);
            const float x0 = static_cast<float>(c) * size, y0 = static_cast<float>(r) * size;
            if (PointInCell(relative.a, x0, y0, size) || PointInCell(relative.b, x0, y0, size) ||
                CrossesEdge(relative, cell.top) || CrossesEdge(relative, cell.left) ||
                CrossesEdge(relative, cell.right) || CrossesEdge(relative, cell.bottom)) {
                m_grid.InsertStaticLineSegment(c, r, slot);
            }
        }
    }
}

// ---------------------------------------------------------------- the collision step

void CollisionLayer::Update(float dt) {
    // Each dynamic object takes up its frame (its shapes, rectangles and motion); the tile maps animate.
    for (int32_t slot = 1; slot < m_dynamic.Count(); ++slot) {
        if (DynamicObject* object = m_dynamic.At(slot)) object->Update();
    }
    for (int32_t slot = 1; slot < m_tileMaps.Count(); ++slot) {
        if (TileMap* map = m_tileMaps.At(slot)) map->Update(dt);
    }
    // A layer without grid cells (a grid too large to build) pairs nothing and meets no static
    // shape, but still meets its tile maps and finishes its frame.
    const bool grid = m_grid.HasCells();
    if (grid) {
        // The broad phase: the cells' lists of dynamic objects anew, from the swept rectangles.
        m_grid.ClearAllDynamic();
        EnterDynamicObjectsIntoGrid();
        // The pairs of objects that share a cell, then their tests.
        FindCandidatePairs();
        TestCandidates();
    }
    // Each object against the static shapes and tile maps in its reach; then every object's pose
    // becomes its previous one for the next frame.
    m_circleViews.resize(static_cast<size_t>(m_circles.Count()));
    m_segmentViews.resize(static_cast<size_t>(m_segments.Count()));
    m_framePass = m_pass;
    for (int32_t slot = 1; slot < m_dynamic.Count(); ++slot) {
        DynamicObject* object = m_dynamic.At(slot);
        if (!object || !object->GetCurrentCollisionFrame()) continue;
        if (grid) TestStaticShapes(*object);
        TestTileMaps(*object);
    }
    if (m_pass != m_framePass) KeepTestedFlags();  // a pass ran this frame
    for (int32_t slot = 1; slot < m_dynamic.Count(); ++slot) {
        DynamicObject* object = m_dynamic.At(slot);
        if (object && object->GetCurrentCollisionFrame()) object->FinishFrame();
    }
}

void CollisionLayer::EnterDynamicObjectsIntoGrid() {
    m_pairInfo.resize(static_cast<size_t>(m_dynamic.Count()));
    for (int32_t slot = 1; slot < m_dynamic.Count(); ++slot) {
        DynamicObject* object = m_dynamic.At(slot);
        if (!object || !object->GetCurrentCollisionFrame()) continue;
        const LudRect& swept = object->sweptRectangle;
        // Only an object that moved or tests when idle makes a pair.
        const bool active = object->moved != 0 || object->updateOnIdle != 0;
        m_pairInfo[static_cast<size_t>(slot)] =
            PairInfo{swept, object->canCollide.data(), object->zCollision, object->moved, object->updateOnIdle,
                     swept.left <= swept.right && swept.bottom <= swept.top};
        m_grid.CellOf(swept.left, swept.bottom, object->firstColumn, object->firstRow);
        m_grid.CellOf(swept.right, swept.top, object->lastColumn, object->lastRow);
        for (int32_t c = object->firstColumn; c <= object->lastColumn; ++c) {
            for (int32_t r = object->firstRow; r <= object->lastRow; ++r) m_grid.InsertDynamic(c, r, slot, active);
        }
    }
}

namespace {

// The overlap of two swept rectangles: for well-formed ones the plain test gives the same answer.
// Its four comparisons are all made and joined without branches: most pairs of a cell fail one of
// them, and which one is not to be foreseen.
template <class Info>
bool SweptOverlap(const Info& a, const Info& b) {
    if (!a.wellFormed || !b.wellFormed) return RectanglesOverlap(a.swept, b.swept);
    const bool across = (a.swept.left <= b.swept.right) & (b.swept.left <= a.swept.right);
    const bool along = (a.swept.bottom <= b.swept.top) & (b.swept.bottom <= a.swept.top);
    return across & along;
}

}  // namespace

void CollisionLayer::FindCandidatePairs() {
    // Cell by cell in the grid's order; cells no object that moved or tests when idle reached this
    // frame hold no pair. Every slot listed was entered this frame and holds its object.
    m_grid.ForEachActiveDynamicList([this](const GridIdList& list) {
        if (list.count < 2) return;
        if (GatherCellBoxes(list)) PairWellFormedCell(list);
        else PairCell(list);
    });
}

void CollisionLayer::AddPair(int32_t first, int32_t second, const PairInfo& a, const PairInfo& b) {
    if (a.moved) m_dynamic.At(first)->AddCandidate(second);
    else if (b.moved) m_dynamic.At(second)->AddCandidate(first);
    else if (a.updateOnIdle) m_dynamic.At(first)->AddCandidate(second);
    else if (b.updateOnIdle) m_dynamic.At(second)->AddCandidate(first);
}

bool CollisionLayer::GatherCellBoxes(const GridIdList& list) {
    CellBoxes& boxes = m_cellBoxes;
    const auto n = static_cast<size_t>(list.count);
    if (boxes.left.size() < n) {
        boxes.left.resize(n);
        boxes.right.resize(n);
        boxes.bottom.resize(n);
        boxes.top.resize(n);
        boxes.meets.resize(n);
    }
    bool wellFormed = true;
    for (size_t k = 0; k < n; ++k) {
        const PairInfo& info = m_pairInfo[static_cast<size_t>(list[static_cast<int32_t>(k)])];
        boxes.left[k] = info.swept.left;
        boxes.right[k] = info.swept.right;
        boxes.bottom[k] = info.swept.bottom;
        boxes.top[k] = info.swept.top;
        wellFormed &= info.wellFormed;
    }
    return wellFormed;
}

void CollisionLayer::PairWellFormedCell(const GridIdList& list) {
    const float* left = m_cellBoxes.left.data();
    const float* right = m_cellBoxes.right.data();
    const float* bottom = m_cellBoxes.bottom.data();
    const float* top = m_cellBoxes.top.data();
    int32_t* meets = m_cellBoxes.meets.data();
    // Read once: for all the compiler knows, a store to meets could change the count.
    const int32_t n = list.count;
    for (int32_t i = 0; i + 1 < n; ++i) {
        // The plain overlap test of well-formed rectangles against every later entry at once (its
        // comparisons made for all and joined without branches), then the pairs that meet in order.
        const float l = left[i], r = right[i], b = bottom[i], t = top[i];
        for (int32_t j = i + 1; j < n; ++j) {
            meets[j] = (l <= right[j]) & (left[j] <= r) & (b <= top[j]) & (bottom[j] <= t);
        }
        const PairInfo& a = m_pairInfo[static_cast<size_t>(list[i])];
        for (int32_t j = i + 1; j < n; ++j) {
            if (!meets[j]) continue;
            // Only a's table is consulted, and only for rectangles that meet: the entries sit side
            // by side, the tables in the objects.
            const PairInfo& other = m_pairInfo[static_cast<size_t>(list[j])];
            if (a.canCollide[other.z]) AddPair(list[i], list[j], a, other);
        }
    }
}

void CollisionLayer::PairCell(const GridIdList& list) {
    for (int32_t i = 0; i < list.count; ++i) {
        const PairInfo& a = m_pairInfo[static_cast<size_t>(list[i])];
        for (int32_t j = i + 1; j < list.count; ++j) {
            const PairInfo& b = m_pairInfo[static_cast<size_t>(list[j])];
            if (SweptOverlap(a, b) && a.canCollide[b.z]) AddPair(list[i], list[j], a, b);
        }
    }
}

namespace {

// A partner's parts a pair test reads first are seldom still cached: the pairs of a frame meet the
// layer's objects in no order a cache follows.
void FetchPartner(const DynamicObject* o) {
    if (o) o->PrefetchPairParts();
}

}  // namespace

void CollisionLayer::TestCandidates() {
    for (int32_t slot = 1; slot < m_dynamic.Count(); ++slot) {
        DynamicObject* object = m_dynamic.At(slot);
        if (!object || !object->GetCurrentCollisionFrame()) continue;
        for (int32_t k = 0; k < object->GetCandidateCount(); ++k) {
            if (k + 1 < object->GetCandidateCount()) FetchPartner(m_dynamic.At(object->GetCandidate(k + 1)));
            DynamicObject* other = m_dynamic.At(object->GetCandidate(k));
            if (!other || !other->GetCurrentCollisionFrame()) continue;
            if (object->collisionType == 0) {
                object->SweepBoundingRectangles(*other, m_layerNumber);
            } else if (object->collisionType == 1) {
                if (other->collisionType == 0) object->SweepBoundingRectangles(*other, m_layerNumber);
                else object->SweepGeometry(*other, m_layerNumber);
            }
        }
    }
}

void CollisionLayer::ClearTestedFlags() {
    if (m_testedFlagsKnown) {
        for (int32_t slot : m_testedCircles) {
            if (StaticCollisionCircle* circle = m_circles.At(slot)) circle->SetTested(false);
        }
        for (int32_t slot : m_testedSegments) {
            if (StaticCollisionLineSegment* segment = m_segments.At(slot)) segment->SetTested(false);
        }
    } else {
        for (int32_t slot = 1; slot < m_circles.Count(); ++slot) {
            if (StaticCollisionCircle* circle = m_circles.At(slot)) circle->SetTested(false);
        }
        for (int32_t slot = 1; slot < m_segments.Count(); ++slot) {
            if (StaticCollisionLineSegment* segment = m_segments.At(slot)) segment->SetTested(false);
        }
        m_testedFlagsKnown = true;
    }
    m_testedCircles.clear();
    m_testedSegments.clear();
}

void CollisionLayer::KeepTestedFlags() {
    ClearTestedFlags();
    for (int32_t slot : m_passCircles) {
        if (StaticCollisionCircle* circle = m_circles.At(slot)) circle->SetTested(true);
    }
    for (int32_t slot : m_passSegments) {
        if (StaticCollisionLineSegment* segment = m_segments.At(slot)) segment->SetTested(true);
    }
    std::swap(m_testedCircles, m_passCircles);
    std::swap(m_testedSegments, m_passSegments);
}

void CollisionLayer::NextStaticPass() {
    if (++m_pass == 0) {
        m_circleViews.assign(m_circleViews.size(), StaticView{});
        m_segmentViews.assign(m_segmentViews.size(), StaticView{});
        m_pass = 1;
        m_framePass = 0;
    }
    m_passCircles.clear();
    m_passSegments.clear();
}

template <class T>
CollisionLayer::StaticView* CollisionLayer::ViewOf(Vector<StaticView>& views, const SlotArray<T>& array,
                                                   int32_t slot) {
    if (slot <= 0 || static_cast<size_t>(slot) >= views.size()) return nullptr;
    StaticView& view = views[static_cast<size_t>(slot)];
    if (view.filled <= m_framePass) {
        view.filled = m_pass;
        view.state = kNoObject;
        if (const T* object = array.At(slot)) {
            view.z = object->GetZ_Collision();
            view.state = object->HasShape() ? kShape : kNoShape;
            if constexpr (std::is_same_v<T, StaticCollisionLineSegment>) {
                const Math::LineSegment2D* s = object->GetShape();
                if (s && std::isfinite(s->a.x) && std::isfinite(s->a.y) && std::isfinite(s->b.x) &&
                    std::isfinite(s->b.y)) {
                    view.state = kFiniteSegment;
                    view.minX = std::min(s->a.x, s->b.x);
                    view.maxX = std::max(s->a.x, s->b.x);
                    view.minY = std::min(s->a.y, s->b.y);
                    view.maxY = std::max(s->a.y, s->b.y);
                }
            }
        }
    }
    return view.state == kNoObject ? nullptr : &view;
}

void CollisionLayer::TestStaticShapes(DynamicObject& object) {
    const bool moving = object.moved != 0;
    if (!moving && !object.updateOnIdle) return;
    NextStaticPass();
    const bool tests = object.collisionType != 0;
    // Segments out of the moving object's reach this frame are passed over. The reach is worked out
    // at the first segment to sweep: most objects' cells hold none.
    LudRect reach{0.0f, 0.0f, 0.0f, 0.0f};
    bool reachAsked = false, reachKnown = false;
    // A segment passed over leaves only the position of a sweep that finds nothing, which every
    // later moving sweep overwrites: it is placed once, at the end, if no sweep came after.
    bool endPositionDue = false;
    const auto knowReach = [&] {
        if (!reachAsked) reachKnown = object.GetStaticSweepReach(reach);
        reachAsked = true;
        return reachKnown;
    };
    // The range was taken from CellOf this frame; clamping keeps a stale one inside the grid.
    const int32_t c0 = std::max(0, object.firstColumn), c1 = std::min(m_grid.GetColumns() - 1, object.lastColumn);
    const int32_t r0 = std::max(0, object.firstRow), r1 = std::min(m_grid.GetRows() - 1, object.lastRow);
    for (int32_t c = c0; c <= c1; ++c) {
        for (int32_t r = r0; r <= r1; ++r) {
            const GridCell& cell = m_grid.Cell(c, r);
            for (int32_t i = 0; i < cell.staticCircles.count; ++i) {
                const int32_t slot = cell.staticCircles[i];
                StaticView* view = ViewOf(m_circleViews, m_circles, slot);
                if (!view || view->met == m_pass || !object.GetCanCollid(view->z)) continue;
                if (tests && view->state != kNoShape) {
                    StaticCollisionCircle& circle = *m_circles.At(slot);
                    if (moving) object.SweepAgainstStaticCircle(circle, m_layerNumber);
                    else object.TestIdleAgainstStaticCircle(circle, m_layerNumber);
                    endPositionDue = endPositionDue && !moving;
                }
                view->met = m_pass;
                m_passCircles.push_back(slot);
            }
            for (int32_t i = 0; i < cell.staticLineSegments.count; ++i) {
                const int32_t slot = cell.staticLineSegments[i];
                StaticView* view = ViewOf(m_segmentViews, m_segments, slot);
                if (!view || view->met == m_pass || !object.GetCanCollid(view->z)) continue;
                if (tests && view->state != kNoShape) {
                    if (moving && knowReach() && view->state == kFiniteSegment &&
                        Sweep::BoxOutside(view->minX, view->maxX, view->minY, view->maxY, reach)) {
                        endPositionDue = true;
                    } else if (moving) {
                        object.SweepAgainstStaticLineSegment(*m_segments.At(slot), m_layerNumber);
                        endPositionDue = false;
                    } else {
                        object.TestIdleAgainstStaticLineSegment(*m_segments.At(slot), m_layerNumber);
                    }
                }
                view->met = m_pass;
                m_passSegments.push_back(slot);
            }
        }
    }
    if (endPositionDue) object.PlaceAtStaticSweepEnd();
}

// ---------------------------------------------------------------- moves no sweep sees

bool CollisionLayer::LimitUnsweptMove(const DynamicObject& o, Math::Vector2D& position, float& orientation) {
    return m_unsweptMove.Limit(m_grid, m_segments.slots, o, position, orientation);
}

void CollisionLayer::TestTileMaps(DynamicObject& object) {
    for (int32_t slot = 1; slot < m_tileMaps.Count(); ++slot) {
        TileMap* map = m_tileMaps.At(slot);
        if (!map || !object.GetCanCollid(map->GetZCollision())) continue;
        if (RectanglesOverlap(map->GetCurrentBoundingRectangle(), object.sweptRectangle)) {
            map->Collide(object, m_layerNumber);
        }
    }
}

// ---------------------------------------------------------------- stored form

void CollisionLayer::Save(Core::File& file) const {
    SaveFreeList(file, m_dynamic.freeList);
    SaveFreeList(file, m_circles.freeList);
    SaveFreeList(file, m_segments.freeList);
    SaveFreeList(file, m_tileMaps.freeList);
    SaveArray(file, m_dynamic);
    SaveArray(file, m_circles);
    SaveArray(file, m_segments);
    SaveArray(file, m_tileMaps);
    uint8_t counter = LayerNumberCounter;
    Core::FieldWriter<LayerCodec> writer(file);
    WalkStored(*this, writer, counter);
}

void CollisionLayer::Load(Core::File& file) {
    m_testedFlagsKnown = false;
    if (!LoadFreeList(file, m_dynamic.freeList, m_dynamic.maxSlot) ||
        !LoadFreeList(file, m_circles.freeList, m_circles.maxSlot) ||
        !LoadFreeList(file, m_segments.freeList, m_segments.maxSlot) ||
        !LoadFreeList(file, m_tileMaps.freeList, m_tileMaps.maxSlot)) {
        return;
    }
    if (!LoadArray(file, m_dynamic, DynamicObject::kMinStoredSize, [] { return std::make_unique<DynamicObject>(true); }))
        return;
    // A stored object must sit in the slot it records: its id and its partners' candidates name it.
    for (int32_t slot = 1; slot < m_dynamic.Count(); ++slot) {
        const DynamicObject* object = m_dynamic.At(slot);
        if (object && object->index != slot) {
            file.SetFailed();
            return;
        }
    }
    if (!LoadArray(file, m_circles, kMinStoredCircleSize, [] { return std::make_unique<StaticCollisionCircle>(); }) ||
        !LoadArray(file, m_segments, kMinStoredSegmentSize,
                   [] { return std::make_unique<StaticCollisionLineSegment>(); }) ||
        !LoadArray(file, m_tileMaps, TileMap::kMinStoredSize, [] { return std::make_unique<TileMap>(); })) {
        return;
    }
    uint8_t counter = 0;
    Core::FieldStager<LayerCodec> staged(file);
    if (!WalkStored(*this, staged, counter)) return;
    staged.Commit();
    LayerNumberCounter = counter;
}

}  // namespace Collision2D
