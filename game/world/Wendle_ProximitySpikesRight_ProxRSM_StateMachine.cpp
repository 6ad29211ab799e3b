#include "game/world/Wendle_ProximitySpikesRight_ProxRSM_StateMachine.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_ProximitySpikesRight.h"

// At rest and while closing the right half is flipped, so its face looks left; retreating it is not.
void ProximitySpikesRight::BuildProxRSM() {
    using namespace ProxRSM;
    m_proxRSM = BuildMachine<ProximitySpikesRight>(
        "ProxRSM",
        {
            {.name = "MOVINGFORWARD", .update = &ProximitySpikesRight::Advance,
             .exit = &ProximitySpikesRight::LeaveAdvance},
            {.name = "MOVINGBACK", .enter = &ProximitySpikesRight::FaceAway, .update = &ProximitySpikesRight::Retreat,
             .exit = &ProximitySpikesRight::LeaveRetreat},
            {.name = "IDLE", .enter = &ProximitySpikesRight::FaceIn, .update = &ProximitySpikesRight::WatchPlayer},
        },
        {
            {MOVINGFORWARD, MOVINGBACK, &ProximitySpikesRight::Closed},
            {MOVINGBACK, IDLE, &ProximitySpikesRight::BackHome},
            {IDLE, MOVINGFORWARD, &ProximitySpikesRight::Trigger},
        },
        IDLE, this);
}

void ProximitySpikesRight::FaceIn(float dt) {
    (void)dt;
    SetFlipHorizontal(true);
}

void ProximitySpikesRight::FaceAway(float dt) {
    (void)dt;
    SetFlipHorizontal(false);
}

// The last step may pass the travel.
void ProximitySpikesRight::Advance(float dt) {
    (void)dt;
    if (travel > m_startPosition.x - GetPositionX()) SlideBy(-step.x);
}

void ProximitySpikesRight::Retreat(float dt) {
    (void)dt;
    if (m_startPosition.x > GetPositionX()) SlideBy(step.x);
}

void ProximitySpikesRight::LeaveAdvance(float dt) {
    (void)dt;
    Halt();
    playerBeyond = false;
}

void ProximitySpikesRight::LeaveRetreat(float dt) {
    (void)dt;
    StopAt(m_startPosition);
}

// Only in view; out of view the flag keeps its value.
void ProximitySpikesRight::WatchPlayer(float dt) {
    (void)dt;
    if (player && IsInView()) playerBeyond = m_startPosition.x > player->GetPositionX();
}

bool ProximitySpikesRight::Closed(float dt) {
    (void)dt;
    return m_startPosition.x - GetPositionX() >= travel;
}

bool ProximitySpikesRight::BackHome(float dt) {
    (void)dt;
    return GetPositionX() >= m_startPosition.x;
}

// The right half takes its partner's band watch before deciding.
bool ProximitySpikesRight::Trigger(float dt) {
    (void)dt;
    if (!IsInView()) return false;
    if (leftPartner) inBand = leftPartner->inBand;
    return Closing();
}
