#include "game/enemies/Wendle_TurretClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(TurretClass, "TurretClass");
WENDLE_SPRITE_CLASS(TurretClass, "TurretClass");

TurretClass::TurretClass() {
    BuildAI();
    BuildAnimationSM();
}

TurretClass::TurretClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : LandEnemyClass(animations) {
    BuildAI();
    BuildAnimationSM();
}

TurretClass::TurretClass(const TurretClass& other)
    : LandEnemyClass(other),
      m_ai(CloneMachine(other.m_ai, this)),
      m_animationSM(CloneMachine(other.m_animationSM, this)) {}

TurretClass* TurretClass::Clone() const { return LUD_NEW TurretClass(*this); }

void TurretClass::Save(Core::File& file) {
    EnemyClass::Save(file);
    m_ai->Save(file);
    m_animationSM->Save(file);
}

void TurretClass::Load(Core::File& file) {
    EnemyClass::Load(file);
    m_ai->Load(file);
    m_animationSM->Load(file);
}

// Besides its forces, a turret stands like the other ground enemies: the gravity, friction and fall
// speed of a walking enemy keep it on the floor.
void TurretClass::OnStart() {
    moveForce = 0.0;
    jumpForce = 0.0;
    gravity = 50.0;
    frictionMultiplier = 0.9;
    deceleration = 1.75;
    terminalFallSpeed = -45.0;
}

void TurretClass::Update(float dt) {
    ApplyGravity();
    SetFlipHorizontal(facing != 0);
    ApplyFriction();
    m_ai->Update(dt);
    m_animationSM->Update(dt);
}
