// Level1's own content checks: what only Level1 has. What it states alike with the other levels (its frame,
// its builders, the counts, orders, places, looks and bodies of both layers' objects, its particle systems,
// its start values and the names they speak of) is its row of the table of levels, checked in
// Wendle_LevelsContentTests.cpp.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

const LevelPlan& WendleTesting::LevelUnderTest() { return GameLevels()[3]; }

namespace {

using namespace WendleTesting;

// ---- layer1

// Where each kind of object stands in the creation order.
TEST(Level1Content, WhereEachKindStandsInLayer1sCreationOrder) {
    EXPECT_EQ(PositionsOf(kLayer1, "Star"),
              Join({{7}, Span(10, 14), Span(81, 113), Span(150, 152), Span(153, 167)}));
    EXPECT_EQ(PositionsOf(kLayer1, "BlockWall"),
              Join({{9}, Span(15, 18), {22}, Span(25, 28), Span(42, 46), Span(50, 54),
                    Span(64, 70), Span(114, 144), Span(146, 149), {168, 169, 170, 172},
                    Span(173, 176)}));
    EXPECT_EQ(PositionsOf(kLayer1, "Crate"), Join({{5, 30}, Span(35, 38), Span(58, 63), {71, 171}}));
    EXPECT_EQ(PositionsOf(kLayer1, "TempPlatform1"),
              Join({{4, 23, 24}, Span(39, 41), Span(72, 80)}));
    EXPECT_EQ(PositionsOf(kLayer1, "TempPlatform2"), Span(31, 34));
    EXPECT_EQ(PositionsOf(kLayer1, "TempPlatform3"), Span(47, 49));
    const std::pair<size_t, const char*> single[] = {
        {6, "Player"},        {8, "TempPlatform"}, {19, "HMP1"},       {20, "PressSwitch1"}, {21, "PressGate1"},
        {29, "Portal"},       {55, "PressSwitch3"}, {56, "PressGate2"}, {57, "PressGate3"}, {145, "TeleportPlatform1"},
        {287, "Cloud"},       {288, "Cap"},         {289, "ShoePoof"},  {291, "SwitchPerma1"},
    };
    for (const auto& [position, name] : single) EXPECT_STREQ(At(kLayer1, position).name, name) << position;
    // The player is built before the shoes its start looks up.
    for (size_t p : Span(297, 301)) EXPECT_STREQ(At(kLayer1, p).className, "ShoeClass");
}

// The second backdrop is mirrored, the third gate hangs upside down; nothing else is flipped.
TEST(Level1Content, Layer1Flips) {
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipH; }), (std::vector<size_t>{2}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV; }), (std::vector<size_t>{57}));
}

TEST(Level1Content, Layer1DepthsAsBuilt) {
    // By name where the tables give one depth for all; the masters left of the start lie nearer.
    const std::map<std::string, float> depthOf = {
        {"BG", -1000.0f},      {"Player", -0.4f},       {"BlockWall", -0.3f},     {"Checkpoint", -0.3f},
        {"SmallPlatform", -0.2f}, {"LargePlatform", -0.2f}, {"Spring1", -0.2f},   {"Spring2", -0.2f},
        {"PressSwitchBase", 0.1f}, {"Cloud", 0.0f},       {"Cap", 0.0f},          {"ShoePoof", 0.0f},
        {"SwitchPerma1", 0.0f}, {"SwitchPerma2", 0.0f},
    };
    for (const ObjectRow& row : Rows(kLayer1)) {
        const std::string name = row.name;
        float expected = -0.3f;
        if (depthOf.count(name)) expected = depthOf.at(name);
        if (row.form == BuilderForm::E || name.starts_with("Sign")) expected = 0.0f;
        if (row.typeId >= 62 && row.typeId <= 66) expected = 0.2f;
        if (&row == &At(kLayer1, 4) || &row == &At(kLayer1, 5) || &row == &At(kLayer1, 7) || &row == &At(kLayer1, 8))
            expected = -0.4f;
        EXPECT_EQ(row.z, expected) << row.builder;
    }
}

TEST(Level1Content, Layer1FramesCratesAndSigns) {
    EXPECT_EQ(PositionsWhere(RowsBetween(kLayer1, 1, 152), 1, [](const ObjectRow& r) { return r.startFrame != 0; }),
              (std::vector<size_t>{35, 37, 59, 61, 62, 63, 71}));
    for (size_t p : {35, 37, 63, 71, 171}) EXPECT_EQ(At(kLayer1, p).startFrame, 2u) << p;
    for (size_t p : {59, 61, 62}) EXPECT_EQ(At(kLayer1, p).startFrame, 1u) << p;
    // Crates stand in stacks 30 apart in y; in the stack at 15584 the frame grows with the height.
    std::map<float, std::vector<float>> stacks;
    for (size_t p : PositionsOf(kLayer1, "Crate")) {
        if (p == 5) continue;  // the master, left of the start
        stacks[At(kLayer1, p).x].push_back(At(kLayer1, p).y);
    }
    EXPECT_EQ(stacks.size(), 5u);
    for (auto& [x, ys] : stacks) {
        std::sort(ys.begin(), ys.end());
        for (size_t i = 1; i < ys.size(); ++i) EXPECT_EQ(ys[i] - ys[i - 1], 30.0f) << x;
    }
    EXPECT_EQ(At(kLayer1, 58).startFrame, 0u);
    EXPECT_EQ(At(kLayer1, 59).startFrame, 1u);
    EXPECT_EQ(At(kLayer1, 171).startFrame, 2u);
    // Sign n shows frame n - 1 of the instructions sheet.
    for (int sign = 1; sign <= 11; ++sign) {
        const ObjectRow* row = Find(kLayer1, "Sign" + std::to_string(sign));
        ASSERT_NE(row, nullptr) << sign;
        EXPECT_EQ(row->startFrame, static_cast<uint32_t>(sign - 1)) << sign;
        EXPECT_EQ(row->typeId, 90);
    }
}

TEST(Level1Content, Layer1PlacesNoTwoStarsOrWallsOnOneSpot) {
    for (const char* name : {"Star", "BlockWall", "LargePlatform", "SmallPlatform"}) {
        std::set<std::pair<float, float>> spots;
        for (size_t p : PositionsOf(kLayer1, name)) spots.insert({At(kLayer1, p).x, At(kLayer1, p).y});
        EXPECT_EQ(spots.size(), PositionsOf(kLayer1, name).size()) << name;
    }
    // The eight walls of the column at x 2770.
    std::vector<float> column;
    for (size_t p : PositionsOf(kLayer1, "BlockWall"))
        if (At(kLayer1, p).x == 2770.0f) column.push_back(At(kLayer1, p).y);
    EXPECT_EQ(column, (std::vector<float>{25, 99, 172, 246, 320, 394, 467, 541}));
}

// Each press-switch base lies one unit under its switch.
TEST(Level1Content, Layer1PressSwitchBasesUnderTheirSwitches) {
    for (const auto& [base, plate] : {std::pair{295u, 20u}, std::pair{296u, 55u}}) {
        EXPECT_EQ(At(kLayer1, base).x, At(kLayer1, plate).x);
        EXPECT_EQ(At(kLayer1, base).y, At(kLayer1, plate).y - 1.0f);
    }
}

// ---- The level class's values

// The master of the lever groups and the cloud are placed with their classes, and the places the level
// records for its lever groups are those the layer builds them at. (That every name the values speak of is
// placed with a class that takes it, the table of levels checks.)
TEST(Level1Values, TheMastersAndTheSpotsTheValuesWereChosenFor) {
    auto placedAs = [](const char* name, const char* className) {
        const ObjectRow* row = Find(kLayer1, name);
        return row && std::string(row->className) == className;
    };
    EXPECT_TRUE(placedAs("TempPlatform", "TempPlatform")) << "the master of the lever groups";
    EXPECT_TRUE(placedAs("Cloud", "Cloud"));

    auto spots = [](const char* name) {
        std::vector<std::pair<float, float>> found;
        for (size_t p : PositionsOf(kLayer1, name)) found.push_back({At(kLayer1, p).x, At(kLayer1, p).y});
        return found;
    };
    using Spots = std::vector<std::pair<float, float>>;
    EXPECT_EQ(spots("TempPlatform2"), (Spots{{6850, 197}, {6925, 197}, {7000, 197}, {7075, 197}}));
    EXPECT_EQ(spots("TempPlatform3"), (Spots{{13559, 444}, {13835, 444}, {13910, 444}}));
    // The gates the values name stand where the values were chosen for.
    EXPECT_EQ(spots("PressGate1"), (Spots{{10665, 425}}));
    EXPECT_EQ(spots("PressGate2"), (Spots{{16048, 904}}));
    EXPECT_EQ(spots("PressGate3"), (Spots{{16048, 1025}}));
    // The teleport lands the player just above the platform at (3726, -147), next to the first checkpoint.
    EXPECT_EQ(spots("TeleportPlatform1"), (Spots{{-198, 524}}));
    bool platformBelow = false;
    for (size_t p : PositionsOf(kLayer1, "LargePlatform"))
        platformBelow |= At(kLayer1, p).x == 3726.0f && At(kLayer1, p).y == -147.0f;
    EXPECT_TRUE(platformBelow);
}

}  // namespace
