/*
 * Times the sheep's standing and moving phases. Each update adds dt to the shared time in phase
 * and, once the duration is reached, sets actionCode, which the conditions here and in
 * "AnimationSM" read.
 */
#include "game/enemies/Wendle_SheepClass_AI_StateMachine.h"

#include "game/enemies/Wendle_SheepClass.h"

void SheepClass::BuildAI() {
    using namespace SheepAI;
    m_ai = BuildMachine<SheepClass>(
        "AI",
        {
            {.name = "IDLE", .enter = &SheepClass::PhaseEnter, .update = &SheepClass::IdleUpdate},
            {.name = "MOVE", .enter = &SheepClass::PhaseEnter, .update = &SheepClass::MoveUpdate},
        },
        {
            {IDLE, MOVE, &SheepClass::Moving},
            {MOVE, IDLE, &SheepClass::Standing},
        },
        IDLE, this);
}

void SheepClass::PhaseEnter(float dt) {
    (void)dt;
    // Both states count in this one slot; without the reset the time spent standing would shorten
    // the move.
    phaseTimer[kTimeInPhase] = 0.0;
}

void SheepClass::IdleUpdate(float dt) {
    phaseTimer[kTimeInPhase] += dt;
    if (phaseTimer[kIdle] <= phaseTimer[kTimeInPhase]) {
        RollMoveTime();
        actionCode = 1;
    }
}

void SheepClass::MoveUpdate(float dt) {
    phaseTimer[kTimeInPhase] += dt;
    m_directionMoveSM->Update(dt);
    if (phaseTimer[kMove] <= phaseTimer[kTimeInPhase]) {
        // Redrawn again when standing ends, so the next move uses that later value.
        RollMoveTime();
        actionCode = 0;
    }
}

bool SheepClass::Moving(float dt) {
    (void)dt;
    return actionCode == 1;
}

bool SheepClass::Standing(float dt) {
    (void)dt;
    return actionCode == 0;
}
