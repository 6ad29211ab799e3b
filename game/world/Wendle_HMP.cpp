/*
 * Joins the ride machine to the shuttling of the base class: the machine decides about mounting
 * and starts the motion, and Shuttle moves the platform while the moving flag is set.
 */
#include "game/world/Wendle_HMP.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(HMP, "HMP");
WENDLE_SPRITE_CLASS(HMP, "HMP");

HMP::HMP() { BuildHmpSM(); }

HMP::HMP(const std::vector<Ludora::SpriteAnimationPtr>& animations) : MovingPlatform(animations) { BuildHmpSM(); }

HMP::HMP(const HMP& other) : MovingPlatform(other), m_hmpSM(CloneMachine(other.m_hmpSM, this)) {}

HMP* HMP::Clone() const { return LUD_NEW HMP(*this); }

void HMP::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_hmpSM->Save(file);
}

void HMP::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_hmpSM->Load(file);
}

void HMP::OnStart() {
    m_startPosition = GetPosition();
    // Needs the far end from Init. With start 100 and far end 300 this is true, and Shuttle then
    // treats x above 300 or below 100 as overshoot.
    forward = m_startPosition.x < farEnd.x;
    SetUpStandardCollision();
    m_paused = false;
    player = FindOrReport<PlayerClass>("Player", "ERROR HMP player");
}

void HMP::Update(float dt) {
    if (m_paused) return;
    if (IsInView()) m_hmpSM->Update(dt);
    if (moving) Shuttle(kHorizontal, forward);
}

void HMP::Reset(float dt) {
    moving = false;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    // Done before the machine is reset, so that a player still mounted comes along.
    SetPosition(m_startPosition);
    m_hmpSM->Reset(dt);
}
