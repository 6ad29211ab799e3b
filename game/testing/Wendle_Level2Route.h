#pragma once
// The route through Level2 with the running and jetstream shoes, by keys alone (see Wendle_Route.h):
// from the start up the wall-jump shafts, through the plate-opened gates, off the springs and up the
// last single wall, through every checkpoint to the portal. The play test runs it.

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level2Route();

}  // namespace WendleTesting
