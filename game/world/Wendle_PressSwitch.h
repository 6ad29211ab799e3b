#pragma once
// PressSwitch: a pressure plate that opens gates for a limited time. Stepped on, it snaps down, clicks
// and turns on; once the player has been off it for 0.2 s it starts to rise and counts down its press
// time, playing a crank on the way, and at the end of the count it clicks again and turns off. The
// countdown is one value shared by every plate of the game. Its machine is "PressSwitchSM".

#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/world/Wendle_Switches.h"

namespace Ludora {
class Sound;
}

class PressSwitch : public Switches {
    LUD_CLASS(PressSwitch)
public:
    PressSwitch();
    explicit PressSwitch(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy.
    PressSwitch(const PressSwitch& other);

    PressSwitch* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // Leaves the start position and the paused flag as Init set them.
    void OnStart() override;
    void Update(float dt) override;

    // Also unpauses the plate.
    void Init(const Math::Vector2D& position, double pressSeconds);

    // Time left before a rising plate turns off: set by the plate that starts to rise last, counted
    // down by every rising plate, so two plates rising at once shorten each other's time.
    static float GetCountdown() { return s_countdown; }
    static void SetCountdown(float seconds) { s_countdown = seconds; }

    const MachinePtr<PressSwitch>& GetPressSwitchSM() const { return m_pressSwitchSM; }

    float pressTime = 0.0f;
    float depth = 0.0f;  // how far the plate sits below its start while pressed
    Ludora::Sound* clickOnSound = nullptr;   // owned by the layer
    Ludora::Sound* clickOffSound = nullptr;  // owned by the layer
    Ludora::Sound* crankSound = nullptr;     // owned by the layer
    bool crankPending = false;  // the crank is still to sound during this rise

private:
    // ---- PressSwitchSM (Wendle_PressSwitch_PressSwitchSM_StateMachine.cpp).
    void BuildPressSwitchSM();
    void Press(float dt);
    void StartRising(float dt);
    void Rise(float dt);
    void Release(float dt);
    bool PlayerOn(float dt);
    bool PlayerOff(float dt);
    bool PlayerOnInView(float dt);
    bool CountdownOver(float dt);

    MachinePtr<PressSwitch> m_pressSwitchSM;

    static float s_countdown;
};
