#pragma once
// SwitchGeneric: a two-position lever that moves named objects. The player flips it right by moving
// through it one way and back left by moving through it the other way. While it rests right, every
// object of each target name walks a fixed step per update from its start position to the start plus
// the target's offset; while it rests left they walk back. Its machine "SwitchGSM" runs while the
// lever is not paused and has targets.

#include <cstdint>
#include <span>
#include <vector>

#include "core/Core_String.h"
#include "game/base/Wendle_MachineBuilder.h"
#include "game/base/Wendle_ObjectClass.h"
#include "math/Math_Vector2D.h"

class PlayerClass;

class SwitchGeneric : public ObjectClass {
    LUD_CLASS(SwitchGeneric)
public:
    // Sprite frames.
    static constexpr uint32_t kFrameLeft = 0;
    static constexpr uint32_t kFrameRight = 1;

    SwitchGeneric();
    explicit SwitchGeneric(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy; the tables are not copied.
    SwitchGeneric(const SwitchGeneric& other);

    SwitchGeneric* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    // Three parallel tables of count targets, kept alive by the caller for the lever's lifetime. Every
    // object bearing a target name is expected to be an ObjectClass: its start position is the
    // reference of every move. Null tables count as none.
    void Init(const Math::Vector2D& position, const Core::String* names, const Math::Vector2D* offsets,
              const Math::Vector2D* steps, unsigned count);
    // Every target back at its start at once; a lever resting right goes left on its next update.
    void ResetTargets();

    const MachinePtr<SwitchGeneric>& GetSwitchGSM() const { return m_switchGSM; }

    bool on = false;  // the lever rests on the right
    std::span<const Core::String> targetNames;
    std::span<const Math::Vector2D> targetOffsets;
    std::span<const Math::Vector2D> targetSteps;
    PlayerClass* player = nullptr;
    Ludora::Sound* clickOnSound = nullptr;   // owned by the layer
    Ludora::Sound* clickOffSound = nullptr;  // owned by the layer

private:
    // Runs walk on every object of every target, with that target's offset and step.
    using TargetWalk = void (*)(ObjectClass& target, const Math::Vector2D& offset, const Math::Vector2D& step);
    void WalkTargets(TargetWalk walk);

    // ---- SwitchGSM (Wendle_SwitchGeneric_SwitchGSM_StateMachine.cpp).
    void BuildSwitchGSM();
    void FlickRight(float dt);
    void FlickLeft(float dt);
    void MoveOut(float dt);
    void MoveBack(float dt);
    bool FlickedRight(float dt);
    bool FlickedLeftOrReset(float dt);

    MachinePtr<SwitchGeneric> m_switchGSM;
};
