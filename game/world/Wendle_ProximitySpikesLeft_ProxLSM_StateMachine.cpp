#include "game/world/Wendle_ProximitySpikesLeft_ProxLSM_StateMachine.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_ProximitySpikesLeft.h"
#include "game/world/Wendle_ProximitySpikesRight.h"

// At rest and while closing the left half is unflipped; retreating, it is mirrored (its collision frame
// turns with the image).
void ProximitySpikesLeft::BuildProxLSM() {
    using namespace ProxLSM;
    m_proxLSM = BuildMachine<ProximitySpikesLeft>(
        "ProxLSM",
        {
            {.name = "MOVINGBACK", .enter = &ProximitySpikesLeft::FaceAway, .update = &ProximitySpikesLeft::Retreat,
             .exit = &ProximitySpikesLeft::LeaveRetreat},
            {.name = "MOVINGFORWARD", .update = &ProximitySpikesLeft::Advance,
             .exit = &ProximitySpikesLeft::LeaveAdvance},
            {.name = "IDLE", .enter = &ProximitySpikesLeft::FaceIn, .update = &ProximitySpikesLeft::WatchBand},
        },
        {
            {MOVINGBACK, IDLE, &ProximitySpikesLeft::BackHome},
            {MOVINGFORWARD, MOVINGBACK, &ProximitySpikesLeft::Closed},
            {IDLE, MOVINGFORWARD, &ProximitySpikesLeft::Trigger},
        },
        IDLE, this);
}

void ProximitySpikesLeft::FaceAway(float dt) {
    (void)dt;
    SetFlipHorizontal(true);
}

void ProximitySpikesLeft::FaceIn(float dt) {
    (void)dt;
    SetFlipHorizontal(false);
}

void ProximitySpikesLeft::Retreat(float dt) {
    (void)dt;
    if (m_startPosition.x < GetPositionX()) SlideBy(-step.x);
}

// The last step may pass the travel.
void ProximitySpikesLeft::Advance(float dt) {
    (void)dt;
    if (travel > GetPositionX() - m_startPosition.x) SlideBy(step.x);
}

void ProximitySpikesLeft::LeaveRetreat(float dt) {
    (void)dt;
    StopAt(m_startPosition);
    inBand = false;
}

void ProximitySpikesLeft::LeaveAdvance(float dt) {
    (void)dt;
    Halt();
    inBand = false;
}

// Only in view; out of view the flag keeps its value. The band reaches half its height plus 16 above
// and below the half, strictly.
void ProximitySpikesLeft::WatchBand(float dt) {
    (void)dt;
    if (!player || !IsInView()) return;
    const float reach = bandHeight * 0.5f + 16.0f;
    const float dy = player->GetPositionY() - GetPositionY();
    inBand = dy < reach && dy > -reach && m_startPosition.x < player->GetPositionX();
}

bool ProximitySpikesLeft::BackHome(float dt) {
    (void)dt;
    return GetPositionX() <= m_startPosition.x;
}

bool ProximitySpikesLeft::Closed(float dt) {
    (void)dt;
    return GetPositionX() - m_startPosition.x >= travel;
}

// The left half takes its partner's watch of the player before deciding, so both halves decide on the
// same two flags.
bool ProximitySpikesLeft::Trigger(float dt) {
    (void)dt;
    if (!IsInView()) return false;
    if (partner) playerBeyond = partner->playerBeyond;
    return Closing();
}
