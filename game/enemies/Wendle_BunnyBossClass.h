#pragma once
// BunnyBossClass: the jumping boss of the carrot arena. While the player is near it jumps toward it
// again and again; landing by the visible carrot of the side it faces ("CarrotL" or "CarrotR") it
// stops to eat it, and only while eating or flinching from a hit can it be kicked. At half its health
// it stomps three times, shaking the camera, and then hops faster, every third hop a high one. It hurts
// the player on contact. Its last hit opens the hidden portal "Portal1"; leaving the level it opens
// "Portal". While active it shows its health in the window title. Machines: "AiSM" (movement, eating
// and flinching) and "DamageSM" (hit detection, run only while eating or flinching).

#include <cstdint>
#include <vector>

#include "game/enemies/Wendle_LandEnemyClass.h"

namespace Ludora {
class Sprite;
}

class BunnyBossClass : public LandEnemyClass {
    LUD_CLASS(BunnyBossClass)
public:
    // User id of the outline parts the boss lands on.
    static constexpr uint32_t kGroundId = 0;
    // Frames of its animation.
    static constexpr uint32_t kStandFrame = 0;
    static constexpr uint32_t kEatFrame = 1;
    static constexpr uint32_t kFlinchFrame = 2;
    static constexpr uint32_t kHitFrame = 3;
    // Action codes read by the eating states.
    static constexpr int32_t kStanding = 0;
    static constexpr int32_t kJumping = 2;
    static constexpr int32_t kJustHit = 4;

    BunnyBossClass();
    explicit BunnyBossClass(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The enemy and both machines, working for the copy; the fight's values wait for its start hook.
    BunnyBossClass(const BunnyBossClass& other);

    BunnyBossClass* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    // Opens "Portal".
    void OnEnd() override;
    void Update(float dt) override;

    // Whether the player is less than 100 above or below and less than 800 to either side.
    bool IsActive() const;

    const MachinePtr<BunnyBossClass>& GetAiSM() const { return m_aiSM; }
    const MachinePtr<BunnyBossClass>& GetDamageSM() const { return m_damageSM; }

    float carrotReach = 0.0f;
    float recordedHealth = 0.0f;  // the health as "DamageSM" last recorded it
    int32_t jumpCounter = 0;      // the stomps, later the hops

private:
    // ---- AiSM (Wendle_BunnyBossClass_AiSM_StateMachine.cpp).
    void BuildAiSM();
    void LandEnter(float dt);
    void FlinchEnter(float dt);
    void JumpStompEnter(float dt);
    void LandStompEnter(float dt);
    void Idle2Enter(float dt);
    void Jump2Enter(float dt);
    void Land2Enter(float dt);
    void EatEnter(float dt);
    void JumpEnter(float dt);
    void IdleEnter(float dt);
    void JumpExit(float dt);
    void EatExit(float dt);
    void UpdateDamageSM(float dt);
    bool Always(float dt);
    bool Landed(float dt);
    bool CarrotNear(float dt);
    bool CarrotNotNear(float dt);
    bool JustHit(float dt);
    bool MoreStomps(float dt);
    bool StompsDone(float dt);
    bool HalfHealthGone(float dt);
    // The steps the states share.
    void FacePlayer();
    void StartJump();
    void Impulse(float dt, bool signedByFacing);
    void ShakeCamera();
    Ludora::Sprite* FacedCarrot();
    // ---- DamageSM (Wendle_BunnyBossClass_DamageSM_StateMachine.cpp).
    void BuildDamageSM();
    void NotHitUpdate(float dt);
    void RecordHealth(float dt);
    void HitEnter(float dt);
    void HitExit(float dt);
    bool HealthChanged(float dt);
    void OpenPortal(const char* name);

    MachinePtr<BunnyBossClass> m_aiSM;
    MachinePtr<BunnyBossClass> m_damageSM;
};
