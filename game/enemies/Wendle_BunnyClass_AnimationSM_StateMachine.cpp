/*
 * Picks the bunny's animation from the conditions that also switch its "AI", Hopping and Waiting.
 * Both read actionCode, which nothing here writes, so the picture follows whatever the "AI" last
 * decided.
 */
#include "game/enemies/Wendle_BunnyClass_AnimationSM_StateMachine.h"

#include "game/enemies/Wendle_BunnyClass.h"

void BunnyClass::BuildAnimationSM() {
    using namespace BunnyAnimationSM;
    m_animationSM = BuildMachine<BunnyClass>(
        "AnimationSM",
        {
            {.name = "IDLE", .enter = &BunnyClass::RestAnimationEnter},
            {.name = "MOVE", .enter = &BunnyClass::HopAnimationEnter, .exit = &BunnyClass::HopAnimationExit},
        },
        {
            {IDLE, MOVE, &BunnyClass::Hopping},
            {MOVE, IDLE, &BunnyClass::Waiting},
        },
        IDLE, this);
}

void BunnyClass::RestAnimationEnter(float dt) {
    (void)dt;
    SetCurrentAnimationIndex(kRestAnimation, false);
    SetCurrentFrameIndex(0, false);
    Play(false);
}

void BunnyClass::HopAnimationEnter(float dt) {
    (void)dt;
    SetCurrentAnimationIndex(kHopAnimation, false);
    // Each hop starts again at frame 0, not where the last one stopped.
    SetCurrentFrameIndex(0, false);
    Play(true);
}

void BunnyClass::HopAnimationExit(float dt) {
    (void)dt;
    Play(false);
}
