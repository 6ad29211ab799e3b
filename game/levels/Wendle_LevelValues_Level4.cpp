// Level4's values for its level class. The lever offsets and steps, the teleport pads' destination and
// the closing spikes' step are our own choice (tuned with the level's course); the rest is fixed.
#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {
namespace {

constexpr Spring kSprings[] = {{"Spring1", 50.0f, 0.0f}};

constexpr CrumblingGroup kCrumbling[] = {{"TempPlatform1", 0, 0.45f, false}};

// Our choice: every pad sends the player to the same place.
constexpr Teleport kTeleports[] = {
    {"TeleportPlatform1", {6688.0f, 24.0f}, 1.0f, 8.0f, false},
    {"TeleportPlatform2", {6688.0f, 24.0f}, 1.0f, 8.0f, false},
    {"TeleportPlatform3", {6688.0f, 24.0f}, 1.0f, 8.0f, false},
    {"TeleportPlatform4", {6688.0f, 24.0f}, 1.0f, 8.0f, false},
};

// Our choice: platforms slide one platform's width to the right, spikes and walls drop 165 units.
constexpr LeverTarget kSwitchG1[] = {
    {"LargePlatform1", {223.0f, 0.0f}, {10.5f, 0.0f}},
    {"Spikes1", {0.0f, -165.0f}, {0.0f, -5.0f}},
};
constexpr LeverTarget kSwitchG2[] = {
    {"BlockWall1", {0.0f, -165.0f}, {0.0f, -5.0f}},
    {"VSpikes1", {0.0f, -165.0f}, {0.0f, -5.0f}},
};
constexpr LeverTarget kSwitchG3[] = {
    {"LargePlatform2", {223.0f, 0.0f}, {10.5f, 0.0f}},
    {"VSpikes2", {0.0f, -165.0f}, {0.0f, -5.0f}},
    {"BlockWall2", {0.0f, -165.0f}, {0.0f, -5.0f}},
};
constexpr Lever kLevers[] = {{"SwitchG1", kSwitchG1}, {"SwitchG2", kSwitchG2}, {"SwitchG3", kSwitchG3}};

// Our choice: the halves close one unit per update.
constexpr ClosingSpikes kClosingSpikes[] = {
    {"ProxySpikesL1", {1.0f, 0.0f}},
    {"ProxySpikesL2", {1.0f, 0.0f}},
    {"ProxySpikesL3", {1.0f, 0.0f}},
};

constexpr ResetPass kResets[] = {
    {ResetKind::TempPlatforms, 0},
    {ResetKind::Crates},
    {ResetKind::LeverTargets, 0, "SwitchG1"},
    {ResetKind::LeverTargets, 0, "SwitchG2"},
    {ResetKind::LeverTargets, 0, "SwitchG3"},
};

}  // namespace

const Level kLevel4{
    .levelNumber = 4,
    .factoryIndex = 6,
    .springs = kSprings,
    .permanentLevers = {},
    .cloudSigns = 5,
    .crumblingGroups = kCrumbling,
    .pressSwitches = {},
    .gates = {},
    .movingPlatforms = {},
    .teleports = kTeleports,
    .levers = kLevers,
    .closingSpikes = kClosingSpikes,
    .resets = kResets,
};

}  // namespace LevelValues
