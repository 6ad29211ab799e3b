#pragma once
// Checkpoint: the flag that marks a respawn point. The level logic decides which flags are reached;
// a reached flag plays its animation, the others stand still, each updated only while in view.

#include <vector>

#include "game/base/Wendle_ObjectClass.h"

class Checkpoint : public ObjectClass {
    LUD_CLASS(Checkpoint)
public:
    Checkpoint() = default;
    explicit Checkpoint(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    Checkpoint(const Checkpoint& other) : ObjectClass(other) {}

    Checkpoint* Clone() const override;
    // The start position is not taken, and the collision object stays as the level builder made it.
    void OnStart() override;
    void Update(float dt) override;

    bool reached = false;  // written by the level logic
};
