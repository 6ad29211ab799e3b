#pragma once
// LineClass: a sprite whose width follows a number that other code sets. The heads-up display's
// stamina bars are of this class: each is the empty part of one shoe's bar, and the player sets it to
// the used fraction of that shoe's stamina every frame.

#include <vector>

#include "engine/Ludora_Sprite.h"
#include "math/Math_Vector2D.h"

class LineClass : public Ludora::Sprite {
    LUD_CLASS(LineClass)
public:
    LineClass() = default;
    explicit LineClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : Ludora::Sprite(animations) {}
    // The sprite only: the copy is zero wide until it starts and is given a width.
    LineClass(const LineClass& other) : Ludora::Sprite(other) {}

    LineClass* Clone() const override;
    // Zero wide from the first update on, until SetScaleX.
    void OnStart() override;
    void OnEnd() override {}
    // Applies the scale every frame, in view or not.
    void Update(float dt) override;

    // Takes effect at the next update.
    void SetScaleX(double value) { m_scale.x = static_cast<float>(value); }
    const Math::Vector2D& GetScaleValue() const { return m_scale; }

private:
    Math::Vector2D m_scale;
};
