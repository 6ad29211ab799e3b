// The menu hub's values for its level class: one sign for its tutorial cloud and nothing else to set
// up or reset (no springs, levers, crumbling groups, plates, gates, moving platforms or pads).
#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {

const Level kInteractiveMenu{
    .levelNumber = 0,
    .factoryIndex = 2,
    .springs = {},
    .permanentLevers = {},
    .cloudSigns = 1,
    .crumblingGroups = {},
    .pressSwitches = {},
    .gates = {},
    .movingPlatforms = {},
    .teleports = {},
    .levers = {},
    .closingSpikes = {},
    .resets = {},
};

}  // namespace LevelValues
