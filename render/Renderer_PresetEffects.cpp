/*
 * Builds ready-made effects from small helpers that each allocate and fill one render state. Each
 * public function lists its states, and Build puts them into a single pass, wraps that in a
 * technique and attaches it to the effect. New state objects are made on each call, so changing
 * one effect's states does not touch another effect.
 */
#include "render/Renderer_PresetEffects.h"

#include "render/Renderer_States.h"

namespace Renderer {

namespace {

template <class T>
Core::SmartPointer<T> Make() {
    return Core::SmartPointer<T>(LUD_NEW T());
}

StatePtr WhiteColor() {
    auto state = Make<CurrentColorState>();
    state->color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return state;
}

// The one wrap value serves both axes: TextureUnit0(2, 1, 0) gives mode 2, filter 1 and wrapS =
// wrapT = 0.
StatePtr TextureUnit0(int32_t mode, int32_t filter, int32_t wrap) {
    auto state = Make<TextureUnit0State>();
    state->mode = mode;
    state->filter = filter;
    state->wrapS = wrap;
    state->wrapT = wrap;
    state->enabled = true;
    return state;
}

// Depth test "less" without depth writes.
StatePtr DepthTestNoWrites() {
    auto state = Make<DepthBufferState>();
    state->function = 1;
    state->enabled = true;
    state->writeEnabled = false;
    return state;
}

// Returns the concrete type, not StatePtr, because CreateParticleEffect also stores the state in
// its effect's blendingState.
Core::SmartPointer<AlphaBlendingState> SourceAlphaBlending() {
    auto state = Make<AlphaBlendingState>();
    state->source = 6;
    state->destination = 7;
    state->enabled = true;
    return state;
}

// Discards exactly the fragments whose alpha is 0.
StatePtr AlphaNotZero() {
    auto state = Make<AlphaTestingState>();
    state->function = 6;
    state->reference = 0.0f;
    state->enabled = true;
    return state;
}

// A new LightingState has enabled false, so the default object is what switches lighting off.
StatePtr NoLighting() { return Make<LightingState>(); }

StatePtr NoCulling() {
    auto state = Make<CullingState>();
    state->face = 0;
    state->enabled = false;
    return state;
}

// Fills a one-pass technique with the states and attaches it to the effect.
template <class E>
Core::SmartPointer<E> Build(Core::SmartPointer<E> effect, std::initializer_list<StatePtr> states, bool blended) {
    TechniquePtr technique(LUD_NEW Technique());
    PassPtr pass(LUD_NEW Pass());
    for (const StatePtr& state : states) pass->SetState(state);
    technique->AddPass(pass);
    // Runs after the pass has been filled and added, so that the list is built from a technique
    // that already holds its states.
    technique->BuildStateList();
    effect->AddTechnique(technique);
    // The flag is the caller's choice and is not derived from the states: CreateColorEffect passes
    // false although its pass enables blending.
    effect->SetBlended(blended);
    return effect;
}

EffectPtr NewEffect() { return EffectPtr(LUD_NEW Effect()); }

} // namespace

EffectPtr CreateBoundingVolumeEffect() {
    return Build(NewEffect(), {DepthTestNoWrites(), SourceAlphaBlending(), NoCulling()}, true);
}

EffectPtr CreateColorEffect() {
    return Build(NewEffect(),
                 {TextureUnit0(2, 1, 0), DepthTestNoWrites(), SourceAlphaBlending(), AlphaNotZero(), NoLighting(),
                  NoCulling()},
                 false);
}

EffectPtr CreateUnfilteredTextEffect() {
    return Build(NewEffect(),
                 {TextureUnit0(2, 0, 2), DepthTestNoWrites(), SourceAlphaBlending(), AlphaNotZero(), NoLighting()},
                 false);
}

EffectPtr CreateScreenQuadEffect() { return Build(NewEffect(), {TextureUnit0(0, 1, 0), DepthTestNoWrites()}, false); }

EffectPtr CreateSpriteEffect() {
    return Build(NewEffect(),
                 {WhiteColor(), TextureUnit0(2, 1, 2), DepthTestNoWrites(), SourceAlphaBlending(), AlphaNotZero(),
                  NoLighting(), NoCulling()},
                 true);
}

EffectPtr CreateOpaqueSpriteEffect() {
    // The blending and alpha test states are listed with their defaults rather than left out, so
    // the pass still holds a state of each of these kinds.
    return Build(NewEffect(),
                 {WhiteColor(), TextureUnit0(2, 1, 2), DepthTestNoWrites(), Make<AlphaBlendingState>(),
                  Make<AlphaTestingState>(), NoLighting(), NoCulling()},
                 false);
}

Core::SmartPointer<ParticleEffect> CreateParticleEffect() {
    Core::SmartPointer<ParticleEffect> effect(LUD_NEW ParticleEffect());
    // Must be set before Build, because the list copies this pointer. The effect's field and the
    // list then refer to one state object, which lets the blending be changed through the field.
    effect->blendingState = SourceAlphaBlending();
    return Build(effect,
                 {WhiteColor(), TextureUnit0(2, 1, 0), DepthTestNoWrites(), StatePtr(effect->blendingState),
                  AlphaNotZero(), NoLighting(), NoCulling()},
                 true);
}

EffectPtr CreateLineEffect() {
    return Build(NewEffect(), {WhiteColor(), NoLighting(), DepthTestNoWrites(), SourceAlphaBlending(), AlphaNotZero()},
                 false);
}

EffectPtr CreatePointEffect() {
    return Build(NewEffect(), {WhiteColor(), NoLighting(), DepthTestNoWrites(), SourceAlphaBlending(), AlphaNotZero()},
                 false);
}

} // namespace Renderer
