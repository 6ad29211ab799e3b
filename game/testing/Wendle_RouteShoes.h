#pragma once
// The route moves that put on each pair of shoes: one tap of the shoe's key (a shoe that the level has
// not unlocked stays off).

#include "game/player/Wendle_PlayerClass.h"
#include "game/testing/Wendle_Route.h"

namespace WendleTesting {

inline constexpr RouteMove kRunningShoes = TapKey(PlayerClass::kKeyA);
inline constexpr RouteMove kJetstreamShoes = TapKey(PlayerClass::kKeyS);
inline constexpr RouteMove kIceSkates = TapKey(PlayerClass::kKeyD);
inline constexpr RouteMove kHeavyShoes = TapKey(PlayerClass::kKeyQ);
inline constexpr RouteMove kWingedShoes = TapKey(PlayerClass::kKeyW);

}  // namespace WendleTesting
