// Collision2D::Grid: the uniform broad-phase grid of a collision layer. Each cell lists the dynamic
// objects whose swept rectangle covers it (rebuilt every frame), the static circles whose outline
// crosses it and the static line segments that cross it (entered once per shape).
#pragma once

#include <algorithm>
#include <cstdint>

#include "collision/Collision_Containers.h"
#include "math/Math_Shapes2D.h"

namespace Core { class File; }

namespace Collision2D {

// A growing list of slot numbers: capacity grows by 10 entries when the count reaches it.
struct GridIdList {
    static constexpr int32_t kGrowthStep = 10;

    void Append(int32_t id);
    bool Contains(int32_t id) const;
    int32_t operator[](int32_t i) const { return ids[static_cast<size_t>(i)]; }

    int32_t capacity = 0;
    int32_t count = 0;
    // Holds at least `count` entries; the capacity is the list's own bookkeeping of its growth.
    Vector<int32_t> ids;
};

struct GridCell {
    GridIdList dynamicObjects;
    GridIdList staticCircles;
    GridIdList staticLineSegments;
    // Relative to the grid's origin: top, left, right, bottom.
    Math::LineSegment2D top;
    Math::LineSegment2D left;
    Math::LineSegment2D right;
    Math::LineSegment2D bottom;
    // Whether the dynamic list holds an active entry (see Grid::InsertDynamic); never stored.
    bool activeDynamic = false;

    // The stored fields in stream order (core/Core_StoredFields.h); an id list is stored as its
    // capacity, its count and that many ids (Grid's codec).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.dynamicObjects) && walk(o.staticCircles) && walk(o.staticLineSegments) && walk(o.top) &&
               walk(o.left) && walk(o.right) && walk(o.bottom);
    }
};

class Grid {
public:
    // Bounds of a stored grid.
    static constexpr int64_t kMaxStoredCells = 1 << 20;
    static constexpr int32_t kMaxStoredListCapacity = 65536;
    static constexpr int64_t kMinStoredCellSize = 3 * 8 + 4 * 16;

    Grid() = default;
    Grid(const Grid&) = default;
    Grid& operator=(const Grid&) = default;

    // Replaces every cell: all lists empty, edges from the cell size.
    void Build(const Math::Vector2D& origin, int32_t width, int32_t height, int32_t rows, int32_t columns,
               int32_t cellSize);
    void Release();

    // The cell of a point, clamped into the grid: every point has a cell. Needs a built grid.
    void CellOf(float x, float y, int32_t& column, int32_t& row) const;

    // Empties the dynamic list of every cell: only those filled since the last time, once the grid
    // knows them (dynamic lists are filled through InsertDynamic).
    void ClearAllDynamic();
    // Appends the id to the cell's dynamic list. An active entry, one that may make a pair (an object
    // that moved or tests when idle), lists the cell for ForEachActiveDynamicList.
    void InsertDynamic(int32_t column, int32_t row, int32_t id, bool active = true) {
        GridCell& cell = Cell(column, row);
        GridIdList& list = cell.dynamicObjects;
        if (list.count == 0) {
            m_dynamicCells.push_back(Index(column, row));
            cell.activeDynamic = false;
        }
        if (active && !cell.activeDynamic) {
            cell.activeDynamic = true;
            m_activeCells.push_back(Index(column, row));
        }
        list.Append(id);
    }
    // Visits, in the cells' column-major order, the dynamic list of every cell given an active entry
    // since the last ClearAllDynamic: a list without one makes no pair.
    template <class Visit>
    void ForEachActiveDynamicList(Visit&& visit) {
        std::sort(m_activeCells.begin(), m_activeCells.end());
        m_activeCells.erase(std::unique(m_activeCells.begin(), m_activeCells.end()), m_activeCells.end());
        for (size_t index : m_activeCells) visit(m_cells[index].dynamicObjects);
    }
    // Clamp the cell into the grid, then append unless the id is listed already.
    void InsertStaticCircle(int32_t column, int32_t row, int32_t id);
    void InsertStaticLineSegment(int32_t column, int32_t row, int32_t id);

    bool HasCells() const { return !m_cells.empty(); }
    // column and row must lie inside the grid.
    GridCell& Cell(int32_t column, int32_t row) { return m_cells[Index(column, row)]; }
    const GridCell& Cell(int32_t column, int32_t row) const { return m_cells[Index(column, row)]; }

    const Math::Vector2D& GetOrigin() const { return m_origin; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetColumns() const { return m_columns; }
    float GetCellSize() const { return m_cellSize; }

    void Save(Core::File& file) const;
    // Replaces the grid only when the whole form reads back and is sound (at least one cell, a
    // positive finite cell size, every count within its capacity); otherwise the file is failed.
    void Load(Core::File& file);

private:
    // The stored header in stream order (core/Core_StoredFields.h); the cells follow it, as many as
    // its rows and columns say. Not a walk of the whole grid, so it is no WalkStored.
    template <class Self, class Walker>
    static bool WalkHeader(Self& o, Walker& walk) {
        return walk(o.m_origin) && walk(o.m_width) && walk(o.m_height) && walk(o.m_rows) && walk(o.m_columns) &&
               walk(o.m_cellSize);
    }

    size_t Index(int32_t column, int32_t row) const {
        return static_cast<size_t>(column) * static_cast<size_t>(m_rows) + static_cast<size_t>(row);
    }
    void ClampCell(int32_t& column, int32_t& row) const;

    Math::Vector2D m_origin;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    float m_cellSize = 0.0f;
    // Column-major: cell (c, r) at c * rows + r.
    Vector<GridCell> m_cells;
    // The cells given a dynamic entry since the last clear, when that clear emptied every list the
    // grid held (a built or loaded grid has not been cleared yet); some may be listed twice.
    Vector<size_t> m_dynamicCells;
    bool m_dynamicCellsKnown = false;
    // The cells given an active dynamic entry since the last clear (a cell emptied on its own and
    // filled again may be listed twice).
    Vector<size_t> m_activeCells;
};

// Truncation toward zero of a float, clamped into [low, high] without an out-of-range conversion
// (NaN gives low).
int32_t TruncateClamped(float value, int32_t low, int32_t high);

}  // namespace Collision2D
