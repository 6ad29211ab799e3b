/*
 * Builds a two-state machine without hooks, in which both transitions share one test that holds on
 * every call, so the current state is the one thing that changes.
 */
#include "game/enemies/Wendle_TurretClass_AI_StateMachine.h"

#include "game/enemies/Wendle_TurretClass.h"

void TurretClass::BuildAI() {
    using namespace TurretAI;
    m_ai = BuildMachine<TurretClass>("AI", {{.name = "FIRING"}, {.name = "IDLE"}},
                                     {
                                         {FIRING, IDLE, &TurretClass::Always},
                                         {IDLE, FIRING, &TurretClass::Always},
                                     },
                                     IDLE, this);
}

bool TurretClass::Always(float dt) {
    (void)dt;
    return true;
}
