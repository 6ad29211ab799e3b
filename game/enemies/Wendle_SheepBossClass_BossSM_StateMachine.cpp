/*
 * Runs the boss's fight as a table of timed transitions. The enter actions aim, set the velocity
 * and frame, and advance the counters; the conditions only read those counters or the collision
 * info. States that go back to themselves, "WALK" and "COUNTDOWN", do so to run their enter action
 * again.
 */
#include "game/enemies/Wendle_SheepBossClass_BossSM_StateMachine.h"

#include "engine/Ludora_CollisionInfo.h"
#include "game/Wendle_FindObject.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/enemies/Wendle_SheepBossClass.h"

namespace {

constexpr float kBackOff = 10.0f;  // how far a stopped charge backs away from what it ran into

}  // namespace

void SheepBossClass::BuildBossSM() {
    using namespace SheepBossSM;
    using S = SheepBossClass;
    // ThreeStuns has no delay, so after the third stun "IDLEFAST" gives way to "IDLESLOW" before
    // its 0.2 s to the countdown are over. In the same way ThreeTurns, at 0.5 s, comes before the
    // next 1 s step of the walk.
    m_bossSM = BuildMachine<S>(
        "BossSM",
        {
            {.name = "STUNNED", .enter = &S::StunnedEnter},
            {.name = "IDLESLOW", .enter = &S::IdleSlowEnter},
            {.name = "DIZZY", .enter = &S::DizzyEnter},
            {.name = "WALK", .enter = &S::WalkEnter},
            {.name = "COUNTDOWN", .enter = &S::CountdownEnter},
            {.name = "IDLEFAST", .enter = &S::IdleFastEnter},
            {.name = "PANDEMONIUM", .enter = &S::PandemoniumEnter},
            {.name = "RUN", .enter = &S::RunEnter, .exit = &S::RunExit},
        },
        {
            {STUNNED, IDLEFAST, &S::Always, 3.0f},
            {IDLESLOW, WALK, &S::NeverDizzy},
            {IDLESLOW, IDLEFAST, &S::BeenDizzy, 0.2f},
            {DIZZY, IDLESLOW, &S::Always, 3.0f},
            {WALK, WALK, &S::Always, 1.0f},
            {WALK, DIZZY, &S::ThreeTurns, 0.5f},
            {COUNTDOWN, COUNTDOWN, &S::Counting, 1.0f},
            {COUNTDOWN, RUN, &S::CountedToCharge, 1.0f},
            {COUNTDOWN, PANDEMONIUM, &S::CountedToPandemonium, 1.0f},
            {IDLEFAST, COUNTDOWN, &S::Always, 0.2f},
            {IDLEFAST, IDLESLOW, &S::ThreeStuns},
            {RUN, STUNNED, &S::RanInto},
        },
        IDLEFAST, this);
}

// At the player's very x the boss faces right.
bool SheepBossClass::FacePlayer() {
    const PlayerClass* found = FindObject<PlayerClass>("Player");
    // Without a player the flip and facing stay as they were, and the callers skip the rest of
    // their enter action.
    if (!found) {
        ReportInTitle("Error SheepBossSM IDLEFAST player");
        return false;
    }
    const bool left = GetPositionX() > found->GetPositionX();
    SetFlipHorizontal(left);
    facing = left ? 1 : 0;
    return true;
}

void SheepBossClass::StunnedEnter(float dt) {
    (void)dt;
    SetCurrentFrameIndex(kDazedFrame, false);
    // RunExit has already stopped the boss, so no velocity is set here.
    stunCount += 1;
}

void SheepBossClass::IdleSlowEnter(float dt) {
    (void)dt;
    SetCurrentFrameIndex(kStandFrame, false);
    turnCount = 0;
    // Without this reset ThreeStuns would still hold when "IDLEFAST" is next entered and would
    // send the boss straight back here.
    stunCount = 0;
}

void SheepBossClass::DizzyEnter(float dt) {
    (void)dt;
    // Ends the walk, whose velocity would otherwise carry on through the dizzy spell.
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    SetCurrentFrameIndex(kDazedFrame, false);
    // From 1 on, "IDLESLOW" leads to "IDLEFAST" instead of "WALK", and the countdown no longer
    // ends in a charge.
    dizzyCount += 1;
}

void SheepBossClass::WalkEnter(float dt) {
    (void)dt;
    // Kept because FacePlayer overwrites facing. With 1 before and the player now on the right,
    // facing becomes 0 and the turn is counted.
    const int32_t before = facing;
    if (!FacePlayer()) return;
    if (facing != before) turnCount += 1;
    const float walk = runSpeed / 5.0f;
    // With a runSpeed of 40 the walk is 8, so facing left gives -8.
    SetVelocity(Math::Vector2D(facing == 1 ? -walk : walk, 0.0f));
}

void SheepBossClass::CountdownEnter(float dt) {
    (void)dt;
    countdown += 1;
    // The count is also the frame index. Starting from 0, three entries show frames 1, 2 and 3;
    // then Counting fails and one of the two ways out takes over.
    SetCurrentFrameIndex(static_cast<uint32_t>(countdown), false);
}

void SheepBossClass::IdleFastEnter(float dt) {
    (void)dt;
    if (!FacePlayer()) return;
    SetCurrentFrameIndex(kStandFrame, false);
    // Lets the next countdown begin at 1.
    countdown = 0;
}

void SheepBossClass::PandemoniumEnter(float dt) {
    (void)dt;
    SetCurrentFrameIndex(kStandFrame, false);
    ReportInTitle("PANDEMONIUM");
}

void SheepBossClass::RunEnter(float dt) {
    (void)dt;
    // The direction is the one found on entering "IDLEFAST": the countdown does not aim again, so
    // a player who changes sides meanwhile is not followed.
    SetVelocity(Math::Vector2D(facing == 1 ? -runSpeed : runSpeed, 0.0f));
    ReportInTitle("run");
}

void SheepBossClass::RunExit(float dt) {
    (void)dt;
    ReportInTitle("run to stun");
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    // Moves against the charge: a boss facing left and stopped at x 200 ends at 210.
    SetPositionX(facing == 1 ? GetPositionX() + kBackOff : GetPositionX() - kBackOff);
}

bool SheepBossClass::Always(float dt) {
    (void)dt;
    return true;
}

bool SheepBossClass::NeverDizzy(float dt) {
    (void)dt;
    return dizzyCount < 1;
}

bool SheepBossClass::BeenDizzy(float dt) {
    (void)dt;
    return dizzyCount >= 1;
}

bool SheepBossClass::ThreeTurns(float dt) {
    (void)dt;
    return turnCount >= 3;
}

bool SheepBossClass::Counting(float dt) {
    (void)dt;
    return countdown < 3;
}

bool SheepBossClass::CountedToCharge(float dt) {
    (void)dt;
    return countdown >= 3 && dizzyCount < 1;
}

bool SheepBossClass::CountedToPandemonium(float dt) {
    (void)dt;
    // Splits the finished countdown with CountedToCharge by dizzyCount, so the two can't both
    // hold.
    return countdown >= 3 && dizzyCount >= 1;
}

bool SheepBossClass::ThreeStuns(float dt) {
    (void)dt;
    return stunCount >= 3;
}

// Static level geometry does not end a charge: only another sprite's segment does.
bool SheepBossClass::RanInto(float dt) {
    (void)dt;
    return GetCollisionInfo().IsCollidedWithSpriteLineSegment(kStopId);
}
