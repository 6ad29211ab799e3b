#pragma once
// Intro: level 0, the three logo splashes at start-up. "Corvath" shows first and fades into "Ludora",
// which fades into "Moraine", which fades out; at six seconds, or at once on Return, Space or Escape,
// the game is sent on to the jump-key screen. It is built twice at start (on the first frame and
// again by the game's machine), so each build starts over.

#include <array>

#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"

class Intro : public Ludora::Level {
    LUD_CLASS(Intro)
public:
    static constexpr float kHold = 1.5f;
    static constexpr float kFade = 0.5f;
    static constexpr float kLength = 3.0f * kHold + 3.0f * kFade;

    void OnStart() override;
    void Update(float dt) override;

    // Opacities of "Corvath", "Ludora" and "Moraine" at t seconds after the start.
    static std::array<float, 3> OpacitiesAt(float t);
    float GetTime() const { return m_time; }

private:
    // Corvath, Ludora, Moraine.
    std::array<Ludora::Sprite*, 3> m_logos{};
    Ludora::Sprite* m_blackScreen = nullptr;
    float m_time = 0.0f;
    bool m_done = false;
};
