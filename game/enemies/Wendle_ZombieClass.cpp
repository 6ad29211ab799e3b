/*
 * Runs a ground enemy that chases the player. Each update applies gravity and friction, measures
 * the distance to the player, then steps the two machines. The order matters: the AI tests the
 * range flag just measured, and the animation machine reads the action code the AI has just set.
 */
#include "game/enemies/Wendle_ZombieClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(ZombieClass, "ZombieClass");
WENDLE_SPRITE_CLASS(ZombieClass, "ZombieClass");

ZombieClass::ZombieClass() {
    BuildAI();
    BuildAnimationSM();
}

ZombieClass::ZombieClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : LandEnemyClass(animations) {
    BuildAI();
    BuildAnimationSM();
}

// The range and its flag are not copied, so they take their defaults, 0 and false, until OnStart
// sets them.
ZombieClass::ZombieClass(const ZombieClass& other)
    : LandEnemyClass(other),
      m_ai(CloneMachine(other.m_ai, this)),
      m_animationSM(CloneMachine(other.m_animationSM, this)) {}

ZombieClass* ZombieClass::Clone() const { return LUD_NEW ZombieClass(*this); }

void ZombieClass::Save(Core::File& file) {
    EnemyClass::Save(file);
    m_ai->Save(file);
    m_animationSM->Save(file);
}

void ZombieClass::Load(Core::File& file) {
    EnemyClass::Load(file);
    m_ai->Load(file);
    m_animationSM->Load(file);
}

// Friction, deceleration and the terminal fall speed are a walking enemy's and a falling player's.
void ZombieClass::OnStart() {
    gravity = 50.0;
    moveForce = 100.0;
    jumpForce = 0.0;
    frictionMultiplier = 0.9;
    deceleration = 1.75;
    terminalFallSpeed = -45.0;
    playerInRange = false;
    chaseDistance = 200.0;
}

void ZombieClass::Update(float dt) {
    ApplyGravity();
    SetFlipHorizontal(facing != 0);
    ApplyFriction();
    const PlayerClass* found = FindObject<PlayerClass>("Player");
    // Without a player the flag is false, which sends a chasing zombie back to idle; a distance of
    // exactly 200 still counts as in range.
    playerInRange = found && GetPosition().Distance(found->GetPosition()) <= chaseDistance;
    m_ai->Update(dt);
    m_animationSM->Update(dt);
}
