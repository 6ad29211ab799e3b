#pragma once
// Routes through the menu hub by keys alone (see Wendle_Route.h), the up arrow as the jump key. A
// fresh game walks from the hub's spawn along the ground floor to the first bed and lies down on it
// (RETURN), which sends the game to the first level. With every level unlocked the player climbs the
// floors with the shoes and lies down on each bed; that route comes in legs, each ending with RETURN
// in front of a bed, so that a test can look at what each bed did before the next leg.

#include <cstdint>
#include <span>

#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

// From the spawn to the first bed, then RETURN.
std::span<const RouteMove> HubFirstBedRoute();

struct HubLeg {
    std::span<const RouteMove> moves;
    int32_t bed = 0;  // the level the leg's closing RETURN starts
};

// Every bed, every level unlocked (all five shoes), from the spawn up to the top floor's bed.
std::span<const HubLeg> HubEveryBedRoute();

// The beds in the levels' order, each leg from where the hub puts the player back after the level
// before (the spawn beside its bed): the first from the hub's own spawn, then from bed 1 to 2, ... 6 to 7.
std::span<const HubLeg> HubBedsInOrderRoute();

}  // namespace WendleTesting
