#include "game/testing/Wendle_Level1Route.h"

namespace WendleTesting {

namespace {

// Positions are the player's x; "up 128" is how far the next top lies above the one the player leaves.
constexpr RouteMove kRoute[] = {
    // The lower path to the foot of the high wall.
    Run(-420.0f, false, "start"),
    Jump(-250.0f, 8),  // up 55
    Run(-180.0f),
    Jump(-40.0f, 8),  // up 56
    Run(270.0f),
    Jump(500.0f, 8),  // over the pit
    Run(1400.0f),
    Jump(1600.0f, 14),  // up 128
    Run(2300.0f),
    Jump(2480.0f, 14),  // up 128
    // The small platforms up beside the wall, then the upper path back left to the teleport pad.
    Stop(2520.0f),
    Jump(2626.0f, 12),
    Jump(2709.0f, 12),
    Jump(2583.0f, 12),
    Jump(2411.0f, 12),
    Jump(2150.0f, 12),
    Jump(1860.0f, 12),
    Run(1340.0f),
    Jump(1200.0f, 12),  // up 107
    Run(700.0f),
    Jump(580.0f, 12),  // up 107
    Run(140.0f),
    Jump(20.0f, 12),  // up 107
    Stop(-110.0f),
    Jump(-198.0f, 6, false, "onto the teleport pad"),  // it stands 6 above the platform
    AwaitBeyond(3000.0f, 400, "teleported"),
    // The camera pans over to the player (about ten seconds), which then fades in.
    Wait(600),
    // The first checkpoint's platform to the second checkpoint: steps up, then a small platform and a long jump.
    Stop(3720.0f),
    Run(4150.0f),
    Jump(4377.0f, 10),  // up 83
    Run(4460.0f),
    Jump(4696.0f, 10),  // up 70
    Run(4790.0f),
    Jump(5018.0f, 10, false, "the small platform"),
    Stop(5025.0f),
    Jump(5420.0f, 14, false, "to checkpoint 2"),
    // Checkpoint 2 to checkpoint 3: the lever that brings the crumbling steps, and two long jumps.
    Run(5900.0f, true),
    Jump(6550.0f, 14, true, "the 450 gap"),
    Run(6700.0f, false, "through the lever"),
    Jump(6925.0f, 12, false, "onto the lever's crumbling steps"),
    Run(7060.0f, true),
    Jump(7700.0f, 14, true, "to checkpoint 3"),
    // On the third checkpoint's platform. The course beyond is not routed yet.
};

}  // namespace

std::span<const RouteMove> Level1Route() {
    return kRoute;
}

}  // namespace WendleTesting
