#pragma once
// SwitchPerma: a two-position lever that brings back a group of crumbling platforms. Every flick, in
// either direction, asks the current level to rebuild the group; like every switch it is on while it
// rests right, so a gate may name it. Its machine "SwitchPermaSM" runs only while it is in view and not
// paused.

#include <cstdint>
#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/world/Wendle_Switches.h"

class PlayerClass;

class SwitchPerma : public Switches {
    LUD_CLASS(SwitchPerma)
public:
    // Sprite frames.
    static constexpr uint32_t kFrameLeft = 0;
    static constexpr uint32_t kFrameRight = 1;

    SwitchPerma();
    explicit SwitchPerma(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy.
    SwitchPerma(const SwitchPerma& other);

    SwitchPerma* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    void Init(const Math::Vector2D& position, int32_t platformGroup);
    // Asks the current level to rebuild the lever's group; a level that keeps no groups is left alone.
    void RespawnGroup();

    const MachinePtr<SwitchPerma>& GetSwitchPermaSM() const { return m_switchPermaSM; }

    PlayerClass* player = nullptr;
    int32_t group = 0;
    Ludora::Sound* clickOnSound = nullptr;   // owned by the layer
    Ludora::Sound* clickOffSound = nullptr;  // owned by the layer

private:
    // ---- SwitchPermaSM (Wendle_SwitchPerma_SwitchPermaSM_StateMachine.cpp).
    void BuildSwitchPermaSM();
    void FlickRight(float dt);
    void FlickLeft(float dt);
    void Rebuild(float dt);
    bool FlickedRight(float dt);
    bool FlickedLeft(float dt);

    MachinePtr<SwitchPerma> m_switchPermaSM;
};
