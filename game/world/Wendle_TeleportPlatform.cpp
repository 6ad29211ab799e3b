/*
 * Provides the pad's lifecycle and the helpers its machine's states share. Init stores the
 * destination and timing, OnStart looks up the player and camera, and Update advances the machine.
 * The states use SetPlayerOpacity with FadeFraction for both fades, and LockPlayer to freeze the
 * player during the pan and free it after the fade-in.
 */
#include "game/world/Wendle_TeleportPlatform.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_CameraClass.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"

LUD_REGISTER_CLASS(TeleportPlatform, "TeleportPlatform");
WENDLE_SPRITE_CLASS(TeleportPlatform, "TeleportPlatform");

TeleportPlatform::TeleportPlatform() { BuildTeleSM(); }

TeleportPlatform::TeleportPlatform(const std::vector<Ludora::SpriteAnimationPtr>& animations)
    : ObjectClass(animations) {
    BuildTeleSM();
}

TeleportPlatform::TeleportPlatform(const TeleportPlatform& other)
    : ObjectClass(other), m_teleSM(CloneMachine(other.m_teleSM, this)) {}

TeleportPlatform* TeleportPlatform::Clone() const { return LUD_NEW TeleportPlatform(*this); }

void TeleportPlatform::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_teleSM->Save(file);
}

void TeleportPlatform::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_teleSM->Load(file);
}

void TeleportPlatform::Init(const Math::Vector2D& position, const Math::Vector2D& destinationPoint,
                            float fadeSeconds, float cameraStepPerFrame) {
    SetPosition(position);
    m_startPosition = position;
    destination = destinationPoint;
    fadeTime = fadeSeconds;
    cameraStep = cameraStepPerFrame;
}

void TeleportPlatform::OnStart() {
    player = FindOrReport<PlayerClass>("Player", "ERROR Teleplatform player");
    camera = FindOrReport<CameraClass>("Camera", "ERROR Teleplatform cam");
    fadeFrames = 0;
    m_startPosition = GetPosition();
    fadeInSound = AddLayerSound(GetLayer(), "TeleportFadeIn.ogg", "FadeIn", 1.0f, 1.0f);
    fadeOutSound = AddLayerSound(GetLayer(), "TeleportFadeOut.ogg", "FadeOut", 1.0f, 1.0f);
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) collision->SetZCollision(kGroupWorld);
    SetZOrder(0.0f);
    Resume();
}

void TeleportPlatform::Update(float dt) {
    if (!m_paused) m_teleSM->Update(dt);
}

// The shoes follow the player's opacity.
void TeleportPlatform::SetPlayerOpacity(float opacity) {
    // Without a player the pad stays idle, since PlayerReadyOnPad requires one.
    if (!player) return;
    player->SetOpacity(opacity);
    for (ShoeClass* shoe : player->shoes)
        if (shoe) shoe->SetOpacity(opacity);
}

void TeleportPlatform::LockPlayer(bool locked) {
    if (!player) return;
    // SendPlayer sets these three flags together and EndFadeIn clears them together, so whatever
    // values they held before the teleport are not restored.
    player->controlFlags[PlayerClass::kMovementLocked] = locked;
    player->controlFlags[PlayerClass::kShoeControlsLocked] = locked;
    player->controlFlags[PlayerClass::kGravityOff] = locked;
}

// The frames of this fade so far over the frames a fade takes at 60 per second.
float TeleportPlatform::FadeFraction() {
    // Each call advances the fade, so call it once per update. StartFadeIn and StartFadeOut zero
    // the count first. With a fadeTime of 0.5 the divisor is 30: the first call gives 1/30, the
    // 15th 0.5 and the 30th 1, which PlayerShown and PlayerGone take as the end.
    ++fadeFrames;
    return static_cast<float>(fadeFrames) / (fadeTime * 60.0f);
}
