// Level1's values for its level class. The pressure plates' press time, the gates' steps and lifts,
// the moving platform's travel and speed and the teleport pad's destination are our own choice (tuned
// with the level's course); the rest is fixed.
#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {
namespace {

constexpr Spring kSprings[] = {{"Spring1", 50.0f, 0.0f}, {"Spring2", 50.0f, 0.0f}};

constexpr PermanentLever kPermanentLevers[] = {{"SwitchPerma1", true, 2}, {"SwitchPerma2", false, 3}};

constexpr CrumblingGroup kCrumbling[] = {
    {"TempPlatform1", 0, 0.45f, false},
    {"TempPlatform2", 2, 0.4f, true},
    {"TempPlatform3", 3, 0.4f, false},
};

// Our choice: a plate holds its gates open for three seconds.
constexpr PressSwitch kPressSwitches[] = {{"PressSwitch1", 3.0f}, {"PressSwitch3", 3.0f}};

// Our choice within the gates' usual range: the first rises, the pair parts, lower half down.
constexpr Gate kGates[] = {
    {"PressGate1", {0.0f, 3.0f}, 130.0f, "PressSwitch1"},
    {"PressGate2", {0.0f, -3.5f}, -150.0f, "PressSwitch3"},
    {"PressGate3", {0.0f, 3.5f}, 150.0f, "PressSwitch3"},
};

// Our choice: the travel and speed the other levels' moving platforms use.
constexpr MovingPlatform kMovingPlatforms[] = {{"HMP1", 510.0f, 0.0f, {4.0f, 0.0f}, false}};

// Our choice: the pad is the start area's way out past the high wall; it sets the player down on the
// large platform beside the first checkpoint.
constexpr Teleport kTeleports[] = {{"TeleportPlatform1", {3700.0f, -100.0f}, 1.0f, 8.0f, false}};

constexpr ResetPass kResets[] = {
    {ResetKind::TempPlatforms, 0},
    {ResetKind::TempPlatforms, 3},
    {ResetKind::Crates},
    {ResetKind::MovingPlatform, 0, "HMP1"},
};

}  // namespace

const Level kLevel1{
    .levelNumber = 1,
    .factoryIndex = 3,
    .springs = kSprings,
    .permanentLevers = kPermanentLevers,
    .cloudSigns = 11,
    .crumblingGroups = kCrumbling,
    .pressSwitches = kPressSwitches,
    .gates = kGates,
    .movingPlatforms = kMovingPlatforms,
    .teleports = kTeleports,
    .levers = {},
    .closingSpikes = {},
    .resets = kResets,
};

}  // namespace LevelValues
