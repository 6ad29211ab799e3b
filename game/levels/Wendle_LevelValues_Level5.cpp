// Level5's values for its level class.
#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {
namespace {

constexpr Spring kSprings[] = {{"Spring1", 45.0f, 0.0f}};

// Group 0 is the number the TempPlatforms pass in kResets must repeat.
constexpr CrumblingGroup kCrumbling[] = {{"TempPlatform1", 0, 0.45f, false}};

// Rows name left halves only; the positive x step moves them right, one unit per update.
constexpr ClosingSpikes kClosingSpikes[] = {
    {"ProxySpikesL1", {1.0f, 0.0f}},
    {"ProxySpikesL2", {1.0f, 0.0f}},
};

constexpr ResetPass kResets[] = {
    {ResetKind::TempPlatforms, 0},
    {ResetKind::Crates},
};

}  // namespace

// The factory index is the level's place in GameLevels(), counted from "Intro" at 0, so Level5 is
// 7.
const Level kLevel5{
    .levelNumber = 5,
    .factoryIndex = 7,
    .springs = kSprings,
    .permanentLevers = {},
    .cloudSigns = 7,
    .crumblingGroups = kCrumbling,
    .pressSwitches = {},
    .gates = {},
    .movingPlatforms = {},
    .teleports = {},
    .levers = {},
    .closingSpikes = kClosingSpikes,
    .resets = kResets,
};

}  // namespace LevelValues
