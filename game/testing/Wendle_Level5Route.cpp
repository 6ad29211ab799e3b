#include "game/testing/Wendle_Level5Route.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/testing/Wendle_RouteShoes.h"

namespace WendleTesting {

namespace {

// The shoes on this course. The running shoes sprint while the ability key is held; the winged shoes jump
// a second time in the air and hover (falling 1.8 a frame, keeping their speed) while it is held; the
// jetstream shoes hang on the climbable faces and jump off them; the heavy shoes stomp through crates.
// With the winged shoes a Run with the ability key is a walk that hovers wherever the player leaves the
// ground.

// Positions are the player's x (y where a move says so; the player's centre stands 36 above the floor).
constexpr RouteMove kRoute[] = {
    // The pillar 185 high and the wall 237 high: the winged shoes' second jump at the first one's peak.
    kWingedShoes,
    Stop(-680.0f, "start"),
    JumpUp(-550.0f, 0, 30, -1e9f, "over the pillar"),
    Run(200.0f),
    Stop(220.0f),
    JumpUp(400.0f, 0, 30, -1e9f, "onto the wall's top"),
    // Down the shaft to the springs, whose bounce rises past the corridor opening on the right; steering
    // right on the way up carries the player into it over the spikes at its mouth (817 to 870).
    Run(650.0f),
    Run(740.0f, false, "into the shaft"),
    Wait(66),
    Jump(1000.0f, 0, false, "bounced into the corridor"),
    // Off the corridor's end at 1404, down the wall hanging from its ceiling (its foot at -445, spikes
    // on the floor below at -577); a hover carries the player under the wall's foot, and the second
    // jump up to checkpoint 2's platform.
    Run(1300.0f),
    Run(1530.0f, false, "off the corridor's end"),
    Run(1620.0f, true, "hovering under the hanging wall"),
    Jump(1800.0f, 14, false, "up to checkpoint 2"),
    // Wall jumps up the climbable face at 2337 and over the wall above it, 337 over the floor.
    kJetstreamShoes,
    Stop(2300.0f),
    ClimbWall(-120.0f, 2450.0f, 600, "up the wall at 2337"),
    // Over the crate pits to the spring at 3275 (touching its side launches the player), and the second
    // jump near the launch's peak up onto the small platform at 3450, 350 over the floor.
    kWingedShoes,
    Run(3150.0f),
    Stop(3200.0f),
    Run(3250.0f, false, "onto the spring"),
    RiseAbove(140.0f, 3380.0f, 0, 600, "launched"),
    Jump(3487.0f, 4, false, "onto the small platform at 3450"),
    Stop(3487.0f),
    // The heavy shoes' stomp through the crates in the shaft down to checkpoint 3.
    kHeavyShoes,
    Jump(3560.0f, 0, false, "onto the crates"),
    Stop(3560.0f),
    Jump(3565.0f, 10, true, "stomped through the crates"),
    Stop(3632.0f, "checkpoint 3"),
    // Over the floor spikes 4105 to 4339 under the low ceiling, hovering into the hole beyond them; down
    // the hole and left under the floor, above the spikes on the platform below, onto its bare end.
    kWingedShoes,
    Run(4040.0f),
    RiseAbove(-100.0f, 4400.0f, 10, 600, "over the floor spikes"),
    Run(4420.0f, true, "hovering into the hole"),
    Wait(18),
    Run(4220.0f, true, "hovering left above the platform's spikes"),
    Stop(4200.0f),
    // Off that platform's left end, down past its edge, and hovering back right under it above the
    // spikes on the floor (3968 to 4197) to checkpoint 4.
    Run(4115.0f),
    Wait(22),
    Run(4300.0f, true, "hovering under the platform"),
    Stop(4330.0f, "checkpoint 4"),
    // The pair of closing spikes at 4553 and 4873 (blocks 31 high) under the spikes hanging from 4597 to
    // 4830 (their foot at -338, 76 over a standing player's head): every jump from the floor rises into
    // them, and the pair closes once the player stands between its halves. The sprint's speed carries
    // into a jump on the winged shoes, which hovers from just under the hanging spikes' foot at that
    // speed (11.8 a frame; the winged shoes alone reach 9.6) above the halves' tops onto the blocks 4857
    // to 4922 (this pair's right half and the next pair's left half), out of both pairs' reach.
    kRunningShoes,
    Stop(4245.0f),
    Run(4424.0f, true, "sprinting"),
    kWingedShoes,
    RiseAbove(-369.0f, 5300.0f, 2, 600, "up to the hanging spikes' foot"),
    Run(4840.0f, true, "hovering over the first pair"),
    Wait(4),
    Stop(4885.0f, "on the blocks between the pairs"),
    // The second pair (halves at 4906 and 5209, spikes hanging over its gap from 4945 to 5178) closes
    // 1 a frame each side, 135 frames, once the player is between its halves within 32 of their height,
    // then goes back; a player standing on a half rides it. So: off the left half's top into the gap
    // (closing it), at once a heavy-shoe jump back up out of the gap, steering left and cut short by
    // the stomp (its head peaks at -343, under the hanging spikes' foot at -338) onto the left half's
    // top, near its middle (its spiked face, and the right half's when they meet, a hand's width off);
    // riding it to where the halves meet, across onto the right half as they part, walked to its
    // middle, riding it home; and a jump off its far side, clear of the hanging spikes.
    Stop(4915.0f),
    kHeavyShoes,
    Run(4940.0f, false, "off the left half's top"),
    Wait(14),
    RiseAbove(-385.0f, 4925.0f, 1, 100, "up out of the gap"),
    TapKey(PlayerClass::kKeyLeftShift),
    Wait(121),
    Run(5072.0f, false, "onto the right half"),
    Wait(80),
    Run(5168.0f, false, "to the right half's middle"),
    Wait(60),
    JumpUp(5300.0f, 6, 0, -1e9f, "off the right half"),
    Stop(5470.0f, "checkpoint 5"),
    // Under the pillar at 5523 into the shaft between its climbable face (5533) and the next (5725);
    // wall jumps up it, the last one carrying the player up over the wall on the right (its top at
    // -86) under the ceiling at 90; the winged shoes put on there, and a hover at 11.5 a frame over the
    // spikes from 5732 to 6146, into the shaft at 6155 to 6226. Down it, and a hover from just under
    // the foot of its right wall (-377), above the spikes at its bottom, out to checkpoint 6.
    kJetstreamShoes,
    Run(5600.0f),
    Stop(5620.0f),
    ClimbAbove(20.0f, 5785.0f, 600, "up the shaft"),
    kWingedShoes,
    Run(5785.0f, false, "up over the wall"),
    Run(6150.0f, true, "hovering over the spikes"),
    Wait(47),
    Run(6300.0f, true, "hovering under the wall"),
    Stop(6342.0f, "checkpoint 6"),
    // Up the falling platforms (each drops about half a second after the player lands on it), the
    // winged shoes' two jumps from one to the next at once, to checkpoint 7's platform.
    Run(6730.0f),
    {.kind = RouteMove::kJump, .x = 7200.0f, .frames = 10, .note = "up to the first falling platform", .secondJumpAt = 25},
    {.kind = RouteMove::kJump, .x = 7671.0f, .frames = 10, .note = "up to the second falling platform", .secondJumpAt = 25},
    {.kind = RouteMove::kJump, .x = 8060.0f, .frames = 10, .note = "up to checkpoint 7's platform", .secondJumpAt = 25},
    Stop(8101.0f, "checkpoint 7"),
    // Down the shaft from 8638 to 8783 past spikes on ledges on alternate sides (8718 to 8771 at 83,
    // 8652 to 8705 at -45, 8718 to 8771 at -183), hovering across it above each, then under its right
    // wall's foot (-211) over the floor spikes (8656 to 8834) to checkpoint 8.
    Run(8580.0f),
    Stop(8600.0f),
    Run(8662.0f, false, "into the spiked shaft"),
    Wait(25),
    Run(8740.0f, true, "hovering right over the spikes at -45"),
    Wait(21),
    Run(8690.0f, true, "hovering left over the spikes at -183"),
    Wait(21),
    Run(8900.0f, true, "hovering under the wall's foot over the floor spikes"),
    Stop(8974.0f, "checkpoint 8"),
    // The gap of 741 from 9511 to the portal's platform (its top 196 higher): the sprint's speed carried
    // into the winged shoes' two jumps and a hover at 12.7 a frame onto it, and on to the portal.
    kRunningShoes,
    Stop(9080.0f),
    Run(9490.0f, true, "sprinting"),
    kWingedShoes,
    RiseAbove(-240.0f, 10600.0f, 2, 600, "the jump at the gap"),
    RiseAbove(-120.0f, 10600.0f, 2, 600, "the second jump"),
    Run(10400.0f, true, "hovering over the gap"),
    Stop(10523.0f, "the portal"),
};

}  // namespace

std::span<const RouteMove> Level5Route() {
    return kRoute;
}

}  // namespace WendleTesting
