#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "collision/Collision_Grid.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

Grid DefaultGrid() {
    Grid g;
    g.Build(Math::Vector2D(0, 0), 640, 480, 4, 6, 100);
    return g;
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
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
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
        Core::MemoryFile in(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        Grid target = DefaultGrid();
        target.Load(in);
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(target.GetColumns(), 6);
        EXPECT_EQ(target.Cell(0, 0).staticCircles.count, 0);
    }
}

}  // namespace
}  // namespace Collision2D
