// Level1's content as data: its frame, the heads-up-display layer's 70 objects and layer1's 310, held
// against the counts, orders and rows the level is known by, and the values its level class applies.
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

namespace {

using WendleTesting::Counts;
using WendleTesting::PositionsWhere;
using WendleTesting::Join;
using WendleTesting::Names;
using WendleTesting::Classes;
using WendleTesting::Forms;
using WendleTesting::TypeIds;

constexpr size_t kHud = 0;
constexpr size_t kLayer1 = 1;

const LevelPlan& Level1() {
    static const LevelPlan& plan = GameLevels()[3];
    return plan;
}

std::span<const ObjectRow> Rows(size_t layer) {
    return WendleTesting::LayerRows(Level1(), layer);
}

// Creation positions count from 1, as the level's tables number them.
const ObjectRow& At(size_t layer, size_t position) {
    return Rows(layer)[position - 1];
}

std::span<const ObjectRow> Range(size_t layer, size_t first, size_t last) {
    return Rows(layer).subspan(first - 1, last - first + 1);
}

template <class Test>
std::vector<size_t> PositionsWhere(size_t layer, Test test) {
    return WendleTesting::PositionsWhere(Rows(layer), 1, test);
}

std::vector<size_t> PositionsOf(size_t layer, const std::string& name) {
    return PositionsWhere(layer, [&](const ObjectRow& r) { return name == r.name; });
}

std::vector<size_t> Sequence(size_t first, size_t last) {
    std::vector<size_t> positions;
    for (size_t p = first; p <= last; ++p) positions.push_back(p);
    return positions;
}

const ObjectRow* Find(size_t layer, const std::string& name) {
    for (const ObjectRow& row : Rows(layer))
        if (name == row.name) return &row;
    return nullptr;
}

// ---- The level's frame

TEST(Level1Content, FrameOfTheLevel) {
    const LevelPlan& plan = Level1();
    EXPECT_STREQ(plan.name, "Level1");
    EXPECT_STREQ(plan.levelClass, "Level1");
    EXPECT_STREQ(plan.hudLayerName, "Level1_HUD");
    EXPECT_EQ(plan.hud.z, 0.0f);
    EXPECT_EQ(plan.hud.area.origin, Math::Vector2D(-1622.0f, -1118.0f));
    EXPECT_EQ(plan.hud.area.width, 2272);
    EXPECT_EQ(plan.hud.area.height, 1904);
    EXPECT_EQ(plan.layer1.z, 0.2f);
    EXPECT_EQ(plan.layer1.area.origin, Math::Vector2D(-3500.0f, -1794.0f));
    EXPECT_EQ(plan.layer1.area.width, 30000);
    EXPECT_EQ(plan.layer1.area.height, 4204);
    EXPECT_EQ(plan.layer2.z, 869.117f);
    EXPECT_EQ(plan.layer2.area.origin, Math::Vector2D(-400.0f, -300.0f));
    EXPECT_EQ(plan.layer2.area.width, 800);
    EXPECT_EQ(plan.layer2.area.height, 600);
    for (const LayerPlan* layer : {&plan.hud, &plan.layer1, &plan.layer2}) EXPECT_EQ(layer->area.cellSize, 100);
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.fieldOfView, 45.0f);
    EXPECT_EQ(plan.levelClearColour, Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(plan.viewportClearColour, Math::Color(0.2509804f, 0.2509804f, 0.2509804f, 1.0f));
    EXPECT_EQ(plan.spriteSequence, SpriteSequence::Levels);
    EXPECT_STREQ(plan.content[kHud]->file, "Wendle_MyLevelFactory_3_0");
    EXPECT_STREQ(plan.content[kLayer1]->file, "Wendle_MyLevelFactory_3_1");
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    // Each layer's collision grid must hold every object the layer places.
    for (size_t layer : {kHud, kLayer1}) {
        const CollisionArea& area = layer == kHud ? plan.hud.area : plan.layer1.area;
        for (const ObjectRow& row : Rows(layer)) {
            EXPECT_GE(row.x, area.origin.x) << row.builder;
            EXPECT_LT(row.x, area.origin.x + static_cast<float>(area.width)) << row.builder;
            EXPECT_GE(row.y, area.origin.y) << row.builder;
            EXPECT_LT(row.y, area.origin.y + static_cast<float>(area.height)) << row.builder;
        }
    }
}

TEST(Level1Content, BuilderNamesCountObjectsOfANameInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(Rows(layer));
        Counts seen;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = "CreateLevel1_" + name;
            if (names.at(name) > 1) {
                expected += '_';
                expected += std::to_string(++seen[name]);
            }
            EXPECT_EQ(row.builder, expected) << "layer " << layer;
        }
    }
    // The last of each numbered run, as the tables close them.
    const std::pair<size_t, const char*> last[] = {
        {167, "CreateLevel1_Star_57"},          {176, "CreateLevel1_BlockWall_70"},
        {171, "CreateLevel1_Crate_14"},         {80, "CreateLevel1_TempPlatform1_15"},
        {34, "CreateLevel1_TempPlatform2_4"},   {49, "CreateLevel1_TempPlatform3_3"},
        {182, "CreateLevel1_Checkpoint_6"},     {271, "CreateLevel1_SmallPlatform_23"},
        {277, "CreateLevel1_LargePlatform_68"}, {261, "CreateLevel1_Spring2_2"},
        {292, "CreateLevel1_SwitchPerma2_2"},   {296, "CreateLevel1_PressSwitchBase_2"},
    };
    for (const auto& [position, builder] : last) EXPECT_STREQ(At(kLayer1, position).builder, builder);
}

// ---- Heads-up-display layer

TEST(Level1Content, HudHoldsItsSeventyObjectsInTheirCreationOrder) {
    const char* const order[] = {
        "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled",
        "CheckpointDisplay", "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore",
        "devTime", "personalTiming", "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon",
        "HeavyIcon", "IceSkateIcon", "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel",
        "dayLabel", "gradeLabel", "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina",
        "HeavyStamina", "IceSkateStamina", "WingedStamina", "HowLock1", "HowLock2", "HowLock3", "deathLabel",
        "timeL2", "scoreL2", "timeL1", "scoreL1", "anyKeyLabel", "RunningStaminaEmpty", "JetstreamStaminaEmpty",
        "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "WingedStaminaEmpty", "goLabel", "PauseScreen", "OptionsT",
        "HowT", "QuitT", "BlackScreen", "ResumeT", "RestartT", "HowPage", "OptionsPage", "optControlsTxt",
        "arrowControls", "arrowMute", "arrowFS", "optControls", "optFS", "chkboxMute", "optMute", "chkboxFS",
        "StarParticleSystem",
    };
    ASSERT_EQ(Rows(kHud).size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_STREQ(Rows(kHud)[i].name, order[i]) << "position " << i + 1;
    EXPECT_EQ(Names(Rows(kHud)).size(), 70u) << "every name of the layer is its own";
    EXPECT_EQ(Forms(Rows(kHud)), (Counts{{"B", 53}, {"C", 1}, {"D", 15}, {"E", 1}}));
    EXPECT_EQ(Forms(Range(kHud, 1, 15)), (Counts{{"D", 15}}));
    EXPECT_EQ(At(kHud, 16).form, BuilderForm::C) << "the console box alone has no collision object";
    EXPECT_EQ(Forms(Range(kHud, 17, 69)), (Counts{{"B", 53}}));
    EXPECT_EQ(Classes(Rows(kHud)), (Counts{{"Ludora::Text", 14}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 49},
                                           {"LineClass", 5}, {"StarParticleSystemClass", 1}}));
    // Type ids 69 and 70 carry three captions each, 71 the two day numbers, 31 the check boxes, 35 two arrows.
    const Counts types = TypeIds(Range(kHud, 16, 69));
    EXPECT_EQ(types.at("69"), 3);
    EXPECT_EQ(types.at("70"), 3);
    EXPECT_EQ(types.at("71"), 2);
    EXPECT_EQ(types.at("31"), 2);
    EXPECT_EQ(types.at("35"), 2);
    EXPECT_EQ(types.at("24"), 5);
    EXPECT_EQ(types.size(), 14u + 29u);
    for (const ObjectRow& row : Rows(kHud)) {
        EXPECT_EQ(row.collisionType, 0) << row.name;
        EXPECT_EQ(row.mass, 0.0f) << row.name;
        EXPECT_EQ(row.omit, 0u) << row.name;
    }
}

TEST(Level1Content, HudTextsAndTheirPlaceholders) {
    struct Text {
        const char* className;
        const char* font;
        const char* text;
        float x, y;
        bool visible;
    };
    const Text texts[] = {
        {"VelocityXDisplay", "DefaultFont", "MyText", -600, 100, true},
        {"Ludora::Text", "BigGothic", "MyText", 419, 293, true},
        {"Ludora::Text", "DefaultFont", "MyText", -600, 28, true},
        {"Ludora::Text", "BigGothic", "MyText", 404, 233, true},
        {"Ludora::Text", "DefaultFont", "", -240, -20, false},
        {"Ludora::Text", "Font1", "Cheat Enabled !", -196, 16, false},
        {"Ludora::Text", "DefaultFont", "MyText", 440, 186, true},
        {"Ludora::Text", "BigGothic", "53", 89, -29, false},
        {"Ludora::Text", "BigGothic", "05:16", 74, 58, false},
        {"Ludora::Text", "BigGothic", "1278", 75, -200, false},
        {"Ludora::Text", "BigGothic", "100", 83, -117, false},
        {"Ludora::Text", "BigGothic", "5620", -219, -3, true},
        {"Ludora::Text", "BigGothic", "5620", 401, -3, true},  // our placeholder, replaced at the start
        {"Ludora::Text", "BigGothic", "5620", 402, -65, true},
        {"Ludora::Text", "BigGothic", "5620", -220, -65, true},
    };
    for (size_t i = 0; i < std::size(texts); ++i) {
        const ObjectRow& row = At(kHud, i + 1);
        EXPECT_STREQ(row.className, texts[i].className) << row.name;
        EXPECT_STREQ(row.font, texts[i].font) << row.name;
        EXPECT_STREQ(row.text, texts[i].text) << row.name;
        EXPECT_EQ(row.x, texts[i].x) << row.name;
        EXPECT_EQ(row.y, texts[i].y) << row.name;
        EXPECT_EQ(row.visible, texts[i].visible) << row.name;
        EXPECT_EQ(row.z, 0.0f) << row.name;
        EXPECT_EQ(row.scale, Math::Vector2D(1.0f, 1.0f)) << row.name;
        EXPECT_EQ(row.opacity, 1.0f) << row.name;
    }
}

TEST(Level1Content, HudFaceIconsAndStaminaBars) {
    const ObjectRow& box = At(kHud, 16);
    EXPECT_STREQ(box.name, "CmdPromptBox");
    EXPECT_FALSE(box.visible);
    EXPECT_FALSE(box.play);
    EXPECT_FALSE(box.loop);
    // The others play and loop, visible; only the face, the background and the icons are scaled.
    const std::vector<size_t> others = Join({Sequence(17, 23), Sequence(32, 36), Sequence(46, 50)});
    for (size_t p : others) {
        EXPECT_TRUE(At(kHud, p).visible) << p;
        EXPECT_TRUE(At(kHud, p).loop) << p;
        EXPECT_EQ(At(kHud, p).z, p >= 46 ? 0.1f : 0.0f) << p;
        EXPECT_EQ(At(kHud, p).scale, p <= 23 ? Math::Vector2D(0.3f, 0.3f) : Math::Vector2D(1.0f, 1.0f)) << p;
    }
    // The stamina bars stand still; of the empty bars only Running's and Jetstream's play.
    EXPECT_EQ(PositionsWhere(Range(kHud, 16, 50), 16, [](const ObjectRow& r) { return r.play; }),
              Join({Sequence(17, 23), {46, 47}}));
    // One row per shoe, in the shoes' order, at the same heights for the bar and its empty part.
    const float rows[] = {325, 305, 285, 265, 245};
    for (size_t shoe = 0; shoe < 5; ++shoe) {
        EXPECT_EQ(At(kHud, 32 + shoe).x, -420.0f);
        EXPECT_EQ(At(kHud, 32 + shoe).y, rows[shoe]);
        EXPECT_EQ(At(kHud, 46 + shoe).x, -335.0f);
        EXPECT_EQ(At(kHud, 46 + shoe).y, rows[shoe]);
        EXPECT_EQ(At(kHud, 32 + shoe).typeId, static_cast<int32_t>(16 + shoe));
        EXPECT_STREQ(At(kHud, 46 + shoe).className, "LineClass");
    }
    for (size_t p = 18; p <= 23; ++p) {
        EXPECT_EQ(At(kHud, p).x, -236.0f) << p;
        EXPECT_EQ(At(kHud, p).y, 294.0f) << p;
    }
}

TEST(Level1Content, HudScreensAreBuiltHiddenButTheStartCard) {
    const std::vector<size_t> screens = Join({Sequence(24, 31), Sequence(37, 45), Sequence(51, 69)});
    ASSERT_EQ(screens.size(), 36u);
    std::vector<size_t> shown;
    for (size_t p : screens)
        if (At(kHud, p).visible) shown.push_back(p);
    EXPECT_EQ(shown, (std::vector<size_t>{30, 31, 45, 51})) << "the start card alone";
    struct Screen {
        size_t position;
        int32_t typeId;
        float x, y, z;
        uint32_t frame;
    };
    const Screen samples[] = {
        {24, 67, -2, 0, 0, 0},      {28, 71, -294, 177, 0, 0},  {31, 71, 18, 226, 0, 0},
        {45, 75, -13, -306, 0.1f, 0}, {51, 76, 1, -222, 0.1f, 0}, {52, 77, 0, 0, 0.4f, 0},
        {56, 34, 0, 0, 0.5f, 0},    {59, 25, -166, -758, 0.6f, 0}, {61, 33, 188, 13, 0.7f, 2},
        {69, 31, 190, -228, 0.7f, 1},
    };
    for (const Screen& s : samples) {
        const ObjectRow& row = At(kHud, s.position);
        EXPECT_EQ(row.typeId, s.typeId) << row.name;
        EXPECT_EQ(row.x, s.x) << row.name;
        EXPECT_EQ(row.y, s.y) << row.name;
        EXPECT_EQ(row.z, s.z) << row.name;
        EXPECT_EQ(row.startFrame, s.frame) << row.name;
    }
    for (size_t p : screens) {
        EXPECT_FALSE(At(kHud, p).play) << p;
        EXPECT_FALSE(At(kHud, p).loop) << p;
        EXPECT_STREQ(At(kHud, p).className, "Ludora::Sprite") << p;
    }
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.startFrame != 0; }),
              (std::vector<size_t>{61, 69}));
}

TEST(Level1Content, HudStarEffect) {
    const ObjectRow& star = At(kHud, 70);
    EXPECT_STREQ(star.builder, "CreateLevel1_StarParticleSystem");
    EXPECT_EQ(star.form, BuilderForm::E);
    EXPECT_STREQ(star.className, "StarParticleSystemClass");
    EXPECT_EQ(star.x, -1606.0f);
    EXPECT_EQ(star.y, 770.0f);
    EXPECT_EQ(star.z, 0.0f);
    EXPECT_TRUE(star.visible);
    EXPECT_STREQ(star.particle.texture, "Particle_Texture.png");
    EXPECT_EQ(star.particle.count, 10u);
}

// ---- layer1

TEST(Level1Content, Layer1HoldsItsObjectsThenItsNineEffects) {
    ASSERT_EQ(Rows(kLayer1).size(), 310u);
    EXPECT_STREQ(At(kLayer1, 1).builder, "CreateLevel1_BG_1");
    EXPECT_STREQ(At(kLayer1, 152).builder, "CreateLevel1_Star_42");
    EXPECT_STREQ(At(kLayer1, 153).builder, "CreateLevel1_Star_43");
    EXPECT_STREQ(At(kLayer1, 301).builder, "CreateLevel1_RunningShoes");
    EXPECT_STREQ(At(kLayer1, 302).builder, "CreateLevel1_CrateDestroyParticleSystem_1");
    EXPECT_STREQ(At(kLayer1, 310).builder, "CreateLevel1_PortalParticleSystem");
    EXPECT_EQ(Forms(Rows(kLayer1)), (Counts{{"A", 271}, {"B", 30}, {"E", 9}}));
    EXPECT_EQ(Forms(Range(kLayer1, 302, 310)), (Counts{{"E", 9}}));
    EXPECT_EQ(Classes(Rows(kLayer1)),
              (Counts{{"Ludora::Sprite", 3 + 70 + 23 + 68 + 11 + 1 + 2},
                      {"Star", 57},
                      {"Crate", 14},
                      {"TempPlatform", 23},
                      {"PlayerClass", 1},
                      {"HMP", 1},
                      {"PressSwitch", 2},
                      {"Gates", 3},
                      {"Portal", 1},
                      {"TeleportPlatform", 1},
                      {"Checkpoint", 6},
                      {"Spring", 4},
                      {"Cloud", 1},
                      {"Cap", 1},
                      {"SwitchPerma", 3},
                      {"ShoeClass", 5},
                      {"CrateDestroyParticleSystemClass", 3},
                      {"DeathParticleSystemClass", 1},
                      {"FeatherParticleSystemClass", 1},
                      {"JetstreamParticleSystemClass", 1},
                      {"StarParticleSystemClass2", 1},
                      {"FireworksParticleSystemClass", 1},
                      {"PortalParticleSystemClass", 1}}));
    // The type ids of the sprites.
    EXPECT_EQ(TypeIds(Range(kLayer1, 1, 301)),
              (Counts{{"83", 3},  {"38", 1},  {"41", 57}, {"42", 70}, {"40", 14}, {"43", 23}, {"84", 1},
                      {"85", 2},  {"86", 3},  {"44", 1},  {"87", 1},  {"88", 6},  {"39", 23}, {"45", 68},
                      {"89", 4},  {"90", 11}, {"61", 1},  {"58", 1},  {"59", 1},  {"91", 3},  {"92", 2},
                      {"62", 1},  {"63", 1},  {"64", 1},  {"65", 1},  {"66", 1}}));
}

TEST(Level1Content, Layer1NamesAndTheirCounts) {
    Counts expected = {
        {"BG", 3}, {"Player", 1}, {"Star", 57}, {"BlockWall", 70}, {"Crate", 14}, {"TempPlatform", 1},
        {"TempPlatform1", 15}, {"TempPlatform2", 4}, {"TempPlatform3", 3}, {"HMP1", 1}, {"PressSwitch1", 1},
        {"PressSwitch3", 1}, {"PressGate1", 1}, {"PressGate2", 1}, {"PressGate3", 1}, {"Portal", 1},
        {"TeleportPlatform1", 1}, {"Checkpoint", 6}, {"SmallPlatform", 23}, {"LargePlatform", 68}, {"Spring1", 2},
        {"Spring2", 2}, {"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"SwitchPerma1", 1}, {"SwitchPerma2", 2},
        {"PressSwitchBase", 2}, {"JetstreamShoes", 1}, {"HeavyShoes", 1}, {"IceSkates", 1}, {"WingedShoes", 1},
        {"RunningShoes", 1}, {"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
        {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
        {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1}, {"FireworksParticleSystem", 1},
        {"PortalParticleSystem", 1},
    };
    for (int sign = 1; sign <= 11; ++sign) expected["Sign" + std::to_string(sign)] = 1;
    EXPECT_EQ(Names(Rows(kLayer1)), expected);
    // The objects up to position 152.
    EXPECT_EQ(Names(Range(kLayer1, 1, 152)),
              (Counts{{"BG", 3}, {"Player", 1}, {"Star", 42}, {"BlockWall", 62}, {"Crate", 13}, {"TempPlatform", 1},
                      {"TempPlatform1", 15}, {"TempPlatform2", 4}, {"TempPlatform3", 3}, {"HMP1", 1},
                      {"PressSwitch1", 1}, {"PressSwitch3", 1}, {"PressGate1", 1}, {"PressGate2", 1},
                      {"PressGate3", 1}, {"Portal", 1}, {"TeleportPlatform1", 1}}));
}

// From position 153 on the layer is built in stretches, one area of the course after another; the
// objects of each.
TEST(Level1Content, EachStretchOfLayer1PlacesItsObjects) {
    struct Run {
        size_t first, last;
        Counts names;
    };
    Counts signs;
    for (int sign = 3; sign <= 11; ++sign) signs["Sign" + std::to_string(sign)] = 1;
    Counts lastRun = signs;
    lastRun.insert({{"LargePlatform", 6}, {"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"SwitchPerma2", 1},
                    {"SwitchPerma1", 1}});
    const Run runs[] = {
        {153, 172, {{"Star", 15}, {"BlockWall", 4}, {"Crate", 1}}},
        {173, 192, {{"BlockWall", 4}, {"Checkpoint", 6}, {"SmallPlatform", 2}, {"LargePlatform", 8}}},
        {193, 212, {{"LargePlatform", 12}, {"SmallPlatform", 8}}},
        {213, 231, {{"LargePlatform", 14}, {"SmallPlatform", 5}}},
        {232, 251, {{"LargePlatform", 16}, {"SmallPlatform", 4}}},
        {252, 271, {{"LargePlatform", 12}, {"SmallPlatform", 4}, {"Spring1", 2}, {"Spring2", 2}}},
        {272, 291, lastRun},
        {292, 301, {{"SwitchPerma2", 1}, {"Sign1", 1}, {"Sign2", 1}, {"PressSwitchBase", 2}, {"JetstreamShoes", 1},
                    {"HeavyShoes", 1}, {"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}}},
    };
    for (const Run& run : runs) EXPECT_EQ(Names(Range(kLayer1, run.first, run.last)), run.names) << run.first;
}

// Where each kind of object stands in the creation order.
TEST(Level1Content, WhereEachKindStandsInLayer1sCreationOrder) {
    EXPECT_EQ(PositionsOf(kLayer1, "Star"),
              Join({{7}, Sequence(10, 14), Sequence(81, 113), Sequence(150, 152), Sequence(153, 167)}));
    EXPECT_EQ(PositionsOf(kLayer1, "BlockWall"),
              Join({{9}, Sequence(15, 18), {22}, Sequence(25, 28), Sequence(42, 46), Sequence(50, 54),
                    Sequence(64, 70), Sequence(114, 144), Sequence(146, 149), {168, 169, 170, 172},
                    Sequence(173, 176)}));
    EXPECT_EQ(PositionsOf(kLayer1, "Crate"), Join({{5, 30}, Sequence(35, 38), Sequence(58, 63), {71, 171}}));
    EXPECT_EQ(PositionsOf(kLayer1, "TempPlatform1"),
              Join({{4, 23, 24}, Sequence(39, 41), Sequence(72, 80)}));
    EXPECT_EQ(PositionsOf(kLayer1, "TempPlatform2"), Sequence(31, 34));
    EXPECT_EQ(PositionsOf(kLayer1, "TempPlatform3"), Sequence(47, 49));
    const std::pair<size_t, const char*> single[] = {
        {6, "Player"},        {8, "TempPlatform"}, {19, "HMP1"},       {20, "PressSwitch1"}, {21, "PressGate1"},
        {29, "Portal"},       {55, "PressSwitch3"}, {56, "PressGate2"}, {57, "PressGate3"}, {145, "TeleportPlatform1"},
        {287, "Cloud"},       {288, "Cap"},         {289, "ShoePoof"},  {291, "SwitchPerma1"},
    };
    for (const auto& [position, name] : single) EXPECT_STREQ(At(kLayer1, position).name, name) << position;
    // The player is built before the shoes its start looks up.
    for (size_t p : Sequence(297, 301)) EXPECT_STREQ(At(kLayer1, p).className, "ShoeClass");
}

TEST(Level1Content, Layer1CommonValuesByKind) {
    // Bodies: form A with geometry, everything else a rectangle; no row leaves a step out.
    for (const ObjectRow& row : Range(kLayer1, 1, 301)) {
        EXPECT_EQ(row.collisionType, row.form == BuilderForm::A ? 1 : 0) << row.builder;
        EXPECT_EQ(row.omit, 0u) << row.builder;
        EXPECT_TRUE(row.visible) << row.builder;
        EXPECT_EQ(row.opacity, 1.0f) << row.builder;
        EXPECT_EQ(row.canCollide.count, row.typeId == 38 ? 2 : 1) << row.builder;
    }
    const std::vector<size_t> rectangles =
        Join({Sequence(1, 3), Sequence(177, 182), Sequence(278, 289), Sequence(293, 301)});
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.form == BuilderForm::B; }), rectangles);
    // Masses: the player, the moving platform and the crumbling platforms; all else is immovable.
    std::vector<size_t> moving = PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.typeId == 43; });
    ASSERT_EQ(moving.size(), 23u);
    moving.insert(moving.end(), {6, 19});
    std::sort(moving.begin(), moving.end());
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.mass != 0.0f; }), moving);
    for (size_t p : PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.mass != 0.0f; }))
        EXPECT_EQ(At(kLayer1, p).mass, 1.0f) << p;
    // Thickness: the player 8, the moving platform 2, the levers 16.
    const std::map<size_t, float> thick = {{6, 8.0f}, {19, 2.0f}, {290, 16.0f}, {291, 16.0f}, {292, 16.0f}};
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.thickness != 4.0f; }),
              (std::vector<size_t>{6, 19, 290, 291, 292}));
    for (const auto& [p, t] : thick) EXPECT_EQ(At(kLayer1, p).thickness, t) << p;
    const ObjectRow& player = At(kLayer1, 6);
    EXPECT_EQ(player.canCollide.z[0], 0);
    EXPECT_EQ(player.canCollide.z[1], 1);
    EXPECT_TRUE(player.updateOnIdle);
    EXPECT_FALSE(player.play);
    EXPECT_TRUE(player.loop);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.updateOnIdle; }),
              (std::vector<size_t>{6, 10, 11, 81, 150, 151, 153, 154}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.play; }), (std::vector<size_t>{29}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.loop; }),
              Join({{6, 29}, Sequence(297, 301)}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipH; }), (std::vector<size_t>{2}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV; }), (std::vector<size_t>{57}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }),
              (std::vector<size_t>{1, 2, 3, 287}));
    EXPECT_EQ(At(kLayer1, 2).scale, Math::Vector2D(5.0f, 6.0f));
    EXPECT_EQ(At(kLayer1, 287).scale, Math::Vector2D(1.0f, 0.5f));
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
    EXPECT_EQ(PositionsWhere(Range(kLayer1, 1, 152), 1, [](const ObjectRow& r) { return r.startFrame != 0; }),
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

TEST(Level1Content, Layer1CheckpointsInTheirRespawnOrder) {
    std::vector<std::pair<float, float>> spots;
    for (size_t p : PositionsOf(kLayer1, "Checkpoint")) spots.push_back({At(kLayer1, p).x, At(kLayer1, p).y});
    EXPECT_EQ(spots, (std::vector<std::pair<float, float>>{
                         {3670, -75}, {5369, 152}, {7649, 286}, {9840, 413}, {12137, 396}, {15002, 668}}));
}

// A sample of rows, against the tables.
TEST(Level1Content, Layer1SampleRows) {
    struct Sample {
        size_t position;
        const char* builder;
        const char* className;
        int32_t typeId;
        float x, y;
    };
    const Sample samples[] = {
        {1, "CreateLevel1_BG_1", "Ludora::Sprite", 83, 1500, 610},
        {3, "CreateLevel1_BG_3", "Ludora::Sprite", 83, 21492, 610},
        {4, "CreateLevel1_TempPlatform1_1", "TempPlatform", 43, -1880, 692},
        {5, "CreateLevel1_Crate_1", "Crate", 40, -1730, 709},
        {6, "CreateLevel1_Player", "PlayerClass", 38, -921, -158},
        {7, "CreateLevel1_Star_1", "Star", 41, -1789, 707},
        {8, "CreateLevel1_TempPlatform", "TempPlatform", 43, -1880, 734},
        {19, "CreateLevel1_HMP1", "HMP", 84, 13131, 533},
        {21, "CreateLevel1_PressGate1", "Gates", 86, 10665, 425},
        {29, "CreateLevel1_Portal", "Portal", 44, 17590, 1302},
        {57, "CreateLevel1_PressGate3", "Gates", 86, 16048, 1025},
        {113, "CreateLevel1_Star_39", "Star", 41, 17012, 956},
        {144, "CreateLevel1_BlockWall_58", "Ludora::Sprite", 42, 74, 498},
        {145, "CreateLevel1_TeleportPlatform1", "TeleportPlatform", 87, -198, 524},
        {152, "CreateLevel1_Star_42", "Star", 41, 269, -41},
        {153, "CreateLevel1_Star_43", "Star", 41, 791, -40},
        {172, "CreateLevel1_BlockWall_66", "Ludora::Sprite", 42, 9810, 314},
        {182, "CreateLevel1_Checkpoint_6", "Checkpoint", 88, 15002, 668},
        {197, "CreateLevel1_LargePlatform_13", "Ludora::Sprite", 45, 16500, 853},
        {212, "CreateLevel1_SmallPlatform_10", "Ludora::Sprite", 39, 13127, 396},
        {236, "CreateLevel1_LargePlatform_39", "Ludora::Sprite", 45, -28, 525},
        {255, "CreateLevel1_Spring1_1", "Spring", 89, 11240, 319},
        {261, "CreateLevel1_Spring2_2", "Spring", 89, 17197, 866},
        {270, "CreateLevel1_LargePlatform_62", "Ludora::Sprite", 45, -13, -94},
        {286, "CreateLevel1_Sign11", "Ludora::Sprite", 90, 15056, 903},
        {290, "CreateLevel1_SwitchPerma2_1", "SwitchPerma", 91, 13053, 422},
        {293, "CreateLevel1_Sign1", "Ludora::Sprite", 90, -767, 71},
        {296, "CreateLevel1_PressSwitchBase_2", "Ludora::Sprite", 92, 15589, 879},
        {301, "CreateLevel1_RunningShoes", "ShoeClass", 66, -1293, -40},
    };
    for (const Sample& s : samples) {
        const ObjectRow& row = At(kLayer1, s.position);
        EXPECT_STREQ(row.builder, s.builder) << s.position;
        EXPECT_STREQ(row.className, s.className) << s.builder;
        EXPECT_EQ(row.typeId, s.typeId) << s.builder;
        EXPECT_EQ(row.x, s.x) << s.builder;
        EXPECT_EQ(row.y, s.y) << s.builder;
    }
    // Each press-switch base lies one unit under its switch.
    for (const auto& [base, plate] : {std::pair{295u, 20u}, std::pair{296u, 55u}}) {
        EXPECT_EQ(At(kLayer1, base).x, At(kLayer1, plate).x);
        EXPECT_EQ(At(kLayer1, base).y, At(kLayer1, plate).y - 1.0f);
    }
}

TEST(Level1Content, Layer1Effects) {
    struct Effect {
        const char* name;
        const char* className;
        const char* texture;
        uint32_t count;
        float x, y;
    };
    const Effect effects[] = {
        {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_13200.png", 2, -1547, 887},
        {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_33200.png", 3, -1546, 977},
        {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_43200.png", 3, -1549, 930},
        {"DeathParticleSystem", "DeathParticleSystemClass", "Star3200.png", 6, -1688, 844},
        {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov3200.png", 10, -1818, 888},
        {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1939, 843},
        {"StarParticleSystem2", "StarParticleSystemClass2", "Star000.png", 6, -1791, 844},
        {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1734, 844},
        {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1736, 885},
    };
    const ParticleValues defaults{};
    for (size_t i = 0; i < std::size(effects); ++i) {
        const ObjectRow& row = At(kLayer1, 302 + i);
        const Effect& e = effects[i];
        EXPECT_STREQ(row.name, e.name);
        EXPECT_EQ(row.builder, std::string("CreateLevel1_") + e.name);
        EXPECT_STREQ(row.className, e.className);
        EXPECT_STREQ(row.particle.texture, e.texture) << e.name;
        EXPECT_EQ(row.particle.count, e.count) << e.name;
        EXPECT_EQ(row.x, e.x) << e.name;
        EXPECT_EQ(row.y, e.y) << e.name;
        EXPECT_EQ(row.z, 0.0f) << e.name;
        EXPECT_TRUE(row.visible) << e.name;
        // The builders' shared values; only the fireworks' second starting colour differs.
        const Math::Color second = std::string(e.name) == "FireworksParticleSystem"
                                       ? Math::Color(0.2f, 0.2f, 0.2f, 1.0f)
                                       : Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(row.particle.startColour1, defaults.startColour1) << e.name;
        EXPECT_EQ(row.particle.startColour2, second) << e.name;
        EXPECT_EQ(row.particle.endColour2, Math::Color(1.0f, 1.0f, 1.0f, 0.0f)) << e.name;
        EXPECT_EQ(row.particle.emissionRate.second, 64.0f) << e.name;
        EXPECT_EQ(row.particle.lifeTime.first, 8.0f) << e.name;
        EXPECT_EQ(row.particle.speed.first, 16.0f) << e.name;
        EXPECT_EQ(row.particle.size, 256.0f) << e.name;
        EXPECT_EQ(row.particle.gravity, Math::Vector2D(0.0f, 0.0f)) << e.name;
        EXPECT_EQ(row.particle.emitterAngles.second, 360.0f) << e.name;
        EXPECT_TRUE(row.particle.recycle) << e.name;
        EXPECT_FALSE(row.particle.setsRotationSpeed) << e.name;
        EXPECT_FALSE(row.particle.localCoordinates) << e.name;
    }
}

// ---- The level class's values

TEST(Level1Values, WhatTheLevelHandsItsObjects) {
    const LevelValues::Level& v = LevelValues::kLevel1;
    EXPECT_EQ(v.levelNumber, 1);
    EXPECT_EQ(v.factoryIndex, 3u);
    EXPECT_STREQ(GameLevels()[v.factoryIndex].name, "Level1");

    ASSERT_EQ(v.springs.size(), 2u);
    EXPECT_STREQ(v.springs[0].name, "Spring1");
    EXPECT_STREQ(v.springs[1].name, "Spring2");
    for (const auto& spring : v.springs) {
        EXPECT_EQ(spring.power, 50.0f);
        EXPECT_EQ(spring.angle, 0.0f);
    }
    ASSERT_EQ(v.permanentLevers.size(), 2u);
    EXPECT_STREQ(v.permanentLevers[0].name, "SwitchPerma1");
    EXPECT_TRUE(v.permanentLevers[0].firstOnly);
    EXPECT_EQ(v.permanentLevers[0].group, 2);
    EXPECT_STREQ(v.permanentLevers[1].name, "SwitchPerma2");
    EXPECT_FALSE(v.permanentLevers[1].firstOnly);
    EXPECT_EQ(v.permanentLevers[1].group, 3);
    EXPECT_EQ(v.cloudSigns, 11);

    struct Group {
        const char* name;
        int32_t group;
        float delay;
        bool destroyedAtStart;
    };
    const Group groups[] = {{"TempPlatform1", 0, 0.45f, false}, {"TempPlatform2", 2, 0.4f, true},
                            {"TempPlatform3", 3, 0.4f, false}};
    ASSERT_EQ(v.crumblingGroups.size(), std::size(groups));
    for (size_t i = 0; i < std::size(groups); ++i) {
        EXPECT_STREQ(v.crumblingGroups[i].name, groups[i].name);
        EXPECT_EQ(v.crumblingGroups[i].group, groups[i].group);
        EXPECT_EQ(v.crumblingGroups[i].delay, groups[i].delay);
        EXPECT_EQ(v.crumblingGroups[i].destroyedAtStart, groups[i].destroyedAtStart);
    }

    ASSERT_EQ(v.pressSwitches.size(), 2u);
    EXPECT_STREQ(v.pressSwitches[0].name, "PressSwitch1");
    EXPECT_STREQ(v.pressSwitches[1].name, "PressSwitch3");
    for (const auto& plate : v.pressSwitches) EXPECT_EQ(plate.pressTime, 3.0f);
    struct GateRow {
        const char* name;
        Math::Vector2D step;
        float lift;
        const char* plate;
    };
    const GateRow gates[] = {{"PressGate1", {0.0f, 3.0f}, 130.0f, "PressSwitch1"},
                             {"PressGate2", {0.0f, -3.5f}, -150.0f, "PressSwitch3"},
                             {"PressGate3", {0.0f, 3.5f}, 150.0f, "PressSwitch3"}};
    ASSERT_EQ(v.gates.size(), std::size(gates));
    for (size_t i = 0; i < std::size(gates); ++i) {
        EXPECT_STREQ(v.gates[i].name, gates[i].name);
        EXPECT_EQ(v.gates[i].step, gates[i].step);
        EXPECT_EQ(v.gates[i].lift, gates[i].lift);
        EXPECT_STREQ(v.gates[i].pressSwitch, gates[i].plate);
    }
    ASSERT_EQ(v.movingPlatforms.size(), 1u);
    EXPECT_STREQ(v.movingPlatforms[0].name, "HMP1");
    EXPECT_EQ(v.movingPlatforms[0].offsetX, 510.0f);
    EXPECT_EQ(v.movingPlatforms[0].offsetY, 0.0f);
    EXPECT_EQ(v.movingPlatforms[0].step, Math::Vector2D(4.0f, 0.0f));
    EXPECT_FALSE(v.movingPlatforms[0].moving);
    ASSERT_EQ(v.teleports.size(), 1u);
    EXPECT_STREQ(v.teleports[0].name, "TeleportPlatform1");
    EXPECT_EQ(v.teleports[0].destination, Math::Vector2D(3700.0f, -100.0f));
    EXPECT_EQ(v.teleports[0].fadeTime, 1.0f);
    EXPECT_EQ(v.teleports[0].cameraStep, 8.0f);
    EXPECT_FALSE(v.teleports[0].keepsOwnX);
    EXPECT_TRUE(v.levers.empty());
    EXPECT_TRUE(v.closingSpikes.empty());

    using LevelValues::ResetKind;
    ASSERT_EQ(v.resets.size(), 4u);
    EXPECT_EQ(v.resets[0].kind, ResetKind::TempPlatforms);
    EXPECT_EQ(v.resets[0].group, 0);
    EXPECT_EQ(v.resets[1].kind, ResetKind::TempPlatforms);
    EXPECT_EQ(v.resets[1].group, 3);
    EXPECT_EQ(v.resets[2].kind, ResetKind::Crates);
    EXPECT_EQ(v.resets[3].kind, ResetKind::MovingPlatform);
    EXPECT_STREQ(v.resets[3].name, "HMP1");
}

// Every name the values speak of is placed with the class that takes the values, and the places the
// level records for its lever groups are those the layer builds them at.
TEST(Level1Values, NameObjectsTheLayerPlaces) {
    const LevelValues::Level& v = LevelValues::kLevel1;
    auto placedAs = [](const char* name, const char* className) {
        const ObjectRow* row = Find(kLayer1, name);
        return row && std::string(row->className) == className;
    };
    for (const auto& s : v.springs) EXPECT_TRUE(placedAs(s.name, "Spring")) << s.name;
    for (const auto& l : v.permanentLevers) EXPECT_TRUE(placedAs(l.name, "SwitchPerma")) << l.name;
    for (const auto& g : v.crumblingGroups) EXPECT_TRUE(placedAs(g.name, "TempPlatform")) << g.name;
    for (const auto& p : v.pressSwitches) EXPECT_TRUE(placedAs(p.name, "PressSwitch")) << p.name;
    for (const auto& g : v.gates) {
        EXPECT_TRUE(placedAs(g.name, "Gates")) << g.name;
        EXPECT_TRUE(placedAs(g.pressSwitch, "PressSwitch")) << g.pressSwitch;
    }
    for (const auto& m : v.movingPlatforms) EXPECT_TRUE(placedAs(m.name, "HMP")) << m.name;
    for (const auto& t : v.teleports) EXPECT_TRUE(placedAs(t.name, "TeleportPlatform")) << t.name;
    EXPECT_TRUE(placedAs("TempPlatform", "TempPlatform")) << "the master of the lever groups";
    EXPECT_TRUE(placedAs("Cloud", "Cloud"));
    for (int sign = 1; sign <= v.cloudSigns; ++sign) EXPECT_NE(Find(kLayer1, "Sign" + std::to_string(sign)), nullptr);
    EXPECT_EQ(Find(kLayer1, "Sign" + std::to_string(v.cloudSigns + 1)), nullptr);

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
