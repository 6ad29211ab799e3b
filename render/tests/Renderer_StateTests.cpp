// Render-state values, their reset rules, clones, and the value-to-OpenGL tables.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>

#include "render/Renderer_RecordingRenderer.h"
#include "render/Renderer_StateEncoding.h"
#include "render/Renderer_States.h"

namespace {

using namespace Renderer;

// Exercises render-state objects and the functions that turn engine values into OpenGL constants,
// with no GL context, since the GL header supplies only numbers to compare with. State tests make
// an object, move its fields off their starting values, then reset, clone, apply or read it back.
// A recording renderer stands at the other end of Apply and ReadBack: it lists the setter calls
// and holds the values last given to it. The encoding tests need no state object and call the
// conversion functions directly, mostly through one parameterized suite.
template <class T>
Core::SmartPointer<T> Make() {
    // The new object goes straight into a smart pointer, so no test deletes one by hand. In a call
    // such as Make<LineState>()->width the temporary pointer lives until the whole expression
    // ends, long enough for the read.
    return Core::SmartPointer<T>(LUD_NEW T());
}

bool SameColor(const Math::Color& c, float r, float g, float b, float a) {
    // Exact comparison is right here because the expected floats are the stored literals with no
    // arithmetic between; a computed colour would need a tolerance.
    return c.r == r && c.g == g && c.b == b && c.a == a;
}

// Construction values of every class.
TEST(RenderStateTest, NewStatesHoldTheirConstructionValues) {
    auto lighting = Make<LightingState>();
    EXPECT_TRUE(SameColor(lighting->ambient, 0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_TRUE(lighting->localViewer);
    EXPECT_FALSE(lighting->enabled);

    auto unit = Make<TextureUnit5State>();
    EXPECT_EQ(unit->mode, 1);
    EXPECT_EQ(unit->filter, 0);
    EXPECT_EQ(unit->wrapS, 0);
    EXPECT_EQ(unit->wrapT, 0);
    EXPECT_FALSE(unit->enabled || unit->generateCoordinates || unit->oneDimensional);
    // Make passes no arguments, so the unit number 5 has to come from the class itself.
    EXPECT_EQ(unit->GetUnit(), 5);

    auto stencil = Make<StencilBufferState>();
    EXPECT_EQ(stencil->function, 7);
    // All 32 bits are set, so neither comparing nor writing drops a bit, whatever the depth of the
    // stencil buffer.
    EXPECT_EQ(stencil->compareMask, 0xFFFFFFFFu);
    EXPECT_EQ(stencil->writeMask, 0xFFFFFFFFu);
    EXPECT_FALSE(stencil->enabled);

    auto depth = Make<DepthBufferState>();
    // In the compare table further down 1 is GL_LESS, while the 7 of the stencil and alpha states
    // is GL_ALWAYS.
    EXPECT_EQ(depth->function, 1);
    EXPECT_TRUE(depth->enabled && depth->writeEnabled);

    auto fog = Make<FogState>();
    EXPECT_EQ(fog->mode, 0);
    EXPECT_TRUE(SameColor(fog->color, 1, 1, 1, 1));
    EXPECT_EQ(fog->end, 100.0f);

    auto culling = Make<CullingState>();
    EXPECT_EQ(culling->face, 0);
    // OpenGL itself starts with culling and depth testing off, so these two states differ from an
    // untouched context until they are applied.
    EXPECT_TRUE(culling->enabled);

    auto blending = Make<AlphaBlendingState>();
    // The blend table gives GL_SRC_ALPHA for 6 and GL_ONE_MINUS_SRC_ALPHA for 7: a source alpha of
    // 0.25 mixes 0.25 of the new colour with 0.75 of the old once blending is enabled.
    EXPECT_EQ(blending->source, 6);
    EXPECT_EQ(blending->destination, 7);
    EXPECT_FALSE(blending->enabled);

    auto alpha = Make<AlphaTestingState>();
    EXPECT_EQ(alpha->function, 7);
    EXPECT_FALSE(alpha->enabled);

    auto scissor = Make<ScissorState>();
    EXPECT_EQ(scissor->width, 640);
    EXPECT_EQ(scissor->height, 480);
    EXPECT_FALSE(scissor->enabled);

    EXPECT_TRUE(Make<DitheringState>()->enabled);
    EXPECT_EQ(Make<ShadingState>()->model, 1);
    EXPECT_EQ(Make<FillingState>()->mode, 2);
    EXPECT_EQ(Make<LineState>()->width, 1.0f);
    EXPECT_EQ(Make<PointState>()->size, 1.0f);
    auto mask = Make<ColorMaskState>();
    EXPECT_TRUE(mask->red && mask->green && mask->blue && mask->alpha);
    EXPECT_TRUE(SameColor(Make<CurrentColorState>()->color, 1, 1, 1, 1));
}

// Reset goes back to the construction values, with three documented exceptions.
TEST(RenderStateTest, ResetRestoresDefaultsExceptTheKeptFields) {
    auto unit = Make<TextureUnit2State>();
    // Each field is moved off its starting value first; otherwise a Reset that did nothing would
    // pass too.
    unit->mode = 2;
    unit->filter = 1;
    unit->wrapS = unit->wrapT = 3;
    unit->enabled = true;
    unit->generateCoordinates = true;
    unit->oneDimensional = true;
    unit->Reset();
    EXPECT_EQ(unit->mode, 1);
    EXPECT_EQ(unit->filter, 0);
    EXPECT_EQ(unit->wrapS, 0);
    EXPECT_FALSE(unit->enabled);
    // These two flags outlive Reset, so code that reuses a unit has to clear them itself.
    EXPECT_TRUE(unit->generateCoordinates);
    EXPECT_TRUE(unit->oneDimensional);

    auto fog = Make<FogState>();
    // Construction gives white, so finding this colour after Reset shows that it was kept, while
    // mode and enabled went back.
    fog->color = Math::Color(0.5f, 0.25f, 0.0f, 1.0f);
    fog->mode = 2;
    fog->enabled = true;
    fog->Reset();
    EXPECT_TRUE(SameColor(fog->color, 0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(fog->mode, 0);
    EXPECT_FALSE(fog->enabled);

    auto material = Make<Material>();
    // No field is changed before this Reset: diffuse starts at 0.8 and drops to 0, so a reset
    // material is not equal to a new one.
    EXPECT_TRUE(SameColor(material->diffuse, 0.8f, 0.8f, 0.8f, 1.0f));
    material->Reset();
    EXPECT_TRUE(SameColor(material->diffuse, 0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(SameColor(material->ambient, 0.2f, 0.2f, 0.2f, 1.0f));

    auto depth = Make<DepthBufferState>();
    depth->function = 4;
    depth->writeEnabled = false;
    depth->tag = 9;
    depth->Reset();
    EXPECT_EQ(depth->function, 1);
    EXPECT_TRUE(depth->writeEnabled);
    EXPECT_EQ(depth->tag, 9) << "a subclass reset leaves the base member alone";
}

// The values 1 to 17 are all different, so swapping any two arguments shows up. They also lie
// mostly above 1, which shows that the constructor stores colours without clamping them.
TEST(RenderStateTest, MaterialTakesItsSeventeenValuesInFieldOrder) {
    Material m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
    EXPECT_TRUE(SameColor(m.ambient, 1, 2, 3, 4));
    EXPECT_TRUE(SameColor(m.diffuse, 5, 6, 7, 8));
    EXPECT_TRUE(SameColor(m.specular, 9, 10, 11, 12));
    EXPECT_TRUE(SameColor(m.emission, 13, 14, 15, 16));
    EXPECT_EQ(m.shininess, 17);
}

TEST(RenderStateTest, CloneKeepsClassAndFields) {
    auto unit = Make<TextureUnit3State>();
    unit->mode = 2;
    unit->tag = 4;
    // The smart pointer takes over the raw result of Clone. The count of 1 checked below means
    // that Clone leaves no reference of its own behind.
    StatePtr clone(unit->Clone());
    // typeid reports the dynamic class only for a reference to a polymorphic object; applied to
    // the pointer it would name the pointer type.
    const State& cloned = *clone;
    EXPECT_EQ(typeid(cloned), typeid(TextureUnit3State));
    // static_cast checks nothing at run time and relies on the class compared just above.
    EXPECT_EQ(static_cast<TextureUnit3State&>(*clone).mode, 2);
    EXPECT_EQ(clone->tag, 4);
    EXPECT_EQ(clone->GetReferenceCount(), 1) << "a clone starts unshared";

    auto stencil = Make<StencilBufferState>();
    // A mask other than the initial all-ones value, so a clone that was merely default-constructed
    // would fail.
    stencil->writeMask = 0x0F;
    StatePtr stencilClone(stencil->Clone());
    EXPECT_EQ(static_cast<StencilBufferState&>(*stencilClone).writeMask, 0x0Fu);
}

// Each class calls its own Set from Apply and its own Get from ReadBack.
TEST(RenderStateTest, ApplyAndReadBackUseTheClassOwnOperations) {
    // The state is held through its base pointer, so Apply is reached by virtual dispatch and one
    // loop serves every class.
    struct Case {
        StatePtr state;
        const char* setter;
    };
    // Units 0 and 7 are the texture units listed here. CurrentColorState breaks the naming
    // pattern: its setter is SetColor. A new state class needs its own row to be covered.
    const Case cases[] = {
        {StatePtr(LUD_NEW Material()), "SetMaterial"},
        {StatePtr(LUD_NEW NormalizeNormalsState()), "SetNormalizeNormalsState"},
        {StatePtr(LUD_NEW LightingState()), "SetLightingState"},
        {StatePtr(LUD_NEW TextureUnit0State()), "SetTextureUnit0State"},
        {StatePtr(LUD_NEW TextureUnit7State()), "SetTextureUnit7State"},
        {StatePtr(LUD_NEW LineState()), "SetLineState"},
        {StatePtr(LUD_NEW PointState()), "SetPointState"},
        {StatePtr(LUD_NEW DitheringState()), "SetDitheringState"},
        {StatePtr(LUD_NEW TriangleOffsetState()), "SetTriangleOffsetState"},
        {StatePtr(LUD_NEW StencilBufferState()), "SetStencilBufferState"},
        {StatePtr(LUD_NEW DepthBufferState()), "SetDepthBufferState"},
        {StatePtr(LUD_NEW ShadingState()), "SetShadingState"},
        {StatePtr(LUD_NEW FillingState()), "SetFillingState"},
        {StatePtr(LUD_NEW FogState()), "SetFogState"},
        {StatePtr(LUD_NEW CullingState()), "SetCullingState"},
        {StatePtr(LUD_NEW AlphaTestingState()), "SetAlphaTestingState"},
        {StatePtr(LUD_NEW AlphaBlendingState()), "SetAlphaBlendingState"},
        {StatePtr(LUD_NEW ScissorState()), "SetScissorState"},
        {StatePtr(LUD_NEW ColorMaskState()), "SetColorMaskState"},
        {StatePtr(LUD_NEW CurrentColorState()), "SetColor"},
    };
    Core::SmartPointer<RecordingRenderer> renderer(LUD_NEW RecordingRenderer());
    for (const Case& c : cases) {
        // One recorder serves all rows. Without clearing, the second row would see SetMaterial
        // followed by SetNormalizeNormalsState and fail.
        renderer->ClearCalls();
        c.state->Apply(*renderer);
        const State& state = *c.state;
        // Comparing the whole list demands exactly one call, so a missing, extra or wrong setter
        // fails, and the message names the class.
        ASSERT_EQ(renderer->GetCallNames(), std::vector<std::string>{c.setter}) << typeid(state).name();
    }
}

TEST(RenderStateTest, ReadBackCopiesTheRendererValueIntoTheState) {
    Core::SmartPointer<RecordingRenderer> renderer(LUD_NEW RecordingRenderer());
    auto applied = Make<AlphaTestingState>();
    // Both states are built with function 7, so the 3 read later can only have come through the
    // renderer. Had the renderer kept a reference to the applied state, the read would give 0.
    applied->function = 3;
    applied->reference = 0.5f;
    applied->Apply(*renderer);
    applied->function = 0; // the renderer keeps its own copy

    auto read = Make<AlphaTestingState>();
    read->ReadBack(*renderer);
    EXPECT_EQ(read->function, 3);
    EXPECT_EQ(read->reference, 0.5f);

    // Nothing has set a colour on this renderer. The state itself starts white, so black after
    // ReadBack proves that the field was overwritten.
    auto color = Make<CurrentColorState>();
    color->ReadBack(*renderer);
    EXPECT_TRUE(SameColor(color->color, 0, 0, 0, 1)) << "the renderer's colour starts opaque black";
}

// std::function gives all the conversion functions one type, so a single suite can run every
// table.
struct EncodingCase {
    const char* table;
    std::function<uint32_t(int32_t)> encode;
    int32_t value;
    uint32_t expected;
};

// "compare_1", "texture_mode_0", "compare_minus1": the table and the engine value.
std::string EncodingName(const EncodingCase& c) {
    std::string name = c.table;
    // GoogleTest accepts only letters, digits and underscores in parameter names, so "mag filter"
    // with 1 becomes mag_filter_1 and a minus sign has to be spelled out. Names must also be
    // unique: a table and value pair may appear only once in the list.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name + "_" + (c.value < 0 ? "minus" + std::to_string(-c.value) : std::to_string(c.value));
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EncodingCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << EncodingName(c); }

class StateEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(StateEncodingTest, MapsEngineValueToGL) {
    const EncodingCase& c = GetParam();
    EXPECT_EQ(c.encode(c.value), c.expected) << c.table << " value " << c.value;
}

// Rows past the end of a table pin its fallback, which differs from table to table: compare 8 and
// -1 give GL_NEVER, blend 11 gives GL_ZERO, stencil 6 gives GL_KEEP and filling 9 gives GL_FILL.
// Giving such a number a meaning of its own means changing its row.
INSTANTIATE_TEST_SUITE_P(
    Tables, StateEncodingTest,
    ::testing::Values(
        EncodingCase{"compare", CompareFunctionToGL, 0, GL_NEVER},
        EncodingCase{"compare", CompareFunctionToGL, 1, GL_LESS},
        EncodingCase{"compare", CompareFunctionToGL, 2, GL_EQUAL},
        EncodingCase{"compare", CompareFunctionToGL, 3, GL_LEQUAL},
        EncodingCase{"compare", CompareFunctionToGL, 4, GL_GREATER},
        EncodingCase{"compare", CompareFunctionToGL, 5, GL_GEQUAL},
        EncodingCase{"compare", CompareFunctionToGL, 6, GL_NOTEQUAL},
        EncodingCase{"compare", CompareFunctionToGL, 7, GL_ALWAYS},
        EncodingCase{"compare", CompareFunctionToGL, 8, GL_NEVER},
        EncodingCase{"compare", CompareFunctionToGL, -1, GL_NEVER},
        EncodingCase{"blend", BlendFactorToGL, 0, GL_ZERO},
        EncodingCase{"blend", BlendFactorToGL, 1, GL_ONE},
        EncodingCase{"blend", BlendFactorToGL, 2, GL_SRC_COLOR},
        EncodingCase{"blend", BlendFactorToGL, 3, GL_ONE_MINUS_SRC_COLOR},
        EncodingCase{"blend", BlendFactorToGL, 4, GL_DST_COLOR},
        EncodingCase{"blend", BlendFactorToGL, 5, GL_ONE_MINUS_DST_COLOR},
        EncodingCase{"blend", BlendFactorToGL, 6, GL_SRC_ALPHA},
        EncodingCase{"blend", BlendFactorToGL, 7, GL_ONE_MINUS_SRC_ALPHA},
        EncodingCase{"blend", BlendFactorToGL, 8, GL_DST_ALPHA},
        EncodingCase{"blend", BlendFactorToGL, 9, GL_ONE_MINUS_DST_ALPHA},
        EncodingCase{"blend", BlendFactorToGL, 10, GL_SRC_ALPHA_SATURATE},
        EncodingCase{"blend", BlendFactorToGL, 11, GL_ZERO},
        EncodingCase{"stencil", StencilOperationToGL, 0, GL_KEEP},
        EncodingCase{"stencil", StencilOperationToGL, 1, GL_ZERO},
        EncodingCase{"stencil", StencilOperationToGL, 2, GL_REPLACE},
        EncodingCase{"stencil", StencilOperationToGL, 3, GL_INCR},
        EncodingCase{"stencil", StencilOperationToGL, 4, GL_DECR},
        EncodingCase{"stencil", StencilOperationToGL, -1, GL_KEEP},
        EncodingCase{"stencil", StencilOperationToGL, 5, GL_INVERT},
        EncodingCase{"stencil", StencilOperationToGL, 6, GL_KEEP},
        EncodingCase{"texture mode", TextureModeToGL, 0, GL_REPLACE},
        EncodingCase{"texture mode", TextureModeToGL, 1, GL_DECAL},
        EncodingCase{"texture mode", TextureModeToGL, 2, GL_MODULATE},
        EncodingCase{"texture mode", TextureModeToGL, 3, GL_BLEND},
        EncodingCase{"mag filter", TextureMagFilterToGL, 1, GL_LINEAR},
        EncodingCase{"mag filter", TextureMagFilterToGL, 2, GL_NEAREST},
        EncodingCase{"wrap", TextureWrapToGL, 0, GL_REPEAT},
        EncodingCase{"wrap", TextureWrapToGL, 2, GL_CLAMP_TO_EDGE},
        EncodingCase{"wrap", TextureWrapToGL, 3, GL_CLAMP_TO_BORDER},
        EncodingCase{"wrap", TextureWrapToGL, 4, GL_CLAMP},
        EncodingCase{"fog", FogModeToGL, 0, GL_LINEAR},
        EncodingCase{"fog", FogModeToGL, 1, GL_EXP},
        EncodingCase{"fog", FogModeToGL, 7, GL_EXP2},
        EncodingCase{"filling", FillingModeToGL, 0, GL_POINT},
        EncodingCase{"filling", FillingModeToGL, 2, GL_FILL},
        EncodingCase{"filling", FillingModeToGL, 9, GL_FILL},
        EncodingCase{"shading", ShadingModelToGL, 1, GL_SMOOTH},
        EncodingCase{"shading", ShadingModelToGL, 0, GL_FLAT},
        EncodingCase{"shading", ShadingModelToGL, 2, GL_FLAT},
        EncodingCase{"culling", CullingFaceToGL, 0, GL_BACK},
        EncodingCase{"culling", CullingFaceToGL, 1, GL_FRONT}),
    [](const auto& info) { return EncodingName(info.param); });

// This function takes two arguments and so does not fit EncodingCase. The parameterized tests run
// under the prefix Tables/, so a filter on StateEncodingTest.* selects only the plain tests.
TEST(StateEncodingTest, MinificationFilterDependsOnMipmaps) {
    // The GL macros are signed integer literals; the braces make them GLenum, so both sides of the
    // comparison are unsigned.
    EXPECT_EQ(TextureMinFilterToGL(0, false), GLenum{GL_NEAREST});
    EXPECT_EQ(TextureMinFilterToGL(0, true), GLenum{GL_NEAREST_MIPMAP_NEAREST});
    EXPECT_EQ(TextureMinFilterToGL(1, false), GLenum{GL_LINEAR});
    EXPECT_EQ(TextureMinFilterToGL(1, true), GLenum{GL_LINEAR_MIPMAP_LINEAR});
    // An unknown filter falls back to plain GL_NEAREST even with mipmaps, not to a mipmap filter.
    EXPECT_EQ(TextureMinFilterToGL(5, true), GLenum{GL_NEAREST});
}

TEST(StateEncodingTest, PrimitiveTypesAndVertexCounts) {
    struct Case {
        int32_t type;
        bool draws;
        int32_t verticesForFive;
    };
    // Counts for five primitives: separate ones need 5 * 2 = 10 or 5 * 3 = 15 vertices, while
    // connected ones share vertices and need 5 + 1 = 6 or 5 + 2 = 7. Types 3, 7 and -1 cannot be
    // drawn and count 0.
    const Case cases[] = {{0, true, 5}, {1, true, 10}, {2, true, 6}, {3, false, 0},
                          {4, true, 15}, {5, true, 7}, {6, true, 7}, {7, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        uint32_t mode = 0;
        // The returned bool, not mode, tells whether a type can be drawn: 0 is itself a valid
        // mode, GL_POINTS, so it could not signal failure.
        EXPECT_EQ(PrimitiveTypeToGL(c.type, mode), c.draws) << c.type;
        EXPECT_EQ(VertexCountForPrimitives(c.type, 5), c.verticesForFive) << c.type;
    }
}

} // namespace
