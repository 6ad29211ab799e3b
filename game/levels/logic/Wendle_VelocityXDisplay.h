#pragma once
// VelocityXDisplay: a diagnostic text that shows the player's velocity, rewritten every frame (shown
// or not) as "X:<vx>\nY:<vy>"; without a player it keeps its text.

#include "engine/Ludora_Text.h"

class VelocityXDisplay : public Ludora::Text {
    LUD_CLASS(VelocityXDisplay)
public:
    VelocityXDisplay() = default;
    VelocityXDisplay(const Core::String& text, const Core::String& fontPath) : Ludora::Text(text, fontPath) {}
    VelocityXDisplay(const VelocityXDisplay& other) = default;

    VelocityXDisplay* Clone() const override;
    void Update(float dt) override;
};
