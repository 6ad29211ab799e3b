#include "game/world/Wendle_TeleportPlatform_TeleSM_StateMachine.h"

#include <algorithm>

#include "game/player/Wendle_CameraClass.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_TeleportPlatform.h"

// During the fade-out the player still has control and may step off; from the pan until the end of
// the fade-in its movement and shoe controls are locked, its gravity is off and the camera does not
// follow it.
void TeleportPlatform::BuildTeleSM() {
    using namespace TeleSM;
    m_teleSM = BuildMachine<TeleportPlatform>(
        "TeleSM",
        {
            {.name = "UNCOLLIDED", .enter = &TeleportPlatform::ShowPlayer},
            {.name = "FADEINPLAYER", .enter = &TeleportPlatform::StartFadeIn, .update = &TeleportPlatform::FadeIn,
             .exit = &TeleportPlatform::EndFadeIn},
            {.name = "FADEOUTPLAYER", .enter = &TeleportPlatform::StartFadeOut, .update = &TeleportPlatform::FadeOut,
             .exit = &TeleportPlatform::EndFadeOut},
            {.name = "MOVECAMERA", .enter = &TeleportPlatform::SendPlayer, .update = &TeleportPlatform::PanCamera,
             .exit = &TeleportPlatform::ReleaseCamera},
        },
        {
            {UNCOLLIDED, FADEOUTPLAYER, &TeleportPlatform::PlayerReadyOnPad, 0.1f},
            {FADEINPLAYER, UNCOLLIDED, &TeleportPlatform::PlayerShown},
            {FADEOUTPLAYER, UNCOLLIDED, &TeleportPlatform::PlayerOffPad, 0.2f},
            {FADEOUTPLAYER, MOVECAMERA, &TeleportPlatform::PlayerGone},
            {MOVECAMERA, FADEINPLAYER, &TeleportPlatform::CameraArrived},
        },
        UNCOLLIDED, this);
}

void TeleportPlatform::ShowPlayer(float dt) {
    (void)dt;
    SetPlayerOpacity(1.0f);
}

void TeleportPlatform::StartFadeIn(float dt) {
    (void)dt;
    fadeFrames = 0;
    PlayFromStart(fadeInSound);
}

void TeleportPlatform::FadeIn(float dt) {
    (void)dt;
    SetPlayerOpacity(FadeFraction());
}

void TeleportPlatform::EndFadeIn(float dt) {
    (void)dt;
    if (player) player->SetOpacity(1.0f);
    LockPlayer(false);
    StopSound(fadeInSound);
}

void TeleportPlatform::StartFadeOut(float dt) {
    (void)dt;
    fadeFrames = 0;
    PlayFromStart(fadeOutSound);
}

void TeleportPlatform::FadeOut(float dt) {
    (void)dt;
    SetPlayerOpacity(1.0f - FadeFraction());
}

void TeleportPlatform::EndFadeOut(float dt) {
    (void)dt;
    StopSound(fadeOutSound);
}

// Put down without a swept move along the way. The forces go too: with its gravity off the player adds
// none, but the pull it had would otherwise drag it down for the whole pan.
void TeleportPlatform::SendPlayer(float dt) {
    (void)dt;
    if (camera) camera->Freeze();
    if (!player) return;
    player->SetOpacity(0.0f);
    player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    player->RemoveAllForces();
    LockPlayer(true);
    player->SetOldPosition(destination);
    player->SetPosition(destination);
}

// Vertically first, then horizontally; a step that would pass the destination ends exactly on it.
void TeleportPlatform::PanCamera(float dt) {
    (void)dt;
    if (!camera) return;
    const float cx = camera->GetPositionX();
    const float cy = camera->GetPositionY();
    if (cy != destination.y) {
        const float y = destination.y - cy > 0.0f ? std::min(cy + cameraStep, destination.y)
                                                  : std::max(cy - cameraStep, destination.y);
        camera->SetPosition(cx, y);
    } else if (cx != destination.x) {
        const float x = destination.x - cx > 0.0f ? std::min(cx + cameraStep, destination.x)
                                                  : std::max(cx - cameraStep, destination.x);
        camera->SetPosition(x, cy);
    }
}

void TeleportPlatform::ReleaseCamera(float dt) {
    (void)dt;
    if (camera) camera->Unfreeze();
}

// A player already faded does not start another teleport.
bool TeleportPlatform::PlayerReadyOnPad(float dt) {
    (void)dt;
    return player && IsInView() && IsTouchingPlayer(kTopSegments) && player->GetOpacity() >= 1.0f;
}

bool TeleportPlatform::PlayerShown(float dt) {
    (void)dt;
    return !player || player->GetOpacity() >= 1.0f;
}

bool TeleportPlatform::PlayerOffPad(float dt) {
    (void)dt;
    return !IsTouchingPlayer(kTopSegments);
}

bool TeleportPlatform::PlayerGone(float dt) {
    (void)dt;
    return !player || player->GetOpacity() <= 0.0f;
}

bool TeleportPlatform::CameraArrived(float dt) {
    (void)dt;
    return !camera || camera->GetPosition() == destination;
}
