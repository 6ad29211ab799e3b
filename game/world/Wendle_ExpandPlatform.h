#pragma once
// ExpandPlatform: one of the sliding platforms of the left/right bridge puzzle, "ExpandPlatformL" or
// "ExpandPlatformR". While the floor button of its side ("PressSwitchL" or "PressSwitchR") is pressed
// it slides out sideways by its speed per update until it stands its reach from home, where it turns
// solid; once that button is released it turns non-solid and slides back home. A platform whose
// button is released half-way out stays where it is until the button is pressed again.

#include <vector>

#include "game/base/Wendle_ObjectClass.h"

class ExpandPlatform : public ObjectClass {
    LUD_CLASS(ExpandPlatform)
public:
    ExpandPlatform() = default;
    explicit ExpandPlatform(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    // The sprite only: the copy slides once it is given its home, speed and reach.
    ExpandPlatform(const ExpandPlatform& other) : ObjectClass(other) {}

    ExpandPlatform* Clone() const override;
    // Home and out of the way: tested by its rectangle only. The home position is Init's.
    void OnStart() override;
    void Update(float dt) override;

    // Whoever places a platform gives it its home, its speed (per update) and its reach.
    void Init(const Math::Vector2D& home, float slideSpeed, float slideReach);

    bool expanded = false;  // from fully out until fully back
    float speed = 0.0f;
    float reach = 0.0f;

private:
    // direction +1 slides out to the right, -1 to the left.
    void Slide(const char* buttonName, const char* errorText, float direction);
    void SetSolid(bool solid);
};
