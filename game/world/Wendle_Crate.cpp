#include "game/world/Wendle_Crate.h"

#include <cmath>

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/effects/Wendle_CrateDestroyParticleSystemClass.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(Crate, "Crate");
WENDLE_SPRITE_CLASS(Crate, "Crate");

namespace {

// Distances from the crate's start position within which a touch breaks it.
constexpr float kReachX = 24.0f;
constexpr float kReachY = 41.0f;

constexpr const char* kDebris[] = {"CrateDestroyParticleSystem_1", "CrateDestroyParticleSystem_2",
                                   "CrateDestroyParticleSystem_3"};

}  // namespace

Crate* Crate::Clone() const { return LUD_NEW Crate(*this); }

void Crate::Init(const Math::Vector2D& position, int32_t frame) {
    SetPosition(position);
    m_startPosition = position;
    // A frame the crate's animation does not have (negative ones too) is ignored.
    SetCurrentFrameIndex(static_cast<uint32_t>(frame), false);
}

void Crate::OnStart() {
    player = FindOrReport<PlayerClass>("Player", "ERROR Crate player");
    m_startPosition = GetPosition();
    SetUpStandardCollision();
    MakeSound("CrateDestroy.ogg", "CrateDestroy", 1.0f, 1.0f);
}

void Crate::Update(float dt) {
    (void)dt;
    if (IsInView() && IsSmashed()) Smash();
}

// Measured from the start position, not from where the crate is now; the top edge (12) and the other
// three (3) all count.
bool Crate::IsSmashed() const {
    if (!player) return false;
    if (!(std::fabs(player->GetPositionY() - m_startPosition.y) < kReachY)) return false;
    if (!(std::fabs(player->GetPositionX() - m_startPosition.x) < kReachX)) return false;
    return IsTouchingPlayer(kCrateTopSegments) || IsTouchingPlayer(kTouchSegments);
}

void Crate::Smash() {
    PlaySound();
    for (const char* debris : kDebris)
        if (!LaunchEffect<CrateDestroyParticleSystemClass>(debris, GetPosition()))
            ReportMissingLevel("Error Crate Checksmash Level1", "Error Crate Checksmash Level7");
    Destroy();
}
