#pragma once
// The route through Level5 by keys alone (see Wendle_Route.h) with the shoes the level gives: the winged
// shoes' second jump over the first pillar and wall and their hover under a hanging wall and through the
// spiked hole, the jetstream shoes' wall jumps, the springs' launches, the heavy shoes' stomp through the
// crates, and a sprint jump hovering over the first pair of closing spikes. It ends on the blocks between
// the two pairs, past the fourth checkpoint (see Wendle_Level5PlayTests.cpp for why there).

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level5Route();

}  // namespace WendleTesting
