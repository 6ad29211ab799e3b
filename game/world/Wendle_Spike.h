#pragma once
// Spike: the deadly hazard of the levels, a row of spikes that kills the player on any edge and plays a
// stab. It acts everywhere, in view or not, paused or not.

#include <vector>

#include "game/base/Wendle_ObjectClass.h"

class PlayerClass;

class Spike : public ObjectClass {
    LUD_CLASS(Spike)
public:
    Spike() = default;
    explicit Spike(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    Spike(const Spike& other) : ObjectClass(other) {}

    Spike* Clone() const override;
    void OnStart() override;
    void Update(float dt) override;

    PlayerClass* player = nullptr;
    Ludora::Sound* stabSound = nullptr;  // owned by the layer
};
