#pragma once
// BunnyClass: a hopping ground enemy that is harmless either way. It waits for its idle duration (drawn
// once, between 1 and 2 s), then hops: one upward impulse and a steady sideways push the way it faces,
// until it lands; running into a wall turns it, and 0.1 s later it pushes the other way with a fresh
// impulse. Machines: "AI" (waiting or hopping), "AnimationSM" (resting or hopping animation) and
// "Direction_MoveSM" (which way it pushes; run only while hopping).

#include <cstdint>
#include <vector>

#include "game/enemies/Wendle_LandEnemyClass.h"

class BunnyClass : public LandEnemyClass {
    LUD_CLASS(BunnyClass)
public:
    // User ids of the outline parts that end a hop and that turn the bunny.
    static constexpr uint32_t kGroundId = 0;
    static constexpr uint32_t kWallId = 2;
    // Animations: resting (shown stopped) and hopping.
    static constexpr uint32_t kRestAnimation = 0;
    static constexpr uint32_t kHopAnimation = 1;

    BunnyClass();
    explicit BunnyClass(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The enemy and its three machines, working for the copy; the timers wait for its start hook.
    BunnyClass(const BunnyClass& other);

    BunnyClass* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    const MachinePtr<BunnyClass>& GetAISM() const { return m_ai; }
    const MachinePtr<BunnyClass>& GetAnimationSM() const { return m_animationSM; }
    const MachinePtr<BunnyClass>& GetDirectionMoveSM() const { return m_directionMoveSM; }

    double idleTimer = 0.0;
    double idleDuration = 0.0;

private:
    // ---- AI (Wendle_BunnyClass_AI_StateMachine.cpp).
    void BuildAI();
    void IdleEnter(float dt);
    void IdleUpdate(float dt);
    void MoveEnter(float dt);
    void MoveUpdate(float dt);
    void MoveExit(float dt);
    bool Hopping(float dt);
    bool Waiting(float dt);
    // ---- AnimationSM (Wendle_BunnyClass_AnimationSM_StateMachine.cpp).
    void BuildAnimationSM();
    void RestAnimationEnter(float dt);
    void HopAnimationEnter(float dt);
    void HopAnimationExit(float dt);
    // ---- Direction_MoveSM (Wendle_BunnyClass_Direction_MoveSM_StateMachine.cpp).
    void BuildDirectionMoveSM();
    void Jump(float dt);
    void PushRight(float dt);
    void PushLeft(float dt);
    bool FacesLeft(float dt);
    bool FacesRight(float dt);
    bool TouchesWall() const;

    MachinePtr<BunnyClass> m_ai;
    MachinePtr<BunnyClass> m_animationSM;
    MachinePtr<BunnyClass> m_directionMoveSM;
};
