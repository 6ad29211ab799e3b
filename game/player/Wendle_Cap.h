#pragma once
// Cap: the player's cap, which flies off when the player dies. Invisible until the player's death
// sets it flying; then it shows just above the dead player and drifts down for one second, swinging
// from side to side like a falling leaf, and vanishes again until the next death.

#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/base/Wendle_ObjectClass.h"

class PlayerClass;

class Cap : public ObjectClass {
    LUD_CLASS(Cap)
public:
    Cap();
    explicit Cap(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine (state and timers included); nothing else.
    Cap(const Cap& other);

    Cap* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    // Runs the flight machine every frame, in view or not, paused or not.
    void Update(float dt) override;

    const MachinePtr<Cap>& GetCapSM() const { return m_capSM; }

    Math::Vector2D drift;     // x: this update's sideways move; y: the fall per update
    float swingStep = 0.0f;   // change of the sideways move per update; flips at each end of the swing
    float swingLimit = 0.0f;  // the largest sideways move either way
    bool flying = false;      // set by the player's death, cleared when the flight ends
    PlayerClass* player = nullptr;

private:
    void BuildCapSM();
    void StartFlight(float dt);
    void Swing(float dt);
    void EndFlight(float dt);
    bool IsFlying(float dt);
    bool Always(float dt);

    MachinePtr<Cap> m_capSM;
};
