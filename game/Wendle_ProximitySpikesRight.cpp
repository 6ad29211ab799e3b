/*
 * Builds on ProximitySpikesLeft by giving the object a second machine, m_proxRSM, which alone
 * drives UpdateMovement; the base version is not called. Save and Load both take the base part
 * first and the machine second, an order that must stay the same in the two.
 */
#include "game/Wendle_ProximitySpikesRight.h"

#include "core/Core_ClassRegistry.h"
#include "game/Wendle_BuilderClasses.h"
#include "game/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(ProximitySpikesRight, "ProximitySpikesRight");
WENDLE_SPRITE_CLASS(ProximitySpikesRight, "ProximitySpikesRight");

ProximitySpikesRight::ProximitySpikesRight() { BuildProxRSM(); }

ProximitySpikesRight::ProximitySpikesRight(const std::vector<Ludora::SpriteAnimationPtr>& animations)
    : ProximitySpikesLeft(animations) {
    BuildProxRSM();
}

// The machine is cloned with this as its owner, so that it acts on the copy and not on other.
ProximitySpikesRight::ProximitySpikesRight(const ProximitySpikesRight& other)
    : ProximitySpikesLeft(other), m_proxRSM(CloneMachine(other.m_proxRSM, this)) {}

ProximitySpikesRight* ProximitySpikesRight::Clone() const { return LUD_NEW ProximitySpikesRight(*this); }

void ProximitySpikesRight::Save(Core::File& file) {
    ProximitySpikesLeft::Save(file);
    m_proxRSM->Save(file);
}

void ProximitySpikesRight::Load(Core::File& file) {
    ProximitySpikesLeft::Load(file);
    m_proxRSM->Load(file);
}

// The base OnStart is not called. partnerName must be set before this runs, because the partner is
// looked up by it.
void ProximitySpikesRight::OnStart() {
    player = FindOrReport<PlayerClass>("Player", "ERROR ProxySpikesR player");
    leftPartner = FindOrReport<ProximitySpikesLeft>(partnerName, "ERROR ProxyR ProxySpikesL");
    m_startPosition = GetPosition();
    SetUpStandardCollision();
    m_paused = false;
}

void ProximitySpikesRight::UpdateMovement(float dt) { m_proxRSM->Update(dt); }
