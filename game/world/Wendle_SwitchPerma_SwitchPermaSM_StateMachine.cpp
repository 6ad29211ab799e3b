#include "game/world/Wendle_SwitchPerma_SwitchPermaSM_StateMachine.h"

#include "game/world/Wendle_LeverFlick.h"
#include "game/world/Wendle_SwitchPerma.h"

// The first update enters "FLICKLEFT" without rebuilding anything; every flick leaves a state, so the
// platforms are rebuilt once per flick, before the click of the new state.
void SwitchPerma::BuildSwitchPermaSM() {
    using namespace SwitchPermaSM;
    m_switchPermaSM = BuildMachine<SwitchPerma>(
        "SwitchPermaSM",
        {
            {.name = "FLICKRIGHT", .enter = &SwitchPerma::FlickRight, .exit = &SwitchPerma::Rebuild},
            {.name = "FLICKLEFT", .enter = &SwitchPerma::FlickLeft, .exit = &SwitchPerma::Rebuild},
        },
        {
            {FLICKRIGHT, FLICKLEFT, &SwitchPerma::FlickedLeft},
            {FLICKLEFT, FLICKRIGHT, &SwitchPerma::FlickedRight},
        },
        FLICKLEFT, this);
}

void SwitchPerma::FlickRight(float dt) {
    (void)dt;
    on = true;
    PlayFromStart(clickOnSound);
    SetCurrentFrameIndex(kFrameRight, false);
}

void SwitchPerma::FlickLeft(float dt) {
    (void)dt;
    on = false;
    PlayFromStart(clickOffSound);
    SetCurrentFrameIndex(kFrameLeft, false);
}

void SwitchPerma::Rebuild(float dt) {
    (void)dt;
    RespawnGroup();
}

bool SwitchPerma::FlickedRight(float dt) {
    (void)dt;
    return FlickOf(*this, player) == Flick::kRight;
}

bool SwitchPerma::FlickedLeft(float dt) {
    (void)dt;
    return FlickOf(*this, player) == Flick::kLeft;
}
