#pragma once
// Spring: a launch pad. Whenever the player touches its top while it is in view, it replaces the
// player's velocity with its launch velocity, perpendicular to its base, ends the player's shoe
// abilities and plays a boing; a player who stays on it is launched again every update.

#include <vector>

#include "game/base/Wendle_ObjectClass.h"
#include "math/Math_Vector2D.h"

class PlayerClass;

class Spring : public ObjectClass {
    LUD_CLASS(Spring)
public:
    Spring() = default;
    explicit Spring(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    // Power, angle and launch velocity are not copied.
    Spring(const Spring& other) : ObjectClass(other) {}

    Spring* Clone() const override;
    void OnStart() override;
    void Update(float dt) override;

    // Angle in degrees, 0 straight up; positive angles tilt the spring, and its launch, to the left.
    void Init(const Math::Vector2D& position, double power, double angleDegrees);

    float power = 0.0f;
    float angle = 0.0f;  // radians
    // (0, 0) until Init: an uninitialised spring stops the player.
    Math::Vector2D launchVelocity;
    PlayerClass* player = nullptr;

private:
    void Launch();
};
