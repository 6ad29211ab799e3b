#pragma once
// The route through Level1 with the running shoes: from the start to the portal through every
// checkpoint, by keys alone (see Wendle_Route.h). The play test runs it; the frame-step benchmark
// steps the level while the player runs it.

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level1Route();

}  // namespace WendleTesting
