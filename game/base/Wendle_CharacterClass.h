#pragma once
// CharacterClass: the base of the player and of the enemies. A sprite carrying the movement values of
// a walking, jumping character and three physics steps its subclasses call from their updates: the
// gravity step, the one-frame push and the friction step. It does nothing by itself in a frame.
// Other objects read and write its values directly.

#include <cstdint>
#include <vector>

#include "engine/Ludora_Sprite.h"
#include "math/Math_Vector2D.h"

class CharacterClass : public Ludora::Sprite {
    LUD_CLASS(CharacterClass)
public:
    CharacterClass() = default;
    explicit CharacterClass(const std::vector<Ludora::SpriteAnimationPtr>& animations)
        : Ludora::Sprite(animations) {}
    // The sprite only: a copy's movement values wait for its start hook like a new character's.
    CharacterClass(const CharacterClass& other) : Ludora::Sprite(other) {}

    CharacterClass* Clone() const override;
    // The base start values; every subclass replaces this hook without calling it.
    void OnStart() override;
    void Update(float dt) override { (void)dt; }

    // Removes every force on the body (the pushes of the previous frame too), adds a downward gravity
    // force of the character's gravity and holds the fall at the terminal fall speed.
    void ApplyGravity();
    // A constant force (x, y) for the given time; callers pass the frame time, so it acts one frame.
    void ApplyPush(float x, float y, float time);
    // Horizontal speed times the friction multiplier, less the deceleration towards 0; within the
    // deceleration of 0 it stops.
    void ApplyFriction();

    double health = 0.0;
    double contactDamage = 0.0;
    int32_t actionCode = 0;
    bool onGround = false;
    int32_t facing = 0;  // 0 right, 1 left: the sprite is flipped when facing left
    double jumpForce = 0.0;
    double moveForce = 0.0;
    double frictionMultiplier = 0.0;
    double gravity = 0.0;
    double deceleration = 0.0;
    int32_t jumpsUsed = 0;
    int32_t maxJumps = 0;
    double terminalFallSpeed = 0.0;  // the lowest vertical velocity the gravity step allows
    bool invulnerable = false;
    double maxHealth = 0.0;
    float scale = 1.0f;
    bool paused = false;  // set by the level while the game is paused
    Math::Vector2D savedVelocity;
    bool frozen = false;  // frozen by a pause
    float animationSpeed = 0.0f;  // restored when a pause ends
};
