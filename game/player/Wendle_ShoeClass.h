#pragma once
// ShoeClass: one of the five shoes the player can wear. Both the overlay sprite drawn on the player's
// feet, whose animations follow the player's, and the record of the shoe's movement values, ability
// and stamina. The player fills in the values when it starts and reads and writes them directly.

#include <cstdint>
#include <vector>

#include "engine/Ludora_Sprite.h"

class ShoeClass : public Ludora::Sprite {
    LUD_CLASS(ShoeClass)
public:
    // Shoe animations, in the order the level gives them; the special overlay (wall hang, stomp,
    // slide) exists for the jetstream shoes, the heavy shoes and the ice skates only.
    enum Animation : uint32_t { kIdle, kWalk, kRun, kJump, kDrop, kKick1, kKick2, kDeath, kSpecial };

    ShoeClass() = default;
    explicit ShoeClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : Ludora::Sprite(animations) {}
    // The sprite only: the copy carries none of the shoe's values.
    ShoeClass(const ShoeClass& other) : Ludora::Sprite(other) {}

    ShoeClass* Clone() const override;
    // Drawn over the player.
    void OnStart() override;

    // Stamina up or down by amount, held within 0 and the maximum.
    void Regenerate(float amount);
    void Drain(float amount);

    bool unlocked = false;
    bool abilityActive = false;  // the ability is requested or running
    double stamina = 0.0;
    double maxStamina = 0.0;
    double moveForce = 0.0;
    double jumpForce = 0.0;
    double gravity = 0.0;
    double frictionMultiplier = 0.0;
    double abilityValue = 0.0;  // sprint move force (running), wall-jump force (jetstream)
    int32_t maxJumps = 0;
    double deceleration = 0.0;
    bool inUse = false;  // the ability drains this shoe this frame, which stops its regeneration
};
