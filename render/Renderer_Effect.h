// How anything is drawn: an effect is an ordered list of techniques, each an ordered list of
// passes, each pass an ordered list of render states, plus the effect's texture slots. Drawing
// uses technique 0, pass 0: the technique saves the renderer's values of every kind of state its
// passes change, the pass is applied, and afterwards the technique restores the saved values.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "render/Renderer_AlphaBlendingState.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_State.h"

namespace Renderer {

class Pass : public Core::Object {
public:
    Pass() = default;
    // A deep copy: every state cloned.
    Pass(const Pass& other);
    Pass& operator=(const Pass&) = delete;
    Pass* Clone() const override;

    // Replaces the state of the same kind (returning its index) or appends (returning the last).
    int32_t SetState(const StatePtr& state);
    StatePtr GetState(int32_t index) const;
    int32_t GetStateCount() const { return static_cast<int32_t>(m_states.size()); }
    // Applies every state to the process renderer, in order.
    void Apply() const;

private:
    std::vector<StatePtr> m_states;
};

using PassPtr = Core::SmartPointer<Pass>;

class Technique : public Core::Object {
public:
    Technique() = default;
    Technique(const Technique& other);
    Technique& operator=(const Technique&) = delete;
    Technique* Clone() const override;

    void AddPass(const PassPtr& pass);
    PassPtr GetPass(int32_t index) const;
    int32_t GetPassCount() const { return static_cast<int32_t>(m_passes.size()); }
    // One reset clone of each kind of state any pass holds.
    void BuildStateList();
    const std::vector<StatePtr>& GetStateList() const { return m_combined; }
    // Reads the process renderer's current values into the combined list / applies them back.
    void SaveStates();
    void RestoreStates();

private:
    std::vector<PassPtr> m_passes;
    std::vector<StatePtr> m_combined;
};

using TechniquePtr = Core::SmartPointer<Technique>;

class Effect : public Core::Object {
public:
    static constexpr int32_t kTextureSlots = 32;

    Effect() = default;
    Effect(const Effect& other);
    Effect& operator=(const Effect&) = delete;
    Effect* Clone() const override;

    // Pushes the effect's own parameters into its states just before a draw.
    virtual void UpdateParameters() {}

    void AddTechnique(const TechniquePtr& technique);
    TechniquePtr GetTechnique(int32_t index) const;
    int32_t GetTechniqueCount() const { return static_cast<int32_t>(m_techniques.size()); }
    // Slots 0..31; other indices are ignored / answer none.
    void SetTexture(int32_t slot, const TexturePtr& texture);
    TexturePtr GetTexture(int32_t slot) const;
    bool IsBlended() const { return m_blended; }
    void SetBlended(bool blended) { m_blended = blended; }

private:
    std::vector<TechniquePtr> m_techniques;
    TexturePtr m_textures[kTextureSlots];
    bool m_blended = false;
};

using EffectPtr = Core::SmartPointer<Effect>;

// The particle effect: its blending state takes the factors the render queue writes per item.
class ParticleEffect : public Effect {
public:
    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect& other);
    ParticleEffect* Clone() const override;
    void UpdateParameters() override;

    Core::SmartPointer<AlphaBlendingState> blendingState;
    int32_t sourceFactor = 6;
    int32_t destinationFactor = 7;
};

} // namespace Renderer
