#pragma once
// EnemyClass: the base of the enemies and bosses. A character that knows the player and offers its
// subclasses three steps for their updates: hurting the player on contact, losing health to the
// player's kick and leaving the level once its health is used up. By itself it runs a one-state "AI"
// machine and does nothing else.

#include <cstdint>
#include <vector>

#include "game/base/Wendle_CharacterClass.h"
#include "game/base/Wendle_MachineBuilder.h"

class PlayerClass;

class EnemyClass : public CharacterClass {
    LUD_CLASS(EnemyClass)
public:
    // User ids of the outline parts that act on an enemy: a circle or segment with kHitId (the
    // player's kick) costs it health, one with kContactId (the player's body) hurts the player.
    static constexpr uint32_t kHitId = 10;
    static constexpr uint32_t kContactId = 11;

    EnemyClass();
    explicit EnemyClass(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The character, and the machine working for the copy.
    EnemyClass(const EnemyClass& other);

    EnemyClass* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // The movement values of a walking enemy, and the player looked up.
    void OnStart() override;
    void Update(float dt) override;

    // While in view and touching the player's body: the player flinches away from the enemy and
    // loses the enemy's contact damage, unless it is invulnerable or waiting to respawn. Deals damage
    // in every such frame; the flinch's invulnerability is what keeps it from repeating. With the
    // player not found yet it only looks it up.
    void DamagePlayerOnContact();
    // While in view and touched by the player's kick: one point of health, however many kicks touch.
    void CheckHit();
    // Asks the layer to remove the enemy once its health is 0 or less.
    void DestroyIfDead();

    const MachinePtr<EnemyClass>& GetAI() const { return m_ai; }

    PlayerClass* player = nullptr;  // not owned; null until found

protected:
    bool InView() { return IsInViewport(0); }

private:
    void BuildAI();

    MachinePtr<EnemyClass> m_ai;
};
