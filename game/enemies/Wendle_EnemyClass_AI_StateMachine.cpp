/*
 * Builds the base enemy's machine, which has no transitions to follow.
 */
#include "game/enemies/Wendle_EnemyClass_AI_StateMachine.h"

#include "game/enemies/Wendle_EnemyClass.h"

void EnemyClass::BuildAI() {
    m_ai = BuildMachine<EnemyClass>("AI", {{.name = "IDLE"}}, {}, EnemyAI::IDLE, this);
}
