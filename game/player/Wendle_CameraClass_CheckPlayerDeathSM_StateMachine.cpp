/*
 * Builds a two-state machine that goes to DEAD when the player is under the fall line and back to
 * ALIVE after 1.1 s.
 */
#include "game/player/Wendle_CameraClass_CheckPlayerDeathSM_StateMachine.h"

#include "game/player/Wendle_CameraClass.h"
#include "game/player/Wendle_PlayerClass.h"

void CameraClass::BuildCheckPlayerDeathSM() {
    using namespace CheckPlayerDeathSM;
    using C = CameraClass;
    m_checkPlayerDeathSM = BuildMachine<C>("CheckPlayerDeathSM", {{.name = "ALIVE"}, {.name = "DEAD"}},
                                           {
                                               {ALIVE, DEAD, &C::PlayerBelowFallLine},
                                               {DEAD, ALIVE, &C::Always, 1.1f},
                                           },
                                           ALIVE, this);
}

// With a bottom bound of -900, y -751 gives 149 and counts as fallen, -750 does not.
bool CameraClass::PlayerBelowFallLine(float) {
    return player && player->GetPositionY() - static_cast<float>(bottomBound) < 150.0f;
}
