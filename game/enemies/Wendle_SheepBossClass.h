#pragma once
// SheepBossClass: the charging boss. While the player is near it faces it, counts down 1, 2, 3 and
// charges until it runs into another sprite's line segment with user id 2, is stunned for 3 s and
// charges again; after its third stun it walks after the player at a fifth of the charging speed and,
// three turns later, is dizzy for 3 s; the countdown after a dizzy spell ends in "PANDEMONIUM", where
// it stays. It neither hurts nor is hurt, has no gravity or friction and moves only by its velocity.
// Its machine is "BossSM".

#include <cstdint>
#include <vector>

#include "game/enemies/Wendle_LandEnemyClass.h"

class SheepBossClass : public LandEnemyClass {
    LUD_CLASS(SheepBossClass)
public:
    static constexpr uint32_t kStopId = 2;
    // Frames: 0 standing, 1 to 3 the countdown digits, 4 stunned or dizzy.
    static constexpr uint32_t kStandFrame = 0;
    static constexpr uint32_t kDazedFrame = 4;

    SheepBossClass();
    explicit SheepBossClass(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The enemy and the machine, working for the copy; the counters wait for its start hook.
    SheepBossClass(const SheepBossClass& other);

    SheepBossClass* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    const MachinePtr<SheepBossClass>& GetBossSM() const { return m_bossSM; }

    int32_t countdown = 0;
    float runSpeed = 0.0f;  // the charge; the walk is a fifth of it
    int32_t stunCount = 0;  // since the last "IDLESLOW"
    int32_t turnCount = 0;  // since the last "IDLESLOW"
    int32_t dizzyCount = 0;  // never reset

private:
    // ---- BossSM (Wendle_SheepBossClass_BossSM_StateMachine.cpp).
    void BuildBossSM();
    // Turns toward the player; true when there is one.
    bool FacePlayer();
    void StunnedEnter(float dt);
    void IdleSlowEnter(float dt);
    void DizzyEnter(float dt);
    void WalkEnter(float dt);
    void CountdownEnter(float dt);
    void IdleFastEnter(float dt);
    void PandemoniumEnter(float dt);
    void RunEnter(float dt);
    void RunExit(float dt);
    bool Always(float dt);
    bool NeverDizzy(float dt);
    bool BeenDizzy(float dt);
    bool ThreeTurns(float dt);
    bool Counting(float dt);
    bool CountedToCharge(float dt);
    bool CountedToPandemonium(float dt);
    bool ThreeStuns(float dt);
    bool RanInto(float dt);

    MachinePtr<SheepBossClass> m_bossSM;
};
