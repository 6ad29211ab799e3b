#pragma once
// TurretClass: a ground enemy that stands still. Its "AI" alternates between "FIRING" and "IDLE" on
// every update and its "AnimationSM" follows the action code, but neither machine has an action: it
// fires nothing, shows nothing, neither hurts nor is hurt.

#include <cstdint>
#include <vector>

#include "game/enemies/Wendle_LandEnemyClass.h"

class TurretClass : public LandEnemyClass {
    LUD_CLASS(TurretClass)
public:
    // The action code that would show the attack.
    static constexpr int32_t kAttacking = 3;

    TurretClass();
    explicit TurretClass(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The enemy and both machines, working for the copy.
    TurretClass(const TurretClass& other);

    TurretClass* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    const MachinePtr<TurretClass>& GetAISM() const { return m_ai; }
    const MachinePtr<TurretClass>& GetAnimationSM() const { return m_animationSM; }

private:
    // ---- AI (Wendle_TurretClass_AI_StateMachine.cpp).
    void BuildAI();
    bool Always(float dt);
    // ---- AnimationSM (Wendle_TurretClass_AnimationSM_StateMachine.cpp).
    void BuildAnimationSM();
    bool Attacking(float dt);
    bool Idling(float dt);

    MachinePtr<TurretClass> m_ai;
    MachinePtr<TurretClass> m_animationSM;
};
