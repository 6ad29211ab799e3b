// Level6's values for its level class. The crumbling platforms' delay and the closing spikes' step are
// our own choice (the values of the other levels); the rest is fixed.
#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {
namespace {

// Our choice: the delay of every other level's "TempPlatform1".
constexpr CrumblingGroup kCrumbling[] = {{"TempPlatform1", 0, 0.45f, false}};

// "HMP1" runs 510 units to the right of where it stands, 4 units per update, from rest.
constexpr MovingPlatform kMovingPlatforms[] = {{"HMP1", 510.0f, 0.0f, {4.0f, 0.0f}, false}};

// "SwitchG1" slides the two platforms that start on one spot one and two platform widths to the right;
// "SwitchG2" raises the one column of blocks and lowers the other; "SwitchG3" lowers a column of wall
// spikes and the wall beside it.
constexpr LeverTarget kSwitchG1[] = {
    {"LargePlatform1", {223.0f, 0.0f}, {10.5f, 0.0f}},
    {"LargePlatform2", {446.0f, 0.0f}, {10.5f, 0.0f}},
};
constexpr LeverTarget kSwitchG2[] = {
    {"VerticalPlatform1", {0.0f, 200.0f}, {0.0f, 5.0f}},
    {"VerticalPlatform2", {0.0f, -170.0f}, {0.0f, -5.0f}},
};
constexpr LeverTarget kSwitchG3[] = {
    {"VSpikes1", {0.0f, -165.0f}, {0.0f, -5.0f}},
    {"BlockWall1", {0.0f, -165.0f}, {0.0f, -5.0f}},
};
constexpr Lever kLevers[] = {{"SwitchG1", kSwitchG1}, {"SwitchG2", kSwitchG2}, {"SwitchG3", kSwitchG3}};

// Our choice: the halves close one unit per update, as in Level5.
constexpr ClosingSpikes kClosingSpikes[] = {
    {"ProxySpikesL1", {1.0f, 0.0f}},
    {"ProxySpikesL2", {1.0f, 0.0f}},
    {"ProxySpikesL3", {1.0f, 0.0f}},
    {"ProxySpikesL4", {1.0f, 0.0f}},
};

constexpr ResetPass kResets[] = {
    {ResetKind::TempPlatforms, 0},
    {ResetKind::Crates},
    {ResetKind::LeverTargets, 0, "SwitchG1"},
    {ResetKind::LeverTargets, 0, "SwitchG2"},
    {ResetKind::LeverTargets, 0, "SwitchG3"},
    {ResetKind::MovingPlatform, 0, "HMP1"},
};

}  // namespace

const Level kLevel6{
    .levelNumber = 6,
    .factoryIndex = 8,
    .springs = {},
    .permanentLevers = {},
    .cloudSigns = 1,
    .crumblingGroups = kCrumbling,
    .pressSwitches = {},
    .gates = {},
    .movingPlatforms = kMovingPlatforms,
    .teleports = {},
    .levers = kLevers,
    .closingSpikes = kClosingSpikes,
    .resets = kResets,
};

}  // namespace LevelValues
