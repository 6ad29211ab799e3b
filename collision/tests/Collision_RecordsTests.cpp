#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "collision/Collision_Records.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

TEST(CollisionResultsTest, NewContainerHoldsItsStartBuffers) {
    CollisionResults r;
    EXPECT_EQ(r.GetBRECTBuffer(), 5u);
    EXPECT_EQ(r.GetDGEOBuffer(), 5u);
    EXPECT_EQ(r.GetCIRBuffer(), 5u);
    EXPECT_EQ(r.GetLNSBuffer(), 5u);
    EXPECT_EQ(r.GetTMAPBuffer(), 20u);
    EXPECT_FALSE(r.HasRecords());
    EXPECT_EQ(r.GetTMAP(0).GetBufferNewIds(), 20u);
    EXPECT_EQ(r.GetTMAP(0).GetBufferStaticIds(), 20u);
    EXPECT_EQ(r.GetDGEO(0).GetBufferLineSegments(), 5u);
    EXPECT_EQ(r.GetDGEO(0).GetBufferCircles(), 5u);
    EXPECT_EQ(r.GetLNS(0).myCircleUserId[3], kUnsetUserId);
    EXPECT_EQ(r.GetLNS(0).myLineSegmentUserId[0], kUnsetUserId);
}

TEST(CollisionResultsTest, CommitGrowsByFiveWhenTheCountReachesTheBuffer) {
    CollisionResults r;
    for (int i = 0; i < 4; ++i) r.NextCIR();
    EXPECT_EQ(r.GetCIRCount(), 4);
    EXPECT_EQ(r.GetCIRBuffer(), 5);
    EXPECT_EQ(r.GetCIRBuffer(), 5u);
    r.NextCIR();
    EXPECT_EQ(r.GetCIRCount(), 5);
    EXPECT_EQ(r.GetCIRBuffer(), 10);
    EXPECT_EQ(r.GetCIRBuffer(), 10u);
    // Tile-map records start at 20 and grow by the container's step too.
    for (int i = 0; i < 20; ++i) r.NextTMAP();
    EXPECT_EQ(r.GetTMAPBuffer(), 25);
    EXPECT_EQ(r.GetTMAPBuffer(), 25u);

    DGEO_C d;
    for (int i = 0; i < 5; ++i) d.NextLineSegment();
    EXPECT_EQ(d.GetBufferLineSegments(), 10);
    EXPECT_EQ(d.GetBufferLineSegments(), 10u);
    TMAP_C t;
    TMAP_DATA entry;
    entry.cellX = 3;
    t.AddNewEntry(entry);
    EXPECT_EQ(t.GetCurrentNewIdsNumber(), 1u);
    EXPECT_EQ(t.GetNewEntry(0).cellX, 3);
}

TEST(CollisionResultsTest, ClearKeepsBuffersAndResetsCountsAndUserIds) {
    CollisionResults r;
    for (int i = 0; i < 7; ++i) {
        if (i == 2) {
            r.CurrentLNS().myCircleUserId[2] = 9;
            r.CurrentLNS().numberOfIntersectedPoints = 3;
        }
        r.NextLNS();
    }
    r.CurrentDGEO().CurrentCircle().myCircleUserId[0] = 4;
    r.CurrentDGEO().NextCircle();
    r.NextDGEO();
    r.Clear();
    EXPECT_FALSE(r.HasRecords());
    EXPECT_EQ(r.GetLNSBuffer(), 10);
    EXPECT_EQ(r.GetLNSBuffer(), 10u);
    r.NextLNS();
    r.NextLNS();
    const LNS_C& third = r.CurrentLNS();
    EXPECT_EQ(third.myCircleUserId[2], kUnsetUserId);
    EXPECT_EQ(third.numberOfIntersectedPoints, 0);
    const DGEO_C& geometry = r.CurrentDGEO();
    EXPECT_EQ(geometry.GetCurrentCirclesNumber(), 0);
    EXPECT_EQ(geometry.GetCircle(0).myCircleUserId[0], kUnsetUserId);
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
         [](CollisionResults& r) { return r.CurrentDGEO().GetLineSegment(0).myLineSegmentUserId[0]; }},
        {"a sub-record filled past the committed ones",
         [](CollisionResults& r) {
             DGEO_C& g = r.CurrentDGEO();
             g.NextLineSegment();
             g.NextLineSegment();
             g.CurrentLineSegment().myLineSegmentUserId[0] = 10;
             r.NextDGEO();
             r.Clear();
         },
         [](CollisionResults& r) { return r.CurrentDGEO().GetLineSegment(2).myLineSegmentUserId[0]; }},
        {"a sub-list dropped after growing and started again",
         [](CollisionResults& r) {
             DGEO_C& g = r.CurrentDGEO();
             for (int i = 0; i < 3; ++i) {
                 g.CurrentCircle().myCircleUserId[0] = 8;
                 g.NextCircle();
             }
             g.RestartSubRecords();  // a test that drops what it wrote
             g.NextCircle();
             r.NextDGEO();
             r.Clear();
         },
         [](CollisionResults& r) { return r.CurrentDGEO().GetCircle(2).myCircleUserId[0]; }},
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
         [](CollisionResults& r) { return r.GetLNS(0).myCircleUserId[0]; }},
        {"a tile-map record's entries",
         [](CollisionResults& r) {
             r.CurrentTMAP().AddNewEntry(TMAP_DATA());
             r.NextTMAP();
             r.Clear();
         },
         [](CollisionResults& r) {
             return static_cast<int32_t>(r.CurrentTMAP().GetCurrentNewIdsNumber()) + kUnsetUserId;
         }},
    };
    for (const Case& c : cases) {
        CollisionResults r;
        c.write(r);
        EXPECT_EQ(c.read(r), kUnsetUserId) << c.what;
    }
}

// What a clear leaves in every record a kind holds, read past this frame's count through each way a
// reader has: the container's records, a geometry record's sub-records and a tile-map record's
// counts. The own-shape ids, contact points and sub-lists are reset; what the clear does not touch
// (ids, a BRECT_C as a whole) keeps what an earlier frame wrote.
TEST(CollisionResultsTest, ReadsPastAClearedCountSeeWhatTheClearLeft) {
    constexpr int32_t kWritten = 4;  // records written last frame, all committed
    constexpr int32_t kThisFrame = 1;
    struct Kind {
        const char* name;
        // Writes record i (at the count) with marks and commits it.
        void (*write)(CollisionResults&, int32_t);
        // Whether record i, read past the count, is as the clear leaves it.
        bool (*cleared)(const CollisionResults&, int32_t);
    };
    static const auto mark = [](ShapeContact_C& s, int32_t i) {
        s.id = 100 + i;
        s.numberOfIntersectedPoints = 3;
        for (int k = 0; k < ShapeContact_C::kMaxPoints; ++k) {
            s.myCircleUserId[k] = 7;
            s.myLineSegmentUserId[k] = 8;
        }
    };
    static const auto shapeCleared = [](const ShapeContact_C& s, int32_t i) {
        bool unset = s.numberOfIntersectedPoints == 0 && s.id == 100 + i;
        for (int k = 0; k < ShapeContact_C::kMaxPoints; ++k)
            unset = unset && s.myCircleUserId[k] == kUnsetUserId && s.myLineSegmentUserId[k] == kUnsetUserId;
        return unset;
    };
    const Kind kinds[] = {
        {"LNS_C",
         [](CollisionResults& r, int32_t i) {
             mark(r.CurrentLNS(), i);
             r.NextLNS();
         },
         [](const CollisionResults& r, int32_t i) { return shapeCleared(r.GetLNS(i), i); }},
        {"CIR_C",
         [](CollisionResults& r, int32_t i) {
             mark(r.CurrentCIR(), i);
             r.NextCIR();
         },
         [](const CollisionResults& r, int32_t i) { return shapeCleared(r.GetCIR(i), i); }},
        {"DGEO_C and its sub-records",
         [](CollisionResults& r, int32_t i) {
             DGEO_C& g = r.CurrentDGEO();
             g.id = 100 + i;
             for (int n = 0; n < 2; ++n) {
                 mark(g.CurrentLineSegment(), i);
                 g.NextLineSegment();
                 mark(g.CurrentCircle(), i);
                 g.NextCircle();
             }
             // One more of each written and dropped, past the committed sub-records.
             mark(g.CurrentLineSegment(), i);
             mark(g.CurrentCircle(), i);
             r.NextDGEO();
         },
         [](const CollisionResults& r, int32_t i) {
             const DGEO_C& g = r.GetDGEO(i);
             bool cleared =
                 g.id == 100 + i && g.GetCurrentLineSegmentsNumber() == 0 && g.GetCurrentCirclesNumber() == 0;
             // Entry 0 of each sub-record's own-shape ids; the other entries keep what was written.
             for (int32_t j = 0; j < g.GetBufferLineSegments(); ++j)
                 cleared = cleared && g.GetLineSegment(j).myLineSegmentUserId[0] == kUnsetUserId &&
                           g.GetLineSegment(j).myCircleUserId[0] == kUnsetUserId;
             for (int32_t j = 0; j < g.GetBufferCircles(); ++j)
                 cleared = cleared && g.GetCircle(j).myCircleUserId[0] == kUnsetUserId &&
                           g.GetCircle(j).myLineSegmentUserId[0] == kUnsetUserId;
             return cleared && g.GetLineSegment(0).myLineSegmentUserId[1] == 8;
         }},
        {"TMAP_C",
         [](CollisionResults& r, int32_t i) {
             TMAP_C& t = r.CurrentTMAP();
             t.id = 100 + i;
             t.AddNewEntry(TMAP_DATA());
             t.AddStaticEntry(TMAP_DATA_BASE());
             r.NextTMAP();
         },
         [](const CollisionResults& r, int32_t i) {
             const TMAP_C& t = r.GetTMAP(i);
             return t.id == 100 + i && t.GetCurrentNewIdsNumber() == 0 && t.GetCurrentStaticIdsNumber() == 0;
         }},
        {"BRECT_C (the clear leaves it)",
         [](CollisionResults& r, int32_t i) {
             r.CurrentBRECT().id = 100 + i;
             r.CurrentBRECT().rectangleIntersection = LudRect(1, 2, 3, 4);
             r.NextBRECT();
         },
         [](const CollisionResults& r, int32_t i) {
             return r.GetBRECT(i).id == 100 + i && r.GetBRECT(i).rectangleIntersection == LudRect(1, 2, 3, 4);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Read from the far end first, then in order, and with or without this frame's records.
        for (const bool farFirst : {true, false}) {
            CollisionResults r;
            for (int32_t i = 0; i < kWritten; ++i) kind.write(r, i);
            r.Clear();
            for (int32_t i = 0; i < kThisFrame; ++i) kind.write(r, i);
            for (int32_t k = 0; k < kWritten - kThisFrame; ++k) {
                const int32_t i = farFirst ? kWritten - 1 - k : kThisFrame + k;
                EXPECT_TRUE(kind.cleared(r, i)) << "record " << i << (farFirst ? ", far end first" : "");
            }
            // A record read while spare and then written at the count keeps what was written.
            kind.write(r, kThisFrame);
            EXPECT_FALSE(kind.cleared(r, kThisFrame) && std::string(kind.name).rfind("BRECT", 0) != 0);
        }
    }
}

// A record handed out again before the next clear keeps what the test wrote into it.
TEST(CollisionResultsTest, AHandedOutRecordKeepsItsWritesUntilTheClear) {
    CollisionResults r;
    r.CurrentLNS().myLineSegmentUserId[2] = 11;
    r.CurrentLNS().numberOfIntersectedPoints = 2;
    EXPECT_EQ(r.CurrentLNS().myLineSegmentUserId[2], 11);
    r.NextLNS();
    EXPECT_EQ(r.GetLNS(0).numberOfIntersectedPoints, 2);
    DGEO_C& g = r.CurrentDGEO();
    g.CurrentCircle().myCircleUserId[0] = 12;
    g.NextCircle();
    EXPECT_EQ(r.CurrentDGEO().GetCurrentCirclesNumber(), 1);
    r.NextDGEO();
    EXPECT_EQ(r.GetDGEO(0).GetCircle(0).myCircleUserId[0], 12);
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
    ASSERT_EQ(r.GetLNS(1).myLineSegmentUserId[1], 77);
    // Until the clear, a hand-out at the count leaves the records read back as they are.
    r.CurrentLNS();
    r.CurrentDGEO();
    EXPECT_EQ(r.GetLNS(1).myLineSegmentUserId[1], 77);
    EXPECT_EQ(r.GetDGEO(0).GetCurrentCirclesNumber(), 1);
    r.Clear();
    EXPECT_FALSE(r.HasRecords());
    r.NextLNS();
    EXPECT_EQ(r.CurrentLNS().myLineSegmentUserId[1], kUnsetUserId);
    EXPECT_EQ(r.CurrentLNS().numberOfIntersectedPoints, 0);
    EXPECT_EQ(r.CurrentDGEO().GetCurrentCirclesNumber(), 0);
    EXPECT_EQ(r.CurrentTMAP().GetCurrentNewIdsNumber(), 0u);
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
    EXPECT_EQ(back.GetLNSCount(), 2);
    EXPECT_EQ(back.GetLNS(1).id, 3537);
    EXPECT_EQ(back.GetLNS(1).contactPosition, Math::Point2D(1.5f, -1.0f));
    EXPECT_EQ(back.GetLNS(1).contactPoint[1], Math::Point2D(4, 1));
    EXPECT_EQ(back.GetLNS(1).myLineSegmentUserId[1], 77);
    EXPECT_EQ(back.GetLNS(0).owner, nullptr);
    EXPECT_EQ(back.GetLNS(1).owner, nullptr);
    EXPECT_EQ(back.GetDGEO(0).GetCurrentCirclesNumber(), 1);
    EXPECT_EQ(back.GetDGEO(0).GetCircle(0).userId, 8u);
    EXPECT_EQ(back.GetTMAP(0).GetNewEntry(0).zAngle, 90.0f);
    EXPECT_EQ(back.GetTMAP(0).GetStaticEntry(0).cellY, 6);
    EXPECT_EQ(back.GetBRECT(0).rectangleIntersection, LudRect(1, 2, 3, 4));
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
        EXPECT_EQ(target.GetCIRCount(), 1);
        EXPECT_EQ(target.GetLNSCount(), 0);
        EXPECT_EQ(target.GetBRECTBuffer(), 5);
    }
}

}  // namespace
}  // namespace Collision2D
