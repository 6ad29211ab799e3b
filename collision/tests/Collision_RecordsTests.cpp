#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "collision/Collision_Records.h"
#include "collision/tests/Collision_TestForms.h"
#include "collision/tests/Collision_TestObjects.h"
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

// What a refused form is loaded into and must leave as it was: a container that differs from the
// stored ones in every field, each kind's buffer and count among them.
CollisionResults Loaded() {
    Testing::Values values(Testing::kTargetSeed);
    return Testing::FurnishedResults(values);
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
    const std::vector<uint8_t> bytes = CoreTesting::BytesOf(file);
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
        CollisionResults target = Loaded();
        const Testing::LoadOutcome outcome = Testing::LoadForm(target, c.bytes);
        EXPECT_TRUE(outcome.failed);
        EXPECT_TRUE(outcome.targetKept);
    }
}

// ---- Limits of the stored forms: each bound taken at the limit and refused just past it, by its own
// check (the load stops right after the field that check reads).

using Testing::FormWriter;
using Testing::LoadForm;
using Testing::LoadOutcome;

// The bounds as the stored forms have them, written out: a bound moved in the code changes which
// forms load, and fails here.
constexpr int32_t kLargestBuffer = 1024;
constexpr int32_t kLargestSubBuffer = 256;
constexpr int32_t kLargestStep = 1024;
constexpr int32_t kMostPoints = 4;

// The kinds of the container in the order they are stored.
struct StoredKind {
    const char* name;
    int32_t (CollisionResults::*buffer)() const;
    int32_t (CollisionResults::*count)() const;
    // Bytes of the record as a default one stores itself: the least a record of the kind takes.
    int64_t recordSize;
    void (*records)(FormWriter&, int64_t);
};
const StoredKind kStoredKinds[] = {
    {"BRECT_C", &CollisionResults::GetBRECTBuffer, &CollisionResults::GetBRECTCount, BRECT_C::kStoredSize,
     [](FormWriter& w, int64_t n) { w.Records<BRECT_C>(n); }},
    {"DGEO_C", &CollisionResults::GetDGEOBuffer, &CollisionResults::GetDGEOCount, DGEO_C::kMinStoredSize,
     [](FormWriter& w, int64_t n) { w.Records<DGEO_C>(n); }},
    {"CIR_C", &CollisionResults::GetCIRBuffer, &CollisionResults::GetCIRCount, CIR_C::kStoredSize,
     [](FormWriter& w, int64_t n) { w.Records<CIR_C>(n); }},
    {"LNS_C", &CollisionResults::GetLNSBuffer, &CollisionResults::GetLNSCount, LNS_C::kStoredSize,
     [](FormWriter& w, int64_t n) { w.Records<LNS_C>(n); }},
    {"TMAP_C", &CollisionResults::GetTMAPBuffer, &CollisionResults::GetTMAPCount, TMAP_C::kMinStoredSize,
     [](FormWriter& w, int64_t n) { w.Records<TMAP_C>(n); }},
};
constexpr int kKinds = 5;

struct ResultsForm {
    std::vector<uint8_t> bytes;
    // Just past each kind's count, and past the growth step.
    int64_t afterCount[kKinds];
    int64_t afterStep;
};

// Every kind with buffer 5 and no record, but the one given; each kind's count of default records
// (none for a negative count).
ResultsForm StoredResults(int kind, int32_t buffer, int32_t count, int32_t step = 5) {
    FormWriter w;
    ResultsForm form{};
    for (int k = 0; k < kKinds; ++k) {
        const int32_t b = k == kind ? buffer : 5, c = k == kind ? count : 0;
        w.Value(b).Value(c);
        form.afterCount[k] = w.Offset();
        kStoredKinds[k].records(w, std::max(c, 0));
    }
    w.Value(step);
    form.afterStep = w.Offset();
    w.Value(int32_t{20});
    form.bytes = w.Bytes();
    return form;
}


TEST(CollisionResultsLimits, EachKindsBufferAndCountAreTakenToTheirBoundsAndRefusedJustPast) {
    const struct {
        const char* what;
        int32_t buffer, count;
        bool accepted;
    } cases[] = {
        {"a buffer at the largest stored", kLargestBuffer, 0, true},
        {"a buffer just past the largest", kLargestBuffer + 1, 0, false},
        {"a buffer of one", 1, 0, true},
        {"a buffer of none", 0, 0, false},
        {"a count one below its buffer", 7, 6, true},
        {"a count at its buffer", 7, 7, false},
        {"a full buffer at the largest", kLargestBuffer, kLargestBuffer - 1, true},
        {"no record", 7, 0, true},
        {"a count below none", 7, -1, false},
    };
    for (int k = 0; k < kKinds; ++k) {
        const StoredKind& kind = kStoredKinds[k];
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.name << ": " << c.what);
            const ResultsForm form = StoredResults(k, c.buffer, c.count);
            CollisionResults r = Loaded();
            const LoadOutcome outcome = LoadForm(r, form.bytes);
            if (c.accepted) {
                ASSERT_FALSE(outcome.failed);
                EXPECT_EQ(outcome.stoppedAt, outcome.size);
                EXPECT_EQ((r.*kind.buffer)(), c.buffer);
                EXPECT_EQ((r.*kind.count)(), c.count);
            } else {
                EXPECT_TRUE(outcome.failed);
                EXPECT_EQ(outcome.stoppedAt, form.afterCount[k]) << "refused where the count is read";
                EXPECT_TRUE(outcome.targetKept);
            }
        }
    }
}

// A count whose records the rest of the stream cannot hold is refused where it is read, before a
// buffer is made or a record read; one whose records are there is taken, and the load fails only
// where the stream ends.
TEST(CollisionResultsLimits, ACountWhoseRecordsTheStreamCannotHoldIsRefusedAtTheCount) {
    constexpr int32_t kCount = 3;
    for (int k = 0; k < kKinds; ++k) {
        const StoredKind& kind = kStoredKinds[k];
        const ResultsForm form = StoredResults(k, 5, kCount);
        const int64_t recordsEnd = form.afterCount[k] + kCount * kind.recordSize;
        for (const int64_t cut : {recordsEnd, recordsEnd - 1}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", the stream cut " << recordsEnd - cut
                                            << " byte(s) before the records' end");
            const std::vector<uint8_t> bytes(form.bytes.begin(), form.bytes.begin() + cut);
            CollisionResults r = Loaded();
            const LoadOutcome outcome = LoadForm(r, bytes);
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.stoppedAt, cut == recordsEnd ? recordsEnd : form.afterCount[k]);
            EXPECT_TRUE(outcome.targetKept);
        }
    }
}

TEST(CollisionResultsLimits, TheGrowthStepIsTakenToItsBoundsAndRefusedJustPast) {
    const struct {
        int32_t step;
        bool accepted;
    } cases[] = {{kLargestStep, true}, {kLargestStep + 1, false}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const ResultsForm form = StoredResults(0, 5, 0, c.step);
        CollisionResults r = Loaded();
        const LoadOutcome outcome = LoadForm(r, form.bytes);
        EXPECT_EQ(outcome.failed, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(r.GetDeltaBuffer(), c.step);
        } else {
            EXPECT_EQ(outcome.stoppedAt, form.afterStep);
            EXPECT_TRUE(outcome.targetKept);
        }
    }
}

// A record that differs from the forms the tests write (of default records) in every field.
template <class Record>
Record TargetOf() {
    Testing::Values values(Testing::kTargetSeed);
    Record record;
    Testing::Furnish(record, values);
    return record;
}

// A geometry record: its base, each sub-list's buffer, count and sub-records, the growth step.
struct GeometryForm {
    int32_t segmentBuffer = 5, segmentCount = 0, circleBuffer = 5, circleCount = 0, step = 5;
};
struct GeometryBytes {
    std::vector<uint8_t> bytes;
    int64_t afterSegmentCount, segmentsEnd, afterCircleCount, circlesEnd, afterStep;
};
GeometryBytes StoredGeometry(const GeometryForm& f) {
    FormWriter w;
    GeometryBytes out{};
    w.Records<COLLISION_C>(1).Value(f.segmentBuffer).Value(f.segmentCount);
    out.afterSegmentCount = w.Offset();
    w.Records<LNS_C>(std::max(f.segmentCount, 0));
    out.segmentsEnd = w.Offset();
    w.Value(f.circleBuffer).Value(f.circleCount);
    out.afterCircleCount = w.Offset();
    w.Records<CIR_C>(std::max(f.circleCount, 0));
    out.circlesEnd = w.Offset();
    w.Value(f.step);
    out.afterStep = w.Offset();
    out.bytes = w.Bytes();
    return out;
}

TEST(CollisionResultsLimits, AGeometryRecordsSubListsAndStepAreTakenToTheirBoundsAndRefusedJustPast) {
    // Loads the form: whole when accepted, else stopping at the offset the field picks.
    const auto check = [](const GeometryForm& f, int64_t GeometryBytes::*refusedAt) {
        const GeometryBytes form = StoredGeometry(f);
        DGEO_C g = TargetOf<DGEO_C>();
        const LoadOutcome outcome = LoadForm(g, form.bytes);
        if (!refusedAt) {
            ASSERT_FALSE(outcome.failed);
            EXPECT_EQ(outcome.stoppedAt, outcome.size);
            EXPECT_EQ(g.GetBufferLineSegments(), f.segmentBuffer);
            EXPECT_EQ(g.GetCurrentLineSegmentsNumber(), f.segmentCount);
            EXPECT_EQ(g.GetBufferCircles(), f.circleBuffer);
            EXPECT_EQ(g.GetCurrentCirclesNumber(), f.circleCount);
            EXPECT_EQ(g.GetDeltaBuffer(), f.step);
            return;
        }
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.stoppedAt, form.*refusedAt);
        EXPECT_TRUE(outcome.targetKept);
    };
    constexpr int32_t kMax = kLargestSubBuffer;
    const struct {
        const char* what;
        int32_t buffer, count;
        bool accepted;
    } listCases[] = {
        {"a buffer at the largest", kMax, 0, true}, {"a buffer just past the largest", kMax + 1, 0, false},
        {"a buffer of one", 1, 0, true},            {"a buffer of none", 0, 0, false},
        {"a count one below its buffer", 5, 4, true}, {"a count at its buffer", 5, 5, false},
        {"a count below none", 5, -1, false},
    };
    const struct {
        const char* name;
        int32_t GeometryForm::*buffer;
        int32_t GeometryForm::*count;
        int64_t GeometryBytes::*refusedAt;
    } lists[] = {
        {"segments", &GeometryForm::segmentBuffer, &GeometryForm::segmentCount, &GeometryBytes::afterSegmentCount},
        {"circles", &GeometryForm::circleBuffer, &GeometryForm::circleCount, &GeometryBytes::afterCircleCount},
    };
    for (const auto& list : lists) {
        for (const auto& c : listCases) {
            SCOPED_TRACE(testing::Message() << list.name << ": " << c.what);
            GeometryForm f;
            f.*list.buffer = c.buffer;
            f.*list.count = c.count;
            check(f, c.accepted ? nullptr : list.refusedAt);
        }
    }
    const struct {
        int32_t step;
        bool accepted;
    } steps[] = {{kLargestStep, true}, {kLargestStep + 1, false}, {1, true}, {0, false}};
    for (const auto& c : steps) {
        SCOPED_TRACE(testing::Message() << "a step of " << c.step);
        check(GeometryForm{.step = c.step}, c.accepted ? nullptr : &GeometryBytes::afterStep);
    }
    // Sub-records the stream holds to their last byte are read (the load fails at the field after
    // them); one byte short, the count is refused where it is read.
    for (const bool circles : {false, true}) {
        for (const bool exact : {true, false}) {
            SCOPED_TRACE(testing::Message() << (circles ? "circles" : "segments")
                                            << (exact ? " held exactly" : " one byte short"));
            GeometryBytes form = StoredGeometry(circles ? GeometryForm{.circleCount = 2} : GeometryForm{.segmentCount = 2});
            const int64_t end = circles ? form.circlesEnd : form.segmentsEnd;
            form.bytes.resize(static_cast<size_t>(exact ? end : end - 1));
            DGEO_C g = TargetOf<DGEO_C>();
            const LoadOutcome outcome = LoadForm(g, form.bytes);
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.stoppedAt, exact ? end : circles ? form.afterCircleCount : form.afterSegmentCount);
            EXPECT_TRUE(outcome.targetKept);
        }
    }
}

// A tile-map record: its base, the step, both counts and both buffers, then the entries.
struct TileMapForm {
    uint32_t step = 5, newCount = 0, staticCount = 0, newBuffer = 20, staticBuffer = 20;
    // Bytes dropped from the end of the entries.
    int64_t cut = 0;
};
std::vector<uint8_t> StoredTileMap(const TileMapForm& f) {
    FormWriter w;
    w.Records<COLLISION_C>(1).Value(f.step).Value(f.newCount).Value(f.staticCount).Value(f.newBuffer).Value(
        f.staticBuffer);
    w.Records<TMAP_DATA>(f.newCount).Records<TMAP_DATA_BASE>(f.staticCount);
    std::vector<uint8_t> bytes = w.Bytes();
    bytes.resize(bytes.size() - static_cast<size_t>(f.cut));
    return bytes;
}

TEST(CollisionResultsLimits, ATileMapRecordsListsAndStepAreTakenToTheirBoundsAndRefusedJustPast) {
    constexpr auto kMax = static_cast<uint32_t>(kLargestBuffer);
    constexpr auto kStep = static_cast<uint32_t>(kLargestStep);
    // Every field is read before any is checked: a refusal stops just past the last buffer.
    constexpr int64_t kHead = TMAP_C::kMinStoredSize;
    struct Case {
        std::string what;
        TileMapForm form;
        bool accepted;
    };
    std::vector<Case> cases;
    const auto add = [&cases](std::string what, const TileMapForm& form, bool accepted) {
        cases.push_back({std::move(what), form, accepted});
    };
    add("a step at the largest", {.step = kStep}, true);
    add("a step just past the largest", {.step = kStep + 1}, false);
    add("a step of one", {.step = 1}, true);
    add("a step of none", {.step = 0}, false);
    // The same bounds for either list of cells.
    const struct {
        const char* what;
        uint32_t buffer, count;
        bool accepted;
    } listCases[] = {
        {"a buffer at the largest", kMax, 0, true},   {"a buffer just past the largest", kMax + 1, 0, false},
        {"a buffer of one", 1, 0, true},              {"a buffer of none", 0, 0, false},
        {"a count one below its buffer", 4, 3, true}, {"a count at its buffer", 4, 4, false},
    };
    const struct {
        const char* name;
        uint32_t TileMapForm::*buffer;
        uint32_t TileMapForm::*count;
    } lists[] = {{"entered cells: ", &TileMapForm::newBuffer, &TileMapForm::newCount},
                 {"touched cells: ", &TileMapForm::staticBuffer, &TileMapForm::staticCount}};
    for (const auto& list : lists) {
        for (const auto& c : listCases) {
            TileMapForm form;
            form.*list.buffer = c.buffer;
            form.*list.count = c.count;
            add(std::string(list.name) + c.what, form, c.accepted);
        }
    }
    add("both lists' entries held exactly", {.newCount = 2, .staticCount = 3}, true);
    add("the entries one byte short", {.newCount = 2, .staticCount = 3, .cut = 1}, false);
    add("the entered cells' entries one byte short", {.newCount = 2, .cut = 1}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TileMapForm& form = c.form;
        TMAP_C t = TargetOf<TMAP_C>();
        const LoadOutcome outcome = LoadForm(t, StoredTileMap(form));
        if (c.accepted) {
            ASSERT_FALSE(outcome.failed);
            EXPECT_EQ(outcome.stoppedAt, outcome.size);
            EXPECT_EQ(t.GetDeltaBuffer(), form.step);
            EXPECT_EQ(t.GetBufferNewIds(), form.newBuffer);
            EXPECT_EQ(t.GetBufferStaticIds(), form.staticBuffer);
            EXPECT_EQ(t.GetCurrentNewIdsNumber(), form.newCount);
            EXPECT_EQ(t.GetCurrentStaticIdsNumber(), form.staticCount);
        } else {
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.stoppedAt, kHead);
            EXPECT_TRUE(outcome.targetKept);
        }
    }
}

// Readers index a contact's points by its count: 0 to 4 are taken, and past either end the count is
// refused where it is read.
TEST(CollisionResultsLimits, AContactsPointCountIsTakenFromNoneToFourAndRefusedPastEither) {
    const struct {
        int32_t points;
        bool accepted;
    } cases[] = {{kMostPoints, true}, {kMostPoints + 1, false}, {0, true}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        CIR_C stored;
        stored.numberOfIntersectedPoints = c.points;
        Core::MemoryFile file;
        stored.Save(file);
        CIR_C read = TargetOf<CIR_C>();
        const int32_t points = read.numberOfIntersectedPoints;
        const LoadOutcome outcome = LoadForm(read, CoreTesting::BytesOf(file));
        EXPECT_EQ(outcome.failed, !c.accepted);
        EXPECT_EQ(read.numberOfIntersectedPoints, c.accepted ? c.points : points);
        if (!c.accepted) {
            EXPECT_EQ(outcome.stoppedAt, CIR_C::kStoredSize - 4) << "refused where the count is read";
            EXPECT_TRUE(outcome.targetKept);
        }
    }
}

}  // namespace
}  // namespace Collision2D
