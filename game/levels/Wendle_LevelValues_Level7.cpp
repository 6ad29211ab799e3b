// Level7's values for its level class. The moving platforms' travel and speed are our own choice (the
// same as Level6's platform); the rest is fixed.
#include "game/levels/Wendle_LevelValues_Level7.h"

#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {
namespace {

constexpr Spring kSprings[] = {{"Spring1", 50.0f, 0.0f}};

constexpr PressSwitch kPressSwitches[] = {{"PressSwitch1", 0.7f}};

// Closed at its built y, raised 150 higher.
constexpr Gate kGates[] = {{"PressGate1", {0.0f, 5.5f}, 150.0f, "PressSwitch1"}};

// Our choice: both platforms travel 510 to the right at 4 units per update, starting still.
constexpr MovingPlatform kMovingPlatforms[] = {
    {"HMP1", 510.0f, 0.0f, {4.0f, 0.0f}, false},
    {"HMP2", 510.0f, 0.0f, {4.0f, 0.0f}, false},
};

// Straight up from the pad into the portal's enclosure.
constexpr Teleport kTeleports[] = {{"TeleportPlatform1", {0.0f, 1730.0f}, 1.4f, 8.0f, true}};

constexpr ResetPass kResets[] = {
    {ResetKind::Crates},
    {ResetKind::WallColumn},
};

constexpr NamedZOrder kZOrders[] = {
    {"SmallPlatform", 0.0f}, {"LargePlatform", 0.0f}, {"VerticalPlatform", -0.1f},
    {"BlockWall", -0.2f},    {"BlockWall1", 0.2f},    {"VSpikes", 0.0f},
    {"VSpikes1", 0.2f},      {"Spikes", 0.0f},        {"PressSwitchBase", 0.0f},
};

constexpr WallStep kWallSteps[] = {
    {14155.0f, 3.0f}, {13050.0f, 0.8f}, {11350.0f, 2.2f}, {8970.0f, 1.2f}, {6000.0f, 2.8f},
    {4750.0f, 1.2f},  {3500.0f, 1.5f},  {-900.0f, 3.2f},
};

}  // namespace

const Level kLevel7{
    .levelNumber = 7,
    .factoryIndex = 9,
    .springs = kSprings,
    .permanentLevers = {},
    .cloudSigns = 1,
    .crumblingGroups = {},
    .pressSwitches = kPressSwitches,
    .gates = kGates,
    .movingPlatforms = kMovingPlatforms,
    .teleports = kTeleports,
    .levers = {},
    .closingSpikes = {},
    .resets = kResets,
};

const std::span<const NamedZOrder> kLevel7ZOrders = kZOrders;

const WallColumn kLevel7WallColumn{
    .spikesName = "VSpikes1",
    .blocksName = "BlockWall1",
    .pressSwitch = "PressSwitch1",
    .startStep = 2.0f,
    .catchUpDistance = 800.0f,
    .catchUpStep = 7.0f,
    .steps = kWallSteps,
    .fallbackStep = 2.5f,
    .spikesHomeX = -1154.0f,
    .blocksHomeX = -1172.0f,
    .spikesBehindPlayer = 750.0f,
    .blocksBehindPlayer = 768.0f,
};

}  // namespace LevelValues
