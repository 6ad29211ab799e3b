#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collision/Collision_Engine.h"
#include "collision/tests/Collision_TestActors.h"
#include "core/Core_File.h"
#include "core/Core_Memory.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "core/testing/Core_StepBounds.h"

namespace Collision2D {
namespace {

using Math::Point2D;

// 2 columns, 3 rows, cells of 32, one tile of two frames, cell (1, 2) used.
const char kFixture[] =
    "Co:2\n"
    "Ro:3\n"
    "Dim: 32\n"
    "Tile count: 1\n"
    "=Tile 0\n"
    "Frms:2\n"
    "Durations: 0.5 1.0\n"
    "Images:      4 5\n"
    "Ids:7 8\n"
    "#Used cells: 1\n"
    "(1,2,0)\n";

TEST(TileMapTest, TheTextDescriptionBuildsTilesAndCells) {
    TileMap map;
    ASSERT_TRUE(map.ReadInformationFromText(kFixture, sizeof(kFixture) - 1));
    EXPECT_EQ(map.Width(), 64);
    EXPECT_EQ(map.Height(), 96);
    EXPECT_EQ(map.NumberOfColumns(), 2);
    EXPECT_EQ(map.NumberOfRows(), 3);
    EXPECT_TRUE(map.GetCellUsed(1, 2));
    EXPECT_FALSE(map.GetCellUsed(0, 2));
    EXPECT_FALSE(map.GetCellUsed(2, 2));
    EXPECT_EQ(map.GetCell(1, 2)->myTileIndex, 0);
    EXPECT_EQ(map.CellId(1, 2), 7);
    EXPECT_EQ(map.GetTile(0)->CurrentImage(), 4);
    EXPECT_EQ(map.GetTile(0)->frameDurations[1], 1.0f);

    // From a file on disk the same.
    const CoreTesting::TemporaryFolder folder("lud_tilemap");
    const std::string path = folder.File("map.txt");
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(kFixture, 1, sizeof(kFixture) - 1, out);
    std::fclose(out);
    TileMap fromDisk;
    EXPECT_TRUE(fromDisk.ReadInformation(Core::String(path)));
    EXPECT_TRUE(fromDisk.GetCellUsed(1, 2));
    EXPECT_FALSE(fromDisk.ReadInformation(Core::String(folder.File("no_such_tilemap"))));
    EXPECT_TRUE(fromDisk.GetCellUsed(1, 2));
}

TEST(TileMapTest, MalformedDescriptionsLoadNothing) {
    const std::string good(kFixture);
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::string cases[] = {
        with("Co:2", "Co:0"),
        with("Ro:3", "Ro:-3"),
        with("Dim: 32", "Dim: 0"),
        with("Tile count: 1", "Tile count: 0"),
        with("Co:2", "Co:99999"),  // 99999 x 3 cells of 32 would be allowed...
        with("Co:2\n", "Co:2222222222222\n"),  // ...but a field without its newline in 12 characters is not
        with("Frms:2", "Frms:-1"),
        with("Frms:2", "Frms:5000"),
        with("Used cells: 1", "Used cells: -4"),
        with("(1,2,0)", "(1,2,0"),
        good.substr(0, good.size() - 5),
        good.substr(0, 20),
        "",
        with("Tile count: 1", "Tile count: 4096"),  // more tiles than the text can hold
        with("Frms:2", "Frms:1024"),                // more frames than the text can hold
    };
    int index = 0;
    for (const std::string& text : cases) {
        SCOPED_TRACE(index++);
        TileMap map;
        map.Resize(1, 1, 16, 1);
        map.SetCellTile(0, 0, 0);
        const bool ok = map.ReadInformationFromText(text.data(), text.size());
        if (index == 5) {
            // A wide map is fine.
            EXPECT_TRUE(ok);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(map.NumberOfColumns(), 1);
        EXPECT_TRUE(map.GetCellUsed(0, 0));
    }
    // Used cells outside the map or naming no tile are ignored.
    TileMap map;
    EXPECT_TRUE(map.ReadInformationFromText(with("(1,2,0)", "(5,2,0)").c_str(), good.size()));
    EXPECT_FALSE(map.GetCellUsed(1, 2));
}

// Heap allocations made while `work` runs: the allocation operators' and the memory pool's blocks
// (no other thread of this program allocates meanwhile).
std::atomic<int64_t> g_heapAllocations{0};
void* CountedAllocate(std::size_t size) {
    ++g_heapAllocations;
    return std::malloc(size);
}
void* CountedReallocate(void* block, std::size_t size) {
    ++g_heapAllocations;
    return std::realloc(block, size);
}
template <class Work>
int64_t HeapAllocationsOf(Work work) {
    g_heapAllocations = 0;
    Core::SetHeapFunctions(Core::HeapFunctions{&CountedAllocate, &CountedReallocate});
    work();
    Core::SetHeapFunctions(Core::HeapFunctions());
    return g_heapAllocations;
}

// A description of 127 bytes that asks for a map of 333,336 x 2 cells and lists three of them (the
// fuzz target's seed "wide_sparse"). The map is made with its cells in one block, and its stored
// form, which holds every cell, loads back with no work of its own for each cell: a few heap
// allocations in all, where staging each cell's fields took some for every cell. The stored form
// that asks for all those cells and holds three is refused before a cell is made.
TEST(TileMapLimits, AWideMapOfThreeCellsIsMadeAndLoadedWithoutWorkForEachCell) {
    const std::string text =
        "Co:333336\nRo:2\nDim: 32\nTile count: 1\n=Tile 0\nFrms:1\nDurations: 1\nImages:      4\nIds:7\n"
        "#Used cells: 3\n(0,0,0)\n(1,1,0)\n(123,0,0)\n";
    ASSERT_EQ(text.size(), 127u);
    constexpr int64_t kCells = 333336 * 2;
    constexpr int64_t kFewAllocations = 64;
    TileMap map;
    bool read = false;
    EXPECT_LT(HeapAllocationsOf([&] { read = map.ReadInformationFromText(text.data(), text.size()); }),
              kFewAllocations);
    ASSERT_TRUE(read);
    EXPECT_EQ(map.NumberOfColumns(), 333336);
    EXPECT_EQ(map.NumberOfRows(), 2);

    Core::MemoryFile stored;
    map.Save(stored);
    ASSERT_GT(stored.GetSize(), kCells * 5);
    TileMap back;
    Core::MemoryFile in(stored.GetData(), stored.GetSize());
    EXPECT_LT(HeapAllocationsOf([&] { back.Load(in); }), kFewAllocations);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0);
    for (const auto& [column, row] : {std::pair{0, 0}, {1, 1}, {123, 0}}) EXPECT_EQ(back.CellId(column, row), 7);
    EXPECT_FALSE(back.GetCellUsed(333335, 1));

    // The header, the tile and three cells.
    Core::MemoryFile few(stored.GetData(), static_cast<int32_t>(stored.GetSize() - (kCells - 3) * 5));
    TileMap target;
    target.Resize(2, 3, 32, 1);
    target.SetCellTile(1, 2, 0);
    target.Load(few);
    EXPECT_TRUE(few.Failed());
    EXPECT_EQ(target.NumberOfColumns(), 2);
    EXPECT_TRUE(target.GetCellUsed(1, 2));
}

TEST(TileMapTest, TilesAnimateOneFrameStepPerUpdate) {
    Tile tile;
    tile.SetFrames({4, 5}, {0.5f, 1.0f}, {7, 8});
    const int expected[] = {0, 0, 1, 1, 1};
    for (int k = 0; k < 5; ++k) {
        tile.Update(0.2f);
        EXPECT_EQ(tile.currentFrame, expected[k]) << k;
    }
    EXPECT_EQ(tile.elapsed, 0.4f);
    EXPECT_EQ(tile.CurrentId(), 8);
    Tile single;
    single.SetFrames({1}, {0.1f}, {3});
    single.Update(5.0f);
    EXPECT_EQ(single.currentFrame, 0);
    Tile inactive = tile;
    inactive.isActivated = 0;
    inactive.Update(5.0f);
    EXPECT_EQ(inactive.currentFrame, 1);
}

// A frame lasting exactly what five of the game's steps add up to ends on the fifth update, one a
// hair longer on the sixth.
TEST(TileMapTest, AFrameEndsOnTheUpdateThatReachesItsDuration) {
    for (const CoreTesting::StepBound& c : CoreTesting::FiveStepBounds()) {
        SCOPED_TRACE(c.what);
        Tile tile;
        tile.SetFrames({4, 5}, {c.seconds, 1.0f}, {7, 8});
        int update = 0;
        while (tile.currentFrame == 0 && update < 10) {
            tile.Update(CoreTesting::kGameStep);
            ++update;
        }
        EXPECT_EQ(update, c.endsOnUpdate);
        EXPECT_EQ(tile.elapsed, 0.0f);
    }
}

// A map's stored position is the world position less the centre: moving the centre keeps the map
// where it is.
TEST(TileMapTest, ANewCentreKeepsTheMapWhereItIs) {
    const struct {
        const char* what;
        Point2D position, centre, newCentre;
    } cases[] = {
        {"from no centre", Point2D(100, 200), Point2D(0, 0), Point2D(5, 6)},
        {"from a centre", Point2D(100, 200), Point2D(5, 6), Point2D(-30, 40)},
        {"to the same centre", Point2D(-7, 3), Point2D(12, -4), Point2D(12, -4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TileMap map;
        map.SetCenter(c.centre);
        map.SetPosition(c.position);
        EXPECT_EQ(map.GetPosition() + map.GetCenter(), c.position);
        map.SetCenter(c.newCentre);
        EXPECT_EQ(map.GetCenter(), c.newCentre);
        EXPECT_EQ(map.GetPosition() + map.GetCenter(), c.position);
    }
}

// A cell takes a tile only inside the map and for a tile it has: the last column, row and tile are
// taken, one past any of them refused and nothing changed.
TEST(TileMapTest, ACellTakesOnlyATileOfTheMapInsideIt) {
    const struct {
        int32_t column, row, tile;
        bool taken;
    } cases[] = {
        {2, 3, 1, true},  {0, 0, 0, true},   {3, 3, 1, false}, {2, 4, 1, false},
        {2, 3, 2, false}, {-1, 0, 0, false}, {0, -1, 0, false}, {0, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.column << ", " << c.row << ", tile " << c.tile);
        TileMap map;
        map.Resize(3, 4, 10, 2);
        map.GetTile(1)->SetFrames({1}, {1.0f}, {22});
        EXPECT_EQ(map.SetCellTile(c.column, c.row, c.tile), c.taken);
        EXPECT_EQ(map.GetCellUsed(c.column, c.row), c.taken);
        if (c.taken) {
            EXPECT_EQ(map.GetCell(c.column, c.row)->myTileIndex, c.tile);
        }
    }
}

class TileMapCollideTest : public testing::Test {
protected:
    void SetUp() override {
        map.Resize(6, 4, 10, 2);
        map.GetTile(0)->SetFrames({1}, {1.0f}, {11});
        map.GetTile(1)->SetFrames({2}, {1.0f}, {22});
        map.SetPosition(Point2D(100, 200));
        map.SetBoundingRectangle(LudRect(40, 0, 60, 0));
        map.Update(0);
    }
    // A rectangle object (half size 4) moved from `from` to `to` and updated.
    std::unique_ptr<DynamicObject> Box(Point2D from, Point2D to, bool byHotSpots = false) {
        auto o = std::make_unique<DynamicObject>();
        o->AddCollisionData(&actor.actor, 0, 0);
        o->SetBoundingRectangleCheckingTileMap(!byHotSpots);
        o->SetOldPosition(from);
        o->SetPosition(to);
        o->Update();
        return o;
    }
    struct HotSpotActor : Testing::TestActor {
        HotSpotActor() {
            CollisionFrame* f = AddFrame(0);
            f->SetBoundingRectangle(LudRect(4, -4, 4, -4), true);
            f->AddHotSpot(Point2D(0, 0), false);
        }
    } actor;
    TileMap map;
};

TEST_F(TileMapCollideTest, MovingRightIntoUsedCellsMakesNewEntriesAgainstTheirLeftSide) {
    map.SetCellTile(3, 1, 0);
    map.SetCellTile(3, 2, 1);
    // Right edge from column 2 (x 125) into column 3 (x 132); rows 1 and 2 (y 212..220).
    auto o = Box(Point2D(121, 216), Point2D(128, 216));
    ASSERT_TRUE(map.Collide(*o, 2));
    const CollisionResults& r = o->results;
    ASSERT_EQ(r.GetTMAPCount(), 1);
    const TMAP_C& rec = r.GetTMAP(0);
    EXPECT_EQ(rec.id, static_cast<int32_t>(PackCollisionId(static_cast<uint32_t>(8535 + map.GetId()), 2, 0)));
    ASSERT_EQ(rec.GetCurrentNewIdsNumber(), 2u);
    for (uint32_t k = 0; k < 2; ++k) {
        const TMAP_DATA& e = rec.GetNewEntry(k);
        EXPECT_EQ(e.collisionSide, 1);
        EXPECT_EQ(e.normal, Math::Vector2D(-1, 0));
        EXPECT_EQ(e.cellX, 3);
        // Puts the right edge on the cell's left side, x = 100 + 3 * 10.
        EXPECT_EQ(e.position.x + 4, 130.0f);
        EXPECT_EQ(e.position.y, 216.0f);
    }
    EXPECT_EQ(rec.GetNewEntry(0).id, 11);
    EXPECT_EQ(rec.GetNewEntry(1).id, 22);
}

TEST_F(TileMapCollideTest, RestingOverUsedCellsGivesTouchingEntriesBottomSideFirst) {
    map.SetCellTile(2, 1, 0);
    map.SetCellTile(2, 2, 1);
    auto o = Box(Point2D(125, 220), Point2D(125, 220));
    ASSERT_TRUE(map.Collide(*o, 0));
    const TMAP_C& rec = o->results.GetTMAP(0);
    EXPECT_EQ(rec.GetCurrentNewIdsNumber(), 0u);
    ASSERT_GE(rec.GetCurrentStaticIdsNumber(), 2u);
    EXPECT_EQ(rec.GetStaticEntry(0).collisionSide, 6);
    EXPECT_EQ(rec.GetStaticEntry(0).cellY, 1);
    EXPECT_EQ(rec.GetStaticEntry(1).collisionSide, 3);
    EXPECT_EQ(rec.GetStaticEntry(1).cellY, 2);
}

TEST_F(TileMapCollideTest, HotSpotsStayingTouchAndCrossingACornerEntersDiagonally) {
    map.SetCellTile(2, 1, 0);
    auto still = Box(Point2D(125, 215), Point2D(125, 215), true);
    ASSERT_TRUE(map.Collide(*still, 0));
    const TMAP_C& touch = still->results.GetTMAP(0);
    ASSERT_EQ(touch.GetCurrentStaticIdsNumber(), 1u);
    EXPECT_EQ(touch.GetStaticEntry(0).collisionSide, 0);
    EXPECT_EQ(touch.GetStaticEntry(0).hotSpotIndex, 0);

    // From (115, 205) to (125, 215): exactly through the corner (120, 210) of cell (2, 1).
    auto corner = Box(Point2D(115, 205), Point2D(125, 215), true);
    ASSERT_TRUE(map.Collide(*corner, 0));
    const TMAP_C& rec = corner->results.GetTMAP(0);
    ASSERT_EQ(rec.GetCurrentNewIdsNumber(), 1u);
    EXPECT_EQ(rec.GetNewEntry(0).collisionSide, 4);
    EXPECT_EQ(rec.GetNewEntry(0).normal, Math::Vector2D(-1, -1));
    EXPECT_EQ(rec.GetNewEntry(0).position, Point2D(120, 210));

    // A vertical drop into a used cell enters from the top, without a slope.
    map.SetCellTile(2, 0, 1);
    auto drop = Box(Point2D(125, 213), Point2D(125, 205), true);
    ASSERT_TRUE(map.Collide(*drop, 0));
    const TMAP_C& fall = drop->results.GetTMAP(0);
    ASSERT_EQ(fall.GetCurrentNewIdsNumber(), 1u);
    EXPECT_EQ(fall.GetNewEntry(0).collisionSide, 6);
    EXPECT_EQ(fall.GetNewEntry(0).position, Point2D(125, 210));
}

// The map's current rectangle is its own moved by its position, x along x.
TEST_F(TileMapCollideTest, TheCurrentRectangleFollowsThePosition) {
    EXPECT_EQ(map.GetCurrentBoundingRectangle(), LudRect(240, 100, 160, 200));
    map.SetPosition(Point2D(-30, 7));
    map.Update(0.02f);
    EXPECT_EQ(map.GetCurrentBoundingRectangle(), LudRect(47, -30, 30, 7));
}

// Around the cell (2, 1), every neighbour holding a tile of its own id: each direction names the one
// it says, past the map's edge and for other directions 255.
TEST(TileMapTest, EachDirectionNamesItsNeighbourCell) {
    TileMap map;
    map.Resize(4, 3, 10, 12);
    for (int32_t c = 0; c < 4; ++c) {
        for (int32_t r = 0; r < 3; ++r) {
            const int32_t tile = c * 3 + r;
            map.GetTile(tile)->SetFrames({tile}, {1.0f}, {static_cast<uint8_t>(10 * c + r)});
            map.SetCellTile(c, r, tile);
        }
    }
    const Point2D inCell(25, 15);  // column 2, row 1
    const struct {
        int direction;
        uint8_t id;
    } cases[] = {{1, 22}, {2, 20}, {3, 11}, {4, 31}, {5, 32}, {6, 30}, {7, 12}, {8, 10}, {0, 255}, {9, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(map.GetCollidedCellId(inCell, c.direction), c.id);
    }
    // From the top right cell, up and right lead off the map.
    for (int direction : {1, 4, 5, 6, 7})
        EXPECT_EQ(map.GetCollidedCellId(Point2D(35, 25), direction), 255) << direction;
}

TEST_F(TileMapCollideTest, CellQueries) {
    map.SetCellTile(5, 3, 1);
    map.SetCellTile(4, 3, 0);
    EXPECT_EQ(map.GetCollidedCellId(Point2D(145, 235), 4), 22);
    EXPECT_EQ(map.GetCollidedCellId(Point2D(155, 235), 4), 255);  // last column
    EXPECT_EQ(map.GetCollidedCellId(Point2D(155, 235), 3), 11);
    EXPECT_EQ(map.GetCollidedCellId(Point2D(155, 235), 9), 255);
    auto o = Box(Point2D(150, 234), Point2D(150, 234));
    Vector<uint8_t> ids;
    map.GetCollidedCellsIDWithBoundingRectangle(*o, 1, ids);
    EXPECT_EQ(ids, (Vector<uint8_t>{11, 22}));
    map.GetCollidedCellsIDWithHotSpots(*o, 1, ids);
    EXPECT_EQ(ids.size(), 2u);  // nothing above the top row
}

// The cells along each side of an object's rectangle, for every direction: a 3 x 3 block of cells
// (column 1 to 3, row 0 to 2) with ids 10 * column + row, the rectangle over all nine. Two sides list
// their shared corner once.
TEST_F(TileMapCollideTest, EachDirectionListsTheCellsAlongItsSides) {
    map.Resize(6, 4, 10, 12);
    map.SetPosition(Point2D(100, 200));
    for (int32_t c = 1; c <= 3; ++c) {
        for (int32_t r = 0; r <= 2; ++r) {
            const int32_t tile = (c - 1) * 3 + r;
            map.GetTile(tile)->SetFrames({tile}, {1.0f}, {static_cast<uint8_t>(10 * c + r)});
            map.SetCellTile(c, r, tile);
        }
    }
    auto o = Box(Point2D(125, 215), Point2D(125, 215));  // x 121..129, y 211..219: cells 2, 1
    o->currentRectangle = LudRect(225, 115, 135, 205);  // columns 1..3, rows 0..2
    const struct {
        int direction;
        Vector<uint8_t> ids;
    } cases[] = {
        {1, {12, 22, 32}},         {2, {10, 20, 30}},         {3, {10, 11, 12}},         {4, {30, 31, 32}},
        {5, {12, 22, 32, 30, 31}}, {6, {10, 20, 30, 31, 32}}, {7, {12, 22, 32, 10, 11}}, {8, {10, 20, 30, 11, 12}},
        {0, {}},                   {9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        Vector<uint8_t> ids = {99};
        map.GetCollidedCellsIDWithBoundingRectangle(*o, c.direction, ids);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(TileMapCollideTest, SavedAndLoadedMapsKeepTheirUsedCells) {
    ASSERT_TRUE(map.ReadInformationFromText(kFixture, sizeof(kFixture) - 1));
    map.GetTile(0)->Update(0.6f);
    Core::MemoryFile file;
    map.Save(file);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    TileMap back;
    back.Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_TRUE(back.GetCellUsed(1, 2));
    EXPECT_EQ(back.CellId(1, 2), 8);
    EXPECT_EQ(back.GetPosition(), Point2D(100, 200));
    Core::MemoryFile again;
    back.Save(again);
    ASSERT_EQ(again.GetSize(), file.GetSize());
    EXPECT_EQ(std::memcmp(again.GetData(), file.GetData(), static_cast<size_t>(file.GetSize())), 0);
}

// A stored cell names its tile by index: one of the map's tiles links the cell to it, any other (one
// past the last among them) leaves the cell without a tile, and the map stores back to its bytes.
TEST(TileMapTest, AStoredCellTakesOnlyATileOfTheMap) {
    TileMap map;
    ASSERT_TRUE(map.ReadInformationFromText(kFixture, sizeof(kFixture) - 1));
    Core::MemoryFile file;
    map.Save(file);
    const struct {
        int32_t tile;
        uint8_t id;
    } cases[] = {{0, 7}, {-1, 255}, {1, 255}, {2, 255}};
    for (const auto& c : cases) {
        // Cell (1, 2) is the last of the column-major cells: its tile index, then its used flag.
        std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
        std::memcpy(&bytes[bytes.size() - 5], &c.tile, 4);
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        TileMap back;
        back.Load(in);
        ASSERT_FALSE(in.Failed()) << "tile " << c.tile;
        // Before its id is read: a link past the tiles would read outside them.
        const bool linked = back.GetCell(1, 2)->MyTile != nullptr;
        ASSERT_EQ(linked, c.id != 255) << "a cell stored with tile " << c.tile << " of the map's 1 was "
                                       << (linked ? "linked to a tile" : "left without its tile");
        EXPECT_EQ(back.CellId(1, 2), c.id) << "tile " << c.tile;
        Core::MemoryFile again;
        back.Save(again);
        EXPECT_EQ(std::vector<uint8_t>(again.GetData(), again.GetData() + again.GetSize()), bytes) << "tile " << c.tile;
    }
}

}  // namespace
}  // namespace Collision2D
