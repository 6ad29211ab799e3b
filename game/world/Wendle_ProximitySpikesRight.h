#pragma once
// ProximitySpikesRight: the right half of a closing spike-wall pair (see ProximitySpikesLeft, whose
// values it shares). It moves on its own machine "ProxRSM", mirrored: it slides left to close and
// right to go home, and it watches whether the player has passed its start; its own "MountSM" carries
// the player on its top. The machines of its left-half base are built, copied and stored with it but
// never run.

#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/world/Wendle_ProximitySpikesLeft.h"

class ProximitySpikesRight : public ProximitySpikesLeft {
    LUD_CLASS(ProximitySpikesRight)
public:
    ProximitySpikesRight();
    explicit ProximitySpikesRight(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and every machine, working for the copy.
    ProximitySpikesRight(const ProximitySpikesRight& other);

    ProximitySpikesRight* Clone() const override;
    // The left half's form (its "ProxLSM" and "MountSM"), then "ProxRSM" and its own "MountSM".
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // Its partner name was given by the left half's start, which ran first.
    void OnStart() override;

    const MachinePtr<ProximitySpikesRight>& GetProxRSM() const { return m_proxRSM; }
    // The riding machine this half runs (the base's is reached through ProximitySpikesLeft).
    const MachinePtr<ProximitySpikesRight>& GetMountSM() const { return m_mountSM; }

    ProximitySpikesLeft* leftPartner = nullptr;

protected:
    void UpdateMachines(float dt) override;

private:
    // ---- ProxRSM (Wendle_ProximitySpikesRight_ProxRSM_StateMachine.cpp).
    void BuildProxRSM();
    void FaceIn(float dt);
    void FaceAway(float dt);
    void Advance(float dt);
    void Retreat(float dt);
    void LeaveAdvance(float dt);
    void LeaveRetreat(float dt);
    void WatchPlayer(float dt);
    bool Closed(float dt);
    bool BackHome(float dt);
    bool Trigger(float dt);

    // ---- MountSM (Wendle_ProximitySpikesRight_MountSM_StateMachine.cpp).
    void BuildMountSM();

    MachinePtr<ProximitySpikesRight> m_proxRSM;
    MachinePtr<ProximitySpikesRight> m_mountSM;
};
