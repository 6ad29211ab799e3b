#pragma once
// Gates: a barrier worked by a named switch (any Switches object). While the switch is on the gate
// slides towards its open position, a fixed lift above or below its start, by a fixed step per update;
// while it is off it slides back. Its top edge kills the player, and a gate that is closing or closed
// crushes a player caught between its bottom edge and a platform object.

#include <vector>

#include "core/Core_String.h"
#include "game/base/Wendle_ObjectClass.h"
#include "math/Math_Vector2D.h"

class PlayerClass;

class Gates : public ObjectClass {
    LUD_CLASS(Gates)
public:
    Gates() = default;
    explicit Gates(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    // Step, open position and switch name are not copied.
    Gates(const Gates& other) : ObjectClass(other) {}

    Gates* Clone() const override;
    void OnStart() override;
    void Update(float dt) override;

    // Lift is signed: positive opens upwards, negative downwards. Only the y of step is used.
    void Init(const Math::Vector2D& position, const Math::Vector2D& stepPerUpdate, float liftHeight,
              Core::String switchName);

    Math::Vector2D step;
    Math::Vector2D openPosition;
    float lift = 0.0f;
    Core::String switchName;  // empty: the gate never moves and never crushes
    PlayerClass* player = nullptr;

private:
    void Move();
    void Crush();
    // The player is alive and shown, so it may be killed.
    bool CanKill() const;
};
