#pragma once
// The route through Level4 by keys alone (see Wendle_Route.h), with the three shoes the level gives:
// the running shoes' sprint over the long gaps, the ice skates' slide under the low walls and hanging
// spikes, and the jetstream shoes' wall jumps up the shafts; from the start through every checkpoint
// and the lever's sliding platforms to the portal.

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level4Route();

}  // namespace WendleTesting
