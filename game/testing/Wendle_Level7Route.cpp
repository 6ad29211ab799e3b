#include "game/testing/Wendle_Level7Route.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/testing/Wendle_RouteShoes.h"

namespace WendleTesting {

namespace {

// The shoes on this course (see Wendle_PlayerClass.h): the running shoes sprint while the ability key is
// held; the jetstream shoes jump higher and hang on the climbable faces; the ice skates slide low; the
// heavy shoes stomp down at a speed that breaks crates; the winged shoes jump twice and hover while the
// ability key is held.

// Positions are the player's x; "up 124" is how far the next top lies above the one the player leaves.
constexpr RouteMove kRoute[] = {
    // The plate opens the gate and sets the column going; the two moving platforms carry the player on.
    Run(-736.0f, false, "onto the plate"),
    Wait(30),
    Run(-541.0f, false, "onto the first moving platform"),
    kJetstreamShoes,
    AwaitBeyond(-70.0f, 300, "carried"),
    Jump(240.0f, 14, false, "up onto the second"),  // up 197
    AwaitBeyond(700.0f, 300, "carried under the shaft"),
    // Wall jumps up the shaft's hangable face, over its right column to the first checkpoint after the
    // start.
    ClimbWall(40.0f, 990.0f, 300, "up the shaft by wall jumps"),
    Stop(990.0f, "over the column onto the first checkpoint's platform"),
    // The running shoes' sprint over the 430 gap, up 124.
    kRunningShoes,
    Run(1420.0f, true),
    Jump(1950.0f, 14, true, "the 430 gap up to the spiked platform"),
    // At the foot of the wall before the platform over the spikes: its top stands 300 above this floor
    // and has no hangable face. The winged shoes' second jump at the first one's peak lifts the feet
    // 297.6, level with the top by the time they reach the wall's corner; the player goes on over the
    // corner onto the top.
    kWingedShoes,
    Stop(2010.0f, "below the wall"),
    JumpUp(2080.0f, 0, 30, 400.0f, "the winged shoes' second jump at the first one's peak onto the wall's top"),
    // Down onto the platform over the spikes (top 188), and the sprint jump off its end at 2440 over the
    // 640 gap: the winged shoes go on in the air, and their second jump near the first one's peak carries
    // the player to the low platform at 3080 (top 139), 96 wide before the next wall.
    Run(2100.0f, false, "down onto the upper platform"),
    Wait(20),
    kRunningShoes,
    Run(2300.0f, true, "along the upper platform"),
    RiseAbove(360.0f, 3110.0f, 12, 600, "the sprint jump off its end"),
    kWingedShoes,
    Jump(3110.0f, 6, false, "the winged shoes' second jump onto the low platform"),
    // The skates slide at once from a standstill (their walking speed is above the slide's); the tunnel
    // under the spikes leaves 30 above its floor. Then the winged double jump 181 up over the 279 gap to
    // the second checkpoint after the start (a jump needs a frame off the skates first).
    kIceSkates,
    Run(3570.0f, true, "slide through the tunnel under the spikes"),
    kWingedShoes,
    Run(3595.0f),
    {.kind = RouteMove::kJump, .x = 3990.0f, .frames = 8, .note = "up to checkpoint 2", .secondJumpAt = 22},
    // Into the shaft beyond, whose mouth (4472 to 4537) lies beside spikes: the heavy shoes' stomp (the
    // ability key held from the take-off) breaks through the crates that close it, down onto the platform
    // at 117; a slide left under the crates still above; a stomp through the lower row onto the row at
    // -115.
    kHeavyShoes,
    Run(4300.0f),
    Jump(4505.0f, 8, false, "over the spikes onto the crates in the shaft's mouth"),
    Jump(4510.0f, 40, true, "the stomp through the crates"),
    kIceSkates,
    Run(4380.0f, true, "slide left under the crates"),
    Wait(20),
    kHeavyShoes,
    Jump(4365.0f, 30, true, "the stomp through the lower crates"),
    // Below lie spikes on the row at -278 and on the floor to 4465. Off the row's right end, the winged
    // shoes' hover back left under it (between -136 and the spikes at -267), down the gap by the wall, and
    // right under the spiked row (its underside at -299) above the spikes on the floor, to the floor of
    // the chamber beside the column.
    kWingedShoes,
    Run(4495.0f, false, "off the row's right end"),
    DescendBelow(-175.0f, 4500.0f, false, 300, "falling below the row"),
    DescendBelow(-225.0f, 4375.0f, true, 300, "hovering left under the row"),
    DescendBelow(-335.0f, 4375.0f, false, 300, "down the gap"),
    DescendBelow(-380.0f, 4530.0f, true, 300, "hovering right under the spiked row, over the spikes on the floor"),
    Stop(4640.0f, "on the chamber's floor clear of the column's underside"),
    // Up the column's climbable face by wall jumps (each turns back to the face 148 higher, 4697 at
    // the furthest, clear of the spikes on the far wall's face from 4739), then one wall jump away from
    // it over those spikes (their top 66) onto the third checkpoint's platform.
    kJetstreamShoes,
    ClimbTo(40.0f, 4400.0f, 600, "up the column's face"),
    WallJump(4850.0f, 14, 1.0e9f, "the wall jump over the spikes onto checkpoint 4's platform"),
    // The two spring boxes, each closed by crates: a stomp through them onto the springs, which launch
    // the player 367 up; in the first the winged shoes' second jump near the top carries it onto the
    // ledge over the second; in the second, off the ledge straight into a stomp through both rows.
    kHeavyShoes,
    Run(5200.0f),
    Jump(5336.0f, 8, false, "onto the crates over the first springs"),
    RiseAbove(140.0f, 5336.0f, 6, 300, "a hop on the crates"),
    DescendBelow(40.0f, 5336.0f, true, 300, "the stomp through them"),
    kWingedShoes,
    RiseAbove(365.0f, 5336.0f, 0, 300, "launched up the first box"),
    Jump(5430.0f, 6, false, "the winged shoes' second jump onto the ledge over the second box"),
    kHeavyShoes,
    DescendBelow(-100.0f, 5530.0f, true, 300, "off the ledge, the stomp through both rows of crates"),
    // The way out of the second box is the corridor from 5599 to 5947 with spikes on its floor (top 109)
    // and overhead (from 243) but for a gap from 5715 to 5834: the player's middle must stay between
    // 145 and 209. Launched to 235, back down to 205, the hover sinks 1.8 an update at 8 along; the
    // winged shoes' second jump under the gap overhead wins back the height it lost.
    kWingedShoes,
    RiseAbove(220.0f, 5580.0f, 0, 300, "launched up the second box"),
    DescendBelow(205.0f, 5580.0f, false, 300, "back down level with the way out"),
    HoverBeyond(5725.0f, 300, "hovering along the corridor between the spikes"),
    RiseAbove(195.0f, 5990.0f, 6, 300, "the second jump under the gap in the spikes overhead"),
    HoverBeyond(5990.0f, 300, "hovering on along the corridor"),
    Stop(6030.0f, "checkpoint 4"),
    // A slide at a sprint's speed breaks through the two columns of crates that fill the corridor. Off
    // its end the winged double jump passes under the platform ahead (underside 333) and comes back onto
    // it (top 354) from the right; then up the shaft on it by wall jumps between its faces, out over the
    // spiked platform (spikes from 6936 to 7290, top 694) to the low platform at 7570, which the last
    // wall jump reaches just below its top: a jump from its corner.
    kRunningShoes,
    Run(6380.0f, true),
    kIceSkates,
    Run(6680.0f, true, "slide through the crates"),
    kWingedShoes,
    Wait(1),
    {.kind = RouteMove::kJump, .x = 6990.0f, .frames = 6, .note = "under the platform and up onto it from the right",
     .secondJumpAt = 22, .landAbove = 350.0f},
    kJetstreamShoes,
    Stop(6870.0f, "in the shaft"),
    Climb(740.0f, 7650.0f, 600, "up the shaft and over the spikes"),
    Jump(7640.0f, 8, false, "off the platform's corner onto it"),
    // Two tunnels under spikes (34 high) with the winged double jump over the 371 gap between them; the
    // fifth checkpoint is reached in the second.
    kIceSkates,
    Run(8420.0f, true, "slide through the tunnel under the spikes"),
    kWingedShoes,
    Run(8440.0f),
    {.kind = RouteMove::kJump, .x = 8880.0f, .frames = 8, .note = "the gap to the next low platform", .secondJumpAt = 24,
     .landAbove = 880.0f},
    kIceSkates,
    Run(9560.0f, true, "slide through the second tunnel, past checkpoint 5"),
    // The tunnel ends in a pocket whose only way on is back over the tunnel and up the climbable face at
    // 8983 to the platform above: quickly, for the column is coming that way.
    kJetstreamShoes,
    Wait(1),
    Jump(9450.0f, 8, false, "up onto the platform over the tunnel"),
    Run(9060.0f),
    Stop(9010.0f, "at the foot of the wall"),
    ClimbTo(1120.0f, 8900.0f, 600, "up the wall's face"),
    WallJump(9350.0f, 14, 1.0e9f, "the wall jump onto the platform over the room"),
    kIceSkates,
    Run(10700.0f, true, "slide through the third tunnel"),
    // Down the shaft beyond the third tunnel, whose three spiked rows leave a gap at the right, the left
    // (47 wide) and the right (48 wide) in turn: free falls through the gaps, hovers under the rows;
    // then out under the shaft's right wall (underside 451) and the winged second jump up onto the
    // last checkpoint's platform.
    kWingedShoes,
    Run(10790.0f),
    DescendBelow(995.0f, 11000.0f, false, 300, "down the shaft's right side past the first spiked row"),
    DescendBelow(930.0f, 10831.0f, true, 300, "hovering left under it"),
    DescendBelow(819.0f, 10831.0f, false, 300, "down the gap at the left of the second row"),
    HoverBeyond(11005.0f, 300, "hovering right under it, over the third"),
    DescendBelow(440.0f, 11011.0f, false, 300, "down the gap at the right of the third row"),
    HoverBeyond(11080.0f, 300, "out under the shaft's right wall"),
    RiseAbove(450.0f, 11420.0f, 8, 300, "the winged second jump"),
    Stop(11420.0f, "checkpoint 6"),
    // The sprint jump off the last checkpoint's platform, 498 over and 142 up, with the winged shoes'
    // second jump, onto the low platform before the last tunnel, which the slide passes.
    kRunningShoes,
    Run(11700.0f, true),
    RiseAbove(500.0f, 12300.0f, 12, 300, "the sprint jump off the last checkpoint's platform"),
    kWingedShoes,
    Jump(12310.0f, 6, false, "the winged shoes' second jump onto the low platform"),
    kIceSkates,
    Run(12800.0f, true, "slide through the last tunnel"),
    // Off the tunnel's end still sliding (the wall over its end comes down to 563), the hover onto the
    // springs beyond, launched up beside the maze's wall to its spiked corridor (between 767 and 894),
    // along it, down the gap between two spiked faces, under the wall at 13278 (its underside 716) to
    // the climbable face at 13447, up it by wall jumps to the ceiling (905), and over the spiked
    // platform beyond (spikes 746 to 758, 13455 to 13954) on hovers with the winged shoes' second jump
    // half way. Walking off the tunnel's end counted as one of their two jumps.
    Run(12890.0f, true, "sliding off the tunnel's end under the wall over it"),
    kWingedShoes,
    HoverBeyond(12998.0f, 300, "hovering onto the springs"),
    RiseAbove(845.0f, 13025.0f, 0, 300, "launched"),
    HoverBeyond(13190.0f, 300, "hovering along the spiked corridor"),
    DescendBelow(660.0f, 13222.0f, false, 300, "down the gap between the spiked faces"),
    HoverBeyond(13415.0f, 300, "under the wall to the far face"),
    kJetstreamShoes,
    ClimbTo(835.0f, 13985.0f, 600, "up between the two faces"),
    kWingedShoes,
    RiseAbove(865.0f, 13985.0f, 0, 300, "the wall jump's rise to the ceiling, gliding on"),
    HoverBeyond(13640.0f, 300, "hovering over the spiked platform under the ceiling"),
    RiseAbove(850.0f, 13985.0f, 4, 300, "the winged shoes' second jump up to the ceiling"),
    HoverBeyond(13985.0f, 300, "hovering on over the spikes"),
    // Down the column between the spikes on the wall's right face (13953 to 13965, down to 383) and the
    // spiked platforms (14019 to 14164): the player's middle stays between 13983 and 14001. The winged
    // shoes' stamina comes back at half the rate it is spent while the ability key is up, in the air as
    // on the ground, so the free falls here pay for the hovers. Below the spikes the hover turns in
    // under the wall (underside 337) and over the spikes on the platform at the column's foot (top 241),
    // a window 25 high for the player's middle (277 to 302), into the spiked shaft (13874 to 13919 for
    // the middle); a free fall down it, then the hover right under the wall at 13963 (underside -27),
    // over the spikes on the floor (top -184), onto the teleport pad's corner (its top -170). The free
    // fall ends 13.8 an update there: the hover has to start between -46 and -41, and it lands with
    // almost nothing of the stamina left.
    DescendBelow(325.0f, 13992.0f, false, 300, "down the column between the spiked faces"),
    HoverBeyond(13930.0f, 300, "hovering in under the wall, over the spikes at the column's foot"),
    DescendBelow(-30.0f, 13898.0f, false, 300, "down the spiked shaft"),
    HoverBeyond(14300.0f, 300, "hovering under the shaft's wall, over the floor's spikes, onto the teleport pad"),
    // The pad lifts the player 1730 into the portal's enclosure; its controls come back once the camera
    // has followed. One jump up the steps onto the top one (131 up), one more into the portal above it.
    RiseAbove(1700.0f, 14312.0f, 0, 300, "standing on the pad until it sends the player up"),
    Wait(340),
    Jump(14511.0f, 8, false, "up the steps onto the top one"),
    RiseAbove(1935.0f, 14517.0f, 8, 300, "the jump into the portal"),
};

}  // namespace

std::span<const RouteMove> Level7Route() {
    return kRoute;
}

}  // namespace WendleTesting
