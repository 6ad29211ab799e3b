#include "game/testing/Wendle_Level7Route.h"

#include "game/Wendle_PlayerClass.h"

namespace WendleTesting {

namespace {

// Positions are the player's x; "up 124" is how far the next top lies above the one the player leaves.
constexpr RouteMove kRoute[] = {
    // The plate opens the gate and sets the column going; the two moving platforms carry the player on.
    Run(-736.0f, false, "onto the plate"),
    Wait(30),
    Run(-541.0f, false, "onto the first moving platform"),
    TapKey(PlayerClass::kKeyS),  // the jetstream shoes: the higher jump, and the wall jumps further on
    AwaitBeyond(-70.0f, 300, "carried"),
    Jump(240.0f, 14, false, "up onto the second"),  // up 197
    AwaitBeyond(700.0f, 300, "carried under the shaft"),
    // Wall jumps up the shaft's hangable face, over its right column to the first checkpoint after the
    // start.
    ClimbWall(40.0f, 990.0f, 300, "up the shaft by wall jumps"),
    Stop(990.0f, "over the column onto the first checkpoint's platform"),
    // The running shoes' sprint over the 430 gap, up 124.
    TapKey(PlayerClass::kKeyA),
    Run(1420.0f, true),
    Jump(1950.0f, 14, true, "the 430 gap up to the spiked platform"),
    // At the foot of the wall before the platform over the spikes: its top stands 300 above this floor
    // and has no hangable face. The winged shoes' second jump at the first one's peak lifts the feet
    // 297.6, level with the top by the time they reach the wall's corner; the player goes on over the
    // corner onto the top.
    TapKey(PlayerClass::kKeyW),
    Stop(2010.0f, "below the wall"),
    JumpUp(2080.0f, 0, 30, 400.0f, "the winged shoes' second jump at the first one's peak onto the wall's top"),
};


}  // namespace

std::span<const RouteMove> Level7Route() {
    return kRoute;
}

}  // namespace WendleTesting
