// The stored forms and copies of the player, its cap and the camera: each stores its sprite or camera
// fields, then its state machines in a fixed order, and a copy's machines work for the copy.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/Wendle_CameraClass.h"
#include "game/player/Wendle_Cap.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/tests/Wendle_StoredMachinesTesting.h"

namespace {

using StoredMachinesTesting::Machine;
using StoredMachinesTesting::Of;

std::vector<Machine> PlayerMachines(Core::Object& object) {
    const auto& player = dynamic_cast<PlayerClass&>(object);
    return {Of(player.GetPlatformSM()), Of(player.GetGroundSM()),    Of(player.GetAirSM()),
            Of(player.GetShoeSM()),     Of(player.GetAnimationSM()), Of(player.GetFlickerSM())};
}

std::vector<Machine> CameraMachines(Core::Object& object) {
    const auto& camera = dynamic_cast<CameraClass&>(object);
    return {Of(camera.GetShakescreenSM()), Of(camera.GetCheckPlayerDeathSM())};
}

std::vector<Machine> CapMachines(Core::Object& object) { return {Of(dynamic_cast<Cap&>(object).GetCapSM())}; }

TEST(PlayerStoredFormTest, StoresItsSpriteOrCameraThenEachStateMachineInOrder) {
    const StoredMachinesTesting::StoredClass classes[] = {
        {"PlayerClass", [](Core::Object& o, Core::File& f) { dynamic_cast<PlayerClass&>(o).Ludora::Sprite::Save(f); },
         PlayerMachines},
        {"CameraClass", [](Core::Object& o, Core::File& f) { dynamic_cast<CameraClass&>(o).Ludora::Camera::Save(f); },
         CameraMachines},
        {"Cap", [](Core::Object& o, Core::File& f) { dynamic_cast<Cap&>(o).Ludora::Sprite::Save(f); }, CapMachines},
    };
    for (const auto& stored : classes) StoredMachinesTesting::ExpectBaseThenMachines(stored);
}

// Every machine of a copy is its own, in the state the original's was in, and works for the copy.
TEST(PlayerStoredFormTest, ACopysMachinesAreItsOwn) {
    const StoredMachinesTesting::StoredClass classes[] = {
        {"PlayerClass", {}, PlayerMachines}, {"CameraClass", {}, CameraMachines}, {"Cap", {}, CapMachines}};
    for (const auto& stored : classes) StoredMachinesTesting::ExpectCopyOwnsItsMachines(stored);
}

}  // namespace
