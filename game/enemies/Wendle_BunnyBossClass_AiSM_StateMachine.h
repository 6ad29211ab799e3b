#pragma once
// The bunny boss's "AiSM". Phase one: "IDLE" (the initial state) jumps ("JUMP") toward the player,
// "LAND" leads to eating ("EAT") by a near carrot, a hit while eating to "FLINCH". Phase two, from half
// health: three stomps ("JUMPSTOMP", "LANDSTOMP"), then quicker hops from "IDLE2" ("JUMP2", "LAND2")
// with "EAT2" and "FLINCH2".

#include <cstdint>

namespace BunnyBossAiSM {
enum State : int32_t { LAND, FLINCH, JUMPSTOMP, LANDSTOMP, IDLE2, JUMP2, LAND2, EAT2, FLINCH2, JUMP, EAT, IDLE };
}
