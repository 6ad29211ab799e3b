#include "game/world/Wendle_PressSwitch_PressSwitchSM_StateMachine.h"

#include "game/world/Wendle_PressSwitch.h"

// A plate out of view cannot be switched on from "OFF", but a rising one can be pressed again
// wherever it is.
void PressSwitch::BuildPressSwitchSM() {
    using namespace PressSwitchSM;
    m_pressSwitchSM = BuildMachine<PressSwitch>(
        "PressSwitchSM",
        {
            {.name = "ON", .enter = &PressSwitch::Press},
            {.name = "MOVING", .enter = &PressSwitch::StartRising, .update = &PressSwitch::Rise},
            {.name = "OFF", .enter = &PressSwitch::Release},
        },
        {
            {ON, MOVING, &PressSwitch::PlayerOff, 0.2f},
            {MOVING, OFF, &PressSwitch::CountdownOver},
            {MOVING, ON, &PressSwitch::PlayerOn},
            {OFF, ON, &PressSwitch::PlayerOnInView},
        },
        OFF, this);
}

// Snaps down, and stays there while held.
void PressSwitch::Press(float dt) {
    (void)dt;
    on = true;
    crankPending = true;
    StopSound(crankSound);
    PlayFromStart(clickOnSound);
    SetPosition(m_startPosition.x, m_startPosition.y - depth);
}

void PressSwitch::StartRising(float dt) {
    (void)dt;
    s_countdown = pressTime;
}

// Three quarters of the depth in press time seconds; the crank sounds once half the depth is left and
// the plate snaps home at a quarter. With no press time there is nothing to rise through.
void PressSwitch::Rise(float dt) {
    if (s_countdown <= 0.0f) return;
    if (pressTime > 0.0f) SetPositionY(GetPositionY() + depth * 0.75f / pressTime * dt);
    const float below = m_startPosition.y - GetPositionY();
    if (below <= depth * 0.5f && crankPending) {
        PlayFromStart(crankSound);
        crankPending = false;
    }
    if (below <= depth * 0.25f || pressTime <= 0.0f) SetPosition(m_startPosition);
    s_countdown -= dt;
}

void PressSwitch::Release(float dt) {
    (void)dt;
    StopSound(crankSound);
    PlayFromStart(clickOffSound);
    on = false;
}

bool PressSwitch::PlayerOn(float dt) {
    (void)dt;
    return IsTouchingPlayer(kTouchSegments) != 0;
}

bool PressSwitch::PlayerOff(float dt) { return !PlayerOn(dt); }

bool PressSwitch::PlayerOnInView(float dt) { return IsInView() && PlayerOn(dt); }

bool PressSwitch::CountdownOver(float dt) {
    (void)dt;
    return s_countdown <= 0.0f;
}
