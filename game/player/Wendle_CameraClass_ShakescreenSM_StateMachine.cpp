/*
 * Runs a shake as single steps out of IDLE: entering a step shifts the camera; leaving it shifts
 * the camera back, lowers the count and writes the direction that IDLE reads to pick the next
 * step. Up alternates with down and right with left, and the count is tested only after a down or
 * left step.
 */
#include "game/player/Wendle_CameraClass_ShakescreenSM_StateMachine.h"

#include "game/player/Wendle_CameraClass.h"

void CameraClass::BuildShakescreenSM() {
    using namespace ShakescreenSM;
    using C = CameraClass;
    m_shakescreenSM = BuildMachine<C>(
        "ShakescreenSM",
        {
            {.name = "DOWN", .enter = &C::EnterDown, .exit = &C::ExitDown},
            {.name = "LEFT", .enter = &C::EnterLeft, .exit = &C::ExitLeft},
            {.name = "IDLE"},
            {.name = "RIGHT", .enter = &C::EnterRight, .exit = &C::ExitRight},
            {.name = "UP", .enter = &C::EnterUp, .exit = &C::ExitUp},
        },
        {
            // A hold the first update reaches: "DOWN" lasts one update.
            {DOWN, IDLE, &C::Always, 0.001f},
            {LEFT, IDLE, &C::Always, 0.1f},
            {IDLE, RIGHT, &C::ShakesTowards<kRight>},
            {IDLE, LEFT, &C::ShakesTowards<kLeft>},
            {IDLE, UP, &C::ShakesTowards<kUp>},
            {IDLE, DOWN, &C::ShakesTowards<kDown>},
            {RIGHT, IDLE, &C::Always, 0.1f},
            {UP, IDLE, &C::Always, 0.1f},
        },
        IDLE, this);
}

// The moves are relative, so whatever the follow step did while a shake step was held survives the
// move back.
void CameraClass::MoveBy(float dx, float dy) {
    SetPositionX(GetPositionX() + dx);
    SetPositionY(GetPositionY() + dy);
}

void CameraClass::EnterUp(float) { MoveBy(0.0f, 5.0f); }

void CameraClass::ExitUp(float) {
    shakeCount -= 1;
    shakeDirection = kDown;
    MoveBy(0.0f, -5.0f);
}

void CameraClass::EnterDown(float) { MoveBy(0.0f, -5.0f); }

// Shake(4) leaves 3 after up, 2 after down, 1 after up and 0 after down, where kNone keeps the
// machine in IDLE.
void CameraClass::ExitDown(float) {
    shakeCount -= 1;
    shakeDirection = shakeCount > 0 ? kUp : kNone;
    MoveBy(0.0f, 5.0f);
}

void CameraClass::EnterLeft(float) { MoveBy(-15.0f, 0.0f); }

void CameraClass::ExitLeft(float) {
    shakeCount -= 1;
    shakeDirection = shakeCount > 0 ? kRight : kNone;
    MoveBy(15.0f, 0.0f);
}

void CameraClass::EnterRight(float) { MoveBy(15.0f, 0.0f); }

void CameraClass::ExitRight(float) {
    shakeCount -= 1;
    shakeDirection = kLeft;
    MoveBy(-15.0f, 0.0f);
}

bool CameraClass::Always(float) { return true; }
