// The menu hub's own content checks: what only the hub has. What it states alike with the levels (its frame,
// its builders, the counts, orders, places, looks and bodies of both layers' objects, its particle systems,
// its start values and the names they speak of) is its row of the table of levels, checked in
// Wendle_LevelsContentTests.cpp.
// Pure data: nothing here starts the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

// Holds the menu hub's plan, entry 2 of the game's level table, to fixed expected values, reading
// only the plan's rows. LevelUnderTest names that entry, and the tests below read its first layer
// through kLayer1. They go from broad to exact: how often names occur, what the walls have in
// common, then sampled rows field by field. Rows are addressed by position, so the order of the
// layer's rows is part of what is checked.
const LevelPlan& WendleTesting::LevelUnderTest() { return GameLevels()[2]; }

namespace {

using namespace WendleTesting;

// ---- layer1

// Walls, large and small platforms repeat; every other name of the layer is placed once.
TEST(HubContent, Layer1PlacesEveryOtherNameOnce) {
    // The three exempt names are matched whole, so LargePlatform1 is not covered by LargePlatform
    // and must occur exactly once.
    for (const auto& [name, count] : Names(Rows(kLayer1))) {
        if (name != "BlockWall" && name != "LargePlatform" && name != "SmallPlatform") {
            EXPECT_EQ(count, 1) << name << " occurs once";
        }
    }
}

TEST(HubContent, WallsDifferOnlyByPlaceTurnAndFlip) {
    int unturned = 0, turnedLeft = 0, turnedRight = 0;
    // Wrapping the name in std::string compares its characters; two const char pointers would
    // compare addresses.
    for (size_t position : PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "BlockWall"; })) {
        const ObjectRow& row = At(kLayer1, position);
        EXPECT_EQ(row.typeId, 42);
        EXPECT_EQ(row.collisionType, 1);
        EXPECT_EQ(row.z, -0.3f);
        EXPECT_EQ(row.mass, 0.0f);
        // This works in both directions: a wall at 65 must be flipped, and one at 0 or -65 must
        // not be.
        EXPECT_EQ(row.flipH, row.rotation == 65.0f) << "position " << position << ": only walls turned by 65 are flipped";
        // Walls before position 31 still pass through the checks above, but stay out of the three
        // turn counts, which together come to 10 + 11 + 10 = 31.
        if (position < 31) continue;
        if (row.rotation == 0.0f) ++unturned;
        if (row.rotation == -65.0f) ++turnedLeft;
        if (row.rotation == 65.0f) ++turnedRight;
    }
    EXPECT_EQ(unturned, 10);
    EXPECT_EQ(turnedLeft, 11);
    EXPECT_EQ(turnedRight, 10);
}

// One expected row: its position in the layer, then the fields compared with the ObjectRow found
// there. Adding or removing a row earlier in the layer shifts the positions of those after it.
struct Layer1Row {
    size_t position;
    const char* name;
    const char* className;
    int32_t typeId;
    // These are the plan's values, before the hub's start changes some of them: LargePlatform1 is
    // -0.2 here but -0.1 in the running hub, and the player's (-863, -176) gives way to the hub
    // spawn.
    float x, y, z;
    uint32_t frame;
    float rotation;
    bool flipH;
    float scaleX, scaleY;
    float opacity;
    bool play;
};

TEST(HubContent, Layer1RowsHoldTheirValues) {
    // A sample in ascending position, not the whole layer. The walls at 43 and 57 show both turns:
    // -65 unflipped and 65 flipped.
    const Layer1Row rows[] = {
        {1, "BG2", "Ludora::Sprite", 37, 687, 374, -200, 0, 0, false, 5.0f, 5.0f, 1, false},
        {2, "Player", "PlayerClass", 38, -863, -176, -1, 0, 0, false, 1, 1, 1, false},
        {4, "Crate", "Crate", 40, -1512, 743, -0.3f, 0, 0, false, 1, 1, 1, false},
        {43, "BlockWall", "Ludora::Sprite", 42, 251, 897, -0.3f, 0, -65, false, 1, 1, 1, false},
        {57, "BlockWall", "Ludora::Sprite", 42, 848, 1084, -0.3f, 0, 65, true, 1, 1, 1, false},
        {63, "Portal", "Portal", 44, -1689, 714, -0.3f, 0, 0, false, 1, 1, 1, true},
        {67, "Day3BG", "DisplayText", 46, 354, 136, -0.2f, 0, 0, false, 1, 1, 1, false},
        {92, "LargePlatform1", "Ludora::Sprite", 45, 206, -280, -0.2f, 0, 0, false, 1, 1, 1, false},
        {105, "CreditsD", "DisplayText", 53, -146, -191, -0.1f, 0, 0, false, 0.5f, 0.5f, 1, false},
        {107, "Day2Bed", "DisplayText", 54, 1004, -143, -0.1f, 6, 0, false, 1, 1, 1, false},
        {112, "Day7Bed", "DisplayText", 54, 610, 693, -0.1f, 1, 0, false, 1, 1, 1, false},
        {116, "Credits", "Ludora::Sprite", 55, -146, -85, -0.1f, 3, 0, false, 0.5f, 0.5f, 1, false},
        {123, "Day7", "Ludora::Sprite", 56, 443, 787, -0.1f, 6, 0, false, 1, 1, 1, false},
        {124, "ExitD", "DisplayText", 53, -926, -190, -0.1f, 0, 0, false, 0.5f, 0.5f, 1, false},
        {125, "arrow1", "Arrow", 57, 246, -124, 0, 0, 0, false, 0.3f, 0.3f, 1, false},
        {132, "Light1", "Ludora::Sprite", 0, 354, -142, 0, 0, 0, false, 16.5f, 8.2f, 0.95f, false},
        {139, "ShoePoof", "Ludora::Sprite", 59, -556, 586, 0, 0, 0, false, 0.15f, 0.15f, 1, true},
        {141, "Cloud", "Cloud", 61, -1618, 531, 0, 0, 0, false, 1, 0.5f, 1, false},
        {142, "Light7", "Ludora::Sprite", 0, 610, 693, 0, 0, 0, false, 16.5f, 8.2f, 0.95f, false},
        {146, "WingedShoes", "ShoeClass", 65, -1532, -470, 0.2f, 0, 0, false, 1, 1, 1, false},
    };
    for (const Layer1Row& expected : rows) {
        const ObjectRow& row = At(kLayer1, expected.position);
        // Adds position and name to any failure below; since EXPECT does not stop the test, one
        // run reports each differing field.
        SCOPED_TRACE(std::to_string(expected.position) + " " + expected.name);
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_STREQ(row.className, expected.className);
        EXPECT_EQ(row.typeId, expected.typeId);
        // Floats are compared exactly, without tolerance, so expected values need the same float
        // literal as the plan, such as 0.95f.
        EXPECT_EQ(row.x, expected.x);
        EXPECT_EQ(row.y, expected.y);
        EXPECT_EQ(row.z, expected.z);
        EXPECT_EQ(row.startFrame, expected.frame);
        EXPECT_EQ(row.rotation, expected.rotation);
        EXPECT_EQ(row.flipH, expected.flipH);
        EXPECT_EQ(row.scale.x, expected.scaleX);
        EXPECT_EQ(row.scale.y, expected.scaleY);
        EXPECT_EQ(row.opacity, expected.opacity);
        EXPECT_EQ(row.play, expected.play);
    }
}

}  // namespace
