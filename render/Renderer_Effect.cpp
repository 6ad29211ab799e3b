/*
 * Builds and copies the effect tree and moves state values between it and the process renderer.
 * Passes filled through SetState hold one state per concrete class, and a technique derives from
 * them a separate list of clones that stores saved values. BuildStateList has to run after the
 * passes are filled and before SaveStates, and RestoreStates then applies what SaveStates read.
 */
#include "render/Renderer_Effect.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

#include "render/Renderer_IRenderer.h"

namespace Renderer {

namespace {
// Taking typeid through a reference gives the object's concrete class rather than State. The
// pointer is dereferenced unchecked, so it must not be empty.
std::type_index KindOf(const StatePtr& state) {
    const State& value = *state;
    return std::type_index(typeid(value));
}
} // namespace

// ---- Pass ----------------------------------------------------------------------------------

Pass::Pass(const Pass& other) : Core::Object(other) {
    for (const StatePtr& state : other.m_states) m_states.emplace_back(state->Clone());
}

Pass* Pass::Clone() const { return LUD_NEW Pass(*this); }

// An empty pointer changes nothing and returns -1. With blending at 0 and culling at 1, setting
// another blending state returns 0 and keeps its place in the order, while a depth state is
// appended and returns 2.
int32_t Pass::SetState(const StatePtr& state) {
    if (!state) return -1;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (KindOf(m_states[i]) == KindOf(state)) {
            // The pass shares the caller's object, so later changes to it show at the next Apply.
            m_states[i] = state;
            return static_cast<int32_t>(i);
        }
    }
    m_states.push_back(state);
    return static_cast<int32_t>(m_states.size()) - 1;
}

StatePtr Pass::GetState(int32_t index) const {
    return index >= 0 && index < GetStateCount() ? m_states[static_cast<std::size_t>(index)] : StatePtr();
}

void Pass::Apply() const {
    Core::SmartPointer<IRenderer> renderer = GetRenderer();
    if (!renderer) return;
    for (const StatePtr& state : m_states) state->Apply(*renderer);
}

// ---- Technique -----------------------------------------------------------------------------

Technique::Technique(const Technique& other) : Core::Object(other) {
    for (const PassPtr& pass : other.m_passes) m_passes.emplace_back(pass->Clone());
    // Cloning the combined list as well spares the copy a BuildStateList of its own.
    for (const StatePtr& state : other.m_combined) m_combined.emplace_back(state->Clone());
}

Technique* Technique::Clone() const { return LUD_NEW Technique(*this); }

void Technique::AddPass(const PassPtr& pass) { m_passes.push_back(pass); }

PassPtr Technique::GetPass(int32_t index) const {
    return index >= 0 && index < GetPassCount() ? m_passes[static_cast<std::size_t>(index)] : PassPtr();
}

void Technique::BuildStateList() {
    m_combined.clear();
    for (const PassPtr& pass : m_passes) {
        for (int32_t i = 0; i < pass->GetStateCount(); ++i) {
            // Cloning keeps SaveStates from overwriting the values held by the passes themselves.
            StatePtr copy(pass->GetState(i)->Clone());
            copy->Reset();
            m_combined.push_back(copy);
        }
    }
    // Equal kinds stand together after the sort; the first of each run is kept.
    std::stable_sort(m_combined.begin(), m_combined.end(),
                     [](const StatePtr& a, const StatePtr& b) { return KindOf(a) < KindOf(b); });
    // std::unique drops only neighbouring equals, hence the sort first. Passes with blending and
    // culling, then blending and depth, give four clones, of which three stay.
    m_combined.erase(std::unique(m_combined.begin(), m_combined.end(),
                                 [](const StatePtr& a, const StatePtr& b) { return KindOf(a) == KindOf(b); }),
                     m_combined.end());
}

// Covers only the kinds found by the last BuildStateList; a state kind added to a pass later is
// neither saved nor restored.
void Technique::SaveStates() {
    Core::SmartPointer<IRenderer> renderer = GetRenderer();
    if (!renderer) return;
    for (const StatePtr& state : m_combined) state->ReadBack(*renderer);
}

void Technique::RestoreStates() {
    Core::SmartPointer<IRenderer> renderer = GetRenderer();
    if (!renderer) return;
    for (const StatePtr& state : m_combined) state->Apply(*renderer);
}

// ---- Effect --------------------------------------------------------------------------------

Effect::Effect(const Effect& other) : Core::Object(other), m_blended(other.m_blended) {
    for (const TechniquePtr& technique : other.m_techniques) m_techniques.emplace_back(technique->Clone());
    // Textures are shared with the source effect, unlike the techniques, which are cloned.
    for (int32_t i = 0; i < kTextureSlots; ++i) m_textures[i] = other.m_textures[i];
}

Effect* Effect::Clone() const { return LUD_NEW Effect(*this); }

void Effect::AddTechnique(const TechniquePtr& technique) { m_techniques.push_back(technique); }

TechniquePtr Effect::GetTechnique(int32_t index) const {
    return index >= 0 && index < GetTechniqueCount() ? m_techniques[static_cast<std::size_t>(index)]
                                                     : TechniquePtr();
}

void Effect::SetTexture(int32_t slot, const TexturePtr& texture) {
    if (slot >= 0 && slot < kTextureSlots) m_textures[slot] = texture;
}

TexturePtr Effect::GetTexture(int32_t slot) const {
    return slot >= 0 && slot < kTextureSlots ? m_textures[slot] : TexturePtr();
}

// ---- Particle effect -----------------------------------------------------------------------

// The clone keeps the factors but not the link to a blending state (it has its own states).
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Effect(other), sourceFactor(other.sourceFactor), destinationFactor(other.destinationFactor) {}

ParticleEffect* ParticleEffect::Clone() const { return LUD_NEW ParticleEffect(*this); }

// Must run before the pass is applied for the factors to reach that draw. It leaves the blending
// switch alone, and does nothing on a fresh clone until blendingState is assigned.
void ParticleEffect::UpdateParameters() {
    if (!blendingState) return;
    blendingState->source = sourceFactor;
    blendingState->destination = destinationFactor;
}

} // namespace Renderer
