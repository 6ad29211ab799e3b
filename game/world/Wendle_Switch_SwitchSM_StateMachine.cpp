#include "game/world/Wendle_Switch_SwitchSM_StateMachine.h"

#include "game/world/Wendle_Switch.h"

// A touch within the 0.2 s off the plate keeps it on and sinking.
void Switch::BuildSwitchSM() {
    using namespace SwitchSM;
    m_switchSM = BuildMachine<Switch>("SwitchSM",
                                      {
                                          {.name = "ON", .enter = &Switch::TurnOn, .update = &Switch::Sink},
                                          {.name = "OFF", .enter = &Switch::TurnOff, .update = &Switch::Rise},
                                      },
                                      {
                                          {ON, OFF, &Switch::PlayerOff, 0.2f},
                                          {OFF, ON, &Switch::PlayerOn},
                                      },
                                      OFF, this);
}

void Switch::TurnOn(float dt) {
    (void)dt;
    on = true;
}

void Switch::TurnOff(float dt) {
    (void)dt;
    on = false;
}

// Not clamped: the last step may end a little below the full depth.
void Switch::Sink(float dt) {
    const float y = GetPositionY();
    if (y > m_startPosition.y - depth) SetPositionY(y - depth / travelTime * dt);
}

// Held at exactly the rest height once there.
void Switch::Rise(float dt) {
    const float y = GetPositionY();
    if (y < m_startPosition.y) SetPositionY(y + depth / travelTime * dt);
    else SetPositionY(m_startPosition.y);
}

bool Switch::PlayerOn(float dt) {
    (void)dt;
    return IsTouchingPlayer(kTouchSegments) != 0;
}

bool Switch::PlayerOff(float dt) { return !PlayerOn(dt); }
