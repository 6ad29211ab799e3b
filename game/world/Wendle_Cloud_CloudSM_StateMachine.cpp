#include "game/world/Wendle_Cloud_CloudSM_StateMachine.h"

#include "game/world/Wendle_Cloud.h"
#include "game/player/Wendle_PlayerClass.h"

void Cloud::BuildCloudSM() {
    using namespace CloudSM;
    m_cloudSM = BuildMachine<Cloud>("CloudSM",
                                    {
                                        {.name = "TRACKING", .update = &Cloud::Show},
                                        {.name = "IDLE", .update = &Cloud::Hide},
                                    },
                                    {
                                        {TRACKING, IDLE, &Cloud::PlayerLeftSign},
                                        {IDLE, TRACKING, &Cloud::SelectSign},
                                    },
                                    IDLE, this);
}

// The sign follows the player sideways; once at or past full opacity it is held at exactly 1.
void Cloud::Show(float dt) {
    if (!activeSign) return;
    if (player) activeSign->SetPositionX(player->GetPositionX());
    if (activeSign->GetOpacity() < 1.0f) activeSign->SetOpacity(activeSign->GetOpacity() + dt / fadeTime);
    else activeSign->SetOpacity(1.0f);
}

// Not clamped on the way down; once at or below 0 the sign stays where it was left.
void Cloud::Hide(float dt) {
    if (!activeSign) return;
    if (activeSign->GetOpacity() > 0.0f) {
        if (player) activeSign->SetPositionX(player->GetPositionX());
        activeSign->SetOpacity(activeSign->GetOpacity() - dt / fadeTime);
    } else {
        activeSign->SetOpacity(0.0f);
    }
}

// The rectangle stays at the recorded position while the sign itself follows the player.
bool Cloud::SelectSign(float dt) {
    (void)dt;
    for (const SignRecord& sign : signPositions) {
        if (!Holds(sign.position)) continue;
        activeSign = FindSign(sign.number);
        activeSignPosition = sign.position;
        return true;
    }
    return false;
}

bool Cloud::PlayerLeftSign(float dt) {
    (void)dt;
    return !Holds(activeSignPosition);
}
