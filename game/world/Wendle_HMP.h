#pragma once
// HMP: the horizontally moving platform. It shuttles between its start and the far end while moving
// is set, in view or not, and carries the player: its machine "HmpSM" (run only in view) mounts the
// player as soon as the player touches its top and sets it going, and drops the player once the touch
// has been gone for 0.2 s. The level logic puts it back with Reset.

#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/world/Wendle_MovingPlatform.h"

class HMP : public MovingPlatform {
    LUD_CLASS(HMP)
public:
    HMP();
    explicit HMP(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy.
    HMP(const HMP& other);

    HMP* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    // Back at the start (a mounted player comes along) and at rest; the step keeps its sign, and the
    // next turn at an end corrects it.
    void Reset(float dt);

    const MachinePtr<HMP>& GetHmpSM() const { return m_hmpSM; }

    PlayerClass* player = nullptr;
    bool forward = false;  // the far end lies to the right of the start

private:
    // ---- HmpSM (Wendle_HMP_HmpSM_StateMachine.cpp).
    void BuildHmpSM();
    void MountPlayer(float dt);
    void KeepPlayerMounted(float dt);
    void UnmountPlayer(float dt);
    bool PlayerOnTop(float dt);
    bool PlayerOffTop(float dt);

    MachinePtr<HMP> m_hmpSM;
};
