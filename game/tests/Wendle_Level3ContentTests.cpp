// Level3's own content checks: what only Level3 has. What it states alike with the other levels (its frame,
// its builders, the counts, orders, places, looks and bodies of both layers' objects, its particle systems,
// its start values and the names they speak of) is its row of the table of levels, checked in
// Wendle_LevelsContentTests.cpp.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

const LevelPlan& WendleTesting::LevelUnderTest() { return GameLevels()[5]; }

namespace {

using namespace WendleTesting;

// ---- layer1

// Only the crumbling platforms and the player move under physics; every form-A row collides by its
// geometry and, as every builder of the level, sets the centre once more before its body.
TEST(Level3ContentTest, MassesCollisionAndTheSecondCentre) {
    const std::set<std::string> moving = {"TempPlatform", "TempPlatform1", "Player"};
    int massive = 0;
    for (const ObjectRow& row : Rows(kLayer1)) {
        if (row.form == BuilderForm::E) continue;
        const bool moves = moving.count(row.name) != 0;
        massive += moves;
        EXPECT_EQ(row.mass, moves ? 1.0f : 0.0f) << row.builder;
        EXPECT_EQ(row.collisionType, row.form == BuilderForm::A ? 1 : 0) << row.builder;
        EXPECT_EQ(row.omit, 0u) << row.builder;
        const std::string name = row.name;
        EXPECT_EQ(row.thickness, name == "Player" ? 8.0f : name == "SwitchG1" ? 16.0f : 4.0f) << row.builder;
        EXPECT_EQ(row.canCollide.count, name == "Player" ? 2 : 1) << row.builder;
        EXPECT_EQ(row.updateOnIdle, name == "Player") << row.builder;
    }
    EXPECT_EQ(massive, 26);
    const ObjectRow& player = At(kLayer1, 6);
    EXPECT_STREQ(player.className, "PlayerClass");
    EXPECT_EQ(player.canCollide.z[1], 1);
    EXPECT_TRUE(player.loop);
    EXPECT_EQ(player.x, -820.0f);
    EXPECT_EQ(player.y, -36.0f);
}

// A wall segment's frame says which of its faces the player can hang on; the columns face their shafts.
TEST(Level3ContentTest, FramesAndFlips) {
    const std::set<float> frameOne = {2264, 4653, 6255};
    const std::set<float> frameZero = {2100, 3630, 4483, 6056};
    std::vector<size_t> verticallyFlipped, horizontallyFlipped;
    for (size_t position = 1; position <= Rows(kLayer1).size(); ++position) {
        const ObjectRow& row = At(kLayer1, position);
        const std::string name = row.name;
        if (name == "VerticalPlatform") {
            EXPECT_TRUE(frameOne.count(row.x) || frameZero.count(row.x)) << row.builder;
            EXPECT_EQ(row.startFrame, frameOne.count(row.x) ? 1u : 0u) << row.builder;
        }
        if (row.flipV) {
            EXPECT_EQ(row.typeId, 96) << row.builder << ": only spike beds hang upside down";
            verticallyFlipped.push_back(position);
        }
        if (row.flipH) horizontallyFlipped.push_back(position);
    }
    EXPECT_EQ(verticallyFlipped.size(), 54u);
    EXPECT_EQ(horizontallyFlipped, (std::vector<size_t>{2, 223, 239})) << "the second backdrop and two spike strips";
    // The crate column shows frames 0, 1, 1 and 2 from the bottom up.
    for (const auto& [position, y, frame] : {std::tuple{100, -233.0f, 0u}, std::tuple{101, -202.0f, 1u},
                                             std::tuple{102, -171.0f, 1u}, std::tuple{103, -140.0f, 2u}}) {
        EXPECT_EQ(At(kLayer1, position).y, y);
        EXPECT_EQ(At(kLayer1, position).startFrame, frame) << position;
    }
    // Each sign shows the frame of its number less one.
    for (const ObjectRow& row : RowsBetween(kLayer1, 400, 407)) {
        if (row.typeId != 99) continue;
        EXPECT_EQ(row.startFrame, static_cast<uint32_t>(row.name[4] - '1')) << row.name;
    }
}

// ---- The level class's values

// Each of the lever's six targets is a group of lever-movable objects of the level.
TEST(Level3ContentTest, TheLeversTargetsAndTheirObjects) {
    const struct {
        const char* name;
        int objects;
    } targets[] = {{"LargePlatform1", 1}, {"LargePlatform2", 1}, {"LargePlatform3", 1},
                   {"BlockWall1", 6},     {"SmallPlatform1", 10}, {"Spikes1", 5}};
    ASSERT_EQ(LevelValues::kLevel3.levers.size(), 1u);
    const auto& lever = LevelValues::kLevel3.levers[0];
    ASSERT_EQ(lever.targets.size(), std::size(targets));
    const Counts names = Names(Rows(kLayer1));
    for (size_t i = 0; i < std::size(targets); ++i) {
        EXPECT_STREQ(lever.targets[i].name, targets[i].name);
        EXPECT_EQ(names.at(targets[i].name), targets[i].objects) << targets[i].name;
    }
}

}  // namespace
