/*
 * Builds a two-state machine without hooks that mirrors the action code set by the AI machine: 1
 * leads to MOVE and 0 back to IDLE. The two tests are not opposites, so another code would keep
 * the current state.
 */
#include "game/enemies/Wendle_ZombieClass_AnimationSM_StateMachine.h"

#include "game/enemies/Wendle_ZombieClass.h"

void ZombieClass::BuildAnimationSM() {
    using namespace ZombieAnimationSM;
    m_animationSM = BuildMachine<ZombieClass>("AnimationSM", {{.name = "IDLE"}, {.name = "MOVE"}},
                                              {
                                                  {IDLE, MOVE, &ZombieClass::Chasing},
                                                  {MOVE, IDLE, &ZombieClass::Idling},
                                              },
                                              IDLE, this);
}

bool ZombieClass::Chasing(float dt) {
    (void)dt;
    return actionCode == 1;
}

bool ZombieClass::Idling(float dt) {
    (void)dt;
    return actionCode == 0;
}
