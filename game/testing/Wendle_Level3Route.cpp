#include "game/testing/Wendle_Level3Route.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/testing/Wendle_RouteShoes.h"

namespace WendleTesting {

namespace {

// The shoes on this course. The running shoes sprint while the ability key is held; the ice skates slide
// on at the speed they were given (they add none of their own), low enough to pass under walls and spikes
// that leave 40 to 55 units above the floor; the jetstream shoes hang on the climbable faces and jump off
// them, and jump higher from the ground. A slide cannot jump: the running shoes go back on first.

// Positions are the player's x (y where a move says so). Checkpoints are counted as the level shows them.
constexpr RouteMove kRoute[] = {
    // Down into the first pit without touching the platform ahead (held against its side the player
    // sticks there), then a slide under the wall at 93 and the spikes hanging over the floor to 282.
    Run(-200.0f, false, "start"),
    Wait(25),
    Run(40.0f, true),
    kIceSkates,
    Run(480.0f, true, "slide under the first wall, past checkpoint 1"),
    kRunningShoes,
    Run(600.0f, true),
    Jump(1000.0f, 14, true, "the 311 gap, 64 up"),
    // The long slide under the spikes hanging between the walls at 1139 and 1863.
    Run(1050.0f, true),
    kIceSkates,
    Run(1950.0f, true, "slide under the hanging spikes"),
    // The first shaft (faces at 2110 and 2254), up and over its right column to checkpoint 2.
    kJetstreamShoes,
    Stop(2180.0f, "in the first shaft"),
    Climb(140.0f, 2380.0f, 600, "up the first shaft onto checkpoint 2's platform"),
    // The crumbling row under the spikes, the spikes on the floor at 3233, and the second crumbling row.
    Run(2620.0f, true),
    kIceSkates,
    Run(3000.0f, true, "slide along the crumbling row"),
    kRunningShoes,
    Run(3180.0f, true),
    Jump(3420.0f, 12, true, "over the spikes on the floor"),
    Run(3600.0f),
    Run(3720.0f, true),
    kIceSkates,
    Run(4200.0f, true, "slide along the second crumbling row"),
    // The second shaft (faces at 4493 and 4643) from a standstill: a wall hang straight out of a running
    // jump gets next to no lift from its wall jump. Out over the left column at 530, under the ceiling.
    kJetstreamShoes,
    Run(4480.0f, true),
    Stop(4560.0f),
    Climb(530.0f, 4380.0f, 600, "up the second shaft, over its left column"),
    // Back left under the spikes over the 489 row, braking on the running shoes before its end, then
    // the jetstream jump 172 up to checkpoint 3's row.
    kRunningShoes,
    Run(4300.0f, true),
    kIceSkates,
    Run(3905.0f, true, "slide back left under the spikes"),
    kJetstreamShoes,
    Stop(3855.0f),
    Jump(3990.0f, 14, false, "up to checkpoint 3"),
    // Under the spikes of the upper rows, the 444 gap, and the slide into the third shaft.
    kRunningShoes,
    Run(4370.0f, true),
    kIceSkates,
    Run(5220.0f, true, "slide under the spikes of the upper rows"),
    kRunningShoes,
    Run(5300.0f, true),
    Jump(5850.0f, 14, true, "the gap before the third shaft"),
    Run(5870.0f, true),
    kIceSkates,
    Run(6130.0f, true, "slide into the third shaft"),
    // Down the third shaft by its two ledges, clear of the spikes on both its faces, to checkpoint 4.
    Jump(6195.0f, 0, false, "onto the shaft's upper ledge"),
    kRunningShoes,
    Run(6118.0f, false, "off the upper ledge"),
    Wait(20),
    Run(6178.0f, false, "off the lower ledge"),
    Wait(45),
    Run(6320.0f, false, "checkpoint 4"),
    // Faster than 40 the player breaks through the crates at 6646; the slide carries on under the low
    // walls and small platforms to 7300; then the 369 gap.
    Run(6570.0f, true),
    kIceSkates,
    Run(7360.0f, true, "slide through the crates and under the low walls"),
    kRunningShoes,
    Run(7480.0f, true),
    Jump(7980.0f, 14, true, "the gap before checkpoint 5"),
    Run(8290.0f, false, "checkpoint 5"),
    // The lever: the large platforms slide out under the walled block, which sinks 70 over 2.5 s. A
    // slide right behind the flick passes under the block before it has sunk too far.
    Stop(8340.0f),
    Run(8640.0f, true, "through the lever"),
    kIceSkates,
    Run(9260.0f, true, "slide under the sinking block"),
    // The 455 gap to the springs, launched above the last wall, and up into the portal.
    kRunningShoes,
    Run(9330.0f, true),
    RiseAbove(80.0f, 9836.0f, 14, 600, "onto the springs, launched above the last wall"),
    Jump(10060.0f, 0, false, "over the last wall"),
    Stop(10200.0f),
    RiseAbove(100.0f, 10236.0f, 6, 600, "into the portal"),
};

}  // namespace

std::span<const RouteMove> Level3Route() {
    return kRoute;
}

}  // namespace WendleTesting
