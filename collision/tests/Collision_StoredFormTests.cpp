#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "collision/Collision_Engine.h"
#include "collision/tests/Collision_TestActors.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

using Math::Point2D;

std::vector<uint8_t> Bytes(const Core::MemoryFile& file) {
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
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

}  // namespace
}  // namespace Collision2D
