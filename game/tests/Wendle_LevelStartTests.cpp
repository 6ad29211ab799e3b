// Levels 2 to 6 as the game builds them, each started once through the game's own road: the values the
// level class hands its world objects, read back from the objects on the start card, and a death and
// respawn in play that runs the level's reset passes, each checked by what it puts back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/world/Wendle_Checkpoint.h"
#include "game/world/Wendle_Cloud.h"
#include "game/world/Wendle_Crate.h"
#include "game/world/Wendle_Gates.h"
#include "game/world/Wendle_HMP.h"
#include "game/world/Wendle_MovingPlatform.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_PressSwitch.h"
#include "game/world/Wendle_ProximitySpikesLeft.h"
#include "game/world/Wendle_ProximitySpikesRight.h"
#include "game/world/Wendle_Spring.h"
#include "game/world/Wendle_SwitchGeneric.h"
#include "game/world/Wendle_SwitchPerma.h"
#include "game/world/Wendle_TeleportPlatform.h"
#include "game/world/Wendle_TempPlatform.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/tests/Wendle_LevelTesting.h"

namespace {

using LevelTesting::CountNamed;
using LevelTesting::LiveNamed;
using LevelTesting::LiveOf;
using LevelTesting::PositionsOf;
using Positions = std::vector<std::pair<float, float>>;

void ExpectVector(const Math::Vector2D& actual, const Math::Vector2D& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

Math::Vector2D PositionOf(const Ludora::GameObject& object) {
    return Math::Vector2D(object.GetPositionX(), object.GetPositionY());
}

Positions AsPositions(const std::vector<Math::Vector2D>& points) {
    Positions positions;
    for (const Math::Vector2D& point : points) positions.emplace_back(point.x, point.y);
    std::sort(positions.begin(), positions.end());
    return positions;
}

const LevelValues::CrumblingGroup* GroupNamed(const LevelValues::Level& values, const char* name) {
    for (const LevelValues::CrumblingGroup& group : values.crumblingGroups)
        if (std::string(group.name) == name) return &group;
    return nullptr;
}

// Values each level is known to need, written out here rather than read from its values table: what a
// fault in the table or in the pass that hands it on would get wrong.
struct Spot {
    enum Kind : uint8_t {
        kCloudSigns,        // the cloud records signs 1 to count
        kDestination,       // every pad of the name sends the player to (x, y)
        kFarEndOffset,      // the moving platform's far end lies (x, y) from where it stands
        kLaunch,            // every spring of the name launches at (x, y)
        kTargetCount,       // the lever moves count targets
        kGroupRecordSize,   // the crumbling group's record holds count start positions
        kZOrder,            // every object of the name is drawn at z (x)
        kDayFrame,          // "dayLabel1" shows frame count
        kText,              // the text object of the name reads `text`
    };
    int32_t level;
    Kind kind;
    const char* name = "";
    float x = 0.0f, y = 0.0f;
    int32_t count = 0;
    const char* text = "";
};

const Spot kSpots[] = {
    {.level = 2, .kind = Spot::kCloudSigns, .count = 8},
    {.level = 2, .kind = Spot::kDestination, .name = "TeleportPlatform1", .x = 3610.0f, .y = -100.0f},
    {.level = 2, .kind = Spot::kFarEndOffset, .name = "VMP1", .x = 0.0f, .y = 230.0f},
    {.level = 2, .kind = Spot::kLaunch, .name = "Spring1", .x = 0.0f, .y = 50.0f},
    {.level = 2, .kind = Spot::kGroupRecordSize, .name = "TempPlatform2", .count = 12},
    {.level = 2, .kind = Spot::kDayFrame, .count = 1},
    {.level = 3, .kind = Spot::kCloudSigns, .count = 5},
    {.level = 3, .kind = Spot::kLaunch, .name = "Spring1", .x = 0.0f, .y = 50.0f},
    {.level = 3, .kind = Spot::kTargetCount, .name = "SwitchG1", .count = 6},
    {.level = 3, .kind = Spot::kZOrder, .name = "LargePlatform1", .x = -0.2f},
    {.level = 3, .kind = Spot::kZOrder, .name = "LargePlatform", .x = 0.0f},
    {.level = 4, .kind = Spot::kCloudSigns, .count = 5},
    {.level = 4, .kind = Spot::kDestination, .name = "TeleportPlatform1", .x = 6688.0f, .y = 24.0f},
    {.level = 4, .kind = Spot::kDestination, .name = "TeleportPlatform4", .x = 6688.0f, .y = 24.0f},
    {.level = 4, .kind = Spot::kTargetCount, .name = "SwitchG3", .count = 3},
    {.level = 5, .kind = Spot::kCloudSigns, .count = 7},
    {.level = 5, .kind = Spot::kLaunch, .name = "Spring1", .x = 0.0f, .y = 45.0f},
    {.level = 5, .kind = Spot::kDayFrame, .count = 4},
    {.level = 6, .kind = Spot::kCloudSigns, .count = 1},
    {.level = 6, .kind = Spot::kFarEndOffset, .name = "HMP1", .x = 510.0f, .y = 0.0f},
    {.level = 6, .kind = Spot::kTargetCount, .name = "SwitchG2", .count = 2},
    {.level = 6, .kind = Spot::kText, .name = "devTime", .text = "69:09"},
    {.level = 6, .kind = Spot::kText, .name = "personalTiming", .text = "0:00"},
};

void CheckSpot(const Spot& spot, const LevelValues::Level& values, const LevelCommon& level) {
    SCOPED_TRACE(testing::Message() << "known value of " << spot.name << " (kind " << int(spot.kind) << ")");
    switch (spot.kind) {
        case Spot::kCloudSigns: {
            const Cloud* cloud = FindObject<Cloud>("Cloud");
            ASSERT_NE(cloud, nullptr);
            std::vector<int32_t> numbers;
            for (const Cloud::SignRecord& sign : cloud->signPositions) numbers.push_back(sign.number);
            std::vector<int32_t> expected;
            for (int32_t n = 1; n <= spot.count; ++n) expected.push_back(n);
            EXPECT_EQ(numbers, expected);
            break;
        }
        case Spot::kDestination:
            for (const TeleportPlatform* pad : LiveOf<TeleportPlatform>(spot.name))
                ExpectVector(pad->destination, {spot.x, spot.y}, spot.name);
            break;
        case Spot::kFarEndOffset:
            for (const MovingPlatform* platform : LiveOf<MovingPlatform>(spot.name))
                ExpectVector(platform->farEnd - PositionOf(*platform), {spot.x, spot.y}, spot.name);
            break;
        case Spot::kLaunch:
            for (const Spring* spring : LiveOf<Spring>(spot.name))
                ExpectVector(spring->launchVelocity, {spot.x, spot.y}, spot.name);
            break;
        case Spot::kTargetCount: {
            const SwitchGeneric* lever = FindObject<SwitchGeneric>(spot.name);
            ASSERT_NE(lever, nullptr);
            EXPECT_EQ(lever->targetNames.size(), static_cast<size_t>(spot.count));
            break;
        }
        case Spot::kGroupRecordSize: {
            const LevelValues::CrumblingGroup* group = GroupNamed(values, spot.name);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(level.GetGroupRecord(group->group).size(), static_cast<size_t>(spot.count));
            break;
        }
        case Spot::kZOrder: {
            const Ludora::GameObjectList objects = LiveNamed(spot.name);
            ASSERT_FALSE(objects.empty());
            for (const auto& object : objects) EXPECT_FLOAT_EQ(object->GetZOrder(), spot.x);
            break;
        }
        case Spot::kDayFrame:
            EXPECT_EQ(FindObject<Ludora::Sprite>("dayLabel1")->GetCurrentFrameIndex(), static_cast<uint32_t>(spot.count));
            break;
        case Spot::kText:
            EXPECT_EQ(std::string(FindObject<Ludora::Text>(spot.name)->GetText().c_str()), spot.text);
            break;
    }
}

// Every row of the level's values table, read back from every object it names.
void CheckValuesTable(const LevelValues::Level& values, const LevelCommon& level) {
    for (const LevelValues::Spring& row : values.springs) {
        const auto springs = LiveOf<Spring>(row.name);
        EXPECT_FALSE(springs.empty()) << row.name;
        const float radians = row.angle * 3.14159265f / 180.0f;
        for (const Spring* spring : springs) {
            EXPECT_FLOAT_EQ(spring->power, row.power) << row.name;
            EXPECT_NEAR(spring->angle, radians, 1e-6f) << row.name;
            // Square to the spring's face: straight up for an upright spring.
            ExpectVector(spring->launchVelocity, {-row.power * std::sin(radians), row.power * std::cos(radians)},
                         row.name);
        }
    }
    for (const LevelValues::PermanentLever& row : values.permanentLevers) {
        const auto levers = LiveOf<SwitchPerma>(row.name);
        ASSERT_FALSE(levers.empty()) << row.name;
        for (size_t i = 0; i < (row.firstOnly ? 1 : levers.size()); ++i)
            EXPECT_EQ(levers[i]->group, row.group) << row.name << " " << i;
    }
    for (const LevelValues::CrumblingGroup& row : values.crumblingGroups) {
        const auto record = level.GetGroupRecord(row.group);
        EXPECT_FALSE(record.empty()) << row.name;
        if (row.destroyedAtStart) {
            EXPECT_EQ(CountNamed(row.name), 0u) << row.name << " waits for its lever";
            continue;
        }
        EXPECT_EQ(PositionsOf(row.name), AsPositions(record)) << row.name;
        for (const TempPlatform* platform : LiveOf<TempPlatform>(row.name))
            EXPECT_FLOAT_EQ(platform->delay, row.delay) << row.name;
    }
    for (const LevelValues::PressSwitch& row : values.pressSwitches) {
        const auto* plate = FindObject<PressSwitch>(row.name);
        ASSERT_NE(plate, nullptr) << row.name;
        EXPECT_FLOAT_EQ(plate->pressTime, row.pressTime) << row.name;
    }
    for (const LevelValues::Gate& row : values.gates) {
        const auto* gate = FindObject<Gates>(row.name);
        ASSERT_NE(gate, nullptr) << row.name;
        ExpectVector(gate->step, row.step, row.name);
        EXPECT_FLOAT_EQ(gate->lift, row.lift) << row.name;
        EXPECT_EQ(std::string(gate->switchName.c_str()), row.pressSwitch) << row.name;
        EXPECT_NE(FindObject<PressSwitch>(row.pressSwitch), nullptr) << row.name << "'s plate";
        ExpectVector(gate->openPosition - PositionOf(*gate), {0.0f, row.lift}, row.name);
    }
    for (const LevelValues::MovingPlatform& row : values.movingPlatforms) {
        const auto* platform = FindObject<MovingPlatform>(row.name);
        ASSERT_NE(platform, nullptr) << row.name;
        ExpectVector(platform->farEnd - PositionOf(*platform), {row.offsetX, row.offsetY}, row.name);
        ExpectVector(platform->step, row.step, row.name);
        EXPECT_EQ(platform->moving, row.moving) << row.name;
    }
    for (const LevelValues::Teleport& row : values.teleports) {
        const auto* pad = FindObject<TeleportPlatform>(row.name);
        ASSERT_NE(pad, nullptr) << row.name;
        ExpectVector(pad->destination, {row.keepsOwnX ? pad->GetPositionX() : row.destination.x, row.destination.y},
                     row.name);
        EXPECT_FLOAT_EQ(pad->fadeTime, row.fadeTime) << row.name;
        EXPECT_FLOAT_EQ(pad->cameraStep, row.cameraStep) << row.name;
    }
    for (const LevelValues::Lever& row : values.levers) {
        const auto* lever = FindObject<SwitchGeneric>(row.name);
        ASSERT_NE(lever, nullptr) << row.name;
        ASSERT_EQ(lever->targetNames.size(), row.targets.size()) << row.name;
        ASSERT_EQ(lever->targetOffsets.size(), row.targets.size()) << row.name;
        ASSERT_EQ(lever->targetSteps.size(), row.targets.size()) << row.name;
        for (size_t i = 0; i < row.targets.size(); ++i) {
            const LevelValues::LeverTarget& target = row.targets[i];
            EXPECT_EQ(std::string(lever->targetNames[i].c_str()), target.name) << row.name;
            ExpectVector(lever->targetOffsets[i], target.offset, target.name);
            ExpectVector(lever->targetSteps[i], target.step, target.name);
            // A target the level does not place would leave the lever moving nothing there.
            EXPECT_FALSE(LiveOf<ObjectClass>(target.name).empty()) << row.name << " target " << target.name;
        }
    }
    for (const LevelValues::ClosingSpikes& row : values.closingSpikes) {
        const auto* left = FindObject<ProximitySpikesLeft>(row.leftHalf);
        ASSERT_NE(left, nullptr) << row.leftHalf;
        ExpectVector(left->step, row.step, row.leftHalf);
        ASSERT_NE(left->partner, nullptr) << row.leftHalf << " has no right half";
        ExpectVector(left->partner->step, row.step, row.leftHalf);
    }
}

// What each level's respawn puts back, written out here rather than read from its values table.
struct Reset {
    enum Kind : uint8_t {
        kCrumbled,      // fallen crumbling platforms of the name stand again
        kCrates,        // smashed crates stand again
        kLeverTargets,  // the lever's targets are back where they started
        kCleared,       // the group of the name is gone (until `lever` rebuilds `count` of them, with `delay`)
        kPlatformHome,  // the moving platform of the name is back at its start, stopped
    };
    int32_t level;
    Kind kind;
    const char* name = "";
    const char* lever = "";
    int32_t count = 0;
    float delay = 0.0f;
};

const Reset kResets[] = {
    {2, Reset::kCrumbled, "TempPlatform1"},
    {2, Reset::kCleared, "TempPlatform2", "SwitchPerma1", 12, 0.5f},
    {2, Reset::kCrates},
    {3, Reset::kCrumbled, "TempPlatform1"},
    {3, Reset::kCrates},
    {3, Reset::kLeverTargets, "SwitchG1"},
    {4, Reset::kCrumbled, "TempPlatform1"},
    {4, Reset::kCrates},
    {4, Reset::kLeverTargets, "SwitchG1"},
    {4, Reset::kLeverTargets, "SwitchG2"},
    {4, Reset::kLeverTargets, "SwitchG3"},
    {5, Reset::kCrumbled, "TempPlatform1"},
    {5, Reset::kCrates},
    {6, Reset::kCrumbled, "TempPlatform1"},
    {6, Reset::kCrates},
    {6, Reset::kLeverTargets, "SwitchG1"},
    {6, Reset::kLeverTargets, "SwitchG2"},
    {6, Reset::kLeverTargets, "SwitchG3"},
    {6, Reset::kPlatformHome, "HMP1"},
};

class LevelStartTest : public testing::TestWithParam<int32_t> {};

// The level's start and a death in play, in one game.
TEST_P(LevelStartTest, ValuesReadBackAndTheResetsOfARespawn) {
    const int32_t number = GetParam();
    const LevelValues::Level& values = LevelValues::ForLevelNumber(number);
    ASSERT_EQ(values.levelNumber, number) << "no values table";
    std::unique_ptr<WendleTesting::GameHarness> harness = LevelTesting::StartGameLevel(number);
    LevelCommon& level = *LevelTesting::CurrentLevel(*harness);
    ASSERT_EQ(level.GetStateName(), "LEVELSTART");
    ASSERT_EQ(level.GetLevelNumber(), number);
    // Every object a pass looks for was found: a missing one is reported in the title.
    const std::string title = harness->GetTitle().c_str();
    EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;

    {
        SCOPED_TRACE("the values table");
        CheckValuesTable(values, level);
    }
    for (const Spot& spot : kSpots)
        if (spot.level == number) CheckSpot(spot, values, level);

    // ---- A death in play. The level runs its resets on the frame after the player asks for its
    // respawn; each is given something to put back just before.
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return level.GetStateName() == "LEVELUDPATE"; }, 60));
    harness->Step(5);
    for (const Reset& reset : kResets) {
        if (reset.level != number || reset.kind != Reset::kCleared) continue;
        // Brought back first, as a flick of the group's lever does.
        FindObject<SwitchPerma>(reset.lever)->RespawnGroup();
        harness->Step();
        ASSERT_GT(CountNamed(reset.name), 0u) << reset.name << " rebuilt before the death";
    }

    PlayerClass* player = harness->Find<PlayerClass>("Player");
    ASSERT_NE(player, nullptr);
    const Math::Vector2D checkpoint = PositionOf(*harness->Find<Checkpoint>("Checkpoint"));
    player->PlayerSetDead();
    ASSERT_TRUE(harness->StepUntil([&] { return player->IsRespawnPending(); }, 200));
    ASSERT_EQ(level.GetDeaths(), 0);

    struct Moved {
        std::string name;
        Positions before;
    };
    std::vector<Moved> moved;  // objects a reset must put back where they stood
    for (const Reset& reset : kResets) {
        if (reset.level != number) continue;
        switch (reset.kind) {
            case Reset::kCrumbled: {
                moved.push_back({reset.name, PositionsOf(reset.name)});
                const auto platforms = LiveOf<TempPlatform>(reset.name);
                ASSERT_GT(platforms.size(), 1u) << reset.name;
                platforms.back()->Destroy();  // fallen
                break;
            }
            case Reset::kCrates: {
                moved.push_back({"Crate", PositionsOf("Crate")});
                // A crate of the course, smashed; the first one is the pattern, placed off the course.
                const auto crates = LiveOf<Crate>("Crate");
                if (crates.size() > 1) crates.back()->Destroy();
                break;
            }
            case Reset::kLeverTargets: {
                const auto* lever = FindObject<SwitchGeneric>(reset.name);
                ASSERT_NE(lever, nullptr) << reset.name;
                ASSERT_FALSE(lever->targetNames.empty()) << reset.name;
                for (size_t i = 0; i < lever->targetNames.size(); ++i) {
                    const char* name = lever->targetNames[i].c_str();
                    moved.push_back({name, PositionsOf(name)});
                    // All the way out, where a flick of the lever leaves them.
                    for (const auto& target : LiveNamed(name))
                        target->SetPosition(PositionOf(*target) + lever->targetOffsets[i]);
                }
                break;
            }
            case Reset::kPlatformHome: {
                auto* platform = FindObject<HMP>(reset.name);
                ASSERT_NE(platform, nullptr) << reset.name;
                moved.push_back({reset.name, PositionsOf(reset.name)});
                platform->SetPosition(PositionOf(*platform) + Math::Vector2D(200.0f, 0.0f));
                platform->moving = true;
                break;
            }
            case Reset::kCleared: break;  // rebuilt above
        }
    }
    harness->Step();
    EXPECT_EQ(level.GetDeaths(), 1);
    EXPECT_FLOAT_EQ(player->GetPositionX(), checkpoint.x) << "back at the first checkpoint";
    EXPECT_TRUE(player->GetVisible());
    harness->Step(3);
    EXPECT_EQ(level.GetDeaths(), 1) << "one death counted once";
    EXPECT_FALSE(player->IsRespawnPending());

    for (const Moved& m : moved) EXPECT_EQ(PositionsOf(m.name.c_str()), m.before) << m.name << " put back";
    for (const Reset& reset : kResets) {
        if (reset.level != number) continue;
        if (reset.kind == Reset::kPlatformHome) {
            EXPECT_FALSE(FindObject<HMP>(reset.name)->moving) << reset.name;
        }
        if (reset.kind != Reset::kCleared) continue;
        EXPECT_EQ(CountNamed(reset.name), 0u) << reset.name << " cleared by the respawn";
        // Its lever brings the group back, named and timed as at start.
        FindObject<SwitchPerma>(reset.lever)->RespawnGroup();
        harness->Step();
        const auto rebuilt = LiveOf<TempPlatform>(reset.name);
        EXPECT_EQ(rebuilt.size(), static_cast<size_t>(reset.count)) << reset.name;
        const LevelValues::CrumblingGroup* group = GroupNamed(values, reset.name);
        ASSERT_NE(group, nullptr) << reset.name;
        EXPECT_EQ(PositionsOf(reset.name), AsPositions(level.GetGroupRecord(group->group))) << reset.name;
        for (const TempPlatform* platform : rebuilt) EXPECT_FLOAT_EQ(platform->delay, reset.delay) << reset.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest, testing::Values(2, 3, 4, 5, 6),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
