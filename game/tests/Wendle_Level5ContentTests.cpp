// Level5's own content checks: what only Level5 has. What it states alike with the other levels (its frame,
// its builders, the counts, orders, places, looks and bodies of both layers' objects, its particle systems,
// its start values and the names they speak of) is its row of the table of levels, checked in
// Wendle_LevelsContentTests.cpp.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

const LevelPlan& WendleTesting::LevelUnderTest() { return GameLevels()[7]; }

namespace {

using namespace WendleTesting;

// ---- layer1

// The objects up to position 137, the running totals the tables state along the way, where the springs stand.
TEST(Level5Content, Layer1NamesAlongTheWay) {
    EXPECT_EQ(Names(RowsBetween(kLayer1, 1, 137)),
              (Counts{{"BlockWall", 95}, {"VerticalPlatform", 14}, {"Star", 10}, {"Crate", 7}, {"BG", 2},
                      {"TempPlatform1", 1}, {"TempPlatform", 1}, {"Player", 1}, {"Portal", 1}, {"Checkpoint", 1},
                      {"ProxySpikesL1", 1}, {"ProxySpikesR1", 1}, {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}}));
    // Running totals the tables state along the way.
    struct Total {
        size_t last;
        const char* name;
        int count;
    };
    const Total totals[] = {
        {218, "Star", 55},          {218, "BlockWall", 121},    {218, "Checkpoint", 8},  {249, "BlockWall", 131},
        {249, "LargePlatform", 19}, {249, "SmallPlatform", 1},  {249, "Spikes", 1},      {280, "Spikes", 12},
        {280, "LargePlatform", 33}, {280, "SmallPlatform", 7},  {311, "Spikes", 24},     {311, "LargePlatform", 47},
        {311, "SmallPlatform", 9},  {311, "Spring1", 1},        {311, "VSpikes", 2},     {342, "LargePlatform", 61},
        {342, "SmallPlatform", 11}, {342, "Spikes", 38},        {342, "VSpikes", 3},
    };
    for (const Total& t : totals) {
        const Counts names = Names(RowsBetween(kLayer1, 1, t.last));
        EXPECT_EQ(names.count(t.name) ? names.at(t.name) : 0, t.count) << t.name << " up to " << t.last;
    }
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "Spring1"; }),
              (std::vector<size_t>{307, 343, 348, 351}));
}

// From position 138 on the depths are fixed by archetype.
TEST(Level5Content, Layer1DepthsByTypeFrom138On) {
    const std::map<int32_t, float> depths = {{39, -0.2f}, {41, -0.3f}, {42, -0.3f}, {43, -0.3f}, {45, -0.2f},
                                             {58, 0.0f},  {59, 0.0f},  {61, 0.0f},  {62, 0.2f},  {63, 0.2f},
                                             {64, 0.2f},  {65, 0.2f},  {66, 0.2f},  {88, -0.3f}, {89, -0.2f},
                                             {95, -0.2f}, {96, -0.2f}, {104, 0.0f}};
    for (const ObjectRow& row : RowsBetween(kLayer1, 138, 370)) EXPECT_EQ(row.z, depths.at(row.typeId)) << row.builder;
}

TEST(Level5Content, Layer1FlipsAndFrames) {
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV; }),
              Join({Span(302, 305), Span(314, 317)}));
    EXPECT_EQ(PositionsWhere(RowsBetween(kLayer1, 138, 370), 138, [](const ObjectRow& r) { return r.flipH; }),
              Join({{138, 139, 140, 209}, Span(212, 215), Span(219, 225)}));
    // Up to position 137 every wall piece is mirrored but those of the outer wall and the exit; so are
    // the second backdrop and the right spike halves.
    for (const ObjectRow& row : RowsBetween(kLayer1, 1, 137)) {
        const std::string name = row.name;
        bool mirrored = false;
        if (name == "BlockWall") mirrored = row.x != -1010.0f && row.x != 8792.0f;
        if (name == "BG") mirrored = row.x == 11628.0f;
        if (name.starts_with("ProxySpikesR")) mirrored = true;
        EXPECT_EQ(row.flipH, mirrored) << row.builder;
    }
    EXPECT_EQ(PositionsWhere(RowsBetween(kLayer1, 138, 370), 138, [](const ObjectRow& r) { return r.startFrame != 0; }),
              Span(357, 362));
    for (uint32_t sign = 1; sign <= 7; ++sign) {
        const ObjectRow& row = At(kLayer1, 355 + sign);
        EXPECT_EQ(row.name, "Sign" + std::to_string(sign));
        EXPECT_EQ(row.startFrame, sign - 1);
    }
    // The closing pairs: left before right, on one row.
    for (size_t left : {108, 110}) {
        EXPECT_EQ(std::string(At(kLayer1, left).name).substr(0, 12), "ProxySpikesL");
        EXPECT_EQ(std::string(At(kLayer1, left + 1).name).substr(0, 12), "ProxySpikesR");
        EXPECT_EQ(At(kLayer1, left).y, -467.0f);
        EXPECT_EQ(At(kLayer1, left + 1).y, -467.0f);
    }
}

}  // namespace
