/*
 * Sets up, copies and saves the sheep and fixes the order of its frame. Update runs "AI", which in
 * turn runs the direction machine while moving, then the damage steps and last the animation. The
 * machines share actionCode, set by "AI", and facing, set by the direction machine.
 */
#include "game/enemies/Wendle_SheepClass.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Random.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/base/Wendle_ObjectServices.h"

LUD_REGISTER_CLASS(SheepClass, "SheepClass");
WENDLE_SPRITE_CLASS(SheepClass, "SheepClass");

SheepClass::SheepClass() {
    // This is the sheep's own "AI"; the EnemyClass constructor has already built the base one,
    // which is a separate machine.
    BuildAI();
    BuildAnimationSM();
    BuildDirectionMoveSM();
}

SheepClass::SheepClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : LandEnemyClass(animations) {
    BuildAI();
    BuildAnimationSM();
    BuildDirectionMoveSM();
}

SheepClass::SheepClass(const SheepClass& other)
    : LandEnemyClass(other),
      m_ai(CloneMachine(other.m_ai, this)),
      m_animationSM(CloneMachine(other.m_animationSM, this)),
      m_directionMoveSM(CloneMachine(other.m_directionMoveSM, this)) {}

SheepClass* SheepClass::Clone() const { return LUD_NEW SheepClass(*this); }

void SheepClass::Save(Core::File& file) {
    // Includes the base enemy's "AI", so four machines are written; Load has to read them in the
    // same order.
    EnemyClass::Save(file);
    m_ai->Save(file);
    m_animationSM->Save(file);
    m_directionMoveSM->Save(file);
}

void SheepClass::Load(Core::File& file) {
    EnemyClass::Load(file);
    m_ai->Load(file);
    m_animationSM->Load(file);
    m_directionMoveSM->Load(file);
}

// The move duration is drawn before the idle duration. Friction, deceleration and the terminal fall
// speed are a walking enemy's and a falling player's. Gravity is added once, here, and never again.
void SheepClass::OnStart() {
    moveForce = 150.0;
    gravity = 50.0;
    facing = 1;
    contactDamage = 100.0;
    frictionMultiplier = 0.9;
    deceleration = 1.75;
    terminalFallSpeed = -45.0;
    phaseTimer = {0.0, 0.0, 0.0};
    // Indexed by Phase: idle lasts 1.0 to 2.0, a move 4.0 to 4.5, matching the draws below.
    lowerBounds = {1.0, 4.0};
    upperBounds = {2.0, 4.5};
    health = 1.0;
    phaseTimer[kMove] = Ludora::RandomFloat(4.0f, 4.5f);
    phaseTimer[kIdle] = Ludora::RandomFloat(1.0f, 2.0f);
    phaseTimer[kTimeInPhase] = 0.0;
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) {
        collision->SetZCollision(kGroupSheep);
        collision->SetCanCollid(kGroupCharacters, true);
        collision->SetCanCollid(kGroupWorld, true);
    }
    ApplyGravity();
}

void SheepClass::Update(float dt) {
    // Uses the facing of the previous frame; a turn made by the machine below is shown from the
    // next update.
    SetFlipHorizontal(facing != 0);
    ApplyFriction();
    m_ai->Update(dt);
    DamagePlayerOnContact();
    CheckHit();
    // Comes after CheckHit, so a kick that takes health from 1.0 to 0.0 asks for removal in the
    // same frame.
    DestroyIfDead();
    // Last, so that it already sees an actionCode changed by "AI" in this frame.
    m_animationSM->Update(dt);
}

void SheepClass::RollMoveTime() {
    phaseTimer[kMove] =
        Ludora::RandomFloat(static_cast<float>(lowerBounds[kMove]), static_cast<float>(upperBounds[kMove]));
}
