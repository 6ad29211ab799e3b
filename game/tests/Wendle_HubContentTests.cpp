// The menu hub's content as data: its frame, the heads-up-display layer's 43 objects and layer1's 156,
// held against the counts, orders and rows the hub is known by, and the values its level class
// applies. Pure data: nothing here starts the game.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/tests/Wendle_LevelContentTesting.h"

namespace {

constexpr size_t kHud = 0;
constexpr size_t kLayer1 = 1;

const LevelPlan& Hub() {
    static const LevelPlan& plan = GameLevels()[2];
    return plan;
}

std::span<const ObjectRow> Rows(size_t layer) {
    return WendleTesting::LayerRows(Hub(), layer);
}

// Creation positions count from 1, as the hub's tables number them.
const ObjectRow& At(size_t layer, size_t position) {
    return Rows(layer)[position - 1];
}

using Counts = std::map<std::string, int>;

template <class Key>
Counts CountBy(size_t layer, Key key) {
    Counts counts;
    for (const ObjectRow& row : Rows(layer)) ++counts[key(row)];
    return counts;
}

Counts Names(size_t layer) {
    return CountBy(layer, [](const ObjectRow& r) { return std::string(r.name); });
}

Counts Classes(size_t layer) {
    return CountBy(layer, [](const ObjectRow& r) { return std::string(r.className); });
}

Counts Forms(size_t layer) {
    return CountBy(layer, [](const ObjectRow& r) { return std::string(1, static_cast<char>('A' + int(r.form))); });
}

std::vector<std::string> NamesInOrder(size_t layer) {
    std::vector<std::string> names;
    for (const ObjectRow& row : Rows(layer)) names.emplace_back(row.name);
    return names;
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

TEST(HubContent, FrameOfTheHub) {
    const LevelPlan& plan = Hub();
    EXPECT_STREQ(plan.name, "InteractiveMenu");
    EXPECT_STREQ(plan.levelClass, "InterMenu");
    EXPECT_STREQ(plan.hudLayerName, "InteractiveMenu_HUD");
    EXPECT_EQ(plan.hud.z, 0.0f);
    EXPECT_EQ(plan.layer1.z, 0.2f);
    EXPECT_EQ(plan.layer2.z, 869.117f);
    EXPECT_EQ(plan.layer1.area.origin.x, -2300.0f);
    EXPECT_EQ(plan.layer1.area.origin.y, -1000.0f);
    EXPECT_EQ(plan.layer1.area.width, 4200);
    EXPECT_EQ(plan.layer1.area.height, 2600);
    EXPECT_STREQ(plan.cameraClass, "CameraClass");
    EXPECT_EQ(plan.fieldOfView, 45.0f);
    EXPECT_EQ(plan.viewportClearColour.r, 0.2509804f);
    EXPECT_EQ(plan.spriteSequence, SpriteSequence::Screens);
    EXPECT_STREQ(plan.content[kHud]->file, "Wendle_MyLevelFactory_2_0");
    EXPECT_STREQ(plan.content[kLayer1]->file, "Wendle_MyLevelFactory_2_1");
    EXPECT_EQ(plan.content[2], nullptr) << "layer2 holds only the camera";
    for (const ObjectRow& row : Rows(kLayer1)) {
        const CollisionArea& area = plan.layer1.area;
        EXPECT_GE(row.x, area.origin.x) << row.builder;
        EXPECT_LT(row.x, area.origin.x + static_cast<float>(area.width)) << row.builder;
        EXPECT_GE(row.y, area.origin.y) << row.builder;
        EXPECT_LT(row.y, area.origin.y + static_cast<float>(area.height)) << row.builder;
    }
}

TEST(HubContent, BuilderNamesCountObjectsOfANameInCreationOrder) {
    for (size_t layer : {kHud, kLayer1}) {
        const Counts names = Names(layer);
        Counts seen;
        for (const ObjectRow& row : Rows(layer)) {
            const std::string name = row.name;
            std::string expected = "CreateInteractiveMenu_" + name;
            if (names.at(name) > 1) expected += "_" + std::to_string(++seen[name]);
            EXPECT_EQ(row.builder, expected) << "layer " << layer;
        }
    }
    // Numbers the hub's builder lists give.
    const std::map<size_t, std::string> listed = {
        {16, "CreateInteractiveMenu_TempPlatform"},      {17, "CreateInteractiveMenu_BlockWall_11"},
        {31, "CreateInteractiveMenu_BlockWall_25"},      {61, "CreateInteractiveMenu_BlockWall_55"},
        {73, "CreateInteractiveMenu_SmallPlatform_2"},   {89, "CreateInteractiveMenu_LargePlatform_17"},
        {97, "CreateInteractiveMenu_SmallPlatform_9"},   {102, "CreateInteractiveMenu_LargePlatform_23"},
        {92, "CreateInteractiveMenu_LargePlatform1"},    {150, "CreateInteractiveMenu_CrateDestroyParticleSystem_3"},
    };
    for (const auto& [position, builder] : listed) EXPECT_EQ(At(kLayer1, position).builder, builder);
}

// ---- Heads-up-display layer

TEST(HubContent, HudHoldsItsFortyThreeObjectsInCreationOrder) {
    const std::vector<std::string> order = {
        "GlobalTime", "StateDisplay", "ScoreText", "CmdPrompt", "CheatEnabled", "CheckpointDisplay", "VelocityX",
        "CmdPromptBox", "Face", "IconBackground", "RunningIcon", "JetstreamIcon", "HeavyIcon", "IceSkateIcon",
        "WingedIcon", "RunningStamina", "JetstreamStamina", "HeavyStamina", "IceSkateStamina", "WingedStamina",
        "HowLock1", "HowLock2", "HowLock3", "IceSkateStaminaEmpty", "WingedStaminaEmpty", "RunningStaminaEmpty",
        "JetstreamStaminaEmpty", "HeavyStaminaEmpty", "HowPage", "OptionsPage", "continueGame", "CreditsPage",
        "optMute", "optFS", "chkboxMute", "chkboxFS", "optControls", "optControlsTxt", "BlackScreen", "arrowMute",
        "arrowFS", "arrowControls", "StarParticleSystem"};
    EXPECT_EQ(NamesInOrder(kHud), order);
    EXPECT_EQ(Classes(kHud), (Counts{{"Ludora::Text", 6}, {"VelocityXDisplay", 1}, {"Ludora::Sprite", 30},
                                     {"LineClass", 5}, {"StarParticleSystemClass", 1}}));
    EXPECT_EQ(Forms(kHud), (Counts{{"B", 34}, {"C", 1}, {"D", 7}, {"E", 1}}));
    // Built visible: the stamina bars, the empty bars and the particle system; the rest waits hidden.
    EXPECT_EQ(PositionsWhere(kHud, [](const ObjectRow& r) { return r.visible; }),
              (std::vector<size_t>{16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 43}));
}

struct HudRow {
    size_t position;
    const char* name;
    float x, y, z;
    uint32_t frame;
    bool play, loop;
    float scale;
    const char* text;
    const char* font;
};

TEST(HubContent, HudRowsHoldTheirValues) {
    const HudRow rows[] = {
        {4, "CmdPrompt", -240, -20, 0, 0, false, false, 1, "", "DefaultFont"},
        {5, "CheatEnabled", -196, 15, 0, 0, false, false, 1, "Cheat Enabled !", "Font1"},
        {7, "VelocityX", -600, 100, 0, 0, false, false, 1, "MyText", "DefaultFont"},
        {9, "Face", -566, 309, 0, 0, true, true, 0.3f, "", ""},
        {16, "RunningStamina", -419, 325, 0, 0, false, true, 1, "", ""},
        {24, "IceSkateStaminaEmpty", -334, 265, 0.1f, 0, true, true, 1, "", ""},
        {29, "HowPage", -166, -758, 0.3f, 0, false, false, 1, "", ""},
        {36, "chkboxFS", 190, -228, 0.4f, 1, false, false, 1, "", ""},
        {38, "optControlsTxt", 188, 13, 0.4f, 2, false, false, 1, "", ""},
        {39, "BlackScreen", 0, 0, 0.5f, 0, false, false, 1, "", ""},
        {42, "arrowControls", 188, 15, 0.7f, 0, false, false, 1, "", ""},
        {43, "StarParticleSystem", -1565, 753, 0, 0, false, false, 1, "", ""},
    };
    for (const HudRow& expected : rows) {
        const ObjectRow& row = At(kHud, expected.position);
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_EQ(row.x, expected.x);
        EXPECT_EQ(row.y, expected.y);
        EXPECT_EQ(row.z, expected.z);
        EXPECT_EQ(row.startFrame, expected.frame);
        EXPECT_EQ(row.play, expected.play);
        EXPECT_EQ(row.loop, expected.loop);
        EXPECT_EQ(row.scale.x, expected.scale);
        EXPECT_EQ(row.scale.y, expected.scale);
        EXPECT_STREQ(row.text, expected.text);
        EXPECT_STREQ(row.font, expected.font);
    }
    EXPECT_STREQ(At(kHud, 43).particle.texture, "Particle_Texture.png");
    EXPECT_EQ(At(kHud, 43).particle.count, 10u);
    EXPECT_EQ(At(kHud, 8).typeId, 8) << "the box keeps its type id without a collision object";
    EXPECT_EQ(At(kHud, 8).form, BuilderForm::C);
}

// ---- layer1

TEST(HubContent, Layer1CountsByNameClassFormAndType) {
    const Counts names = Names(kLayer1);
    EXPECT_EQ(Rows(kLayer1).size(), 156u);
    EXPECT_EQ(names.at("BlockWall"), 55);
    EXPECT_EQ(names.at("LargePlatform"), 23);
    EXPECT_EQ(names.at("SmallPlatform"), 9);
    for (const auto& [name, count] : names) {
        if (name != "BlockWall" && name != "LargePlatform" && name != "SmallPlatform") {
            EXPECT_EQ(count, 1) << name << " occurs once";
        }
    }
    EXPECT_EQ(Classes(kLayer1),
              (Counts{{"Ludora::Sprite", 109}, {"PlayerClass", 1}, {"Crate", 1}, {"Star", 1}, {"TempPlatform", 2},
                      {"Portal", 1}, {"DisplayText", 18}, {"Arrow", 7}, {"Cap", 1}, {"Cloud", 1}, {"ShoeClass", 5},
                      {"CrateDestroyParticleSystemClass", 3}, {"DeathParticleSystemClass", 1},
                      {"FeatherParticleSystemClass", 1}, {"JetstreamParticleSystemClass", 1},
                      {"StarParticleSystemClass2", 1}, {"FireworksParticleSystemClass", 1},
                      {"PortalParticleSystemClass", 1}}));
    EXPECT_EQ(Forms(kLayer1), (Counts{{"A", 94}, {"B", 53}, {"E", 9}}));
    const Counts types = CountBy(kLayer1, [](const ObjectRow& r) { return std::to_string(r.typeId); });
    const Counts expectedTypes = {{"42", 55}, {"45", 24}, {"39", 9}, {"53", 4}, {"54", 7}, {"55", 4},
                                  {"56", 7},  {"57", 7},  {"0", 7},  {"43", 2}, {"-1", 9}};
    for (const auto& [type, count] : expectedTypes) EXPECT_EQ(types.at(type), count) << "type " << type;
    // The particle systems come last, after every sprite.
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.form == BuilderForm::E; }), Sequence(148, 156));
}

TEST(HubContent, WallsDifferOnlyByPlaceTurnAndFlip) {
    int unturned = 0, turnedLeft = 0, turnedRight = 0;
    for (size_t position : PositionsWhere(kLayer1, [](const ObjectRow& r) { return std::string(r.name) == "BlockWall"; })) {
        const ObjectRow& row = At(kLayer1, position);
        EXPECT_EQ(row.typeId, 42);
        EXPECT_EQ(row.collisionType, 1);
        EXPECT_EQ(row.z, -0.3f);
        EXPECT_EQ(row.mass, 0.0f);
        EXPECT_EQ(row.flipH, row.rotation == 65.0f) << "position " << position << ": only walls turned by 65 are flipped";
        if (position < 31) continue;
        if (row.rotation == 0.0f) ++unturned;
        if (row.rotation == -65.0f) ++turnedLeft;
        if (row.rotation == 65.0f) ++turnedRight;
    }
    EXPECT_EQ(unturned, 10);
    EXPECT_EQ(turnedLeft, 11);
    EXPECT_EQ(turnedRight, 10);
}

TEST(HubContent, OnlyThePlayerCollidesWithZOneOrUpdatesWhenIdle) {
    const auto special = [](const ObjectRow& r) {
        return r.canCollide.count != 1 || r.updateOnIdle || r.thickness != 4.0f;
    };
    EXPECT_EQ(PositionsWhere(kLayer1, special), std::vector<size_t>{2});
    const ObjectRow& player = At(kLayer1, 2);
    EXPECT_EQ(player.canCollide.count, 2);
    EXPECT_EQ(player.canCollide.z[1], 1);
    EXPECT_EQ(player.thickness, 8.0f);
    EXPECT_EQ(player.mass, 1.0f);
    EXPECT_TRUE(player.loop);
    EXPECT_EQ(PositionsWhere(kLayer1, [](const ObjectRow& r) { return r.mass == 1.0f; }),
              (std::vector<size_t>{2, 16, 62}));
}

struct Layer1Row {
    size_t position;
    const char* name;
    const char* className;
    int32_t typeId;
    float x, y, z;
    uint32_t frame;
    float rotation;
    bool flipH;
    float scaleX, scaleY;
    float opacity;
    bool play;
};

TEST(HubContent, Layer1RowsHoldTheirValues) {
    const Layer1Row rows[] = {
        {1, "BG2", "Ludora::Sprite", 37, 687, 374, -200, 0, 0, false, 2.5f, 2.5f, 1, false},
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
        SCOPED_TRACE(std::to_string(expected.position) + " " + expected.name);
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_STREQ(row.className, expected.className);
        EXPECT_EQ(row.typeId, expected.typeId);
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

TEST(HubContent, ParticleSystemsHoldTheirImagesAndPools) {
    struct Expected {
        size_t position;
        const char* name;
        const char* texture;
        uint32_t count;
    };
    const Expected systems[] = {
        {148, "CrateDestroyParticleSystem_1", "Plank_1.png", 2}, {149, "CrateDestroyParticleSystem_2", "Plank_3.png", 3},
        {150, "CrateDestroyParticleSystem_3", "Plank_4.png", 3}, {151, "DeathParticleSystem", "Star.png", 6},
        {152, "FeatherParticleSystem", "Feather_28thNov.png", 10},
        {153, "JetstreamParticleSystem", "Particle_Texture.png", 4000},
        {154, "StarParticleSystem2", "Particle_Texture.png", 128},
        {155, "FireworksParticleSystem", "Particle_Texture.png", 60},
        {156, "PortalParticleSystem", "Particle_Texture.png", 128},
    };
    for (const Expected& expected : systems) {
        const ObjectRow& row = At(kLayer1, expected.position);
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_STREQ(row.particle.texture, expected.texture);
        EXPECT_EQ(row.particle.count, expected.count);
        EXPECT_TRUE(row.visible);
        const bool fireworks = expected.position == 155;
        EXPECT_EQ(row.particle.startColour2.r, fireworks ? 0.2f : 1.0f) << "only the fireworks start grey";
    }
}

TEST(HubContent, LevelValuesGiveTheCloudOneSignAndNothingElse) {
    const LevelValues::Level& values = LevelValues::kInteractiveMenu;
    EXPECT_EQ(values.levelNumber, 0);
    EXPECT_EQ(values.factoryIndex, 2u);
    EXPECT_EQ(values.cloudSigns, 1);
    EXPECT_TRUE(values.springs.empty());
    EXPECT_TRUE(values.permanentLevers.empty());
    EXPECT_TRUE(values.crumblingGroups.empty());
    EXPECT_TRUE(values.pressSwitches.empty());
    EXPECT_TRUE(values.gates.empty());
    EXPECT_TRUE(values.movingPlatforms.empty());
    EXPECT_TRUE(values.teleports.empty());
    EXPECT_TRUE(values.levers.empty());
    EXPECT_TRUE(values.closingSpikes.empty());
    EXPECT_TRUE(values.resets.empty());
}

}  // namespace
