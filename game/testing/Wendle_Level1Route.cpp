#include "game/testing/Wendle_Level1Route.h"

#include "game/player/Wendle_PlayerClass.h"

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
    // Checkpoint 3 to checkpoint 4: the sprint breaks through the stacked crates (only a fast player does)
    // and carries over two long gaps, the second with crates at its edge; a hop up past the flag.
    Stop(7700.0f),
    Run(8370.0f, true, "through the crates"),
    Jump(8900.0f, 14, true, "the 425 gap"),
    Stop(8850.0f),
    Run(9045.0f, true, "through the crates at the edge"),
    Jump(9560.0f, 14, true, "the 391 gap"),
    Run(9700.0f),
    Jump(9900.0f, 10, false, "up past checkpoint 4"),
    // The pressure plate lifts the gate ahead; under it, over the crumbling pair, to the spring, which
    // throws the player up beside the wall and over it onto the crumbling bridge.
    Stop(10121.0f, "on the pressure plate"),
    Run(10790.0f, true, "under the gate"),
    Jump(11450.0f, 14, true, "onto the spring and over the wall"),
    // The bridge ends at a high wall: it crumbles under the player, who drops past checkpoint 5.
    Run(12080.0f, true),
    Stop(12100.0f, "on the bridge's last planks"),
    Wait(80),
    // The long jump up to the lever's small platform, then with the moving platform to the crumbling
    // row and on up to the crates between the two levels.
    Run(12590.0f, true),
    Jump(13100.0f, 14, true, "the 422 gap up to the lever"),
    Stop(13130.0f),
    Jump(13600.0f, 14, false, "by the moving platform to the crumbling row"),
    Run(13880.0f),
    Jump(14040.0f, 14, false, "up 94"),
    Stop(14100.0f),
    Run(14570.0f, true, "through the crates"),
    Jump(15060.0f, 14, true, "to checkpoint 6"),
    // Up the small platforms to the second pressure plate, through the parted gates, the sprint over
    // the 527 gap onto the spring, which throws the player up beside the last wall to the portal's platform.
    Stop(15060.0f),
    Run(15200.0f),
    Jump(15281.0f, 12),  // up 99
    Jump(15429.0f, 12),  // up 94
    Jump(15600.0f, 12, false, "onto the second pressure plate"),
    Stop(15595.0f),
    Run(15960.0f),
    Jump(16200.0f, 6, false, "between the parted gates"),
    Run(16590.0f, true),
    Jump(17400.0f, 14, true, "the 527 gap onto the spring"),
    Stop(17590.0f, "under the portal"),
    // The portal hangs just above head height: a short hop into it.
    TapKey(PlayerClass::kKeyUp),
};

}  // namespace

std::span<const RouteMove> Level1Route() {
    return kRoute;
}

}  // namespace WendleTesting
