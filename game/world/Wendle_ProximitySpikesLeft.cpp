/*
 * Drives the left half and sets up the pair for both. Init places this half and hands the step to
 * its partner; OnStart then works out the shared travel and band height and tells the partner whom
 * to look for. Each update runs the machines through a virtual call and then tests for a kill, so
 * the right half inherits the same sequence with its own machines.
 */
#include "game/world/Wendle_ProximitySpikesLeft.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_ProximitySpikesRight.h"

LUD_REGISTER_CLASS(ProximitySpikesLeft, "ProximitySpikesLeft");
WENDLE_SPRITE_CLASS(ProximitySpikesLeft, "ProximitySpikesLeft");

ProximitySpikesLeft::ProximitySpikesLeft() {
    BuildProxLSM();
    BuildMountSM();
}

ProximitySpikesLeft::ProximitySpikesLeft(const std::vector<Ludora::SpriteAnimationPtr>& animations)
    : ObjectClass(animations) {
    BuildProxLSM();
    BuildMountSM();
}

ProximitySpikesLeft::ProximitySpikesLeft(const ProximitySpikesLeft& other)
    : ObjectClass(other),
      m_proxLSM(CloneMachine(other.m_proxLSM, this)),
      m_mountSM(CloneMachine(other.m_mountSM, this)) {}

ProximitySpikesLeft* ProximitySpikesLeft::Clone() const { return LUD_NEW ProximitySpikesLeft(*this); }

void ProximitySpikesLeft::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_proxLSM->Save(file);
    m_mountSM->Save(file);
}

void ProximitySpikesLeft::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_proxLSM->Load(file);
    m_mountSM->Load(file);
}

Core::String ProximitySpikesLeft::PartnerNameOf(const Core::String& name) {
    // The added "." makes the search succeed on any name. "ProxySpikesL3.2" has its dot at index
    // 13, so the "3" at 12 is taken; an empty name or a leading dot gives 0, where dot - 1 would
    // wrap round.
    const size_t dot = (name + ".").find('.');
    return dot == 0 ? Core::String("ProxySpikesR") : "ProxySpikesR" + name.substr(dot - 1, 1);
}

void ProximitySpikesLeft::Init(const Math::Vector2D& position, const Math::Vector2D& stepPerUpdate) {
    m_startPosition = position;
    SetPosition(position);
    // The partner is derived from this half's name, so the name must be set before Init.
    partnerName = PartnerNameOf(GetName());
    partner = FindOrReport<ProximitySpikesRight>(partnerName, "ERROR ProxyL Init ProxySpikesR");
    step = stepPerUpdate;
    // OnStart looks the partner up again but does not pass the step on, so the right half must
    // already be findable here.
    if (partner) partner->step = stepPerUpdate;
    m_paused = false;
}

// The start position is Init's. Travel is half the gap between the halves less 17, so their faces
// nearly meet in the middle.
void ProximitySpikesLeft::OnStart() {
    player = FindOrReport<PlayerClass>("Player", "ERROR ProxySpikesL player");
    inBand = false;
    playerBeyond = false;
    partnerName = PartnerNameOf(GetName());
    partner = FindOrReport<ProximitySpikesRight>(partnerName, "ERROR ProxyL onstart ProxySpikesR");
    bandHeight = 32.0f;
    if (partner) {
        partner->partnerName = GetName();
        // Halves at x 100 and 300 get a travel of 83, which brings them to 183 and 217.
        travel = (partner->GetPositionX() - GetPositionX()) * 0.5f - 17.0f;
        partner->travel = travel;
        partner->bandHeight = bandHeight;
    }
    SetUpStandardCollision();
    m_paused = false;
}

void ProximitySpikesLeft::Update(float dt) {
    if (m_paused) return;
    // Moves first, so the kill test sees the half where this update has left it.
    UpdateMachines(dt);
    KillOnFace();
}

void ProximitySpikesLeft::UpdateMachines(float dt) {
    m_proxLSM->Update(dt);
    m_mountSM->Update(dt);
}

void ProximitySpikesLeft::KillOnFace() {
    if (!player || !IsInView() || !IsTouchingPlayer(kTouchSegments)) return;
    // Contact can last many updates; a player already dead or hidden is not killed again.
    if (player->actionCode == PlayerClass::kDead || !player->GetVisible()) return;
    player->PlayerSetDead();
}

void ProximitySpikesLeft::SlideBy(float dx) { SetPosition(GetPositionX() + dx, GetPositionY()); }

void ProximitySpikesLeft::StopAt(const Math::Vector2D& position) {
    Halt();
    SetPosition(position);
}

void ProximitySpikesLeft::Halt() { SetVelocity(Math::Vector2D(0.0f, 0.0f)); }
