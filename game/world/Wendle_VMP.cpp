/*
 * Gives each platform its own riding machine and saves, loads and runs it together with the
 * sprite. In view, the machine runs before the shuttle step, so a mount that sets moving takes
 * effect in the same update.
 */
#include "game/world/Wendle_VMP.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(VMP, "VMP");
WENDLE_SPRITE_CLASS(VMP, "VMP");

VMP::VMP() { BuildVmpSM(); }

VMP::VMP(const std::vector<Ludora::SpriteAnimationPtr>& animations) : MovingPlatform(animations) { BuildVmpSM(); }

VMP::VMP(const VMP& other) : MovingPlatform(other), m_vmpSM(CloneMachine(other.m_vmpSM, this)) {}

VMP* VMP::Clone() const { return LUD_NEW VMP(*this); }

void VMP::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_vmpSM->Save(file);
}

void VMP::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_vmpSM->Load(file);
}

void VMP::OnStart() {
    m_startPosition = GetPosition();
    // A start at y 0 with the far end at y 50 gives true; equal heights give false.
    forward = m_startPosition.y < farEnd.y;
    SetUpStandardCollision();
    m_paused = false;
    player = FindOrReport<PlayerClass>("Player", "ERROR VMP player");
}

void VMP::Update(float dt) {
    if (m_paused) return;
    if (IsInView()) m_vmpSM->Update(dt);
    if (moving) Shuttle(kVertical, forward);
}
