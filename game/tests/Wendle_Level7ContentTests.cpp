// Level7's content as data: its frame, the heads-up-display layer's 67 objects and layer1's 803, held
// against the counts, orders, lists and rows the level is known by, and the values its level class
// applies (the shared tables, the re-layering pass and the wall column).
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/levels/Wendle_Archetypes.h"
#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/levels/Wendle_LevelValues_Level7.h"
#include "game/tests/Wendle_LevelContentTesting.h"

namespace {

using WendleTesting::Counts;
using WendleTesting::Span;
using WendleTesting::Join;
using WendleTesting::Named;
using WendleTesting::Names;
using WendleTesting::Classes;
using WendleTesting::Forms;
using WendleTesting::TypeIds;

constexpr size_t kHud = 0;
constexpr size_t kLayer1 = 1;
constexpr size_t kLevel7Index = 9;

const LevelPlan& Level7() {
    return GameLevels()[kLevel7Index];
}

std::span<const ObjectRow> Rows(size_t layer) {
    return WendleTesting::LayerRows(Level7(), layer);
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

// ---- The level's frame

TEST(Level7Content, FrameOfTheLevel) {
    const LevelPlan& plan = Level7();
    EXPECT_STREQ(plan.name, "Level7");
    EXPECT_STREQ(plan.levelClass, "Level7");
    EXPECT_STREQ(plan.hudLayerName, "Level7_HUD");
    EXPECT_EQ(plan.hud.z, 0.0f);
    EXPECT_EQ(plan.hud.area.origin, Math::Vector2D(-1583.0f, -1118.0f));
    EXPECT_EQ(plan.hud.area.width, 2233);
    EXPECT_EQ(plan.hud.area.height, 1920);
    EXPECT_EQ(plan.layer1.z, 0.2f);
    EXPECT_EQ(plan.layer1.area.origin, Math::Vector2D(-3687.0f, -1397.0f));
    EXPECT_EQ(plan.layer1.area.width, 27998);
    EXPECT_EQ(plan.layer1.area.height, 4200);
    EXPECT_EQ(plan.layer2.z, 869.117f);
    EXPECT_EQ(plan.layer2.area.origin, Math::Vector2D(-640.0f, -360.0f));
    EXPECT_EQ(plan.layer2.area.width, 1280);
    EXPECT_EQ(plan.layer2.area.height, 720);
    for (const LayerPlan* layer : {&plan.hud, &plan.layer1, &plan.layer2}) EXPECT_EQ(layer->area.cellSize, 100);
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.fieldOfView, 45.0f);
    EXPECT_EQ(plan.levelClearColour, Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(plan.viewportClearColour, Math::Color(0.2509804f, 0.2509804f, 0.2509804f, 1.0f));
    EXPECT_EQ(plan.spriteSequence, SpriteSequence::Levels);
    ASSERT_NE(plan.content[kHud], nullptr);
    ASSERT_NE(plan.content[kLayer1], nullptr);
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    EXPECT_STREQ(plan.content[kHud]->file, "Wendle_MyLevelFactory_9_0");
    EXPECT_STREQ(plan.content[kLayer1]->file, "Wendle_MyLevelFactory_9_1");
}

// The playfield's collision grid holds every object the layer places.
TEST(Level7Content, Layer1GridHoldsEveryObject) {
    const CollisionArea& area = Level7().layer1.area;
    for (const ObjectRow& row : Rows(kLayer1)) {
        EXPECT_GE(row.x, area.origin.x) << row.builder;
        EXPECT_LT(row.x, area.origin.x + static_cast<float>(area.width)) << row.builder;
        EXPECT_GE(row.y, area.origin.y) << row.builder;
        EXPECT_LT(row.y, area.origin.y + static_cast<float>(area.height)) << row.builder;
    }
}

// Every builder is named after its level and object, with a running number in creation order where the
// layer places several objects of the name.
TEST(Level7Content, BuilderNamesCountObjectsOfANameInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(Rows(layer));
        Counts seen;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = "CreateLevel7_" + name;
            if (names.at(name) > 1) expected += "_" + std::to_string(++seen[name]);
            EXPECT_EQ(row.builder, expected) << "layer " << layer;
        }
    }
}

// ---- Heads-up-display layer

TEST(Level7Content, HudHoldsItsSixtySevenObjectsInTheirCallOrder) {
    const char* const order[] = {
        // texts
        "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled", "CheckpointDisplay",
        "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore", "devTime",
        "personalTiming",
        // portrait, icons, score labels, card, stamina bars
        "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
        "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
        "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
        "WingedStamina", "deathLabel",
        // card labels, empty bars, pause, options and help screens, star effect
        "timeL2", "scoreL2", "timeL1", "scoreL1", "goLabel", "anyKeyLabel", "RunningStaminaEmpty",
        "JetstreamStaminaEmpty", "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "WingedStaminaEmpty", "PauseScreen",
        "OptionsT", "HowT", "QuitT", "BlackScreen", "ResumeT", "RestartT", "HowPage", "OptionsPage", "chkboxMute",
        "optMute", "chkboxFS", "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls", "optFS",
        "StarParticleSystem",
    };
    ASSERT_EQ(Rows(kHud).size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_STREQ(Rows(kHud)[i].name, order[i]) << "position " << i + 1;
    EXPECT_EQ(Names(Rows(kHud)).size(), 67u) << "the 67 names are all different";
    EXPECT_EQ(Names(Rows(kHud)).count("HowLock1"), 0u) << "this level's help page has no locks";

    EXPECT_EQ(Forms(Rows(kHud)), (Counts{{"B", 50}, {"C", 1}, {"D", 15}, {"E", 1}}));
    EXPECT_EQ(Forms(Range(kHud, 1, 15)), (Counts{{"D", 15}}));
    EXPECT_EQ(At(kHud, 16).form, BuilderForm::C) << "the prompt's box alone has no collision object";
    EXPECT_EQ(Forms(Range(kHud, 17, 66)), (Counts{{"B", 50}}));
    EXPECT_EQ(At(kHud, 67).form, BuilderForm::E);
    EXPECT_EQ(Classes(Rows(kHud)), (Counts{{"Ludora::Text", 14}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 46},
                                           {"LineClass", 5}, {"StarParticleSystemClass", 1}}));
    EXPECT_EQ(TypeIds(Range(kHud, 16, 37)),
              (Counts{{"8", 1},  {"9", 1},  {"10", 1}, {"11", 1}, {"12", 1}, {"13", 1}, {"14", 1}, {"15", 1},
                      {"16", 1}, {"17", 1}, {"18", 1}, {"19", 1}, {"20", 1}, {"67", 1}, {"68", 1}, {"69", 1},
                      {"70", 1}, {"71", 2}, {"72", 1}, {"73", 1}, {"74", 1}}));
    EXPECT_EQ(TypeIds(Range(kHud, 38, 66)),
              (Counts{{"24", 5}, {"25", 1}, {"26", 1}, {"29", 1}, {"30", 1}, {"31", 2}, {"32", 1}, {"33", 1},
                      {"34", 1}, {"35", 2}, {"36", 1}, {"69", 2}, {"70", 2}, {"75", 1}, {"76", 1}, {"77", 1},
                      {"78", 1}, {"79", 1}, {"80", 1}, {"81", 1}, {"82", 1}}));
    for (const ObjectRow& row : Rows(kHud)) {
        EXPECT_EQ(row.collisionType, 0) << row.name;
        EXPECT_NE(row.form, BuilderForm::A) << row.name;
        EXPECT_EQ(row.opacity, 1.0f) << row.name;
        EXPECT_FALSE(row.flipH || row.flipV) << row.name;
    }
}

TEST(Level7Content, HudTextsTheirFontsAndInitialTexts) {
    struct Text {
        const char* name;
        const char* font;
        const char* text;
        float x, y;
        bool visible;
    };
    const Text texts[] = {
        {"VelocityX", "DefaultFont", "MyText", -600, 100, true},
        {"GlobalTime", "BigGothic", "MyText", 419, 293, true},
        {"StateDisplay", "DefaultFont", "MyText", -600, 28, true},
        {"ScoreDisplay", "BigGothic", "MyText", 404, 233, true},
        {"CmdPrompt", "DefaultFont", "", -240, -20, false},
        {"CheatEnabled", "Font1", "Cheat Enabled !", -196, 15, false},
        {"CheckpointDisplay", "DefaultFont", "MyText", 417, 189, true},
        {"StarsText", "BigGothic", "53", 89, -29, false},
        {"TimeText", "BigGothic", "05:16", 74, 58, false},
        {"ScoreText", "BigGothic", "12:78", 75, -200, false},
        {"DeathText", "BigGothic", "100", 83, -117, false},
        {"personalHighscore", "BigGothic", "5620", -219, -3, true},
        {"devScore", "BigGothic", "5620", 400, -3, true},  // a placeholder of our choosing
        {"devTime", "BigGothic", "5620", 401, -65, true},
        {"personalTiming", "BigGothic", "5620", -220, -65, true},
    };
    for (size_t i = 0; i < std::size(texts); ++i) {
        const ObjectRow& row = At(kHud, i + 1);
        const Text& t = texts[i];
        EXPECT_STREQ(row.name, t.name);
        EXPECT_STREQ(row.font, t.font) << t.name;
        EXPECT_STREQ(row.text, t.text) << t.name;
        EXPECT_EQ(row.x, t.x) << t.name;
        EXPECT_EQ(row.y, t.y) << t.name;
        EXPECT_EQ(row.z, 0.0f) << t.name;
        EXPECT_EQ(row.visible, t.visible) << t.name;
        EXPECT_EQ(row.scale, Math::Vector2D(1.0f, 1.0f)) << t.name;
        EXPECT_STREQ(row.className, i == 0 ? "VelocityXDisplay" : "Ludora::Text") << t.name;
    }
}

TEST(Level7Content, HudSpritesHiddenPlayingLoopingAndOnTheirFrames) {
    // Hidden: the prompt's box, the score screen and its labels, the card's score and time labels and the
    // pause, options and help screens; the portrait, icons, bars, the card and "goLabel" show.
    const std::vector<size_t> hidden = Join({{16}, Span(24, 29), {37}, Span(38, 41), Span(49, 66)});
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.form != BuilderForm::D && !r.visible; }),
              hidden);
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.play; }), Join({Span(17, 23), Span(44, 48)}));
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.loop; }),
              Join({Span(17, 23), Span(32, 36), Span(44, 48)}));
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.startFrame != 0; }),
              (std::vector<size_t>{60, 61}));
    EXPECT_EQ(At(kHud, 60).startFrame, 1u);  // "chkboxFS"
    EXPECT_EQ(At(kHud, 61).startFrame, 2u);  // "optControlsTxt"
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }),
              Span(17, 23));
    for (const ObjectRow& row : Range(kHud, 17, 23)) EXPECT_EQ(row.scale, Math::Vector2D(0.3f, 0.3f)) << row.name;
    // Depths: the card's labels and the empty bars over the rest, then the pause screen, its titles and
    // the black screen, the two pages, the options' rows.
    std::map<size_t, float> depths;
    for (size_t p : Span(42, 48)) depths[p] = 0.1f;
    depths[49] = 0.4f;
    for (size_t p : Span(50, 55)) depths[p] = 0.5f;
    for (size_t p : Span(56, 57)) depths[p] = 0.6f;
    for (size_t p : Span(58, 66)) depths[p] = 0.7f;
    for (size_t p = 16; p <= 67; ++p) {
        const auto depth = depths.find(p);
        EXPECT_EQ(At(kHud, p).z, depth == depths.end() ? 0.0f : depth->second) << At(kHud, p).name;
    }
}

TEST(Level7Content, HudSpritesStandWhereTheyAreDrawn) {
    struct Placed {
        size_t position;
        const char* name;
        const char* className;
        int32_t typeId;
        float x, y;
    };
    const Placed placed[] = {
        {16, "CmdPromptBox", "Ludora::Sprite", 8, 0, 0},
        {17, "Face", "Ludora::Sprite", 9, -566, 309},
        {24, "scoreScreen", "Ludora::Sprite", 67, 0, 0},
        {25, "starsLabel", "Ludora::Sprite", 68, -191, -9},
        {28, "dayLabel", "Ludora::Sprite", 71, -294, 177},
        {29, "gradeLabel", "Ludora::Sprite", 72, 226, 4},
        {30, "LoadingScreenLvl", "Ludora::Sprite", 73, 0, 0},
        {31, "dayLabel1", "Ludora::Sprite", 71, 18, 226},
        {37, "deathLabel", "Ludora::Sprite", 74, -191, -95},
        {38, "timeL2", "Ludora::Sprite", 69, 249, -41},
        {41, "scoreL1", "Ludora::Sprite", 70, -390, 21},
        {42, "goLabel", "Ludora::Sprite", 76, 1, -222},
        {43, "anyKeyLabel", "Ludora::Sprite", 75, 13, -306},
        {47, "IceSkateStaminaEmpty", "LineClass", 24, -337, 269},
        {53, "BlackScreen", "Ludora::Sprite", 34, 0, 0},
        {54, "ResumeT", "Ludora::Sprite", 81, -3, 205},
        {56, "HowPage", "Ludora::Sprite", 25, -166, -758},
        {60, "chkboxFS", "Ludora::Sprite", 31, 190, -228},
        {61, "optControlsTxt", "Ludora::Sprite", 33, 188, 13},
        {62, "arrowControls", "Ludora::Sprite", 36, 188, 15},
        {66, "optFS", "Ludora::Sprite", 30, -119, -228},
    };
    for (const Placed& p : placed) {
        const ObjectRow& row = At(kHud, p.position);
        EXPECT_STREQ(row.name, p.name);
        EXPECT_STREQ(row.className, p.className) << p.name;
        EXPECT_EQ(row.typeId, p.typeId) << p.name;
        EXPECT_EQ(row.x, p.x) << p.name;
        EXPECT_EQ(row.y, p.y) << p.name;
    }
    // The icon background and the five icons share one place.
    for (const ObjectRow& row : Range(kHud, 18, 23)) {
        EXPECT_EQ(row.x, -236.0f) << row.name;
        EXPECT_EQ(row.y, 294.0f) << row.name;
    }
    // The stamina bars (running at the top to winged at the bottom, 20 apart) and their empty bars at
    // the same heights.
    for (size_t i = 0; i < 5; ++i) {
        const float y = 329.0f - 20.0f * static_cast<float>(i);
        EXPECT_EQ(At(kHud, 32 + i).x, -421.0f);
        EXPECT_EQ(At(kHud, 32 + i).y, y);
        EXPECT_EQ(At(kHud, 32 + i).typeId, 16 + static_cast<int32_t>(i));
        EXPECT_EQ(At(kHud, 44 + i).x, i == 3 ? -337.0f : -338.0f);
        EXPECT_EQ(At(kHud, 44 + i).y, y);
        EXPECT_STREQ(At(kHud, 44 + i).className, "LineClass");
    }
}

TEST(Level7Content, HudStarEffect) {
    const ObjectRow& star = At(kHud, 67);
    EXPECT_STREQ(star.builder, "CreateLevel7_StarParticleSystem");
    EXPECT_STREQ(star.className, "StarParticleSystemClass");
    EXPECT_EQ(star.x, -1567.0f);
    EXPECT_EQ(star.y, 786.0f);
    EXPECT_EQ(star.z, 0.0f);
    EXPECT_TRUE(star.visible);
    const ParticleValues& p = star.particle;
    EXPECT_STREQ(p.texture, "Particle_Texture.png");
    EXPECT_EQ(p.count, 10u);
    EXPECT_EQ(p.size, 256.0f);
    EXPECT_EQ(p.gravity, Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(p.emitterAngles.first, 0.0f);
    EXPECT_EQ(p.emitterAngles.second, 360.0f);
    EXPECT_TRUE(p.recycle);
    EXPECT_EQ(p.emissionRate.first, 64.0f);
    EXPECT_EQ(p.emissionRate.second, 64.0f);
    EXPECT_EQ(p.sourceBlend, 6);
    EXPECT_EQ(p.destinationBlend, 7);
    EXPECT_EQ(p.startColour1, Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(p.endColour2, Math::Color(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(p.lifeTime.first, 8.0f);
    EXPECT_EQ(p.speed.second, 16.0f);
    EXPECT_EQ(p.direction, 0);
    EXPECT_EQ(p.endScale2, Math::Vector2D(1.0f, 1.0f));
    EXPECT_FALSE(p.localCoordinates);
    EXPECT_EQ(p.warmUp, 0.0f);
}

// ---- layer1

TEST(Level7Content, Layer1HoldsItsObjectsThenItsNineEffects) {
    ASSERT_EQ(Rows(kLayer1).size(), 803u);
    EXPECT_STREQ(At(kLayer1, 1).builder, "CreateLevel7_BG_1");
    EXPECT_STREQ(At(kLayer1, 794).builder, "CreateLevel7_WingedShoes");
    EXPECT_STREQ(At(kLayer1, 803).builder, "CreateLevel7_CrateDestroyParticleSystem_1");
    EXPECT_EQ(Forms(Range(kLayer1, 1, 794)), (Counts{{"A", 774}, {"B", 20}}));
    EXPECT_EQ(Forms(Range(kLayer1, 795, 803)), (Counts{{"E", 9}}));
    EXPECT_EQ(Classes(Rows(kLayer1)), (Counts{{"Ludora::Sprite", 417},
                                              {"Spike", 186},
                                              {"Star", 118},
                                              {"Crate", 34},
                                              {"Spring", 10},
                                              {"Checkpoint", 7},
                                              {"ObjectClass", 6},
                                              {"ShoeClass", 5},
                                              {"TempPlatform", 2},
                                              {"HMP", 2},
                                              {"PlayerClass", 1},
                                              {"Portal", 1},
                                              {"TeleportPlatform", 1},
                                              {"PressSwitch", 1},
                                              {"Gates", 1},
                                              {"Cloud", 1},
                                              {"Cap", 1},
                                              {"CrateDestroyParticleSystemClass", 3},
                                              {"DeathParticleSystemClass", 1},
                                              {"FeatherParticleSystemClass", 1},
                                              {"JetstreamParticleSystemClass", 1},
                                              {"StarParticleSystemClass2", 1},
                                              {"FireworksParticleSystemClass", 1},
                                              {"PortalParticleSystemClass", 1}}));
}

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
        const std::span<const ObjectRow> rows = Range(kLayer1, s.first, s.last);
        EXPECT_EQ(Classes(rows), s.classes) << s.first;
        EXPECT_EQ(static_cast<size_t>(std::count_if(rows.begin(), rows.end(),
                                                    [](const ObjectRow& r) { return r.form != BuilderForm::A; })),
                  s.withoutBody)
            << s.first;
    }
}

// The layer is built in stretches, one area of the course after another; the objects of each.
TEST(Level7Content, EachStretchOfLayer1PlacesItsObjects) {
    struct Run {
        size_t first, last;
        Counts names;
    };
    const Run runs[] = {
        {1, 19, {{"BG", 2}, {"TempPlatform1", 1}, {"Crate", 1}, {"Star", 1}, {"Player", 1}, {"TempPlatform", 1},
                 {"BlockWall", 6}, {"Portal", 1}, {"Checkpoint", 1}, {"VerticalPlatform2", 3},
                 {"VerticalPlatform", 1}}},
        {20, 49, {{"VerticalPlatform", 13}, {"BlockWall", 8}, {"Star", 4}, {"VerticalPlatform2", 3}, {"HMP1", 1},
                  {"HMP2", 1}}},
        {50, 79, {{"BlockWall", 6}, {"VerticalPlatform", 12}, {"Crate", 12}}},
        {80, 111, {{"VerticalPlatform", 14}, {"BlockWall", 15}, {"Crate", 3}}},
        {112, 132, {{"BlockWall", 17}, {"Crate", 4}}},
        {133, 152, {{"BlockWall", 9}, {"Crate", 11}}},
        {153, 179, {{"Crate", 1}, {"VerticalPlatform", 19}, {"Star", 7}}},
        {180, 206, {{"Star", 4}, {"BlockWall", 12}, {"VerticalPlatform", 11}}},
        {207, 233, {{"VerticalPlatform", 12}, {"Star", 2}, {"BlockWall", 13}}},
        {234, 260, {{"BlockWall", 13}, {"VerticalPlatform", 14}}},
        {261, 288, {{"BlockWall", 14}, {"VerticalPlatform", 13}, {"TeleportPlatform1", 1}}},
        {289, 316, {{"BlockWall", 9}, {"Checkpoint", 5}, {"Star", 14}}},
        {317, 336, {{"Star", 20}}},
        {337, 357, {{"Star", 21}}},
        {358, 378, {{"Star", 21}}},
        {379, 399, {{"Star", 19}, {"PressSwitch1", 1}, {"PressGate1", 1}}},
        {400, 420, {{"BlockWall", 2}, {"VerticalPlatform", 9}, {"Star", 3}, {"Crate", 2}, {"Checkpoint", 1},
                    {"BlockWall1", 4}}},
        {421, 441, {{"BlockWall1", 21}}},
        {442, 461, {{"BlockWall1", 10}, {"VerticalPlatform", 1}, {"Star", 2}, {"BlockWall", 3}, {"Spikes", 4}}},
        {462, 481, {{"LargePlatform", 9}, {"Spikes", 10}, {"VSpikes", 1}}},
        {482, 495, {{"LargePlatform", 3}, {"VSpikes", 6}, {"Spikes", 3}, {"SmallPlatform", 2}}},
        {496, 513, {{"Spikes", 6}, {"SmallPlatform", 5}, {"LargePlatform", 4}, {"VSpikes", 3}}},
        {514, 535, {{"VSpikes", 9}, {"Spikes", 8}, {"SmallPlatform", 3}, {"LargePlatform", 2}}},
        {536, 557, {{"LargePlatform", 10}, {"SmallPlatform", 7}, {"Spikes", 4}, {"VSpikes", 1}}},
        {558, 579, {{"SmallPlatform", 4}, {"LargePlatform", 6}, {"Spikes", 12}}},
        {580, 601, {{"LargePlatform", 9}, {"SmallPlatform", 1}, {"Spikes", 12}}},
        {602, 623, {{"Spikes", 14}, {"LargePlatform", 8}}},
        {624, 645, {{"LargePlatform", 12}, {"SmallPlatform", 5}, {"Spikes", 5}}},
        {646, 783, {{"SmallPlatform", 17}, {"LargePlatform", 28}, {"Spring1", 10}, {"VSpikes1", 40}, {"VSpikes", 7},
                    {"Spikes", 36}}},
        {784, 794, {{"Cloud", 1}, {"ShoePoof", 1}, {"Cap", 1}, {"Sign1", 1}, {"SignCake", 1},
                    {"PressSwitchBase", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1}, {"HeavyShoes", 1},
                    {"IceSkates", 1}, {"WingedShoes", 1}}},
    };
    size_t next = 1;
    for (const Run& run : runs) {
        EXPECT_EQ(run.first, next) << "the runs follow one another";
        EXPECT_EQ(Names(Range(kLayer1, run.first, run.last)), run.names) << run.first;
        next = run.last + 1;
    }
    EXPECT_EQ(next, 795u);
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
    // The effects, after every other builder.
    const char* const effects[] = {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystem_3",
                                   "DeathParticleSystem",          "FeatherParticleSystem",
                                   "JetstreamParticleSystem",      "StarParticleSystem2",
                                   "FireworksParticleSystem",      "PortalParticleSystem",
                                   "CrateDestroyParticleSystem_1"};
    for (size_t i = 0; i < std::size(effects); ++i)
        EXPECT_EQ(At(kLayer1, 795 + i).builder, std::string("CreateLevel7_") + effects[i]);
}

// The counters the tables name: where the runs of the late stretches begin and end.
TEST(Level7Content, Layer1CountersOfTheLateStretches) {
    const std::pair<size_t, const char*> ends[] = {
        {646, "CreateLevel7_SmallPlatform_28"}, {647, "CreateLevel7_Spikes_79"},
        {660, "CreateLevel7_LargePlatform_64"}, {664, "CreateLevel7_Spring1_1"},
        {700, "CreateLevel7_Spring1_9"},        {706, "CreateLevel7_VSpikes1_1"},
        {740, "CreateLevel7_VSpikes1_21"},      {773, "CreateLevel7_VSpikes1_40"},
        {783, "CreateLevel7_Spikes_114"},       {784, "CreateLevel7_Cloud"},
    };
    for (const auto& [position, builder] : ends) EXPECT_STREQ(At(kLayer1, position).builder, builder);
    const Counts names = Names(Rows(kLayer1));
    EXPECT_EQ(names.at("SmallPlatform"), 27 + 17);
    EXPECT_EQ(names.at("LargePlatform"), 9 + 54 + 28);
    EXPECT_EQ(names.at("Spikes"), 14 + 64 + 36);
    EXPECT_EQ(names.at("VSpikes"), 1 + 19 + 7);
    EXPECT_EQ(names.at("Star"), 118);
    EXPECT_EQ(names.at("BlockWall"), 127);
    EXPECT_EQ(names.at("VerticalPlatform"), 119);
    EXPECT_EQ(names.at("Crate"), 34);
}

TEST(Level7Content, Layer1ArchetypeValues) {
    // The player's collision object is thicker, also collides with z 1 and is tested while idle; the
    // moving platforms' is thinner.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.thickness != 4.0f; }),
              (std::vector<size_t>{6, 38, 39}));
    EXPECT_EQ(At(kLayer1, 6).thickness, 8.0f);
    EXPECT_EQ(At(kLayer1, 38).thickness, 2.0f);
    EXPECT_EQ(At(kLayer1, 39).thickness, 2.0f);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.canCollide.count != 1 || r.updateOnIdle; }),
              (std::vector<size_t>{6}));
    EXPECT_EQ(At(kLayer1, 6).canCollide.count, 2);
    EXPECT_EQ(At(kLayer1, 6).canCollide.z[0], 0);
    EXPECT_EQ(At(kLayer1, 6).canCollide.z[1], 1);
    // Mass 1: the crumbling platform and its reserve, the player, the two moving platforms.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.mass != 0.0f; }),
              (std::vector<size_t>{3, 6, 7, 38, 39}));
    for (size_t p : {3, 6, 7, 38, 39}) EXPECT_EQ(At(kLayer1, p).mass, 1.0f);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.inertia != 0.0f; }), std::vector<size_t>{});
    // Only the portal plays; the player, the portal and the shoes loop.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.play; }), (std::vector<size_t>{9}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.loop; }),
              Join({{6, 9}, Span(790, 794)}));
    // Collision by rectangle and no body: the backdrops, the checkpoints and the start area's props and
    // shoes.
    const std::vector<size_t> rectangles = Join({{1, 2, 10}, Span(298, 302), {413}, Span(784, 794)});
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.form == BuilderForm::B; }), rectangles);
    EXPECT_EQ(PositionsWhere(kLayer1,
                             [](const ObjectRow& r) { return r.form != BuilderForm::E && r.collisionType == 0; }),
              rectangles);
    // The builders of 112 to 316 add the body straight after the z-order; every other body gets its
    // second centre first.
    const std::vector<size_t> bodies112to316 = PositionsWhere(kLayer1, [](const ObjectRow& r) {
        return r.form == BuilderForm::A && &r >= &At(kLayer1, 112) && &r <= &At(kLayer1, 316);
    });
    EXPECT_EQ(bodies112to316.size(), 200u);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.omit == kStepBodyCentre; }),
              bodies112to316);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.omit != 0 && r.omit != kStepBodyCentre; }),
              std::vector<size_t>{});
    // Depths as built: backdrops far behind, the start area at -0.4, the course at -0.3 and -0.2, the
    // start area's props at 0 but the pressure plate's base (0.1) and the shoes (0.2).
    Counts depths;
    for (const ObjectRow& row : Range(kLayer1, 1, 794)) ++depths[std::to_string(row.z)];
    EXPECT_EQ(depths, (Counts{{std::to_string(-1200.0f), 2},
                              {std::to_string(-0.4f), 5},
                              {std::to_string(-0.3f), 450},
                              {std::to_string(-0.2f), 326},
                              {std::to_string(0.0f), 5},
                              {std::to_string(0.1f), 1},
                              {std::to_string(0.2f), 5}}));
    for (const ObjectRow& row : Range(kLayer1, 1, 794)) {
        EXPECT_TRUE(row.visible) << row.builder;
        EXPECT_EQ(row.opacity, 1.0f) << row.builder;
        EXPECT_EQ(row.speed, 1.0f) << row.builder;
        EXPECT_EQ(row.animation, 0u) << row.builder;
        EXPECT_EQ(row.collisionType, row.form == BuilderForm::A ? 1 : 0) << row.builder;
    }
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
        const std::span<const ObjectRow> rows = Range(kLayer1, first, last);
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

// A sample of rows, against the tables.
TEST(Level7Content, Layer1SampleRows) {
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
        {1, "CreateLevel7_BG_1", "Ludora::Sprite", 107, F::B, 3313, 703, -1200, false, false, 0},
        {2, "CreateLevel7_BG_2", "Ludora::Sprite", 107, F::B, 17311, 703, -1200, true, false, 0},
        {3, "CreateLevel7_TempPlatform1", "TempPlatform", 43, F::A, -1549, 551, -0.4f, false, false, 0},
        {6, "CreateLevel7_Player", "PlayerClass", 38, F::A, -1019, -572, -0.4f, false, false, 0},
        {9, "CreateLevel7_Portal", "Portal", 44, F::A, 14517, 1969, -0.3f, false, false, 0},
        {10, "CreateLevel7_Checkpoint_1", "Checkpoint", 88, F::B, -1036, -547, -0.3f, false, false, 0},
        {12, "CreateLevel7_VerticalPlatform2_1", "ObjectClass", 94, F::A, 690, -264, -0.3f, false, false, 0},
        {21, "CreateLevel7_VerticalPlatform_3", "Ludora::Sprite", 94, F::A, 4547, 88, -0.3f, false, false, 1},
        {38, "CreateLevel7_HMP1", "HMP", 84, F::A, -541, -621, -0.3f, false, false, 0},
        {39, "CreateLevel7_HMP2", "HMP", 84, F::A, 225, -424, -0.3f, false, false, 0},
        {62, "CreateLevel7_Crate_2", "Crate", 40, F::A, 4519, 204, -0.3f, false, false, 5},
        {111, "CreateLevel7_BlockWall_35", "Ludora::Sprite", 42, F::A, 5398, 108, -0.3f, true, false, 0},
        {112, "CreateLevel7_BlockWall_36", "Ludora::Sprite", 42, F::A, 5398, 316, -0.3f, true, false, 0},
        {152, "CreateLevel7_Crate_31", "Crate", 40, F::A, 6661, 175, -0.3f, false, false, 1},
        {206, "CreateLevel7_VerticalPlatform_70", "Ludora::Sprite", 94, F::A, 11045, 810, -0.3f, false, false, 1},
        {275, "CreateLevel7_VerticalPlatform_107", "Ludora::Sprite", 94, F::A, 13835, -68, -0.3f, false, false, 0},
        {300, "CreateLevel7_Checkpoint_4", "Checkpoint", 88, F::B, 4837, 133, -0.3f, false, false, 0},
        {316, "CreateLevel7_Star_32", "Star", 41, F::A, 2276, 137, -0.3f, false, false, 0},
        {317, "CreateLevel7_Star_33", "Star", 41, F::A, 2691, 184, -0.3f, false, false, 0},
        {398, "CreateLevel7_PressSwitch1", "PressSwitch", 85, F::A, -736, -594, -0.3f, false, false, 0},
        {399, "CreateLevel7_PressGate1", "Gates", 86, F::A, -652, -483, -0.3f, false, false, 0},
        {400, "CreateLevel7_BlockWall_123", "Ludora::Sprite", 42, F::A, -1077, -593, -0.3f, false, false, 0},
        {410, "CreateLevel7_Crate_33", "Crate", 40, F::A, 6441, 237, -0.3f, false, false, 2},
        {413, "CreateLevel7_Checkpoint_7", "Checkpoint", 88, F::B, 11380, 438, -0.3f, false, false, 0},
        {423, "CreateLevel7_BlockWall1_7", "Spike", 42, F::A, -1172, -851, -0.3f, false, false, 0},
        {455, "CreateLevel7_BlockWall_125", "Ludora::Sprite", 42, F::A, 13057, 945, -0.3f, true, false, 0},
        {461, "CreateLevel7_Spikes_4", "Spike", 96, F::A, 3453, 173, -0.2f, false, true, 0},
        {481, "CreateLevel7_VSpikes_1", "Spike", 95, F::A, 4743, -145, -0.2f, true, false, 0},
        {482, "CreateLevel7_LargePlatform_10", "Ludora::Sprite", 45, F::A, 6242, 88, -0.2f, false, false, 0},
        {495, "CreateLevel7_SmallPlatform_2", "Ludora::Sprite", 39, F::A, 14055, 535, -0.2f, false, false, 0},
        {579, "CreateLevel7_LargePlatform_34", "Ludora::Sprite", 45, F::A, -751, -621, -0.2f, false, false, 0},
        {645, "CreateLevel7_Spikes_78", "Spike", 96, F::A, 10841, 1064, -0.2f, false, false, 0},
        {646, "CreateLevel7_SmallPlatform_28", "Ludora::Sprite", 39, F::A, 10825, 1047, -0.2f, false, false, 0},
        {700, "CreateLevel7_Spring1_9", "Spring", 89, F::A, 13028, 450, -0.2f, false, false, 0},
        {740, "CreateLevel7_VSpikes1_21", "Spike", 95, F::A, -1154, 315, -0.2f, false, false, 0},
        {783, "CreateLevel7_Spikes_114", "Spike", 96, F::A, 13215, 522, -0.2f, false, false, 0},
        {784, "CreateLevel7_Cloud", "Cloud", 61, F::B, -1844, -264, 0, false, false, 0},
        {788, "CreateLevel7_SignCake", "Ludora::Sprite", 108, F::B, 14505, 1526, 0, false, false, 1},
        {789, "CreateLevel7_PressSwitchBase", "Ludora::Sprite", 92, F::B, -736, -595, 0.1f, false, false, 0},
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
    EXPECT_EQ(At(kLayer1, 1).scale, Math::Vector2D(7.0f, 7.0f));
    EXPECT_EQ(At(kLayer1, 2).scale, Math::Vector2D(7.0f, 7.0f));
    EXPECT_EQ(At(kLayer1, 2).x - At(kLayer1, 1).x, 13998.0f);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }),
              (std::vector<size_t>{1, 2}));
}

// The level places seven checkpoints, in ascending x from beside the player's start: the order is the
// respawn order.
TEST(Level7Content, Layer1CheckpointsInTheirRespawnOrder) {
    std::vector<std::pair<float, float>> places;
    for (const ObjectRow& row : Rows(kLayer1))
        if (Named(row, "Checkpoint")) places.emplace_back(row.x, row.y);
    ASSERT_EQ(places.size(), 7u);
    EXPECT_EQ(places.front(), std::make_pair(-1036.0f, -547.0f));
    EXPECT_EQ(places.back(), std::make_pair(11380.0f, 438.0f));
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return Named(r, "Checkpoint"); }),
              Join({{10}, Span(298, 302), {413}}));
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
    for (const ObjectRow& row : Range(kLayer1, 417, 451)) {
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

TEST(Level7Content, Layer1Effects) {
    struct Effect {
        const char* name;
        const char* className;
        const char* texture;
        uint32_t count;
        float x, y;
    };
    const Effect effects[] = {
        {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_33202000.png", 3, -1877, 703},
        {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_43202000.png", 3, -1880, 656},
        {"DeathParticleSystem", "DeathParticleSystemClass", "Star3202000.png", 6, -2019, 570},
        {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov3202000.png", 10, -2149, 614},
        {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -2149, 569},
        {"StarParticleSystem2", "StarParticleSystemClass2", "Star002000.png", 6, -1880, 570},
        {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1823, 570},
        {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1825, 611},
        {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_13202000.png", 2, -1878, 613},
    };
    const ParticleValues defaults{};
    for (size_t i = 0; i < std::size(effects); ++i) {
        const ObjectRow& row = At(kLayer1, 795 + i);
        const Effect& e = effects[i];
        const ParticleValues& p = row.particle;
        EXPECT_STREQ(row.name, e.name);
        EXPECT_STREQ(row.className, e.className) << e.name;
        EXPECT_STREQ(p.texture, e.texture) << e.name;
        EXPECT_EQ(p.count, e.count) << e.name;
        EXPECT_EQ(row.x, e.x) << e.name;
        EXPECT_EQ(row.y, e.y) << e.name;
        EXPECT_EQ(row.z, 0.0f) << e.name;
        EXPECT_EQ(row.lifeTime, 0.0f) << e.name;
        EXPECT_TRUE(row.visible) << e.name;
        EXPECT_EQ(p.size, 256.0f) << e.name;
        EXPECT_EQ(p.gravity, Math::Vector2D(0.0f, 0.0f)) << e.name;
        EXPECT_EQ(p.emitterAngles.second, 360.0f) << e.name;
        EXPECT_TRUE(p.recycle) << e.name;
        EXPECT_EQ(p.emissionRate.first, 64.0f) << e.name;
        EXPECT_EQ(p.sourceBlend, 6) << e.name;
        EXPECT_EQ(p.destinationBlend, 7) << e.name;
        EXPECT_EQ(p.startColour1, defaults.startColour1) << e.name;
        EXPECT_EQ(p.startColour2, std::string(e.name) == "FireworksParticleSystem" ? Math::Color(0.2f, 0.2f, 0.2f, 1.0f)
                                                                                    : defaults.startColour2)
            << e.name;
        EXPECT_EQ(p.endColour1, Math::Color(1.0f, 1.0f, 1.0f, 0.0f)) << e.name;
        EXPECT_EQ(p.lifeTime.second, 8.0f) << e.name;
        EXPECT_EQ(p.speed.first, 16.0f) << e.name;
        EXPECT_EQ(p.direction, 0) << e.name;
        EXPECT_EQ(p.startScale2, Math::Vector2D(1.0f, 1.0f)) << e.name;
        EXPECT_FALSE(p.setsRotationSpeed) << e.name;
        EXPECT_FALSE(p.localCoordinates) << e.name;
        EXPECT_EQ(p.warmUp, 0.0f) << e.name;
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

TEST(Level7Values, WhatTheLevelHandsItsObjects) {
    const LevelValues::Level& v = LevelValues::kLevel7;
    EXPECT_EQ(v.levelNumber, 7);
    EXPECT_EQ(v.factoryIndex, 9u);
    EXPECT_STREQ(GameLevels()[v.factoryIndex].name, "Level7");

    ASSERT_EQ(v.springs.size(), 1u);
    EXPECT_STREQ(v.springs[0].name, "Spring1");
    EXPECT_EQ(v.springs[0].power, 50.0f);
    EXPECT_EQ(v.springs[0].angle, 0.0f);
    EXPECT_TRUE(v.permanentLevers.empty());
    EXPECT_EQ(v.cloudSigns, 1);
    EXPECT_TRUE(v.crumblingGroups.empty()) << "the crumbling platform and its reserve are left as built";

    ASSERT_EQ(v.pressSwitches.size(), 1u);
    EXPECT_STREQ(v.pressSwitches[0].name, "PressSwitch1");
    EXPECT_EQ(v.pressSwitches[0].pressTime, 0.7f);
    ASSERT_EQ(v.gates.size(), 1u);
    EXPECT_STREQ(v.gates[0].name, "PressGate1");
    EXPECT_EQ(v.gates[0].step, Math::Vector2D(0.0f, 5.5f));
    EXPECT_EQ(v.gates[0].lift, 150.0f);
    EXPECT_STREQ(v.gates[0].pressSwitch, "PressSwitch1");
    // The gate is closed at its built y and raised 150 higher.
    const ObjectRow& gate = At(kLayer1, 399);
    EXPECT_EQ(gate.y, -483.0f);
    EXPECT_EQ(gate.y + v.gates[0].lift, -333.0f);

    ASSERT_EQ(v.movingPlatforms.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const LevelValues::MovingPlatform& m = v.movingPlatforms[i];
        EXPECT_EQ(m.name, "HMP" + std::to_string(i + 1));
        EXPECT_EQ(m.offsetX, 510.0f);
        EXPECT_EQ(m.offsetY, 0.0f);
        EXPECT_EQ(m.step, Math::Vector2D(4.0f, 0.0f));
        EXPECT_FALSE(m.moving);
    }

    ASSERT_EQ(v.teleports.size(), 1u);
    const LevelValues::Teleport& t = v.teleports[0];
    EXPECT_STREQ(t.name, "TeleportPlatform1");
    EXPECT_TRUE(t.keepsOwnX);
    EXPECT_EQ(t.destination.y, 1730.0f);
    EXPECT_EQ(t.fadeTime, 1.4f);
    EXPECT_EQ(t.cameraStep, 8.0f);
    // The pad at (14312, -184) sends the player up among the blocks around the portal, y 1687 to 1909.
    const ObjectRow& pad = At(kLayer1, PositionsWhere(kLayer1, [](const ObjectRow& r) {
                                  return Named(r, "TeleportPlatform1");
                              }).at(0));
    EXPECT_EQ(pad.x, 14312.0f);
    EXPECT_EQ(pad.y, -184.0f);

    EXPECT_TRUE(v.levers.empty());
    EXPECT_TRUE(v.closingSpikes.empty());
    using LevelValues::ResetKind;
    ASSERT_EQ(v.resets.size(), 2u);
    EXPECT_EQ(v.resets[0].kind, ResetKind::Crates);
    EXPECT_EQ(v.resets[1].kind, ResetKind::WallColumn);
}

// Every name the values hand something to is an object of the level, and every object the level's
// logic drives by name is in the values.
TEST(Level7Values, NameObjectsOfTheLevel) {
    const LevelValues::Level& v = LevelValues::kLevel7;
    const Counts names = Names(Rows(kLayer1));
    std::vector<std::string> used;
    for (const auto& s : v.springs) used.push_back(s.name);
    for (const auto& s : v.pressSwitches) used.push_back(s.name);
    for (const auto& g : v.gates) {
        used.push_back(g.name);
        used.push_back(g.pressSwitch);
    }
    for (const auto& m : v.movingPlatforms) used.push_back(m.name);
    for (const auto& t : v.teleports) used.push_back(t.name);
    for (const std::string& name : used) EXPECT_EQ(names.count(name), 1u) << name;
    for (const auto& entry : names) {
        if (entry.first.starts_with("HMP")) {
            EXPECT_TRUE(std::any_of(v.movingPlatforms.begin(), v.movingPlatforms.end(),
                                    [&](const auto& m) { return entry.first == m.name; }))
                << entry.first;
        }
    }
    // The cloud is told as many signs as the level places ("SignCake" is not one of them).
    for (int sign = 1; sign <= v.cloudSigns; ++sign) EXPECT_EQ(names.count("Sign" + std::to_string(sign)), 1u);
    EXPECT_EQ(names.count("Sign" + std::to_string(v.cloudSigns + 1)), 0u);
    const std::set<std::string> paused(std::begin(LevelValues::kPausedNames), std::end(LevelValues::kPausedNames));
    for (const char* name : {"Cloud", "Portal", "TempPlatform1", "TeleportPlatform1", "HMP1", "HMP2", "PressSwitch1",
                             "PressGate1"})
        EXPECT_TRUE(paused.count(name)) << name;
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
