// Level2's values for its level class. The pressure plates' press time and the gates' steps and lifts
// are our own choice (tuned with the level's course); the rest is fixed.
#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {
namespace {

constexpr Spring kSprings[] = {{"Spring1", 50.0f, 0.0f}};

constexpr PermanentLever kPermanentLevers[] = {{"SwitchPerma1", false, 2}};

// The second group waits, destroyed at start, until one of its levers brings it back.
constexpr CrumblingGroup kCrumbling[] = {
    {"TempPlatform1", 0, 0.45f, false},
    {"TempPlatform2", 2, 0.5f, true},
};

// Our choice: a plate holds its gates open for three seconds.
constexpr PressSwitch kPressSwitches[] = {{"PressSwitch1", 3.0f}, {"PressSwitch2", 3.0f}};

// Our choice: the lower half of the first gate sinks while its flipped upper half rises; the second
// plate's gate rises.
constexpr Gate kGates[] = {
    {"PressGate1", {0.0f, -3.8f}, -130.0f, "PressSwitch1"},
    {"PressGate2", {0.0f, 3.8f}, 130.0f, "PressSwitch1"},
    {"PressGate3", {0.0f, 3.0f}, 130.0f, "PressSwitch2"},
};

// The lift rises 230 units at 1.5 per update once the player stands on it.
constexpr MovingPlatform kMovingPlatforms[] = {{"VMP1", 0.0f, 230.0f, {0.0f, 1.5f}, false}};

constexpr Teleport kTeleports[] = {{"TeleportPlatform1", {3610.0f, -100.0f}, 0.6f, 8.0f, false}};

constexpr ResetPass kResets[] = {
    {ResetKind::TempPlatforms, 0},
    {ResetKind::DestroyAll, 0, "TempPlatform2"},
    {ResetKind::Crates},
};

}  // namespace

const Level kLevel2{
    .levelNumber = 2,
    .factoryIndex = 4,
    .springs = kSprings,
    .permanentLevers = kPermanentLevers,
    .cloudSigns = 8,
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
