// Level7's own content checks: what only Level7 has. What it states alike with the other levels (its frame,
// its builders, the counts, orders, places, looks and bodies of both layers' objects, its particle systems,
// its start values and the names they speak of) is its row of the table of levels, checked in
// Wendle_LevelsContentTests.cpp; here stand the values its level class applies besides (the shared tables,
// the re-layering pass and the wall column).
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/levels/Wendle_Archetypes.h"
#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/levels/Wendle_LevelValues_Level7.h"
#include "game/tests/Wendle_LevelContentTesting.h"

const LevelPlan& WendleTesting::LevelUnderTest() { return GameLevels()[9]; }

namespace {

using namespace WendleTesting;

// ---- Heads-up-display layer

// The type ids of the portrait, the icons, the score labels, the card and the stamina bars, and those of
// the card's labels, the empty bars and the pause, options and help screens.
TEST(Level7Content, HudTypeIdsOfItsTwoRuns) {
    EXPECT_EQ(TypeIds(RowsBetween(kHud, 16, 37)),
              (Counts{{"8", 1},  {"9", 1},  {"10", 1}, {"11", 1}, {"12", 1}, {"13", 1}, {"14", 1}, {"15", 1},
                      {"16", 1}, {"17", 1}, {"18", 1}, {"19", 1}, {"20", 1}, {"67", 1}, {"68", 1}, {"69", 1},
                      {"70", 1}, {"71", 2}, {"72", 1}, {"73", 1}, {"74", 1}}));
    EXPECT_EQ(TypeIds(RowsBetween(kHud, 38, 66)),
              (Counts{{"24", 5}, {"25", 1}, {"26", 1}, {"29", 1}, {"30", 1}, {"31", 2}, {"32", 1}, {"33", 1},
                      {"34", 1}, {"35", 2}, {"36", 1}, {"69", 2}, {"70", 2}, {"75", 1}, {"76", 1}, {"77", 1},
                      {"78", 1}, {"79", 1}, {"80", 1}, {"81", 1}, {"82", 1}}));
}

// ---- layer1

// The classes each of the layer's first four stretches builds, and how many of its objects have no
// body.
TEST(Level7Content, EachOfTheFirstFourStretchesBuildsItsClasses) {
    struct Stretch {
        size_t first, last;
        Counts classes;
        size_t withoutBody;
    };
    const Stretch stretches[] = {
        {1, 152, {{"Ludora::Sprite", 103}, {"Crate", 31}, {"ObjectClass", 6}, {"Star", 5}, {"TempPlatform", 2},
                  {"HMP", 2}, {"PlayerClass", 1}, {"Portal", 1}, {"Checkpoint", 1}}, 3},
        {153, 316, {{"Ludora::Sprite", 130}, {"Star", 27}, {"Checkpoint", 5}, {"Crate", 1}, {"TeleportPlatform", 1}},
         5},
        {317, 481, {{"Star", 86}, {"Ludora::Sprite", 54}, {"Spike", 20}, {"Crate", 2}, {"PressSwitch", 1},
                    {"Gates", 1}, {"Checkpoint", 1}}, 1},
        {482, 645, {{"Spike", 83}, {"Ludora::Sprite", 81}}, 0},
    };
    for (const Stretch& s : stretches) {
        const std::span<const ObjectRow> rows = RowsBetween(kLayer1, s.first, s.last);
        EXPECT_EQ(Classes(rows), s.classes) << s.first;
        EXPECT_EQ(static_cast<size_t>(std::count_if(rows.begin(), rows.end(),
                                                    [](const ObjectRow& r) { return r.form != BuilderForm::A; })),
                  s.withoutBody)
            << s.first;
    }
}

// The layer's builders in creation order, as runs of one name with consecutive numbers (0: a name
// without one).
TEST(Level7Content, Layer1BuildersComeInRunsOfConsecutiveNumbers) {
    struct Builders {
        const char* name;
        int first, last;
    };
    const Builders lists[] = {
        // the first 152
        {"BG", 1, 2}, {"TempPlatform1", 0, 0}, {"Crate", 1, 1}, {"Star", 1, 1}, {"Player", 0, 0},
        {"TempPlatform", 0, 0}, {"BlockWall", 1, 1}, {"Portal", 0, 0}, {"Checkpoint", 1, 1}, {"BlockWall", 2, 2},
        {"VerticalPlatform2", 1, 3}, {"BlockWall", 3, 6}, {"VerticalPlatform", 1, 8}, {"BlockWall", 7, 13},
        {"Star", 2, 5}, {"HMP1", 0, 0}, {"HMP2", 0, 0}, {"VerticalPlatform", 9, 14}, {"VerticalPlatform2", 4, 6},
        {"BlockWall", 14, 20}, {"VerticalPlatform", 15, 20}, {"Crate", 2, 13}, {"VerticalPlatform", 21, 38},
        {"BlockWall", 21, 26}, {"VerticalPlatform", 39, 40}, {"BlockWall", 27, 32}, {"Crate", 14, 16},
        {"BlockWall", 33, 38}, {"Crate", 17, 19}, {"BlockWall", 39, 42}, {"Crate", 20, 20}, {"BlockWall", 43, 57},
        {"Crate", 21, 24}, {"BlockWall", 58, 61}, {"Crate", 25, 31},
        // 153 to 316
        {"Crate", 32, 32}, {"VerticalPlatform", 41, 50}, {"Star", 6, 9}, {"VerticalPlatform", 51, 59},
        {"Star", 10, 16}, {"BlockWall", 62, 69}, {"VerticalPlatform", 60, 68}, {"BlockWall", 70, 73},
        {"VerticalPlatform", 69, 82}, {"Star", 17, 18}, {"BlockWall", 74, 93}, {"VerticalPlatform", 83, 92},
        {"BlockWall", 94, 97}, {"VerticalPlatform", 93, 96}, {"BlockWall", 98, 100}, {"VerticalPlatform", 97, 100},
        {"BlockWall", 101, 103}, {"VerticalPlatform", 101, 109}, {"BlockWall", 104, 105},
        {"TeleportPlatform1", 0, 0}, {"BlockWall", 106, 122}, {"Checkpoint", 2, 6}, {"Star", 19, 32},
        // 317 to 481
        {"Star", 33, 113}, {"PressSwitch1", 0, 0}, {"PressGate1", 0, 0}, {"BlockWall", 123, 123},
        {"VerticalPlatform", 110, 115}, {"Star", 114, 114}, {"VerticalPlatform", 116, 117}, {"Crate", 33, 34},
        {"BlockWall", 124, 124}, {"Checkpoint", 7, 7}, {"Star", 115, 116}, {"VerticalPlatform", 118, 118},
        {"BlockWall1", 1, 35}, {"VerticalPlatform", 119, 119}, {"Star", 117, 118}, {"BlockWall", 125, 127},
        {"Spikes", 1, 5}, {"LargePlatform", 1, 5}, {"Spikes", 6, 13}, {"LargePlatform", 6, 9}, {"Spikes", 14, 14},
        {"VSpikes", 1, 1},
        // 482 to 645
        {"LargePlatform", 10, 12}, {"VSpikes", 2, 7}, {"Spikes", 15, 16}, {"SmallPlatform", 1, 1},
        {"Spikes", 17, 17}, {"SmallPlatform", 2, 2}, {"Spikes", 18, 18}, {"LargePlatform", 13, 15},
        {"VSpikes", 8, 10}, {"SmallPlatform", 3, 3}, {"Spikes", 19, 19}, {"LargePlatform", 16, 16},
        {"Spikes", 20, 23}, {"SmallPlatform", 4, 7}, {"VSpikes", 11, 15}, {"Spikes", 24, 26}, {"VSpikes", 16, 18},
        {"Spikes", 27, 29}, {"SmallPlatform", 8, 9}, {"VSpikes", 19, 19}, {"SmallPlatform", 10, 10},
        {"LargePlatform", 17, 17}, {"Spikes", 30, 31}, {"LargePlatform", 18, 22}, {"SmallPlatform", 11, 11},
        {"LargePlatform", 23, 23}, {"Spikes", 32, 32}, {"SmallPlatform", 12, 12}, {"LargePlatform", 24, 24},
        {"VSpikes", 20, 20}, {"Spikes", 33, 33}, {"SmallPlatform", 13, 13}, {"LargePlatform", 25, 25},
        {"Spikes", 34, 34}, {"LargePlatform", 26, 27}, {"SmallPlatform", 14, 17}, {"Spikes", 35, 35},
        {"LargePlatform", 28, 28}, {"SmallPlatform", 18, 18}, {"LargePlatform", 29, 29}, {"Spikes", 36, 39},
        {"SmallPlatform", 19, 19}, {"Spikes", 40, 40}, {"SmallPlatform", 20, 20}, {"Spikes", 41, 43},
        {"LargePlatform", 30, 30}, {"Spikes", 44, 45}, {"LargePlatform", 31, 33}, {"SmallPlatform", 21, 21},
        {"Spikes", 46, 47}, {"LargePlatform", 34, 34}, {"Spikes", 48, 48}, {"LargePlatform", 35, 37},
        {"SmallPlatform", 22, 22}, {"LargePlatform", 38, 40}, {"Spikes", 49, 51}, {"LargePlatform", 41, 42},
        {"Spikes", 52, 59}, {"LargePlatform", 43, 43}, {"Spikes", 60, 60}, {"LargePlatform", 44, 46},
        {"Spikes", 61, 63}, {"LargePlatform", 47, 48}, {"Spikes", 64, 71}, {"LargePlatform", 49, 49},
        {"Spikes", 72, 72}, {"LargePlatform", 50, 51}, {"Spikes", 73, 73}, {"SmallPlatform", 23, 25},
        {"Spikes", 74, 75}, {"SmallPlatform", 26, 26}, {"Spikes", 76, 77}, {"LargePlatform", 52, 63},
        {"SmallPlatform", 27, 27}, {"Spikes", 78, 78},
    };
    std::vector<std::string> expected;
    for (const Builders& b : lists) {
        if (b.first == 0) {
            expected.push_back(std::string("CreateLevel7_") + b.name);
            continue;
        }
        for (int n = b.first; n <= b.last; ++n)
            expected.push_back(std::string("CreateLevel7_") + b.name + "_" + std::to_string(n));
    }
    ASSERT_EQ(expected.size(), 645u);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Rows(kLayer1)[i].builder, expected[i]) << i + 1;
}

TEST(Level7Content, Layer1FlipsAndFrames) {
    // Mirrored left to right: the second backdrop, the walls of the course (but the first two and the
    // two near the start later), three walls at x 13057, the vertical spikes that face left.
    const std::vector<size_t> mirrored = PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipH; });
    std::vector<size_t> walls;
    for (size_t p = 1; p <= 316; ++p)
        if (Named(At(kLayer1, p), "BlockWall") && p != 8 && p != 11) walls.push_back(p);
    std::vector<size_t> expected = Join({{2}, walls, {455, 456, 457, 481}});
    for (size_t p = 482; p <= 783; ++p)
        if (At(kLayer1, p).flipH) expected.push_back(p);
    EXPECT_EQ(mirrored, expected);
    EXPECT_EQ(walls.size(), 120u);
    // Flips by stretch: the vertical spikes (7 of 19, then 3) and the spike strips (41 of 64, then 19)
    // of the late stretches, and nothing else but spikes upside down.
    auto count = [](size_t first, size_t last, bool (*test)(const ObjectRow&)) {
        const std::span<const ObjectRow> rows = RowsBetween(kLayer1, first, last);
        return std::count_if(rows.begin(), rows.end(), test);
    };
    EXPECT_EQ(count(482, 645, [](const ObjectRow& r) { return r.flipH; }), 7);
    EXPECT_EQ(count(482, 645, [](const ObjectRow& r) { return r.flipH && Named(r, "VSpikes"); }), 7);
    EXPECT_EQ(count(482, 645, [](const ObjectRow& r) { return r.flipV; }), 41);
    EXPECT_EQ(count(482, 645, [](const ObjectRow& r) { return r.flipV && Named(r, "Spikes"); }), 41);
    EXPECT_EQ(count(646, 783, [](const ObjectRow& r) { return r.flipH; }), 3);
    EXPECT_EQ(count(646, 783, [](const ObjectRow& r) { return r.flipV; }), 19);
    EXPECT_EQ(count(1, 803, [](const ObjectRow& r) { return r.flipH && r.flipV; }), 0);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV && r.typeId != 96; }),
              std::vector<size_t>{});
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV && &r <= &At(kLayer1, 481); }),
              (std::vector<size_t>{461, 462, 480}));
    // Frames: crates 0 to 5 but none on 2 except the two of the last checkpoint's stretch, vertical
    // platforms 0 or 1, the cake's sign its second picture, everything else its first.
    Counts crateFrames, platformFrames;
    for (const ObjectRow& row : Rows(kLayer1)) {
        if (row.typeId == 40) ++crateFrames[std::to_string(row.startFrame)];
        if (row.typeId == 94) ++platformFrames[std::to_string(row.startFrame)];
    }
    EXPECT_EQ(crateFrames, (Counts{{"0", 3}, {"1", 6}, {"2", 2}, {"3", 5}, {"4", 13}, {"5", 5}}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.typeId == 40 && r.startFrame == 2; }),
              (std::vector<size_t>{410, 411}));
    EXPECT_EQ(platformFrames.size(), 2u);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) {
                  return r.startFrame != 0 && r.typeId != 40 && r.typeId != 94;
              }),
              (std::vector<size_t>{788}));
    EXPECT_EQ(At(kLayer1, 788).startFrame, 1u);
}

// The two backdrops stand 13998 apart.
TEST(Level7Content, Layer1BackdropsSpacing) {
    EXPECT_EQ(At(kLayer1, 2).x - At(kLayer1, 1).x, 13998.0f);
}

// The wall column at x -1172: five groups of seven, six plain blocks 74 apart (built top down with the
// fourth and fifth swapped) and a spike-class block 53 under the lowest; the spikes 18 to its right.
TEST(Level7Content, Layer1WallColumn) {
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return Named(r, "BlockWall1"); }), Span(417, 451));
    const float lowest[] = {-798, -307, 185, 679, 1171};
    for (size_t g = 0; g < 5; ++g) {
        const size_t first = 417 + 7 * g;
        const float top = lowest[g] + 5 * 74;
        const float order[] = {top, top - 74, top - 148, top - 296, top - 222, top - 370};
        for (size_t i = 0; i < 6; ++i) {
            const ObjectRow& row = At(kLayer1, first + i);
            EXPECT_STREQ(row.className, "Ludora::Sprite") << row.builder;
            EXPECT_EQ(row.y, order[i]) << row.builder;
        }
        const ObjectRow& spike = At(kLayer1, first + 6);
        EXPECT_STREQ(spike.className, "Spike") << spike.builder;
        EXPECT_EQ(spike.y, lowest[g] - 53) << spike.builder;
    }
    for (const ObjectRow& row : RowsBetween(kLayer1, 417, 451)) {
        EXPECT_EQ(row.x, -1172.0f) << row.builder;
        EXPECT_EQ(row.typeId, 42) << row.builder;
        EXPECT_FALSE(row.flipH || row.flipV) << row.builder;
    }
    const std::vector<size_t> spikes = PositionsWhere(kLayer1, [](const ObjectRow& r) { return Named(r, "VSpikes1"); });
    ASSERT_EQ(spikes.size(), 40u);
    EXPECT_EQ(spikes, Join({Span(706, 713), Span(721, 728), Span(736, 743), Span(751, 758), Span(766, 773)}));
    for (size_t p : spikes) {
        EXPECT_EQ(At(kLayer1, p).x, -1154.0f) << p;
        EXPECT_STREQ(At(kLayer1, p).className, "Spike") << p;
        EXPECT_FALSE(At(kLayer1, p).flipH) << p;
    }
}

// The start area's props and the five shoes, with the animations their builders make.
TEST(Level7Content, Layer1StartAreaAndShoes) {
    struct Prop {
        const char* name;
        const char* className;
        int32_t typeId;
        size_t animations;
        uint32_t frames;
    };
    const Prop props[] = {
        {"Cloud", "Cloud", 61, 1, 1},
        {"ShoePoof", "Ludora::Sprite", 59, 1, 17},
        {"Cap", "Cap", 58, 1, 1},
        {"Sign1", "Ludora::Sprite", 108, 1, 2},
        {"SignCake", "Ludora::Sprite", 108, 1, 2},
        {"PressSwitchBase", "Ludora::Sprite", 92, 1, 1},
        {"RunningShoes", "ShoeClass", 66, 8, 35},
        {"JetstreamShoes", "ShoeClass", 62, 9, 36},
        {"HeavyShoes", "ShoeClass", 63, 9, 45},
        {"IceSkates", "ShoeClass", 64, 9, 31},
        {"WingedShoes", "ShoeClass", 65, 8, 35},
    };
    for (size_t i = 0; i < std::size(props); ++i) {
        const ObjectRow& row = At(kLayer1, 784 + i);
        const Prop& p = props[i];
        EXPECT_STREQ(row.name, p.name);
        EXPECT_STREQ(row.className, p.className) << p.name;
        EXPECT_EQ(row.typeId, p.typeId) << p.name;
        EXPECT_EQ(row.form, BuilderForm::B) << p.name;
        EXPECT_EQ(row.loop, i >= 6) << p.name;
        EXPECT_EQ(row.z, i >= 6 ? 0.2f : (i == 5 ? 0.1f : 0.0f)) << p.name;
        const Archetype& archetype = GetArchetype(p.typeId);
        EXPECT_EQ(archetype.animations.size(), p.animations) << p.name;
        uint32_t frames = 0;
        for (const ArchetypeAnimation& a : archetype.animations) {
            frames += a.frames;
            EXPECT_EQ(a.delay, 1.0f) << p.name;
        }
        EXPECT_EQ(frames, p.frames) << p.name;
    }
    // The shoes' animations are their stem and slot: the ice skates walk on one frame and run on 13.
    const Archetype& skates = GetArchetype(64);
    EXPECT_STREQ(skates.animations[1].name, "IceSkateWalk");
    EXPECT_EQ(skates.animations[1].frames, 1u);
    EXPECT_STREQ(skates.animations[2].image, "IceSkateRun.png");
    EXPECT_EQ(skates.animations[2].frames, 13u);
    EXPECT_STREQ(GetArchetype(63).animations[8].name, "HeavyShoeSpecial");
    EXPECT_STREQ(GetArchetype(108).animations[0].image, "Lvl7Instructions.png");
}

// The animation sets the level's tables restate, as the archetypes hold them.
TEST(Level7Content, ArchetypesOfThePlacedTypes) {
    struct Set {
        int32_t typeId;
        const char* first;
        size_t animations;
        uint32_t frames;
        float delay;
        int32_t columns, rows;
    };
    const Set sets[] = {
        {38, "Idle", 12, 72, 1.0f, 4, 3},         {39, "SmallPlatform", 1, 3, 1.0f, 2, 2},
        {40, "CRATE", 1, 6, 1.0f, 3, 2},          {42, "BlockWall", 1, 1, 1.0f, 1, 1},
        {44, "Portal", 1, 23, 0.1f, 5, 5},        {45, "LargePlatform", 1, 4, 1.0f, 2, 2},
        {71, "DaysScore", 1, 7, 1.0f, 3, 3},      {84, "MOVINGPLATFORM", 1, 1, 1.0f, 1, 1},
        {85, "PressSwitch", 1, 1, 1.0f, 1, 1},    {86, "SWITCHGATE", 1, 1, 1.0f, 1, 1},
        {87, "TeleportPlatform", 1, 1, 1.0f, 1, 1}, {88, "Checkpoint", 1, 20, 0.6f, 5, 4},
        {89, "Spring", 1, 1, 1.0f, 1, 1},         {94, "VerticalPlatform", 1, 2, 1.0f, 2, 1},
        {95, "VSpikes", 1, 1, 1.0f, 1, 1},        {96, "Spikes", 1, 1, 1.0f, 1, 1},
        {107, "BGLvl7", 1, 1, 1.0f, 1, 1},        {34, "BlackScreen", 1, 2, 1.0f, 1, 2},
        {25, "HowToPlayPage", 1, 4, 1.0f, 1, 4},  {33, "UporSpace", 1, 4, 1.0f, 2, 2},
    };
    for (const Set& s : sets) {
        const Archetype& archetype = GetArchetype(s.typeId);
        ASSERT_EQ(archetype.animations.size(), s.animations) << s.typeId;
        EXPECT_STREQ(archetype.animations[0].name, s.first) << s.typeId;
        EXPECT_EQ(archetype.animations[0].columns, s.columns) << s.typeId;
        EXPECT_EQ(archetype.animations[0].rows, s.rows) << s.typeId;
        uint32_t frames = 0;
        for (const ArchetypeAnimation& a : archetype.animations) {
            frames += a.frames;
            EXPECT_EQ(a.delay, s.delay) << s.typeId;
        }
        EXPECT_EQ(frames, s.frames) << s.typeId;
    }
}

// ---- The level class's values

// The gate is closed at its built y and raised 150 higher; the pad at (14312, -184) sends the player up
// among the blocks around the portal, y 1687 to 1909.
TEST(Level7Values, TheGatesLiftAndThePadsPlace) {
    const LevelValues::Level& v = LevelValues::kLevel7;
    ASSERT_EQ(v.gates.size(), 1u);
    const ObjectRow& gate = At(kLayer1, 399);
    EXPECT_EQ(gate.y, -483.0f);
    EXPECT_EQ(gate.y + v.gates[0].lift, -333.0f);
    const ObjectRow& pad = At(kLayer1, PositionsWhere(kLayer1, [](const ObjectRow& r) {
                                  return Named(r, "TeleportPlatform1");
                              }).at(0));
    EXPECT_EQ(pad.x, 14312.0f);
    EXPECT_EQ(pad.y, -184.0f);
}

TEST(Level7Values, TheStartSetsTheseNamesDepths) {
    const std::pair<const char*, float> expected[] = {
        {"SmallPlatform", 0.0f}, {"LargePlatform", 0.0f}, {"VerticalPlatform", -0.1f},
        {"BlockWall", -0.2f},    {"BlockWall1", 0.2f},    {"VSpikes", 0.0f},
        {"VSpikes1", 0.2f},      {"Spikes", 0.0f},        {"PressSwitchBase", 0.0f},
    };
    ASSERT_EQ(LevelValues::kLevel7ZOrders.size(), std::size(expected));
    const Counts names = Names(Rows(kLayer1));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(LevelValues::kLevel7ZOrders[i].name, expected[i].first);
        EXPECT_EQ(LevelValues::kLevel7ZOrders[i].zOrder, expected[i].second) << expected[i].first;
        EXPECT_TRUE(names.count(expected[i].first)) << expected[i].first << " is placed";
    }
}

// The wall column's step for one spike: the catch-up step far behind the player, else the first
// threshold the player's x is above.
float WallStepFor(const LevelValues::WallColumn& wall, float spikeX, float playerX) {
    if (spikeX - playerX < -wall.catchUpDistance) return wall.catchUpStep;
    for (const LevelValues::WallStep& step : wall.steps)
        if (playerX > step.playerXAbove) return step.step;
    return wall.fallbackStep;
}

TEST(Level7Values, TheWallColumn) {
    const LevelValues::WallColumn& wall = LevelValues::kLevel7WallColumn;
    EXPECT_STREQ(wall.spikesName, "VSpikes1");
    EXPECT_STREQ(wall.blocksName, "BlockWall1");
    EXPECT_STREQ(wall.pressSwitch, "PressSwitch1");
    EXPECT_EQ(wall.startStep, 2.0f);
    struct Case {
        float playerX;
        float behind;  // how far the spike is behind the player
        float step;
    };
    const Case cases[] = {
        {14200, 0, 3},  {14155, 0, 0.8f}, {13051, 0, 0.8f}, {13050, 0, 2.2f}, {11351, 0, 2.2f}, {9000, 0, 1.2f},
        {6001, 0, 2.8f}, {5000, 0, 1.2f}, {4000, 0, 1.5f},  {-899, 0, 3.2f},  {-900, 0, 2.5f},  {-2000, 0, 2.5f},
        {5000, 800, 1.2f}, {5000, 801, 7}, {14200, 801, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallStepFor(wall, c.playerX - c.behind, c.playerX), c.step) << c.playerX << " " << c.behind;
    // The thresholds fall in order, so the first match is the one for the player's stretch.
    for (size_t i = 1; i < wall.steps.size(); ++i)
        EXPECT_LT(wall.steps[i].playerXAbove, wall.steps[i - 1].playerXAbove);
    // A respawn at the first checkpoint puts the column back where it was built; at a later one the
    // spikes stay the same 18 to the right of the blocks.
    for (const ObjectRow& row : Rows(kLayer1)) {
        if (Named(row, wall.spikesName)) { EXPECT_EQ(row.x, wall.spikesHomeX) << row.builder; }
        if (Named(row, wall.blocksName)) { EXPECT_EQ(row.x, wall.blocksHomeX) << row.builder; }
    }
    EXPECT_EQ(wall.spikesHomeX - wall.blocksHomeX, 18.0f);
    EXPECT_EQ(wall.blocksBehindPlayer - wall.spikesBehindPlayer, 18.0f);
    EXPECT_EQ(wall.spikesBehindPlayer, 750.0f);
}

}  // namespace
