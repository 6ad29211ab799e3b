/*
 * Builds the cells of a uniform grid, maps points to them, keeps their id lists and streams the
 * whole grid out and in. Build must run before CellOf, while the static inserts simply return when
 * there are no cells. ClearAllDynamic relies on the indices that InsertDynamic records, so a
 * repeated clear touches just the cells filled since the last one. Build, Release and a successful
 * Load drop those indices, because they point into the old cell array.
 */
#include "collision/Collision_Grid.h"

#include <cmath>
#include <utility>

#include "core/Core_File.h"
#include "core/Core_StoredFields.h"
#include "math/Math_StoredFields.h"

namespace Collision2D {

int32_t TruncateClamped(float value, int32_t low, int32_t high) {
    if (!(value >= static_cast<float>(low))) return low;  // also NaN
    if (value >= static_cast<float>(high)) return high;
    const auto t = static_cast<int32_t>(value);
    // Large bounds are rounded when converted to float, so the checks above can let a neighbouring
    // integer through: a low of 16777217 compares as 16777216.
    return t < low ? low : (t > high ? high : t);
}

void GridIdList::Append(int32_t id) {
    if (count >= capacity) capacity += kGrowthStep;
    // Storage is sized apart from the capacity: a list read back with capacity 10 and 3 ids holds
    // 3 entries and grows to 10 here.
    if (static_cast<size_t>(count) >= ids.size()) ids.resize(static_cast<size_t>(capacity));
    ids[static_cast<size_t>(count)] = id;
    ++count;
}

bool GridIdList::Contains(int32_t id) const {
    for (int32_t i = 0; i < count; ++i) {
        if (ids[static_cast<size_t>(i)] == id) return true;
    }
    return false;
}

namespace {

// The edges form a closed loop: left runs up, top right, right down, bottom back. With s = 100,
// column 2, row 1 spans x 200 to 300 and y 100 to 200. Neighbours compute a shared border from the
// same product, so they agree on it exactly.
void SetEdges(GridCell& cell, int32_t column, int32_t row, float s) {
    const float x0 = static_cast<float>(column) * s, x1 = static_cast<float>(column + 1) * s;
    const float y0 = static_cast<float>(row) * s, y1 = static_cast<float>(row + 1) * s;
    cell.top = Math::LineSegment2D(Math::Point2D(x0, y1), Math::Point2D(x1, y1));
    cell.left = Math::LineSegment2D(Math::Point2D(x0, y0), Math::Point2D(x0, y1));
    cell.right = Math::LineSegment2D(Math::Point2D(x1, y1), Math::Point2D(x1, y0));
    cell.bottom = Math::LineSegment2D(Math::Point2D(x1, y0), Math::Point2D(x0, y0));
}

// An id list's storage may run past its count; the stored form holds the count's ids only, so the
// list is written and read as a whole rather than as a counted field.
struct GridCodec : Math::MathCodec {
    using MathCodec::Read;
    using MathCodec::Write;
    static void Write(Core::File& file, const GridIdList& list) {
        file.WriteValue(list.capacity);
        file.WriteValue(list.count);
        for (int32_t i = 0; i < list.count; ++i) file.WriteValue(list[i]);
    }
    static bool Read(Core::File& file, GridIdList& list) {
        int32_t capacity = 0, count = 0;
        if (!file.ReadValue(capacity) || !file.ReadValue(count)) return false;
        // Checked before anything is allocated, so a bad count cannot demand more ids than the
        // remaining bytes hold, at 4 bytes each.
        if (capacity < 0 || capacity > Grid::kMaxStoredListCapacity || count < 0 || count > capacity ||
            static_cast<int64_t>(count) * 4 > file.Remaining()) {
            file.SetFailed();
            return false;
        }
        list.capacity = capacity;
        list.count = count;
        list.ids.assign(static_cast<size_t>(count), 0);
        for (int32_t i = 0; i < count; ++i) file.ReadValue(list.ids[static_cast<size_t>(i)]);
        return !file.Failed();
    }
};

}  // namespace

void Grid::Build(const Math::Vector2D& origin, int32_t width, int32_t height, int32_t rows, int32_t columns,
                 int32_t cellSize) {
    Release();
    m_origin = origin;
    m_width = width;
    m_height = height;
    m_rows = rows;
    m_columns = columns;
    m_cellSize = static_cast<float>(cellSize);
    // The dimensions are already set here, so a grid without cells can still report rows and
    // columns; HasCells is the test to use.
    if (rows <= 0 || columns <= 0) return;
    m_cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 0; r < rows; ++r) SetEdges(Cell(c, r), c, r, m_cellSize);
    }
}

void Grid::Release() {
    Vector<GridCell>().swap(m_cells);
    m_dynamicCells.clear();
    m_dynamicCellsKnown = false;
    m_activeCells.clear();
}

void Grid::CellOf(float x, float y, int32_t& column, int32_t& row) const {
    // With origin 0, cell size 100 and 6 columns, x = 250 gives column 2, x = 900 gives 5 and x =
    // -30 gives 0.
    column = TruncateClamped((x - m_origin.x) / m_cellSize, 0, m_columns - 1);
    row = TruncateClamped((y - m_origin.y) / m_cellSize, 0, m_rows - 1);
}

void Grid::ClearAllDynamic() {
    if (m_dynamicCellsKnown) {
        // Resetting the count keeps each list's storage for the next fill.
        for (size_t index : m_dynamicCells) m_cells[index].dynamicObjects.count = 0;
    } else {
        for (GridCell& cell : m_cells) cell.dynamicObjects.count = 0;
    }
    m_dynamicCells.clear();
    m_dynamicCellsKnown = !m_cells.empty();
    m_activeCells.clear();
}

void Grid::ClampCell(int32_t& column, int32_t& row) const {
    if (column >= m_columns) column = m_columns - 1;
    if (column < 0) column = 0;
    if (row >= m_rows) row = m_rows - 1;
    if (row < 0) row = 0;
}

void Grid::InsertStaticCircle(int32_t column, int32_t row, int32_t id) {
    if (m_cells.empty()) return;
    // The layer's outline sampling passes -1 or the column or row count for points outside, which
    // land in the nearest border cell.
    ClampCell(column, row);
    GridIdList& list = Cell(column, row).staticCircles;
    if (!list.Contains(id)) list.Append(id);
}

void Grid::InsertStaticLineSegment(int32_t column, int32_t row, int32_t id) {
    if (m_cells.empty()) return;
    ClampCell(column, row);
    GridIdList& list = Cell(column, row).staticLineSegments;
    if (!list.Contains(id)) list.Append(id);
}

void Grid::Save(Core::File& file) const {
    Core::FieldWriter<GridCodec> header(file);
    WalkHeader(*this, header);
    for (const GridCell& cell : m_cells) Core::SaveFields<GridCodec>(file, cell);
}

void Grid::Load(Core::File& file) {
    Core::FieldStager<GridCodec> staged(file);
    if (!WalkHeader(*this, staged)) return;
    const Math::Vector2D& origin = staged[m_origin];
    const int32_t rows = staged[m_rows], columns = staged[m_columns];
    const float cellSize = staged[m_cellSize];
    const int64_t cells = static_cast<int64_t>(rows) * static_cast<int64_t>(columns);
    // A 6 by 4 grid has 24 cells and needs at least 24 * 88 = 2112 bytes left. The product is
    // taken in 64 bits so that large dimensions cannot overflow before the limit is applied.
    if (rows < 1 || columns < 1 || cells > kMaxStoredCells || cells * kMinStoredCellSize > file.Remaining() ||
        !std::isfinite(cellSize) || !(cellSize > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        file.SetFailed();
        return;
    }
    // Column-major, as the cells are kept.
    Vector<GridCell> loaded(static_cast<size_t>(cells));
    for (GridCell& cell : loaded)
        if (!Core::LoadFields<GridCodec>(file, cell)) return;
    // Nothing in the grid changes until every cell has been read. Release also marks the dynamic
    // cells as unknown, so the next clear visits all cells and empties lists that came from the
    // stream.
    Release();
    staged.Commit();
    m_cells = std::move(loaded);
}

}  // namespace Collision2D
