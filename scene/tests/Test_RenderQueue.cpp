// Routing, draw order and state handling of the render queue, against the recording renderer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/Renderer_PresetEffects.h"
#include "render/Renderer_States.h"
#include "scene/Renderer_RenderQueue.h"
#include "scene/tests/Scene_TestSupport.h"

namespace {

using Renderer::RenderItem;
using Renderer::RenderQueue;
using SceneTest::SceneFixture;

// One part over three points on the x axis, a triangle without area. That is enough here, because
// the tests look at lists and recorded calls and not at pixels. The flag marks the part as
// blended, which the routing cases vary.
Engine::MeshPtr MakeMesh(bool blendedPart)
{
    Engine::MeshPtr mesh(LUD_NEW Engine::Mesh());
    mesh->AddPart(Engine::Mesh::Part{0, 2, -1, blendedPart});
    for (int i = 0; i < 3; ++i) {
        mesh->AddPosition(Math::Vector3D(static_cast<float>(i), 0.0f, 0.0f));
        mesh->AddIndex(static_cast<uint32_t>(i));
    }
    return mesh;
}

// Gives the tests the shared queue. What a test adds stays in its lists until something clears
// them, which is why tests that run several rounds call Clear between them.
class RenderQueueTest : public SceneFixture {
protected:
    RenderQueue& Queue() { return *RenderQueue::Get(); }
    // Two vertices of three floats, (0, 0, 0) and (1, 1, 0). An item takes a bare pointer to them,
    // so they live in the fixture and outlast the Render call that reads them.
    float points[6] = {0, 0, 0, 1, 1, 0};
};

// None stands for an item that was dropped: all three lists must then be empty.
enum class List { Opaque, Blended, HUD, None };

// One row of the routing table. The maker receives the fixture's points, which the items without a
// mesh use as their vertices, and the viewport index counts from 0.
struct RoutingCase {
    const char* name;
    std::function<RenderItem(float*)> make;
    int viewportCount;
    int viewportIndex;
    List expected;
};

// Adds one item per case and checks the sizes of all three lists, so an item that lands in two
// lists fails as surely as one that lands in the wrong one. Nothing is rendered: the routing is
// settled when the item is added.
TEST_F(RenderQueueTest, RoutesEachKindOfItemIntoOneListOrDropsIt)
{
    // A blended part or a blended effect alone is enough to take a mesh out of the opaque list.
    // Without a mesh, lines and points join the blended items and triangles are dropped. HUD items
    // are kept at the last viewport, index 1 of 2 or index 0 of 1, and dropped before it.
    const RoutingCase cases[] = {
        {"quad", [](float*) { RenderItem i; i.quad = true; i.partIndex = 0; return i; }, 1, 0, List::Blended},
        {"opaque effect, opaque part",
         [](float*) { RenderItem i; i.mesh = MakeMesh(false); i.partIndex = 0; i.effect = Renderer::CreateColorEffect(); return i; },
         1, 0, List::Opaque},
        {"opaque effect, blended part",
         [](float*) { RenderItem i; i.mesh = MakeMesh(true); i.partIndex = 0; i.effect = Renderer::CreateColorEffect(); return i; },
         1, 0, List::Blended},
        {"blended effect, opaque part",
         [](float*) { RenderItem i; i.mesh = MakeMesh(false); i.partIndex = 0; i.effect = Renderer::CreateBoundingVolumeEffect(); return i; },
         1, 0, List::Blended},
        {"lines without mesh",
         [](float* p) { RenderItem i; i.vertexArray = p; i.vertexCount = 2; i.primitiveType = Renderer::kLines; return i; },
         1, 0, List::Blended},
        {"points without mesh",
         [](float* p) { RenderItem i; i.vertexArray = p; i.vertexCount = 2; i.primitiveType = Renderer::kPoints; return i; },
         1, 0, List::Blended},
        {"triangles without mesh",
         [](float* p) { RenderItem i; i.vertexArray = p; i.vertexCount = 2; i.primitiveType = Renderer::kTriangles; return i; },
         1, 0, List::None},
        {"HUD quad at the first of two viewports", [](float*) { RenderItem i; i.quad = true; i.partIndex = 0; i.hudObject = true; return i; },
         2, 0, List::None},
        {"HUD quad at the second of two viewports", [](float*) { RenderItem i; i.quad = true; i.partIndex = 0; i.hudObject = true; return i; },
         2, 1, List::HUD},
        {"HUD mesh at the first of two viewports",
         [](float*) { RenderItem i; i.mesh = MakeMesh(false); i.partIndex = 0; i.hudObject = true; return i; }, 2, 0, List::None},
        {"HUD mesh at the last viewport",
         [](float*) { RenderItem i; i.mesh = MakeMesh(false); i.partIndex = 0; i.hudObject = true; return i; }, 1, 0, List::HUD},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both must be set before the item is added, since that is when a HUD item is kept or
        // dropped.
        graph->SetViewportCount(c.viewportCount);
        graph->SetCurrentViewport(c.viewportIndex);
        RenderItem item = c.make(points);
        Queue().AddRenderItem(item);
        const size_t opaque = Queue().GetOpaqueItems().size();
        const size_t blended = Queue().GetBlendedItems().size();
        const size_t hud = Queue().GetHUDItems().size();
        EXPECT_EQ(opaque, c.expected == List::Opaque ? 1u : 0u);
        EXPECT_EQ(blended, c.expected == List::Blended ? 1u : 0u);
        EXPECT_EQ(hud, c.expected == List::HUD ? 1u : 0u);
        // Back to one viewport and empty lists, so that the next case counts just its own item.
        graph->SetViewportCount(1);
        graph->SetCurrentViewport(0);
        Queue().Clear();
    }
}

// Neither item brings an effect, and the quad brings no mesh either. The queue fills them in while
// adding, so they can be compared by pointer with the queue's own objects before any Render.
TEST_F(RenderQueueTest, QuadItemsGetTheSpriteEffectAndUnitQuadAndParticlesTheParticleEffect)
{
    RenderItem quad;
    quad.quad = true;
    quad.partIndex = 0;
    Queue().AddRenderItem(quad);
    ASSERT_EQ(Queue().GetBlendedItems().size(), 1u);
    EXPECT_EQ(Queue().GetBlendedItems()[0].effect.Get(), Queue().GetSpriteEffect().Get());
    EXPECT_EQ(Queue().GetBlendedItems()[0].mesh.Get(), Queue().GetUnitQuad().Get());

    RenderItem particle;
    particle.mesh = MakeMesh(true);
    particle.partIndex = 0;
    particle.particle = true;
    Queue().AddRenderItem(particle);
    // The quad is still held, so the particle is the second item, at index 1.
    ASSERT_EQ(Queue().GetBlendedItems().size(), 2u);
    EXPECT_EQ(Queue().GetBlendedItems()[1].effect.Get(), Queue().GetParticleEffect().Get());
}

TEST_F(RenderQueueTest, BlendedItemsDrawInAscendingZ)
{
    // Handed over as -3, 5, 0, so neither the order of arrival nor its reverse would pass.
    for (float z : {-3.0f, 5.0f, 0.0f}) {
        RenderItem item;
        item.quad = true;
        item.partIndex = 0;
        item.world = Math::Matrix4::Translation(0.0f, 0.0f, z);
        Queue().AddRenderItem(item);
    }
    Queue().Render();
    const std::vector<Math::Matrix4> worlds = WorldsOfDraws();
    ASSERT_EQ(worlds.size(), 3u);
    // Elements 12, 13 and 14 of a matrix hold its translation, so element 14 is the depth the item
    // was given.
    EXPECT_EQ(worlds[0][14], -3.0f);
    EXPECT_EQ(worlds[1][14], 0.0f);
    EXPECT_EQ(worlds[2][14], 5.0f);
}

// Items of one depth draw in the order the scene handed them over, in the blended and the HUD lists
// alike; enough of them that the sort cannot fall back on an insertion sort, which keeps order anyway.
TEST_F(RenderQueueTest, ItemsOfEqualDepthDrawInTheOrderTheyArrived)
{
    for (const bool hud : {false, true}) {
        SCOPED_TRACE(hud ? "HUD items" : "blended items");
        constexpr int kItems = 120;
        // The six depths repeat 20 times over the 120 items: 60 lie at -0.1, 40 at 0.5 and 20 at
        // 2. The items at 0.5 arrive as numbers 0, 3, 6, 9 and so on, and must be drawn in that
        // order.
        constexpr float kDepths[] = {0.5f, -0.1f, -0.1f, 0.5f, -0.1f, 2.0f};
        for (int i = 0; i < kItems; ++i) {
            RenderItem item;
            item.quad = true;
            item.hudObject = hud;
            item.partIndex = 0;
            // x carries the arrival, z the depth.
            item.world = Math::Matrix4::Translation(static_cast<float>(i), 0.0f, kDepths[i % std::size(kDepths)]);
            Queue().AddRenderItem(item);
        }
        // Without this the second round would also count the 120 draws of the first.
        renderer->ClearCalls();
        Queue().Render();
        const std::vector<Math::Matrix4> worlds = WorldsOfDraws();
        ASSERT_EQ(worlds.size(), static_cast<size_t>(kItems));
        for (size_t i = 1; i < worlds.size(); ++i) {
            const float z0 = worlds[i - 1][14], z1 = worlds[i][14];
            ASSERT_LE(z0, z1) << "draw " << i;
            // Exact comparison works because equal depths come from the same constant. Draws of
            // different depth may have x in any order, so arrival is compared within one depth.
            if (z0 == z1) {
                ASSERT_LT(worlds[i - 1][12], worlds[i][12]) << "draw " << i << " at z " << z1;
            }
        }
        Queue().Clear();
    }
}

// A sprite whose texture is opaque at full opacity is drawn without blending, in its place; one at
// no opacity leaves no pixel (the alpha test would discard each) and is not drawn at all.
TEST_F(RenderQueueTest, SpritesThatHideWhatIsBehindSkipBlendingAndInvisibleOnesAreNotDrawn)
{
    // Opaque means drawn with the opaque sprite effect, although the item stays in the blended
    // list. Not means that the item is listed but causes no draw.
    enum class Drawn { Blended, Opaque, Not };
    struct Case {
        const char* name;
        bool texture, opaque;
        float alpha;
        Drawn expected;
    };
    // The values next to the limits matter: opacity 0.99 still blends, even with an opaque
    // texture, and 0.001 is still drawn. A sprite without a texture counts as one that needs
    // blending.
    const Case cases[] = {
        {"opaque texture, full opacity", true, true, 1.0f, Drawn::Opaque},
        {"opaque texture, nearly full opacity", true, true, 0.99f, Drawn::Blended},
        {"texture with transparent texels", true, false, 1.0f, Drawn::Blended},
        {"no texture", false, false, 1.0f, Drawn::Blended},
        {"opaque texture, no opacity", true, true, 0.0f, Drawn::Not},
        {"transparent texels, no opacity", true, false, 0.0f, Drawn::Not},
        {"barely visible", true, false, 0.001f, Drawn::Blended},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        RenderItem item;
        item.quad = true;
        item.partIndex = 0;
        item.color = Math::Color(1.0f, 1.0f, 1.0f, c.alpha);
        item.world = Math::Matrix4::Translation(0.0f, 0.0f, z);
        // One depth per case makes the draw order the table order and lets a draw's depth name its
        // case: a draw at depth 3 is the sprite without a texture.
        z += 1.0f;
        if (c.texture) item.texture = SceneTest::MakeTexture(8, 8, c.name, c.opaque);
        Queue().AddRenderItem(item);
    }
    Queue().Render();
    const std::vector<Math::Matrix4> worlds = WorldsOfDraws();
    std::vector<float> expectedDepths;
    const std::vector<RenderItem>& items = Queue().GetBlendedItems();
    // The invisible sprites are in the list too. Seven items are held and five are drawn, at
    // depths 0, 1, 2, 3 and 6.
    ASSERT_EQ(items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (cases[i].expected != Drawn::Not) expectedDepths.push_back(static_cast<float>(i));
        if (cases[i].expected == Drawn::Opaque) {
            EXPECT_EQ(items[i].effect.Get(), Queue().GetOpaqueSpriteEffect().Get());
        } else {
            // This covers the invisible sprites as well: at no opacity even an opaque texture
            // keeps the ordinary sprite effect.
            EXPECT_EQ(items[i].effect.Get(), Queue().GetSpriteEffect().Get());
        }
    }
    ASSERT_EQ(worlds.size(), expectedDepths.size()) << "every visible sprite drawn once, the invisible ones not";
    for (size_t i = 0; i < worlds.size(); ++i) EXPECT_EQ(worlds[i][14], expectedDepths[i]) << "draw " << i;
}

// Adds items whose effects alternate and reads from the recorded calls how often the drawing
// switches between them.
TEST_F(RenderQueueTest, OpaqueItemsDrawGroupedByEffect)
{
    const Renderer::EffectPtr effects[2] = {Renderer::CreateColorEffect(), Renderer::CreateUnfilteredTextEffect()};
    // Each effect has a mesh of its own, so the vertex array bound at a draw tells which effect
    // the item had. Both meshes stay alive here, so their addresses differ.
    const Engine::MeshPtr meshes[2] = {MakeMesh(false), MakeMesh(false)};
    for (int i = 0; i < 6; ++i) {
        RenderItem item;
        item.effect = effects[i % 2];
        item.mesh = meshes[i % 2];
        item.partIndex = 0;
        Queue().AddRenderItem(item);
    }
    ASSERT_EQ(Queue().GetOpaqueItems().size(), 6u);
    Queue().Render();
    std::vector<const void*> drawn;
    const void* bound = nullptr;
    for (const auto& call : renderer->GetCalls()) {
        // Calls that unbind with null are passed over, and the last array is remembered across
        // draws, so a queue that binds a shared mesh once for several draws is still read
        // correctly.
        if (call.name == "SetVertexArray" && call.pointer) bound = call.pointer;
        if (call.name == "DrawRange") drawn.push_back(bound);
    }
    ASSERT_EQ(drawn.size(), 6u);
    int runs = 1;
    // Counts stretches of draws with the same array: AAABBB gives 2, while the order of arrival,
    // ABABAB, would give 6. Which effect comes first is left open.
    for (size_t i = 1; i < drawn.size(); ++i) runs += drawn[i] != drawn[i - 1] ? 1 : 0;
    EXPECT_EQ(runs, 2);
}

// Plays one frame of two viewports, with an add, a render and a clear for each. The depths, 7 for
// the HUD quad and 1 for the scene's, tell the draws apart.
TEST_F(RenderQueueTest, HUDItemIsDroppedAtTheFirstOfTwoViewportsAndDrawnAfterTheSecondsScene)
{
    graph->SetViewportCount(2);
    RenderItem hud;
    hud.quad = true;
    hud.partIndex = 0;
    hud.hudObject = true;
    hud.world = Math::Matrix4::Translation(0.0f, 0.0f, 7.0f);
    RenderItem scene;
    scene.quad = true;
    scene.partIndex = 0;
    scene.world = Math::Matrix4::Translation(0.0f, 0.0f, 1.0f);

    graph->SetCurrentViewport(0);
    RenderItem first = hud;
    Queue().AddRenderItem(first);
    RenderItem firstScene = scene;
    Queue().AddRenderItem(firstScene);
    Queue().Render();
    Queue().Clear();
    // The one draw is the scene's quad, as the HUD quad was dropped when it was added.
    EXPECT_EQ(WorldsOfDraws().size(), 1u);

    renderer->ClearCalls();
    graph->SetCurrentViewport(1);
    // Added ahead of the scene's quad, yet expected to be drawn after it.
    Queue().AddRenderItem(hud);
    Queue().AddRenderItem(scene);
    Queue().Render();
    const std::vector<Math::Matrix4> worlds = WorldsOfDraws();
    ASSERT_EQ(worlds.size(), 2u);
    EXPECT_EQ(worlds[0][14], 1.0f);
    EXPECT_EQ(worlds[1][14], 7.0f);
    Queue().Clear();
    EXPECT_TRUE(Queue().GetHUDItems().empty());
}

// Rebuilds the window position of the unit quad's corners from the matrices recorded before its
// draw. The window is 1280 by 720 with its centre at (640, 360), so a size of 100 by 50 must span
// 590 to 690 across and 335 to 385 upwards.
TEST_F(RenderQueueTest, HUDQuadScaled100By50CoversThatManyPixelsAroundTheWindowCentre)
{
    RenderItem item;
    item.quad = true;
    item.partIndex = 0;
    item.hudObject = true;
    item.world = Math::Matrix4::Scale(100.0f, 50.0f, 1.0f);
    Queue().AddRenderItem(item);
    Queue().Render();
    const int draw = FindCall("DrawRange");
    ASSERT_GE(draw, 0);
    Math::Matrix4 projection, view;
    // Keeps the last projection and view set before the draw, the ones in force for it. Reading on
    // past the draw would pick up the matrices that Render puts back afterwards.
    for (int i = 0; i < draw; ++i) {
        const auto& call = renderer->GetCalls()[static_cast<size_t>(i)];
        if (call.name == "SetProjectionMatrix") projection = call.matrix;
        if (call.name == "SetViewMatrix") view = call.matrix;
    }
    const Math::Matrix4 total = projection * view * item.world;
    // Divides by w and maps -1..1 onto the window: a clip x of 0.078125 becomes 0.5390625 of 1280,
    // which is pixel 690.
    auto toPixels = [&](float x, float y) {
        const Math::Vector4D clip = total * Math::Vector4D(x, y, 0.0f, 1.0f);
        return Math::Vector2D((clip.x / clip.w * 0.5f + 0.5f) * 1280.0f, (clip.y / clip.w * 0.5f + 0.5f) * 720.0f);
    };
    const Math::Vector2D low = toPixels(-0.5f, -0.5f);
    const Math::Vector2D high = toPixels(0.5f, 0.5f);
    EXPECT_NEAR(low.x, 590.0f, 0.05f);
    EXPECT_NEAR(high.x, 690.0f, 0.05f);
    EXPECT_NEAR(low.y, 335.0f, 0.05f);
    EXPECT_NEAR(high.y, 385.0f, 0.05f);
}

// Sets up distinctive state, sends items through several drawing paths in one Render and compares
// the state afterwards. A Render that put back identity matrices or the whole window, instead of
// what it found, would fail.
TEST_F(RenderQueueTest, RenderLeavesMatricesViewportScissorAndStatesAsTheyWere)
{
    const Math::Matrix4 view = Math::Matrix4::Translation(1.0f, 2.0f, -3.0f);
    const Math::Matrix4 projection = Math::Matrix4::Perspective(60.0f, 1.5f, 2.0f, 500.0f);
    renderer->SetViewMatrix(view);
    renderer->SetProjectionMatrix(projection);
    renderer->SetViewport(Renderer::ViewportRect{10, 20, 300, 200, 0.0f, 1.0f});
    Renderer::ScissorState scissor;
    scissor.x = 10;
    scissor.y = 20;
    scissor.width = 300;
    scissor.height = 200;
    scissor.enabled = true;
    renderer->SetScissorState(scissor);
    Renderer::AlphaBlendingState blending;
    // Off before the Render, although the sprites and the line in it are drawn with blending, so
    // the queue has to switch it and then switch it back.
    blending.enabled = false;
    blending.source = 1;
    renderer->SetAlphaBlendingState(blending);

    RenderItem sprite;
    sprite.quad = true;
    sprite.partIndex = 0;
    Queue().AddRenderItem(sprite);
    RenderItem hud = sprite;
    hud.hudObject = true;
    Queue().AddRenderItem(hud);
    Engine::TextRenderContext background;
    // Needed for the quad to be drawn: the queue does not keep a screen quad without a texture.
    background.texture = SceneTest::MakeTexture(4, 4);
    Queue().AddScreenQuad(background);
    RenderItem line;
    line.vertexArray = points;
    line.vertexCount = 2;
    line.primitiveType = Renderer::kLines;
    // The fourth kind of draw: after a sprite, a HUD sprite and a screen quad, this one reads a
    // bare vertex array and has no mesh.
    Queue().AddRenderItem(line);
    Queue().Render();

    EXPECT_EQ(renderer->GetViewMatrix(), view);
    EXPECT_EQ(renderer->GetProjectionMatrix(), projection);
    const Renderer::ViewportRect v = renderer->GetViewport();
    EXPECT_EQ(v.x, 10);
    EXPECT_EQ(v.width, 300);
    Renderer::ScissorState after;
    renderer->GetScissorState(after);
    EXPECT_TRUE(after.enabled);
    EXPECT_EQ(after.height, 200);
    Renderer::AlphaBlendingState blendingAfter;
    renderer->GetAlphaBlendingState(blendingAfter);
    EXPECT_FALSE(blendingAfter.enabled);
    EXPECT_EQ(blendingAfter.source, 1);
    // Unit 0 must end up empty, although the background's texture was bound to it during the
    // Render.
    EXPECT_EQ(renderer->GetTexture(0).Get(), nullptr);
    // One draw per item added. Without this count the checks above would also pass if Render drew
    // nothing.
    EXPECT_EQ(renderer->GetDrawCount(), 4);
}

// Draws two screen quads with one texture between them, then with two, and compares the number of
// binds with the number of draws.
TEST_F(RenderQueueTest, ScreenQuadsSharingAPictureBindAndSaveStatesOnce)
{
    struct Case {
        bool samePicture;
        int binds;
    };
    for (const Case c : {Case{true, 1}, Case{false, 2}}) {
        SCOPED_TRACE(c.samePicture);
        renderer->ClearCalls();
        const Renderer::TexturePtr first = SceneTest::MakeTexture(8, 8);
        // A second texture of the same size is still another object, and that is enough to need a
        // bind of its own.
        const Renderer::TexturePtr second = c.samePicture ? first : SceneTest::MakeTexture(8, 8);
        Engine::TextRenderContext a, b;
        a.texture = first;
        b.texture = second;
        Engine::TextRenderContext untextured;
        Queue().AddScreenQuad(a);
        Queue().AddScreenQuad(b);
        Queue().AddScreenQuad(untextured);
        // The quad without a texture was refused when it was added, so two of the three remain.
        ASSERT_EQ(Queue().GetScreenQuads().size(), 2u);
        Queue().Render();
        int binds = 0;
        // Counts calls that bind a texture and leaves out those that unbind with null.
        for (const auto& call : renderer->GetCalls()) binds += call.name == "SetTexture" && call.object ? 1 : 0;
        EXPECT_EQ(binds, c.binds);
        // One apply of the pass and one restore of the technique, whatever the pictures.
        EXPECT_EQ(renderer->CountCalls("SetTextureUnit0State"), 2);
        // Two draws in both cases: sharing a picture saves binds and does not merge the quads.
        EXPECT_EQ(renderer->CountCalls("DrawRange"), 2);
        Queue().Clear();
    }
}

TEST_F(RenderQueueTest, LineItemsDrawWithTheLineEffectInTheirOwnColour)
{
    RenderItem line;
    line.vertexArray = points;
    line.vertexCount = 2;
    line.primitiveType = Renderer::kLines;
    line.color = Math::Color(1.0f, 0.0f, 0.0f, 0.5f);
    Queue().AddRenderItem(line);
    Queue().Render();
    // A line item has no indices, so it is recorded as Draw and not as the DrawRange that meshes
    // and quads give.
    const int draw = FindCall("Draw");
    ASSERT_GE(draw, 0);
    EXPECT_EQ(renderer->GetCalls()[static_cast<size_t>(draw)].args[0], 2.0);
    const Renderer::RecordedCall* color = nullptr;
    for (int i = 0; i < draw; ++i) {
        // Later calls overwrite earlier ones, which leaves the colour in force at the draw. The
        // pointer into the recorded calls stays good because nothing is recorded after it is
        // taken.
        if (renderer->GetCalls()[static_cast<size_t>(i)].name == "SetColor") color = &renderer->GetCalls()[static_cast<size_t>(i)];
    }
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->color, line.color);
    // The line effect's blending state was applied for the draw.
    EXPECT_GE(FindCall("SetAlphaBlendingState"), 0);
    // Merely finding the call would not do, as the state is also put back after the draw; the
    // first one has to come before it.
    EXPECT_LT(FindCall("SetAlphaBlendingState"), draw);
}

// Every field of a screen quad, in a comparison that names the field.
void ExpectSameQuad(const Engine::TextRenderContext& held, const Engine::TextRenderContext& expected)
{
    // Effect and texture are compared by address: a copy shares them with the quad it came from.
    EXPECT_EQ(held.effect.Get(), expected.effect.Get());
    EXPECT_EQ(held.texture.Get(), expected.texture.Get());
    EXPECT_EQ(held.transformation, expected.transformation);
    EXPECT_EQ(held.textureTransformation, expected.textureTransformation);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(held.corners[i], expected.corners[i]) << "corner " << i;
        EXPECT_EQ(held.texCoords[i], expected.texCoords[i]) << "texture corner " << i;
    }
    EXPECT_EQ(held.color, expected.color);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(held.indices[i], expected.indices[i]) << "index " << i;
    EXPECT_EQ(held.depth, expected.depth);
    EXPECT_EQ(held.flag, expected.flag);
    EXPECT_EQ(held.primitiveType, expected.primitiveType);
}

// The queue keeps copies of the quads it is handed: a copy, made or assigned, holds every field, and
// a quad reset holds a new one's.
TEST_F(RenderQueueTest, AScreenQuadsCopyHoldsEveryFieldAndAResetOneANewOnes)
{
    // Fills the quad with values that differ from field to field, then compares it with a
    // constructed copy, an assigned copy and, after a reset, a new quad.
    Engine::TextRenderContext quad;
    quad.effect = Renderer::CreateScreenQuadEffect();
    quad.texture = SceneTest::MakeTexture(4, 4);
    quad.transformation = Math::Matrix4::Translation(2.0f, 3.0f, 4.0f);
    quad.textureTransformation = Math::Matrix4::Scale(5.0f, 6.0f, 7.0f);
    for (int i = 0; i < 4; ++i) {
        // Makes the corners differ from one another: corner 2 is (12, 22, 32) with texture corner
        // (42, 52), so a copy that mixed up corners or repeated one would be caught.
        const float k = static_cast<float>(i);
        quad.corners[i] = Math::Vector3D(10.0f + k, 20.0f + k, 30.0f + k);
        quad.texCoords[i] = Math::Vector2D(40.0f + k, 50.0f + k);
    }
    quad.color = Math::Color(0.125f, 0.25f, 0.375f, 0.5f);
    for (int i = 0; i < 6; ++i) quad.indices[i] = static_cast<uint16_t>(60 + i);
    quad.depth = 70.0f;
    quad.flag = false;
    quad.primitiveType = 5;
    const Engine::TextRenderContext made(quad);
    ExpectSameQuad(made, quad);
    Engine::TextRenderContext assigned;
    assigned = quad;
    ExpectSameQuad(assigned, quad);
    quad.Reset();
    // Compared with a newly built quad and not with written-out values, so the test follows the
    // defaults if they change.
    ExpectSameQuad(quad, Engine::TextRenderContext());
}

// Screen objects have a list and a render call of their own, and that call empties the list, so an
// object meant for the next frame has to be added again.
TEST_F(RenderQueueTest, ScreenObjectsDrawOnceAndMustBeAddedAgain)
{
    Core::SmartPointer<Engine::TextRenderContext> drawable(LUD_NEW Engine::TextRenderContext());
    drawable->effect = Renderer::CreateScreenQuadEffect();
    drawable->texture = SceneTest::MakeTexture(2, 2);
    // Has neither effect nor texture, so it is not drawable and the queue turns it away when it is
    // added.
    Core::SmartPointer<Engine::TextRenderContext> bare(LUD_NEW Engine::TextRenderContext());
    Queue().AddScreenObject(drawable);
    Queue().AddScreenObject(bare);
    ASSERT_EQ(Queue().GetScreenObjects().size(), 1u);
    const Math::Matrix4 view = renderer->GetViewMatrix();
    Queue().RenderScreenObjects();
    EXPECT_TRUE(Queue().GetScreenObjects().empty());
    EXPECT_EQ(renderer->CountCalls("DrawRange"), 1);
    EXPECT_EQ(renderer->GetViewMatrix(), view);
    // The local pointer keeps the object alive after the queue's list has been emptied. The reset
    // takes away the effect and texture set above, so it could not be drawn again without new
    // ones.
    drawable->Reset();
    EXPECT_FALSE(drawable->IsDrawable());
}

} // namespace
