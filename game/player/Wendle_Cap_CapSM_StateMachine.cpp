/*
 * Switches the cap between hidden rest and a one-second flight, with the flying flag as the
 * trigger and drift carried from one update to the next.
 */
#include "game/player/Wendle_Cap_CapSM_StateMachine.h"

#include "game/player/Wendle_Cap.h"
#include "game/player/Wendle_PlayerClass.h"

void Cap::BuildCapSM() {
    using namespace CapSM;
    m_capSM = BuildMachine<Cap>("CapSM",
                                {
                                    {.name = "STOP"},
                                    {.name = "START", .enter = &Cap::StartFlight, .update = &Cap::Swing,
                                     .exit = &Cap::EndFlight},
                                },
                                {
                                    {STOP, START, &Cap::IsFlying},
                                    {START, STOP, &Cap::Always, 1.0f},
                                },
                                STOP, this);
}

// Without a player the cap stays where it is.
void Cap::StartFlight(float dt) {
    (void)dt;
    if (player) SetPosition(player->GetPositionX(), player->GetPositionY() + 27.0f);
    SetOpacity(1.0f);
    drift.x = 0.0f;
}

// Per update, whatever the frame time.
void Cap::Swing(float dt) {
    (void)dt;
    drift.x -= swingStep;
    SetPositionX(GetPositionX() + drift.x);
    SetPositionY(GetPositionY() + drift.y);
    // From drift 0 with a step of 0.2, about ten updates reach -2; the step then changes sign, so
    // subtracting it raises drift towards +2. Clamping puts the next value inside the limit, so
    // the sign flips once at each end.
    if (drift.x <= -swingLimit) {
        drift.x = -swingLimit;
        swingStep = -swingStep;
    } else if (drift.x >= swingLimit) {
        drift.x = swingLimit;
        swingStep = -swingStep;
    }
}

void Cap::EndFlight(float dt) {
    (void)dt;
    SetOpacity(0.0f);
    // If the flag stayed set, STOP would lead straight into another flight.
    flying = false;
}

bool Cap::IsFlying(float dt) {
    (void)dt;
    return flying;
}

bool Cap::Always(float dt) {
    (void)dt;
    return true;
}
