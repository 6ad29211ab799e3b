// Level3's content as data: its frame, the heads-up-display layer's 70 objects and layer1's 421, held
// against the counts, orders and rows the level is known by, and the values its level class applies.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/levels/Wendle_Archetypes.h"
#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

namespace {

using WendleTesting::Counts;
using WendleTesting::CountBy;
using WendleTesting::Names;
using WendleTesting::Classes;
using WendleTesting::Forms;

constexpr size_t kHud = 0;
constexpr size_t kLayer1 = 1;

const LevelPlan& Level3() {
    return GameLevels()[5];
}

std::span<const ObjectRow> Rows(size_t layer) {
    return WendleTesting::LayerRows(Level3(), layer);
}

// Creation positions count from 1.
const ObjectRow& At(size_t layer, size_t position) {
    return Rows(layer)[position - 1];
}

std::span<const ObjectRow> Span(size_t layer, size_t first, size_t last) {
    return Rows(layer).subspan(first - 1, last - first + 1);
}

// ---- The level's frame

TEST(Level3ContentTest, TheLevelIsBuiltWithItsClassLayersAndCamera) {
    const LevelPlan& plan = Level3();
    EXPECT_STREQ(plan.name, "Level3");
    EXPECT_STREQ(plan.levelClass, "Level1");
    EXPECT_STREQ(plan.hudLayerName, "Level3_HUD");
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.spriteSequence, SpriteSequence::Levels);
    EXPECT_EQ(plan.hud.z, 0.0f);
    EXPECT_EQ(plan.layer1.z, 0.2f);
    EXPECT_EQ(plan.layer2.z, 869.117f);
    // The collision grids are ours: they must hold every placed object.
    for (size_t layer : {kHud, kLayer1}) {
        const CollisionArea& area = layer == kHud ? plan.hud.area : plan.layer1.area;
        for (const ObjectRow& row : Rows(layer)) {
            EXPECT_GE(row.x, area.origin.x) << row.builder;
            EXPECT_GE(row.y, area.origin.y) << row.builder;
            EXPECT_LT(row.x, area.origin.x + static_cast<float>(area.width)) << row.builder;
            EXPECT_LT(row.y, area.origin.y + static_cast<float>(area.height)) << row.builder;
        }
    }
    ASSERT_NE(plan.content[kHud], nullptr);
    ASSERT_NE(plan.content[kLayer1], nullptr);
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    EXPECT_STREQ(plan.content[kHud]->file, "Wendle_MyLevelFactory_5_0");
    EXPECT_STREQ(plan.content[kLayer1]->file, "Wendle_MyLevelFactory_5_1");
    EXPECT_EQ(Rows(kHud).size(), 70u);
    EXPECT_EQ(Rows(kLayer1).size(), 421u);
}

// Builders are named after the level and the object, numbered in creation order where a layer
// places several objects of one name.
TEST(Level3ContentTest, BuildersAreNamedAndNumberedInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(Rows(layer));
        Counts running;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = "CreateLevel3_" + name;
            if (names.at(name) > 1) {
                expected += '_';
                expected += std::to_string(++running[name]);
            }
            EXPECT_EQ(row.builder, expected);
        }
    }
    EXPECT_EQ(Names(Rows(kHud)).size(), 70u) << "every name of the heads-up display is its own";
}

// A sprite starts on a frame of its archetype's first animation: a frame beyond it would be ignored and
// leave the sprite, and with it its collision frame, on frame 0.
TEST(Level3ContentTest, EverySpriteStartsOnAFrameOfItsArchetype) {
    for (size_t layer : {kHud, kLayer1}) {
        for (const ObjectRow& row : Rows(layer)) {
            if (row.form == BuilderForm::D || row.form == BuilderForm::E) continue;
            ASSERT_TRUE(row.typeId >= 0 && row.typeId < kArchetypeCount) << row.builder;
            EXPECT_LT(row.startFrame, GetArchetype(row.typeId).animations[0].frames) << row.builder;
        }
    }
}

// ---- The heads-up-display layer

TEST(Level3ContentTest, HeadsUpDisplayObjectsComeInTheirCreatorsOrder) {
    const char* order[] = {
        "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled", "CheckpointDisplay",
        "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore", "devTime",
        "personalTiming", "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon",
        "IceSkateIcon", "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
        "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
        "WingedStamina", "HowLock1", "HowLock2", "HowLock3", "deathLabel", "timeL2", "scoreL2", "timeL1", "scoreL1",
        "WingedStaminaEmpty", "anyKeyLabel", "goLabel", "RunningStaminaEmpty", "JetstreamStaminaEmpty",
        "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "PauseScreen", "RestartT", "OptionsT", "HowT", "QuitT",
        "BlackScreen", "ResumeT", "OptionsPage", "HowPage", "optFS", "chkboxMute", "optMute", "chkboxFS",
        "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls", "StarParticleSystem",
    };
    ASSERT_EQ(Rows(kHud).size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_STREQ(Rows(kHud)[i].name, order[i]) << i + 1;

    EXPECT_EQ(Forms(Span(kHud, 1, 15)), (Counts{{"D", 15}}));
    EXPECT_EQ(At(kHud, 16).form, BuilderForm::C);
    EXPECT_EQ(Forms(Span(kHud, 17, 69)), (Counts{{"B", 53}}));
    EXPECT_EQ(At(kHud, 70).form, BuilderForm::E);
    EXPECT_EQ(Classes(Rows(kHud)), (Counts{{"Ludora::Text", 14},
                                           {"VelocityXDisplay", 1},
                                           {"Ludora::Sprite", 49},
                                           {"LineClass", 5},
                                           {"StarParticleSystemClass", 1}}));
    const Counts fonts = CountBy(Span(kHud, 1, 15), [](const ObjectRow& r) { return std::string(r.font); });
    EXPECT_EQ(fonts, (Counts{{"DefaultFont", 4}, {"BigGothic", 10}, {"Font1", 1}}));
    std::set<std::string> hidden;
    for (const ObjectRow& row : Rows(kHud))
        if (!row.visible) hidden.insert(row.name);
    const std::set<std::string> expectedHidden = {
        "CmdPrompt", "CheatEnabled", "StarsText", "TimeText", "ScoreText", "DeathText", "CmdPromptBox",
        "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel", "HowLock1", "HowLock2",
        "HowLock3", "deathLabel", "timeL2", "scoreL2", "timeL1", "scoreL1", "PauseScreen", "RestartT", "OptionsT",
        "HowT", "QuitT", "BlackScreen", "ResumeT", "OptionsPage", "HowPage", "optFS", "chkboxMute", "optMute",
        "chkboxFS", "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls"};
    EXPECT_EQ(hidden, expectedHidden);
    for (const ObjectRow& row : Span(kHud, 17, 69)) {
        EXPECT_EQ(row.collisionType, 0) << row.name;
        EXPECT_EQ(row.thickness, 4.0f) << row.name;
        EXPECT_EQ(row.canCollide.count, 1) << row.name;
    }
}

TEST(Level3ContentTest, SampleRowsOfTheHeadsUpDisplay) {
    const struct {
        size_t position;
        const char* name;
        int32_t typeId;
        float x, y, z;
        const char* text;
        uint32_t frame;
        bool play, loop;
        float scale;
    } rows[] = {
        {3, "StateDisplay", -1, -600, 28, 0, "MyText", 0, false, false, 1},
        {6, "CheatEnabled", -1, -196, 15, 0, "Cheat Enabled !", 0, false, false, 1},
        {7, "CheckpointDisplay", -1, 440, 186, 0, "MyText", 0, false, false, 1},
        {11, "DeathText", -1, 83, -117, 0, "100", 0, false, false, 1},
        {16, "CmdPromptBox", 8, 0, 0, 0, "", 0, false, false, 1},
        {17, "Face", 9, -566, 309, 0, "", 0, true, true, 0.3f},
        {31, "dayLabel1", 71, 18, 226, 0, "", 0, false, false, 1},
        {32, "RunningStamina", 16, -403, 324, 0, "", 0, false, true, 1},
        {36, "WingedStamina", 20, -403, 244, 0, "", 0, false, true, 1},
        {45, "WingedStaminaEmpty", 24, -320, 244, 0.1f, "", 0, true, true, 1},
        {46, "anyKeyLabel", 75, 13, -306, 0.1f, "", 0, false, false, 1},
        {51, "IceSkateStaminaEmpty", 24, -319, 264, 0.1f, "", 0, true, true, 1},
        {52, "PauseScreen", 77, 0, 0, 0.4f, "", 0, false, false, 1},
        {60, "HowPage", 25, -166, -758, 0.6f, "", 0, false, false, 1},
        {64, "chkboxFS", 31, 190, -228, 0.7f, "", 1, false, false, 1},
        {65, "optControlsTxt", 33, 188, 13, 0.7f, "", 2, false, false, 1},
        {70, "StarParticleSystem", -1, -1606, 770, 0, "", 0, false, false, 1},
    };
    for (const auto& expected : rows) {
        const ObjectRow& row = At(kHud, expected.position);
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_EQ(row.typeId, expected.typeId) << expected.name;
        EXPECT_EQ(row.x, expected.x) << expected.name;
        EXPECT_EQ(row.y, expected.y) << expected.name;
        EXPECT_EQ(row.z, expected.z) << expected.name;
        EXPECT_STREQ(row.text, expected.text) << expected.name;
        EXPECT_EQ(row.startFrame, expected.frame) << expected.name;
        EXPECT_EQ(row.play, expected.play) << expected.name;
        EXPECT_EQ(row.loop, expected.loop) << expected.name;
        EXPECT_EQ(row.scale, Math::Vector2D(expected.scale, expected.scale)) << expected.name;
    }
    EXPECT_STRNE(At(kHud, 13).text, "") << "devScore starts with a placeholder of ours";
    EXPECT_STREQ(At(kHud, 1).className, "VelocityXDisplay");
}

// ---- Particle systems

TEST(Level3ContentTest, ParticleSystemsComeLastWithTheirTexturesAndCounts) {
    constexpr Math::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    const struct {
        size_t layer, position;
        const char* name;
        const char* className;
        const char* texture;
        uint32_t count;
        float x, y;
        Math::Color startColour2;
    } systems[] = {
        {kHud, 70, "StarParticleSystem", "StarParticleSystemClass", "Particle_Texture.png", 10, -1606, 770, kWhite},
        {kLayer1, 413, "FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov3201.png", 10, -1689,
         869, kWhite},
        {kLayer1, 414, "JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000,
         -1689, 824, kWhite},
        {kLayer1, 415, "StarParticleSystem2", "StarParticleSystemClass2", "Star001.png", 6, -1420, 825, kWhite},
        {kLayer1, 416, "FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1363,
         825, {0.2f, 0.2f, 0.2f, 1.0f}},
        {kLayer1, 417, "PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1365, 866,
         kWhite},
        {kLayer1, 418, "CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_13201.png", 2, -1418,
         868, kWhite},
        {kLayer1, 419, "CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_33201.png", 3, -1417,
         958, kWhite},
        {kLayer1, 420, "CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_43201.png", 3, -1420,
         911, kWhite},
        {kLayer1, 421, "DeathParticleSystem", "DeathParticleSystemClass", "Star3201.png", 6, -1559, 825, kWhite},
    };
    for (const auto& expected : systems) {
        const ObjectRow& row = At(expected.layer, expected.position);
        const ParticleValues& p = row.particle;
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_EQ(row.form, BuilderForm::E) << expected.name;
        EXPECT_STREQ(row.className, expected.className) << expected.name;
        EXPECT_STREQ(p.texture, expected.texture) << expected.name;
        EXPECT_EQ(p.count, expected.count) << expected.name;
        EXPECT_EQ(row.x, expected.x) << expected.name;
        EXPECT_EQ(row.y, expected.y) << expected.name;
        EXPECT_EQ(row.z, 0.0f) << expected.name;
        EXPECT_TRUE(row.visible) << expected.name;
        // Everything else is what every system of the level takes.
        EXPECT_EQ(p.size, 256.0f) << expected.name;
        EXPECT_EQ(p.gravity, Math::Vector2D(0.0f, 0.0f)) << expected.name;
        EXPECT_EQ(p.emitterAngles.second, 360.0f) << expected.name;
        EXPECT_TRUE(p.recycle) << expected.name;
        EXPECT_EQ(p.emissionRate.first, 64.0f) << expected.name;
        EXPECT_EQ(p.sourceBlend, 6) << expected.name;
        EXPECT_EQ(p.destinationBlend, 7) << expected.name;
        EXPECT_EQ(p.startColour1, kWhite) << expected.name;
        EXPECT_EQ(p.startColour2, expected.startColour2) << expected.name;
        EXPECT_EQ(p.endColour2, Math::Color(1.0f, 1.0f, 1.0f, 0.0f)) << expected.name;
        EXPECT_EQ(p.lifeTime.second, 8.0f) << expected.name;
        EXPECT_EQ(p.speed.first, 16.0f) << expected.name;
        EXPECT_FALSE(p.setsRotationSpeed) << expected.name;
        EXPECT_EQ(p.direction, 0) << expected.name;
        EXPECT_FALSE(p.localCoordinates) << expected.name;
        EXPECT_EQ(p.warmUp, 0.0f) << expected.name;
    }
    EXPECT_EQ(Forms(Span(kLayer1, 1, 412)).count("E"), 0u) << "the systems start after every other object";
}

// ---- layer1

// What each stretch of the creation order places, by name.
TEST(Level3ContentTest, EachStretchOfLayer1PlacesItsObjects) {
    const struct {
        size_t first, last;
        Counts names;
    } stretches[] = {
        {1, 7, {{"BG", 2}, {"TempPlatform1", 1}, {"Crate", 1}, {"Star", 1}, {"Player", 1}, {"TempPlatform", 1}}},
        {8, 33, {{"BlockWall", 8}, {"VerticalPlatform", 9}, {"TempPlatform1", 9}}},
        {34, 59, {{"TempPlatform1", 11}, {"VerticalPlatform", 13}, {"BlockWall", 2}}},
        {60, 85, {{"VerticalPlatform", 10}, {"BlockWall", 16}}},
        {86, 111, {{"VerticalPlatform", 12}, {"BlockWall", 5}, {"Crate", 4}, {"TempPlatform1", 3},
                   {"BlockWall1", 2}}},
        {112, 135, {{"BlockWall1", 1}, {"SwitchG1", 1}, {"BlockWall", 9}, {"Star", 13}}},
        {136, 164, {{"Star", 29}}},
        {165, 193, {{"Star", 9}, {"VerticalPlatform", 1}, {"Portal", 1}, {"BlockWall", 9}, {"BlockWall1", 3},
                    {"Checkpoint", 6}}},
        {194, 222, {{"BlockWall", 6}, {"Spikes", 8}, {"LargePlatform", 2}, {"SmallPlatform", 13}}},
        {223, 251, {{"VSpikes", 3}, {"Spikes", 10}, {"SmallPlatform", 4}, {"LargePlatform", 12}}},
        {252, 281, {{"SmallPlatform", 15}, {"LargePlatform", 3}, {"Spikes", 12}}},
        {282, 313, {{"LargePlatform", 6}, {"SmallPlatform", 4}, {"LargePlatform1", 1}, {"LargePlatform2", 1},
                    {"LargePlatform3", 1}, {"SmallPlatform1", 5}, {"Spikes1", 5}, {"Spikes", 7}, {"Spring1", 2}}},
        {314, 345, {{"SmallPlatform", 12}, {"Spikes", 14}, {"LargePlatform", 6}}},
        {346, 377, {{"SmallPlatform", 8}, {"LargePlatform", 14}, {"Spikes", 9}, {"VSpikes", 1}}},
        {378, 399, {{"SmallPlatform", 5}, {"LargePlatform", 8}, {"Spikes", 4}, {"SmallPlatform1", 5}}},
        {400, 412, {{"Sign5", 1}, {"Cap", 1}, {"ShoePoof", 1}, {"Cloud", 1}, {"Sign1", 1}, {"Sign2", 1}, {"Sign3", 1},
                    {"Sign4", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1},
                    {"HeavyShoes", 1}, {"IceSkates", 1}}},
        {413, 421, {{"FeatherParticleSystem", 1}, {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1},
                    {"FireworksParticleSystem", 1}, {"PortalParticleSystem", 1}, {"CrateDestroyParticleSystem_1", 1},
                    {"CrateDestroyParticleSystem_2", 1}, {"CrateDestroyParticleSystem_3", 1},
                    {"DeathParticleSystem", 1}}},
    };
    for (const auto& stretch : stretches)
        EXPECT_EQ(Names(Span(kLayer1, stretch.first, stretch.last)), stretch.names) << stretch.first;

    // The level's 52 stars, 6 checkpoints and the last number of each repeated name.
    const Counts names = Names(Rows(kLayer1));
    const Counts expected = {{"Star", 52},          {"VerticalPlatform", 45}, {"BlockWall", 55}, {"BlockWall1", 6},
                             {"TempPlatform1", 24}, {"Crate", 5},             {"Checkpoint", 6}, {"Spikes", 64},
                             {"Spikes1", 5},        {"VSpikes", 4},           {"SmallPlatform", 61},
                             {"SmallPlatform1", 10}, {"LargePlatform", 51},   {"Spring1", 2}};
    for (const auto& [name, count] : expected) EXPECT_EQ(names.at(name), count) << name;

    EXPECT_EQ(Classes(Rows(kLayer1)),
              (Counts{{"Ludora::Sprite", 220}, {"TempPlatform", 25}, {"Crate", 5}, {"Star", 52},
                      {"PlayerClass", 1}, {"ObjectClass", 19}, {"SwitchGeneric", 1}, {"Portal", 1},
                      {"Checkpoint", 6}, {"Spike", 73}, {"Spring", 2}, {"Cap", 1}, {"Cloud", 1}, {"ShoeClass", 5},
                      {"FeatherParticleSystemClass", 1}, {"JetstreamParticleSystemClass", 1},
                      {"StarParticleSystemClass2", 1}, {"FireworksParticleSystemClass", 1},
                      {"PortalParticleSystemClass", 1}, {"CrateDestroyParticleSystemClass", 3},
                      {"DeathParticleSystemClass", 1}}));
    // The backgrounds, the checkpoints and the thirteen closing objects have no body.
    EXPECT_EQ(Forms(Rows(kLayer1)), (Counts{{"A", 391}, {"B", 21}, {"E", 9}}));
}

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
    for (const ObjectRow& row : Span(kLayer1, 400, 407)) {
        if (row.typeId != 99) continue;
        EXPECT_EQ(row.startFrame, static_cast<uint32_t>(row.name[4] - '1')) << row.name;
    }
    const ObjectRow& portal = At(kLayer1, 175);
    EXPECT_STREQ(portal.name, "Portal");
    EXPECT_TRUE(portal.play);
    EXPECT_TRUE(portal.loop);
}

TEST(Level3ContentTest, SampleRowsOfLayer1) {
    const struct {
        size_t position;
        const char* builder;
        const char* className;
        int32_t typeId;
        BuilderForm form;
        float x, y, z;
        uint32_t frame = 0;
        bool loop = false;
        Math::Vector2D scale{1, 1};
    } rows[] = {
        {.position = 1, .builder = "CreateLevel3_BG_1", .className = "Ludora::Sprite", .typeId = 98,
         .form = BuilderForm::B, .x = 1463, .y = 65, .z = -1000, .scale = {5, 5}},
        {.position = 7, .builder = "CreateLevel3_TempPlatform", .className = "TempPlatform", .typeId = 43,
         .form = BuilderForm::A, .x = -1079, .y = 856, .z = -0.4f},
        {.position = 58, .builder = "CreateLevel3_VerticalPlatform_21", .className = "Ludora::Sprite", .typeId = 94,
         .form = BuilderForm::A, .x = 4653, .y = 108, .z = -0.3f, .frame = 1},
        {.position = 110, .builder = "CreateLevel3_BlockWall1_1", .className = "ObjectClass", .typeId = 42,
         .form = BuilderForm::A, .x = 8853, .y = -180, .z = -0.3f},
        {.position = 113, .builder = "CreateLevel3_SwitchG1", .className = "SwitchGeneric", .typeId = 91,
         .form = BuilderForm::A, .x = 8504, .y = -286, .z = -0.3f},
        {.position = 135, .builder = "CreateLevel3_Star_14", .className = "Star", .typeId = 41,
         .form = BuilderForm::A, .x = 2747, .y = 100, .z = -0.3f},
        {.position = 174, .builder = "CreateLevel3_VerticalPlatform_45", .className = "Ludora::Sprite", .typeId = 94,
         .form = BuilderForm::A, .x = 6255, .y = 637, .z = -0.3f, .frame = 1},
        {.position = 175, .builder = "CreateLevel3_Portal", .className = "Portal", .typeId = 44,
         .form = BuilderForm::A, .x = 10236, .y = 112, .z = -0.3f, .loop = true},
        {.position = 188, .builder = "CreateLevel3_Checkpoint_1", .className = "Checkpoint", .typeId = 88,
         .form = BuilderForm::B, .x = -859, .y = -70, .z = -0.3f},
        {.position = 193, .builder = "CreateLevel3_Checkpoint_6", .className = "Checkpoint", .typeId = 88,
         .form = BuilderForm::B, .x = 8261, .y = -239, .z = -0.3f},
        {.position = 285, .builder = "CreateLevel3_LargePlatform1", .className = "ObjectClass", .typeId = 45,
         .form = BuilderForm::A, .x = 8570, .y = -312, .z = -0.2f},
        {.position = 302, .builder = "CreateLevel3_Spring1_1", .className = "Spring", .typeId = 89,
         .form = BuilderForm::A, .x = 9820, .y = -286, .z = -0.2f},
        {.position = 399, .builder = "CreateLevel3_SmallPlatform1_10", .className = "ObjectClass", .typeId = 39,
         .form = BuilderForm::A, .x = 9123, .y = -5, .z = -0.2f},
        {.position = 400, .builder = "CreateLevel3_Sign5", .className = "Ludora::Sprite", .typeId = 99,
         .form = BuilderForm::B, .x = 8510, .y = -50, .z = 0, .frame = 4},
        {.position = 403, .builder = "CreateLevel3_Cloud", .className = "Cloud", .typeId = 61, .form = BuilderForm::B,
         .x = -604, .y = -248, .z = 0, .scale = {1, 0.5f}},
        {.position = 408, .builder = "CreateLevel3_WingedShoes", .className = "ShoeClass", .typeId = 65,
         .form = BuilderForm::B, .x = -1287, .y = -466, .z = 0.2f, .loop = true},
        {.position = 412, .builder = "CreateLevel3_IceSkates", .className = "ShoeClass", .typeId = 64,
         .form = BuilderForm::B, .x = -1291, .y = -317, .z = 0.2f, .loop = true},
    };
    for (const auto& expected : rows) {
        const ObjectRow& row = At(kLayer1, expected.position);
        EXPECT_STREQ(row.builder, expected.builder) << expected.position;
        EXPECT_STREQ(row.className, expected.className) << expected.builder;
        EXPECT_EQ(row.typeId, expected.typeId) << expected.builder;
        EXPECT_EQ(row.form, expected.form) << expected.builder;
        EXPECT_EQ(row.x, expected.x) << expected.builder;
        EXPECT_EQ(row.y, expected.y) << expected.builder;
        EXPECT_EQ(row.z, expected.z) << expected.builder;
        EXPECT_EQ(row.startFrame, expected.frame) << expected.builder;
        EXPECT_EQ(row.loop, expected.loop) << expected.builder;
        EXPECT_EQ(row.scale, expected.scale) << expected.builder;
        EXPECT_TRUE(row.visible) << expected.builder;
        EXPECT_EQ(row.opacity, 1.0f) << expected.builder;
    }
}

// ---- The level class's values

TEST(Level3ContentTest, LevelValues) {
    const LevelValues::Level& level = LevelValues::kLevel3;
    EXPECT_EQ(level.levelNumber, 3);
    EXPECT_EQ(level.factoryIndex, 5u);
    ASSERT_EQ(level.springs.size(), 1u);
    EXPECT_STREQ(level.springs[0].name, "Spring1");
    EXPECT_EQ(level.springs[0].power, 50.0f);
    EXPECT_EQ(level.springs[0].angle, 0.0f);
    EXPECT_TRUE(level.permanentLevers.empty());
    EXPECT_EQ(level.cloudSigns, 5);
    ASSERT_EQ(level.crumblingGroups.size(), 1u);
    EXPECT_STREQ(level.crumblingGroups[0].name, "TempPlatform1");
    EXPECT_EQ(level.crumblingGroups[0].group, 0);
    EXPECT_EQ(level.crumblingGroups[0].delay, 0.45f);
    EXPECT_FALSE(level.crumblingGroups[0].destroyedAtStart);
    EXPECT_TRUE(level.pressSwitches.empty());
    EXPECT_TRUE(level.gates.empty());
    EXPECT_TRUE(level.movingPlatforms.empty());
    EXPECT_TRUE(level.teleports.empty());
    EXPECT_TRUE(level.closingSpikes.empty());

    // The lever's six targets, each a group of lever-movable objects of the level.
    ASSERT_EQ(level.levers.size(), 1u);
    EXPECT_STREQ(level.levers[0].name, "SwitchG1");
    const struct {
        const char* name;
        Math::Vector2D offset, step;
        int objects;
    } targets[] = {{"LargePlatform1", {223, 0}, {11, 0}, 1},  {"LargePlatform2", {446, 0}, {11, 0}, 1},
                   {"LargePlatform3", {669, 0}, {11, 0}, 1},  {"BlockWall1", {0, -70}, {0, -0.55f}, 6},
                   {"SmallPlatform1", {0, -70}, {0, -0.55f}, 10}, {"Spikes1", {0, -70}, {0, -0.55f}, 5}};
    ASSERT_EQ(level.levers[0].targets.size(), std::size(targets));
    const Counts names = Names(Rows(kLayer1));
    for (size_t i = 0; i < std::size(targets); ++i) {
        const LevelValues::LeverTarget& target = level.levers[0].targets[i];
        EXPECT_STREQ(target.name, targets[i].name);
        EXPECT_EQ(target.offset, targets[i].offset) << targets[i].name;
        EXPECT_EQ(target.step, targets[i].step) << targets[i].name;
        EXPECT_EQ(names.at(targets[i].name), targets[i].objects) << targets[i].name;
    }
    // A lever moves its targets from the start positions that world objects keep.
    for (const ObjectRow& row : Rows(kLayer1)) {
        for (const auto& target : targets) {
            if (std::string(row.name) != target.name) continue;
            EXPECT_TRUE(std::string(row.className) == "ObjectClass" || std::string(row.className) == "Spike")
                << row.builder;
        }
    }

    ASSERT_EQ(level.resets.size(), 3u);
    EXPECT_EQ(level.resets[0].kind, LevelValues::ResetKind::TempPlatforms);
    EXPECT_EQ(level.resets[0].group, 0);
    EXPECT_EQ(level.resets[1].kind, LevelValues::ResetKind::Crates);
    EXPECT_EQ(level.resets[2].kind, LevelValues::ResetKind::LeverTargets);
    EXPECT_STREQ(level.resets[2].name, "SwitchG1");
}

// The names the level pauses while it is not being played, as far as this level places them.
TEST(Level3ContentTest, ThePausedNamesTheLevelPlaces) {
    const Counts placed = Names(Rows(kLayer1));
    std::set<std::string> paused;
    for (const char* name : LevelValues::kPausedNames)
        if (placed.count(name)) paused.insert(name);
    const std::set<std::string> expected = {"Cloud", "Portal", "TempPlatform1", "SwitchG1"};
    EXPECT_EQ(paused, expected);
}

}  // namespace
