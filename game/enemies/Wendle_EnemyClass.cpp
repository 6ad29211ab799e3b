/*
 * Builds, copies, saves and loads an enemy together with its machine, and carries out the contact,
 * hit and death steps. Update runs the machine alone, so a subclass that wants those steps has to
 * call them itself, as SheepClass::Update does.
 */
#include "game/enemies/Wendle_EnemyClass.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_CollisionInfo.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(EnemyClass, "EnemyClass");
WENDLE_SPRITE_CLASS(EnemyClass, "EnemyClass");

EnemyClass::EnemyClass() { BuildAI(); }

EnemyClass::EnemyClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : CharacterClass(animations) {
    BuildAI();
}

// The player pointer is not copied: it falls back to its null initializer, and
// DamagePlayerOnContact looks the player up for the copy.
EnemyClass::EnemyClass(const EnemyClass& other) : CharacterClass(other), m_ai(CloneMachine(other.m_ai, this)) {}

EnemyClass* EnemyClass::Clone() const { return LUD_NEW EnemyClass(*this); }

void EnemyClass::Save(Core::File& file) {
    CharacterClass::Save(file);
    m_ai->Save(file);
}

void EnemyClass::Load(Core::File& file) {
    // Reads in the order Save wrote: the character first, then the machine.
    CharacterClass::Load(file);
    m_ai->Load(file);
}

void EnemyClass::OnStart() {
    frictionMultiplier = 0.9;
    jumpForce = 1600.0;
    moveForce = 200.0;
    gravity = 50.0;
    deceleration = 1.75;
    player = FindObject<PlayerClass>("Player");
}

void EnemyClass::Update(float dt) { m_ai->Update(dt); }

void EnemyClass::DamagePlayerOnContact() {
    if (!player) {
        player = FindObject<PlayerClass>("Player");
        // The call that looks the player up deals no damage, even if it finds one; contact counts
        // from the next call.
        return;
    }
    if (!InView()) return;
    const Ludora::CollisionInfo info = GetCollisionInfo();
    const bool touched = info.IsCollidedWithCircle(kContactId) || info.IsCollidedWithSpriteCircle(kContactId) ||
                         info.IsCollidedWithLineSegment(kContactId) ||
                         info.IsCollidedWithSpriteLineSegment(kContactId);
    if (!touched) return;
    if (player->invulnerable || player->IsRespawnPending()) return;
    // An enemy at the player's very x counts as standing on its right.
    player->Flinch(GetPositionX() - player->GetPositionX() >= 0.0f);
    player->health -= contactDamage;
}

void EnemyClass::CheckHit() {
    if (!InView()) return;
    const Ludora::CollisionInfo info = GetCollisionInfo();
    if (info.IsCollidedWithCircle(kHitId) || info.IsCollidedWithSpriteCircle(kHitId)) health -= 1.0;
}

void EnemyClass::DestroyIfDead() {
    // Exactly 0 counts as dead: one hit takes a health of 1.0 to 0.0.
    if (health <= 0.0) Destroy();
}
