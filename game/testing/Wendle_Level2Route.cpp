#include "game/testing/Wendle_Level2Route.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/testing/Wendle_RouteShoes.h"

namespace WendleTesting {

namespace {

// Positions are the player's x (heights its y, the centre, 36 above the top it stands on). The
// jetstream shoes (S) climb and jump high; the running shoes (A) sprint over the long gaps.
constexpr RouteMove kRoute[] = {
    // The start to checkpoint 1: a jetstream jump up the 161 step beside the low wall, a sprint jump
    // over the small platform's spikes (it must leave before x -25) and the spikes beyond, then wall
    // jumps up the shaft between x 575 and 711.
    kJetstreamShoes,
    Run(-560.0f, false, "start"),
    Jump(-300.0f, 25, false, "up the first step"),
    Run(-220.0f),
    kRunningShoes,
    Run(-55.0f, true),
    Jump(380.0f, 25, true, "over the spikes"),
    kJetstreamShoes,
    Stop(640.0f),
    Climb(600.0f, 790.0f, 600, "the first shaft"),
    // To checkpoint 2: down the gap past the platform's end, one wall jump off its low climbable face
    // (from no higher than 320, or the jump meets the wall above) into the low passage, then wall
    // jumps up the shaft between x 1722 and 1858, started standing so that the first hang is high.
    Run(1175.0f, false, "off the edge"),
    WallJump(1400.0f, 3, 320.0f, "into the low passage"),
    Run(1700.0f),
    Stop(1770.0f),
    Climb(560.0f, 1950.0f, 600, "the second shaft"),
    // To checkpoint 3: down the middle of the spiked shaft, over the first plate, and a jetstream jump
    // through the opened gates (between the lower half's spiked top and the upper half's spiked
    // bottom) onto the column's climbable face, one wall jump up to its top.
    Run(2320.0f, false, "into the spiked shaft"),
    Stop(2362.0f, "down the spiked shaft"),
    Run(2780.0f, false, "onto the first plate"),
    Run(3125.0f, false, "to the gates"),
    ClimbWall(-130.0f, 3450.0f, 600, "through the gates and up the column"),
    // To checkpoint 4: over the second plate, a sprint under the third gate and a sprint jump over the
    // gap, then a jetstream jump over the crates onto the far column's face and up it.
    Run(3700.0f, false, "over the second plate"),
    kRunningShoes,
    Run(4255.0f, true, "under the third gate"),
    Jump(4700.0f, 20, true, "over the gap"),
    kJetstreamShoes,
    Stop(4900.0f),
    ClimbWall(200.0f, 5620.0f, 600, "over the crates and up the column"),
    // To checkpoint 5: up to the springs' platform, onto the right-hand spring, up clear of the wall's
    // spikes (x no more than 7031 below 635), then against the wall until above its top: the spring's
    // lift clears the platform's corner by about 3.
    Run(5925.0f),
    Jump(6420.0f, 20, false, "up to the springs' platform"),
    Run(6560.0f),
    RiseAbove(600.0f, 6998.0f, 20, 300, "onto the springs"),
    RiseAbove(660.0f, 7025.0f, 0, 100, "up past the spikes"),
    Stop(7150.0f, "over the wall's top to checkpoint 5"),
    // To checkpoint 6: down the spiked shaft left of the crumbling step in it, across the crumbling
    // floor before it falls, and wall jumps up the single wall at x 7869, clear of the spikes facing it.
    Run(7515.0f, false, "into the spiked shaft"),
    Stop(7552.0f, "down the spiked shaft"),
    Run(7780.0f, false, "over the crumbling floor"),
    ClimbWall(813.0f, 7960.0f, 600, "up the wall to checkpoint 6"),
    // To the portal: jetstream jumps by the lone crumbling step to the portal's platform.
    Run(8290.0f),
    Jump(8852.0f, 20, false, "onto the lone crumbling step"),
    Jump(9350.0f, 20, false, "off it before it falls"),
    Run(9450.0f),
    Jump(9950.0f, 20, false, "up to the portal's platform"),
    Run(10302.0f, false, "into the portal"),
};

}  // namespace

std::span<const RouteMove> Level2Route() {
    return kRoute;
}

}  // namespace WendleTesting
