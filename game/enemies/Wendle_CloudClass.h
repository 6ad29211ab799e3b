#pragma once
// CloudClass: a flying enemy with no behaviour of its own: it keeps every value it was given, even at
// start.

#include "game/enemies/Wendle_AirEnemyClass.h"

class CloudClass : public AirEnemyClass {
    LUD_CLASS(CloudClass)
public:
    CloudClass() = default;
    explicit CloudClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : AirEnemyClass(animations) {}
    CloudClass(const CloudClass& other) = default;

    CloudClass* Clone() const override;
    void OnStart() override {}
};
