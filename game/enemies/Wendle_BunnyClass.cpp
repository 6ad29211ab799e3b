/*
 * Holds the hopping enemy's lifetime and its frame step, leaving the behaviour to three machines.
 * An update applies gravity and friction, then steps "AI" and "AnimationSM"; the direction machine
 * is not stepped here, as it runs only during a hop. A copy clones all three machines for itself.
 */
#include "game/enemies/Wendle_BunnyClass.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Random.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(BunnyClass, "BunnyClass");
WENDLE_SPRITE_CLASS(BunnyClass, "BunnyClass");

BunnyClass::BunnyClass() {
    BuildAI();
    BuildAnimationSM();
    BuildDirectionMoveSM();
}

BunnyClass::BunnyClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : LandEnemyClass(animations) {
    BuildAI();
    BuildAnimationSM();
    BuildDirectionMoveSM();
}

BunnyClass::BunnyClass(const BunnyClass& other)
    : LandEnemyClass(other),
      m_ai(CloneMachine(other.m_ai, this)),
      m_animationSM(CloneMachine(other.m_animationSM, this)),
      m_directionMoveSM(CloneMachine(other.m_directionMoveSM, this)) {}

BunnyClass* BunnyClass::Clone() const { return LUD_NEW BunnyClass(*this); }

// Load must read the enemy and the machines in this same order.
void BunnyClass::Save(Core::File& file) {
    EnemyClass::Save(file);
    m_ai->Save(file);
    m_animationSM->Save(file);
    m_directionMoveSM->Save(file);
}

void BunnyClass::Load(Core::File& file) {
    EnemyClass::Load(file);
    m_ai->Load(file);
    m_animationSM->Load(file);
    m_directionMoveSM->Load(file);
}

// Friction, deceleration and the terminal fall speed are a walking enemy's and a falling player's.
void BunnyClass::OnStart() {
    moveForce = 100.0;
    facing = 1;
    jumpForce = 2200.0;
    gravity = 50.0;
    frictionMultiplier = 0.9;
    deceleration = 1.75;
    terminalFallSpeed = -45.0;
    idleTimer = 0.0;
    // Drawn at each start, so bunnies started together do not all hop at the same moment.
    idleDuration = Ludora::RandomFloat(1.0f, 2.0f);
}

void BunnyClass::Update(float dt) {
    ApplyGravity();
    // Comes before the machines are stepped, so a turn made during this update shows in the next
    // one.
    SetFlipHorizontal(facing != 0);
    ApplyFriction();
    m_ai->Update(dt);
    m_animationSM->Update(dt);
}
