#pragma once
// Switch: a step-on plate. It sinks while the player touches it and rises back once the player has
// been off it for 0.2 s; it is on from the first touching frame until it starts to rise. Its machine
// "SwitchSM" runs while it is not paused. No level places one.

#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/world/Wendle_Switches.h"

class Switch : public Switches {
    LUD_CLASS(Switch)
public:
    // Seconds the plate takes to cover its whole depth, until something else is set.
    static constexpr float kDefaultTravelTime = 0.25f;

    Switch();
    explicit Switch(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy; flag, travel time and depth wait for the start.
    Switch(const Switch& other);

    Switch* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    const MachinePtr<Switch>& GetSwitchSM() const { return m_switchSM; }

    float travelTime = kDefaultTravelTime;
    float depth = 0.0f;  // how far the plate sinks below its start height

private:
    // ---- SwitchSM (Wendle_Switch_SwitchSM_StateMachine.cpp).
    void BuildSwitchSM();
    void TurnOn(float dt);
    void TurnOff(float dt);
    void Sink(float dt);
    void Rise(float dt);
    bool PlayerOn(float dt);
    bool PlayerOff(float dt);

    MachinePtr<Switch> m_switchSM;
};
