#pragma once
// SheepClass: a ground enemy that wanders back and forth. It stands for its idle duration (drawn once,
// 1 to 2 s), then pushes itself sideways for its move duration (4 to 4.5 s, drawn anew at the end of
// every phase); touching a line segment with user id 2 mirrors it at once and turns its push once the
// contact has lasted 0.1 s (pushing right) or 0.2 s (pushing left). It hurts the player on contact and
// leaves the level at the first kick. Machines: "AI" (standing or moving), "AnimationSM" (standing or
// walking animation) and "Direction_MoveSM" (which way it pushes; run only while moving).

#include <array>
#include <cstdint>
#include <vector>

#include "game/enemies/Wendle_LandEnemyClass.h"

class SheepClass : public LandEnemyClass {
    LUD_CLASS(SheepClass)
public:
    static constexpr uint32_t kTurnId = 2;
    // Animations: standing and walking.
    static constexpr uint32_t kStandAnimation = 0;
    static constexpr uint32_t kWalkAnimation = 1;
    // Places in the phase timer and the bounds.
    enum Phase : size_t { kIdle = 0, kMove = 1, kTimeInPhase = 2 };

    SheepClass();
    explicit SheepClass(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The enemy and its three machines, working for the copy; the timers wait for its start hook.
    SheepClass(const SheepClass& other);

    SheepClass* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    const MachinePtr<SheepClass>& GetAISM() const { return m_ai; }
    const MachinePtr<SheepClass>& GetAnimationSM() const { return m_animationSM; }
    const MachinePtr<SheepClass>& GetDirectionMoveSM() const { return m_directionMoveSM; }

    // Idle duration, move duration, time spent in the current phase (seconds). Held in the object, so a
    // sheep updated before its start hook or after its end hook reads zeros rather than freed memory.
    std::array<double, 3> phaseTimer{};
    std::array<double, 2> lowerBounds{};  // of the idle and the move duration
    std::array<double, 2> upperBounds{};

private:
    void RollMoveTime();
    // ---- AI (Wendle_SheepClass_AI_StateMachine.cpp).
    void BuildAI();
    void PhaseEnter(float dt);
    void IdleUpdate(float dt);
    void MoveUpdate(float dt);
    bool Moving(float dt);
    bool Standing(float dt);
    // ---- AnimationSM (Wendle_SheepClass_AnimationSM_StateMachine.cpp).
    void BuildAnimationSM();
    void StandAnimationEnter(float dt);
    void WalkAnimationEnter(float dt);
    void WalkAnimationExit(float dt);
    // ---- Direction_MoveSM (Wendle_SheepClass_Direction_MoveSM_StateMachine.cpp).
    void BuildDirectionMoveSM();
    void PushRight(float dt);
    void PushLeft(float dt);
    bool TurnsLeft(float dt);
    bool TurnsRight(float dt);
    bool TouchesTurn() const;

    MachinePtr<SheepClass> m_ai;
    MachinePtr<SheepClass> m_animationSM;
    MachinePtr<SheepClass> m_directionMoveSM;
};
