#pragma once
// The route through Level4 by keys alone (see Wendle_Route.h), with the four shoes the level gives:
// the heavy shoes' stomp through the crate plugs (and a short hop cut off by a stomp under low spikes),
// the ice skates' slide over the gaps under hanging spikes, the running shoes' sprint over the long
// gaps, and the jetstream shoes' wall jumps up the shafts and high jumps across the teleport pads; from
// the start through every checkpoint and the two levers to the portal.

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level4Route();

}  // namespace WendleTesting
