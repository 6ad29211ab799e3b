#pragma once
// Switches: the base of the switches whose on flag gates read (the step-on switch, the timed pressure
// plate and the lever that restores crumbling platforms). Gates find their switch by name among all
// Switches of the level; the level logic may write the flag too.

#include <vector>

#include "game/base/Wendle_ObjectClass.h"

class Switches : public ObjectClass {
    LUD_CLASS(Switches)
public:
    Switches() = default;
    explicit Switches(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    Switches(const Switches& other) : ObjectClass(other) {}

    Switches* Clone() const override;
    // Start position, off, collision with the player's z and z-order 0: the steps every switch's start
    // begins with.
    void OnStart() override;

    bool on = false;
};
