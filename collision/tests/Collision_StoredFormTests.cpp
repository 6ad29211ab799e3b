#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "collision/tests/Collision_TestActors.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

using Math::Point2D;

std::vector<uint8_t> Bytes(const Core::MemoryFile& file) {
    return CoreTesting::BytesOf(file);
}

// Loads the bytes into the target, which must take them whole, and returns what it stores again.
template <class Target>
std::vector<uint8_t> StoredAgain(Target& target, const std::vector<uint8_t>& bytes) {
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    target.Load(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0);
    Core::MemoryFile again;
    target.Save(again);
    return Bytes(again);
}

class StoredWorldTest : public testing::Test {
protected:
    void SetUp() override { engine.Reset(); }
    void TearDown() override {
        engine.Reset();
        MaximumInterpolationValue = kDefaultMaximumInterpolationValue;
    }

    // A layer with three dynamic objects (slot 2 emptied), static shapes (one removed), a tile map
    // and a frame's worth of grid lists and records.
    void Populate(int layer) {
        engine.SetLayerGrid(layer, Point2D(-100, -100), 900, 500, 100);
        for (int i = 0; i < 3; ++i) {
            auto* o = new DynamicObject();
            o->AddCollisionData(&box->actor, 0, 0);
            o->SetCanCollid(0, true);
            o->SetCollisionType(1);
            ids.push_back(engine.AddObject(o, static_cast<uint8_t>(layer), Point2D(40.0f * i, 20)));
            o->ResetOldTransform();
        }
        engine.RemoveObject(ids[ids.size() - 2]);
        for (int i = 0; i < 3; ++i) {
            auto* s = new StaticCollisionLineSegment();
            s->SetShape(Math::LineSegment2D(Point2D(-50.0f + i * 100, 0), Point2D(40.0f + i * 100, 0)));
            s->SetUserId(10 + i);
            engine.AddObject(s, static_cast<uint8_t>(layer), Point2D());
        }
        engine.RemoveObject(PackCollisionId(3537, static_cast<uint8_t>(layer), 0));
        auto* c = new StaticCollisionCircle();
        c->SetShape(Math::Circle2D(Point2D(300, 100), 60));
        engine.AddObject(c, static_cast<uint8_t>(layer), Point2D());
        auto* map = new TileMap();
        map->Resize(2, 3, 32, 1);
        map->SetCellTile(1, 2, 0);
        map->SetBoundingRectangle(LudRect(96, 0, 64, 0));
        engine.AddObject(map, static_cast<uint8_t>(layer), Point2D(500, 0));
        engine.SetObjectPosition(ids.back(), Point2D(85, 25));
        engine.Update(1.0f / 60);
        engine.GetDynamicObject(ids.back())->results.NextLNS();
    }

    std::unique_ptr<Testing::TestActor> box = Testing::MakeBoxActor(10);
    CollisionEngine engine;
    std::vector<uint32_t> ids;
};

TEST_F(StoredWorldTest, LayerSavedLoadedAndSavedAgainGivesIdenticalBytes) {
    engine.AddLayer();
    Populate(0);
    Core::MemoryFile file;
    engine.GetLayer(0)->Save(file);
    const std::vector<uint8_t> first = Bytes(file);

    CollisionLayer loaded(true);
    ASSERT_EQ(StoredAgain(loaded, first), first);

    EXPECT_EQ(loaded.GetDynamicObject(2), nullptr);
    EXPECT_EQ(loaded.GetDynamicObject(3)->index, 3);
    EXPECT_EQ(loaded.GetDynamicObject(3)->GetOwner(), nullptr);
    EXPECT_EQ(loaded.GetStaticLineSegment(2), nullptr);
    EXPECT_EQ(loaded.GetStaticLineSegment(3)->GetUserId(), 12u);
    EXPECT_EQ(loaded.GetTileMap(1)->CellId(1, 2), 255);  // a tile without frames has no id
    EXPECT_TRUE(loaded.GetTileMap(1)->GetCellUsed(1, 2));
    EXPECT_EQ(loaded.GetGrid().GetColumns(), 10);
    // The next dynamic object takes the emptied slot.
    auto* o = new DynamicObject();
    EXPECT_EQ(loaded.AddObject(o, Point2D()), PackCollisionId(9537, 0, 0));
}

// The layer-number counter a layer stores is taken only with the whole form: a form cut short
// anywhere, in the slot arrays or in the grid after the counter, leaves it as it was.
TEST_F(StoredWorldTest, ALayerFormCutShortLeavesTheLayerNumberCounter) {
    engine.AddLayer();
    Populate(0);
    Core::MemoryFile file;
    engine.GetLayer(0)->Save(file);
    const std::vector<uint8_t> stored = Bytes(file);
    const uint8_t storedCounter = LayerNumberCounter;
    const uint8_t marker = static_cast<uint8_t>(storedCounter + 76);
    for (size_t cut = 0; cut < stored.size(); ++cut) {
        LayerNumberCounter = marker;
        CollisionLayer shell(true);
        Core::MemoryFile in(stored.data(), static_cast<int32_t>(cut));
        shell.Load(in);
        ASSERT_TRUE(in.Failed()) << "cut at " << cut;
        ASSERT_EQ(LayerNumberCounter, marker) << "cut at " << cut;
    }
    LayerNumberCounter = marker;
    CollisionLayer whole(true);
    EXPECT_EQ(StoredAgain(whole, stored), stored);
    EXPECT_EQ(LayerNumberCounter, storedCounter);
}

TEST_F(StoredWorldTest, EngineWithThreeLayersLoadsIntoAResetEngine) {
    for (int i = 0; i < 3; ++i) {
        engine.AddLayer();
        Populate(i);
    }
    Core::MemoryFile file;
    engine.Save(file);
    const std::vector<uint8_t> bytes = Bytes(file);
    const int32_t circleCounter = StaticCircleRunningId;
    engine.Reset();
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    engine.Load(in);
    ASSERT_FALSE(in.Failed());
    ASSERT_EQ(engine.GetLayerCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CollisionLayer& layer = *engine.GetLayer(i);
        EXPECT_EQ(layer.GetLayerNumber(), i);
        EXPECT_EQ(layer.GetDynamicObjectsNumber(), 4);
        ASSERT_EQ(layer.GetDynamicFreeList().size(), 1u);
        EXPECT_EQ(layer.GetDynamicFreeList()[0], 2);
    }
    EXPECT_EQ(LayerNumberCounter, 3);
    EXPECT_EQ(StaticCircleRunningId, circleCounter);
    Core::MemoryFile again;
    engine.Save(again);
    EXPECT_EQ(Bytes(again), bytes);
    // The loaded world steps once its objects have their actors back.
    for (int i = 0; i < 3; ++i) {
        for (uint32_t id : {PackCollisionId(9536, static_cast<uint8_t>(i), 0), PackCollisionId(9538, static_cast<uint8_t>(i), 0)}) {
            engine.GetDynamicObject(id)->AddCollisionData(&box->actor, 0, 0);
        }
    }
    engine.Update(1.0f / 60);
}

// A stored engine form with a part overwritten, and where that part sits.
struct Corruption {
    const char* name;
    size_t offset;
    int32_t value;
};

TEST_F(StoredWorldTest, CorruptEngineFormsAddNoLayerAndKeepTheSettings) {
    engine.AddLayer();
    Populate(0);
    engine.RemoveObject(ids[0]);
    Core::MemoryFile file;
    engine.Save(file);
    const std::vector<uint8_t> bytes = Bytes(file);
    // Engine: layer count at 0. Layer: dynamic free list count 4, slots 2 and 1 at 8 and 12; the
    // circle, segment (one slot) and tile-map free lists to 32; dynamic capacity 32, count 36; the
    // object of slot 3 from 40 (its interpolation bound at 40 + 12, its index at 40 + 16).
    const Corruption cases[] = {
        {"257 layers", 0, 257},
        {"more layers than stored", 0, 2},
        {"huge free list", 4, 1 << 30},
        {"free slot 0", 8, 0},
        {"free slot past the count", 8, 4},
        {"free slot twice", 12, 2},
        {"negative circle free list", 16, -1},
        {"dynamic count 0", 36, 0},
        {"huge dynamic count", 36, 1 << 24},
        {"capacity below count", 32, 2},
        {"object in the wrong slot", 40 + 16, 7},
        {"interpolation bound 0", 40 + 12, 0},
        {"interpolation bound 5000", 40 + 12, 5000},
    };
    engine.Reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + c.offset, &c.value, 4);
        const CollisionGlobals before = CollisionGlobals::Capture();
        Core::MemoryFile in(b.data(), static_cast<int32_t>(b.size()));
        engine.Load(in);
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(engine.GetLayerCount(), 0);
        const CollisionGlobals after = CollisionGlobals::Capture();
        EXPECT_EQ(after.maximumInterpolationValue, before.maximumInterpolationValue);
        EXPECT_EQ(after.staticCircleRunningId, before.staticCircleRunningId);
        EXPECT_EQ(after.layerNumberCounter, before.layerNumberCounter);
    }
    for (size_t cut : {size_t{1}, size_t{100}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(cut));
        engine.Load(in);
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(engine.GetLayerCount(), 0);
    }
    // A count of 0 or less adds nothing and is not an error.
    for (int32_t count : {0, -1}) {
        Core::MemoryFile none(&count, 4);
        engine.Load(none);
        EXPECT_FALSE(none.Failed());
        EXPECT_EQ(engine.GetLayerCount(), 0);
    }
}

// The engine holds at most 256 layers, those it has and those it loads together: a form that
// brings it to the bound is taken, one layer more is refused at its count, although the stream holds
// every layer it names.
TEST_F(StoredWorldTest, ALayerCountThatReachesTheBoundIsTakenAndOneMoreIsRefusedAtTheCount) {
    constexpr int32_t kBound = 256;  // written out: a bound moved in the code changes which forms load
    for (int i = 0; i < kBound; ++i) engine.AddLayer();
    Core::MemoryFile file;
    engine.Save(file);
    const std::vector<uint8_t> full = Bytes(file);
    // Empty layers all store the same number of bytes: the last one's again makes a form of one more.
    const size_t layerBytes = (full.size() - 4) / kBound;
    ASSERT_EQ((full.size() - 4) % kBound, 0u);
    const auto form = [&](int32_t layers) {
        const auto held = static_cast<std::ptrdiff_t>(std::min(layers, kBound) * layerBytes);
        std::vector<uint8_t> bytes(full.begin(), full.begin() + 4 + held);
        for (int32_t extra = kBound; extra < layers; ++extra) bytes.insert(bytes.end(), full.end() - layerBytes, full.end());
        std::memcpy(bytes.data(), &layers, 4);
        return bytes;
    };
    const struct {
        int held;
        int32_t loaded;
        bool accepted;
    } cases[] = {
        {0, kBound, true}, {0, kBound + 1, false}, {1, kBound - 1, true}, {1, kBound, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " held, " << c.loaded << " loaded");
        engine.Reset();
        for (int i = 0; i < c.held; ++i) engine.AddLayer();
        const std::vector<uint8_t> bytes = form(c.loaded);
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        engine.Load(in);
        EXPECT_EQ(in.Failed(), !c.accepted);
        EXPECT_EQ(in.GetPosition(), c.accepted ? static_cast<int32_t>(bytes.size()) : 4);
        EXPECT_EQ(engine.GetLayerCount(), c.accepted ? kBound : c.held);
    }
}

// The fuzz target's seeds are worlds the engine stored: each loads whole and stores again to its own
// bytes, so the stored form of every object in them reads and writes as it did when they were made.
TEST_F(StoredWorldTest, TheFuzzSeedsLoadWholeAndStoreBackToTheirOwnBytes) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LUD_COLLISION_CORPUS)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        engine.Reset();
        ASSERT_EQ(StoredAgain(engine, seed), seed);
        engine.Update(1.0f / 60);
        ++seeds;
    }
    EXPECT_EQ(seeds, 3);
}

// ---- The stored forms of the tiles, tile maps, grids and collision frames, one object of each with
// every stored field away from its default.

template <class T>
std::vector<uint8_t> StoredBytes(const T& object) {
    Core::MemoryFile file;
    object.Save(file);
    return Bytes(file);
}

// 64-bit FNV-1a: a fingerprint of a stored form, to hold it to the bytes it had when it was pinned.
uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

// The process-wide tile-map counter that a map takes its id from and stores, at a known value.
class StoredObjectsTest : public testing::Test {
protected:
    void SetUp() override { TileMapRunningId = 40; }
    void TearDown() override { TileMapRunningId = saved; }

    static void FurnishTile(Tile& tile) {
        tile.SetFrames({4, 5, 6}, {0.5f, 0.25f, 1.0f}, {7, 8, 9});
        tile.Update(0.6f);  // to frame 1
        tile.Update(0.125f);
    }
    static std::unique_ptr<TileMap> FurnishedMap() {
        auto map = std::make_unique<TileMap>();
        map->Resize(3, 2, 16, 2);
        FurnishTile(*map->GetTile(0));
        map->GetTile(1)->SetFrames({11}, {2.0f}, {12});
        map->SetCellTile(0, 1, 1);
        map->SetCellTile(2, 0, 0);
        map->SetBoundingRectangle(LudRect(32, -1, 48, 2));
        map->SetCenter(Point2D(5, 6));
        map->SetPosition(Point2D(100, 200));
        map->SetZCollision(3);
        map->Update(0.25f);
        return map;
    }
    static Grid FurnishedGrid() {
        Grid grid;
        grid.Build(Point2D(-10, 20), 300, 200, 2, 3, 100);
        grid.InsertStaticCircle(2, 1, 4);
        grid.InsertStaticLineSegment(0, 1, 6);
        grid.InsertStaticLineSegment(0, 1, 7);
        for (int i = 0; i < 12; ++i) grid.InsertDynamic(1, 0, 30 + i);  // capacity 20, count 12
        return grid;
    }
    static void FurnishFrame(CollisionFrame& frame) {
        frame.SetBoundingRectangle(LudRect(20, -20, 18, -22), true);
        frame.AddLineSegment(Point2D(-20, -20), Point2D(20, -21), 11, true);
        frame.AddLineSegment(Point2D(20, -20), Point2D(20, 20), 12, false);
        frame.AddCircle(Point2D(1, 5), 3.0f, 13, true);
        frame.AddHotSpot(Point2D(2, -3), true);
    }

    const int32_t saved = TileMapRunningId;
};

// Each form holds the bytes it held when the classes wrote their fields one by one (pinned from that
// code): a field listed out of its place, or at another width, changes them.
TEST_F(StoredObjectsTest, EachFormKeepsItsBytes) {
    Tile tile;
    FurnishTile(tile);
    const std::unique_ptr<TileMap> map = FurnishedMap();
    CollisionFrame frame;
    FurnishFrame(frame);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t size;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {"tile", StoredBytes(tile), 40, 7864381405972756329ull},
        {"tile map", StoredBytes(*map), 153, 7666979346017646261ull},
        {"grid", StoredBytes(FurnishedGrid()), 616, 15194525479799773779ull},
        {"collision frame", StoredBytes(frame), 296, 17644720379228902621ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes.size(), c.size);
        EXPECT_EQ(Fingerprint(c.bytes), c.fingerprint);
    }
}

// A form cut short anywhere, or whole but refused, fails the stream and leaves the object that
// read it (and the process-wide counter a map stores) as it was.
TEST_F(StoredObjectsTest, ARefusedFormLeavesTheObjectAsItWas) {
    // A loader furnishes its target differently from the stored object, loads into it and tells
    // what came of it.
    struct Outcome {
        bool failed;
        bool counterKept;
        std::vector<uint8_t> storedAfter;
    };
    struct Kind {
        const char* name;
        std::vector<uint8_t> stored;
        std::function<Outcome(const std::vector<uint8_t>&)> loadInto;
    };
    auto load = [](auto& target, const std::vector<uint8_t>& bytes) {
        const int32_t counter = TileMapRunningId;
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        target.Load(in);
        return Outcome{in.Failed(), TileMapRunningId == counter, StoredBytes(target)};
    };
    Tile tile;
    FurnishTile(tile);
    CollisionFrame frame;
    FurnishFrame(frame);
    const Kind kinds[] = {
        {"tile", StoredBytes(tile),
         [&](const std::vector<uint8_t>& bytes) {
             Tile target;
             target.SetFrames({1}, {1.0f}, {2});
             return load(target, bytes);
         }},
        {"tile map", StoredBytes(*FurnishedMap()),
         [&](const std::vector<uint8_t>& bytes) {
             TileMapRunningId = 7;  // every target the same id
             TileMap target;
             target.Resize(1, 1, 8, 1);
             target.SetCellTile(0, 0, 0);
             target.SetPosition(Point2D(-7, 9));
             return load(target, bytes);
         }},
        {"grid", StoredBytes(FurnishedGrid()),
         [&](const std::vector<uint8_t>& bytes) {
             Grid target;
             target.Build(Point2D(0, 0), 100, 100, 1, 1, 100);
             target.InsertStaticCircle(0, 0, 2);
             return load(target, bytes);
         }},
        {"collision frame", StoredBytes(frame),
         [&](const std::vector<uint8_t>& bytes) {
             CollisionFrame target;
             target.AddHotSpot(Point2D(9, 9), false);
             return load(target, bytes);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Outcome untouched = kind.loadInto({});
        ASSERT_TRUE(untouched.failed);
        for (size_t cut = 0; cut < kind.stored.size(); ++cut) {
            const std::vector<uint8_t> part(kind.stored.begin(), kind.stored.begin() + static_cast<std::ptrdiff_t>(cut));
            const Outcome outcome = kind.loadInto(part);
            ASSERT_TRUE(outcome.failed) << "cut at " << cut;
            ASSERT_EQ(outcome.storedAfter, untouched.storedAfter) << "cut at " << cut;
            ASSERT_TRUE(outcome.counterKept) << "cut at " << cut;
        }
        const Outcome whole = kind.loadInto(kind.stored);
        EXPECT_FALSE(whole.failed);
        EXPECT_EQ(whole.storedAfter, kind.stored);
    }
}

// A tile's current frame is checked against its frames once all of it is read: one past them fails
// the stream, and the tile keeps its frames and state.
TEST_F(StoredObjectsTest, ATileWhoseCurrentFrameIsPastItsFramesIsRefusedWhole) {
    Tile stored;
    FurnishTile(stored);
    std::vector<uint8_t> bytes = StoredBytes(stored);
    const int32_t pastTheFrames = 3;
    // count, then 3 frames of 9 bytes, then the current frame.
    std::memcpy(bytes.data() + 4 + 3 * 9, &pastTheFrames, 4);
    Tile target;
    target.SetFrames({1, 2}, {1.0f, 1.0f}, {2, 3});
    const std::vector<uint8_t> before = StoredBytes(target);
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    target.Load(in);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(StoredBytes(target), before);
}

// A copy of a map takes its settings and a running id of its own; its tiles are fresh and its cells
// empty.
TEST_F(StoredObjectsTest, ACopiedMapTakesTheSettingsNotTheContents) {
    const std::unique_ptr<TileMap> map = FurnishedMap();
    const std::unique_ptr<TileMap> copy(map->Clone());
    EXPECT_EQ(copy->GetId(), map->GetId() + 1);
    EXPECT_EQ(copy->GetBoundingRectangle(), map->GetBoundingRectangle());
    EXPECT_EQ(copy->GetPosition(), map->GetPosition());
    EXPECT_EQ(copy->GetCenter(), map->GetCenter());
    EXPECT_EQ(copy->GetZCollision(), 3);
    EXPECT_EQ(copy->Dimension(), 16);
    EXPECT_EQ(copy->Width(), 48);
    EXPECT_EQ(copy->Height(), 32);
    EXPECT_EQ(copy->NumberOfColumns(), 3);
    EXPECT_EQ(copy->NumberOfRows(), 2);
    ASSERT_EQ(copy->GetTileCount(), 2);
    EXPECT_EQ(copy->GetTile(0)->frameCount, 0);
    EXPECT_FALSE(copy->GetCellUsed(0, 1));
    EXPECT_EQ(copy->GetCurrentBoundingRectangle(), LudRect(0, 0, 0, 0));
}

}  // namespace
}  // namespace Collision2D
