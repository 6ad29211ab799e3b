#pragma once
// ProximitySpikesLeft: the left half of a pair of spiked blocks on one horizontal line (the right half
// is ProximitySpikesRight). When the player comes between them, level with them, both halves slide
// towards each other a fixed step per update until they nearly meet, then slide straight back and
// wait for the next approach. Their spiked faces kill; a player standing on top rides along. The left
// half moves on "ProxLSM" and carries the player with its "MountSM"; the right half runs machines of
// its own.

#include <vector>

#include "core/Core_String.h"
#include "game/base/Wendle_MachineBuilder.h"
#include "game/base/Wendle_ObjectClass.h"
#include "math/Math_Vector2D.h"

class PlayerClass;
class ProximitySpikesRight;

class ProximitySpikesLeft : public ObjectClass {
    LUD_CLASS(ProximitySpikesLeft)
public:
    ProximitySpikesLeft();
    explicit ProximitySpikesLeft(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machines, working for the copy; step, flags, names and partners are not
    // copied.
    ProximitySpikesLeft(const ProximitySpikesLeft& other);

    ProximitySpikesLeft* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // Links the pair; it runs before the right half's, since the level adds the left half first.
    void OnStart() override;
    // The half's movement machine, its riding machine, then the kill test of the spiked face.
    void Update(float dt) override;

    // For the left half only: its place and the step of both halves.
    void Init(const Math::Vector2D& position, const Math::Vector2D& stepPerUpdate);

    // "ProxySpikesR" and the character before the first "." of the name (its last one when there is
    // no "."): "ProxySpikesL3" pairs with "ProxySpikesR3".
    static Core::String PartnerNameOf(const Core::String& name);

    const MachinePtr<ProximitySpikesLeft>& GetProxLSM() const { return m_proxLSM; }
    const MachinePtr<ProximitySpikesLeft>& GetMountSM() const { return m_mountSM; }

    bool inBand = false;        // the player is level with the pair and right of the left half's start
    bool playerBeyond = false;  // the player is left of the right half's start
    Math::Vector2D step;        // per update; only x is used; the same in both halves
    float bandHeight = 0.0f;
    float travel = 0.0f;  // how far each half moves in; the same in both halves
    Core::String partnerName;
    PlayerClass* player = nullptr;            // each half's own
    ProximitySpikesRight* partner = nullptr;  // of the left half

protected:
    // The left half runs "ProxLSM" and its "MountSM", the right half its own two machines.
    virtual void UpdateMachines(float dt);
    // The riding machine "MountSM" over a half, built alike for both.
    template <class Half>
    static MachinePtr<Half> BuildRidingMachine(Half* owner);
    // Sideways by dx, keeping y; the player on top comes along.
    void SlideBy(float dx);
    void StopAt(const Math::Vector2D& position);
    void Halt();
    // Both flags the halves decide on say close.
    bool Closing() const { return inBand && playerBeyond; }

private:
    void KillOnFace();

    // ---- ProxLSM (Wendle_ProximitySpikesLeft_ProxLSM_StateMachine.cpp).
    void BuildProxLSM();
    void FaceAway(float dt);
    void FaceIn(float dt);
    void Retreat(float dt);
    void Advance(float dt);
    void LeaveRetreat(float dt);
    void LeaveAdvance(float dt);
    void WatchBand(float dt);
    bool BackHome(float dt);
    bool Closed(float dt);
    bool Trigger(float dt);

    // ---- MountSM (Wendle_ProximitySpikesLeft_MountSM_StateMachine.cpp); a right half carries one it
    // never runs.
    void BuildMountSM();
    void Ride(float dt);
    void StopRiding(float dt);
    bool PlayerOffTop(float dt);
    bool PlayerOnTopInView(float dt);

    MachinePtr<ProximitySpikesLeft> m_proxLSM;
    MachinePtr<ProximitySpikesLeft> m_mountSM;
};
