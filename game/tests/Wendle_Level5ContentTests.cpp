// Level5's content as data: its frame, the heads-up-display layer's 70 objects and layer1's 379, held
// against the counts, orders and rows the level is known by, and the values its level class applies.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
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

constexpr size_t kHud = 0;
constexpr size_t kLayer1 = 1;

const LevelPlan& Level5() {
    static const LevelPlan& plan = GameLevels()[7];
    return plan;
}

std::span<const ObjectRow> Rows(size_t layer) {
    return WendleTesting::LayerRows(Level5(), layer);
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

std::vector<size_t> Sequence(size_t first, size_t last) {
    std::vector<size_t> positions;
    for (size_t p = first; p <= last; ++p) positions.push_back(p);
    return positions;
}

// ---- The level's frame

TEST(Level5Content, FrameOfTheLevel) {
    const LevelPlan& plan = Level5();
    EXPECT_STREQ(plan.name, "Level5");
    EXPECT_STREQ(plan.levelClass, "Level1");
    EXPECT_STREQ(plan.hudLayerName, "Level5_HUD");
    EXPECT_EQ(plan.hud.z, 0.0f);
    EXPECT_EQ(plan.layer1.z, 0.2f);
    EXPECT_EQ(plan.layer2.z, 869.117f);
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.fieldOfView, 45.0f);
    EXPECT_EQ(plan.spriteSequence, SpriteSequence::Levels);
    EXPECT_STREQ(plan.content[kHud]->file, "Wendle_MyLevelFactory_7_0");
    EXPECT_STREQ(plan.content[kLayer1]->file, "Wendle_MyLevelFactory_7_1");
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    // The collision grids are ours to choose: each must hold every object its layer places.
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

TEST(Level5Content, BuilderNamesCountObjectsOfANameInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(Rows(layer));
        Counts seen;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = "CreateLevel5_" + name;
            if (names.at(name) > 1) {
                expected += '_';
                expected += std::to_string(++seen[name]);
            }
            EXPECT_EQ(row.builder, expected) << "layer " << layer;
        }
    }
}

// ---- Heads-up-display layer

TEST(Level5Content, HudHoldsItsSeventyObjectsInTheirCreationOrder) {
    const char* const order[] = {
        "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled",
        "CheckpointDisplay", "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore",
        "devTime", "personalTiming",
        "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
        "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
        "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
        "WingedStamina", "HowLock1", "HowLock2", "HowLock3", "deathLabel", "timeL2", "scoreL2",
        "timeL1", "scoreL1", "WingedStaminaEmpty", "goLabel", "anyKeyLabel", "RunningStaminaEmpty",
        "JetstreamStaminaEmpty", "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "PauseScreen", "RestartT", "OptionsT",
        "HowT", "QuitT", "BlackScreen", "ResumeT", "OptionsPage", "HowPage", "optFS", "chkboxMute", "optMute",
        "chkboxFS", "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls",
        "StarParticleSystem",
    };
    ASSERT_EQ(Rows(kHud).size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_STREQ(Rows(kHud)[i].name, order[i]) << "position " << i + 1;
    EXPECT_EQ(Names(Rows(kHud)).size(), 70u);
    EXPECT_EQ(Forms(Rows(kHud)), (Counts{{"B", 53}, {"C", 1}, {"D", 15}, {"E", 1}}));
    EXPECT_EQ(Forms(Range(kHud, 1, 15)), (Counts{{"D", 15}}));
    EXPECT_EQ(At(kHud, 16).form, BuilderForm::C) << "the console box alone has no collision object";
    EXPECT_EQ(Forms(Range(kHud, 17, 69)), (Counts{{"B", 53}}));
    EXPECT_EQ(Classes(Rows(kHud)), (Counts{{"Ludora::Text", 14}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 49},
                                           {"LineClass", 5}, {"StarParticleSystemClass", 1}}));
    for (const ObjectRow& row : Rows(kHud)) {
        EXPECT_EQ(row.collisionType, 0) << row.name;
        EXPECT_EQ(row.mass, 0.0f) << row.name;
    }
}

TEST(Level5Content, HudTextsAndTheirPlaceholders) {
    struct Text {
        const char* font;
        const char* text;
        float x, y;
    };
    const Text texts[] = {
        {"DefaultFont", "MyText", -600, 100}, {"BigGothic", "MyText", 419, 293},
        {"DefaultFont", "MyText", -600, 28},  {"BigGothic", "MyText", 404, 233},
        {"DefaultFont", "", -240, -20},       {"Font1", "Cheat Enabled !", -196, 15},
        {"DefaultFont", "MyText", 417, 189},  {"BigGothic", "53", 89, -29},
        {"BigGothic", "05:16", 74, 58},       {"BigGothic", "12:78", 75, -200},
        {"BigGothic", "100", 83, -117},       {"BigGothic", "5620", -219, -3},
        {"BigGothic", "5620", 400, -3},       {"BigGothic", "5620", 401, -65},
        {"BigGothic", "5620", -220, -65},
    };
    for (size_t i = 0; i < std::size(texts); ++i) {
        const ObjectRow& row = At(kHud, i + 1);
        EXPECT_STREQ(row.font, texts[i].font) << row.name;
        EXPECT_STREQ(row.text, texts[i].text) << row.name;
        EXPECT_EQ(row.x, texts[i].x) << row.name;
        EXPECT_EQ(row.y, texts[i].y) << row.name;
        EXPECT_EQ(row.z, 0.0f) << row.name;
        EXPECT_STREQ(row.className, i == 0 ? "VelocityXDisplay" : "Ludora::Text") << row.name;
    }
    EXPECT_EQ(PositionsWhere(Range(kHud, 1, 15), 1, [](const ObjectRow& r) { return !r.visible; }),
              (std::vector<size_t>{5, 6, 8, 9, 10, 11}));
}

TEST(Level5Content, HudSpritesTakeWhatTheirArchetypesFix) {
    EXPECT_EQ(PositionsWhere(Range(kHud, 16, 70), 16, [](const ObjectRow& r) { return !r.visible; }),
              Join({{16}, Sequence(24, 29), Sequence(37, 44), Sequence(52, 69)}));
    // The icons play and loop at scale 0.3; the stamina bars loop; the empty bars play and loop.
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.play; }),
              Join({Sequence(17, 23), {45}, Sequence(48, 51)}));
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.loop; }),
              Join({Sequence(17, 23), Sequence(32, 36), {45}, Sequence(48, 51)}));
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }),
              Sequence(17, 23));
    for (const ObjectRow& row : Range(kHud, 17, 23)) EXPECT_EQ(row.scale, Math::Vector2D(0.3f, 0.3f)) << row.name;
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.startFrame != 0; }),
              (std::vector<size_t>{64, 65}));
    EXPECT_EQ(At(kHud, 64).startFrame, 1u);
    EXPECT_EQ(At(kHud, 65).startFrame, 2u);
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return std::string(r.className) == "LineClass"; }),
              Join({{45}, Sequence(48, 51)}));
    // Depths as built.
    std::vector<float> depths;
    for (const ObjectRow& row : Range(kHud, 43, 69)) depths.push_back(row.z);
    const std::vector<float> expected = {0,   0,   0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.4f, 0.5f, 0.5f, 0.5f, 0.5f,
                                         0.5f, 0.5f, 0.6f, 0.6f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f};
    EXPECT_EQ(depths, expected);
    // The empty bars at the heights of their shoes' bars, the ice skates' one pixel to the right.
    const float bars[][2] = {{-338, 249}, {-338, 329}, {-338, 309}, {-338, 289}, {-337, 269}};
    const size_t positions[] = {45, 48, 49, 50, 51};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(At(kHud, positions[i]).x, bars[i][0]) << positions[i];
        EXPECT_EQ(At(kHud, positions[i]).y, bars[i][1]) << positions[i];
    }
    EXPECT_EQ(At(kHud, 60).x, -166.0f);
    EXPECT_EQ(At(kHud, 60).y, -758.0f);
}

TEST(Level5Content, HudStarEffect) {
    const ObjectRow& star = At(kHud, 70);
    EXPECT_STREQ(star.builder, "CreateLevel5_StarParticleSystem");
    EXPECT_EQ(star.form, BuilderForm::E);
    EXPECT_STREQ(star.className, "StarParticleSystemClass");
    EXPECT_EQ(star.x, -1567.0f);
    EXPECT_EQ(star.y, 786.0f);
    EXPECT_STREQ(star.particle.texture, "Particle_Texture.png");
    EXPECT_EQ(star.particle.count, 10u);
}

// ---- layer1

TEST(Level5Content, Layer1HoldsItsObjectsThenItsNineEffects) {
    ASSERT_EQ(Rows(kLayer1).size(), 379u);
    EXPECT_STREQ(At(kLayer1, 1).builder, "CreateLevel5_BG_1");
    EXPECT_STREQ(At(kLayer1, 137).builder, "CreateLevel5_BlockWall_95");
    EXPECT_STREQ(At(kLayer1, 370).builder, "CreateLevel5_IceSkates");
    EXPECT_EQ(Forms(Range(kLayer1, 1, 137)), (Counts{{"A", 134}, {"B", 3}}));
    EXPECT_EQ(Forms(Range(kLayer1, 138, 370)), (Counts{{"A", 211}, {"B", 22}}));
    EXPECT_EQ(Forms(Range(kLayer1, 371, 379)), (Counts{{"E", 9}}));
    EXPECT_EQ(Classes(Rows(kLayer1)),
              (Counts{{"Ludora::Sprite", 2 + 131 + 14 + 12 + 68 + 7 + 1},
                      {"TempPlatform", 5},
                      {"Crate", 7},
                      {"Star", 55},
                      {"PlayerClass", 1},
                      {"Portal", 1},
                      {"Checkpoint", 8},
                      {"ProximitySpikesLeft", 2},
                      {"ProximitySpikesRight", 2},
                      {"Spike", 43},
                      {"Spring", 4},
                      {"Cloud", 1},
                      {"Cap", 1},
                      {"ShoeClass", 5},
                      {"FireworksParticleSystemClass", 1},
                      {"PortalParticleSystemClass", 1},
                      {"CrateDestroyParticleSystemClass", 3},
                      {"DeathParticleSystemClass", 1},
                      {"FeatherParticleSystemClass", 1},
                      {"JetstreamParticleSystemClass", 1},
                      {"StarParticleSystemClass2", 1}}));
}

TEST(Level5Content, Layer1NamesAndTheirCounts) {
    const Counts expected = {
        {"BG", 2}, {"TempPlatform1", 4}, {"TempPlatform", 1}, {"Crate", 7}, {"Star", 55}, {"Player", 1},
        {"BlockWall", 131}, {"Portal", 1}, {"Checkpoint", 8}, {"VerticalPlatform", 14}, {"ProxySpikesL1", 1},
        {"ProxySpikesR1", 1}, {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}, {"SmallPlatform", 12},
        {"LargePlatform", 68}, {"Spikes", 40}, {"VSpikes", 3}, {"Spring1", 4}, {"Sign1", 1}, {"Sign2", 1},
        {"Sign3", 1}, {"Sign4", 1}, {"Sign5", 1}, {"Sign6", 1}, {"Sign7", 1}, {"Cloud", 1}, {"Cap", 1},
        {"ShoePoof", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1}, {"HeavyShoes", 1},
        {"IceSkates", 1}, {"FireworksParticleSystem", 1}, {"PortalParticleSystem", 1},
        {"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
        {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
        {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1},
    };
    EXPECT_EQ(Names(Rows(kLayer1)), expected);
    EXPECT_EQ(Names(Range(kLayer1, 1, 137)),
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
        const Counts names = Names(Range(kLayer1, 1, t.last));
        EXPECT_EQ(names.count(t.name) ? names.at(t.name) : 0, t.count) << t.name << " up to " << t.last;
    }
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "Spring1"; }),
              (std::vector<size_t>{307, 343, 348, 351}));
}

// The layer is built in stretches, one area of the course after another; the objects of each.
TEST(Level5Content, EachStretchOfLayer1PlacesItsObjects) {
    struct Run {
        size_t first, last;
        Counts names;
    };
    const Run runs[] = {
        {1, 36, {{"BG", 2}, {"TempPlatform1", 1}, {"Crate", 1}, {"Star", 10}, {"Player", 1}, {"TempPlatform", 1},
                 {"BlockWall", 18}, {"Portal", 1}, {"Checkpoint", 1}}},
        {37, 71, {{"BlockWall", 29}, {"VerticalPlatform", 4}, {"Crate", 2}}},
        {72, 106, {{"BlockWall", 31}, {"Crate", 4}}},
        {107, 137, {{"BlockWall", 17}, {"VerticalPlatform", 10}, {"ProxySpikesL1", 1}, {"ProxySpikesR1", 1},
                    {"ProxySpikesL2", 1}, {"ProxySpikesR2", 1}}},
        {138, 162, {{"BlockWall", 20}, {"TempPlatform1", 3}, {"Checkpoint", 2}}},
        {163, 187, {{"Checkpoint", 3}, {"Star", 22}}},
        {188, 218, {{"Star", 23}, {"BlockWall", 6}, {"Checkpoint", 2}}},
        {219, 249, {{"BlockWall", 10}, {"LargePlatform", 19}, {"SmallPlatform", 1}, {"Spikes", 1}}},
        {250, 280, {{"Spikes", 11}, {"LargePlatform", 14}, {"SmallPlatform", 6}}},
        {281, 311, {{"Spikes", 12}, {"LargePlatform", 14}, {"SmallPlatform", 2}, {"Spring1", 1}, {"VSpikes", 2}}},
        {312, 342, {{"LargePlatform", 14}, {"SmallPlatform", 2}, {"Spikes", 14}, {"VSpikes", 1}}},
        {343, 370, {{"LargePlatform", 7}, {"Spring1", 3}, {"Spikes", 2}, {"SmallPlatform", 1}, {"Sign1", 1},
                    {"Sign2", 1}, {"Sign3", 1}, {"Sign4", 1}, {"Sign5", 1}, {"Sign6", 1}, {"Sign7", 1},
                    {"Cloud", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"WingedShoes", 1}, {"RunningShoes", 1},
                    {"JetstreamShoes", 1}, {"HeavyShoes", 1}, {"IceSkates", 1}}},
    };
    for (const Run& run : runs) EXPECT_EQ(Names(Range(kLayer1, run.first, run.last)), run.names) << run.first;
    // The boundaries of the creator's runs.
    const std::pair<size_t, const char*> bounds[] = {
        {138, "CreateLevel5_BlockWall_96"},     {162, "CreateLevel5_Checkpoint_3"},
        {163, "CreateLevel5_Checkpoint_4"},     {187, "CreateLevel5_Star_32"},
        {188, "CreateLevel5_Star_33"},          {218, "CreateLevel5_BlockWall_121"},
        {219, "CreateLevel5_BlockWall_122"},    {249, "CreateLevel5_LargePlatform_19"},
        {250, "CreateLevel5_Spikes_2"},         {280, "CreateLevel5_LargePlatform_33"},
        {281, "CreateLevel5_Spikes_13"},        {311, "CreateLevel5_VSpikes_2"},
        {312, "CreateLevel5_LargePlatform_48"}, {342, "CreateLevel5_Spikes_38"},
        {343, "CreateLevel5_Spring1_2"},        {370, "CreateLevel5_IceSkates"},
    };
    for (const auto& [position, builder] : bounds) EXPECT_STREQ(At(kLayer1, position).builder, builder) << position;
}

TEST(Level5Content, Layer1ArchetypeValues) {
    // Rectangles without a body: the backdrops, the checkpoints, the signs, the cloud, the cap, the puff, the shoes.
    const std::vector<size_t> rectangles =
        Join({{1, 2, 26}, Sequence(161, 165), {210, 211}, Sequence(356, 370)});
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.form == BuilderForm::B; }), rectangles);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) {
                  return r.form != BuilderForm::E && r.collisionType == 0;
              }),
              rectangles);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.mass != 0.0f; }),
              (std::vector<size_t>{3, 6, 7, 141, 142, 143}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.thickness != 4.0f; }),
              (std::vector<size_t>{6}));
    EXPECT_EQ(At(kLayer1, 6).thickness, 8.0f);
    EXPECT_EQ(At(kLayer1, 6).canCollide.count, 2);
    EXPECT_EQ(At(kLayer1, 6).canCollide.z[1], 1);
    EXPECT_TRUE(At(kLayer1, 6).updateOnIdle);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.play; }), (std::vector<size_t>{16}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.loop; }),
              Join({{6, 16}, Sequence(366, 370)}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.scale != Math::Vector2D(1.0f, 1.0f); }),
              (std::vector<size_t>{1, 2}));
    EXPECT_EQ(At(kLayer1, 2).scale, Math::Vector2D(5.0f, 5.0f));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.omit != 0; }), std::vector<size_t>{});
    // Depths from position 138 on, fixed by archetype.
    const std::map<int32_t, float> depths = {{39, -0.2f}, {41, -0.3f}, {42, -0.3f}, {43, -0.3f}, {45, -0.2f},
                                             {58, 0.0f},  {59, 0.0f},  {61, 0.0f},  {62, 0.2f},  {63, 0.2f},
                                             {64, 0.2f},  {65, 0.2f},  {66, 0.2f},  {88, -0.3f}, {89, -0.2f},
                                             {95, -0.2f}, {96, -0.2f}, {104, 0.0f}};
    for (const ObjectRow& row : Range(kLayer1, 138, 370)) EXPECT_EQ(row.z, depths.at(row.typeId)) << row.builder;
}

TEST(Level5Content, Layer1FlipsAndFrames) {
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.flipV; }),
              Join({Sequence(302, 305), Sequence(314, 317)}));
    EXPECT_EQ(PositionsWhere(Range(kLayer1, 138, 370), 138, [](const ObjectRow& r) { return r.flipH; }),
              Join({{138, 139, 140, 209}, Sequence(212, 215), Sequence(219, 225)}));
    // Up to position 137 every wall piece is mirrored but those of the outer wall and the exit; so are
    // the second backdrop and the right spike halves.
    for (const ObjectRow& row : Range(kLayer1, 1, 137)) {
        const std::string name = row.name;
        bool mirrored = false;
        if (name == "BlockWall") mirrored = row.x != -1010.0f && row.x != 8792.0f;
        if (name == "BG") mirrored = row.x == 11628.0f;
        if (name.starts_with("ProxySpikesR")) mirrored = true;
        EXPECT_EQ(row.flipH, mirrored) << row.builder;
    }
    EXPECT_EQ(PositionsWhere(Range(kLayer1, 138, 370), 138, [](const ObjectRow& r) { return r.startFrame != 0; }),
              Sequence(357, 362));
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

TEST(Level5Content, Layer1CheckpointsInTheirRespawnOrder) {
    std::vector<float> xs;
    for (const ObjectRow& row : Rows(kLayer1))
        if (std::string(row.name) == "Checkpoint") xs.push_back(row.x);
    EXPECT_EQ(xs, (std::vector<float>{-969, 1773, 3632, 4327, 5469, 6342, 8101, 8974}));
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "Checkpoint"; }),
              (std::vector<size_t>{26, 161, 162, 163, 164, 165, 210, 211}));
}

// A sample of rows, against the tables.
TEST(Level5Content, Layer1SampleRows) {
    struct Sample {
        size_t position;
        const char* builder;
        const char* className;
        int32_t typeId;
        float x, y, z;
        bool flipH;
        uint32_t frame;
    };
    const Sample samples[] = {
        {1, "CreateLevel5_BG_1", "Ludora::Sprite", 103, 1629, -33, -1000, false, 0},
        {2, "CreateLevel5_BG_2", "Ludora::Sprite", 103, 11628, -33, -1000, true, 0},
        {3, "CreateLevel5_TempPlatform1_1", "TempPlatform", 43, -1576, 651, -0.4f, false, 0},
        {6, "CreateLevel5_Player", "PlayerClass", 38, -917, -152, -0.4f, false, 0},
        {7, "CreateLevel5_TempPlatform", "TempPlatform", 43, -1573, 693, -0.4f, false, 0},
        {16, "CreateLevel5_Portal", "Portal", 44, 10523, -130, -0.3f, false, 0},
        {26, "CreateLevel5_Checkpoint_1", "Checkpoint", 88, -969, -173, -0.3f, false, 0},
        {61, "CreateLevel5_VerticalPlatform_1", "Ludora::Sprite", 94, 2347, -479, -0.3f, false, 1},
        {66, "CreateLevel5_Crate_2", "Crate", 40, 2799, -201, -0.3f, false, 5},
        {74, "CreateLevel5_Crate_4", "Crate", 40, 3095, -201, -0.3f, false, 5},
        {106, "CreateLevel5_BlockWall_78", "Ludora::Sprite", 42, 3955, -206, -0.3f, true, 0},
        {108, "CreateLevel5_ProxySpikesL1", "ProximitySpikesLeft", 101, 4553, -467, -0.3f, false, 0},
        {109, "CreateLevel5_ProxySpikesR1", "ProximitySpikesRight", 101, 4873, -467, -0.3f, true, 0},
        {112, "CreateLevel5_VerticalPlatform_5", "Ludora::Sprite", 94, 5735, -464, -0.3f, false, 1},
        {137, "CreateLevel5_BlockWall_95", "Ludora::Sprite", 42, 6144, -395, -0.3f, true, 0},
        {138, "CreateLevel5_BlockWall_96", "Ludora::Sprite", 42, 6144, -466, -0.3f, true, 0},
        {141, "CreateLevel5_TempPlatform1_2", "TempPlatform", 43, 7143, -295, -0.3f, false, 0},
        {187, "CreateLevel5_Star_32", "Star", 41, 5631, -123, -0.3f, false, 0},
        {188, "CreateLevel5_Star_33", "Star", 41, 5629, -1, -0.3f, false, 0},
        {211, "CreateLevel5_Checkpoint_8", "Checkpoint", 88, 8974, -327, -0.3f, false, 0},
        {228, "CreateLevel5_BlockWall_131", "Ludora::Sprite", 42, 10614, 108, -0.3f, false, 0},
        {249, "CreateLevel5_LargePlatform_19", "Ludora::Sprite", 45, 8525, 91, -0.2f, false, 0},
        {250, "CreateLevel5_Spikes_2", "Spike", 96, 4130, -154, -0.2f, false, 0},
        {302, "CreateLevel5_Spikes_21", "Spike", 96, 4622, -334, -0.2f, false, 0},
        {307, "CreateLevel5_Spring1_1", "Spring", 89, 731, -547, -0.2f, false, 0},
        {342, "CreateLevel5_Spikes_38", "Spike", 96, 1691, -581, -0.2f, false, 0},
        {353, "CreateLevel5_SmallPlatform_12", "Ludora::Sprite", 39, -554, -62, -0.2f, false, 0},
        {362, "CreateLevel5_Sign7", "Ludora::Sprite", 104, 9169, -119, 0, false, 6},
        {363, "CreateLevel5_Cloud", "Cloud", 61, -1001, 214, 0, false, 0},
        {365, "CreateLevel5_ShoePoof", "Ludora::Sprite", 59, -1191, 801, 0, false, 0},
        {370, "CreateLevel5_IceSkates", "ShoeClass", 64, -1291, -317, 0.2f, false, 0},
    };
    for (const Sample& s : samples) {
        const ObjectRow& row = At(kLayer1, s.position);
        EXPECT_STREQ(row.builder, s.builder) << s.position;
        EXPECT_STREQ(row.className, s.className) << s.builder;
        EXPECT_EQ(row.typeId, s.typeId) << s.builder;
        EXPECT_EQ(row.x, s.x) << s.builder;
        EXPECT_EQ(row.y, s.y) << s.builder;
        EXPECT_EQ(row.z, s.z) << s.builder;
        EXPECT_EQ(row.flipH, s.flipH) << s.builder;
        EXPECT_EQ(row.startFrame, s.frame) << s.builder;
        EXPECT_TRUE(row.visible) << s.builder;
    }
    EXPECT_TRUE(At(kLayer1, 302).flipV);
}

TEST(Level5Content, Layer1Effects) {
    struct Effect {
        const char* name;
        const char* className;
        const char* texture;
        uint32_t count;
        float x, y;
    };
    const Effect effects[] = {
        {"FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -932, 699},
        {"PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -934, 740},
        {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_132020.png", 2, -987, 742},
        {"CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_332020.png", 3, -986, 832},
        {"CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_432020.png", 3, -989, 785},
        {"DeathParticleSystem", "DeathParticleSystemClass", "Star32020.png", 6, -1128, 699},
        {"FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov32020.png", 10, -1258, 743},
        {"JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000, -1258, 698},
        {"StarParticleSystem2", "StarParticleSystemClass2", "Star0020.png", 6, -989, 699},
    };
    const ParticleValues defaults{};
    for (size_t i = 0; i < std::size(effects); ++i) {
        const ObjectRow& row = At(kLayer1, 371 + i);
        const Effect& e = effects[i];
        EXPECT_STREQ(row.name, e.name);
        EXPECT_EQ(row.builder, std::string("CreateLevel5_") + e.name);
        EXPECT_STREQ(row.className, e.className);
        EXPECT_STREQ(row.particle.texture, e.texture) << e.name;
        EXPECT_EQ(row.particle.count, e.count) << e.name;
        EXPECT_EQ(row.x, e.x) << e.name;
        EXPECT_EQ(row.y, e.y) << e.name;
        EXPECT_EQ(row.z, 0.0f) << e.name;
        EXPECT_TRUE(row.visible) << e.name;
        // Every effect of the level shares the rest of its values, the fireworks' colours included.
        EXPECT_EQ(row.particle.startColour2, defaults.startColour2) << e.name;
        EXPECT_EQ(row.particle.endColour1, Math::Color(1.0f, 1.0f, 1.0f, 0.0f)) << e.name;
        EXPECT_EQ(row.particle.emissionRate.first, 64.0f) << e.name;
        EXPECT_EQ(row.particle.lifeTime.first, 8.0f) << e.name;
        EXPECT_EQ(row.particle.size, 256.0f) << e.name;
        EXPECT_FALSE(row.particle.localCoordinates) << e.name;
    }
}

// ---- The level class's values

TEST(Level5Values, WhatTheLevelHandsItsObjects) {
    const LevelValues::Level& v = LevelValues::kLevel5;
    EXPECT_EQ(v.levelNumber, 5);
    EXPECT_EQ(v.factoryIndex, 7u);
    EXPECT_STREQ(GameLevels()[v.factoryIndex].name, "Level5");
    ASSERT_EQ(v.springs.size(), 1u);
    EXPECT_STREQ(v.springs[0].name, "Spring1");
    EXPECT_EQ(v.springs[0].power, 45.0f);
    EXPECT_EQ(v.springs[0].angle, 0.0f);
    EXPECT_TRUE(v.permanentLevers.empty());
    EXPECT_EQ(v.cloudSigns, 7);
    ASSERT_EQ(v.crumblingGroups.size(), 1u);
    EXPECT_STREQ(v.crumblingGroups[0].name, "TempPlatform1");
    EXPECT_EQ(v.crumblingGroups[0].group, 0);
    EXPECT_EQ(v.crumblingGroups[0].delay, 0.45f);
    EXPECT_FALSE(v.crumblingGroups[0].destroyedAtStart);
    EXPECT_TRUE(v.pressSwitches.empty());
    EXPECT_TRUE(v.gates.empty());
    EXPECT_TRUE(v.movingPlatforms.empty());
    EXPECT_TRUE(v.teleports.empty());
    EXPECT_TRUE(v.levers.empty());
    ASSERT_EQ(v.closingSpikes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(v.closingSpikes[i].leftHalf, "ProxySpikesL" + std::to_string(i + 1));
        EXPECT_EQ(v.closingSpikes[i].step, Math::Vector2D(1.0f, 0.0f));
    }
    using LevelValues::ResetKind;
    ASSERT_EQ(v.resets.size(), 2u);
    EXPECT_EQ(v.resets[0].kind, ResetKind::TempPlatforms);
    EXPECT_EQ(v.resets[0].group, 0);
    EXPECT_EQ(v.resets[1].kind, ResetKind::Crates);
    // The cloud is told as many signs as the level places.
    const Counts names = Names(Rows(kLayer1));
    for (int sign = 1; sign <= v.cloudSigns; ++sign) EXPECT_EQ(names.count("Sign" + std::to_string(sign)), 1u);
    EXPECT_EQ(names.count("Sign" + std::to_string(v.cloudSigns + 1)), 0u);
}

}  // namespace
