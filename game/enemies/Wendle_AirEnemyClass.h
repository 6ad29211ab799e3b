#pragma once
// AirEnemyClass: the base of the flying enemies. It only takes their gravity away at start; its update
// does nothing.

#include "game/enemies/Wendle_EnemyClass.h"

class AirEnemyClass : public EnemyClass {
    LUD_CLASS(AirEnemyClass)
public:
    AirEnemyClass() = default;
    explicit AirEnemyClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : EnemyClass(animations) {}
    AirEnemyClass(const AirEnemyClass& other) = default;

    AirEnemyClass* Clone() const override;
    void OnStart() override;
    void Update(float dt) override { (void)dt; }
};
