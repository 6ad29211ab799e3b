// Level3's values for its level class: one lever that slides three platforms out and lowers a wall, a
// small platform and spikes out of the way.
#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {
namespace {

constexpr Spring kSprings[] = {{"Spring1", 50.0f, 0.0f}};

constexpr CrumblingGroup kCrumbling[] = {{"TempPlatform1", 0, 0.45f, false}};

constexpr LeverTarget kSwitchG1[] = {
    {"LargePlatform1", {223.0f, 0.0f}, {11.0f, 0.0f}},  {"LargePlatform2", {446.0f, 0.0f}, {11.0f, 0.0f}},
    {"LargePlatform3", {669.0f, 0.0f}, {11.0f, 0.0f}},  {"BlockWall1", {0.0f, -70.0f}, {0.0f, -0.55f}},
    {"SmallPlatform1", {0.0f, -70.0f}, {0.0f, -0.55f}}, {"Spikes1", {0.0f, -70.0f}, {0.0f, -0.55f}},
};
constexpr Lever kLevers[] = {{"SwitchG1", kSwitchG1}};

constexpr ResetPass kResets[] = {
    {ResetKind::TempPlatforms, 0},
    {ResetKind::Crates},
    {ResetKind::LeverTargets, 0, "SwitchG1"},
};

}  // namespace

const Level kLevel3{
    .levelNumber = 3,
    .factoryIndex = 5,
    .springs = kSprings,
    .permanentLevers = {},
    .cloudSigns = 5,
    .crumblingGroups = kCrumbling,
    .pressSwitches = {},
    .gates = {},
    .movingPlatforms = {},
    .teleports = {},
    .levers = kLevers,
    .closingSpikes = {},
    .resets = kResets,
};

}  // namespace LevelValues
