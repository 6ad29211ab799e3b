#pragma once
// The route through Level7 with its shoes, by keys alone (see Wendle_Route.h): from the start onto the
// pressure plate, which opens the gate and sets the wall column chasing, on the two moving platforms,
// up the shaft by wall jumps to the first checkpoint after the start, over the long gap and the wall,
// the gap beyond and the tunnel under the spikes to the second, down the crate shaft and up the column
// beyond it to the third, through the two spring boxes and the spiked corridor to the fourth, through
// the crates, up a shaft and two tunnels to the fifth, and up a wall, through the third tunnel and down
// the spiked shaft to the last, and through the tunnel, the springs and the maze beyond it as far as the
// spiked platform's end. The play test runs it; the frame-step benchmark steps the level while
// the player runs it.

#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

std::span<const RouteMove> Level7Route();

}  // namespace WendleTesting
