/*
 * Builds a two-state machine without hooks whose transitions read the action code: 3 leads from
 * IDLE to ATTACK and 0 leads back, while another value, such as 1, passes neither test and leaves
 * the state as it is.
 */
#include "game/enemies/Wendle_TurretClass_AnimationSM_StateMachine.h"

#include "game/enemies/Wendle_TurretClass.h"

void TurretClass::BuildAnimationSM() {
    using namespace TurretAnimationSM;
    m_animationSM = BuildMachine<TurretClass>("AnimationSM", {{.name = "ATTACK"}, {.name = "IDLE"}},
                                              {
                                                  {ATTACK, IDLE, &TurretClass::Idling},
                                                  {IDLE, ATTACK, &TurretClass::Attacking},
                                              },
                                              IDLE, this);
}

bool TurretClass::Attacking(float dt) {
    (void)dt;
    return actionCode == kAttacking;
}

bool TurretClass::Idling(float dt) {
    (void)dt;
    return actionCode == 0;
}
