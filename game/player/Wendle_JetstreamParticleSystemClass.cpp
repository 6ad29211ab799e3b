/*
 * Sets up a blue jet that fades out over its one second of life, hidden at first, and then moves
 * it to the player's shoes at each update.
 */
#include "game/player/Wendle_JetstreamParticleSystemClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(JetstreamParticleSystemClass, "JetstreamParticleSystemClass");
WENDLE_PARTICLE_SYSTEM_CLASS(JetstreamParticleSystemClass, "JetstreamParticleSystemClass");

namespace {

constexpr float kBlueR = 72.0f / 255.0f;
constexpr float kBlueG = 127.0f / 255.0f;
constexpr float kBlueB = 193.0f / 255.0f;

const EffectParameters kParameters{
    .startColors = EffectColors{{kBlueR, kBlueG, kBlueB, 1}, {kBlueR, kBlueG, kBlueB, 1}},
    .endColors = EffectColors{{kBlueR, kBlueG, kBlueB, 0}, {kBlueR, kBlueG, kBlueB, 0}},
    .emissionRate = {200, 200},
    .speed = {0, 0},
    .startScales = {{0.3f, 0.3f}, {0.3f, 0.3f}},
    .endScales = {{0.3f, 0.3f}, {0.3f, 0.3f}},
    .lifeTime = {1, 1},
};

}  // namespace

void JetstreamParticleSystemClass::OnStart() {
    ApplyEffectParameters(*this, kParameters);
    SetVisible(false);
    SetRecycleParticles(false);
    SetDestroyIfNotRecycling(false);
}

void JetstreamParticleSystemClass::Update(float dt) {
    (void)dt;
    // The player is looked up again at each update, so no pointer is left over when the player
    // goes away.
    const PlayerClass* player = FindObject<PlayerClass>("Player");
    if (!player) return;
    // The offset is taken without the player's scale: for a standing player it is about (0, -22),
    // so the jet sits 22 below the centre.
    SetPositionX(player->GetPositionX() + player->shoeOffset.x);
    SetPositionY(player->GetPositionY() + player->shoeOffset.y);
}
