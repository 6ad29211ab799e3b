#pragma once
// LandEnemyClass: the base of the ground enemies. It only gives them their gravity at start; its
// update does nothing.

#include "game/enemies/Wendle_EnemyClass.h"

class LandEnemyClass : public EnemyClass {
    LUD_CLASS(LandEnemyClass)
public:
    LandEnemyClass() = default;
    explicit LandEnemyClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : EnemyClass(animations) {}
    LandEnemyClass(const LandEnemyClass& other) = default;

    LandEnemyClass* Clone() const override;
    void OnStart() override;
    void Update(float dt) override { (void)dt; }
};
