#include "game/world/Wendle_Portal.h"

#include <cmath>

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/effects/Wendle_PortalParticleSystemClass.h"
#include "game/player/Wendle_ShoeClass.h"

LUD_REGISTER_CLASS(Portal, "Portal");
WENDLE_SPRITE_CLASS(Portal, "Portal");

namespace {

// 3.5 degrees per spin step, in radians.
constexpr float kSpinStep = 0.061086524f;

}  // namespace

Portal* Portal::Clone() const { return LUD_NEW Portal(*this); }

void Portal::OnStart() {
    m_startPosition = GetPosition();
    duration = 3.0f;
    spinCount = 0;
    activated = false;
    done = false;
    SetUpStandardCollision();
    bob = BobMotion{0.45f, 0.005f, 0.45f};
    m_paused = false;
    player = FindOrReport<PlayerClass>("Player", "ERROR Portal player");
    MakeSound("Portal.ogg", "Portal", 1.0f, 1.0f);
    soundPending = true;
    TakeParticleSystem();
}

// The level's template circles the portal and follows its bob. Every level builder already put it in
// a layer, so the offer to layer 0 leaves it where it is.
void Portal::TakeParticleSystem() {
    particleSystem = FindObject<PortalParticleSystemClass>("PortalParticleSystem");
    if (!particleSystem) return;
    particleSystem->Reset();
    particleSystem->orbitCentre = m_startPosition;
    particleSystem->SetPosition(m_startPosition);
    Ludora::Game* game = Ludora::GetGame();
    Ludora::Level* level = game ? game->GetCurrentLevel() : nullptr;
    Ludora::Layer* layer = level ? level->GetLayer(0) : nullptr;
    if (layer) layer->AddGameObject(particleSystem);
    else ReportMissingLevel("Error Portal Onstart Level1", "Error Portal Onstart Level7");
    Mount(particleSystem);
}

void Portal::Update(float dt) {
    if (!IsInView()) return;
    if (!m_paused) {
        if (IsTouchingPlayer(3)) activated = true;
        SetPositionY(GetPositionY() + bob.Advance());
    }
    if (!activated) return;
    if (soundPending) {
        PlaySound();
        soundPending = false;
    }
    Spin(dt);
}

// The shrink uses the spin count times this frame's dt, so a long frame makes the player jump to a
// smaller size. After done the invisible player keeps spinning until the level ends.
void Portal::Spin(float dt) {
    if (!player) return;
    player->controlFlags[PlayerClass::kMovementLocked] = true;
    player->controlFlags[PlayerClass::kShoeControlsLocked] = true;
    player->controlFlags[PlayerClass::kGravityOff] = true;
    player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    ++spinCount;
    player->SetPosition(GetPosition());
    const float s = 1.0f - static_cast<float>(spinCount) * dt / duration;
    player->SetScale(s, s);
    player->scale = s;
    const float angle = static_cast<float>(spinCount) * kSpinStep;
    player->SetDirection(std::cos(angle), std::sin(angle));
    player->PlaceShoeAtAngle(angle);
    player->SetOpacity(s);
    for (ShoeClass* shoe : player->shoes)
        if (shoe) shoe->SetOpacity(s);
    if (player->GetOpacity() <= 0.0f) done = true;
}
