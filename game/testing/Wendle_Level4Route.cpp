#include "game/testing/Wendle_Level4Route.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/testing/Wendle_RouteShoes.h"

namespace WendleTesting {

namespace {

// The shoes on this course. The heavy shoes stomp when the ability key goes down in the air: straight
// down, fast enough to break through crates, and they jump lower (97 against the running shoes' 139). The
// ice skates slide on at the speed they were given; a slide over a gap rides up the far platform's
// bevelled corner where a run sticks on it. The jetstream shoes jump 234 and hang on the climbable faces.

// Positions are the player's x (y where a move says so). Checkpoints are counted as the level shows them.
constexpr RouteMove kRoute[] = {
    // The start's floor ends in a crate plug over a shaft, and the shaft's floor in a second one: both
    // stomped through, down to the floor under the spiked row.
    Run(-330.0f, false, "start"),
    Stop(-310.0f),
    kHeavyShoes,
    Jump(-310.0f, 10, true, "stomp through the first crates"),
    Run(130.0f),
    Stop(130.0f),
    Jump(130.0f, 10, true, "stomp through the second crates"),
    // Two gaps of 101 and 90 under spikes hanging 143 above the floor: any jump meets them; a sprint
    // dips 3 into the gap and sticks on the far corner, a slide at the same speed rides over it.
    kRunningShoes,
    Stop(104.0f),
    Run(250.0f, true),
    kIceSkates,
    Run(480.0f, true, "slide over the first gap under the spikes"),
    kRunningShoes,
    Stop(410.0f),
    Run(560.0f, true),
    kIceSkates,
    Run(800.0f, true, "slide over the second gap under the spikes"),
    kRunningShoes,
    Stop(850.0f, "checkpoint 1"),
    // The 324 gap up 32, the crate plug between two walls, then the slide under the low walls (44 above
    // the floor) and the spikes hanging 28 above the crumbling row.
    Run(1040.0f, true),
    Jump(1440.0f, 14, true, "the 324 gap"),
    Stop(1500.0f, "on the crates"),
    kHeavyShoes,
    Jump(1500.0f, 10, true, "stomp through the third crates"),
    kRunningShoes,
    Run(1700.0f, true),
    kIceSkates,
    Run(2070.0f, true, "slide under the low walls and the spikes"),
    // The 418 gap onto the small platform before the first shaft (faces at 2807 and 2924). The jump
    // into the shaft passes under its left column (bottom -353) and hangs on the right face; taken at
    // this speed the wall jumps bring the player over the right column's top (-153) under the ceiling
    // (-58) onto the platform beyond.
    kRunningShoes,
    Run(2240.0f, true),
    Jump(2725.0f, 14, true, "the 418 gap"),
    kJetstreamShoes,
    Stop(2700.0f),
    Run(2755.0f),
    Climb(-118.0f, 3000.0f, 600, "up the first shaft, over its right column"),
    // At a walk over the crates (a sprint breaks through them) to the last plug before the wall at 4497.
    kRunningShoes,
    Run(3380.0f, false, "checkpoint 2"),
    Run(4440.0f, false, "over the crates at a walk"),
    kHeavyShoes,
    Stop(4440.0f),
    Jump(4440.0f, 10, true, "stomp through the fourth crates"),
    // A spring fills the 34 gap in the floor under a row of spikes 140 above it: it would launch the
    // player into them, and the spikes leave room for a rise of 70 only. A heavy jump at speed cut off
    // by a stomp once 52 up clears the spring and comes straight down beyond it.
    kRunningShoes,
    Run(4600.0f, true),
    kHeavyShoes,
    Run(4668.0f),
    RiseAbove(-312.0f, 4800.0f, 1, 60, "hop over the first spring under the spikes"),
    Jump(4800.0f, 2, true, "stomp short of the spikes"),
    // The second spring, walked onto at the shaft's middle (its right wall's foot meets spikes),
    // launches the player up its shaft; wall jumps up its faces to checkpoint 3.
    kJetstreamShoes,
    Run(5030.0f),
    RiseAbove(-200.0f, 5076.0f, 0, 120, "onto the second spring, launched up its shaft"),
    Climb(160.0f, 5200.0f, 600, "up the spring's shaft to checkpoint 3"),
    // Through the lever: the wall and the spikes beyond the next crate plug sink 165, and a jetstream
    // jump from the platform's end clears both walls of that plug into the wide shaft.
    Run(5555.0f, false, "through the lever: the wall beyond the crates sinks"),
    Jump(6180.0f, 14, false, "over both walls of the crates' shaft"),
    // Up the wide shaft (faces at 6219 and 6400) over the spiked tops of its right columns, down onto the
    // crates between the closing spikes, stomped through at once, to checkpoint 4.
    Run(6300.0f, false, "in the wide shaft"),
    Climb(430.0f, 6525.0f, 600, "up the wide shaft, over the spiked columns"),
    kHeavyShoes,
    Jump(6525.0f, 10, true, "stomp between the closing spikes"),
    kRunningShoes,
    Run(6680.0f, false, "checkpoint 4"),
    // The four teleport pads over the pit all send the player back to checkpoint 4 once it has stood on
    // one for 0.1 s and faded for 1 s: each is left by a jetstream jump as soon as the player lands (the
    // gaps 456 up 132, 476 up 137 (met at the pad's corner), 227 down 260, 343 up 139, 98 up 49).
    kJetstreamShoes,
    Run(7090.0f),
    Jump(7604.0f, 14, false, "onto the first teleport pad"),
    Jump(8154.0f, 14, false, "onto the second pad before the first sends the player back"),
    Jump(8455.0f, 4, false, "down onto the third pad"),
    Jump(8872.0f, 14, false, "onto the fourth pad"),
    Jump(9060.0f, 14, false, "off the pads onto the last lever's platform"),
    // The last lever slides the platform over the portal's shaft away and sinks the wall before the
    // portal's room to a top 229 above the floor; taken from a standstill at 9340, the jetstream jump's
    // top (398) passes over it onto the slid platform. The room lies under that platform: off its far
    // end, falling clear of it, then back left over the room's right wall (top -325) onto the portal.
    Run(9200.0f, false, "through the last lever"),
    Stop(9340.0f),
    Jump(9700.0f, 60, false, "over the sunk wall onto the slid platform"),
    Run(9900.0f, false, "off the slid platform's far end"),
    Wait(22),
    Run(9740.0f, false, "back under the platform, over the portal"),
};

}  // namespace

std::span<const RouteMove> Level4Route() {
    return kRoute;
}

}  // namespace WendleTesting
