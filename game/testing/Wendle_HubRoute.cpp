#include "game/testing/Wendle_HubRoute.h"

#include "platform/Input_Keyboard.h"

namespace WendleTesting {

namespace {

constexpr RouteMove Bed() { return TapKey(Input::Key_Return); }
constexpr int32_t kJetstreamKey = Input::Key_A + ('s' - 'a');
constexpr int32_t kWingedKey = Input::Key_A + ('w' - 'a');

constexpr RouteMove kFirstBed[] = {Stop(354.0f, "to the first bed"), Bed()};

// The rooms stand on four floors, the platform rows at y -280, -2, 276 and 555. The first two climbs
// go up through the gap in the middle of the rows by the small platforms at x 709 (y -140 and 145),
// each 138 to 142 high: the jetstream shoes' jump (234 high) clears them, a 149-high jump (running,
// ice and winged shoes) only just. The halves of a floor meet only below the middle platforms.
constexpr RouteMove kSecondBed[] = {Stop(1004.0f), Bed()};
constexpr RouteMove kThirdBed[] = {
    TapKey(kJetstreamKey), Stop(610.0f),
    JumpUp(709.0f, 12, 0, -110.0f, "onto the lower middle platform"),
    JumpUp(560.0f, 10, 0, 20.0f, "onto the second floor's left half"),
    Stop(354.0f), Bed(),
};
constexpr RouteMove kFifthBed[] = {
    Stop(600.0f),
    JumpUp(709.0f, 12, 0, 170.0f, "onto the upper middle platform"),
    JumpUp(560.0f, 10, 0, 300.0f, "onto the third floor's left half"),
    Stop(354.0f), Bed(),
};
constexpr RouteMove kSixthBed[] = {
    Stop(605.0f),
    JumpUp(830.0f, 10, 0, 300.0f, "off the left half onto the right half"),
    Stop(1004.0f), Bed(),
};
// Off the third floor's right half onto the upper middle platform, off that down to the second
// floor's right half.
constexpr RouteMove kFourthBed[] = {
    Stop(700.0f), Stop(790.0f), Stop(1004.0f), Bed(),
};
// Back up to the third floor's right half. The top floor (its end at x 1269) has no gap under it; the
// way up is the small platform by the wall (x 1340 to 1415, its top 506), whose standing height lies
// 221 above the third floor's. From x 1300, between the two, the player rises straight past both
// (the winged shoes' second jump 22 frames after the first: 284; the jetstream shoes' jump reaches
// 234, a single 149), steers onto the platform once above it, and from there jumps up and left
// onto the top floor, 59 higher. Steering earlier meets the platform's underside.
constexpr RouteMove kSeventhBed[] = {
    Stop(800.0f),
    JumpUp(709.0f, 12, 0, 170.0f, "onto the upper middle platform"),
    JumpUp(830.0f, 10, 0, 300.0f, "onto the third floor's right half"),
    TapKey(kWingedKey), Stop(1300.0f),
    JumpUp(1360.0f, 34, 22, 500.0f, "up onto the small platform by the wall"),
    JumpUp(1200.0f, 20, 0, 580.0f, "onto the top floor"),
    Stop(610.0f), Bed(),
};

// The legs the game's own order takes, each from the spawn by the bed of the level just finished: the
// legs above where one fits, and these where the order differs. Each puts on the shoes it climbs with,
// since a level leaves the player in the shoes it wore there.
// The halves of the second floor meet only below the upper middle platform, too low above the gap to
// jump across under it: off the left half down onto the lower middle platform, and up from there.
constexpr RouteMove kThirdToFourth[] = {
    TapKey(kJetstreamKey), Run(700.0f, false, "off the second floor's left half over the gap"),
    Stop(709.0f, "on the lower middle platform"),
    JumpUp(860.0f, 10, 0, 20.0f, "onto the second floor's right half"),
    Stop(1004.0f), Bed(),
};
constexpr RouteMove kFourthToFifth[] = {
    TapKey(kJetstreamKey), Stop(800.0f),
    JumpUp(709.0f, 12, 0, 170.0f, "onto the upper middle platform"),
    JumpUp(560.0f, 10, 0, 300.0f, "onto the third floor's left half"),
    Stop(354.0f), Bed(),
};
constexpr RouteMove kFifthToSixth[] = {
    TapKey(kJetstreamKey), Stop(605.0f),
    JumpUp(830.0f, 10, 0, 300.0f, "off the left half onto the right half"),
    Stop(1004.0f), Bed(),
};
constexpr RouteMove kSixthToSeventh[] = {
    TapKey(kWingedKey), Stop(1300.0f),
    JumpUp(1360.0f, 34, 22, 500.0f, "up onto the small platform by the wall"),
    JumpUp(1200.0f, 20, 0, 580.0f, "onto the top floor"),
    Stop(610.0f), Bed(),
};

constexpr HubLeg kInOrder[] = {
    {kFirstBed, 1}, {kSecondBed, 2}, {kThirdBed, 3}, {kThirdToFourth, 4}, {kFourthToFifth, 5},
    {kFifthToSixth, 6}, {kSixthToSeventh, 7},
};

constexpr HubLeg kEveryBed[] = {
    {kFirstBed, 1}, {kSecondBed, 2}, {kThirdBed, 3}, {kFifthBed, 5}, {kSixthBed, 6}, {kFourthBed, 4},
    {kSeventhBed, 7},
};

}  // namespace

std::span<const RouteMove> HubFirstBedRoute() { return kFirstBed; }

std::span<const HubLeg> HubEveryBedRoute() { return kEveryBed; }

std::span<const HubLeg> HubBedsInOrderRoute() { return kInOrder; }

}  // namespace WendleTesting
