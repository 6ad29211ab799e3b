/*
 * Holds the boss's lifetime and its frame step, while the two machines hold the fight. An update
 * finds the player, checks the range, steps "AiSM" and then deals contact damage; "DamageSM" is
 * never stepped here but from inside certain "AiSM" states. The constructors build or clone both
 * machines, and the start hook supplies the values their handlers read.
 */
#include "game/enemies/Wendle_BunnyBossClass.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_FindObject.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_Portal.h"

LUD_REGISTER_CLASS(BunnyBossClass, "BunnyBossClass");
WENDLE_SPRITE_CLASS(BunnyBossClass, "BunnyBossClass");

BunnyBossClass::BunnyBossClass() {
    BuildAiSM();
    BuildDamageSM();
}

BunnyBossClass::BunnyBossClass(const std::vector<Ludora::SpriteAnimationPtr>& animations)
    : LandEnemyClass(animations) {
    BuildAiSM();
    BuildDamageSM();
}

BunnyBossClass::BunnyBossClass(const BunnyBossClass& other)
    : LandEnemyClass(other), m_aiSM(CloneMachine(other.m_aiSM, this)), m_damageSM(CloneMachine(other.m_damageSM, this)) {}

BunnyBossClass* BunnyBossClass::Clone() const { return LUD_NEW BunnyBossClass(*this); }

// Load reads in this same order: the enemy, "AiSM", "DamageSM". A change to one needs the same
// change in the other.
void BunnyBossClass::Save(Core::File& file) {
    EnemyClass::Save(file);
    m_aiSM->Save(file);
    m_damageSM->Save(file);
}

void BunnyBossClass::Load(Core::File& file) {
    EnemyClass::Load(file);
    m_aiSM->Load(file);
    m_damageSM->Load(file);
}

// No force yet: the boss has no gravity until its first jump.
void BunnyBossClass::OnStart() {
    carrotReach = 150.0f;
    frictionMultiplier = 0.9;
    onGround = true;
    // Holds only until "IDLE" is next entered, which sets 1100.
    jumpForce = 1000.0;
    actionCode = kStanding;
    moveForce = 600.0;
    facing = 0;
    jumpCounter = 0;
    gravity = 30.0;
    deceleration = 1.75;
    health = 10.0;
    // The second phase is measured against this: it begins at a health of 5 or less.
    maxHealth = 10.0;
    contactDamage = 200.0;
    player = FindObject<PlayerClass>("Player");
    if (!player) ReportInTitle("Error in Enemy Onstart player");
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) {
        collision->SetZCollision(kGroupCharacters);
        collision->SetCanCollid(kGroupCharacters, true);
    }
    SetZOrder(0.0f);
}

void BunnyBossClass::OnEnd() { OpenPortal("Portal"); }

// A player that was not there at start is looked for again, so the boss wakes once it comes.
bool BunnyBossClass::IsActive() const {
    if (!player) return false;
    const float dy = player->GetPositionY() - GetPositionY();
    const float dx = player->GetPositionX() - GetPositionX();
    // The bounds are exclusive: a player 799 to the side is in range, one at 800 is not.
    return -100.0f < dy && dy < 100.0f && -800.0f < dx && dx < 800.0f;
}

void BunnyBossClass::Update(float dt) {
    if (!player) player = FindObject<PlayerClass>("Player");
    // Out of range neither machine is stepped, so no transition can happen and a landing goes
    // unnoticed until the player is back.
    if (!IsActive()) return;
    m_aiSM->Update(dt);
    DamagePlayerOnContact();
    ReportInTitle(Core::ToString(health));
}

void BunnyBossClass::OpenPortal(const char* name) {
    Portal* portal = FindObject<Portal>(name);
    if (!portal) {
        ReportInTitle("Error BunnyBoss onEND Portal");
        return;
    }
    // A portal without a collision object is still made visible.
    if (Collision2D::DynamicObject* collision = portal->GetCollisionObject()) collision->SetCollisionType(1);
    portal->SetVisible(true);
}
