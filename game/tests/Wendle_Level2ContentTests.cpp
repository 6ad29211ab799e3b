// Level2's own content checks: what only Level2 has. What it states alike with the other levels (its frame,
// its builders, the counts, orders, places, looks and bodies of both layers' objects, its particle systems,
// its start values and the names they speak of) is its row of the table of levels, checked in
// Wendle_LevelsContentTests.cpp.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

const LevelPlan& WendleTesting::LevelUnderTest() { return GameLevels()[4]; }

namespace {

using namespace WendleTesting;

bool IsSprite(const ObjectRow& row) {
    return row.form == BuilderForm::A || row.form == BuilderForm::B || row.form == BuilderForm::C;
}

// ---- layer1

// The archetype values that every builder of a type id shares.
TEST(Level2ContentTest, ObjectsOfATypeShareItsValues) {
    const struct {
        int32_t typeId;
        const char* name;  // "" where the rows name their objects
        const char* className;
        BuilderForm form;
        uint8_t collisionType;
        float thickness, z;
        bool loop;
        Math::Vector2D scale;
        int count;
    } types[] = {
        {39, "SmallPlatform", "Ludora::Sprite", BuilderForm::A, 1, 4, -0.2f, false, {1, 1}, 5},
        {45, "LargePlatform", "Ludora::Sprite", BuilderForm::A, 1, 4, -0.2f, false, {1, 1}, 48},
        {58, "Cap", "Cap", BuilderForm::B, 0, 4, 0, false, {1, 1}, 1},
        {59, "ShoePoof", "Ludora::Sprite", BuilderForm::B, 0, 4, 0, false, {1, 1}, 1},
        {61, "Cloud", "Cloud", BuilderForm::B, 0, 4, 0, false, {1, 0.5f}, 1},
        {62, "JetstreamShoes", "ShoeClass", BuilderForm::B, 0, 4, 0.2f, true, {1, 1}, 1},
        {63, "HeavyShoes", "ShoeClass", BuilderForm::B, 0, 4, 0.2f, true, {1, 1}, 1},
        {64, "IceSkates", "ShoeClass", BuilderForm::B, 0, 4, 0.2f, true, {1, 1}, 1},
        {65, "WingedShoes", "ShoeClass", BuilderForm::B, 0, 4, 0.2f, true, {1, 1}, 1},
        {66, "RunningShoes", "ShoeClass", BuilderForm::B, 0, 4, 0.2f, true, {1, 1}, 1},
        {88, "Checkpoint", "Checkpoint", BuilderForm::B, 0, 4, -0.3f, false, {1, 1}, 7},
        {89, "Spring1", "Spring", BuilderForm::A, 1, 4, -0.2f, false, {1, 1}, 2},
        {91, "SwitchPerma1", "SwitchPerma", BuilderForm::A, 1, 16, 0, false, {1, 1}, 2},
        {92, "PressSwitchBase", "Ludora::Sprite", BuilderForm::B, 0, 4, 0, false, {1, 1}, 2},
        {95, "VSpikes", "Spike", BuilderForm::A, 1, 4, -0.2f, false, {1, 1}, 18},
        {96, "Spikes", "Spike", BuilderForm::A, 1, 4, -0.2f, false, {1, 1}, 2},
        {97, "", "Ludora::Sprite", BuilderForm::B, 0, 4, 0, false, {1, 1}, 8},
    };
    for (const auto& type : types) {
        int count = 0;
        for (const ObjectRow& row : Rows(kLayer1)) {
            if (row.typeId != type.typeId) continue;
            ++count;
            if (*type.name) {
                EXPECT_STREQ(row.name, type.name) << row.builder;
            }
            EXPECT_STREQ(row.className, type.className) << row.builder;
            EXPECT_EQ(row.form, type.form) << row.builder;
            EXPECT_EQ(row.collisionType, type.collisionType) << row.builder;
            EXPECT_EQ(row.thickness, type.thickness) << row.builder;
            EXPECT_EQ(row.z, type.z) << row.builder;
            EXPECT_EQ(row.loop, type.loop) << row.builder;
            EXPECT_EQ(row.scale, type.scale) << row.builder;
            EXPECT_EQ(row.mass, 0.0f) << row.builder;
        }
        EXPECT_EQ(count, type.count) << type.typeId;
    }
    // The signs start on the frame of their number.
    for (size_t position = 287; position <= 301; ++position) {
        const ObjectRow& row = At(kLayer1, position);
        if (row.typeId != 97) continue;
        EXPECT_EQ(row.startFrame, static_cast<uint32_t>(row.name[4] - '1')) << row.name;
    }
}

// Only the crumbling platforms, the player and the lift move under physics; every body but theirs is
// immovable. Every form-A row collides by its geometry.
TEST(Level2ContentTest, MassesCollisionAndTheSecondCentre) {
    const std::set<std::string> moving = {"TempPlatform", "TempPlatform1", "TempPlatform2", "Player", "VMP1"};
    int massive = 0;
    for (const ObjectRow& row : Rows(kLayer1)) {
        if (!IsSprite(row)) continue;
        const bool moves = moving.count(row.name) != 0;
        massive += moves;
        EXPECT_EQ(row.mass, moves ? 1.0f : 0.0f) << row.builder;
        EXPECT_EQ(row.collisionType, row.form == BuilderForm::A ? 1 : 0) << row.builder;
    }
    EXPECT_EQ(massive, 34);
    // The first 154 builders set the centre once more before the body; the later ones go straight on.
    for (size_t position = 1; position <= 306; ++position) {
        const ObjectRow& row = At(kLayer1, position);
        const bool secondCentre = (row.omit & kStepBodyCentre) == 0;
        if (row.form == BuilderForm::A) {
            EXPECT_EQ(secondCentre, position <= 154) << row.builder;
        }
    }
    for (const ObjectRow& row : Rows(kLayer1)) {
        if (std::string(row.name) == "Player") continue;
        EXPECT_EQ(row.canCollide.count, 1) << row.builder;
        EXPECT_FALSE(row.updateOnIdle) << row.builder;
    }
}

// A wall segment's frame and flip say which of its faces the player can hang on: the columns on the
// left of a gap show frame 0, those on its right frame 1.
TEST(Level2ContentTest, WallColumnsFaceTheirGaps) {
    const std::set<float> frameOne = {721, 1868, 2427, 3376, 5545, 7674, 7879};
    const std::set<float> frameZero = {565, 1150, 1712, 2297, 7499, 7693};
    const std::set<float> mirroredWalls = {566, 1284, 2428, 7071, 7088, 7293, 7675};
    const std::set<float> plainWalls = {-1087, -437, 1149, 2296, 7692, 8104};
    for (const ObjectRow& row : Rows(kLayer1)) {
        const std::string name = row.name;
        if (name == "VerticalPlatform") {
            EXPECT_TRUE(frameOne.count(row.x) || frameZero.count(row.x)) << row.builder;
            EXPECT_EQ(row.startFrame, frameOne.count(row.x) ? 1u : 0u) << row.builder;
            EXPECT_FALSE(row.flipH) << row.builder;
        } else if (name == "BlockWall") {
            EXPECT_TRUE(mirroredWalls.count(row.x) || plainWalls.count(row.x)) << row.builder;
            EXPECT_EQ(row.flipH, mirroredWalls.count(row.x) != 0) << row.builder;
        }
    }
    std::vector<size_t> mirroredSpikes;
    for (size_t position = 1; position <= 315; ++position)
        if (std::string(At(kLayer1, position).name) == "VSpikes" && At(kLayer1, position).flipH)
            mirroredSpikes.push_back(position);
    EXPECT_EQ(mirroredSpikes, (std::vector<size_t>{212, 217, 218, 234, 236, 237, 256, 274, 283}));
}

TEST(Level2ContentTest, NoTwoObjectsOfLayer1ShareAPlace) {
    std::map<std::pair<float, float>, std::string> places;
    for (const ObjectRow& row : Rows(kLayer1)) {
        const auto [it, added] = places.emplace(std::pair{row.x, row.y}, row.builder);
        EXPECT_TRUE(added) << row.builder << " stands where " << it->second << " stands";
    }
}

// ---- The level class's values

// Every gate of the values stands in the level once, and its plate too.
TEST(Level2ContentTest, EveryGateAndItsPlateStandOnce) {
    const Counts names = Names(Rows(kLayer1));
    for (const auto& gate : LevelValues::kLevel2.gates) {
        EXPECT_EQ(names.count(gate.name), 1u) << gate.name;
        EXPECT_EQ(names.count(gate.pressSwitch), 1u) << gate.pressSwitch;
    }
}

// The list of names the levels pause while they are not being played; the table of levels checks which
// of them each level places.
TEST(Level2ContentTest, ThePausedNamesAreThirtyOne) {
    EXPECT_EQ(std::size(LevelValues::kPausedNames), 31u);
}

}  // namespace
