#pragma once
// The player's "ShoeSM": one state per shoe. Entering a state gives the player that shoe's movement
// values; its update runs the shoe's ability (hover, wall hang, slide, ground stomp; the sprint runs
// in the player's update).

#include <cstdint>

namespace ShoeSM {
enum State : int32_t { RUNNING, WINGED, JETSTREAM, ICESKATES, HEAVY };
}
