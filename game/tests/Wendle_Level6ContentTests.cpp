// Level6's own content checks: what only Level6 has. What it states alike with the other levels (its frame,
// its builders, the counts, orders, places, looks and bodies of both layers' objects, its particle systems,
// its start values and the names they speak of) is its row of the table of levels, checked in
// Wendle_LevelsContentTests.cpp.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/Wendle_Archetypes.h"
#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

const LevelPlan& WendleTesting::LevelUnderTest() { return GameLevels()[8]; }

namespace {

using namespace WendleTesting;

// ---- layer1

// Levers move objects relative to the start position an ObjectClass records: every member of a target
// group is one, every other object of the same archetypes is not.
TEST(Level6Content, TheLeversTargetsAreObjectClasses) {
    for (const ObjectRow& row : Rows(kLayer1)) {
        const std::string name = row.name;
        const bool target = name == "VerticalPlatform1" || name == "VerticalPlatform2" || name == "BlockWall1" ||
                            name == "LargePlatform1" || name == "LargePlatform2";
        if (target || name == "BlockWall" || name == "VerticalPlatform" || name == "LargePlatform") {
            EXPECT_STREQ(row.className, target ? "ObjectClass" : "Ludora::Sprite") << row.builder;
        }
    }
}

TEST(Level6Content, Layer1FlipsAndFrames) {
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipH; }),
              Join({{2}, Span(20, 21), Span(23, 45), {47}, Span(62, 64), {66, 68, 70}, Span(79, 84), Span(90, 92),
                    Span(113, 132), Span(138, 144), Span(207, 232), Span(239, 240), Span(245, 246), {253},
                    Span(305, 307), {310}, Span(312, 314), Span(368, 369)}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV; }),
              Join({{254, 260}, Span(265, 272), Span(274, 275), Span(281, 297), Span(350, 355)}));
    for (const ObjectRow& row : Rows(kLayer1)) {
        EXPECT_FALSE(row.flipH && row.flipV) << row.builder;
        if (row.flipV) { EXPECT_EQ(row.typeId, 96) << row.builder << ": only floor spikes hang upside down"; }
    }
    // Frame 1 of the vertical blocks: "VerticalPlatform1", the x 3955 column, the x 5346 side of the shaft.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.startFrame != 0; }),
              (std::vector<size_t>{12, 13, 14, 48, 49, 52, 53, 58, 60, 61, 71, 72, 75, 76, 78, 87, 89, 206}));
    for (const ObjectRow& row : Rows(kLayer1)) {
        if (row.startFrame != 0) { EXPECT_EQ(row.startFrame, 1u) << row.builder; }
        if (Named(row, "VerticalPlatform")) {
            EXPECT_EQ(row.startFrame, (row.x == 3955.0f || row.x == 5346.0f) ? 1u : 0u) << row.builder;
        }
    }
}

// The wall-hang shaft: two columns 198 apart whose frames turn their grip faces towards each other.
TEST(Level6Content, Layer1WallHangShaft) {
    std::map<float, std::vector<float>> columns;
    for (const ObjectRow& row : RowsBetween(kLayer1, 71, 92))
        if (Named(row, "VerticalPlatform")) columns[row.x].push_back(row.y);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[5148.0f], (std::vector<float>{42, 107, 181, 255, 320, 394}));
    EXPECT_EQ(columns[5346.0f], (std::vector<float>{-155, -81, -7, 60, 134, 208, 282}));
    // The column at x 5148 is continued by three walls at x 5149.
    EXPECT_EQ(Names(RowsBetween(kLayer1, 90, 92)), (Counts{{"BlockWall", 3}}));
    for (const ObjectRow& row : RowsBetween(kLayer1, 90, 92)) EXPECT_EQ(row.x, 5149.0f);
}

TEST(Level6Content, Layer1ClosingSpikePairs) {
    const float distances[] = {172.0f, 118.0f, 119.5f, 129.0f};
    for (int pair = 1; pair <= 4; ++pair) {
        const std::string left = "ProxySpikesL" + std::to_string(pair), right = "ProxySpikesR" + std::to_string(pair);
        const auto l = PositionsWhere(kLayer1, [&](const ObjectRow& r) { return left == r.name; });
        const auto r = PositionsWhere(kLayer1, [&](const ObjectRow& o) { return right == o.name; });
        ASSERT_EQ(l.size(), 1u);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0], l[0] + 1) << "each left half is added just before its right half";
        const ObjectRow& a = At(kLayer1, l[0]);
        const ObjectRow& b = At(kLayer1, r[0]);
        EXPECT_STREQ(a.className, "ProximitySpikesLeft");
        EXPECT_STREQ(b.className, "ProximitySpikesRight");
        EXPECT_FALSE(a.flipH);
        EXPECT_TRUE(b.flipH);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ((b.x - a.x) / 2.0f - 17.0f, distances[pair - 1]) << left;
    }
}

// Three objects on one spot, each built: the plain platform and the two that "SwitchG1" slides away.
TEST(Level6Content, ThreePlatformsOnOneSpot) {
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.x == -474.0f && r.y == -536.0f; }),
              (std::vector<size_t>{304, 308, 335}));
}

// The shoes hold their full sets of animations, the player its twelve, the shoe puff seventeen frames.
TEST(Level6Content, ArchetypesOfTheShoesThePlayerAndThePuff) {
    const std::pair<int32_t, size_t> shoes[] = {{63, 9}, {64, 9}, {65, 8}, {66, 8}, {62, 9}};
    for (const auto& [type, animations] : shoes) EXPECT_EQ(GetArchetype(type).animations.size(), animations) << type;
    EXPECT_EQ(GetArchetype(38).animations.size(), 12u);
    EXPECT_EQ(GetArchetype(59).animations[0].frames, 17u);
}

}  // namespace
