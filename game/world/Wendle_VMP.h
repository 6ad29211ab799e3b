#pragma once
// VMP: the vertically moving platform. It shuttles between its start and the far end while moving
// is set, in view or not, and carries the player: its machine "VmpSM" (run only in view) mounts the
// player as soon as the player touches its top and sets it going, and drops the player once the touch
// has been gone for 0.2 s. Unlike HMP it has no reset.

#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/world/Wendle_MovingPlatform.h"

class VMP : public MovingPlatform {
    LUD_CLASS(VMP)
public:
    VMP();
    explicit VMP(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy.
    VMP(const VMP& other);

    VMP* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    const MachinePtr<VMP>& GetVmpSM() const { return m_vmpSM; }

    PlayerClass* player = nullptr;
    bool forward = false;  // the far end lies above the start

private:
    // ---- VmpSM (Wendle_VMP_VmpSM_StateMachine.cpp).
    void BuildVmpSM();
    void MountPlayer(float dt);
    void KeepPlayerMounted(float dt);
    void UnmountPlayer(float dt);
    bool PlayerOnTop(float dt);
    bool PlayerOffTop(float dt);

    MachinePtr<VMP> m_vmpSM;
};
