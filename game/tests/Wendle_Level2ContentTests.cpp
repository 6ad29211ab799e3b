// Level2's content as data: its frame, the heads-up-display layer's 70 objects and layer1's 315, held
// against the counts, orders and rows the level is known by, and the values its level class applies.
// Pure data: nothing here starts the game, so it runs whatever game classes exist yet.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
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

const LevelPlan& Level2() {
    return GameLevels()[4];
}

std::span<const ObjectRow> Rows(size_t layer) {
    return WendleTesting::LayerRows(Level2(), layer);
}

// Creation positions count from 1.
const ObjectRow& At(size_t layer, size_t position) {
    return Rows(layer)[position - 1];
}

std::span<const ObjectRow> Span(size_t layer, size_t first, size_t last) {
    return Rows(layer).subspan(first - 1, last - first + 1);
}

bool IsSprite(const ObjectRow& row) {
    return row.form == BuilderForm::A || row.form == BuilderForm::B || row.form == BuilderForm::C;
}

// ---- The level's frame

TEST(Level2ContentTest, TheLevelIsBuiltWithItsClassLayersAndCamera) {
    const LevelPlan& plan = Level2();
    EXPECT_STREQ(plan.name, "Level2");
    EXPECT_STREQ(plan.levelClass, "Level1");
    EXPECT_STREQ(plan.hudLayerName, "Level2_HUD");
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.spriteSequence, SpriteSequence::Levels);
    const struct {
        const LayerPlan& layer;
        float z;
        Math::Vector2D origin;
        int32_t width, height;
    } layers[] = {{plan.hud, 0.0f, {-1634.0f, -1118.0f}, 2284, 2179},
                  {plan.layer1, 0.2f, {-2660.0f, -1254.0f}, 24751, 3300},
                  {plan.layer2, 869.117f, {-640.0f, -360.0f}, 1280, 720}};
    for (const auto& expected : layers) {
        EXPECT_EQ(expected.layer.z, expected.z);
        EXPECT_EQ(expected.layer.area.origin, expected.origin) << expected.z;
        EXPECT_EQ(expected.layer.area.width, expected.width) << expected.z;
        EXPECT_EQ(expected.layer.area.height, expected.height) << expected.z;
        EXPECT_EQ(expected.layer.area.cellSize, 100) << expected.z;
    }
    ASSERT_NE(plan.content[kHud], nullptr);
    ASSERT_NE(plan.content[kLayer1], nullptr);
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    EXPECT_STREQ(plan.content[kHud]->file, "Wendle_MyLevelFactory_4_0");
    EXPECT_STREQ(plan.content[kLayer1]->file, "Wendle_MyLevelFactory_4_1");
    EXPECT_EQ(Rows(kHud).size(), 70u);
    EXPECT_EQ(Rows(kLayer1).size(), 315u);
}

// Builders are named after the level and the object, numbered in creation order where a layer
// places several objects of one name.
TEST(Level2ContentTest, BuildersAreNamedAndNumberedInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(Rows(layer));
        Counts running;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = "CreateLevel2_" + name;
            if (names.at(name) > 1) {
                expected += '_';
                expected += std::to_string(++running[name]);
            }
            EXPECT_EQ(row.builder, expected);
        }
    }
    const struct {
        const char* name;
        int last;
    } counters[] = {{"Star", 44},        {"VerticalPlatform", 77}, {"BlockWall", 36}, {"TempPlatform1", 19},
                    {"TempPlatform2", 12}, {"LargePlatform", 48},   {"VSpikes", 18},   {"Checkpoint", 7},
                    {"SmallPlatform", 5}, {"Crate", 4},            {"Spring1", 2},    {"SwitchPerma1", 2},
                    {"PressSwitchBase", 2}, {"Spikes", 2},         {"BG", 2}};
    const Counts names = Names(Rows(kLayer1));
    for (const auto& counter : counters) EXPECT_EQ(names.at(counter.name), counter.last) << counter.name;
}

// A sprite starts on a frame of its archetype's first animation: a frame beyond it would be ignored and
// leave the sprite, and with it its collision frame, on frame 0.
TEST(Level2ContentTest, EverySpriteStartsOnAFrameOfItsArchetype) {
    for (size_t layer : {kHud, kLayer1}) {
        for (const ObjectRow& row : Rows(layer)) {
            if (row.form == BuilderForm::D || row.form == BuilderForm::E) continue;
            ASSERT_TRUE(row.typeId >= 0 && row.typeId < kArchetypeCount) << row.builder;
            EXPECT_LT(row.startFrame, GetArchetype(row.typeId).animations[0].frames) << row.builder;
        }
    }
}

// ---- The heads-up-display layer

TEST(Level2ContentTest, HeadsUpDisplayObjectsComeInTheirCreatorsOrder) {
    const char* order[] = {
        "VelocityX", "GlobalTime", "StateDisplay", "ScoreDisplay", "CmdPrompt", "CheatEnabled", "CheckpointDisplay",
        "StarsText", "TimeText", "ScoreText", "DeathText", "personalHighscore", "devScore", "devTime",
        "personalTiming", "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon",
        "IceSkateIcon", "WingedIcon", "scoreScreen", "starsLabel", "timeLabel", "scoreLabel", "dayLabel", "gradeLabel",
        "LoadingScreenLvl", "dayLabel1", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina",
        "WingedStamina", "HowLock1", "HowLock2", "HowLock3", "deathLabel", "timeL2", "scoreL2", "timeL1", "scoreL1",
        "WingedStaminaEmpty", "goLabel", "anyKeyLabel", "RunningStaminaEmpty", "JetstreamStaminaEmpty",
        "HeavyStaminaEmpty", "IceSkateStaminaEmpty", "PauseScreen", "RestartT", "OptionsT", "HowT", "QuitT",
        "BlackScreen", "ResumeT", "OptionsPage", "HowPage", "optFS", "chkboxMute", "optMute", "chkboxFS",
        "optControlsTxt", "arrowControls", "arrowMute", "arrowFS", "optControls", "StarParticleSystem",
    };
    ASSERT_EQ(Rows(kHud).size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_STREQ(Rows(kHud)[i].name, order[i]) << i + 1;

    // Fifteen texts, the bare console box, 53 sprites with a collision object, one particle system.
    EXPECT_EQ(Forms(Span(kHud, 1, 15)), (Counts{{"D", 15}}));
    EXPECT_EQ(At(kHud, 16).form, BuilderForm::C);
    EXPECT_EQ(Forms(Span(kHud, 17, 69)), (Counts{{"B", 53}}));
    EXPECT_EQ(At(kHud, 70).form, BuilderForm::E);
    EXPECT_EQ(Classes(Rows(kHud)), (Counts{{"Ludora::Text", 14},
                                           {"VelocityXDisplay", 1},
                                           {"Ludora::Sprite", 49},
                                           {"LineClass", 5},
                                           {"StarParticleSystemClass", 1}}));
}

TEST(Level2ContentTest, HeadsUpDisplayTextsAndSprites) {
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

    // Every collision object of the layer has the same settings; the actors are 9-26, 29-36 and 67-82.
    std::set<int32_t> actors;
    for (const ObjectRow& row : Span(kHud, 17, 69)) {
        actors.insert(row.typeId);
        EXPECT_EQ(row.collisionType, 0) << row.name;
        EXPECT_EQ(row.thickness, 4.0f) << row.name;
        EXPECT_TRUE(row.tileMapByRectangle) << row.name;
        EXPECT_EQ(row.zCollision, 0) << row.name;
        EXPECT_EQ(row.canCollide.count, 1) << row.name;
        EXPECT_FALSE(row.updateOnIdle) << row.name;
    }
    std::set<int32_t> expectedActors;
    for (auto [first, last] : {std::pair{9, 26}, std::pair{29, 36}, std::pair{67, 82}})
        for (int32_t id = first; id <= last; ++id) expectedActors.insert(id);
    EXPECT_EQ(actors, expectedActors);
    EXPECT_EQ(At(kHud, 16).typeId, 8) << "the bare console box still names its actor";

    const struct {
        size_t position;
        const char* name;
        float x, y, z;
        const char* text;
        uint32_t frame;
        bool play, loop;
        float scale;
    } rows[] = {
        {1, "VelocityX", -600, 100, 0, "MyText", 0, false, false, 1},
        {5, "CmdPrompt", -240, -20, 0, "", 0, false, false, 1},
        {6, "CheatEnabled", -196, 15, 0, "Cheat Enabled !", 0, false, false, 1},
        {9, "TimeText", 74, 58, 0, "05:16", 0, false, false, 1},
        {15, "personalTiming", -220, -65, 0, "5620", 0, false, false, 1},
        {17, "Face", -566, 309, 0, "", 0, true, true, 0.3f},
        {23, "WingedIcon", -236, 294, 0, "", 0, true, true, 0.3f},
        {29, "gradeLabel", 226, 4, 0, "", 0, false, false, 1},
        {36, "WingedStamina", -412, 258, 0, "", 0, false, true, 1},
        {45, "WingedStaminaEmpty", -329, 258, 0.1f, "", 0, true, true, 1},
        {51, "IceSkateStaminaEmpty", -328, 278, 0.1f, "", 0, true, true, 1},
        {58, "ResumeT", -3, 205, 0.5f, "", 0, false, false, 1},
        {60, "HowPage", -166, -758, 0.6f, "", 0, false, false, 1},
        {62, "chkboxMute", 190, -104, 0.7f, "", 0, false, false, 1},
        {64, "chkboxFS", 190, -228, 0.7f, "", 1, false, false, 1},
        {65, "optControlsTxt", 188, 13, 0.7f, "", 2, false, false, 1},
        {69, "optControls", -121, 13, 0.7f, "", 0, false, false, 1},
    };
    for (const auto& expected : rows) {
        const ObjectRow& row = At(kHud, expected.position);
        EXPECT_STREQ(row.name, expected.name);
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
}

// ---- Particle systems

// Every system of the level applies the particle defaults but for its texture, its count and, for
// the fireworks, the second starting colour.
void ExpectParticleDefaults(const ObjectRow& row, const Math::Color& startColour2) {
    const ParticleValues& p = row.particle;
    EXPECT_EQ(row.form, BuilderForm::E) << row.name;
    EXPECT_TRUE(row.visible) << row.name;
    EXPECT_EQ(row.z, 0.0f) << row.name;
    EXPECT_EQ(p.size, 256.0f) << row.name;
    EXPECT_EQ(p.gravity, Math::Vector2D(0.0f, 0.0f)) << row.name;
    EXPECT_EQ(p.emitterAngles.first, 0.0f) << row.name;
    EXPECT_EQ(p.emitterAngles.second, 360.0f) << row.name;
    EXPECT_TRUE(p.recycle) << row.name;
    EXPECT_EQ(p.emissionRate.first, 64.0f) << row.name;
    EXPECT_EQ(p.emissionRate.second, 64.0f) << row.name;
    EXPECT_EQ(p.sourceBlend, 6) << row.name;
    EXPECT_EQ(p.destinationBlend, 7) << row.name;
    EXPECT_EQ(p.startColour1, Math::Color(1.0f, 1.0f, 1.0f, 1.0f)) << row.name;
    EXPECT_EQ(p.startColour2, startColour2) << row.name;
    EXPECT_EQ(p.endColour1, Math::Color(1.0f, 1.0f, 1.0f, 0.0f)) << row.name;
    EXPECT_EQ(p.endColour2, Math::Color(1.0f, 1.0f, 1.0f, 0.0f)) << row.name;
    EXPECT_EQ(p.lifeTime.first, 8.0f) << row.name;
    EXPECT_EQ(p.lifeTime.second, 8.0f) << row.name;
    EXPECT_EQ(p.speed.first, 16.0f) << row.name;
    EXPECT_EQ(p.speed.second, 16.0f) << row.name;
    EXPECT_FALSE(p.setsRotationSpeed) << row.name;
    EXPECT_EQ(p.direction, 0) << row.name;
    EXPECT_EQ(p.startScale1, Math::Vector2D(1.0f, 1.0f)) << row.name;
    EXPECT_EQ(p.endScale2, Math::Vector2D(1.0f, 1.0f)) << row.name;
    EXPECT_FALSE(p.localCoordinates) << row.name;
    EXPECT_EQ(p.warmUp, 0.0f) << row.name;
}

TEST(Level2ContentTest, ParticleSystemsComeLastWithTheirTexturesAndCounts) {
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
        {kHud, 70, "StarParticleSystem", "StarParticleSystemClass", "Particle_Texture.png", 10, -1618, 1045, kWhite},
        {kLayer1, 307, "CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass", "Plank_1320.png", 2, -1280,
         1060, kWhite},
        {kLayer1, 308, "CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass", "Plank_3320.png", 3, -1279,
         1150, kWhite},
        {kLayer1, 309, "CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass", "Plank_4320.png", 3, -1282,
         1103, kWhite},
        {kLayer1, 310, "DeathParticleSystem", "DeathParticleSystemClass", "Star320.png", 6, -1421, 1017, kWhite},
        {kLayer1, 311, "FeatherParticleSystem", "FeatherParticleSystemClass", "Feather_28thNov320.png", 10, -1551,
         1061, kWhite},
        {kLayer1, 312, "JetstreamParticleSystem", "JetstreamParticleSystemClass", "Particle_Texture.png", 4000,
         -1551, 1016, kWhite},
        {kLayer1, 313, "StarParticleSystem2", "StarParticleSystemClass2", "Star00.png", 6, -1282, 1017, kWhite},
        {kLayer1, 314, "FireworksParticleSystem", "FireworksParticleSystemClass", "Particle_Texture.png", 60, -1225,
         1017, {0.2f, 0.2f, 0.2f, 1.0f}},
        {kLayer1, 315, "PortalParticleSystem", "PortalParticleSystemClass", "Particle_Texture.png", 128, -1227, 1058,
         kWhite},
    };
    for (const auto& expected : systems) {
        const ObjectRow& row = At(expected.layer, expected.position);
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_STREQ(row.className, expected.className) << expected.name;
        EXPECT_STREQ(row.particle.texture, expected.texture) << expected.name;
        EXPECT_EQ(row.particle.count, expected.count) << expected.name;
        EXPECT_EQ(row.x, expected.x) << expected.name;
        EXPECT_EQ(row.y, expected.y) << expected.name;
        ExpectParticleDefaults(row, expected.startColour2);
    }
    EXPECT_EQ(Forms(Span(kLayer1, 1, 306)).count("E"), 0u) << "the systems start after every other object";
}

// ---- layer1

// What each stretch of the creation order places, by name.
TEST(Level2ContentTest, EachStretchOfLayer1PlacesItsObjects) {
    const struct {
        size_t first, last;
        Counts names;
    } stretches[] = {
        {1, 16, {{"BG", 2}, {"TempPlatform", 1}, {"TempPlatform1", 1}, {"Crate", 1}, {"Player", 1}, {"Star", 1},
                 {"BlockWall", 4}, {"Portal", 1}, {"PressSwitch1", 1}, {"PressGate1", 1}, {"PressGate2", 1},
                 {"VerticalPlatform", 1}}},
        {17, 44, {{"VerticalPlatform", 20}, {"BlockWall", 8}}},
        {45, 71, {{"VerticalPlatform", 23}, {"BlockWall", 2}, {"PressSwitch2", 1}, {"PressGate3", 1}}},
        {72, 99, {{"TeleportPlatform1", 1}, {"TempPlatform1", 8}, {"Crate", 3}, {"VerticalPlatform", 8},
                  {"BlockWall", 8}}},
        {100, 127, {{"VerticalPlatform", 16}, {"BlockWall", 5}, {"TempPlatform1", 3}, {"TempPlatform2", 4}}},
        {128, 154, {{"TempPlatform2", 8}, {"TempPlatform1", 1}, {"VMP1", 1}, {"VerticalPlatform", 9},
                    {"BlockWall", 1}, {"Star", 7}}},
        {155, 174, {{"Star", 20}}},
        {175, 194, {{"Star", 16}, {"BlockWall", 4}}},
        {195, 214, {{"TempPlatform1", 6}, {"BlockWall", 4}, {"Checkpoint", 7}, {"VSpikes", 1}, {"LargePlatform", 1},
                    {"SmallPlatform", 1}}},
        {215, 234, {{"LargePlatform", 14}, {"VSpikes", 6}}},
        {235, 254, {{"LargePlatform", 12}, {"VSpikes", 6}, {"SmallPlatform", 1}, {"Spikes", 1}}},
        {255, 274, {{"SmallPlatform", 3}, {"LargePlatform", 12}, {"VSpikes", 4}, {"Spikes", 1}}},
        {275, 294, {{"LargePlatform", 9}, {"Spring1", 2}, {"VSpikes", 1}, {"Sign6", 1}, {"Sign7", 1}, {"Sign8", 1},
                    {"Cap", 1}, {"ShoePoof", 1}, {"SwitchPerma1", 1}, {"PressSwitchBase", 2}}},
        {295, 306, {{"Cloud", 1}, {"SwitchPerma1", 1}, {"Sign1", 1}, {"Sign2", 1}, {"Sign3", 1}, {"Sign4", 1},
                    {"Sign5", 1}, {"IceSkates", 1}, {"WingedShoes", 1}, {"RunningShoes", 1}, {"JetstreamShoes", 1},
                    {"HeavyShoes", 1}}},
        {307, 315, {{"CrateDestroyParticleSystem_1", 1}, {"CrateDestroyParticleSystem_2", 1},
                    {"CrateDestroyParticleSystem_3", 1}, {"DeathParticleSystem", 1}, {"FeatherParticleSystem", 1},
                    {"JetstreamParticleSystem", 1}, {"StarParticleSystem2", 1}, {"FireworksParticleSystem", 1},
                    {"PortalParticleSystem", 1}}},
    };
    for (const auto& stretch : stretches)
        EXPECT_EQ(Names(Span(kLayer1, stretch.first, stretch.last)), stretch.names) << stretch.first;

    EXPECT_EQ(Classes(Rows(kLayer1)),
              (Counts{{"Ludora::Sprite", 179}, {"TempPlatform", 32}, {"Crate", 4}, {"PlayerClass", 1},
                      {"Star", 44}, {"Portal", 1}, {"PressSwitch", 2}, {"Gates", 3}, {"TeleportPlatform", 1},
                      {"VMP", 1}, {"Cap", 1}, {"Cloud", 1}, {"ShoeClass", 5}, {"Checkpoint", 7}, {"Spring", 2},
                      {"SwitchPerma", 2}, {"Spike", 20}, {"CrateDestroyParticleSystemClass", 3},
                      {"DeathParticleSystemClass", 1}, {"FeatherParticleSystemClass", 1},
                      {"JetstreamParticleSystemClass", 1}, {"StarParticleSystemClass2", 1},
                      {"FireworksParticleSystemClass", 1}, {"PortalParticleSystemClass", 1}}));
    // The later builders: 127 with a collision object and a rigid body, 25 with a collision object alone.
    EXPECT_EQ(Forms(Span(kLayer1, 155, 306)), (Counts{{"A", 127}, {"B", 25}}));
    EXPECT_EQ(Forms(Span(kLayer1, 1, 154)), (Counts{{"A", 152}, {"B", 2}}));
}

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

TEST(Level2ContentTest, SampleRowsOfLayer1) {
    const struct {
        size_t position;
        const char* builder;
        const char* className;
        int32_t typeId;
        BuilderForm form;
        float x, y, z;
        uint32_t frame = 0;
        bool flipH = false, flipV = false, play = false, loop = false;
        Math::Vector2D scale{1, 1};
        float mass = 0, thickness = 4;
    } rows[] = {
        {.position = 1, .builder = "CreateLevel2_BG_1", .className = "Ludora::Sprite", .typeId = 93,
         .form = BuilderForm::B, .x = 2340, .y = 396, .z = -1000, .scale = {5, 5.5f}},
        {.position = 2, .builder = "CreateLevel2_BG_2", .className = "Ludora::Sprite", .typeId = 93,
         .form = BuilderForm::B, .x = 12340, .y = 396, .z = -1000, .flipH = true, .scale = {5, 5.5f}},
        {.position = 3, .builder = "CreateLevel2_TempPlatform", .className = "TempPlatform", .typeId = 43,
         .form = BuilderForm::A, .x = -1588, .y = 929, .z = -0.4f, .mass = 1},
        {.position = 5, .builder = "CreateLevel2_Crate_1", .className = "Crate", .typeId = 40, .form = BuilderForm::A,
         .x = -1780, .y = 897, .z = -0.4f},
        {.position = 6, .builder = "CreateLevel2_Player", .className = "PlayerClass", .typeId = 38,
         .form = BuilderForm::A, .x = -977, .y = 76, .z = -0.4f, .loop = true, .mass = 1, .thickness = 8},
        {.position = 10, .builder = "CreateLevel2_Portal", .className = "Portal", .typeId = 44, .form = BuilderForm::A,
         .x = 10302, .y = 893, .z = -0.3f, .play = true, .loop = true},
        {.position = 13, .builder = "CreateLevel2_PressGate2", .className = "Gates", .typeId = 86,
         .form = BuilderForm::A, .x = 3192, .y = -255, .z = -0.3f, .flipV = true},
        {.position = 34, .builder = "CreateLevel2_VerticalPlatform_13", .className = "Ludora::Sprite", .typeId = 94,
         .form = BuilderForm::A, .x = 1868, .y = 334, .z = -0.3f, .frame = 1},
        {.position = 72, .builder = "CreateLevel2_TeleportPlatform1", .className = "TeleportPlatform", .typeId = 87,
         .form = BuilderForm::A, .x = 3447, .y = -396, .z = -0.3f},
        {.position = 82, .builder = "CreateLevel2_Crate_3", .className = "Crate", .typeId = 40, .form = BuilderForm::A,
         .x = 5018, .y = -31, .z = -0.3f, .frame = 2},
        {.position = 83, .builder = "CreateLevel2_Crate_4", .className = "Crate", .typeId = 40, .form = BuilderForm::A,
         .x = 5018, .y = -61, .z = -0.3f, .frame = 1},
        {.position = 104, .builder = "CreateLevel2_BlockWall_23", .className = "Ludora::Sprite", .typeId = 42,
         .form = BuilderForm::A, .x = 7675, .y = 871, .z = -0.3f, .flipH = true},
        {.position = 137, .builder = "CreateLevel2_VMP1", .className = "VMP", .typeId = 84, .form = BuilderForm::A,
         .x = 10517, .y = 569, .z = -0.3f, .mass = 1, .thickness = 2},
        {.position = 154, .builder = "CreateLevel2_Star_8", .className = "Star", .typeId = 41, .form = BuilderForm::A,
         .x = 2327, .y = 276, .z = -0.3f},
        {.position = 205, .builder = "CreateLevel2_Checkpoint_1", .className = "Checkpoint", .typeId = 88,
         .form = BuilderForm::B, .x = -1016, .y = 61, .z = -0.3f},
        {.position = 212, .builder = "CreateLevel2_VSpikes_1", .className = "Spike", .typeId = 95,
         .form = BuilderForm::A, .x = 2409, .y = -219, .z = -0.2f, .flipH = true},
        {.position = 287, .builder = "CreateLevel2_Sign6", .className = "Ludora::Sprite", .typeId = 97,
         .form = BuilderForm::B, .x = 5777, .y = 462, .z = 0, .frame = 5},
        {.position = 292, .builder = "CreateLevel2_SwitchPerma1_1", .className = "SwitchPerma", .typeId = 91,
         .form = BuilderForm::A, .x = 8016, .y = 255, .z = 0, .thickness = 16},
        {.position = 295, .builder = "CreateLevel2_Cloud", .className = "Cloud", .typeId = 61, .form = BuilderForm::B,
         .x = -1195, .y = 550, .z = 0, .scale = {1, 0.5f}},
        {.position = 302, .builder = "CreateLevel2_IceSkates", .className = "ShoeClass", .typeId = 64,
         .form = BuilderForm::B, .x = -1368, .y = -82, .z = 0.2f, .loop = true},
        {.position = 306, .builder = "CreateLevel2_HeavyShoes", .className = "ShoeClass", .typeId = 63,
         .form = BuilderForm::B, .x = -1366, .y = 38, .z = 0.2f, .loop = true},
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
        EXPECT_EQ(row.flipH, expected.flipH) << expected.builder;
        EXPECT_EQ(row.flipV, expected.flipV) << expected.builder;
        EXPECT_EQ(row.play, expected.play) << expected.builder;
        EXPECT_EQ(row.loop, expected.loop) << expected.builder;
        EXPECT_EQ(row.scale, expected.scale) << expected.builder;
        EXPECT_EQ(row.mass, expected.mass) << expected.builder;
        EXPECT_EQ(row.thickness, expected.thickness) << expected.builder;
        EXPECT_TRUE(row.visible) << expected.builder;
        EXPECT_EQ(row.opacity, 1.0f) << expected.builder;
    }
    const ObjectRow& player = At(kLayer1, 6);
    EXPECT_EQ(player.canCollide.count, 2);
    EXPECT_EQ(player.canCollide.z[0], 0);
    EXPECT_EQ(player.canCollide.z[1], 1);
    EXPECT_TRUE(player.updateOnIdle);
}

// ---- The level class's values

TEST(Level2ContentTest, LevelValues) {
    const LevelValues::Level& level = LevelValues::kLevel2;
    EXPECT_EQ(level.levelNumber, 2);
    EXPECT_EQ(level.factoryIndex, 4u);
    ASSERT_EQ(level.springs.size(), 1u);
    EXPECT_STREQ(level.springs[0].name, "Spring1");
    EXPECT_EQ(level.springs[0].power, 50.0f);
    EXPECT_EQ(level.springs[0].angle, 0.0f);
    ASSERT_EQ(level.permanentLevers.size(), 1u);
    EXPECT_STREQ(level.permanentLevers[0].name, "SwitchPerma1");
    EXPECT_FALSE(level.permanentLevers[0].firstOnly);
    EXPECT_EQ(level.permanentLevers[0].group, 2);
    EXPECT_EQ(level.cloudSigns, 8);

    ASSERT_EQ(level.crumblingGroups.size(), 2u);
    const struct {
        const char* name;
        int32_t group;
        float delay;
        bool destroyedAtStart;
    } groups[] = {{"TempPlatform1", 0, 0.45f, false}, {"TempPlatform2", 2, 0.5f, true}};
    for (size_t i = 0; i < std::size(groups); ++i) {
        EXPECT_STREQ(level.crumblingGroups[i].name, groups[i].name);
        EXPECT_EQ(level.crumblingGroups[i].group, groups[i].group) << groups[i].name;
        EXPECT_EQ(level.crumblingGroups[i].delay, groups[i].delay) << groups[i].name;
        EXPECT_EQ(level.crumblingGroups[i].destroyedAtStart, groups[i].destroyedAtStart) << groups[i].name;
    }

    ASSERT_EQ(level.pressSwitches.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(level.pressSwitches[i].name, i == 0 ? "PressSwitch1" : "PressSwitch2");
        EXPECT_EQ(level.pressSwitches[i].pressTime, 3.0f);
    }
    const struct {
        const char* name;
        Math::Vector2D step;
        float lift;
        const char* pressSwitch;
    } gates[] = {{"PressGate1", {0, -3.8f}, -130, "PressSwitch1"},
                 {"PressGate2", {0, 3.8f}, 130, "PressSwitch1"},
                 {"PressGate3", {0, 3}, 130, "PressSwitch2"}};
    ASSERT_EQ(level.gates.size(), std::size(gates));
    for (size_t i = 0; i < std::size(gates); ++i) {
        EXPECT_STREQ(level.gates[i].name, gates[i].name);
        EXPECT_EQ(level.gates[i].step, gates[i].step) << gates[i].name;
        EXPECT_EQ(level.gates[i].lift, gates[i].lift) << gates[i].name;
        EXPECT_STREQ(level.gates[i].pressSwitch, gates[i].pressSwitch) << gates[i].name;
    }
    // Every gate of the table stands in the level, and its plate too.
    const Counts names = Names(Rows(kLayer1));
    for (const auto& gate : gates) {
        EXPECT_EQ(names.count(gate.name), 1u) << gate.name;
        EXPECT_EQ(names.count(gate.pressSwitch), 1u) << gate.pressSwitch;
    }

    ASSERT_EQ(level.movingPlatforms.size(), 1u);
    EXPECT_STREQ(level.movingPlatforms[0].name, "VMP1");
    EXPECT_EQ(level.movingPlatforms[0].offsetX, 0.0f);
    EXPECT_EQ(level.movingPlatforms[0].offsetY, 230.0f);
    EXPECT_EQ(level.movingPlatforms[0].step, Math::Vector2D(0.0f, 1.5f));
    EXPECT_FALSE(level.movingPlatforms[0].moving);
    ASSERT_EQ(level.teleports.size(), 1u);
    EXPECT_STREQ(level.teleports[0].name, "TeleportPlatform1");
    EXPECT_EQ(level.teleports[0].destination, Math::Vector2D(3610.0f, -100.0f));
    EXPECT_EQ(level.teleports[0].fadeTime, 0.6f);
    EXPECT_EQ(level.teleports[0].cameraStep, 8.0f);
    EXPECT_FALSE(level.teleports[0].keepsOwnX);
    EXPECT_TRUE(level.levers.empty());
    EXPECT_TRUE(level.closingSpikes.empty());

    // A respawn rebuilds the first group, clears the second and puts the crates back.
    ASSERT_EQ(level.resets.size(), 3u);
    EXPECT_EQ(level.resets[0].kind, LevelValues::ResetKind::TempPlatforms);
    EXPECT_EQ(level.resets[0].group, 0);
    EXPECT_EQ(level.resets[1].kind, LevelValues::ResetKind::DestroyAll);
    EXPECT_STREQ(level.resets[1].name, "TempPlatform2");
    EXPECT_EQ(level.resets[2].kind, LevelValues::ResetKind::Crates);
}

// The names the level pauses while it is not being played, as far as this level places them.
TEST(Level2ContentTest, ThePausedNamesTheLevelPlaces) {
    const Counts placed = Names(Rows(kLayer1));
    std::set<std::string> paused;
    for (const char* name : LevelValues::kPausedNames)
        if (placed.count(name)) paused.insert(name);
    const std::set<std::string> expected = {"Cloud", "Portal", "TempPlatform1", "TempPlatform2", "TeleportPlatform1",
                                            "VMP1", "PressSwitch1", "PressSwitch2", "PressGate1", "PressGate2",
                                            "PressGate3", "SwitchPerma1"};
    EXPECT_EQ(paused, expected);
    EXPECT_EQ(std::size(LevelValues::kPausedNames), 31u);
}

}  // namespace
