#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "collision/Collision_Grid.h"
#include "collision/tests/Collision_TestForms.h"
#include "collision/tests/Collision_TestObjects.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

Grid DefaultGrid() {
    Grid g;
    g.Build(Math::Vector2D(0, 0), 640, 480, 4, 6, 100);
    return g;
}

// What a refused form is loaded into: a grid that differs in every field from the default one, and
// from the forms the tests write.
Grid TargetGrid() {
    Testing::Values values(Testing::kTargetSeed);
    return Testing::FurnishedGrid(values);
}

TEST(GridTest, CellOfClampsEveryPointIntoTheGrid) {
    const Grid g = DefaultGrid();
    struct Case {
        float x, y;
        int32_t column, row;
    };
    const Case cases[] = {
        {-5, 30, 0, 0},    {250, 150, 2, 1}, {10000, 10000, 5, 3}, {100, 100, 1, 1},
        {99.99f, 0, 0, 0}, {-1e30f, 1e30f, 0, 3}, {NAN, NAN, 0, 0},
        // The last cell from its start to its far edge and past it, and the first from just before
        // its start.
        {500, 300, 5, 3},  {599.99f, 399.99f, 5, 3}, {600, 400, 5, 3}, {600.01f, 400.01f, 5, 3},
        {499.99f, 299.99f, 4, 2}, {0, 0, 0, 0}, {-0.01f, -0.01f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        int32_t column = -9, row = -9;
        g.CellOf(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    Grid shifted;
    shifted.Build(Math::Vector2D(-1000, 500), 100, 100, 2, 2, 100);
    int32_t column, row;
    shifted.CellOf(-850, 650, column, row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
}

TEST(GridTest, EdgesAreRelativeToTheOrigin) {
    const Grid g = DefaultGrid();
    const GridCell& cell = g.Cell(2, 1);
    EXPECT_EQ(cell.top.a, Math::Point2D(200, 200));
    EXPECT_EQ(cell.top.b, Math::Point2D(300, 200));
    EXPECT_EQ(cell.bottom.a, Math::Point2D(300, 100));
    EXPECT_EQ(cell.bottom.b, Math::Point2D(200, 100));
    EXPECT_EQ(cell.left.a, Math::Point2D(200, 100));
    EXPECT_EQ(cell.right.a, Math::Point2D(300, 200));
}

TEST(GridTest, StaticListsDeduplicateAndClampDynamicListsDoNot) {
    Grid g = DefaultGrid();
    g.InsertStaticCircle(1, 1, 4);
    g.InsertStaticCircle(1, 1, 4);
    g.InsertStaticLineSegment(99, -3, 2);
    g.InsertDynamic(1, 1, 7);
    g.InsertDynamic(1, 1, 7);
    EXPECT_EQ(g.Cell(1, 1).staticCircles.count, 1);
    EXPECT_EQ(g.Cell(5, 0).staticLineSegments.count, 1);
    EXPECT_EQ(g.Cell(1, 1).dynamicObjects.count, 2);
    for (int i = 0; i < 9; ++i) g.InsertDynamic(0, 0, i);
    EXPECT_EQ(g.Cell(0, 0).dynamicObjects.capacity, 10);
    g.InsertDynamic(0, 0, 9);
    g.InsertDynamic(0, 0, 10);
    EXPECT_EQ(g.Cell(0, 0).dynamicObjects.capacity, 20);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(g.Cell(0, 0).dynamicObjects[i], i);
    g.ClearAllDynamic();
    EXPECT_EQ(g.Cell(0, 0).dynamicObjects.count, 0);
    EXPECT_EQ(g.Cell(0, 0).dynamicObjects.capacity, 20);
    EXPECT_EQ(g.Cell(1, 1).staticCircles.count, 1);
}

// The pair search visits the cells that hold an active entry, each once and in the cells' order,
// whatever the order of the entries; a clear forgets them, also for a cell active before that is
// filled again.
TEST(GridTest, ActiveDynamicListsAreVisitedOnceInTheCellsOrder) {
    Grid g = DefaultGrid();
    const auto visited = [&g] {
        std::vector<std::vector<int32_t>> lists;
        g.ForEachActiveDynamicList([&](const GridIdList& list) {
            lists.emplace_back();
            for (int32_t i = 0; i < list.count; ++i) lists.back().push_back(list[i]);
        });
        return lists;
    };
    g.ClearAllDynamic();
    g.InsertDynamic(3, 2, 1, true);
    g.InsertDynamic(0, 1, 2, false);
    g.InsertDynamic(0, 1, 3, true);
    g.InsertDynamic(1, 0, 4, false);
    g.InsertDynamic(0, 0, 5, true);
    g.InsertDynamic(0, 0, 6, true);
    EXPECT_EQ(visited(), (std::vector<std::vector<int32_t>>{{5, 6}, {2, 3}, {1}}));
    g.ClearAllDynamic();
    g.InsertDynamic(0, 0, 7, false);
    g.InsertDynamic(3, 2, 8, false);
    g.InsertDynamic(2, 2, 9, true);
    g.InsertDynamic(0, 0, 10, true);
    EXPECT_EQ(visited(), (std::vector<std::vector<int32_t>>{{7, 10}, {9}}));
}

std::vector<uint8_t> Stored(const Grid& g) {
    Core::MemoryFile file;
    g.Save(file);
    return CoreTesting::BytesOf(file);
}

TEST(GridTest, SaveLoadRestoresHeaderListsAndEdges) {
    Grid g = DefaultGrid();
    g.InsertStaticCircle(3, 2, 1);
    g.InsertStaticLineSegment(3, 2, 5);
    for (int i = 0; i < 12; ++i) g.InsertDynamic(0, 3, i);
    const std::vector<uint8_t> bytes = Stored(g);
    EXPECT_EQ(bytes.size(), 28u + 24u * (3 * 8 + 64) + 2 * 4 + 12 * 4);
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    Grid back;
    back.Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(back.GetColumns(), 6);
    EXPECT_EQ(back.GetRows(), 4);
    EXPECT_EQ(back.GetCellSize(), 100.0f);
    EXPECT_EQ(back.Cell(0, 3).dynamicObjects.capacity, 20);
    EXPECT_EQ(back.Cell(0, 3).dynamicObjects[11], 11);
    EXPECT_EQ(back.Cell(3, 2).staticLineSegments[0], 5);
    EXPECT_EQ(back.Cell(2, 1).top.a, Math::Point2D(200, 200));
    EXPECT_EQ(Stored(back), bytes);
}

TEST(GridTest, CorruptStoredFormsFailAndKeepTheGrid) {
    Grid g = DefaultGrid();
    g.InsertStaticCircle(0, 0, 1);
    const std::vector<uint8_t> bytes = Stored(g);
    auto put = [&bytes](size_t at, const void* v) {
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + at, v, 4);
        return b;
    };
    const int32_t minusOne = -1, zero = 0, huge = 1 << 30, eleven = 11;
    const float zeroSize = 0.0f, nanSize = NAN;
    // Header: origin 0..7, width 8, height 12, rows 16, columns 20, cell size 24; cell (0, 0) from
    // 28: dynamic capacity, count, then the circle list's capacity 36 and count 40.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"zero rows", put(16, &zero)},
        {"negative columns", put(20, &minusOne)},
        {"huge rows", put(16, &huge)},
        {"zero cell size", put(24, &zeroSize)},
        {"NaN cell size", put(24, &nanSize)},
        {"count above capacity", put(40, &eleven)},
        {"negative capacity", put(36, &minusOne)},
        {"huge capacity", put(36, &huge)},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid target = TargetGrid();
        const Testing::LoadOutcome outcome = Testing::LoadForm(target, c.bytes);
        EXPECT_TRUE(outcome.failed);
        EXPECT_TRUE(outcome.targetKept);
    }
}

// ---- Limits: each bound taken at the limit and refused (or clamped) just past it.

// The static lists clamp a cell outside the grid to the nearest one inside, and leave the cells
// inside where they are: the last column and row, and the first, stay; one past either end, on
// either axis, lands on the edge.
TEST(GridLimits, AStaticEntryOutsideTheGridLandsInTheNearestCellAndOneInsideStaysPut) {
    const struct {
        int32_t column, row;
        int32_t inColumn, inRow;
    } cases[] = {
        {5, 3, 5, 3},  {6, 3, 5, 3},   {5, 4, 5, 3},   {6, 4, 5, 3}, {0, 0, 0, 0},
        {-1, 0, 0, 0}, {0, -1, 0, 0},  {-1, 4, 0, 3},  {6, -1, 5, 0}, {4, 2, 4, 2},
    };
    for (const auto& c : cases) {
        for (const bool circle : {false, true}) {
            SCOPED_TRACE(testing::Message() << (circle ? "circle" : "segment") << " at " << c.column << ", " << c.row);
            Grid g = DefaultGrid();
            if (circle) {
                g.InsertStaticCircle(c.column, c.row, 7);
            } else {
                g.InsertStaticLineSegment(c.column, c.row, 7);
            }
            for (int32_t column = 0; column < g.GetColumns(); ++column) {
                for (int32_t row = 0; row < g.GetRows(); ++row) {
                    const GridCell& cell = g.Cell(column, row);
                    const GridIdList& list = circle ? cell.staticCircles : cell.staticLineSegments;
                    EXPECT_EQ(list.Contains(7), column == c.inColumn && row == c.inRow) << column << ", " << row;
                }
            }
        }
    }
}

// The truncation never converts a float outside the int32 range (UBSan would stop the program).
TEST(GridLimits, TruncationClampsAtEitherBoundAndAtTheEdgeOfTheIntegerRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    const struct {
        float value;
        int32_t low, high, expected;
    } cases[] = {
        {5.0f, 0, 5, 5},          {5.5f, 0, 5, 5},           {4.99f, 0, 5, 4},         {0.0f, 0, 5, 0},
        {-0.5f, 0, 5, 0},         {-1.0f, -1, 5, -1},        {-1.5f, -1, 5, -1},       {2147483648.0f, 0, kMax, kMax},
        {2147483520.0f, 0, kMax, 2147483520}, {-2147483648.0f, kMin, 0, kMin}, {-2147483904.0f, kMin, 0, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in [" << c.low << ", " << c.high << "]");
        EXPECT_EQ(TruncateClamped(c.value, c.low, c.high), c.expected);
    }
}

// A list loaded full (its count at its capacity) grows when the next entry comes, as a list filled
// by appends does.
TEST(GridLimits, AListLoadedFullGrowsOnTheNextEntry) {
    Grid g = DefaultGrid();
    for (int32_t id = 0; id < GridIdList::kGrowthStep; ++id) g.InsertStaticCircle(2, 1, id);
    ASSERT_EQ(g.Cell(2, 1).staticCircles.count, g.Cell(2, 1).staticCircles.capacity);
    const std::vector<uint8_t> bytes = Stored(g);
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    Grid back;
    back.Load(in);
    ASSERT_FALSE(in.Failed());
    back.InsertStaticCircle(2, 1, 99);
    const GridIdList& list = back.Cell(2, 1).staticCircles;
    EXPECT_EQ(list.count, GridIdList::kGrowthStep + 1);
    EXPECT_EQ(list.capacity, 2 * GridIdList::kGrowthStep);
    EXPECT_EQ(list[GridIdList::kGrowthStep], 99);
    EXPECT_EQ(list[0], 0);
}

using Testing::FormWriter;
using Testing::LoadForm;
using Testing::LoadOutcome;

// A stream that tells a reader it has `claimed` bytes left and holds its head's bytes, then zeros
// up to `held` bytes: a read past those fails. It shows what a header's checks take, for a form far
// larger than a test would write (an all-zero cell is a valid empty one).
class ClaimingFile : public Core::File {
public:
    ClaimingFile(std::vector<uint8_t> head, int64_t held, int64_t claimed)
        : m_head(std::move(head)), m_held(held), m_claimed(claimed) {}
    bool Write(const void*, int32_t) override { return false; }
    bool Read(void* data, int32_t count) override {
        if (count < 0 || m_failed || m_position + count > m_held) {
            SetFailed();
            return false;
        }
        auto* out = static_cast<uint8_t*>(data);
        for (int32_t i = 0; i < count; ++i, ++m_position)
            out[i] = m_position < static_cast<int64_t>(m_head.size()) ? m_head[static_cast<size_t>(m_position)] : 0;
        return true;
    }
    int64_t Remaining() const override { return m_claimed - m_position; }
    int64_t Position() const { return m_position; }

private:
    std::vector<uint8_t> m_head;
    int64_t m_held;
    int64_t m_claimed;
    int64_t m_position = 0;
};

constexpr int64_t kGridHeadBytes = 28;
// The bounds of a stored grid, written out: a bound moved in the code changes which grids load.
constexpr int32_t kLargestCells = 1 << 20;
constexpr int32_t kLargestListCapacity = 65536;

std::vector<uint8_t> GridHead(int32_t rows, int32_t columns, float cellSize = 100.0f) {
    FormWriter w;
    w.Value(0.0f).Value(0.0f).Value(int32_t{640}).Value(int32_t{480}).Value(rows).Value(columns).Value(cellSize);
    return w.Bytes();
}

// The number of cells is bounded on its own, whatever the stream holds: the largest grid passes the
// header and its cells are read (the stream here holds only the first), and one cell more is refused
// at the header although the stream claims its cells.
TEST(GridLimits, TheLargestStoredGridPassesTheHeaderAndOneCellMoreIsRefusedThere) {
    const struct {
        int32_t rows, columns;
        bool accepted;
    } cases[] = {
        {1024, 1024, true},
        {1, kLargestCells, true},
        {1, kLargestCells + 1, false},
        {kLargestCells + 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.columns << " columns");
        const int64_t cells = static_cast<int64_t>(c.rows) * c.columns;
        ClaimingFile in(GridHead(c.rows, c.columns), kGridHeadBytes + Grid::kMinStoredCellSize,
                        kGridHeadBytes + cells * Grid::kMinStoredCellSize);
        Grid g = TargetGrid();
        const std::vector<uint8_t> before = Stored(g);
        g.Load(in);
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(in.Position(), c.accepted ? kGridHeadBytes + Grid::kMinStoredCellSize : kGridHeadBytes);
        EXPECT_EQ(Stored(g), before);
    }
}

TEST(GridLimits, TheHeaderIsTakenToItsBoundsAndRefusedJustPast) {
    const float tiny = std::numeric_limits<float>::denorm_min(), largest = std::numeric_limits<float>::max();
    const float infinite = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        int32_t rows, columns;
        float cellSize;
        // Empty cells in the stream after the header; -1: a byte less than the cells need.
        int64_t cellBytes;
        bool accepted;
    } cases[] = {
        {"one row", 1, 3, 100, 0, true},
        {"no row", 0, 3, 100, 0, false},
        {"one column", 3, 1, 100, 0, true},
        {"no column", 3, 0, 100, 0, false},
        {"the cells' bytes all there", 2, 3, 100, 0, true},
        {"the cells' bytes one short", 2, 3, 100, -1, false},
        {"the smallest cell size", 2, 3, tiny, 0, true},
        {"a cell size of zero", 2, 3, 0.0f, 0, false},
        {"the largest cell size", 2, 3, largest, 0, true},
        {"an infinite cell size", 2, 3, infinite, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = GridHead(c.rows, c.columns, c.cellSize);
        const int64_t cells = static_cast<int64_t>(std::max(c.rows, 0)) * std::max(c.columns, 0);
        bytes.resize(bytes.size() + static_cast<size_t>(cells * Grid::kMinStoredCellSize + c.cellBytes));
        Grid g = TargetGrid();
        const LoadOutcome outcome = LoadForm(g, bytes);
        EXPECT_EQ(outcome.failed, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(outcome.stoppedAt, outcome.size);
            EXPECT_EQ(g.GetRows(), c.rows);
            EXPECT_EQ(g.GetCellSize(), c.cellSize);
        } else {
            EXPECT_EQ(outcome.stoppedAt, kGridHeadBytes) << "refused at the header";
            EXPECT_TRUE(outcome.targetKept);
        }
    }
}

// A list of a one-cell grid: capacity, count and ids, then the cell's two empty lists and edges.
struct ListForm {
    int32_t capacity = 0, count = 0;
    // 0 or more: the form ends with the ids, this many bytes short of them.
    int64_t cut = -1;
};
std::vector<uint8_t> StoredOneCellGrid(const ListForm& f) {
    FormWriter w;
    w.Value(0.0f).Value(0.0f).Value(int32_t{100}).Value(int32_t{100}).Value(int32_t{1}).Value(int32_t{1}).Value(100.0f);
    w.Value(f.capacity).Value(f.count);
    for (int32_t i = 0; i < f.count; ++i) w.Value(i);
    if (f.cut >= 0) {
        std::vector<uint8_t> bytes = w.Bytes();
        bytes.resize(bytes.size() - static_cast<size_t>(f.cut));
        return bytes;
    }
    for (int i = 0; i < 4; ++i) w.Value(int32_t{0});
    for (int i = 0; i < 16; ++i) w.Value(0.0f);
    return w.Bytes();
}

TEST(GridLimits, AListsCapacityAndCountAreTakenToTheirBoundsAndRefusedJustPast) {
    constexpr int32_t kMax = kLargestListCapacity;
    constexpr int64_t kAfterCount = kGridHeadBytes + 8;
    // Enough ids that the cell's bytes are there whatever is cut from them: only the list's own
    // check can refuse the count.
    constexpr int32_t kMany = 64;
    const struct {
        const char* what;
        ListForm form;
        // Where the load stops: the form's end when accepted.
        int64_t stop;
    } cases[] = {
        {"a capacity at the largest", {kMax, 0}, -1},
        {"a capacity just past the largest", {kMax + 1, 0}, kAfterCount},
        {"no capacity", {0, 0}, -1},
        {"a capacity below none", {-1, 0}, kAfterCount},
        {"a count at its capacity", {3, 3}, -1},
        {"a count just past its capacity", {3, 4}, kAfterCount},
        {"a count below none", {3, -1}, kAfterCount},
        {"ids and the rest of the cell", {kMany, kMany}, -1},
        {"ids ending where the stream does", {kMany, kMany, 0}, kAfterCount + kMany * 4},
        {"ids one byte short", {kMany, kMany, 1}, kAfterCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = StoredOneCellGrid(c.form);
        Grid g = TargetGrid();
        const LoadOutcome outcome = LoadForm(g, bytes);
        EXPECT_EQ(outcome.failed, c.stop >= 0);
        if (c.stop < 0) {
            EXPECT_EQ(outcome.stoppedAt, outcome.size);
            EXPECT_EQ(g.Cell(0, 0).dynamicObjects.capacity, c.form.capacity);
            EXPECT_EQ(g.Cell(0, 0).dynamicObjects.count, c.form.count);
        } else {
            EXPECT_EQ(outcome.stoppedAt, c.stop);
            EXPECT_TRUE(outcome.targetKept);
        }
    }
}

}  // namespace
}  // namespace Collision2D
