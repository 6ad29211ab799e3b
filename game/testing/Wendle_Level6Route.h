#pragma once
// The route through Level6 by keys alone (see Wendle_Route.h), with all five shoes.

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level6Route();

}  // namespace WendleTesting
