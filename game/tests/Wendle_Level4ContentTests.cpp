// Level4's own content checks: what only Level4 has. What it states alike with the other levels (its frame,
// its builders, the counts, orders, places, looks and bodies of both layers' objects, its particle systems,
// its start values and the names they speak of) is its row of the table of levels, checked in
// Wendle_LevelsContentTests.cpp.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

const LevelPlan& WendleTesting::LevelUnderTest() { return GameLevels()[6]; }

namespace {

using namespace WendleTesting;

// ---- layer1

// Platforms, spikes and springs interleave from 330 to 471; where the lever's platforms and the springs stand.
TEST(Level4Content, TheClosingStretchsPlatformsSpikesAndSprings) {
    EXPECT_EQ(TypeIds(RowsBetween(kLayer1, 330, 471)),
              (Counts{{"45", 80}, {"39", 6}, {"96", 33}, {"95", 21}, {"89", 2}}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "LargePlatform1"; }),
              (std::vector<size_t>{341, 342, 343}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "LargePlatform2"; }),
              (std::vector<size_t>{471}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.typeId == 89; }),
              (std::vector<size_t>{332, 333}));
}

// Mass 1: the player, "TempPlatform" and the fifteen "TempPlatform1".
TEST(Level4Content, OnlyThePlayerAndTheCrumblingPlatformsHaveMass) {
    const std::vector<size_t> heavy = PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.mass != 0.0f; });
    EXPECT_EQ(heavy.size(), 17u);
    for (size_t p : heavy)
        EXPECT_TRUE(std::string(At(kLayer1, p).name).starts_with("TempPlatform") || p == 6) << At(kLayer1, p).name;
}

TEST(Level4Content, Layer1FlipsAndFrames) {
    // Platforms' frames in the closing stretch: 79 on frame 0, 2 on 1, 4 on 2, 1 on 3.
    Counts frames;
    for (const ObjectRow& row : RowsBetween(kLayer1, 330, 471))
        if (row.typeId == 45 || row.typeId == 39) ++frames[std::to_string(row.startFrame)];
    EXPECT_EQ(frames, (Counts{{"0", 79}, {"1", 2}, {"2", 4}, {"3", 1}}));
    // Spikes: every "Spikes" and "Spikes1" upside down but one; the wall spikes' mirrored ones.
    for (const ObjectRow& row : RowsBetween(kLayer1, 330, 471)) {
        const std::string name = row.name;
        const size_t position = static_cast<size_t>(&row - Rows(kLayer1).data()) + 1;
        if (name == "Spikes" || name == "Spikes1") {
            EXPECT_EQ(row.flipV, position != 406) << position;
            EXPECT_FALSE(row.flipH) << position;
        } else if (row.typeId == 95) {
            EXPECT_EQ(row.flipH, name != "VSpikes" || position == 382) << position;
            EXPECT_FALSE(row.flipV) << position;
        } else {
            EXPECT_FALSE(row.flipH || row.flipV) << position;
        }
    }
    // Nothing but spikes upside down; the mirrored objects, run by run.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV && r.typeId != 96; }),
              std::vector<size_t>{});
    const std::vector<size_t> mirrored = {
        2,   9,   15,  16,  17,  18,  22,  23,                                      // 1-23
        24,  25,  26,  27,  42,  43,  44,                                           // 24-55
        95,  98,  99,  102, 103, 104, 108, 114, 115, 116,                           // 87-116
        117, 121, 122, 123, 130, 131, 132,                                          // 117-137
        143,                                                                        // 138-158
        165, 177, 178, 179, 183, 184, 185,                                          // 159-187
        188, 192,                                                                   // 188-216
        227, 228, 229, 230, 231, 232, 233, 234, 235, 243, 244, 245,                 // 217-245
        274,                                                                        // 246-274
        275, 276, 277, 292, 293, 300, 301, 302,                                     // 275-302
        306, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319, 320, 321, 322,       // 303-329
        382, 440, 441, 450, 451, 458, 459, 460, 461, 463, 464,                      // 330-471
    };
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipH; }), mirrored);
    // The pairs of closing spikes: each left half before its right half, only the right mirrored.
    for (const char* pair : {"1", "2", "3"}) {
        const std::string left = std::string("ProxySpikesL") + pair, right = std::string("ProxySpikesR") + pair;
        size_t l = 0, r = 0;
        for (size_t i = 0; i < Rows(kLayer1).size(); ++i) {
            if (left == Rows(kLayer1)[i].name) l = i + 1;
            if (right == Rows(kLayer1)[i].name) r = i + 1;
        }
        EXPECT_LT(l, r) << pair;
        EXPECT_FALSE(At(kLayer1, l).flipH);
        EXPECT_TRUE(At(kLayer1, r).flipH);
        EXPECT_EQ(At(kLayer1, l).y, At(kLayer1, r).y);
    }
}

}  // namespace
