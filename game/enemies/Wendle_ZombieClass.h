#pragma once
// ZombieClass: a ground enemy that chases the player while it is within 200 world units, pushing
// itself toward it every frame. It neither hurts nor is hurt. Machines: "AI" (idle or chasing) and
// "AnimationSM" (idle or moving, with no actions).

#include <cstdint>
#include <vector>

#include "game/enemies/Wendle_LandEnemyClass.h"

class ZombieClass : public LandEnemyClass {
    LUD_CLASS(ZombieClass)
public:
    ZombieClass();
    explicit ZombieClass(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The enemy and both machines, working for the copy; the range waits for its start hook.
    ZombieClass(const ZombieClass& other);

    ZombieClass* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    const MachinePtr<ZombieClass>& GetAISM() const { return m_ai; }
    const MachinePtr<ZombieClass>& GetAnimationSM() const { return m_animationSM; }

    double chaseDistance = 0.0;  // the player is in range at this distance or less
    bool playerInRange = false;

private:
    // ---- AI (Wendle_ZombieClass_AI_StateMachine.cpp).
    void BuildAI();
    void IdleEnter(float dt);
    void ChaseEnter(float dt);
    void Chase(float dt);
    bool InRange(float dt);
    bool OutOfRange(float dt);
    // ---- AnimationSM (Wendle_ZombieClass_AnimationSM_StateMachine.cpp).
    void BuildAnimationSM();
    bool Chasing(float dt);
    bool Idling(float dt);

    MachinePtr<ZombieClass> m_ai;
    MachinePtr<ZombieClass> m_animationSM;
};
