#include "game/testing/Wendle_Level4Route.h"

#include "game/Wendle_PlayerClass.h"

namespace WendleTesting {

namespace {

constexpr RouteMove kRunningShoes = TapKey(PlayerClass::kKeyA);
constexpr RouteMove kJetstreamShoes = TapKey(PlayerClass::kKeyS);
constexpr RouteMove kIceSkates = TapKey(PlayerClass::kKeyD);
constexpr RouteMove kHeavyShoes = TapKey(PlayerClass::kKeyQ);

constexpr RouteMove kRoute[] = {
    Run(-330.0f, false, "start"),
    Stop(-310.0f),
    kHeavyShoes,
    Jump(-310.0f, 10, true, "stomp"),
    Run(130.0f),
    Stop(130.0f),
    Jump(130.0f, 10, true, "stomp 2"),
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
    Run(1040.0f, true),
    Jump(1440.0f, 14, true, "the 324 gap"),
    Stop(1500.0f, "on the crates"),
    kHeavyShoes,
    Jump(1500.0f, 10, true, "stomp 3"),
    kRunningShoes,
    Run(1700.0f, true),
    kIceSkates,
    Run(2070.0f, true, "slide under the low walls and the spikes"),
    kRunningShoes,
    Run(2240.0f, true),
    Jump(2725.0f, 14, true, "the 418 gap"),
    kJetstreamShoes,
    Stop(2700.0f),
    Run(2755.0f),
    Climb(-118.0f, 3000.0f, 600, "up the shaft, over its right column"),
    kRunningShoes,
    Run(3380.0f, false, "checkpoint 2"),
    Run(4440.0f, false, "over the crates at a walk"),
    kHeavyShoes,
    Stop(4440.0f),
    Jump(4440.0f, 10, true, "stomp 4"),
    kRunningShoes,
    Run(4600.0f, true),
    kHeavyShoes,
    Run(4668.0f),
    RiseAbove(-312.0f, 4800.0f, 1, 60, "hop over the first spring, under the spikes"),
    Jump(4800.0f, 2, true, "stomp short of the spikes"),
    kJetstreamShoes,
    Run(5030.0f),
    RiseAbove(-200.0f, 5076.0f, 0, 120, "onto the second spring, launched up its shaft"),
    Climb(160.0f, 5200.0f, 600, "up the spring's shaft to checkpoint 3"),
    Run(5555.0f, false, "through the lever: the wall beyond the crates sinks"),
    Jump(6180.0f, 14, false, "over both walls of the crates' shaft"),
    Run(6300.0f, false, "in the wide shaft"),
    Climb(430.0f, 6525.0f, 600, "up the wide shaft, over the spiked columns"),
    kHeavyShoes,
    Jump(6525.0f, 10, true, "stomp between the closing spikes"),
    kRunningShoes,
    Run(6680.0f, false, "checkpoint 4"),
    kJetstreamShoes,
    Run(7090.0f),
    Jump(7604.0f, 14, false, "onto the first teleport pad"),
    Jump(8154.0f, 14, false, "onto the second pad before the first sends the player back"),
    Jump(8455.0f, 4, false, "down onto the third pad"),
    Jump(8872.0f, 14, false, "onto the fourth pad"),
    Jump(9060.0f, 14, false, "off the pads onto the last lever's platform"),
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
