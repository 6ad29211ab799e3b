#pragma once
// The route through Level6 by keys alone (see Wendle_Route.h), with the shoes the level gives: the
// running shoes' sprint jumps, the ice skates' slides under hanging spikes, the jetstream shoes' climbs,
// and the winged shoes' double jumps and hovers through the spiked corridors and shafts; from the start
// through the three levers, every checkpoint and the moving platform to the portal. No place needs the
// heavy shoes.

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level6Route();

}  // namespace WendleTesting
