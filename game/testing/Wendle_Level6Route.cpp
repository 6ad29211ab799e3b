#include "game/testing/Wendle_Level6Route.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/testing/Wendle_RouteShoes.h"

namespace WendleTesting {

namespace {

// The shoes on this course. The running shoes sprint while the ability key is held; the ice skates slide
// on at the speed they were given, low enough to pass under walls and spikes 40 to 60 above the floor; the
// jetstream shoes hang on the climbable faces and jump off them; the winged shoes jump twice and, with the
// ability key held in the air, hover: they sink 1.8 a frame and keep the speed they had, a sprint's too
// when the jump is taken right after one.

// Positions are the player's x (y where a move says so); y grows upwards, and a standing player's centre
// is 36 above its feet. Checkpoints are counted as the level shows them.
constexpr RouteMove kRoute[] = {
    // The first lever slides two platforms out to close the floor under the hanging spikes; the slide
    // passes under the walls at -366 and 110 (59 above the floor) and the spikes (42 above it).
    Wait(30),
    Run(-560.0f, false, "through the first lever"),
    Wait(60),
    Run(-440.0f, true),
    kIceSkates,
    Run(150.0f, true, "slide under the wall and the hanging spikes"),
    // The second lever raises the right column by 200 and lowers the left one by 170; up the shaft
    // between their climbable faces (508 and 706), from the floor's end, onto checkpoint 1's platform
    // 395 up. The climb starts facing right: the first wall jump is off the right column.
    kRunningShoes,
    Stop(300.0f),
    Run(430.0f, false, "through the second lever"),
    Stop(470.0f),
    Wait(50),
    kJetstreamShoes,
    Stop(508.0f, "at the foot of the raised columns"),
    Run(520.0f),
    Climb(-60.0f, 780.0f, 600, "up between the columns to checkpoint 1"),
    // The sprint jump over the wall at 1145 (55 up) and the spikes on the platform behind it to 1574,
    // 790 from the take-off; taken later, the player clips the first spike's corner.
    kRunningShoes,
    Stop(760.0f),
    Run(930.0f, true),
    Jump(1750.0f, 14, true, "over the wall and the spiked platform"),
    // The third lever lowers the wall and the wall spikes at 2430 by 165, opening the way into the low
    // corridor between the spiked row (its spikes' tops at -102) and the platform above (its underside
    // at 31). A sprint, the winged shoes right after it, a jump of 19 frames and a hover from its top:
    // the head passes under 31 at the corridor's mouth (2400) and the feet stay above the spikes to
    // their end (2708). Braked in the shaft beyond (its right face spiked from -411 to 15), a free fall
    // to below the wall at 2707 (-284), a second hover left under the spiked row at -432 and down to
    // the floor clear of the wall spikes at 2447, and a jump over the closing spikes' right half under
    // the ceiling at -443 to checkpoint 2.
    Stop(1700.0f),
    Run(1930.0f, true, "through the third lever"),
    kWingedShoes,
    RiseAbove(25.0f, 3000.0f, 19, 60, "the winged jump towards the low corridor"),
    HoverTo(-58.0f, 3000.0f, 100, "hovering along the corridor over the spikes"),
    HoverTo(-72.0f, 2400.0f, 100, "braking in the shaft"),
    Wait(33),
    HoverTo(-372.0f, 2515.0f, 100, "hovering left under the spiked row"),
    Stop(2520.0f, "down onto the floor"),
    Run(2690.0f, false, "away from the closing spikes"),
    Jump(2920.0f, 10, false, "over the closing spikes' right half"),
    // The slide under the walls at 3183 and 3534 (55 above the floor) and the spikes hanging between
    // them (39 above it), braked on the jetstream shoes short of the floor's end at 3759.
    kRunningShoes,
    Run(3060.0f, true),
    kIceSkates,
    Run(3570.0f, true, "slide under the walls and the hanging spikes"),
    kJetstreamShoes,
    Stop(3745.0f, "at the foot of the shaft"),
    // Up the shaft between the climbable faces at 3727 and 3945, both spiked from -160 up, onto the
    // crumbling platform at -227 (standing clear of the spikes over its left end), then the winged
    // shoes' double jump (a second press at the first one's top) 191 up between the spiked faces onto
    // checkpoint 3's platform.
    Run(3750.0f),
    Climb(-195.0f, 3782.0f, 600, "up the shaft onto the crumbling platform"),
    kWingedShoes,
    JumpUp(3990.0f, 20, 30, -40.0f, "the winged double jump between the spiked faces to checkpoint 3"),
    // Off the platform's end slowly enough for the head to drop under the spiked ceiling's platform at
    // 4487 (its underside at 2) and fast enough to land past the first closing spikes' left half. Each
    // pair closes while the player stands between its halves; the right half of one pair and the left
    // half of the next stand side by side, 68 wide, under the spiked ceiling 162 above the floor: a
    // sprint, the winged shoes, a jump of 59 (a full one would reach the ceiling's spikes) and a hover
    // over both, twice.
    Stop(4370.0f),
    Run(4395.0f, false, "off the platform's end, slowly"),
    Stop(4452.0f, "down past the first closing spikes' left half"),
    kRunningShoes,
    Run(4546.0f, true),
    kWingedShoes,
    RiseAbove(-80.0f, 4900.0f, 8, 60, "jump between the corridor's floor and its spiked ceiling"),
    HoverTo(-112.0f, 4900.0f, 100, "hovering over the first and second closing spikes' halves"),
    Wait(1),
    kRunningShoes,
    Run(4880.0f, true),
    kWingedShoes,
    RiseAbove(-80.0f, 5250.0f, 8, 60, "jump between the corridor's floor and its spiked ceiling"),
    HoverTo(-112.0f, 5250.0f, 100, "hovering over the second and third closing spikes' halves"),
    // Up the shaft between the faces at 5158 and 5336 before the last pair has closed under it. Standing
    // on the right column's top (318) touches the spikes on the platform beside it (their top 330), so
    // the climb goes on into the air: the winged shoes on from the last wall jump's glide, their air
    // jump, and a hover over the spiked platform (5343 to 5641) onto the moving platform, which carries
    // the player to checkpoint 4's platform.
    Stop(5250.0f),
    kJetstreamShoes,
    ClimbAbove(440.0f, 5346.0f, 600, "up the shaft between the closing halves"),
    kWingedShoes,
    RiseAbove(560.0f, 5854.0f, 2, 100, "the winged shoes' air jump from the top of the climb"),
    HoverTo(388.0f, 5854.0f, 200, "hovering over the spiked platform to the moving platform"),
    AwaitBeyond(6330.0f, 300, "carried"),
    Jump(6500.0f, 10, false, "up onto checkpoint 4's platform"),
    Stop(6500.0f),
    // Sprint jumps along the crumbling platforms over the 564 gap (38 up) and the 374 gap (102 up),
    // then the slide under the spikes hanging 30 above the crumbling row (8222 to 8827), braked on the
    // winged shoes short of its end, and their double jump 207 up to checkpoint 5 over the wall spikes
    // at 9218.
    kRunningShoes,
    Run(6870.0f, true, "along the crumbling platforms"),
    Jump(7560.0f, 14, true, "the 564 gap, 38 up"),
    Run(7660.0f, true),
    Jump(8120.0f, 14, true, "the 374 gap, 102 up"),
    Run(8160.0f, true),
    kIceSkates,
    Run(8845.0f, true, "slide under the spikes over the crumbling row"),
    kWingedShoes,
    Stop(8900.0f),
    JumpUp(9205.0f, 0, 22, 700.0f, "the winged double jump up to checkpoint 5"),
    // Down the shaft between the walls at 9236 and 9408 past its two spiked platforms: the right half is
    // closed at 577 to 610, the left at 401 to 433. Pressed against a platform's side the player sticks
    // on its corner, so the moves sideways start once the player has sunk past it: a hover left under the
    // small platform's end, a fall, a push right, a fall, and a hover out under the right wall (its foot
    // at 287) onto the crumbling platforms.
    Run(9345.0f, false, "off the small platform into the shaft"),
    Wait(24),
    HoverTo(646.0f, 9295.0f, 100, "left of the upper spiked platform"),
    Wait(20),
    Run(9345.0f, false, "right of the lower spiked platform"),
    Wait(12),
    HoverTo(180.0f, 9560.0f, 100, "out under the right wall onto the crumbling platforms"),
    // The portal's platform (9850 to 10074, its underside at 373) hangs 218 over the crumbling row's
    // end; a full jump from under it would hit it. A sprint jump passes its right end while the head is
    // still under 373, the winged shoes come on in the air, the arrow brakes the glide to the jump's top,
    // and the winged air jump lifts the player back over the platform into the portal.
    kRunningShoes,
    Run(9878.0f, true, "along the crumbling platforms"),
    RiseAbove(320.0f, 10400.0f, 14, 60, "the sprint jump under the portal's platform past its right end"),
    kWingedShoes,
    RiseAbove(355.0f, 9935.0f, 0, 60, "braking beyond the platform"),
    RiseAbove(470.0f, 9935.0f, 2, 60, "the winged air jump above the platform"),
    Run(9935.0f, false, "into the portal"),
};

}  // namespace

std::span<const RouteMove> Level6Route() {
    return kRoute;
}

}  // namespace WendleTesting
