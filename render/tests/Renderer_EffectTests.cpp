// Effects, techniques and passes, and the eight preset effects, against the recording renderer.
#include <gtest/gtest.h>

#include <typeinfo>

#include "render/Renderer_PresetEffects.h"
#include "render/Renderer_RecordingRenderer.h"
#include "render/Renderer_States.h"

namespace {

using namespace Renderer;

// Puts states into passes, passes into techniques, and runs them through saving, applying and
// restoring, then checks the result in a RecordingRenderer that holds current states and logs
// setter calls. SaveStates, Pass::Apply and RestoreStates take no renderer, so the fixture
// installs one before each test and removes it afterwards. The preset tests find states by their
// index in a pass, so the order in which a preset adds its states is part of what is checked.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override { renderer->Install(); }
    // Runs before the fixture's members are destroyed, so the installed renderer is cleared while
    // this fixture still holds its reference.
    void TearDown() override { SetRenderer(nullptr); }

    // GoogleTest builds a new fixture for every test, so states and logged calls never carry over
    // from one test to the next.
    Core::SmartPointer<RecordingRenderer> renderer{LUD_NEW RecordingRenderer()};
};

template <class T>
Core::SmartPointer<T> Make() {
    return Core::SmartPointer<T>(LUD_NEW T());
}

TEST_F(EffectTest, PassReplacesStateOfSameKindInPlace) {
    Pass pass;
    auto first = Make<DepthBufferState>();
    auto blending = Make<AlphaBlendingState>();
    auto second = Make<DepthBufferState>();
    EXPECT_EQ(pass.SetState(first), 0);
    EXPECT_EQ(pass.SetState(blending), 1);
    // SetState answers the index the state landed on. The second depth state takes index 0 from
    // the first, so the count stays at 2 and blending keeps index 1.
    EXPECT_EQ(pass.SetState(second), 0);
    EXPECT_EQ(pass.GetStateCount(), 2);
    EXPECT_EQ(pass.GetState(0).Get(), second.Get());
    // Unit states of different units are different kinds.
    EXPECT_EQ(pass.SetState(Make<TextureUnit0State>()), 2);
    EXPECT_EQ(pass.SetState(Make<TextureUnit1State>()), 3);
}

TEST_F(EffectTest, CombinedListHoldsOneResetStatePerKind) {
    TechniquePtr technique(LUD_NEW Technique());
    PassPtr pass(LUD_NEW Pass());
    auto depth = Make<DepthBufferState>();
    // Unlike the 1 expected after the reset, so a clone that merely copied its source would fail
    // the check below.
    depth->function = 5;
    pass->SetState(depth);
    pass->SetState(Make<AlphaBlendingState>());
    pass->SetState(Make<CullingState>());
    PassPtr other(LUD_NEW Pass());
    other->SetState(Make<CullingState>());
    technique->AddPass(pass);
    technique->AddPass(other);
    // Called once both passes are in. They hold four states between them, but culling occurs in
    // both, which leaves three kinds.
    technique->BuildStateList();

    const auto& list = technique->GetStateList();
    ASSERT_EQ(list.size(), 3u);
    for (const StatePtr& state : list) {
        EXPECT_NE(state.Get(), depth.Get()) << "the list holds clones";
        if (auto* d = dynamic_cast<DepthBufferState*>(state.Get())) {
            EXPECT_EQ(d->function, 1) << "reset";
        }
    }
}

// Saving, applying the pass and restoring leaves every kind the technique names as it was, and
// kinds outside the technique untouched.
TEST_F(EffectTest, SaveApplyRestoreReturnsRendererToWhatItWas) {
    auto before = Make<DepthBufferState>();
    // Depth function 3 with writing on differs from the sprite preset's 1 with writing off, so a
    // restore that did nothing would show.
    before->function = 3;
    before->writeEnabled = true;
    before->Apply(*renderer);
    auto fog = Make<FogState>();
    fog->enabled = true;
    fog->Apply(*renderer);

    EffectPtr effect = CreateSpriteEffect();
    TechniquePtr technique = effect->GetTechnique(0);
    // Saving has to come before the pass is applied; afterwards the renderer would already hold
    // the sprite's values and those would be restored.
    technique->SaveStates();
    technique->GetPass(0)->Apply();

    DepthBufferState during;
    renderer->GetDepthBufferState(during);
    EXPECT_FALSE(during.writeEnabled);
    EXPECT_EQ(renderer->GetColor().r, 1.0f);

    technique->RestoreStates();
    DepthBufferState after;
    renderer->GetDepthBufferState(after);
    EXPECT_EQ(after.function, 3);
    EXPECT_TRUE(after.writeEnabled);
    EXPECT_EQ(renderer->GetColor().r, 0.0f) << "the colour returns to its starting black";
    AlphaBlendingState blending;
    renderer->GetAlphaBlendingState(blending);
    EXPECT_FALSE(blending.enabled);
    FogState fogAfter;
    renderer->GetFogState(fogAfter);
    EXPECT_TRUE(fogAfter.enabled);
    // The one call is the fog->Apply above; saving, applying and restoring the technique add none.
    EXPECT_EQ(renderer->CountCalls("SetFogState"), 1) << "fog is not part of the sprite technique";
}

TEST_F(EffectTest, PresetCombinedStateCounts) {
    struct Case {
        const char* name;
        EffectPtr effect;
        size_t states;
        bool blended;
    };
    // The particle effect comes in its own pointer type and is rewrapped as an EffectPtr. The
    // temporary is gone once the array is built, so the reference count of 1 checked below holds
    // for it too.
    const Case cases[] = {
        {"bounding volume", CreateBoundingVolumeEffect(), 3, true},
        {"color", CreateColorEffect(), 6, false},
        {"unfiltered text", CreateUnfilteredTextEffect(), 5, false},
        {"screen quad", CreateScreenQuadEffect(), 2, false},
        {"sprite", CreateSpriteEffect(), 7, true},
        {"opaque sprite", CreateOpaqueSpriteEffect(), 7, false},
        {"particle", EffectPtr(CreateParticleEffect().Get()), 7, true},
        {"line", CreateLineEffect(), 5, false},
        {"point", CreatePointEffect(), 5, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.effect->GetTechniqueCount(), 1) << c.name;
        TechniquePtr technique = c.effect->GetTechnique(0);
        ASSERT_EQ(technique->GetPassCount(), 1) << c.name;
        EXPECT_EQ(technique->GetStateList().size(), c.states) << c.name;
        // With a single pass whose states are all of different kinds, the combined list and the
        // pass have the same length.
        EXPECT_EQ(static_cast<size_t>(technique->GetPass(0)->GetStateCount()), c.states) << c.name;
        EXPECT_EQ(c.effect->IsBlended(), c.blended) << c.name;
        EXPECT_EQ(c.effect->GetReferenceCount(), 1) << c.name;
    }
}

TEST_F(EffectTest, SpritePresetStatesInOrderWithTheirValues) {
    EffectPtr effect = CreateSpriteEffect();
    PassPtr pass = effect->GetTechnique(0)->GetPass(0);
    const std::type_info* order[] = {&typeid(CurrentColorState), &typeid(TextureUnit0State),
                                     &typeid(DepthBufferState),  &typeid(AlphaBlendingState),
                                     &typeid(AlphaTestingState), &typeid(LightingState),
                                     &typeid(CullingState)};
    for (int i = 0; i < 7; ++i) {
        // Taken by reference so that typeid reports the dynamic type of the state rather than
        // State itself.
        const State& state = *pass->GetState(i);
        EXPECT_EQ(typeid(state), *order[i]) << i;
    }
    // These static casts check nothing at run time and rest on the order above: 1 is the texture
    // unit, 2 depth, 4 alpha testing and 6 culling.
    auto& unit = static_cast<TextureUnit0State&>(*pass->GetState(1));
    EXPECT_EQ(unit.mode, 2);
    EXPECT_EQ(unit.filter, 1);
    EXPECT_EQ(unit.wrapS, 2);
    EXPECT_EQ(unit.wrapT, 2);
    EXPECT_TRUE(unit.enabled);
    auto& depth = static_cast<DepthBufferState&>(*pass->GetState(2));
    EXPECT_EQ(depth.function, 1);
    EXPECT_TRUE(depth.enabled);
    EXPECT_FALSE(depth.writeEnabled);
    auto& alpha = static_cast<AlphaTestingState&>(*pass->GetState(4));
    EXPECT_EQ(alpha.function, 6);
    EXPECT_TRUE(alpha.enabled);
    EXPECT_FALSE(static_cast<CullingState&>(*pass->GetState(6)).enabled);

    // The screen quad replaces (its colour does not tint), the particle picture repeats.
    EffectPtr quad = CreateScreenQuadEffect();
    EXPECT_EQ(static_cast<TextureUnit0State&>(*quad->GetTechnique(0)->GetPass(0)->GetState(0)).mode, 0);
    auto particle = CreateParticleEffect();
    EXPECT_EQ(static_cast<TextureUnit0State&>(*particle->GetTechnique(0)->GetPass(0)->GetState(1)).wrapS, 0);
}

TEST_F(EffectTest, ParticleEffectPushesItsFactorsIntoItsBlendingState) {
    auto effect = CreateParticleEffect();
    ASSERT_TRUE(effect->blendingState);
    // The member and the pass's state 3 are one object, so a factor written through the member is
    // what the pass applies.
    EXPECT_EQ(effect->GetTechnique(0)->GetPass(0)->GetState(3).Get(), effect->blendingState.Get());
    effect->sourceFactor = 1;
    effect->destinationFactor = 1;
    // Setting the two factors changes only the effect's own fields; this call carries them into
    // the blending state.
    effect->UpdateParameters();
    EXPECT_EQ(effect->blendingState->source, 1);
    EXPECT_EQ(effect->blendingState->destination, 1);
    EXPECT_TRUE(effect->blendingState->enabled);
}

TEST_F(EffectTest, CloneIsIndependentButSharesTextures) {
    EffectPtr source = CreateSpriteEffect();
    EffectPtr clone(source->Clone());
    EXPECT_TRUE(clone->IsBlended());
    auto& clonedDepth = static_cast<DepthBufferState&>(*clone->GetTechnique(0)->GetPass(0)->GetState(2));
    // If the clone shared its states with the source, the source's depth function would now read 7
    // instead of 1.
    clonedDepth.function = 7;
    auto& sourceDepth = static_cast<DepthBufferState&>(*source->GetTechnique(0)->GetPass(0)->GetState(2));
    EXPECT_EQ(sourceDepth.function, 1);
    EXPECT_EQ(clone->GetTechnique(0)->GetStateList().size(), 7u);
    EXPECT_FALSE(source->GetTexture(1)) << "an unset slot holds no texture";
    EXPECT_FALSE(source->GetTexture(32)) << "out of range answers none";
}

TEST_F(EffectTest, DrawingThroughTechniqueCostsOneReadBackApplyAndRestorePerState) {
    EffectPtr effect = CreateScreenQuadEffect();
    TechniquePtr technique = effect->GetTechnique(0);
    // Drops whatever was logged while the effect was being made, so the counts below cover just
    // the save, apply and restore.
    renderer->ClearCalls();
    technique->SaveStates();
    technique->GetPass(0)->Apply();
    technique->RestoreStates();
    EXPECT_EQ(renderer->CountCalls("SetTextureUnit0State"), 2);
    EXPECT_EQ(renderer->CountCalls("SetDepthBufferState"), 2);
    // Two states, each set once by the pass and once by the restore, make 2 x 2 = 4 calls.
    EXPECT_EQ(renderer->GetCalls().size(), 4u) << "reads back make no calls";
}

} // namespace
