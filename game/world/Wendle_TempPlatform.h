#pragma once
// TempPlatform: a platform that gives way. The player's first touch on its top, in view, starts a
// crumbling sound and a countdown; once the delay has run out it falls with a pull that grows every
// update and removes itself once it is more than 100 units below its start. The level logic places
// it with Init and rebuilds fallen ones from a kept copy.

#include <vector>

#include "game/base/Wendle_ObjectClass.h"

class TempPlatform : public ObjectClass {
    LUD_CLASS(TempPlatform)
public:
    TempPlatform() = default;
    explicit TempPlatform(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    TempPlatform(const TempPlatform& other) : ObjectClass(other) {}

    TempPlatform* Clone() const override;
    // The start position is set only by Init.
    void OnStart() override;
    void Update(float dt) override;

    void Init(const Math::Vector2D& position, float delaySeconds);

    float delay = 0.0f;    // from the first touch to the start of the fall
    float elapsed = 0.0f;  // since the first touch
    float fallDistance = 0.0f;
    bool triggered = false;
};
