/*
 * Turns the inherited half into the right one by giving it machines of its own. The base's Update
 * calls the UpdateMachines override here and then makes its kill test, so that test is not
 * repeated. Stored data nests the same way: the base's part comes first, then this class's two
 * machines, and Load must keep that order.
 */
#include "game/world/Wendle_ProximitySpikesRight.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(ProximitySpikesRight, "ProximitySpikesRight");
WENDLE_SPRITE_CLASS(ProximitySpikesRight, "ProximitySpikesRight");

ProximitySpikesRight::ProximitySpikesRight() {
    BuildProxRSM();
    BuildMountSM();
}

ProximitySpikesRight::ProximitySpikesRight(const std::vector<Ludora::SpriteAnimationPtr>& animations)
    : ProximitySpikesLeft(animations) {
    BuildProxRSM();
    BuildMountSM();
}

ProximitySpikesRight::ProximitySpikesRight(const ProximitySpikesRight& other)
    : ProximitySpikesLeft(other),
      m_proxRSM(CloneMachine(other.m_proxRSM, this)),
      m_mountSM(CloneMachine(other.m_mountSM, this)) {}

ProximitySpikesRight* ProximitySpikesRight::Clone() const { return LUD_NEW ProximitySpikesRight(*this); }

void ProximitySpikesRight::Save(Core::File& file) {
    ProximitySpikesLeft::Save(file);
    m_proxRSM->Save(file);
    // This class's own field, which hides the base's machine of the same name.
    m_mountSM->Save(file);
}

void ProximitySpikesRight::Load(Core::File& file) {
    ProximitySpikesLeft::Load(file);
    m_proxRSM->Load(file);
    m_mountSM->Load(file);
}

void ProximitySpikesRight::OnStart() {
    player = FindOrReport<PlayerClass>("Player", "ERROR ProxySpikesR player");
    leftPartner = FindOrReport<ProximitySpikesLeft>(partnerName, "ERROR ProxyR ProxySpikesL");
    // Closed and BackHome measure from here, so it must be taken before the half first slides.
    m_startPosition = GetPosition();
    SetUpStandardCollision();
    m_paused = false;
}

void ProximitySpikesRight::UpdateMachines(float dt) {
    m_proxRSM->Update(dt);
    m_mountSM->Update(dt);
}
