#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_StoredPins.h"
#include "core/testing/Core_TracedForm.h"
#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "collision/tests/Collision_TestActors.h"
#include "collision/tests/Collision_TestObjects.h"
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
        {"capacity at the count", 32, 4},
        {"object in the wrong slot", 40 + 16, 7},
        {"interpolation bound 0", 40 + 12, 0},
        {"interpolation bound 5000", 40 + 12, 5000},
    };
    // The engine loaded into has a layer of its own, and process-wide values that all differ from
    // those the form carries.
    engine.Reset();
    engine.AddLayer();
    MaximumInterpolationValue = 37;
    StaticCircleRunningId = 50;
    StaticLineSegmentRunningId = 60;
    TileMapRunningId = 70;
    const std::vector<uint8_t> before = CoreTesting::StoredForm(engine);
    const auto expectKept = [&] {
        EXPECT_EQ(engine.GetLayerCount(), 1);
        EXPECT_EQ(CoreTesting::StoredForm(engine), before);
        const struct {
            const char* name;
            int64_t value, expected;
        } values[] = {{"interpolation bound", MaximumInterpolationValue, 37},
                      {"circle counter", StaticCircleRunningId, 50},
                      {"segment counter", StaticLineSegmentRunningId, 60},
                      {"tile-map counter", TileMapRunningId, 70},
                      {"layer-number counter", LayerNumberCounter, 1}};
        for (const auto& v : values) EXPECT_EQ(v.value, v.expected) << v.name;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + c.offset, &c.value, 4);
        Core::MemoryFile in(b.data(), static_cast<int32_t>(b.size()));
        engine.Load(in);
        EXPECT_TRUE(in.Failed());
        expectKept();
    }
    for (size_t cut : {size_t{1}, size_t{100}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(cut));
        engine.Load(in);
        EXPECT_TRUE(in.Failed());
        expectKept();
    }
    // A count of 0 or less adds nothing and is not an error.
    for (int32_t count : {0, -1}) {
        Core::MemoryFile none(&count, 4);
        engine.Load(none);
        EXPECT_FALSE(none.Failed());
        expectKept();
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

// The process-wide tile-map counter that a map takes its id from and stores, at a known value; the
// other process-wide values the forms carry are put back after each test.
class StoredObjectsTest : public testing::Test {
protected:
    void SetUp() override { TileMapRunningId = 40; }
    void TearDown() override { saved.Restore(); }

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

    const CollisionGlobals saved = CollisionGlobals::Capture();
};

const CoreTesting::StoredPins kPins(LUD_STORED_FORMS);

// Each form holds the bytes it held when the classes wrote their fields one by one (pinned from that
// code): a field listed out of its place, or at another width, changes them. Their bytes are in
// stored_forms/, each named "furnished" and the class.
TEST_F(StoredObjectsTest, EachFormKeepsItsBytes) {
    Tile tile;
    FurnishTile(tile);
    const std::unique_ptr<TileMap> map = FurnishedMap();
    CollisionFrame frame;
    FurnishFrame(frame);
    const Grid grid = FurnishedGrid();
    struct Case {
        const char* name;
        CoreTesting::TracedForm form;
        size_t size;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {"furnished tile", CoreTesting::TraceStoredForm(tile, "tile"), 40, 7864381405972756329ull},
        {"furnished tile map", CoreTesting::TraceStoredForm(*map, "tile map"), 153, 7666979346017646261ull},
        {"furnished grid", CoreTesting::TraceStoredForm(grid, "grid"), 616, 15194525479799773779ull},
        {"furnished collision frame", CoreTesting::TraceStoredForm(frame, "collision frame"), 296,
         17644720379228902621ull},
    };
    for (const Case& c : cases) EXPECT_TRUE(kPins.Hold(c.name, c.form, c.size, c.fingerprint));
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
    Testing::Values values(Testing::kTargetSeed);
    Testing::Furnish(target, values);
    const std::vector<uint8_t> before = StoredBytes(target);
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    target.Load(in);
    EXPECT_TRUE(in.Failed()) << "a tile whose current frame is past its 3 frames was taken";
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

// ---- Every stored class of the collision world, each object made from a seed (Collision_TestObjects.h):
// the bytes it stores, what a form it refuses leaves, and what a copy of it takes.

using Testing::kSourceSeed;
using Testing::kTargetSeed;
using Testing::Values;

// One object of a stored class, behind the calls the tests make of it.
struct Held {
    std::function<std::vector<uint8_t>()> stored;
    // The stored form, what wrote each byte kept with it, the whole named as given.
    std::function<CoreTesting::TracedForm(const std::string&)> traced;
    std::function<void(Core::File&)> load;
    // The game object a collision object or a record names beside its stored fields: never stored, it
    // goes with a form taken whole and stays with one refused. Null for the other classes.
    std::function<const void*()> owner;
};

// The object, and what it refers to kept alive with it.
template <class T>
Held Hold(std::shared_ptr<T> object, std::shared_ptr<void> alongside = nullptr) {
    Held held{[object, alongside] { return StoredBytes(*object); },
              [object](const std::string& name) { return CoreTesting::TraceStoredForm(*object, name); },
              [object](Core::File& file) { object->Load(file); }, [] { return static_cast<const void*>(nullptr); }};
    if constexpr (std::is_base_of_v<MainCollisionObject, T>) {
        held.owner = [object] { return static_cast<const void*>(object->GetOwner()); };
    } else if constexpr (std::is_base_of_v<COLLISION_C, T> || std::is_same_v<T, BRECT_C>) {
        held.owner = [object] { return static_cast<const void*>(object->owner); };
    }
    return held;
}

template <class T>
Held HoldFurnished(int seed) {
    Values v(seed);
    auto object = std::make_shared<T>();
    Testing::Furnish(*object, v);
    return Hold(object);
}

// A stored form with some bytes overwritten, all of it still there: a form the class refuses.
struct Damage {
    std::string what;
    size_t at;
    int32_t value;

    std::vector<uint8_t> To(std::vector<uint8_t> bytes) const {
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    }
};

// The header's kind at the start of the form, overwritten with each kind but the class's own.
std::vector<Damage> OtherKinds(int kind) {
    std::vector<Damage> damages;
    for (int other : {int{KindNone}, int{KindDynamicObject}, int{KindStaticCircle}, int{KindStaticLineSegment}, 4, 5,
                      int{KindTileMap}}) {
        if (other != kind) damages.push_back({"kind " + std::to_string(other), 0, other});
    }
    return damages;
}

struct StoredClass {
    const char* name;
    // An object of the class made from the seed, with the process-wide values its form carries set
    // from the seed too.
    std::function<Held(int seed)> make;
    // Whole forms the class refuses, beside the forms cut short.
    std::vector<Damage> damages = {};
    // A layer that refuses a form is discarded, not kept (its own test holds what it keeps).
    bool keptWhenRefused = true;
};

std::shared_ptr<DynamicObject> SharedObject(Testing::TestActor& actor, Values& v) {
    MaximumInterpolationValue = v.OneOf(900, 700);
    return Testing::FurnishedObject(actor, v);
}

// A layer of the seed's objects: two dynamic objects of three (one removed), static shapes of each
// kind (a circle removed), two tile maps, a grid of its own.
Held HeldLayer(int seed) {
    Values v(seed);
    auto actor = std::shared_ptr<Testing::TestActor>(Testing::FurnishedActor(v));
    LayerNumberCounter = v.Byte();
    auto layer = std::make_shared<CollisionLayer>();
    layer->SetGrid(v.Point(), v.OneOf(900, 700), v.OneOf(500, 600), v.OneOf(6, 7), v.OneOf(10, 8), v.OneOf(100, 90));
    MaximumInterpolationValue = v.OneOf(900, 700);
    std::vector<uint32_t> objects;
    // Each object, then its place: one statement each, as a call's arguments are drawn in an order of
    // the compiler's own.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<DynamicObject> object = Testing::FurnishedObject(*actor, v);
        const Math::Point2D at = v.Point();
        objects.push_back(layer->AddObject(object.release(), at));
    }
    layer->RemoveDynamicObject(static_cast<int32_t>(objects[1] & 0xFFFFu) - kDynamicObjectBase);
    for (int i = 0; i < v.OneOf(3, 2); ++i) layer->AddObject(Testing::FurnishedCircle(v).release(), Math::Point2D());
    layer->RemoveStaticCircle(1);
    for (int i = 0; i < v.OneOf(1, 2); ++i) layer->AddObject(Testing::FurnishedSegment(v).release(), Math::Point2D());
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<TileMap> map = Testing::FurnishedMap(v);
        const Math::Point2D at = v.Point();
        layer->AddObject(map.release(), at);
    }
    return Hold(layer, actor);
}

const std::vector<StoredClass>& StoredClasses() {
    static const std::vector<StoredClass> classes = {
        {"rectangle",
         [](int seed) {
             Values v(seed);
             return Hold(std::make_shared<LudRect>(v.Rect()));
         }},
        {"segment variants", HoldFurnished<DynamicCollisionLineSegment>},
        {"circle variants", HoldFurnished<DynamicCollisionCircle>},
        {"hot-spot variants", HoldFurnished<DynamicCollisionHotSpot>},
        {"collision frame", HoldFurnished<CollisionFrame>},
        {"static circle",
         [](int seed) {
             Values v(seed);
             return Hold(std::shared_ptr<StaticCollisionCircle>(Testing::FurnishedCircle(v)));
         },
         OtherKinds(KindStaticCircle)},
        {"static line segment",
         [](int seed) {
             Values v(seed);
             return Hold(std::shared_ptr<StaticCollisionLineSegment>(Testing::FurnishedSegment(v)));
         },
         OtherKinds(KindStaticLineSegment)},
        {"tile", HoldFurnished<Tile>},
        {"tile map",
         [](int seed) {
             Values v(seed);
             return Hold(std::shared_ptr<TileMap>(Testing::FurnishedMap(v)));
         },
         OtherKinds(KindTileMap)},
        {"grid",
         [](int seed) {
             Values v(seed);
             return Hold(std::make_shared<Grid>(Testing::FurnishedGrid(v)));
         }},
        {"contact", HoldFurnished<COLLISION_C>},
        {"shape contact", HoldFurnished<LNS_C>},
        {"touched cell", HoldFurnished<TMAP_DATA_BASE>},
        {"entered cell", HoldFurnished<TMAP_DATA>},
        {"rectangle contact", HoldFurnished<BRECT_C>},
        {"geometry contact", HoldFurnished<DGEO_C>},
        {"tile-map contact", HoldFurnished<TMAP_C>},
        {"contact records",
         [](int seed) {
             Values v(seed);
             return Hold(std::make_shared<CollisionResults>(Testing::FurnishedResults(v)));
         }},
        {"dynamic object",
         [](int seed) {
             Values v(seed);
             auto actor = std::shared_ptr<Testing::TestActor>(Testing::FurnishedActor(v));
             return Hold(SharedObject(*actor, v), actor);
         },
         OtherKinds(KindDynamicObject)},
        {"layer", HeldLayer, {}, false},
    };
    return classes;
}

// The length and 64-bit FNV-1a fingerprint of each class's stored form of seed 1, as the save files
// and the fuzz seeds hold the class (pinned from the code before the header's kind joined the walks);
// its bytes are in stored_forms/.
const std::map<std::string, std::pair<size_t, uint64_t>> kStoredForms = {
    {"rectangle", {16, 9656982517122502376u}},
    {"segment variants", {68, 1125732763044913530u}},
    {"circle variants", {52, 9128549844484132178u}},
    {"hot-spot variants", {32, 5199993264936489603u}},
    {"collision frame", {668, 9672067200256870867u}},
    {"static circle", {30, 1041680992162088599u}},
    {"static line segment", {34, 3835123524966722750u}},
    {"tile", {58, 2354049874502314086u}},
    {"tile map", {323, 11844907829700330546u}},
    {"grid", {620, 11414642576299920373u}},
    {"contact", {20, 5655291331188456805u}},
    {"shape contact", {124, 14130955099660282230u}},
    {"touched cell", {17, 8808153966571593797u}},
    {"entered cell", {37, 2463281601570356541u}},
    {"rectangle contact", {32, 2329302673006778018u}},
    {"geometry contact", {908, 7682085585941121571u}},
    {"tile-map contact", {471, 42477026503914448u}},
    {"contact records", {2431, 15359568813619211168u}},
    {"dynamic object", {2865, 12845304672612085662u}},
    {"layer", {11896, 3803210982224031042u}},
};

TEST_F(StoredObjectsTest, EveryStoredClassKeepsItsBytes) {
    for (const StoredClass& c : StoredClasses()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(kStoredForms.count(c.name), 1u);
        const auto [size, fingerprint] = kStoredForms.at(c.name);
        EXPECT_TRUE(kPins.Hold(c.name, c.make(kSourceSeed).traced(c.name), size, fingerprint));
    }
}

// A form cut short anywhere, or whole but refused, fails the stream and leaves the object that read
// it as it was: its stored fields (those of the header among them), the process-wide values it
// stores and the owner it names. The target differs from the source in every field, so a part taken
// before the rest has read back shows.
TEST_F(StoredObjectsTest, ARefusedFormLeavesTheObjectAsItWas) {
    const auto check = [](const StoredClass& c) {
        const std::vector<uint8_t> form = c.make(kSourceSeed).stored();
        const Held target = c.make(kTargetSeed);
        const std::vector<uint8_t> before = target.stored();
        const void* const owner = target.owner();
        ASSERT_NE(form, before);
        std::vector<std::pair<std::string, std::vector<uint8_t>>> refused;
        for (const Damage& damage : c.damages) refused.emplace_back(damage.what, damage.To(form));
        for (size_t cut = 0; cut < form.size(); ++cut)
            refused.emplace_back("cut at " + std::to_string(cut),
                                 std::vector<uint8_t>(form.begin(), form.begin() + static_cast<std::ptrdiff_t>(cut)));
        for (const auto& [what, bytes] : refused) {
            Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
            target.load(in);
            ASSERT_TRUE(in.Failed()) << what;
            ASSERT_EQ(target.stored(), before) << what << ": the target took part of a form it refused";
            ASSERT_EQ(target.owner(), owner) << what << ": the target let go of its owner";
        }
        Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
        target.load(in);
        EXPECT_FALSE(in.Failed());
        EXPECT_EQ(target.stored(), form);
        EXPECT_EQ(target.owner(), nullptr);
    };
    for (const StoredClass& c : StoredClasses()) {
        SCOPED_TRACE(c.name);
        if (c.keptWhenRefused) check(c);
    }
}

// The stored forms of an object of seed 1 and of a copy of it, once the copy was given what it does
// not take from its original (by the class's own calls): then the two must be alike.
struct CopiedClass {
    const char* name;
    std::function<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>()> forms;
};

// A class whose copy takes every stored field.
template <class T>
CopiedClass WholeCopy(const char* name, std::function<T(Values&)> make) {
    return {name, [make] {
                Values v(kSourceSeed);
                const T original = make(v);
                const T copy(original);
                return std::make_pair(StoredBytes(original), StoredBytes(copy));
            }};
}

template <class T>
T Furnished(Values& v) {
    T object;
    Testing::Furnish(object, v);
    return object;
}

// The running id a static shape's copy takes from its kind's counter.
template <class Shape>
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> StaticShapeForms(std::unique_ptr<Shape> original) {
    Shape::Counter() = original->GetId();
    const std::unique_ptr<Shape> copy(original->Clone());
    return {StoredBytes(*original), StoredBytes(*copy)};
}

TEST_F(StoredObjectsTest, ACopyStoresLikeItsOriginalButForWhatItDoesNotTake) {
    const CopiedClass classes[] = {
        // A copy starts without the index, the contact records, the local rectangle and the chosen
        // shapes, which its layer and its first update give it (the frames here have no shapes).
        {"dynamic object",
         [] {
             Values v(kSourceSeed);
             const std::unique_ptr<Testing::TestActor> actor = Testing::FurnishedActor(v, false);
             const std::unique_ptr<DynamicObject> original = Testing::FurnishedObject(*actor, v);
             const std::unique_ptr<DynamicObject> copy(original->Clone());
             copy->index = original->index;
             copy->results = original->results;
             copy->SetBoundingRectangle(original->GetBoundingRectangle());
             return std::make_pair(StoredBytes(*original), StoredBytes(*copy));
         }},
        // A copy takes its id from the counter; its tiles are fresh and its cells empty.
        {"tile map",
         [] {
             Values v(kSourceSeed);
             const std::unique_ptr<TileMap> original = Testing::FurnishedMap(v);
             TileMapRunningId = original->GetId();
             const std::unique_ptr<TileMap> copy(original->Clone());
             for (int32_t t = 0; t < original->GetTileCount(); ++t) *copy->GetTile(t) = *original->GetTile(t);
             for (int32_t c = 0; c < original->NumberOfColumns(); ++c) {
                 for (int32_t r = 0; r < original->NumberOfRows(); ++r) {
                     if (original->GetCellUsed(c, r)) copy->SetCellTile(c, r, original->GetCell(c, r)->myTileIndex);
                 }
             }
             return std::make_pair(StoredBytes(*original), StoredBytes(*copy));
         }},
        {"static circle",
         [] {
             Values v(kSourceSeed);
             return StaticShapeForms(Testing::FurnishedCircle(v));
         }},
        {"static line segment",
         [] {
             Values v(kSourceSeed);
             return StaticShapeForms(Testing::FurnishedSegment(v));
         }},
        WholeCopy<LudRect>("rectangle", [](Values& v) { return v.Rect(); }),
        WholeCopy<Tile>("tile", Furnished<Tile>),
        WholeCopy<Grid>("grid", Testing::FurnishedGrid),
        WholeCopy<LNS_C>("shape contact", Furnished<LNS_C>),
        WholeCopy<DGEO_C>("geometry contact", Furnished<DGEO_C>),
        WholeCopy<TMAP_C>("tile-map contact", Furnished<TMAP_C>),
        WholeCopy<CollisionResults>("contact records", Testing::FurnishedResults),
    };
    for (const CopiedClass& c : classes) {
        SCOPED_TRACE(c.name);
        const auto [original, copy] = c.forms();
        EXPECT_EQ(copy, original) << "the copy of a " << c.name << " stores other bytes than its original from byte "
                                  << CoreTesting::FirstDifference(copy, original);
    }
}

}  // namespace
}  // namespace Collision2D
