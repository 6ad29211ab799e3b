#include "game/enemies/Wendle_BunnyBossClass_DamageSM_StateMachine.h"

#include "game/enemies/Wendle_BunnyBossClass.h"

void BunnyBossClass::BuildDamageSM() {
    using namespace BunnyBossDamageSM;
    using B = BunnyBossClass;
    m_damageSM = BuildMachine<B>(
        "DamageSM",
        {
            {.name = "NOTHIT", .update = &B::NotHitUpdate, .exit = &B::RecordHealth},
            {.name = "HIT", .enter = &B::HitEnter, .exit = &B::HitExit},
        },
        {
            {NOTHIT, HIT, &B::HealthChanged},
            {HIT, NOTHIT, &B::Always, 0.12f},
        },
        NOTHIT, this);
}

// The hit that uses the health up opens the first portal at once; the boss leaves at the next update,
// when the changed health takes the machine to "HIT".
void BunnyBossClass::NotHitUpdate(float dt) {
    RecordHealth(dt);
    CheckHit();
    if (health <= 0.0) OpenPortal("Portal1");
}

void BunnyBossClass::RecordHealth(float dt) {
    (void)dt;
    recordedHealth = static_cast<float>(health);
}

void BunnyBossClass::HitEnter(float dt) {
    (void)dt;
    SetCurrentFrameIndex(kHitFrame, false);
    DestroyIfDead();
}

void BunnyBossClass::HitExit(float dt) {
    (void)dt;
    SetCurrentFrameIndex(kFlinchFrame, false);
    actionCode = kJustHit;
}

bool BunnyBossClass::HealthChanged(float dt) {
    (void)dt;
    return health != static_cast<double>(recordedHealth);
}
