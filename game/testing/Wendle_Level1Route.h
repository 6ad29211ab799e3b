#pragma once
// The route through Level1 with the running shoes, by keys alone (see Wendle_Route.h): from the start
// along the lower path, up beside the high wall, back along the upper path to the teleport pad, and on
// through every checkpoint (the long gaps and the crates with the sprint, the lever's crumbling steps,
// the pressure plates and their gates, the springs, the moving platform) to a hop into the portal. The
// route ends there; the portal then takes the player to the score screen by itself. The play test runs
// it; the frame-step benchmark steps the level while the player runs it.

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level1Route();

}  // namespace WendleTesting
