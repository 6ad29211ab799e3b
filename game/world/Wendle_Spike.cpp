#include "game/world/Wendle_Spike.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(Spike, "Spike");
WENDLE_SPRITE_CLASS(Spike, "Spike");

Spike* Spike::Clone() const { return LUD_NEW Spike(*this); }

void Spike::OnStart() {
    player = FindOrReport<PlayerClass>("Player", "ERROR Spike player");
    m_startPosition = GetPosition();
    SetUpStandardCollision();
    stabSound = AddLayerSound(GetLayer(), "Spikes.ogg", "Spikes", 1.0f, 1.0f);
}

// A dead or hidden (respawning) player is left alone, so of several rows touched in one frame only the
// first kills and stabs.
void Spike::Update(float dt) {
    (void)dt;
    if (!player || !IsTouchingPlayer(kTouchSegments)) return;
    if (player->actionCode == PlayerClass::kDead || !player->GetVisible()) return;
    player->PlayerSetDead();
    PlayFromStart(stabSound);
}
