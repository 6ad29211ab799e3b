/*
 * Builds, copies and saves the charging boss and decides each frame whether its machine may run.
 * The base enemy's "AI" is still saved and loaded with it, but Update replaces the inherited one
 * and advances only "BossSM".
 */
#include "game/enemies/Wendle_SheepBossClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(SheepBossClass, "SheepBossClass");
WENDLE_SPRITE_CLASS(SheepBossClass, "SheepBossClass");

SheepBossClass::SheepBossClass() { BuildBossSM(); }

SheepBossClass::SheepBossClass(const std::vector<Ludora::SpriteAnimationPtr>& animations)
    : LandEnemyClass(animations) {
    BuildBossSM();
}

SheepBossClass::SheepBossClass(const SheepBossClass& other)
    : LandEnemyClass(other), m_bossSM(CloneMachine(other.m_bossSM, this)) {}

SheepBossClass* SheepBossClass::Clone() const { return LUD_NEW SheepBossClass(*this); }

void SheepBossClass::Save(Core::File& file) {
    EnemyClass::Save(file);
    m_bossSM->Save(file);
}

void SheepBossClass::Load(Core::File& file) {
    // Same order as in Save: the enemy with its "AI", then "BossSM".
    EnemyClass::Load(file);
    m_bossSM->Load(file);
}

void SheepBossClass::OnStart() {
    runSpeed = 40.0f;
    countdown = 0;
    stunCount = 0;
    turnCount = 0;
    dizzyCount = 0;
}

// Out of the player's reach the machine stands still, and the boss keeps whatever velocity it has.
void SheepBossClass::Update(float dt) {
    // Looked up every frame, since this OnStart leaves the inherited player pointer unset.
    const PlayerClass* found = FindObject<PlayerClass>("Player");
    if (!found) return;
    const float dy = found->GetPositionY() - GetPositionY();
    const float dx = found->GetPositionX() - GetPositionX();
    // The bounds are exclusive: the machine runs with the player 799 to the side, but not at 800.
    if (-100.0f < dy && dy < 100.0f && -800.0f < dx && dx < 800.0f) m_bossSM->Update(dt);
}
