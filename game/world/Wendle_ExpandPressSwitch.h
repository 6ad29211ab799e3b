#pragma once
// ExpandPressSwitch: one of the pair of floor buttons of the left/right bridge puzzle, "PressSwitchL"
// or "PressSwitchR". Stepping on the released one presses it and releases the other; the markers
// "CarrotL" and "CarrotR" show which side is active. Only pressing the other button releases it.

#include <vector>

#include "game/base/Wendle_ObjectClass.h"

class ExpandPressSwitch : public ObjectClass {
    LUD_CLASS(ExpandPressSwitch)
public:
    // The outline part the player steps on.
    static constexpr int32_t kTopId = kTouchSegments;
    static constexpr uint32_t kReleasedFrame = 0;
    static constexpr uint32_t kPressedFrame = 1;

    ExpandPressSwitch() = default;
    explicit ExpandPressSwitch(const std::vector<Ludora::SpriteAnimationPtr>& animations)
        : ObjectClass(animations) {}
    ExpandPressSwitch(const ExpandPressSwitch& other) : ObjectClass(other) {}

    ExpandPressSwitch* Clone() const override;
    // Released; home is where the layer added it.
    void OnStart() override;
    void Update(float dt) override;

    bool pressed = false;  // this is the active button

private:
    void Press(bool right);
};
