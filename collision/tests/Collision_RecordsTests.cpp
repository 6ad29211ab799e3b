#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "collision/Collision_Records.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

TEST(CollisionResultsTest, NewContainerHoldsItsStartBuffers) {
    CollisionResults r;
    EXPECT_EQ(r.brectRecords.size(), 5u);
    EXPECT_EQ(r.dgeoRecords.size(), 5u);
    EXPECT_EQ(r.cirRecords.size(), 5u);
    EXPECT_EQ(r.lnsRecords.size(), 5u);
    EXPECT_EQ(r.tmapRecords.size(), 20u);
    EXPECT_FALSE(r.HasRecords());
    EXPECT_EQ(r.tmapRecords[0].newEntries.size(), 20u);
    EXPECT_EQ(r.tmapRecords[0].staticEntries.size(), 20u);
    EXPECT_EQ(r.dgeoRecords[0].lineSegments.size(), 5u);
    EXPECT_EQ(r.dgeoRecords[0].circles.size(), 5u);
    EXPECT_EQ(r.lnsRecords[0].myCircleUserId[3], kUnsetUserId);
    EXPECT_EQ(r.lnsRecords[0].myLineSegmentUserId[0], kUnsetUserId);
}

TEST(CollisionResultsTest, CommitGrowsByFiveWhenTheCountReachesTheBuffer) {
    CollisionResults r;
    for (int i = 0; i < 4; ++i) r.NextCIR();
    EXPECT_EQ(r.current_CIR, 4);
    EXPECT_EQ(r.buffer_CIR, 5);
    EXPECT_EQ(r.cirRecords.size(), 5u);
    r.NextCIR();
    EXPECT_EQ(r.current_CIR, 5);
    EXPECT_EQ(r.buffer_CIR, 10);
    EXPECT_EQ(r.cirRecords.size(), 10u);
    // Tile-map records start at 20 and grow by the container's step too.
    for (int i = 0; i < 20; ++i) r.NextTMAP();
    EXPECT_EQ(r.buffer_TMAP, 25);
    EXPECT_EQ(r.tmapRecords.size(), 25u);

    DGEO_C d;
    for (int i = 0; i < 5; ++i) d.NextLineSegment();
    EXPECT_EQ(d.buffer_LineSegments, 10);
    EXPECT_EQ(d.lineSegments.size(), 10u);
    TMAP_C t;
    TMAP_DATA entry;
    entry.cellX = 3;
    t.AddNewEntry(entry);
    EXPECT_EQ(t.currentNewIdsNumber, 1u);
    EXPECT_EQ(t.newEntries[0].cellX, 3);
}

TEST(CollisionResultsTest, ClearKeepsBuffersAndResetsCountsAndUserIds) {
    CollisionResults r;
    for (int i = 0; i < 7; ++i) r.NextLNS();
    r.lnsRecords[2].myCircleUserId[2] = 9;
    r.lnsRecords[2].numberOfIntersectedPoints = 3;
    r.CurrentDGEO().NextCircle();
    r.dgeoRecords[0].circles[0].myCircleUserId[0] = 4;
    r.NextDGEO();
    r.Clear();
    EXPECT_FALSE(r.HasRecords());
    EXPECT_EQ(r.buffer_LNS, 10);
    EXPECT_EQ(r.lnsRecords.size(), 10u);
    r.NextLNS();
    r.NextLNS();
    const LNS_C& third = r.CurrentLNS();
    EXPECT_EQ(third.myCircleUserId[2], kUnsetUserId);
    EXPECT_EQ(third.numberOfIntersectedPoints, 0);
    const DGEO_C& geometry = r.CurrentDGEO();
    EXPECT_EQ(geometry.currentCirclesNumber, 0);
    EXPECT_EQ(geometry.circles[0].myCircleUserId[0], kUnsetUserId);
}

// Every record of a frame reads as a cleared one, however it was written before the clear: past a
// committed count, in a sub-list dropped and started again, frames ago, or committed after the clear
// without being handed out. Each case writes, clears (once or more) and reads what the next frame
// meets.
TEST(CollisionResultsTest, RecordsOfAFrameReadAsCleared) {
    struct Case {
        const char* what;
        void (*write)(CollisionResults&);
        int32_t (*read)(CollisionResults&);
    };
    const Case cases[] = {
        {"an uncommitted record at the count",
         [](CollisionResults& r) {
             r.NextLNS();
             r.CurrentLNS().myLineSegmentUserId[1] = 6;
             r.Clear();
         },
         [](CollisionResults& r) {
             r.NextLNS();
             return r.CurrentLNS().myLineSegmentUserId[1];
         }},
        {"an uncommitted geometry record's sub-record",
         [](CollisionResults& r) {
             r.CurrentDGEO().CurrentLineSegment().myLineSegmentUserId[0] = 7;
             r.Clear();
         },
         [](CollisionResults& r) { return r.CurrentDGEO().lineSegments[0].myLineSegmentUserId[0]; }},
        {"a sub-record filled past the committed ones",
         [](CollisionResults& r) {
             DGEO_C& g = r.CurrentDGEO();
             g.NextLineSegment();
             g.NextLineSegment();
             g.CurrentLineSegment().myLineSegmentUserId[0] = 10;
             r.NextDGEO();
             r.Clear();
         },
         [](CollisionResults& r) { return r.CurrentDGEO().lineSegments[2].myLineSegmentUserId[0]; }},
        {"a sub-list dropped after growing and started again",
         [](CollisionResults& r) {
             DGEO_C& g = r.CurrentDGEO();
             for (int i = 0; i < 3; ++i) {
                 g.CurrentCircle().myCircleUserId[0] = 8;
                 g.NextCircle();
             }
             g.currentCirclesNumber = 0;  // a test that drops what it wrote
             g.NextCircle();
             r.NextDGEO();
             r.Clear();
         },
         [](CollisionResults& r) { return r.CurrentDGEO().circles[2].myCircleUserId[0]; }},
        {"a record written two frames before",
         [](CollisionResults& r) {
             r.NextCIR();
             r.CurrentCIR().myCircleUserId[3] = 5;
             r.NextCIR();
             r.Clear();
             r.CurrentCIR();
             r.NextCIR();
             r.Clear();
         },
         [](CollisionResults& r) {
             r.NextCIR();
             return r.CurrentCIR().myCircleUserId[3];
         }},
        {"a record committed after the clear without a hand-out",
         [](CollisionResults& r) {
             r.CurrentLNS().myCircleUserId[0] = 3;
             r.NextLNS();
             r.Clear();
             r.NextLNS();
         },
         [](CollisionResults& r) { return r.lnsRecords[0].myCircleUserId[0]; }},
        {"a tile-map record's entries",
         [](CollisionResults& r) {
             r.CurrentTMAP().AddNewEntry(TMAP_DATA());
             r.NextTMAP();
             r.Clear();
         },
         [](CollisionResults& r) {
             return static_cast<int32_t>(r.CurrentTMAP().currentNewIdsNumber) + kUnsetUserId;
         }},
    };
    for (const Case& c : cases) {
        CollisionResults r;
        c.write(r);
        EXPECT_EQ(c.read(r), kUnsetUserId) << c.what;
    }
}

// A record handed out again before the next clear keeps what the test wrote into it.
TEST(CollisionResultsTest, AHandedOutRecordKeepsItsWritesUntilTheClear) {
    CollisionResults r;
    r.CurrentLNS().myLineSegmentUserId[2] = 11;
    r.CurrentLNS().numberOfIntersectedPoints = 2;
    EXPECT_EQ(r.CurrentLNS().myLineSegmentUserId[2], 11);
    r.NextLNS();
    EXPECT_EQ(r.lnsRecords[0].numberOfIntersectedPoints, 2);
    DGEO_C& g = r.CurrentDGEO();
    g.CurrentCircle().myCircleUserId[0] = 12;
    g.NextCircle();
    EXPECT_EQ(r.CurrentDGEO().currentCirclesNumber, 1);
    r.NextDGEO();
    EXPECT_EQ(r.dgeoRecords[0].circles[0].myCircleUserId[0], 12);
}

CollisionResults Busy() {
    CollisionResults r;
    for (int i = 0; i < 2; ++i) {
        LNS_C& rec = r.CurrentLNS();
        rec.id = 3536 + i;
        rec.contactPosition = Math::Point2D(1.5f, -2.0f + i);
        rec.numberOfIntersectedPoints = 2;
        rec.contactPoint[1] = Math::Point2D(4, 1);
        rec.normal[1] = Math::Vector2D(0, -1);
        rec.myLineSegmentUserId[1] = 77;
        rec.userId = 5;
        rec.owner = &r;
        r.NextLNS();
    }
    DGEO_C& g = r.CurrentDGEO();
    g.id = 9537;
    g.CurrentCircle().userId = 8;
    g.NextCircle();
    r.NextDGEO();
    TMAP_C& t = r.CurrentTMAP();
    TMAP_DATA entry;
    entry.id = 4;
    entry.zAngle = 90.0f;
    t.AddNewEntry(entry);
    TMAP_DATA_BASE touch;
    touch.cellY = 6;
    t.AddStaticEntry(touch);
    r.NextTMAP();
    r.CurrentBRECT().rectangleIntersection = LudRect(1, 2, 3, 4);
    r.NextBRECT();
    return r;
}

// Records read back from a stored form are this frame's as much as those a test wrote: the next
// Clear resets them.
TEST(CollisionResultsTest, ClearResetsLoadedRecords) {
    const CollisionResults busy = Busy();
    Core::MemoryFile file;
    busy.Save(file);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    CollisionResults r;
    r.Load(in);
    ASSERT_FALSE(in.Failed());
    ASSERT_EQ(r.lnsRecords[1].myLineSegmentUserId[1], 77);
    // Until the clear, a hand-out at the count leaves the records read back as they are.
    r.CurrentLNS();
    r.CurrentDGEO();
    EXPECT_EQ(r.lnsRecords[1].myLineSegmentUserId[1], 77);
    EXPECT_EQ(r.dgeoRecords[0].currentCirclesNumber, 1);
    r.Clear();
    EXPECT_FALSE(r.HasRecords());
    r.NextLNS();
    EXPECT_EQ(r.CurrentLNS().myLineSegmentUserId[1], kUnsetUserId);
    EXPECT_EQ(r.CurrentLNS().numberOfIntersectedPoints, 0);
    EXPECT_EQ(r.CurrentDGEO().currentCirclesNumber, 0);
    EXPECT_EQ(r.CurrentTMAP().currentNewIdsNumber, 0u);
}

TEST(CollisionResultsTest, SaveLoadRoundTripsRecordsInUseAndDropsOwners) {
    const CollisionResults r = Busy();
    Core::MemoryFile file;
    r.Save(file);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    CollisionResults back;
    back.Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.current_LNS, 2);
    EXPECT_EQ(back.lnsRecords[1].id, 3537);
    EXPECT_EQ(back.lnsRecords[1].contactPosition, Math::Point2D(1.5f, -1.0f));
    EXPECT_EQ(back.lnsRecords[1].contactPoint[1], Math::Point2D(4, 1));
    EXPECT_EQ(back.lnsRecords[1].myLineSegmentUserId[1], 77);
    EXPECT_EQ(back.lnsRecords[0].owner, nullptr);
    EXPECT_EQ(back.lnsRecords[1].owner, nullptr);
    EXPECT_EQ(back.dgeoRecords[0].currentCirclesNumber, 1);
    EXPECT_EQ(back.dgeoRecords[0].circles[0].userId, 8u);
    EXPECT_EQ(back.tmapRecords[0].newEntries[0].zAngle, 90.0f);
    EXPECT_EQ(back.tmapRecords[0].staticEntries[0].cellY, 6);
    EXPECT_EQ(back.brectRecords[0].rectangleIntersection, LudRect(1, 2, 3, 4));
    // Saved again, the bytes are the same.
    Core::MemoryFile again;
    back.Save(again);
    ASSERT_EQ(again.GetSize(), file.GetSize());
    EXPECT_EQ(std::memcmp(again.GetData(), file.GetData(), static_cast<size_t>(file.GetSize())), 0);
}

TEST(CollisionResultsTest, CorruptStoredFormsFailAndLeaveTheContainerAsItWas) {
    const CollisionResults r = Busy();
    Core::MemoryFile file;
    r.Save(file);
    const std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
    auto put = [&bytes](size_t at, int32_t v) {
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // BRECT: buffer at 0, count at 4, one 32-byte record; DGEO buffer at 40, count at 44, its
    // record's base at 48 and sub-record buffer at 68; the two deltas are the last 8 bytes.
    const size_t deltaAt = bytes.size() - 8;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"negative buffer", put(0, -5)},
        {"zero buffer", put(0, 0)},
        {"huge buffer", put(0, 1 << 28)},
        {"count equal to buffer", put(4, 5)},
        {"negative count", put(4, -1)},
        {"count past the data", put(44, 4)},
        {"huge sub-record buffer", put(68, 1 << 24)},
        {"zero growth step", put(deltaAt, 0)},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Core::MemoryFile in(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        CollisionResults target;
        target.NextCIR();
        target.Load(in);
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(target.current_CIR, 1);
        EXPECT_EQ(target.current_LNS, 0);
        EXPECT_EQ(target.buffer_BRECT, 5);
    }
}

}  // namespace
}  // namespace Collision2D
