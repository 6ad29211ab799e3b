#pragma once
// What the game's lower layers read of the level's player: the contact rules its health and whether it
// stands on the ground, the diagnostics its velocity. The player class implements it, so the game
// class, the contact rules and the level logic find the player ("Player") without its header.

namespace Ludora {
class GameObject;
}

class PlayerFacts {
public:
    virtual double GetPlayerHealth() const = 0;
    virtual bool IsPlayerOnGround() const = 0;
    // The player as a game object (for its velocity and placement).
    virtual Ludora::GameObject& GetPlayerObject() = 0;

protected:
    ~PlayerFacts() = default;
};
