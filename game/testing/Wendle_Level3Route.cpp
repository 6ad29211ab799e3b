#include "game/testing/Wendle_Level3Route.h"

#include "game/Wendle_PlayerClass.h"

namespace WendleTesting {

namespace {

constexpr RouteMove kRoute[] = {
    Run(-200.0f, false, "start"),
    Wait(25),
    Run(40.0f, true),
    TapKey(PlayerClass::kKeyD),
    Run(480.0f, true, "slide under the wall"),
    TapKey(PlayerClass::kKeyA),
    Run(600.0f, true),
    Jump(1000.0f, 14, true, "over the pit"),
    Run(1050.0f, true),
    TapKey(PlayerClass::kKeyD),
    Run(1950.0f, true, "slide under the hanging spikes"),
    TapKey(PlayerClass::kKeyS),
    Stop(2180.0f, "in the shaft"),
    WallClimb(2300.0f, 140.0f, 600, "up the first shaft"),
    Jump(2380.0f, 0, false, "onto the second checkpoint's platform"),
    Run(2620.0f, true),
    TapKey(PlayerClass::kKeyD),
    Run(3000.0f, true, "slide along the crumbling row under the spikes"),
    TapKey(PlayerClass::kKeyA),
    Run(3180.0f, true),
    Jump(3420.0f, 12, true, "over the spikes on the floor"),
    Run(3600.0f),
    Run(3720.0f, true),
    TapKey(PlayerClass::kKeyD),
    Run(4200.0f, true, "slide along the second crumbling row"),
    TapKey(PlayerClass::kKeyS),
    Run(4480.0f, true),
    Stop(4560.0f),
    WallClimb(4700.0f, 530.0f, 600, "up the second shaft"),
    Jump(4380.0f, 0, false, "over the shaft's left column"),
    TapKey(PlayerClass::kKeyA),
    Run(4300.0f, true),
    TapKey(PlayerClass::kKeyD),
    Run(3905.0f, true, "slide back left under the spikes"),
    TapKey(PlayerClass::kKeyS),
    Stop(3855.0f),
    Jump(3990.0f, 14, false, "up to the third checkpoint"),
    TapKey(PlayerClass::kKeyA),
    Run(4370.0f, true),
    TapKey(PlayerClass::kKeyD),
    Run(5220.0f, true, "slide under the spikes of the upper rows"),
    TapKey(PlayerClass::kKeyA),
    Run(5300.0f, true),
    Jump(5850.0f, 14, true, "the gap before the third shaft"),
    Run(5870.0f, true),
    TapKey(PlayerClass::kKeyD),
    Run(6130.0f, true, "slide into the third shaft"),
    Jump(6195.0f, 0, false, "down the shaft onto its upper ledge"),
    TapKey(PlayerClass::kKeyA),
    Run(6118.0f, false, "off the upper ledge"),
    Wait(20),
    Run(6178.0f, false, "off the lower ledge"),
    Wait(45),
    Run(6320.0f, false, "the fourth checkpoint"),
};

}  // namespace

std::span<const RouteMove> Level3Route() {
    return kRoute;
}

}  // namespace WendleTesting
