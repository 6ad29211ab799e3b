/*
 * Picks the sheep's animation by Moving and Standing, the conditions that also switch its "AI". It
 * only reads actionCode, and SheepClass::Update runs it after the "AI", so both can change in the
 * same frame.
 */
#include "game/enemies/Wendle_SheepClass_AnimationSM_StateMachine.h"

#include "game/enemies/Wendle_SheepClass.h"

void SheepClass::BuildAnimationSM() {
    using namespace SheepAnimationSM;
    m_animationSM = BuildMachine<SheepClass>(
        "AnimationSM",
        {
            {.name = "IDLE", .enter = &SheepClass::StandAnimationEnter},
            {.name = "MOVE", .enter = &SheepClass::WalkAnimationEnter, .exit = &SheepClass::WalkAnimationExit},
        },
        {
            {IDLE, MOVE, &SheepClass::Moving},
            {MOVE, IDLE, &SheepClass::Standing},
        },
        IDLE, this);
}

void SheepClass::StandAnimationEnter(float dt) {
    (void)dt;
    SetCurrentAnimationIndex(kStandAnimation, false);
    SetCurrentFrameIndex(0, false);
    // Playback stops with frame 0 selected, so the sheep stands in the first picture.
    Play(false);
}

void SheepClass::WalkAnimationEnter(float dt) {
    (void)dt;
    SetCurrentAnimationIndex(kWalkAnimation, false);
    SetCurrentFrameIndex(0, false);
    Play(true);
}

void SheepClass::WalkAnimationExit(float dt) {
    (void)dt;
    Play(false);
}
