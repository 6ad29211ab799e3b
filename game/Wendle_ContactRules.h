#pragma once
// The contact rules: for a contact point between two game objects, recognised by their names alone,
// whether it becomes a contact at all, whether it acts on both bodies or stops the first one as a
// wall would, and with which friction and restitution. Three passes over fixed name tables: the
// first sets friction, the second restitution, the third decides the outcome (first match wins).

#include <string_view>

#include "math/Math_Vector2D.h"

// What the outcome rules read of the level's player.
struct ContactPlayer {
    double health = 1.0;
    bool onGround = true;
    Math::Vector2D velocity;  // game units per second, y up
};

struct ContactAnswer {
    bool contact = true;  // false: the two pass through each other at this point
    bool oneWay = false;  // the contact holds the first object against the static body
};

// Fast or airborne enough to smash through crates: |vx| > 40, or vy < -58, or in the air with |vx| > 38.
bool IsBreakingThrough(const ContactPlayer& player);

// The three passes for a point between the objects named a and b (b is a game object, never static
// geometry). restitution and friction arrive as the engine preset them and leave as the rules set
// them. Without a player the rules that read it match nothing.
ContactAnswer ApplyContactRules(std::string_view a, std::string_view b, const ContactPlayer* player,
                                float& restitution, float& friction);
