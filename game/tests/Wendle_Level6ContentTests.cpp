// Level6's content as data: its frame, the heads-up-display layer's 70 objects and layer1's 387, held
// against the counts, orders and rows the level is known by, and the values its level class applies.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/Wendle_Archetypes.h"
#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

namespace {

using WendleTesting::Counts;
using WendleTesting::Named;
using WendleTesting::Names;
using WendleTesting::Classes;
using WendleTesting::Forms;
using WendleTesting::TypeIds;

constexpr size_t kHud = 0;
constexpr size_t kLayer1 = 1;

const LevelPlan& Level6() {
    static const LevelPlan& plan = GameLevels()[8];
    return plan;
}

std::span<const ObjectRow> Rows(size_t layer) {
    return WendleTesting::LayerRows(Level6(), layer);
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

// Runs of creation positions, first to last inclusive, as one list.
std::vector<size_t> Spans(std::initializer_list<std::pair<size_t, size_t>> spans) {
    std::vector<size_t> positions;
    for (const auto& [first, last] : spans)
        for (size_t p = first; p <= last; ++p) positions.push_back(p);
    return positions;
}

// ---- The level's frame

TEST(Level6Content, FrameOfTheLevel) {
    const LevelPlan& plan = Level6();
    EXPECT_STREQ(plan.name, "Level6");
    EXPECT_STREQ(plan.levelClass, "Level1");
    EXPECT_STREQ(plan.hudLayerName, "Level6_HUD");
    EXPECT_EQ(plan.hud.z, 0.0f);
    EXPECT_EQ(plan.layer1.z, 0.2f);
    EXPECT_EQ(plan.layer1.area.origin, Math::Vector2D(-3150.0f, -1300.0f));
    EXPECT_EQ(plan.layer1.area.width, 19999);
    EXPECT_EQ(plan.layer1.area.height, 3000);
    EXPECT_EQ(plan.layer2.z, 869.117f);
    for (const LayerPlan* layer : {&plan.hud, &plan.layer1, &plan.layer2}) EXPECT_EQ(layer->area.cellSize, 100);
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.fieldOfView, 45.0f);
    EXPECT_EQ(plan.spriteSequence, SpriteSequence::Levels);
    ASSERT_NE(plan.content[kHud], nullptr);
    ASSERT_NE(plan.content[kLayer1], nullptr);
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    EXPECT_STREQ(plan.content[kHud]->file, "Wendle_MyLevelFactory_8_0");
    EXPECT_STREQ(plan.content[kLayer1]->file, "Wendle_MyLevelFactory_8_1");
}

// Every object that collides lies inside its layer's collision grid: the grids were chosen to hold them.
TEST(Level6Content, CollidingObjectsLieInsideTheirLayersGrids) {
    for (size_t layer : {kHud, kLayer1}) {
        const CollisionArea& area = layer == kHud ? Level6().hud.area : Level6().layer1.area;
        for (const ObjectRow& row : Rows(layer)) {
            if (row.form != BuilderForm::A && row.form != BuilderForm::B) continue;
            EXPECT_GE(row.x, area.origin.x) << row.builder;
            EXPECT_LT(row.x, area.origin.x + static_cast<float>(area.width)) << row.builder;
            EXPECT_GE(row.y, area.origin.y) << row.builder;
            EXPECT_LT(row.y, area.origin.y + static_cast<float>(area.height)) << row.builder;
        }
    }
}

// Every builder is named after its level and object, with a running number in creation order where the
// layer places several objects of the name; the counters end where the level's lists say.
TEST(Level6Content, BuilderNamesCountObjectsOfANameInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(Rows(layer));
        Counts seen;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = "CreateLevel6_" + name;
            if (names.at(name) > 1) {
                expected += '_';
                expected += std::to_string(++seen[name]);
            }
            EXPECT_EQ(row.builder, expected) << "layer " << layer;
        }
    }
    const std::pair<size_t, const char*> lasts[] = {
        {14, "CreateLevel6_VerticalPlatform1_3"}, {45, "CreateLevel6_BlockWall_24"},
        {61, "CreateLevel6_VerticalPlatform_13"}, {112, "CreateLevel6_TempPlatform1_21"},
        {140, "CreateLevel6_BlockWall_59"},       {151, "CreateLevel6_Checkpoint_6"},
        {191, "CreateLevel6_Star_41"},            {205, "CreateLevel6_Star_55"},
        {342, "CreateLevel6_LargePlatform_37"},   {367, "CreateLevel6_LargePlatform_52"},
        {364, "CreateLevel6_Spikes_57"},          {369, "CreateLevel6_VSpikes_22"},
        {378, "CreateLevel6_JetstreamShoes"},     {387, "CreateLevel6_FeatherParticleSystem"},
    };
    for (const auto& [position, builder] : lasts) EXPECT_STREQ(At(kLayer1, position).builder, builder);
}

// ---- Heads-up-display layer

TEST(Level6Content, HudHoldsItsSeventyObjectsInTheirCreationOrder) {
    const char* const order[] = {
        "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled",
        "CheckpointDisplay", "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore",
        "devTime", "personalTiming",
        "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
        "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
        "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
        "WingedStamina", "HowLock1", "HowLock2", "HowLock3",
        "deathLabel", "timeL2", "scoreL2", "timeL1", "scoreL1", "WingedStaminaEmpty", "goLabel", "anyKeyLabel",
        "RunningStaminaEmpty", "JetstreamStaminaEmpty", "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "PauseScreen",
        "RestartT", "OptionsT", "HowT", "QuitT", "BlackScreen", "ResumeT", "OptionsPage", "HowPage", "optFS",
        "chkboxMute", "optMute", "chkboxFS", "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls",
        "StarParticleSystem",
    };
    ASSERT_EQ(Rows(kHud).size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_STREQ(Rows(kHud)[i].name, order[i]) << "position " << i + 1;
    EXPECT_EQ(Names(Rows(kHud)).size(), 70u) << "the 70 names are all different";

    // Fifteen texts, the bare prompt box, fifty-three sprites with a collision object, the star effect.
    EXPECT_EQ(Forms(Range(kHud, 1, 15)), (Counts{{"D", 15}}));
    EXPECT_EQ(At(kHud, 16).form, BuilderForm::C);
    EXPECT_EQ(Forms(Range(kHud, 17, 69)), (Counts{{"B", 53}}));
    EXPECT_EQ(At(kHud, 70).form, BuilderForm::E);
    EXPECT_EQ(Classes(Rows(kHud)), (Counts{{"Ludora::Text", 14}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 49},
                                           {"LineClass", 5}, {"StarParticleSystemClass", 1}}));
    EXPECT_EQ(TypeIds(Range(kHud, 16, 69)),
              (Counts{{"8", 1},  {"9", 1},  {"10", 1}, {"11", 1}, {"12", 1}, {"13", 1}, {"14", 1}, {"15", 1},
                      {"16", 1}, {"17", 1}, {"18", 1}, {"19", 1}, {"20", 1}, {"21", 1}, {"22", 1}, {"23", 1},
                      {"24", 5}, {"25", 1}, {"26", 1}, {"29", 1}, {"30", 1}, {"31", 2}, {"32", 1}, {"33", 1},
                      {"34", 1}, {"35", 2}, {"36", 1}, {"67", 1}, {"68", 1}, {"69", 3}, {"70", 3}, {"71", 2},
                      {"72", 1}, {"73", 1}, {"74", 1}, {"75", 1}, {"76", 1}, {"77", 1}, {"78", 1}, {"79", 1},
                      {"80", 1}, {"81", 1}, {"82", 1}}));
    for (const ObjectRow& row : Rows(kHud)) {
        EXPECT_EQ(row.collisionType, 0) << row.name;
        EXPECT_EQ(row.thickness, 4.0f) << row.name;
        EXPECT_EQ(row.mass, 0.0f) << row.name;
    }
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }),
              Spans({{17, 23}}));
    for (const ObjectRow& row : Range(kHud, 17, 23)) EXPECT_EQ(row.scale, Math::Vector2D(0.3f, 0.3f)) << row.name;
}

TEST(Level6Content, HudTextsTheirFontsAndPlaceholders) {
    struct Text {
        const char* font;
        const char* text;
        float x, y;
        bool visible;
    };
    const Text texts[] = {
        {"DefaultFont", "MyText", -600, 100, true},  {"BigGothic", "MyText", 419, 293, true},
        {"DefaultFont", "MyText", -600, 28, true},   {"BigGothic", "MyText", 404, 233, true},
        {"DefaultFont", "", -240, -20, false},       {"Font1", "Cheat Enabled !", -196, 15, false},
        {"DefaultFont", "MyText", 417, 189, true},   {"BigGothic", "53", 89, -29, false},
        {"BigGothic", "05:16", 74, 58, false},       {"BigGothic", "12:78", 75, -200, false},
        {"BigGothic", "100", 83, -117, false},       {"BigGothic", "5620", -219, -3, true},
        {"BigGothic", "5620", 400, -3, true},        {"BigGothic", "5620", 401, -65, true},
        {"BigGothic", "5620", -220, -65, true},
    };
    for (size_t i = 0; i < std::size(texts); ++i) {
        const ObjectRow& row = At(kHud, i + 1);
        EXPECT_STREQ(row.font, texts[i].font) << row.name;
        EXPECT_STREQ(row.text, texts[i].text) << row.name;
        EXPECT_EQ(row.x, texts[i].x) << row.name;
        EXPECT_EQ(row.y, texts[i].y) << row.name;
        EXPECT_EQ(row.visible, texts[i].visible) << row.name;
        EXPECT_EQ(row.z, 0.0f) << row.name;
        EXPECT_EQ(row.opacity, 1.0f) << row.name;
        EXPECT_STREQ(row.className, i == 0 ? "VelocityXDisplay" : "Ludora::Text") << row.name;
    }
}

TEST(Level6Content, HudSpritesHiddenPlayingAndOnTheirFrames) {
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.form != BuilderForm::D && !r.visible; }),
              Spans({{16, 16}, {24, 29}, {37, 44}, {52, 69}}));
    // Only the five empty bars and the two prompts of the thirty sprites of places 40 to 69 are visible.
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.play; }), Spans({{17, 23}, {45, 45}, {48, 51}}));
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.loop; }),
              Spans({{17, 23}, {32, 36}, {45, 45}, {48, 51}}));
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.startFrame != 0; }),
              (std::vector<size_t>{64, 65}));
    EXPECT_EQ(At(kHud, 64).startFrame, 1u);  // "chkboxFS"
    EXPECT_EQ(At(kHud, 65).startFrame, 2u);  // "optControlsTxt"
    // The depths stack the screens: labels 0, bars and prompts 0.1, pause 0.4, its entries and the black
    // screen 0.5, the pages 0.6, the option entries 0.7.
    const std::vector<std::pair<size_t, float>> depths = {{39, 0.0f}, {44, 0.0f}, {51, 0.1f}, {52, 0.4f},
                                                          {58, 0.5f}, {60, 0.6f}, {69, 0.7f}};
    size_t position = 1;
    for (const auto& [last, depth] : depths)
        for (; position <= last; ++position) EXPECT_EQ(At(kHud, position).z, depth) << At(kHud, position).name;
}

TEST(Level6Content, HudBarsIconsAndLabelsStandWhereTheyAreDrawn) {
    struct Placed {
        size_t position;
        const char* name;
        int32_t typeId;
        float x, y;
    };
    const Placed placed[] = {
        {16, "CmdPromptBox", 8, 0, 0},        {17, "Face", 9, -566, 309},
        {28, "dayLabel", 71, -294, 177},      {29, "gradeLabel", 72, 226, 4},
        {31, "dayLabel1", 71, 18, 226},       {37, "HowLock1", 21, 0, 0},
        {40, "deathLabel", 74, -191, -95},    {41, "timeL2", 69, 249, -41},
        {44, "scoreL1", 70, -390, 21},        {45, "WingedStaminaEmpty", 24, -338, 249},
        {46, "goLabel", 76, 1, -222},         {47, "anyKeyLabel", 75, 13, -306},
        {51, "IceSkateStaminaEmpty", 24, -337, 269}, {57, "BlackScreen", 34, 0, 0},
        {58, "ResumeT", 81, -3, 205},         {60, "HowPage", 25, -166, -758},
        {62, "chkboxMute", 31, 190, -104},    {66, "arrowControls", 36, 188, 15},
        {68, "arrowFS", 35, 190, -226},       {69, "optControls", 32, -121, 13},
    };
    for (const Placed& p : placed) {
        const ObjectRow& row = At(kHud, p.position);
        EXPECT_STREQ(row.name, p.name);
        EXPECT_EQ(row.typeId, p.typeId) << p.name;
        EXPECT_EQ(row.x, p.x) << p.name;
        EXPECT_EQ(row.y, p.y) << p.name;
    }
    // The stamina bars 20 apart from running at the top to winged at the bottom, each empty bar over its own.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(At(kHud, 32 + i).y, 329.0f - 20.0f * static_cast<float>(i));
    for (const char* shoe : {"Running", "Jetstream", "Heavy", "IceSkate", "Winged"}) {
        const auto bar = PositionsWhere(kHud, [&](const ObjectRow& r) { return r.name == std::string(shoe) + "Stamina"; });
        const auto empty =
            PositionsWhere(kHud, [&](const ObjectRow& r) { return r.name == std::string(shoe) + "StaminaEmpty"; });
        ASSERT_EQ(bar.size(), 1u);
        ASSERT_EQ(empty.size(), 1u);
        EXPECT_EQ(At(kHud, empty[0]).y, At(kHud, bar[0]).y) << shoe;
        EXPECT_STREQ(At(kHud, empty[0]).className, "LineClass") << shoe;
    }
    // The shoe display: the background, then the icons running, jetstream, heavy, ice skates, winged, on one spot.
    for (const ObjectRow& row : Range(kHud, 18, 23)) {
        EXPECT_EQ(row.x, -236.0f) << row.name;
        EXPECT_EQ(row.y, 294.0f) << row.name;
    }
}

TEST(Level6Content, HudStarEffect) {
    const ObjectRow& star = At(kHud, 70);
    EXPECT_STREQ(star.builder, "CreateLevel6_StarParticleSystem");
    EXPECT_STREQ(star.className, "StarParticleSystemClass");
    EXPECT_EQ(star.x, -1567.0f);
    EXPECT_EQ(star.y, 786.0f);
    EXPECT_EQ(star.z, 0.0f);
    EXPECT_TRUE(star.visible);
    EXPECT_STREQ(star.particle.texture, "Particle_Texture.png");
    EXPECT_EQ(star.particle.count, 10u);
    EXPECT_EQ(star.particle.size, 256.0f);
    EXPECT_EQ(star.particle.startColour2, Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// ---- layer1

TEST(Level6Content, Layer1HoldsItsObjectsByName) {
    ASSERT_EQ(Rows(kLayer1).size(), 387u);
    const Counts expected = {
        {"BG", 2}, {"Player", 1}, {"Crate", 1}, {"Portal", 1}, {"Checkpoint", 6}, {"Star", 55},
        {"TempPlatform", 1}, {"TempPlatform1", 26}, {"HMP1", 1},
        {"BlockWall", 86}, {"BlockWall1", 3},
        {"VerticalPlatform", 26}, {"VerticalPlatform1", 4}, {"VerticalPlatform2", 3},
        {"LargePlatform", 52}, {"LargePlatform1", 1}, {"LargePlatform2", 1}, {"SmallPlatform", 6},
        {"Spikes", 57}, {"VSpikes", 22}, {"VSpikes1", 3},
        {"SwitchG1", 1}, {"SwitchG2", 1}, {"SwitchG3", 1},
        {"ProxySpikesL1", 1}, {"ProxySpikesL2", 1}, {"ProxySpikesL3", 1}, {"ProxySpikesL4", 1},
        {"ProxySpikesR1", 1}, {"ProxySpikesR2", 1}, {"ProxySpikesR3", 1}, {"ProxySpikesR4", 1},
        {"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"Sign1", 1},
        {"HeavyShoes", 1}, {"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1},
        {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1}, {"FireworksParticleSystem", 1},
        {"PortalParticleSystem", 1}, {"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
        {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
    };
    EXPECT_EQ(Names(Rows(kLayer1)), expected);
    EXPECT_EQ(Classes(Rows(kLayer1)),
              (Counts{{"Ludora::Sprite", 174}, {"Spike", 82}, {"Star", 55}, {"TempPlatform", 27}, {"ObjectClass", 12},
                      {"Checkpoint", 6}, {"ShoeClass", 5}, {"ProximitySpikesLeft", 4}, {"ProximitySpikesRight", 4},
                      {"SwitchGeneric", 3}, {"Crate", 1}, {"PlayerClass", 1}, {"Portal", 1}, {"HMP", 1},
                      {"Cloud", 1}, {"Cap", 1}, {"JetstreamParticleSystemClass", 1},
                      {"StarParticleSystemClass2", 1}, {"FireworksParticleSystemClass", 1},
                      {"PortalParticleSystemClass", 1}, {"CrateDestroyParticleSystemClass", 3},
                      {"DeathParticleSystemClass", 1}, {"FeatherParticleSystemClass", 1}}));
    // Every builder of the start area's archetypes uses their sets: 55 stars, 89 walls, 27 crumbling
    // platforms, 33 vertical-platform blocks, 6 checkpoints and 3 levers.
    EXPECT_EQ(TypeIds(Rows(kLayer1)),
              (Counts{{"41", 55}, {"42", 89}, {"43", 27}, {"94", 33}, {"88", 6},  {"91", 3},  {"45", 54},
                      {"96", 57}, {"95", 25}, {"39", 6},  {"105", 2}, {"38", 1},  {"40", 1},  {"44", 1},
                      {"84", 1},  {"101", 8}, {"58", 1},  {"59", 1},  {"61", 1},  {"106", 1}, {"62", 1},
                      {"63", 1},  {"64", 1},  {"65", 1},  {"66", 1},  {"-1", 9}}));
    // Levers move objects relative to the start position an ObjectClass records: every member of a
    // target group is one, every other object of the same archetypes is not.
    for (const ObjectRow& row : Rows(kLayer1)) {
        const std::string name = row.name;
        const bool target = name == "VerticalPlatform1" || name == "VerticalPlatform2" || name == "BlockWall1" ||
                            name == "LargePlatform1" || name == "LargePlatform2";
        if (target || name == "BlockWall" || name == "VerticalPlatform" || name == "LargePlatform") {
            EXPECT_STREQ(row.className, target ? "ObjectClass" : "Ludora::Sprite") << row.builder;
        }
    }
}

// The layer's creator calls its builders in stretches, one area of the course after another; the
// objects of each.
TEST(Level6Content, EachStretchOfLayer1PlacesItsObjects) {
    struct Stretch {
        size_t first, last;
        Counts names;
    };
    const Stretch stretches[] = {
        {1, 15, {{"BG", 2}, {"TempPlatform1", 1}, {"Crate", 1}, {"Star", 1}, {"Player", 1}, {"TempPlatform", 1},
                 {"BlockWall", 2}, {"Portal", 1}, {"Checkpoint", 1}, {"VerticalPlatform1", 3}, {"SwitchG1", 1}}},
        {16, 45, {{"SwitchG2", 1}, {"VerticalPlatform2", 3}, {"BlockWall", 22}, {"SwitchG3", 1}, {"BlockWall1", 3}}},
        {46, 70, {{"ProxySpikesL1", 1}, {"ProxySpikesR1", 1}, {"VerticalPlatform", 13}, {"TempPlatform1", 1},
                  {"BlockWall", 3}, {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}, {"ProxySpikesL3", 1},
                  {"ProxySpikesR3", 1}, {"ProxySpikesL4", 1}, {"ProxySpikesR4", 1}}},
        {71, 92, {{"VerticalPlatform", 13}, {"BlockWall", 9}}},
        {93, 112, {{"HMP1", 1}, {"TempPlatform1", 19}}},
        {113, 140, {{"BlockWall", 23}, {"TempPlatform1", 5}}},
        {141, 165, {{"BlockWall", 6}, {"Checkpoint", 5}, {"Star", 14}}},
        {166, 191, {{"Star", 26}}},
        {192, 216, {{"Star", 14}, {"VerticalPlatform1", 1}, {"BlockWall", 10}}},
        {217, 241, {{"BlockWall", 11}, {"VSpikes", 5}, {"SmallPlatform", 2}, {"Spikes", 3}, {"LargePlatform", 2},
                    {"VSpikes1", 2}}},
        {242, 266, {{"LargePlatform", 12}, {"SmallPlatform", 2}, {"Spikes", 6}, {"VSpikes", 4}, {"VSpikes1", 1}}},
        {267, 292, {{"Spikes", 20}, {"LargePlatform", 6}}},
        {293, 317, {{"Spikes", 9}, {"VSpikes", 9}, {"LargePlatform", 6}, {"LargePlatform1", 1}}},
        {318, 342, {{"LargePlatform", 11}, {"LargePlatform2", 1}, {"SmallPlatform", 2}, {"VSpikes", 2}, {"Spikes", 9}}},
        {343, 369, {{"LargePlatform", 15}, {"Spikes", 10}, {"VSpikes", 2}}},
        {370, 378, {{"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"Sign1", 1}, {"HeavyShoes", 1}, {"IceSkates", 1},
                    {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1}}},
    };
    size_t next = 1;
    for (const Stretch& s : stretches) {
        EXPECT_EQ(s.first, next) << "the stretches follow one another";
        EXPECT_EQ(Names(Range(kLayer1, s.first, s.last)), s.names) << s.first;
        next = s.last + 1;
    }
    EXPECT_EQ(Forms(Range(kLayer1, 379, 387)), (Counts{{"E", 9}})) << "the particle systems come last";
    EXPECT_EQ(Forms(Range(kLayer1, 1, 378)), (Counts{{"A", 361}, {"B", 17}}));
}

TEST(Level6Content, Layer1CollisionBodiesAndDepths) {
    // Rectangle collision and no body: the backgrounds, the checkpoints, the props and the shoes.
    const std::vector<size_t> rectangles = Spans({{1, 2}, {10, 10}, {147, 151}, {370, 378}});
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.form == BuilderForm::B; }), rectangles);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.form != BuilderForm::E && r.collisionType == 0; }),
              rectangles);
    // Thickness 4 but the player's 8, the levers' 16 and the moving platform's 2.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.thickness != 4.0f; }),
              (std::vector<size_t>{6, 15, 16, 22, 93}));
    EXPECT_EQ(At(kLayer1, 6).thickness, 8.0f);
    for (size_t p : {15, 16, 22}) EXPECT_EQ(At(kLayer1, p).thickness, 16.0f) << p;
    EXPECT_EQ(At(kLayer1, 93).thickness, 2.0f);
    // Mass 1: the player, the moving platform and every crumbling platform; inertia 0 everywhere.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.mass != 0.0f; }),
              Spans({{3, 3}, {6, 7}, {56, 56}, {93, 112}, {133, 137}}));
    for (const ObjectRow& row : Rows(kLayer1)) {
        if (row.mass != 0.0f) { EXPECT_EQ(row.mass, 1.0f) << row.builder; }
        EXPECT_EQ(row.inertia, 0.0f) << row.builder;
        EXPECT_EQ(row.omit, 0u) << row.builder << ": every level builder sets the centre again before the body";
    }
    // The player alone collides with z 1 as well and is updated while idle.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.canCollide.count != 1 || r.updateOnIdle; }),
              (std::vector<size_t>{6}));
    EXPECT_EQ(At(kLayer1, 6).canCollide.count, 2);
    EXPECT_EQ(At(kLayer1, 6).canCollide.z[1], 1);
    // Only the portal plays; the player, the portal and the shoes loop.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.play; }), (std::vector<size_t>{9}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.loop; }), Spans({{6, 6}, {9, 9}, {374, 378}}));
    // Depths: far back, the start area, the walls and blocks, the platforms and spikes, props, shoes, effects.
    const std::vector<std::pair<size_t, float>> depths = {{2, -1000.0f}, {7, -0.4f}, {227, -0.3f}, {369, -0.2f},
                                                          {373, 0.0f},   {378, 0.2f}, {387, 0.0f}};
    size_t position = 1;
    for (const auto& [last, depth] : depths)
        for (; position <= last; ++position) EXPECT_EQ(At(kLayer1, position).z, depth) << At(kLayer1, position).builder;
    for (size_t p : {1, 2}) EXPECT_EQ(At(kLayer1, p).scale, Math::Vector2D(5.0f, 5.0f));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }),
              (std::vector<size_t>{1, 2}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return !r.visible || r.opacity != 1.0f; }),
              std::vector<size_t>{});
}

TEST(Level6Content, Layer1FlipsAndFrames) {
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipH; }),
              Spans({{2, 2},     {20, 21},   {23, 45},   {47, 47},   {62, 64},   {66, 66},   {68, 68},
                     {70, 70},   {79, 84},   {90, 92},   {113, 132}, {138, 144}, {207, 232}, {239, 240},
                     {245, 246}, {253, 253}, {305, 307}, {310, 310}, {312, 314}, {368, 369}}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV; }),
              Spans({{254, 254}, {260, 260}, {265, 272}, {274, 275}, {281, 297}, {350, 355}}));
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
    for (const ObjectRow& row : Range(kLayer1, 71, 92))
        if (Named(row, "VerticalPlatform")) columns[row.x].push_back(row.y);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[5148.0f], (std::vector<float>{42, 107, 181, 255, 320, 394}));
    EXPECT_EQ(columns[5346.0f], (std::vector<float>{-155, -81, -7, 60, 134, 208, 282}));
    // The column at x 5148 is continued by three walls at x 5149.
    EXPECT_EQ(Names(Range(kLayer1, 90, 92)), (Counts{{"BlockWall", 3}}));
    for (const ObjectRow& row : Range(kLayer1, 90, 92)) EXPECT_EQ(row.x, 5149.0f);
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

// A sample of rows against the tables, one or more from every table of the layer.
TEST(Level6Content, Layer1SampleRows) {
    struct Sample {
        size_t position;
        const char* builder;
        const char* className;
        int32_t typeId;
        BuilderForm form;
        float x, y, z;
        bool flipH, flipV;
        uint32_t frame;
    };
    using F = BuilderForm;
    const Sample samples[] = {
        {1, "CreateLevel6_BG_1", "Ludora::Sprite", 105, F::B, 1850, 200, -1000, false, false, 0},
        {2, "CreateLevel6_BG_2", "Ludora::Sprite", 105, F::B, 11849, 200, -1000, true, false, 0},
        {4, "CreateLevel6_Crate", "Crate", 40, F::A, -1394, 872, -0.4f, false, false, 0},
        {6, "CreateLevel6_Player", "PlayerClass", 38, F::A, -930, -441, -0.4f, false, false, 0},
        {7, "CreateLevel6_TempPlatform", "TempPlatform", 43, F::A, -1403, 830, -0.4f, false, false, 0},
        {9, "CreateLevel6_Portal", "Portal", 44, F::A, 9935, 467, -0.3f, false, false, 0},
        {10, "CreateLevel6_Checkpoint_1", "Checkpoint", 88, F::B, -982, -462, -0.3f, false, false, 0},
        {12, "CreateLevel6_VerticalPlatform1_1", "ObjectClass", 94, F::A, 716, -516, -0.3f, false, false, 1},
        {17, "CreateLevel6_VerticalPlatform2_1", "ObjectClass", 94, F::A, 498, -116, -0.3f, false, false, 0},
        {25, "CreateLevel6_BlockWall1_3", "ObjectClass", 42, F::A, 2430, -95, -0.3f, true, false, 0},
        {45, "CreateLevel6_BlockWall_24", "Ludora::Sprite", 42, F::A, 3183, -371, -0.3f, true, false, 0},
        {56, "CreateLevel6_TempPlatform1_2", "TempPlatform", 43, F::A, 3764, -236, -0.3f, false, false, 0},
        {61, "CreateLevel6_VerticalPlatform_13", "Ludora::Sprite", 94, F::A, 3955, -73, -0.3f, false, false, 1},
        {89, "CreateLevel6_VerticalPlatform_26", "Ludora::Sprite", 94, F::A, 5346, 282, -0.3f, false, false, 1},
        {93, "CreateLevel6_HMP1", "HMP", 84, F::A, 5854, 342, -0.3f, false, false, 0},
        {112, "CreateLevel6_TempPlatform1_21", "TempPlatform", 43, F::A, 8923, 546, -0.3f, false, false, 0},
        {131, "CreateLevel6_BlockWall_55", "Ludora::Sprite", 42, F::A, 9408, 800, -0.3f, true, false, 0},
        {137, "CreateLevel6_TempPlatform1_26", "TempPlatform", 43, F::A, 9833, 167, -0.3f, false, false, 0},
        {146, "CreateLevel6_BlockWall_65", "Ludora::Sprite", 42, F::A, -1023, -434, -0.3f, false, false, 0},
        {151, "CreateLevel6_Checkpoint_6", "Checkpoint", 88, F::B, 9200, 824, -0.3f, false, false, 0},
        {177, "CreateLevel6_Star_27", "Star", 41, F::A, 3864, -37, -0.3f, false, false, 0},
        {205, "CreateLevel6_Star_55", "Star", 41, F::A, 10143, 402, -0.3f, false, false, 0},
        {206, "CreateLevel6_VerticalPlatform1_4", "ObjectClass", 94, F::A, 716, -590, -0.3f, false, false, 1},
        {232, "CreateLevel6_VSpikes_5", "Spike", 95, F::A, 9218, 584, -0.2f, true, false, 0},
        {240, "CreateLevel6_VSpikes1_2", "Spike", 95, F::A, 2412, 21, -0.2f, true, false, 0},
        {253, "CreateLevel6_VSpikes1_3", "Spike", 95, F::A, 2412, -100, -0.2f, true, false, 0},
        {258, "CreateLevel6_SmallPlatform_4", "Ludora::Sprite", 39, F::A, 9269, 412, -0.2f, false, false, 0},
        {273, "CreateLevel6_LargePlatform_15", "Ludora::Sprite", 45, F::A, 8725, 611, -0.2f, false, false, 0},
        {292, "CreateLevel6_Spikes_29", "Spike", 96, F::A, -220, -476, -0.2f, false, true, 0},
        {308, "CreateLevel6_LargePlatform1", "ObjectClass", 45, F::A, -474, -536, -0.2f, false, false, 0},
        {335, "CreateLevel6_LargePlatform2", "ObjectClass", 45, F::A, -474, -536, -0.2f, false, false, 0},
        {340, "CreateLevel6_Spikes_47", "Spike", 96, F::A, 2606, -415, -0.2f, false, false, 0},
        {343, "CreateLevel6_LargePlatform_38", "Ludora::Sprite", 45, F::A, 3201, -600, -0.2f, false, false, 0},
        {355, "CreateLevel6_Spikes_53", "Spike", 96, F::A, 3509, -543, -0.2f, false, true, 0},
        {369, "CreateLevel6_VSpikes_22", "Spike", 95, F::A, 9218, 521, -0.2f, true, false, 0},
        {370, "CreateLevel6_Cloud", "Cloud", 61, F::B, -763, -52, 0, false, false, 0},
        {373, "CreateLevel6_Sign1", "Ludora::Sprite", 106, F::B, -832, -269, 0, false, false, 0},
        {375, "CreateLevel6_IceSkates", "ShoeClass", 64, F::B, -1291, -317, 0.2f, false, false, 0},
        {378, "CreateLevel6_JetstreamShoes", "ShoeClass", 62, F::B, -1306, 120, 0.2f, false, false, 0},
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
        EXPECT_EQ(row.flipV, s.flipV) << s.builder;
        EXPECT_EQ(row.startFrame, s.frame) << s.builder;
    }
    // Three objects on one spot, each built: the plain platform and the two that "SwitchG1" slides away.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.x == -474.0f && r.y == -536.0f; }),
              (std::vector<size_t>{304, 308, 335}));
}

// Every sprite's type id has an archetype, and the shoes hold their full sets.
TEST(Level6Content, Layer1ArchetypesOfTheSprites) {
    for (size_t layer : {kHud, kLayer1})
        for (const ObjectRow& row : Rows(layer))
            if (row.form <= BuilderForm::C) {
                EXPECT_TRUE(row.typeId >= 0 && row.typeId < kArchetypeCount) << row.builder;
            }
    const std::pair<int32_t, size_t> shoes[] = {{63, 9}, {64, 9}, {65, 8}, {66, 8}, {62, 9}};
    for (const auto& [type, animations] : shoes) EXPECT_EQ(GetArchetype(type).animations.size(), animations) << type;
    EXPECT_EQ(GetArchetype(38).animations.size(), 12u);
    EXPECT_EQ(GetArchetype(59).animations[0].frames, 17u);
}

// The checkpoints come in ascending x, the first beside the player's start: the order is the respawn order.
TEST(Level6Content, Layer1CheckpointsInTheirRespawnOrder) {
    std::vector<float> xs;
    for (const ObjectRow& row : Rows(kLayer1))
        if (Named(row, "Checkpoint")) xs.push_back(row.x);
    EXPECT_EQ(xs, (std::vector<float>{-982, 767, 2898, 4007, 6474, 9200}));
}

TEST(Level6Content, Layer1Effects) {
    struct Effect {
        const char* name;
        const char* className;
        const char* texture;
        uint32_t count;
        float x, y;
    };
    const Effect effects[] = {
        {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1258, 698},
        {"StarParticleSystem2", "StarParticleSystemClass2", "Star00200.png", 6, -989, 699},
        {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -932, 699},
        {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -934, 740},
        {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_1320200.png", 2, -987, 742},
        {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_3320200.png", 3, -986, 832},
        {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_4320200.png", 3, -989, 785},
        {"DeathParticleSystem", "DeathParticleSystemClass", "Star320200.png", 6, -1128, 699},
        {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov320200.png", 10, -1258, 743},
    };
    const Math::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const Math::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
    std::vector<const ObjectRow*> systems = {&At(kHud, 70)};
    for (size_t i = 0; i < std::size(effects); ++i) {
        const ObjectRow& row = At(kLayer1, 379 + i);
        const Effect& e = effects[i];
        systems.push_back(&row);
        EXPECT_STREQ(row.name, e.name);
        EXPECT_EQ(row.builder, std::string("CreateLevel6_") + e.name);
        EXPECT_STREQ(row.className, e.className);
        EXPECT_STREQ(row.particle.texture, e.texture) << e.name;
        EXPECT_EQ(row.particle.count, e.count) << e.name;
        EXPECT_EQ(row.x, e.x) << e.name;
        EXPECT_EQ(row.y, e.y) << e.name;
        const bool fireworks = std::string(e.name) == "FireworksParticleSystem";
        EXPECT_EQ(row.particle.startColour2, fireworks ? Math::Color(0.2f, 0.2f, 0.2f, 1.0f) : white) << e.name;
    }
    // One block of properties for all ten systems of the level.
    for (const ObjectRow* row : systems) {
        const ParticleValues& p = row->particle;
        EXPECT_EQ(row->form, BuilderForm::E) << row->name;
        EXPECT_EQ(row->z, 0.0f) << row->name;
        EXPECT_TRUE(row->visible) << row->name;
        EXPECT_EQ(p.size, 256.0f) << row->name;
        EXPECT_EQ(p.gravity, Math::Vector2D(0.0f, 0.0f)) << row->name;
        EXPECT_EQ(p.emitterAngles.first, 0.0f) << row->name;
        EXPECT_EQ(p.emitterAngles.second, 360.0f) << row->name;
        EXPECT_TRUE(p.recycle) << row->name;
        EXPECT_EQ(p.emissionRate.first, 64.0f) << row->name;
        EXPECT_EQ(p.emissionRate.second, 64.0f) << row->name;
        EXPECT_EQ(p.sourceBlend, 6) << row->name;
        EXPECT_EQ(p.destinationBlend, 7) << row->name;
        EXPECT_EQ(p.startColour1, white) << row->name;
        EXPECT_EQ(p.endColour1, clear) << row->name;
        EXPECT_EQ(p.endColour2, clear) << row->name;
        EXPECT_EQ(p.lifeTime.first, 8.0f) << row->name;
        EXPECT_EQ(p.lifeTime.second, 8.0f) << row->name;
        EXPECT_EQ(p.speed.first, 16.0f) << row->name;
        EXPECT_EQ(p.speed.second, 16.0f) << row->name;
        EXPECT_EQ(p.direction, 0) << row->name;
        EXPECT_FALSE(p.setsRotationSpeed) << row->name;
        EXPECT_FALSE(p.localCoordinates) << row->name;
        EXPECT_EQ(p.warmUp, 0.0f) << row->name;
    }
}

TEST(Level6Content, Layer1PropsAndShoes) {
    const char* const shoes[] = {"HeavyShoes", "IceSkates", "WingedShoes", "RunningShoes", "JetstreamShoes"};
    const int32_t shoeTypes[] = {63, 64, 65, 66, 62};
    for (size_t i = 0; i < 5; ++i) {
        const ObjectRow& row = At(kLayer1, 374 + i);
        EXPECT_STREQ(row.name, shoes[i]);
        EXPECT_EQ(row.typeId, shoeTypes[i]);
        EXPECT_STREQ(row.className, "ShoeClass");
    }
    const std::pair<const char*, int32_t> props[] = {{"Cloud", 61}, {"Cap", 58}, {"ShoePoof", 59}, {"Sign1", 106}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(At(kLayer1, 370 + i).name, props[i].first);
        EXPECT_EQ(At(kLayer1, 370 + i).typeId, props[i].second);
        EXPECT_FALSE(At(kLayer1, 370 + i).loop) << props[i].first;
    }
}

// ---- The level class's values

TEST(Level6Values, WhatTheLevelHandsItsObjects) {
    const LevelValues::Level& v = LevelValues::kLevel6;
    EXPECT_EQ(v.levelNumber, 6);
    EXPECT_EQ(v.factoryIndex, 8u);
    EXPECT_STREQ(GameLevels()[v.factoryIndex].name, "Level6");

    EXPECT_TRUE(v.springs.empty());
    EXPECT_TRUE(v.permanentLevers.empty());
    EXPECT_EQ(v.cloudSigns, 1);
    ASSERT_EQ(v.crumblingGroups.size(), 1u);
    EXPECT_STREQ(v.crumblingGroups[0].name, "TempPlatform1");
    EXPECT_EQ(v.crumblingGroups[0].group, 0);
    EXPECT_EQ(v.crumblingGroups[0].delay, 0.45f);
    EXPECT_FALSE(v.crumblingGroups[0].destroyedAtStart);
    EXPECT_TRUE(v.pressSwitches.empty());
    EXPECT_TRUE(v.gates.empty());
    EXPECT_TRUE(v.teleports.empty());

    ASSERT_EQ(v.movingPlatforms.size(), 1u);
    EXPECT_STREQ(v.movingPlatforms[0].name, "HMP1");
    EXPECT_EQ(v.movingPlatforms[0].offsetX, 510.0f);
    EXPECT_EQ(v.movingPlatforms[0].offsetY, 0.0f);
    EXPECT_EQ(v.movingPlatforms[0].step, Math::Vector2D(4.0f, 0.0f));
    EXPECT_FALSE(v.movingPlatforms[0].moving);

    struct Target {
        const char* lever;
        const char* name;
        Math::Vector2D offset, step;
    };
    const Target targets[] = {
        {"SwitchG1", "LargePlatform1", {223, 0}, {10.5f, 0}},  {"SwitchG1", "LargePlatform2", {446, 0}, {10.5f, 0}},
        {"SwitchG2", "VerticalPlatform1", {0, 200}, {0, 5}},   {"SwitchG2", "VerticalPlatform2", {0, -170}, {0, -5}},
        {"SwitchG3", "VSpikes1", {0, -165}, {0, -5}},          {"SwitchG3", "BlockWall1", {0, -165}, {0, -5}},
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

    ASSERT_EQ(v.closingSpikes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v.closingSpikes[i].leftHalf, "ProxySpikesL" + std::to_string(i + 1));
        EXPECT_EQ(v.closingSpikes[i].step, Math::Vector2D(1.0f, 0.0f));
    }

    using LevelValues::ResetKind;
    ASSERT_EQ(v.resets.size(), 6u);
    EXPECT_EQ(v.resets[0].kind, ResetKind::TempPlatforms);
    EXPECT_EQ(v.resets[0].group, 0);
    EXPECT_EQ(v.resets[1].kind, ResetKind::Crates);
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(v.resets[i].kind, ResetKind::LeverTargets);
        EXPECT_EQ(v.resets[i].name, "SwitchG" + std::to_string(i - 1));
    }
    EXPECT_EQ(v.resets[5].kind, ResetKind::MovingPlatform);
    EXPECT_STREQ(v.resets[5].name, "HMP1");
}

// Every name the values hand something to is an object of the level, and every object the level's
// logic drives by name is in the values.
TEST(Level6Values, NameObjectsOfTheLevel) {
    const LevelValues::Level& v = LevelValues::kLevel6;
    const Counts names = Names(Rows(kLayer1));
    std::vector<std::string> used;
    for (const auto& g : v.crumblingGroups) used.push_back(g.name);
    for (const auto& m : v.movingPlatforms) used.push_back(m.name);
    for (const auto& lever : v.levers) {
        used.push_back(lever.name);
        for (const auto& target : lever.targets) used.push_back(target.name);
    }
    for (const auto& c : v.closingSpikes) used.push_back(c.leftHalf);
    for (const auto& r : v.resets)
        if (r.kind == LevelValues::ResetKind::LeverTargets || r.kind == LevelValues::ResetKind::MovingPlatform)
            used.push_back(r.name);
    for (const std::string& name : used) EXPECT_TRUE(names.count(name)) << name;
    for (const auto& entry : names) {
        const std::string& name = entry.first;  // a lambda may not capture a structured binding in clang 14
        if (name.starts_with("SwitchG")) {
            EXPECT_TRUE(std::any_of(v.levers.begin(), v.levers.end(), [&](const auto& l) { return name == l.name; }))
                << name;
        }
        if (name.starts_with("ProxySpikesL")) {
            EXPECT_TRUE(std::any_of(v.closingSpikes.begin(), v.closingSpikes.end(),
                                    [&](const auto& c) { return name == c.leftHalf; }))
                << name;
        }
        if (name.starts_with("HMP")) {
            EXPECT_TRUE(std::any_of(v.movingPlatforms.begin(), v.movingPlatforms.end(),
                                    [&](const auto& m) { return name == m.name; }))
                << name;
        }
    }
    // The cloud is told as many signs as the level places.
    for (int sign = 1; sign <= v.cloudSigns; ++sign) EXPECT_EQ(names.count("Sign" + std::to_string(sign)), 1u);
    EXPECT_EQ(names.count("Sign" + std::to_string(v.cloudSigns + 1)), 0u);
    const std::set<std::string> paused(std::begin(LevelValues::kPausedNames), std::end(LevelValues::kPausedNames));
    for (const char* name : {"Cloud", "Portal", "TempPlatform1", "HMP1", "SwitchG1", "SwitchG2", "SwitchG3",
                             "ProxySpikesL4", "ProxySpikesR4"})
        EXPECT_TRUE(paused.count(name)) << name;
}

}  // namespace
