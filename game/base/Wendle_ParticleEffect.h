#pragma once
// The shared shape of the game's particle effects. Each level places one template of every effect;
// gameplay either drives a template itself or launches a one-shot copy of it. A template hides itself
// when built; a copy is shown and destroys itself once its particles are spent; the start hook gives
// the engine's particle system the effect's parameters, so every copy starts from them afresh.

#include <cstdint>
#include <optional>

#include "core/Core_String.h"
#include "engine/Ludora_ParticleSystem.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

// The engine draws one factor per particle and blends every component of a pair with it.
struct EffectRange {
    float a, b;
};
struct EffectColors {
    Math::Color a, b;
};
struct EffectScales {
    Math::Vector2D a, b;
};

// What an effect's start hook sets; an empty entry keeps what the level gave the template.
struct EffectParameters {
    std::optional<EffectColors> startColors{};
    std::optional<EffectColors> endColors{};
    EffectRange emissionRate{};
    EffectRange speed{};
    EffectScales startScales{};
    EffectScales endScales{};
    std::optional<Math::Vector2D> gravity{};
    EffectRange lifeTime{};
};

void ApplyEffectParameters(Ludora::ParticleSystem& system, const EffectParameters& parameters);

// The base of one effect class. Burst is false for an effect that stays in view from its construction
// and whose copies are plain copies.
template <class Derived, bool Burst = true>
class ParticleEffect : public Ludora::ParticleSystem {
public:
    ParticleEffect() = default;
    ParticleEffect(const Core::String& texturePath, uint32_t count, float size, const Math::Vector2D& gravity)
        : Ludora::ParticleSystem(texturePath, count, size, gravity) {
        if constexpr (Burst) SetVisible(false);
    }
    ParticleEffect(const ParticleEffect& other) = default;

    Ludora::ParticleSystem* Clone() const override {
        auto* copy = LUD_NEW Derived(static_cast<const Derived&>(*this));
        if constexpr (Burst) {
            copy->SetDestroyIfNotRecycling(true);
            copy->SetVisible(true);
        }
        return copy;
    }
    void OnEnd() override {}
    void Update(float dt) override { (void)dt; }
};
