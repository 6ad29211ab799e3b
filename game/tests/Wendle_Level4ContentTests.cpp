// Level4's content as data: its frame, the heads-up-display layer's 70 objects and layer1's 493, held
// against the counts, orders and rows the level is known by, and the values its level class applies.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

namespace {

using WendleTesting::Counts;
using WendleTesting::Names;
using WendleTesting::Classes;
using WendleTesting::Forms;
using WendleTesting::TypeIds;

constexpr size_t kHud = 0;
constexpr size_t kLayer1 = 1;

const LevelPlan& Level4() {
    static const LevelPlan& plan = GameLevels()[6];
    return plan;
}

std::span<const ObjectRow> Rows(size_t layer) {
    return WendleTesting::LayerRows(Level4(), layer);
}

// Creation positions count from 1, as the level's tables number them.
const ObjectRow& At(size_t layer, size_t position) {
    return Rows(layer)[position - 1];
}

std::span<const ObjectRow> Range(size_t layer, size_t first, size_t last) {
    return Rows(layer).subspan(first - 1, last - first + 1);
}

std::vector<size_t> PositionsWhere(size_t layer, bool (*test)(const ObjectRow&)) {
    return WendleTesting::PositionsWhere(Rows(layer), 1, test);
}

// ---- The level's frame

TEST(Level4Content, FrameOfTheLevel) {
    const LevelPlan& plan = Level4();
    EXPECT_STREQ(plan.name, "Level4");
    EXPECT_STREQ(plan.levelClass, "Level1");
    EXPECT_STREQ(plan.hudLayerName, "Level4_HUD");
    EXPECT_EQ(plan.hud.z, 0.0f);
    EXPECT_EQ(plan.hud.area.origin, Math::Vector2D(-2041.0f, -1118.0f));
    EXPECT_EQ(plan.hud.area.width, 2691);
    EXPECT_EQ(plan.hud.area.height, 1920);
    EXPECT_EQ(plan.layer1.z, 0.2f);
    EXPECT_EQ(plan.layer1.area.origin, Math::Vector2D(-5629.0f, -1650.0f));
    EXPECT_EQ(plan.layer1.area.width, 24000);
    EXPECT_EQ(plan.layer1.area.height, 3000);
    EXPECT_EQ(plan.layer2.z, 869.117f);
    EXPECT_EQ(plan.layer2.area.origin, Math::Vector2D(-640.0f, -360.0f));
    EXPECT_EQ(plan.layer2.area.width, 1280);
    EXPECT_EQ(plan.layer2.area.height, 720);
    for (const LayerPlan* layer : {&plan.hud, &plan.layer1, &plan.layer2}) EXPECT_EQ(layer->area.cellSize, 100);
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.fieldOfView, 45.0f);
    EXPECT_EQ(plan.levelClearColour, Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(plan.viewportClearColour, Math::Color(64.0f / 255.0f, 64.0f / 255.0f, 64.0f / 255.0f, 1.0f));
    EXPECT_EQ(plan.spriteSequence, SpriteSequence::Levels);
    ASSERT_NE(plan.content[kHud], nullptr);
    ASSERT_NE(plan.content[kLayer1], nullptr);
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    EXPECT_STREQ(plan.content[kHud]->file, "Wendle_MyLevelFactory_6_0");
    EXPECT_STREQ(plan.content[kLayer1]->file, "Wendle_MyLevelFactory_6_1");
}

// Every builder is named after its level and object, with a running number in creation order where the
// layer places several objects of the name.
TEST(Level4Content, BuilderNamesCountObjectsOfANameInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(Rows(layer));
        Counts seen;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = "CreateLevel4_" + name;
            if (names.at(name) > 1) {
                expected += '_';
                expected += std::to_string(++seen[name]);
            }
            EXPECT_EQ(row.builder, expected) << "layer " << layer;
        }
    }
}

// ---- Heads-up-display layer

TEST(Level4Content, HudHoldsItsSeventyObjectsInTheirCreationOrder) {
    const char* const order[] = {
        "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled",
        "CheckpointDisplay", "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore",
        "devTime", "personalTiming",
        "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
        "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
        "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
        "WingedStamina", "HowLock1", "HowLock2",
        "HowLock3", "deathLabel", "timeL2", "scoreL2", "timeL1", "scoreL1", "WingedStaminaEmpty", "goLabel",
        "anyKeyLabel", "RunningStaminaEmpty", "JetstreamStaminaEmpty", "HeavyStaminaEmpty", "IceSkateStaminaEmpty",
        "PauseScreen", "RestartT", "OptionsT", "HowT", "QuitT", "BlackScreen", "ResumeT", "OptionsPage", "HowPage",
        "optFS", "chkboxMute", "optMute", "chkboxFS", "optControlsTxt", "arrowControls", "arrowMute", "arrowFS",
        "optControls", "StarParticleSystem",
    };
    ASSERT_EQ(Rows(kHud).size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_STREQ(Rows(kHud)[i].name, order[i]) << "position " << i + 1;
    EXPECT_EQ(Names(Rows(kHud)).size(), 70u) << "the 70 names are all different";

    EXPECT_EQ(Forms(Rows(kHud)), (Counts{{"B", 53}, {"C", 1}, {"D", 15}, {"E", 1}}));
    EXPECT_EQ(Forms(Range(kHud, 1, 15)), (Counts{{"D", 15}}));
    EXPECT_EQ(Forms(Range(kHud, 16, 38)), (Counts{{"B", 22}, {"C", 1}}));
    EXPECT_EQ(Forms(Range(kHud, 39, 51)), (Counts{{"B", 13}}));
    EXPECT_EQ(Forms(Range(kHud, 52, 70)), (Counts{{"B", 18}, {"E", 1}}));
    EXPECT_EQ(Classes(Rows(kHud)), (Counts{{"Ludora::Text", 14}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 49},
                                           {"LineClass", 5}, {"StarParticleSystemClass", 1}}));
    EXPECT_EQ(TypeIds(Range(kHud, 16, 70)),
              (Counts{{"8", 1},  {"9", 1},  {"10", 1}, {"11", 1}, {"12", 1}, {"13", 1}, {"14", 1}, {"15", 1},
                      {"16", 1}, {"17", 1}, {"18", 1}, {"19", 1}, {"20", 1}, {"21", 1}, {"22", 1}, {"23", 1},
                      {"24", 5}, {"25", 1}, {"26", 1}, {"29", 1}, {"30", 1}, {"31", 2}, {"32", 1}, {"33", 1},
                      {"34", 1}, {"35", 2}, {"36", 1}, {"67", 1}, {"68", 1}, {"69", 3}, {"70", 3}, {"71", 2},
                      {"72", 1}, {"73", 1}, {"74", 1}, {"75", 1}, {"76", 1}, {"77", 1}, {"78", 1}, {"79", 1},
                      {"80", 1}, {"81", 1}, {"82", 1}, {"-1", 1}}));
    for (const ObjectRow& row : Rows(kHud)) {
        EXPECT_EQ(row.collisionType, 0) << row.name;
        EXPECT_EQ(row.mass, 0.0f) << row.name;
    }
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }),
              (std::vector<size_t>{17, 18, 19, 20, 21, 22, 23}));
    for (const ObjectRow& row : Range(kHud, 17, 23)) EXPECT_EQ(row.scale, Math::Vector2D(0.3f, 0.3f)) << row.name;
}

TEST(Level4Content, HudTextsTheirFontsAndPlaceholders) {
    struct Text {
        const char* name;
        const char* font;
        const char* text;
    };
    const Text texts[] = {
        {"VelocityX", "DefaultFont", "MyText"},      {"GlobalTime", "BigGothic", "MyText"},
        {"StateDisplay", "DefaultFont", "MyText"},   {"ScoreDisplay", "BigGothic", "MyText"},
        {"CmdPrompt", "DefaultFont", ""},            {"CheatEnabled", "Font1", "Cheat Enabled !"},
        {"CheckpointDisplay", "DefaultFont", "MyText"}, {"StarsText", "BigGothic", "53"},
        {"TimeText", "BigGothic", "05:16"},          {"ScoreText", "BigGothic", "12:78"},
        {"DeathText", "BigGothic", "100"},           {"personalHighscore", "BigGothic", "5620"},
        {"devScore", "BigGothic", "5620"},           {"devTime", "BigGothic", "5620"},
        {"personalTiming", "BigGothic", "5620"},
    };
    for (size_t i = 0; i < std::size(texts); ++i) {
        const ObjectRow& row = At(kHud, i + 1);
        EXPECT_STREQ(row.name, texts[i].name);
        EXPECT_STREQ(row.font, texts[i].font) << row.name;
        EXPECT_STREQ(row.text, texts[i].text) << row.name;
        EXPECT_EQ(row.z, 0.0f) << row.name;
        EXPECT_STREQ(row.className, i == 0 ? "VelocityXDisplay" : "Ludora::Text") << row.name;
    }
    const std::vector<size_t> hiddenTexts = PositionsWhere(kHud, [](const ObjectRow& r) {
        return r.form == BuilderForm::D && !r.visible;
    });
    EXPECT_EQ(hiddenTexts, (std::vector<size_t>{5, 6, 8, 9, 10, 11}));
}

TEST(Level4Content, HudSpritesHiddenPlayingAndOnTheirFrames) {
    const std::vector<size_t> hidden = PositionsWhere(kHud, [](const ObjectRow& r) {
        return r.form != BuilderForm::D && !r.visible;
    });
    std::vector<size_t> expected = {16, 24, 25, 26, 27, 28, 29, 37, 38, 39, 40, 41, 42, 43, 44};
    for (size_t p = 52; p <= 69; ++p) expected.push_back(p);
    EXPECT_EQ(hidden, expected);
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.play; }),
              (std::vector<size_t>{17, 18, 19, 20, 21, 22, 23, 45, 48, 49, 50, 51}));
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.loop; }),
              (std::vector<size_t>{17, 18, 19, 20, 21, 22, 23, 32, 33, 34, 35, 36, 45, 48, 49, 50, 51}));
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.startFrame != 0; }),
              (std::vector<size_t>{64, 65}));
    EXPECT_EQ(At(kHud, 64).startFrame, 1u);  // "chkboxFS"
    EXPECT_EQ(At(kHud, 65).startFrame, 2u);  // "optControlsTxt"
    // The pictures of the pause menu stack in four depths.
    const std::map<std::string, float> depths = {
        {"PauseScreen", 0.4f}, {"RestartT", 0.5f}, {"OptionsT", 0.5f}, {"HowT", 0.5f}, {"QuitT", 0.5f},
        {"BlackScreen", 0.5f}, {"ResumeT", 0.5f}, {"OptionsPage", 0.6f}, {"HowPage", 0.6f}};
    for (const ObjectRow& row : Range(kHud, 52, 69)) {
        const auto depth = depths.find(row.name);
        EXPECT_EQ(row.z, depth == depths.end() ? 0.7f : depth->second) << row.name;
    }
}

TEST(Level4Content, HudBarsIconsAndLabelsStandWhereTheyAreDrawn) {
    struct Placed {
        size_t position;
        const char* name;
        int32_t typeId;
        float x, y, z;
    };
    const Placed placed[] = {
        {17, "Face", 9, -566, 309, 0},           {18, "IconBackground", 10, -236, 294, 0},
        {23, "WingedIcon", 15, -236, 294, 0},    {28, "dayLabel", 71, -294, 177, 0},
        {31, "dayLabel1", 71, 18, 226, 0},       {32, "RunningStamina", 16, -421, 329, 0},
        {36, "WingedStamina", 20, -421, 249, 0}, {41, "timeL2", 69, 249, -41, 0},
        {44, "scoreL1", 70, -390, 21, 0},        {45, "WingedStaminaEmpty", 24, -338, 249, 0.1f},
        {46, "goLabel", 76, 1, -222, 0.1f},      {47, "anyKeyLabel", 75, 13, -306, 0.1f},
        {48, "RunningStaminaEmpty", 24, -338, 329, 0.1f}, {51, "IceSkateStaminaEmpty", 24, -337, 269, 0.1f},
        {60, "HowPage", 25, -166, -758, 0.6f},   {61, "optFS", 30, -119, -228, 0.7f},
        {67, "arrowMute", 35, 190, -102, 0.7f},  {69, "optControls", 32, -121, 13, 0.7f},
    };
    for (const Placed& p : placed) {
        const ObjectRow& row = At(kHud, p.position);
        EXPECT_STREQ(row.name, p.name);
        EXPECT_EQ(row.typeId, p.typeId) << p.name;
        EXPECT_EQ(row.x, p.x) << p.name;
        EXPECT_EQ(row.y, p.y) << p.name;
        EXPECT_EQ(row.z, p.z) << p.name;
    }
    // The five stamina bars, 20 apart from running at the top to winged at the bottom.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(At(kHud, 32 + i).y, 329.0f - 20.0f * static_cast<float>(i));
    for (const ObjectRow& row : Range(kHud, 18, 23)) {
        EXPECT_EQ(row.x, -236.0f) << row.name;
        EXPECT_EQ(row.y, 294.0f) << row.name;
    }
}

TEST(Level4Content, HudStarEffect) {
    const ObjectRow& star = At(kHud, 70);
    EXPECT_STREQ(star.builder, "CreateLevel4_StarParticleSystem");
    EXPECT_EQ(star.form, BuilderForm::E);
    EXPECT_STREQ(star.className, "StarParticleSystemClass");
    EXPECT_EQ(star.x, -1567.0f);
    EXPECT_EQ(star.y, 786.0f);
    EXPECT_EQ(star.z, 0.0f);
    EXPECT_TRUE(star.visible);
    EXPECT_STREQ(star.particle.texture, "Particle_Texture.png");
    EXPECT_EQ(star.particle.count, 10u);
    EXPECT_EQ(star.particle.size, 256.0f);
    EXPECT_EQ(star.particle.emissionRate.first, 64.0f);
    EXPECT_EQ(star.particle.lifeTime.second, 8.0f);
    EXPECT_FALSE(star.particle.localCoordinates);
}

// ---- layer1

TEST(Level4Content, Layer1HoldsItsObjectsThenItsNineEffects) {
    ASSERT_EQ(Rows(kLayer1).size(), 493u);
    EXPECT_STREQ(At(kLayer1, 1).builder, "CreateLevel4_BG_1");
    EXPECT_STREQ(At(kLayer1, 484).builder, "CreateLevel4_HeavyShoes");
    EXPECT_STREQ(At(kLayer1, 493).name, "JetstreamParticleSystem");
    EXPECT_EQ(Forms(Rows(kLayer1)), (Counts{{"A", 464}, {"B", 20}, {"E", 9}}));
    EXPECT_EQ(Forms(Range(kLayer1, 485, 493)), (Counts{{"E", 9}}));

    EXPECT_EQ(Classes(Rows(kLayer1)),
              // Plain sprites: backdrops and walls (1-23), walls and platform pieces (24-116), walls, large
              // platforms and platform pieces (117-329), platforms (330-471), the signs and the shoe puff.
              (Counts{{"Ludora::Sprite", 14 + 23 + 20 + 21 + (60 + 7 + 37) + (76 + 6) + 6},
                      {"PlayerClass", 1},
                      {"TempPlatform", 16},
                      {"Crate", 23},
                      {"Star", 73},
                      {"ProximitySpikesLeft", 3},
                      {"ProximitySpikesRight", 3},
                      {"ObjectClass", 15 + 4},
                      {"Portal", 1},
                      {"TeleportPlatform", 4},
                      {"Checkpoint", 5},
                      {"SwitchGeneric", 3},
                      {"Spike", 54},
                      {"Spring", 2},
                      {"Cloud", 1},
                      {"Cap", 1},
                      {"ShoeClass", 5},
                      {"StarParticleSystemClass2", 1},
                      {"FireworksParticleSystemClass", 1},
                      {"PortalParticleSystemClass", 1},
                      {"CrateDestroyParticleSystemClass", 3},
                      {"DeathParticleSystemClass", 1},
                      {"FeatherParticleSystemClass", 1},
                      {"JetstreamParticleSystemClass", 1}}));
}

TEST(Level4Content, Layer1NamesAndTheirCounts) {
    const Counts names = Names(Rows(kLayer1));
    const Counts expected = {
        {"BG", 2},
        {"TempPlatform", 1},
        {"TempPlatform1", 15},
        {"Crate", 23},
        {"Player", 1},
        {"Star", 73},
        {"BlockWall", 102},
        {"BlockWall1", 2},
        {"BlockWall2", 13},
        {"VerticalPlatform", 71},
        {"ProxySpikesL1", 1},
        {"ProxySpikesR1", 1},
        {"ProxySpikesL2", 1},
        {"ProxySpikesR2", 1},
        {"ProxySpikesL3", 1},
        {"ProxySpikesR3", 1},
        {"SwitchG1", 1},
        {"SwitchG2", 1},
        {"SwitchG3", 1},
        {"TeleportPlatform1", 1},
        {"TeleportPlatform2", 1},
        {"TeleportPlatform3", 1},
        {"TeleportPlatform4", 1},
        {"Portal", 1},
        {"Checkpoint", 5},
        {"LargePlatform", 83},
        {"LargePlatform1", 3},
        {"LargePlatform2", 1},
        {"SmallPlatform", 6},
        {"Spikes", 25},
        {"Spikes1", 8},
        {"VSpikes", 11},
        {"VSpikes1", 2},
        {"VSpikes2", 8},
        {"Spring1", 2},
        {"Cloud", 1},
        {"Sign1", 1},
        {"Sign2", 1},
        {"Sign3", 1},
        {"Sign4", 1},
        {"Sign5", 1},
        {"Cap", 1},
        {"ShoePoof", 1},
        {"IceSkates", 1},
        {"WingedShoes", 1},
        {"RunningShoes", 1},
        {"JetstreamShoes", 1},
        {"HeavyShoes", 1},
        {"StarParticleSystem2", 1},
        {"FireworksParticleSystem", 1},
        {"PortalParticleSystem", 1},
        {"CrateDestroyParticleSystem_1", 1},
        {"CrateDestroyParticleSystem_2", 1},
        {"CrateDestroyParticleSystem_3", 1},
        {"DeathParticleSystem", 1},
        {"FeatherParticleSystem", 1},
        {"JetstreamParticleSystem", 1},
    };
    EXPECT_EQ(names, expected);
    // The last "BlockWall" and "BlockWall2" of the layer.
    EXPECT_STREQ(At(kLayer1, 316).builder, "CreateLevel4_BlockWall_102");
    EXPECT_STREQ(At(kLayer1, 322).builder, "CreateLevel4_BlockWall2_13");
}

// The layer is built in stretches, one area of the course after another; the objects of each.
TEST(Level4Content, EachStretchOfLayer1PlacesItsObjects) {
    struct Run {
        size_t first, last;
        Counts names;
    };
    const Run runs[] = {
        {1, 23, {{"BG", 2}, {"TempPlatform", 1}, {"TempPlatform1", 3}, {"Crate", 3}, {"Player", 1}, {"Star", 1},
                 {"BlockWall", 12}}},
        {24, 55, {{"BlockWall", 16}, {"Crate", 8}, {"VerticalPlatform", 7}, {"TempPlatform1", 1}}},
        {56, 86, {{"TempPlatform1", 11}, {"VerticalPlatform", 20}}},
        {87, 116, {{"VerticalPlatform", 7}, {"ProxySpikesL1", 1}, {"ProxySpikesR1", 1}, {"Crate", 7},
                   {"BlockWall", 14}}},
        {117, 137, {{"BlockWall", 13}, {"VerticalPlatform", 5}, {"SwitchG1", 1}, {"SwitchG2", 1}, {"Crate", 1}}},
        {138, 158, {{"Crate", 2}, {"BlockWall", 2}, {"ProxySpikesL3", 1}, {"ProxySpikesR3", 1},
                    {"VerticalPlatform", 15}}},
        {159, 187, {{"VerticalPlatform", 6}, {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}, {"Crate", 2},
                    {"TeleportPlatform1", 1}, {"TeleportPlatform2", 1}, {"TeleportPlatform3", 1},
                    {"TeleportPlatform4", 1}, {"BlockWall", 9}, {"BlockWall2", 6}}},
        {188, 216, {{"BlockWall2", 1}, {"SwitchG3", 1}, {"Portal", 1}, {"BlockWall", 2}, {"Star", 24}}},
        {217, 245, {{"Star", 11}, {"BlockWall", 13}, {"VerticalPlatform", 5}}},
        {246, 274, {{"VerticalPlatform", 2}, {"Star", 26}, {"BlockWall", 1}}},
        {275, 302, {{"BlockWall", 6}, {"BlockWall1", 2}, {"Star", 11}, {"VerticalPlatform", 4},
                    {"Checkpoint", 5}}},
        {303, 329, {{"BlockWall", 14}, {"BlockWall2", 6}, {"LargePlatform", 7}}},
        {472, 479, {{"Cloud", 1}, {"Sign1", 1}, {"Sign2", 1}, {"Sign3", 1}, {"Sign4", 1}, {"Sign5", 1},
                    {"Cap", 1}, {"ShoePoof", 1}}},
        {480, 484, {{"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1},
                    {"HeavyShoes", 1}}},
    };
    for (const Run& run : runs) EXPECT_EQ(Names(Range(kLayer1, run.first, run.last)), run.names) << run.first;
    // Platforms, spikes and springs interleave from 330 to 471.
    EXPECT_EQ(TypeIds(Range(kLayer1, 330, 471)), (Counts{{"45", 80}, {"39", 6}, {"96", 33}, {"95", 21}, {"89", 2}}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "LargePlatform1"; }),
              (std::vector<size_t>{341, 342, 343}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "LargePlatform2"; }),
              (std::vector<size_t>{471}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.typeId == 89; }),
              (std::vector<size_t>{332, 333}));
}

TEST(Level4Content, Layer1ArchetypeValues) {
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.thickness != 4.0f; }),
              (std::vector<size_t>{6, 124, 136, 189}));
    EXPECT_EQ(At(kLayer1, 6).thickness, 8.0f);
    for (size_t p : {124, 136, 189}) EXPECT_EQ(At(kLayer1, p).thickness, 16.0f) << "lever " << p;
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.play; }), (std::vector<size_t>{190}));
    // Only the player, the portal and the shoes loop.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.loop; }),
              (std::vector<size_t>{6, 190, 480, 481, 482, 483, 484}));
    // Mass 1: the player, "TempPlatform" and the fifteen "TempPlatform1".
    const std::vector<size_t> heavy = PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.mass != 0.0f; });
    EXPECT_EQ(heavy.size(), 17u);
    for (size_t p : heavy) EXPECT_EQ(At(kLayer1, p).mass, 1.0f);
    for (size_t p : heavy)
        EXPECT_TRUE(std::string(At(kLayer1, p).name).starts_with("TempPlatform") || p == 6) << At(kLayer1, p).name;
    // Collision by rectangle: the backdrops, the checkpoints and the props and shoes of the closing stretch.
    std::vector<size_t> rectangles = {1, 2, 295, 296, 297, 298, 299};
    for (size_t p = 472; p <= 484; ++p) rectangles.push_back(p);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.form != BuilderForm::E && r.collisionType == 0; }),
              rectangles);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.form == BuilderForm::B; }), rectangles);
    // The player alone collides with z 1 as well and is updated while idle.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.canCollide.count != 1 || r.updateOnIdle; }),
              (std::vector<size_t>{6}));
    EXPECT_EQ(At(kLayer1, 6).canCollide.count, 2);
    EXPECT_EQ(At(kLayer1, 6).canCollide.z[1], 1);
    // The closing stretch's platforms, spikes and springs add their body without a second centre.
    const std::vector<size_t> once =
        PositionsWhere(kLayer1, [](const ObjectRow& r) { return (r.omit & kStepBodyCentre) != 0; });
    ASSERT_EQ(once.size(), 142u);
    EXPECT_EQ(once.front(), 330u);
    EXPECT_EQ(once.back(), 471u);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.omit != 0 && r.omit != kStepBodyCentre; }),
              std::vector<size_t>{});
}

TEST(Level4Content, Layer1FlipsAndFrames) {
    // Platforms' frames in the closing stretch: 79 on frame 0, 2 on 1, 4 on 2, 1 on 3.
    Counts frames;
    for (const ObjectRow& row : Range(kLayer1, 330, 471))
        if (row.typeId == 45 || row.typeId == 39) ++frames[std::to_string(row.startFrame)];
    EXPECT_EQ(frames, (Counts{{"0", 79}, {"1", 2}, {"2", 4}, {"3", 1}}));
    // Spikes: every "Spikes" and "Spikes1" upside down but one; the wall spikes' mirrored ones.
    for (const ObjectRow& row : Range(kLayer1, 330, 471)) {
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

// A sample of rows, against the tables.
TEST(Level4Content, Layer1SampleRows) {
    struct Sample {
        size_t position;
        const char* builder;
        const char* className;
        int32_t typeId;
        BuilderForm form;
        float x, y, z;
        bool flipH;
        uint32_t frame;
    };
    using F = BuilderForm;
    const Sample samples[] = {
        {1, "CreateLevel4_BG_1", "Ludora::Sprite", 100, F::B, 1237, -150, -1000, false, 0},
        {2, "CreateLevel4_BG_2", "Ludora::Sprite", 100, F::B, 11236, -150, -1000, true, 0},
        {3, "CreateLevel4_TempPlatform", "TempPlatform", 43, F::A, -1466, 1009, -0.4f, false, 0},
        {6, "CreateLevel4_Player", "PlayerClass", 38, F::A, -915, 162, -0.4f, false, 0},
        {12, "CreateLevel4_Crate_2", "Crate", 40, F::A, -298, 58, -0.3f, false, 5},
        {49, "CreateLevel4_VerticalPlatform_2", "Ludora::Sprite", 94, F::A, 1900, -312, -0.3f, false, 1},
        {72, "CreateLevel4_TempPlatform1_15", "TempPlatform", 43, F::A, 2232, -584, -0.3f, false, 0},
        {95, "CreateLevel4_ProxySpikesR1", "ProximitySpikesRight", 101, F::A, 3134, 331, -0.3f, true, 0},
        {105, "CreateLevel4_Crate_16", "Crate", 40, F::A, 4438, -169, -0.3f, false, 4},
        {124, "CreateLevel4_SwitchG1", "SwitchGeneric", 91, F::A, 5148, -383, -0.3f, false, 0},
        {137, "CreateLevel4_Crate_19", "Crate", 40, F::A, 5982, 120, -0.3f, false, 4},
        {142, "CreateLevel4_ProxySpikesL3", "ProximitySpikesLeft", 101, F::A, 6476, 203, -0.3f, false, 0},
        {172, "CreateLevel4_TeleportPlatform4", "TeleportPlatform", 87, F::A, 8871, 65, -0.3f, false, 0},
        {177, "CreateLevel4_BlockWall2_1", "ObjectClass", 42, F::A, 9608, 72, -0.3f, true, 0},
        {190, "CreateLevel4_Portal", "Portal", 44, F::A, 9714, -471, -0.3f, false, 0},
        {240, "CreateLevel4_VerticalPlatform_65", "Ludora::Sprite", 94, F::A, 6599, 508, -0.3f, false, 1},
        {291, "CreateLevel4_Star_73", "Star", 41, F::A, 6239, 358, -0.3f, false, 0},
        {292, "CreateLevel4_BlockWall1_1", "ObjectClass", 42, F::A, 6044, 353, -0.3f, true, 0},
        {295, "CreateLevel4_Checkpoint_1", "Checkpoint", 88, F::B, -964, 140, -0.3f, false, 0},
        {299, "CreateLevel4_Checkpoint_5", "Checkpoint", 88, F::B, 6667, -6, -0.3f, false, 0},
        {329, "CreateLevel4_LargePlatform_7", "Ludora::Sprite", 45, F::A, 4581, -410, -0.2f, false, 0},
        {330, "CreateLevel4_LargePlatform_8", "Ludora::Sprite", 45, F::A, 4599, -234, -0.2f, false, 0},
        {341, "CreateLevel4_LargePlatform1_1", "ObjectClass", 45, F::A, 5230, -268, -0.2f, false, 0},
        {348, "CreateLevel4_SmallPlatform_1", "Ludora::Sprite", 39, F::A, 2725, -545, -0.2f, false, 0},
        {382, "CreateLevel4_VSpikes_3", "Spike", 95, F::A, 3330, 125, -0.2f, true, 0},
        {444, "CreateLevel4_LargePlatform_76", "Ludora::Sprite", 45, F::A, 499, -400, -0.2f, false, 3},
        {470, "CreateLevel4_Spikes_25", "Spike", 96, F::A, 1843, -539, -0.2f, false, 0},
        {471, "CreateLevel4_LargePlatform2", "ObjectClass", 45, F::A, 9505, 118, -0.2f, false, 0},
        {472, "CreateLevel4_Cloud", "Cloud", 61, F::B, -773, -111, 0, false, 0},
        {476, "CreateLevel4_Sign4", "Ludora::Sprite", 102, F::B, 5311, 376, 0, false, 3},
        {479, "CreateLevel4_ShoePoof", "Ludora::Sprite", 59, F::B, -1120, 997, 0, false, 0},
        {483, "CreateLevel4_JetstreamShoes", "ShoeClass", 62, F::B, -1306, 120, 0.2f, false, 0},
    };
    for (const Sample& s : samples) {
        const ObjectRow& row = At(kLayer1, s.position);
        EXPECT_STREQ(row.builder, s.builder) << s.position;
        EXPECT_STREQ(row.className, s.className) << s.builder;
        EXPECT_EQ(row.typeId, s.typeId) << s.builder;
        EXPECT_EQ(row.form, s.form) << s.builder;
        EXPECT_EQ(row.x, s.x) << s.builder;
        EXPECT_EQ(row.y, s.y) << s.builder;
        EXPECT_EQ(row.z, s.z) << s.builder;
        EXPECT_EQ(row.flipH, s.flipH) << s.builder;
        EXPECT_EQ(row.startFrame, s.frame) << s.builder;
        EXPECT_TRUE(row.visible) << s.builder;
        EXPECT_EQ(row.opacity, 1.0f) << s.builder;
    }
    EXPECT_EQ(At(kLayer1, 1).scale, Math::Vector2D(5.0f, 5.0f));
    EXPECT_EQ(At(kLayer1, 2).scale, Math::Vector2D(5.0f, 5.0f));
    EXPECT_EQ(At(kLayer1, 470).flipV, true);
}

// The checkpoints come in ascending x, the first where the player starts: the order is the respawn order.
TEST(Level4Content, Layer1CheckpointsInTheirRespawnOrder) {
    std::vector<float> xs;
    for (const ObjectRow& row : Rows(kLayer1))
        if (std::string(row.name) == "Checkpoint") xs.push_back(row.x);
    EXPECT_EQ(xs, (std::vector<float>{-964, 849, 3373, 5164, 6667}));
}

TEST(Level4Content, Layer1Effects) {
    struct Effect {
        const char* name;
        const char* className;
        const char* texture;
        uint32_t count;
        float x, y;
    };
    const Effect effects[] = {
        {"StarParticleSystem2", "StarParticleSystemClass2", "Star002.png", 6, -978, 920},
        {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -921, 920},
        {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -923, 961},
        {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_13202.png", 2, -976, 963},
        {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_33202.png", 3, -975, 1053},
        {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_43202.png", 3, -978, 1006},
        {"DeathParticleSystem", "DeathParticleSystemClass", "Star3202.png", 6, -1117, 920},
        {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov3202.png", 10, -1247, 964},
        {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1247, 919},
    };
    const ParticleValues defaults{};
    for (size_t i = 0; i < std::size(effects); ++i) {
        const ObjectRow& row = At(kLayer1, 485 + i);
        const Effect& e = effects[i];
        EXPECT_STREQ(row.name, e.name);
        EXPECT_EQ(row.builder, std::string("CreateLevel4_") + e.name);
        EXPECT_STREQ(row.className, e.className);
        EXPECT_STREQ(row.particle.texture, e.texture) << e.name;
        EXPECT_EQ(row.particle.count, e.count) << e.name;
        EXPECT_EQ(row.x, e.x) << e.name;
        EXPECT_EQ(row.y, e.y) << e.name;
        EXPECT_EQ(row.z, 0.0f) << e.name;
        EXPECT_TRUE(row.visible) << e.name;
        const bool fireworks = std::string(e.name) == "FireworksParticleSystem";
        EXPECT_EQ(row.particle.startColour2,
                  fireworks ? Math::Color(0.2f, 0.2f, 0.2f, 1.0f) : defaults.startColour2) << e.name;
        EXPECT_EQ(row.particle.startColour1, defaults.startColour1) << e.name;
        EXPECT_EQ(row.particle.endColour2, Math::Color(1.0f, 1.0f, 1.0f, 0.0f)) << e.name;
        EXPECT_EQ(row.particle.emissionRate.second, 64.0f) << e.name;
        EXPECT_EQ(row.particle.speed.first, 16.0f) << e.name;
        EXPECT_EQ(row.particle.gravity, Math::Vector2D(0.0f, 0.0f)) << e.name;
        EXPECT_FALSE(row.particle.setsRotationSpeed) << e.name;
        EXPECT_EQ(row.particle.warmUp, 0.0f) << e.name;
    }
}

TEST(Level4Content, Layer1ShoesAndProps) {
    const char* const shoes[] = {"IceSkates", "WingedShoes", "RunningShoes", "JetstreamShoes", "HeavyShoes"};
    const int32_t shoeTypes[] = {64, 65, 66, 62, 63};
    for (size_t i = 0; i < 5; ++i) {
        const ObjectRow& row = At(kLayer1, 480 + i);
        EXPECT_STREQ(row.name, shoes[i]);
        EXPECT_EQ(row.typeId, shoeTypes[i]);
        EXPECT_STREQ(row.className, "ShoeClass");
        EXPECT_TRUE(row.loop);
        EXPECT_FALSE(row.play);
        EXPECT_EQ(row.z, 0.2f);
    }
    for (uint32_t sign = 1; sign <= 5; ++sign) {
        const ObjectRow& row = At(kLayer1, 472 + sign);
        EXPECT_EQ(row.name, "Sign" + std::to_string(sign));
        EXPECT_EQ(row.typeId, 102);
        EXPECT_EQ(row.startFrame, sign - 1) << "sign n shows frame n - 1";
    }
}

// ---- The level class's values

TEST(Level4Values, WhatTheLevelHandsItsObjects) {
    const LevelValues::Level& v = LevelValues::kLevel4;
    EXPECT_EQ(v.levelNumber, 4);
    EXPECT_EQ(v.factoryIndex, 6u);
    EXPECT_STREQ(GameLevels()[v.factoryIndex].name, "Level4");

    ASSERT_EQ(v.springs.size(), 1u);
    EXPECT_STREQ(v.springs[0].name, "Spring1");
    EXPECT_EQ(v.springs[0].power, 50.0f);
    EXPECT_EQ(v.springs[0].angle, 0.0f);
    EXPECT_TRUE(v.permanentLevers.empty());
    EXPECT_EQ(v.cloudSigns, 5);
    ASSERT_EQ(v.crumblingGroups.size(), 1u);
    EXPECT_STREQ(v.crumblingGroups[0].name, "TempPlatform1");
    EXPECT_EQ(v.crumblingGroups[0].group, 0);
    EXPECT_EQ(v.crumblingGroups[0].delay, 0.45f);
    EXPECT_FALSE(v.crumblingGroups[0].destroyedAtStart);
    EXPECT_TRUE(v.pressSwitches.empty());
    EXPECT_TRUE(v.gates.empty());
    EXPECT_TRUE(v.movingPlatforms.empty());

    ASSERT_EQ(v.teleports.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v.teleports[i].name, "TeleportPlatform" + std::to_string(i + 1));
        EXPECT_EQ(v.teleports[i].destination, Math::Vector2D(6688.0f, 24.0f));
        EXPECT_EQ(v.teleports[i].fadeTime, 1.0f);
        EXPECT_EQ(v.teleports[i].cameraStep, 8.0f);
        EXPECT_FALSE(v.teleports[i].keepsOwnX);
    }

    struct Target {
        const char* lever;
        const char* name;
        Math::Vector2D offset, step;
    };
    const Target targets[] = {
        {"SwitchG1", "LargePlatform1", {223, 0}, {10.5f, 0}}, {"SwitchG1", "Spikes1", {0, -165}, {0, -5}},
        {"SwitchG2", "BlockWall1", {0, -165}, {0, -5}},       {"SwitchG2", "VSpikes1", {0, -165}, {0, -5}},
        {"SwitchG3", "LargePlatform2", {223, 0}, {10.5f, 0}}, {"SwitchG3", "VSpikes2", {0, -165}, {0, -5}},
        {"SwitchG3", "BlockWall2", {0, -165}, {0, -5}},
    };
    size_t k = 0;
    ASSERT_EQ(v.levers.size(), 3u);
    for (const LevelValues::Lever& lever : v.levers) {
        for (const LevelValues::LeverTarget& target : lever.targets) {
            ASSERT_LT(k, std::size(targets));
            EXPECT_STREQ(lever.name, targets[k].lever);
            EXPECT_STREQ(target.name, targets[k].name);
            EXPECT_EQ(target.offset, targets[k].offset) << target.name;
            EXPECT_EQ(target.step, targets[k].step) << target.name;
            ++k;
        }
    }
    EXPECT_EQ(k, std::size(targets));

    ASSERT_EQ(v.closingSpikes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(v.closingSpikes[i].leftHalf, "ProxySpikesL" + std::to_string(i + 1));
        EXPECT_EQ(v.closingSpikes[i].step, Math::Vector2D(1.0f, 0.0f));
    }

    using LevelValues::ResetKind;
    ASSERT_EQ(v.resets.size(), 5u);
    EXPECT_EQ(v.resets[0].kind, ResetKind::TempPlatforms);
    EXPECT_EQ(v.resets[0].group, 0);
    EXPECT_EQ(v.resets[1].kind, ResetKind::Crates);
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(v.resets[i].kind, ResetKind::LeverTargets);
        EXPECT_EQ(v.resets[i].name, "SwitchG" + std::to_string(i - 1));
    }
}

// Every name the values hand something to is an object of the level, and every object the level's
// logic drives by name is in the values.
TEST(Level4Values, NameObjectsOfTheLevel) {
    const LevelValues::Level& v = LevelValues::kLevel4;
    const Counts names = Names(Rows(kLayer1));
    std::vector<std::string> used;
    for (const auto& s : v.springs) used.push_back(s.name);
    for (const auto& g : v.crumblingGroups) used.push_back(g.name);
    for (const auto& t : v.teleports) used.push_back(t.name);
    for (const auto& lever : v.levers) {
        used.push_back(lever.name);
        for (const auto& target : lever.targets) used.push_back(target.name);
    }
    for (const auto& c : v.closingSpikes) used.push_back(c.leftHalf);
    for (const auto& r : v.resets) {
        if (r.kind == LevelValues::ResetKind::LeverTargets) used.push_back(r.name);
    }
    for (const std::string& name : used) EXPECT_TRUE(names.count(name)) << name;
    // Every lever and every left spike half of the level has its values.
    for (const auto& entry : names) {
        const std::string& name = entry.first;
        if (name.starts_with("SwitchG")) {
            EXPECT_TRUE(std::any_of(v.levers.begin(), v.levers.end(), [&](const auto& l) { return name == l.name; }))
                << name;
        }
        if (name.starts_with("ProxySpikesL")) {
            EXPECT_TRUE(std::any_of(v.closingSpikes.begin(), v.closingSpikes.end(),
                                    [&](const auto& c) { return name == c.leftHalf; }))
                << name;
        }
    }
    // The cloud is told as many signs as the level places.
    for (int sign = 1; sign <= v.cloudSigns; ++sign) EXPECT_EQ(names.count("Sign" + std::to_string(sign)), 1u);
    EXPECT_EQ(names.count("Sign" + std::to_string(v.cloudSigns + 1)), 0u);
    const std::set<std::string> paused(std::begin(LevelValues::kPausedNames), std::end(LevelValues::kPausedNames));
    for (const char* name : {"Cloud", "Portal", "TempPlatform1", "TeleportPlatform4", "SwitchG3", "ProxySpikesL3",
                             "ProxySpikesR3"})
        EXPECT_TRUE(paused.count(name)) << name;
}

}  // namespace
