// leveldump: the screens' objects in creation order with the values of their tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "game/testing/Wendle_GameHarness.h"
#include "tools/leveldump/LevelDump.h"

namespace {

// Splits a dump into rows of cells. Row 0 is the header, so the first object is row 1; an empty
// dump gives no rows.
std::vector<std::vector<std::string>> Rows(const std::string& dump) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(dump);
    std::string line;
    // getline drops the line break, and the one that ends the dump does not produce an extra empty
    // row.
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        size_t start = 0;
        // Each pass takes the text up to the next tab and restarts just after it, so two tabs in a
        // row give an empty cell: "a", tab, tab, "b" is three cells.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        // What follows the last tab is a cell too, even when empty. Without this, a row with no
        // font would come out one cell short.
        cells.push_back(line.substr(start));
        rows.push_back(cells);
    }
    return rows;
}

TEST(LevelDumpTest, NumbersAreShortPlainDecimalsThatReadBack) {
    // Whole numbers, negatives, short fractions and one value too small for nine decimals, which
    // takes the exponent form.
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0"}, {450.0f, "450"}, {-1172.0f, "-1172"}, {17167.0f, "17167"}, {0.1f, "0.1"},
                 {-0.2f, "-0.2"}, {2.5e-4f, "0.00025"}, {1e-12f, "9.99999996e-13"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DumpNumber(c.value), c.text) << c.value;
        // Exact equality is meant: the text has to give back the very same float, not a near one.
        EXPECT_EQ(std::strtof(DumpNumber(c.value).c_str(), nullptr), c.value) << c.value;
    }
}

TEST(LevelDumpTest, TheIntroAsItsBuildersLeaveIt) {
    WendleTesting::GameHarness game;
    // Compares the complete text, so the header, the column order and the number format are all
    // pinned here. Each row ends in three empty cells: no mass without a body, and no text or font
    // for a sprite.
    EXPECT_EQ(DumpLevel(game.GetFactory(), 0),
              "level_index\tlevel_name\tlayer\tposition\tbuilder\tname\tclass\ttype_id\tx\ty\tz_order\tanim_index\t"
              "frame_index\tflip_h\tflip_v\tscale_x\tscale_y\tvisible\tplay\tloop\topacity\tcollision_type\thas_body\t"
              "mass\ttext\tfont\n"
              "0\tIntro\tIntro_HUD\t1\tCreateIntro_BlackScreen\tBlackScreen\tLudora::Sprite\t0\t0\t0\t-0.1\t0\t0\t0\t0\t"
              "41\t23\t1\t0\t0\t1\t0\t0\t\t\t\n"
              "0\tIntro\tIntro_HUD\t2\tCreateIntro_Ludora\tLudora\tLudora::Sprite\t1\t0\t0\t0\t0\t0\t0\t0\t1\t1\t1\t0\t0\t"
              "0\t0\t0\t\t\t\n"
              "0\tIntro\tIntro_HUD\t3\tCreateIntro_Moraine\tMoraine\tLudora::Sprite\t2\t0\t0\t0\t0\t0\t0\t0\t1\t1\t1\t0\t"
              "0\t0\t0\t0\t\t\t\n"
              "0\tIntro\tIntro_HUD\t4\tCreateIntro_Corvath\tCorvath\tLudora::Sprite\t3\t0\t0\t0\t0\t0\t0\t0\t1\t1\t1\t0\t"
              "0\t1\t0\t0\t\t\t\n");
}

// The dumped level is freed once it is described: the factory keeps no handle into it.
TEST(LevelDumpTest, TheFactoryForgetsTheDumpedLevel) {
    WendleTesting::GameHarness game;
    MyLevelFactory& factory = game.GetFactory();
    // The dump has to succeed first; if no level had been built, the null handles below would
    // prove nothing.
    ASSERT_FALSE(DumpLevel(factory, 2).empty());
    for (int layer = 0; layer < MyLevelFactory::kLayerCount; ++layer)
        EXPECT_EQ(factory.GetObjectHandle(2, layer, 0), nullptr) << "layer " << layer;
}

TEST(LevelDumpTest, TheJumpChoiceAndTheLoadingScreenFollowTheirTables) {
    WendleTesting::GameHarness game;
    MyLevelFactory& factory = game.GetFactory();
    // The two levels checked here are compared with the first layer of their plans only.
    for (unsigned index : {1u, 10u}) {
        const std::vector<std::vector<std::string>> rows = Rows(DumpLevel(factory, index));
        const LayerContent& content = *factory.GetLevelPlan(index).content[0];
        // One header plus one row per table entry. This also shows that no other layer added rows
        // and that no object was missing.
        ASSERT_EQ(rows.size(), content.rows.size() + 1) << index;
        for (size_t i = 0; i < content.rows.size(); ++i) {
            // The header shifts the dump by one against the table.
            const std::vector<std::string>& cells = rows[i + 1];
            const ObjectRow& row = content.rows[i];
            // Stops the test before cells are read by number; the highest column is 25.
            ASSERT_EQ(cells.size(), 26u);
            EXPECT_EQ(cells[3], std::to_string(i + 1));
            EXPECT_EQ(cells[4], row.builder);
            EXPECT_EQ(cells[5], row.name);
            // DumpNumber's text reads back to the same float, so the comparison with the table can
            // be exact.
            EXPECT_EQ(std::stof(cells[8]), row.x) << row.name;
            EXPECT_EQ(std::stof(cells[9]), row.y) << row.name;
            EXPECT_EQ(std::stof(cells[10]), row.z) << row.name;
            EXPECT_EQ(cells[17], row.visible ? "1" : "0") << row.name;
            // Column 22 is has_body: a body is expected for form A and for no other form.
            EXPECT_EQ(cells[22], row.form == BuilderForm::A ? "1" : "0") << row.name;
        }
    }
    // Spot checks with fixed values, which do not depend on the table: the first object is a text,
    // with its text in column 24 and its font in column 25.
    const std::vector<std::vector<std::string>> loading = Rows(DumpLevel(factory, 10));
    EXPECT_EQ(loading[1][6], "Ludora::Text");
    EXPECT_EQ(loading[1][24], "5620");
    EXPECT_EQ(loading[1][25], "BigGothic");
    // An empty cell is expected here, not "0", which would be a real collision type.
    EXPECT_EQ(loading[1][21], "") << "texts have no collision object";
    EXPECT_EQ(loading[8][5], "dayLabel");
    // Column 7 is filled for sprites alone, so this also shows that the label is a sprite.
    EXPECT_EQ(loading[8][7], "71");
    // The first index past the last level gives an empty dump, without even a header.
    EXPECT_EQ(DumpLevel(factory, 11), "");
}

TEST(LevelDumpTest, TheMenuHubListsBothLayersInCreationOrder) {
    WendleTesting::GameHarness game;
    MyLevelFactory& factory = game.GetFactory();
    const std::vector<std::vector<std::string>> rows = Rows(DumpLevel(factory, 2));
    const LevelPlan& plan = factory.GetLevelPlan(2);
    const std::span<const ObjectRow> hud = plan.content[0]->rows;
    const std::span<const ObjectRow> layer1 = plan.content[1]->rows;
    // These sizes have to hold before the loop indexes both tables: 1 + 43 + 156 makes 200 rows.
    ASSERT_EQ(rows.size(), 1 + hud.size() + layer1.size());
    ASSERT_EQ(hud.size(), 43u);
    ASSERT_EQ(layer1.size(), 156u);
    int walls = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        // Rows 1 to 43 belong to the heads-up display. Row 44 is then layer1[0], and its printed
        // position starts again at 1.
        const bool onHud = i <= hud.size();
        const ObjectRow& row = onHud ? hud[i - 1] : layer1[i - 1 - hud.size()];
        const std::vector<std::string>& cells = rows[i];
        ASSERT_EQ(cells.size(), 26u);
        EXPECT_EQ(cells[2], onHud ? "InteractiveMenu_HUD" : "layer1");
        EXPECT_EQ(cells[3], std::to_string(onHud ? i : i - hud.size()));
        EXPECT_EQ(cells[5], row.name);
        EXPECT_EQ(std::stof(cells[8]), row.x) << row.builder;
        EXPECT_EQ(std::stof(cells[9]), row.y) << row.builder;
        // Frames and flips are a sprite's; texts and particle systems leave those cells empty.
        const bool sprite = row.form == BuilderForm::A || row.form == BuilderForm::B || row.form == BuilderForm::C;
        // For an object that is not a sprite the cell has to be empty; a "0" would wrongly say
        // that it is not flipped.
        EXPECT_EQ(cells[13], sprite ? (row.flipH ? "1" : "0") : "") << row.builder;
        EXPECT_EQ(cells[12], sprite ? std::to_string(row.startFrame) : "") << row.builder;
        EXPECT_EQ(cells[22], row.form == BuilderForm::A ? "1" : "0") << row.builder;
        // The comparison adds 1 for each row with that name and 0 for the others.
        walls += cells[5] == "BlockWall";
    }
    EXPECT_EQ(walls, 55);
}

// Each playable level: its heads-up display then "layer1" (the second layer is empty), every object
// once, in creation order, where its row places it, and each layer as long as the level is known by.
TEST(LevelDumpTest, EveryPlayableLevelListsItsLayersInCreationOrder) {
    // Level index, then the number of rows in the first and second layers. Index 3 gives 1 + 70 +
    // 310 = 381 rows with the header. Adding or removing an object in a level's tables means
    // changing its numbers here.
    const struct {
        unsigned index;
        size_t hud;
        size_t layer1;
    } levels[] = {{3, 70, 310}, {4, 70, 315}, {5, 70, 421}, {6, 70, 493}, {7, 70, 379}, {8, 70, 387}, {9, 67, 803}};
    // One game serves all seven levels, so each dump also runs after earlier levels were built and
    // freed through the same factory.
    WendleTesting::GameHarness game;
    MyLevelFactory& factory = game.GetFactory();
    for (const auto& level : levels) {
        // Adds the level index to any failure message from this pass of the loop.
        SCOPED_TRACE(level.index);
        const std::vector<std::vector<std::string>> rows = Rows(DumpLevel(factory, level.index));
        const LevelPlan& plan = factory.GetLevelPlan(level.index);
        // Has to stop the test on a null layer, since the next two lines dereference both.
        ASSERT_TRUE(plan.content[0] && plan.content[1]);
        const std::span<const ObjectRow> hud = plan.content[0]->rows;
        const std::span<const ObjectRow> layer1 = plan.content[1]->rows;
        EXPECT_EQ(hud.size(), level.hud);
        EXPECT_EQ(layer1.size(), level.layer1);
        // A missing third layer and one without rows are both accepted, as neither adds anything
        // to the dump.
        EXPECT_TRUE(!plan.content[2] || plan.content[2]->rows.empty());
        ASSERT_EQ(rows.size(), 1 + hud.size() + layer1.size());
        for (size_t i = 1; i < rows.size(); ++i) {
            const bool onHud = i <= hud.size();
            // Counted from 1 within its layer, as the dump prints it, hence the - 1 when a table
            // is indexed.
            const size_t position = onHud ? i : i - hud.size();
            const ObjectRow& row = onHud ? hud[position - 1] : layer1[position - 1];
            const std::vector<std::string>& cells = rows[i];
            ASSERT_EQ(cells.size(), 26u);
            EXPECT_EQ(cells[0], std::to_string(level.index));
            // Compares two truths: the layer is named "layer1" exactly when the row is past the
            // heads-up display. That display's own layer name is left open.
            EXPECT_EQ(cells[2] == "layer1", !onHud) << cells[2];
            EXPECT_EQ(cells[3], std::to_string(position));
            EXPECT_EQ(cells[4], row.builder);
            EXPECT_EQ(cells[5], row.name) << row.builder;
            EXPECT_EQ(std::stof(cells[8]), row.x) << row.builder;
            EXPECT_EQ(std::stof(cells[9]), row.y) << row.builder;
            EXPECT_EQ(cells[22], row.form == BuilderForm::A ? "1" : "0") << row.builder;
        }
    }
}

}  // namespace
