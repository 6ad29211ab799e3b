// Groups, transformation groups, the scene graph's frame, cameras, viewports, particle systems,
// circles and lines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "scene/Engine_Camera.h"
#include "scene/Engine_Circle.h"
#include "scene/Engine_Group.h"
#include "scene/Engine_ParticleSystem.h"
#include "scene/Engine_Sprite.h"
#include "scene/Engine_Text.h"
#include "scene/Engine_Viewport.h"
#include "scene/Renderer_RenderQueue.h"
#include "scene/tests/Scene_TestSupport.h"

namespace {

using Engine::Group;
using Engine::Node;
using Engine::NodePtr;
using Engine::TransformationGroup;

// The group comes back without a parent, so its matrix counts for nothing else until a test adds
// it to a group or to the graph. Elements 12 and 13 of the matrix hold x and y.
Core::SmartPointer<TransformationGroup> MakeGroupAt(float x, float y)
{
    Core::SmartPointer<TransformationGroup> group(LUD_NEW TransformationGroup());
    group->SetTransformation(Math::Matrix4::Translation(x, y, 0.0f));
    return group;
}

// Compares the box's extent in x and y, whichever order its corners come in. Depth is left out, so
// a wrong z would pass here.
void ExpectBox(const Math::Box& box, float minX, float maxX, float minY, float maxY)
{
    // The declarators are initialised from left to right, so highX and highY may start from the
    // low values just set. Starting at a real corner rather than at zero keeps the origin out of
    // boxes that lie away from it.
    float lowX = box.corners[0].x, highX = lowX, lowY = box.corners[0].y, highY = lowY;
    for (const auto& c : box.corners) {
        lowX = std::min(lowX, c.x);
        highX = std::max(highX, c.x);
        lowY = std::min(lowY, c.y);
        highY = std::max(highY, c.y);
    }
    EXPECT_FLOAT_EQ(lowX, minX);
    EXPECT_FLOAT_EQ(highX, maxX);
    EXPECT_FLOAT_EQ(lowY, minY);
    EXPECT_FLOAT_EQ(highY, maxY);
}

// GoogleTest builds a new fixture object for each test, so graph and renderer are not carried over
// from one test to the next. The render queue is reached through RenderQueue::Get() instead, which
// is why tests that look at its items clear it or count from its present size.
class SceneGraphTest : public SceneTest::SceneFixture {};

TEST_F(SceneGraphTest, GroupBoxesFollowTheWorldAndMergeContributingChildren)
{
    // Has no children, so its box is the default ten-unit cube carried to (100, 20): 95 to 105 in
    // x and 15 to 25 in y.
    auto lonely = MakeGroupAt(100.0f, 20.0f);
    auto parent = MakeGroupAt(100.0f, 0.0f);
    NodePtr contributing(LUD_NEW Node());
    NodePtr silent(LUD_NEW Node());
    silent->SetContributesToParent(false);
    // Large enough to be noticed: were this child merged in spite of its flag, the parent's box
    // would reach from -500 to 500 instead of ending at -5 and 105.
    silent->GetBoundingVolume().SetLocalBox(Math::Box::FromExtremes({-500, -500, -1}, {500, 500, 1}));
    parent->AddChild(contributing);
    parent->AddChild(silent);
    // A hidden child still updates and merges.
    contributing->SetVisible(false, false);
    graph->AddChild(lonely);
    graph->AddChild(parent);
    graph->UpdateScene(0.016f);
    ExpectBox(lonely->GetBoundingVolume().GetBox(), 95.0f, 105.0f, 15.0f, 25.0f);
    // The plain child's own box never moves: the ten-unit cube at the origin joins the parent's.
    ExpectBox(parent->GetBoundingVolume().GetBox(), -5.0f, 105.0f, -5.0f, 5.0f);
    EXPECT_EQ(contributing->GetWorldMatrix(), parent->GetWorldMatrix());
}

TEST_F(SceneGraphTest, ChildListOperations)
{
    Core::SmartPointer<Group> first(LUD_NEW Group());
    Core::SmartPointer<Group> second(LUD_NEW Group());
    NodePtr child(LUD_NEW Node());
    child->SetName("child");
    // Three calls, one with a child already added and one with a null pointer, leave a count of 2,
    // and the single RemoveChild below takes it down to 1.
    first->AddChild(child);
    first->AddChild(child);
    first->AddChild(NodePtr());
    EXPECT_EQ(first->GetChildCount(), 2);
    first->RemoveChild(child);
    EXPECT_EQ(first->GetChildCount(), 1);
    // Adding the child to a second group makes that group its parent and leaves the first group's
    // count as it was.
    second->AddChild(child);
    EXPECT_EQ(child->GetParent(), second.Get());
    EXPECT_EQ(first->GetChildCount(), 1);

    // Depth first, the group itself before any child.
    Core::SmartPointer<Group> root(LUD_NEW Group());
    root->SetName("root");
    Core::SmartPointer<Group> inner(LUD_NEW Group());
    NodePtr deep(LUD_NEW Node());
    // Two nodes share the name "x". The deeper one hangs in the child added first, so a
    // depth-first search meets it before the shallow one, while a search level by level would
    // return the shallow one.
    deep->SetName("x");
    inner->AddChild(deep);
    NodePtr shallow(LUD_NEW Node());
    shallow->SetName("x");
    root->AddChild(inner);
    root->AddChild(shallow);
    EXPECT_EQ(root->FindByName("x").Get(), deep.Get());
    EXPECT_EQ(root->FindByName("root").Get(), root.Get());
    EXPECT_FALSE(root->FindByName("none"));
    EXPECT_EQ(inner->FindByName("").Get(), inner.Get());

    // The second argument decides how far the flag goes: with false only the root is hidden and
    // inner stays visible, with true the flag travels down to deep, two levels below.
    root->SetVisible(false, false);
    EXPECT_TRUE(inner->GetVisible());
    root->SetVisible(false, true);
    EXPECT_FALSE(deep->GetVisible());
}

TEST_F(SceneGraphTest, TransformationGroupWorldIsParentTimesLocal)
{
    // With no parent there is nothing to multiply by, so the world transformation is the local
    // one, and no update is needed to ask for it.
    auto alone = MakeGroupAt(3.0f, 4.0f);
    Math::Matrix4 world;
    alone->GetWorldTransformation(world);
    EXPECT_EQ(world, alone->GetTransformation());

    // Two plain translations give the same product either way round: (10, 0) and (0, 5) make (10,
    // 5). This shows that both count; the order is settled by the turned tree further down.
    auto parent = MakeGroupAt(10.0f, 0.0f);
    auto child = MakeGroupAt(0.0f, 5.0f);
    parent->AddChild(child);
    graph->AddChild(parent);
    graph->UpdateScene(0.0f);
    child->GetWorldTransformation(world);
    EXPECT_FLOAT_EQ(world[12], 10.0f);
    EXPECT_FLOAT_EQ(world[13], 5.0f);
}

// A plane map as a matrix: the images of the x and y axes, then of the origin.
Math::Matrix4 Affine(float xx, float xy, float yx, float yy, float tx, float ty)
{
    // Only the six entries of the plane map are written, the others stay as a new Matrix4 has
    // them. A point (x, y) goes to (xx * x + yx * y + tx, xy * x + yy * y + ty).
    Math::Matrix4 m;
    m[0] = xx;
    m[1] = xy;
    m[4] = yx;
    m[5] = yy;
    m[12] = tx;
    m[13] = ty;
    return m;
}

// A parent turned by atan(4/3) and scaled by 10 along x and 5 along y, and a child turned by a quarter
// and scaled by 1/2 and 2. Their entries, and those of the products either way round, are small
// integers and halves, exact in floats; the product taken the wrong way round differs everywhere.
const Math::Matrix4 kParentLocal = Affine(6, 8, -4, 3, 100, 50);
// The product below, column by column: the x axis goes to 0.5 * (-4, 3) = (-2, 1.5), the y axis to
// -2 * (6, 8) = (-12, -16), and the origin to 3 * (6, 8) - (-4, 3) + (100, 50) = (122, 71).
const Math::Matrix4 kChildLocal = Affine(0, 0.5f, -2, 0, 3, -1);
// kParentLocal x kChildLocal.
const Math::Matrix4 kChildWorld = Affine(-2, 1.5f, -12, -16, 122, 71);

// The tree a game object's leaves hang in: the graph, a turned and scaled layer, a plain group and a
// turned and scaled object node.
struct TurnedTree {
    // Only the layer is handed to the graph; the other two are reached through it. A test that
    // builds several trees on one graph has to remove the layer again, because the end of this
    // struct does not take it out.
    explicit TurnedTree(Engine::SceneGraph& graph)
    {
        layer->SetTransformation(kParentLocal);
        object->SetTransformation(kChildLocal);
        graph.AddChild(layer);
        layer->AddChild(group);
        group->AddChild(object);
    }
    // Member initialisers run before the constructor's body, so the three nodes exist by the time
    // the body links them, although they are declared after it.
    Core::SmartPointer<TransformationGroup> layer{LUD_NEW TransformationGroup()};
    Core::SmartPointer<Group> group{LUD_NEW Group()};
    Core::SmartPointer<TransformationGroup> object{LUD_NEW TransformationGroup()};
};

TEST_F(SceneGraphTest, UpdateBuildsEachWorldAsTheParentsWorldTimesTheLocalTransformation)
{
    TurnedTree tree(*graph);
    NodePtr leaf(LUD_NEW Node());
    Core::SmartPointer<Engine::Lines> lines(LUD_NEW Engine::Lines());
    Core::SmartPointer<Engine::Camera> camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 1000.0f));
    // Kept out of the object's box, which then is its own ten-unit cube through its world.
    leaf->SetContributesToParent(false);
    camera->SetContributesToParent(false);
    // A braced list in a range-for needs a single element type, hence the conversions to NodePtr.
    // The Lines has no segments, and the box expected below shows that it adds nothing to the
    // object's.
    for (const NodePtr& node : {leaf, NodePtr(lines.Get()), NodePtr(camera.Get())}) tree.object->AddChild(node);
    graph->UpdateScene(0.02f);

    // The plain group has no matrix of its own, so it passes the layer's world on unchanged and
    // the object multiplies its own onto that.
    EXPECT_EQ(tree.layer->GetWorldMatrix(), kParentLocal);
    EXPECT_EQ(tree.group->GetWorldMatrix(), kParentLocal);
    EXPECT_EQ(tree.object->GetWorldMatrix(), kChildWorld);
    for (const Node* node : {leaf.Get(), static_cast<Node*>(lines.Get()), static_cast<Node*>(camera.Get())})
        EXPECT_EQ(node->GetWorldMatrix(), kChildWorld);
    // The getter computes what the update built.
    Math::Matrix4 world;
    tree.object->GetWorldTransformation(world);
    EXPECT_EQ(world, kChildWorld);
    // The corners (+-5, +-5) go to x = 122 -+ 10 -+ 60 and y = 71 +- 7.5 -+ 80.
    ExpectBox(tree.object->GetBoundingVolume().GetBox(), 52.0f, 192.0f, -16.5f, 158.5f);

    // A camera on the object looks from its place: the view undoes the object's world.
    EXPECT_EQ(camera->GetPosition(), Math::Vector3D(122.0f, 71.0f, 0.0f));
    camera->SetUp(*renderer, 1280, 720);
    // If the view is the inverse of the object's world, scale and turn included, the product is
    // the identity. The inverse of these entries is not exact in floats, so the comparison allows
    // a small error where the worlds above are compared exactly.
    const Math::Matrix4 undone = renderer->GetViewMatrix() * kChildWorld;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(undone[i], Math::Matrix4::Identity()[i], 1e-5f) << i;
    camera->Restore(*renderer);
}

// UpdateWorld leaves every node's world transformation as an update builds it, down the whole tree,
// and nothing else an update does: no callback runs, no sprite animates, no box moves into the
// world. A drawable leaf keeps none of its own, as in an update.
TEST_F(SceneGraphTest, UpdateWorldBuildsTheWorldsAnUpdateBuildsAndNothingElse)
{
    TurnedTree tree(*graph);
    NodePtr leaf(LUD_NEW Node());
    Core::SmartPointer<Engine::Lines> lines(LUD_NEW Engine::Lines());
    Core::SmartPointer<Engine::Camera> camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 1000.0f));
    // One update is enough to move this animation from frame 0 to frame 1, as the end of the test
    // shows. An index still at 0 after UpdateWorld therefore means that the sprite was not
    // animated.
    const Core::SmartPointer<Engine::SpriteAnimation> animation(LUD_NEW Engine::SpriteAnimation(
        SceneTest::MakeTexture(64, 64), 32, 16,
        std::vector<Engine::SpriteAnimation::Frame>{{0, 0, 0.0f}, {1, 0, 0.0f}}));
    Core::SmartPointer<Engine::Sprite> sprite(LUD_NEW Engine::Sprite({animation}));
    sprite->SetPlaying(true);
    // The callbacks capture nothing, so the counter they raise has to be static. It then outlives
    // the test body, and the assignment resets it should the test run again in the same process.
    static int callbacks = 0;
    callbacks = 0;
    for (const NodePtr& node : {leaf, NodePtr(camera.Get()), NodePtr(sprite.Get())})
        node->SetUpdateCallback([](Node*, float) { ++callbacks; });
    for (const NodePtr& node : {leaf, NodePtr(lines.Get()), NodePtr(camera.Get()), NodePtr(sprite.Get())})
        tree.object->AddChild(node);
    // A copy taken before UpdateWorld, to be compared corner by corner afterwards. A reference
    // would follow the volume and compare it with itself.
    const Math::Box box = tree.object->GetBoundingVolume().GetBox();

    graph->UpdateWorld();
    EXPECT_EQ(tree.layer->GetWorldMatrix(), kParentLocal);
    EXPECT_EQ(tree.group->GetWorldMatrix(), kParentLocal);
    EXPECT_EQ(tree.object->GetWorldMatrix(), kChildWorld);
    for (const Node* node : {leaf.Get(), static_cast<Node*>(lines.Get()), static_cast<Node*>(camera.Get())})
        EXPECT_EQ(node->GetWorldMatrix(), kChildWorld);
    // The sprite hangs in the same object as the others but keeps the identity, both here and
    // after the full update below.
    EXPECT_EQ(sprite->GetWorldMatrix(), Math::Matrix4::Identity());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(tree.object->GetBoundingVolume().GetBox().corners[i], box.corners[i]) << i;

    // An update afterwards builds the same worlds.
    graph->UpdateScene(0.02f);
    EXPECT_EQ(tree.object->GetWorldMatrix(), kChildWorld);
    EXPECT_EQ(camera->GetWorldMatrix(), kChildWorld);
    EXPECT_EQ(sprite->GetWorldMatrix(), Math::Matrix4::Identity());
    // One call for each node that was given a callback: leaf, camera and sprite. The Lines has
    // none. Since the count was 0 before the update, UpdateWorld added nothing to it.
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
}

// What each drawable leaf on the turned object hands the renderer is the object's world as its update
// built it (a sprite's scaled to its frame, mirrored by its flips), whatever kind the leaf is.
TEST_F(SceneGraphTest, LeavesAreDrawnWithTheWorldTheUpdateBuilt)
{
    auto cameraNode = MakeGroupAt(0.0f, 0.0f);
    // MakeGroupAt puts a group at z = 0, so the matrix is set again to move the camera back by
    // 900. That places it almost opposite the object at (122, 71) and well inside its range of 1
    // to 2000.
    cameraNode->SetTransformation(Math::Matrix4::Translation(120.0f, 70.0f, 900.0f));
    Core::SmartPointer<Engine::Camera> camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 2000.0f));
    cameraNode->AddChild(camera);
    graph->AddChild(cameraNode);
    Core::SmartPointer<Engine::Viewport> viewport(LUD_NEW Engine::Viewport(0, 0, 1280, 720, 0));

    const Core::SmartPointer<Engine::SpriteAnimation> animation(LUD_NEW Engine::SpriteAnimation(
        SceneTest::MakeTexture(64, 64), 32, 16, std::vector<Engine::SpriteAnimation::Frame>{{0, 0, 0.1f}}));
    Engine::BitmapFont::Metrics metrics;
    metrics.values[Engine::BitmapFont::kCellSize] = 16;
    // Each glyph gets the same advance, so the letters of the text case have a width whichever
    // glyphs they use.
    for (Engine::Glyph& glyph : metrics.glyphs) glyph.advance = 10;
    const Engine::BitmapFontPtr font(LUD_NEW Engine::BitmapFont("turned", SceneTest::MakeTexture(160, 160), metrics));

    // Holds a function instead of a finished node, so each leaf is made inside the loop, when its
    // own tree is there to take it.
    struct Case {
        const char* name;
        std::function<NodePtr()> make;
        Math::Matrix4 drawn;
    };
    // A sprite's unit axes are stretched to its 32 by 16 frame: 32 * (-2, 1.5) = (-64, 48) and 16
    // * (-12, -16) = (-192, -256). The horizontal flip changes the sign of the x axis alone,
    // giving (64, -48). The other kinds keep their sizes in their vertices, so they are drawn with
    // the object's world itself.
    const Case cases[] = {
        {"sprite", [&] { return NodePtr(LUD_NEW Engine::Sprite({animation})); }, Affine(-64, 48, -192, -256, 122, 71)},
        {"mirrored sprite",
         [&] {
             Core::SmartPointer<Engine::Sprite> sprite(LUD_NEW Engine::Sprite({animation}));
             sprite->SetFlipHorizontal(true);
             return NodePtr(sprite.Get());
         },
         Affine(64, -48, -192, -256, 122, 71)},
        {"text",
         [&] {
             Core::SmartPointer<Engine::Text> text(LUD_NEW Engine::Text("AB", false));
             text->SetFont(font);
             return NodePtr(text.Get());
         },
         kChildWorld},
        {"particles",
         [] {
             Core::SmartPointer<Engine::ParticleSystem> particles(
                 LUD_NEW Engine::ParticleSystem(SceneTest::MakeTexture(8, 8), 1));
             particles->GetParticle(0) = {1, 2, 0, 1, 1, 0, 1, 1, 1, 1};
             return NodePtr(particles.Get());
         },
         kChildWorld},
        {"lines",
         [] {
             Core::SmartPointer<Engine::Lines> lines(LUD_NEW Engine::Lines());
             lines->AddLine({0, 0, 0}, {1, 1, 0});
             return NodePtr(lines.Get());
         },
         kChildWorld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnedTree tree(*graph);
        tree.object->AddChild(c.make());
        graph->UpdateScene(0.02f);
        // Drops the calls recorded so far, so that the single draw expected below can only come
        // from this render.
        renderer->ClearCalls();
        graph->Render(camera, viewport);
        const std::vector<Math::Matrix4> worlds = WorldsOfDraws();
        ASSERT_EQ(worlds.size(), 1u);
        EXPECT_EQ(worlds[0], c.drawn);
        // The graph would otherwise keep this layer after tree goes out of scope, and the next
        // case would see two draws instead of one.
        graph->RemoveChild(tree.layer);
    }
}

TEST_F(SceneGraphTest, SavedTreeLoadsWithItsNamesFlagsAndMatrices)
{
    auto group = MakeGroupAt(7.0f, 8.0f);
    group->SetName("layer");
    NodePtr child(LUD_NEW Node());
    child->SetName("leaf");
    child->SetHUDObject(true);
    // Differs from the default cube on purpose of the check at the end: a box of -1 to 1 after
    // loading would mean that the volume had been stored.
    child->GetBoundingVolume().SetLocalBox(Math::Box::FromExtremes({-1, -1, -1}, {1, 1, 1}));
    group->AddChild(child);
    Core::MemoryFile out;
    out.WriteObject(group.Get());

    Core::MemoryFile in(out.GetData(), out.GetSize());
    // The cast gives null for an object of another class, which the assertion below catches before
    // anything is read through the pointer.
    Core::SmartPointer<TransformationGroup> loaded(dynamic_cast<TransformationGroup*>(in.ReadObject()));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(loaded->GetName(), Core::String("layer"));
    EXPECT_EQ(loaded->GetTransformation(), group->GetTransformation());
    ASSERT_EQ(loaded->GetChildCount(), 1);
    const NodePtr& leaf = loaded->GetChildren()[0];
    EXPECT_EQ(leaf->GetName(), Core::String("leaf"));
    EXPECT_TRUE(leaf->IsHUDObject());
    EXPECT_EQ(leaf->GetParent(), loaded.Get());
    // The bounding volume is not stored: the ten-unit cube comes back.
    ExpectBox(leaf->GetBoundingVolume().GetBox(), -5.0f, 5.0f, -5.0f, 5.0f);

    // A stream cut anywhere loads without crashing and reports the failure.
    for (int32_t size = 0; size < out.GetSize(); size += 7) {
        Core::MemoryFile cut(out.GetData(), size);
        Core::SmartPointer<Core::Object> object(cut.ReadObject());
        // A cut stream may report failure or hand back no object. What must not happen is an
        // object from a stream that claims to have read it whole.
        EXPECT_TRUE(cut.Failed() || !object) << size;
    }
}

using CoreTesting::StoredForm;

// A transformation group's form refused anywhere, in its node's part, its children or its matrices,
// or for a child that is no node, leaves the group it was read into as it was: one that differs from
// the stored one in every field, its node's part included.
TEST_F(SceneGraphTest, ARefusedStoredGroupLeavesTheGroupAsItWas)
{
    auto source = SceneTest::SeededTransformationGroup(1);
    const std::vector<uint8_t> form = StoredForm(*source);
    std::vector<std::vector<uint8_t>> refused;
    // Takes each proper prefix, from no bytes up to one byte short of the whole. The complete form
    // is left out, since it has to load.
    for (size_t size = 0; size < form.size(); ++size) refused.emplace_back(form.begin(), form.begin() + size);
    // The same form with an animation for its child.
    Core::MemoryFile otherClass;
    // The qualified call writes the node's part alone, so that the child count, the child and the
    // three matrices can be written by hand after it. The rest of the form is complete, which
    // leaves the child's class as the reason for refusing it.
    source->Node::Save(otherClass);
    otherClass.WriteValue<int32_t>(1);
    const Core::SmartPointer<Engine::SpriteAnimation> animation(LUD_NEW Engine::SpriteAnimation());
    otherClass.WriteObject(animation.Get());
    for (int i = 0; i < 3; ++i) Math::WriteMatrix4(otherClass, Math::Matrix4::Identity());
    refused.emplace_back(otherClass.GetData(), otherClass.GetData() + otherClass.GetSize());

    const auto target = SceneTest::SeededTransformationGroup(2);
    const std::vector<uint8_t> before = StoredForm(*target);
    // If the two forms were equal, a load that overwrote some fields before failing would leave
    // the same bytes and go unnoticed.
    ASSERT_NE(form, before);
    // One target goes through the whole list, so a change left by one refusal would spoil the
    // cases after it. That is why the last two checks are assertions that end the test.
    for (const std::vector<uint8_t>& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        target->Load(in);
        EXPECT_TRUE(in.Failed());
        ASSERT_EQ(target->GetChildCount(), 2);
        ASSERT_EQ(StoredForm(*target), before);
    }
    // The target that refused the broken forms still takes the whole one. Its two children are
    // replaced rather than added to: the count becomes 1, not 3.
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    target->Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(target->GetName(), Core::String("transformation group 1"));
    EXPECT_EQ(target->GetChildCount(), 1);
    EXPECT_EQ(target->GetTransformation(), source->GetTransformation());
}

// A stored group that names itself among its children would own itself: the stream fails.
TEST_F(SceneGraphTest, AStoredGroupThatIsItsOwnChildIsRefused)
{
    Core::SmartPointer<Group> group(LUD_NEW Group());
    Core::MemoryFile out;
    // The group's form as the stream holds it under the first id, with one child: the object of that
    // id, which the reader takes for the group it is reading.
    out.WriteValue<uint8_t>(1);
    Core::WriteString(out, Core::String(group->GetClassName()));
    out.WriteValue<int32_t>(1);
    // Written with the qualified call so that it stops after the node's part; the child count and
    // the child follow by hand.
    group->Node::Save(out);
    out.WriteValue<int32_t>(1);
    out.WriteObject(group.Get());
    Core::MemoryFile wrong(out.GetData(), out.GetSize());
    Core::SmartPointer<Core::Object> read(wrong.ReadObject());
    EXPECT_TRUE(wrong.Failed());

    // The same form with a child of its own is taken.
    Core::MemoryFile right;
    // The counterpart to the case above: a group with an ordinary child loads, so the refusal does
    // not come from having a child at all.
    Core::SmartPointer<Group> parent(LUD_NEW Group());
    parent->AddChild(NodePtr(LUD_NEW Node()));
    right.WriteObject(parent.Get());
    Core::MemoryFile in(right.GetData(), right.GetSize());
    Core::SmartPointer<Core::Object> taken(in.ReadObject());
    EXPECT_FALSE(in.Failed());
    EXPECT_TRUE(taken);
}

TEST_F(SceneGraphTest, CameraSetsTheViewFromItsParentAndRestoresTheRenderer)
{
    auto node = MakeGroupAt(30.0f, -20.0f);
    Core::SmartPointer<Engine::Camera> camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 1000.0f));
    node->AddChild(camera);
    graph->AddChild(node);
    graph->UpdateScene(0.0f);
    // A view unlike the default one, so that Restore can only pass by bringing back what was set
    // before SetUp, not by resetting to the identity.
    const Math::Matrix4 view = Math::Matrix4::Translation(1.0f, 1.0f, 1.0f);
    renderer->SetViewMatrix(view);
    camera->SetUp(*renderer, 1280, 720);
    // The view moves the world against the camera: a camera at (30, -20) gives a translation of
    // (-30, 20).
    EXPECT_FLOAT_EQ(renderer->GetViewMatrix()[12], -30.0f);
    EXPECT_FLOAT_EQ(renderer->GetViewMatrix()[13], 20.0f);
    EXPECT_EQ(renderer->GetProjectionMatrix(), Math::Matrix4::Perspective(45.0f, 1280.0f / 720.0f, 1.0f, 1000.0f));
    const Math::Vector3D position = camera->GetPosition();
    EXPECT_FLOAT_EQ(position.x, 30.0f);
    camera->Restore(*renderer);
    EXPECT_EQ(renderer->GetViewMatrix(), view);
    // No projection was set before SetUp, so restoring brings back the one the renderer started
    // with.
    EXPECT_EQ(renderer->GetProjectionMatrix(), Math::Matrix4());
}

TEST_F(SceneGraphTest, ViewportAppliesClipsAndRestores)
{
    Renderer::ScissorState before;
    // The state to come back is disabled but has an unusual width of 99. Finding both again shows
    // that the whole state is restored and not just the flag.
    before.enabled = false;
    before.width = 99;
    renderer->SetScissorState(before);
    Engine::Viewport viewport(100, 50, 400, 300, 0);
    viewport.SetClearColor(Math::Color(0.1f, 0.2f, 0.3f, 1.0f));
    viewport.Apply(*renderer);
    Renderer::ScissorState inside;
    renderer->GetScissorState(inside);
    EXPECT_TRUE(inside.enabled);
    EXPECT_EQ(inside.x, 100);
    EXPECT_EQ(inside.height, 300);
    EXPECT_EQ(renderer->GetViewport().width, 400);
    viewport.Clear(*renderer);
    ASSERT_NE(renderer->FindLast("ClearBuffers"), nullptr);
    EXPECT_EQ(renderer->FindLast("ClearBuffers")->color, viewport.GetClearColor());
    viewport.Restore(*renderer);
    Renderer::ScissorState after;
    renderer->GetScissorState(after);
    EXPECT_FALSE(after.enabled);
    EXPECT_EQ(after.width, 99);
    EXPECT_EQ(renderer->GetViewport().width, 1280);

    auto& queue = *Renderer::RenderQueue::Get();
    // Without a background texture nothing is queued, so the single quad counted below belongs to
    // the second call.
    viewport.DrawBackground();
    EXPECT_TRUE(queue.GetScreenQuads().empty());
    viewport.SetBackgroundTexture(SceneTest::MakeTexture(16, 16));
    viewport.DrawBackground();
    ASSERT_EQ(queue.GetScreenQuads().size(), 1u);
    // Refers into the queue's own list, so the queue may be cleared only after the last check on
    // it.
    const Engine::TextRenderContext& quad = queue.GetScreenQuads()[0];
    EXPECT_EQ(quad.corners[0], Math::Vector3D(100.0f, 50.0f, 0.0f));
    // The opposite corner is the viewport's origin plus its size: 100 + 400 = 500 and 50 + 300 =
    // 350.
    EXPECT_EQ(quad.corners[2], Math::Vector3D(500.0f, 350.0f, 0.0f));
    EXPECT_EQ(quad.effect.Get(), queue.GetScreenQuadEffect().Get());
    queue.Clear();
}

TEST_F(SceneGraphTest, RenderDrawsBackgroundThenSceneThenHUDInsideTheViewport)
{
    auto cameraNode = MakeGroupAt(0.0f, 0.0f);
    cameraNode->SetTransformation(Math::Matrix4::Translation(0.0f, 0.0f, 500.0f));
    Core::SmartPointer<Engine::Camera> camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 2000.0f));
    cameraNode->AddChild(camera);
    graph->AddChild(cameraNode);
    std::vector<Engine::SpriteAnimation::Frame> frames = {{0, 0, 0.1f}};
    Core::SmartPointer<Engine::SpriteAnimation> animation(
        LUD_NEW Engine::SpriteAnimation(SceneTest::MakeTexture(64, 64), 64, 64, frames));
    // The HUD sprite is added before the scene sprite, so drawing in the order of the children
    // would put it first. The order expected below has to come from the HUD flag.
    for (bool hud : {true, false}) {
        auto node = MakeGroupAt(0.0f, 0.0f);
        Core::SmartPointer<Engine::Sprite> sprite(LUD_NEW Engine::Sprite({animation}));
        sprite->SetHUDObject(hud);
        node->AddChild(sprite);
        graph->AddChild(node);
    }
    Core::SmartPointer<Engine::Viewport> viewport(LUD_NEW Engine::Viewport(0, 0, 640, 720, 0));
    viewport->SetBackgroundTexture(SceneTest::MakeTexture(16, 16));
    graph->UpdateScene(0.016f);
    renderer->ClearCalls();
    graph->Render(camera, viewport);

    const int clear = FindCall("ClearBuffers");
    ASSERT_GE(clear, 0);
    std::vector<int> draws;
    // Each search starts one past the last hit, and a negative index means that there are no more.
    // The list holds the positions of the draws within the recorded calls.
    for (int i = FindCall("DrawRange"); i >= 0; i = FindCall("DrawRange", i + 1)) draws.push_back(i);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_LT(clear, draws[0]);
    // Background in viewport pixels, the scene sprite through the camera, the HUD sprite through
    // the fixed perspective over the whole window.
    Math::Matrix4 projection;
    std::vector<Math::Matrix4> projections;
    int drawIndex = 0;
    // Replays the recorded calls while remembering the last projection set, so each draw is paired
    // with the projection in force when it was made. The test on drawIndex ends the loop before
    // draws is read past its third entry.
    for (int i = 0; i < static_cast<int>(renderer->GetCalls().size()) && drawIndex < 3; ++i) {
        const auto& call = renderer->GetCalls()[static_cast<size_t>(i)];
        if (call.name == "SetProjectionMatrix") projection = call.matrix;
        if (i == draws[static_cast<size_t>(drawIndex)]) {
            projections.push_back(projection);
            ++drawIndex;
        }
    }
    EXPECT_EQ(projections[0], Math::Matrix4::Orthographic(0.0f, 640.0f, 0.0f, 720.0f));
    // The scene uses the viewport's proportions, 640 to 720, whereas the HUD below uses the
    // window's, 1280 to 720, although both are drawn through the same half-width viewport.
    EXPECT_EQ(projections[1], Math::Matrix4::Perspective(45.0f, 640.0f / 720.0f, 1.0f, 2000.0f));
    EXPECT_EQ(projections[2], Math::Matrix4::Perspective(45.0f, 1280.0f / 720.0f, 1.0f, 10000.0f));
    // Everything drawn, the renderer is back where it was.
    EXPECT_EQ(renderer->GetProjectionMatrix(), Math::Matrix4());
    EXPECT_EQ(renderer->GetViewport().width, 1280);
}

TEST_F(SceneGraphTest, ClearScreenClearsTheWholeWindowAndShownVolumesAreQueued)
{
    renderer->SetViewport(Renderer::ViewportRect{5, 5, 10, 10, 0.0f, 1.0f});
    graph->ClearScreen(Math::Color(0.5f, 0.0f, 0.0f, 1.0f));
    // The search starts at call 1 to pass over the SetViewport made by the test itself, whose
    // width is 10. The one found must be the whole window's, 1280 wide, and afterwards the small
    // viewport is back.
    const int viewport = FindCall("SetViewport", 1);
    ASSERT_GE(viewport, 0);
    EXPECT_EQ(renderer->GetCalls()[static_cast<size_t>(viewport)].args[2], 1280.0);
    ASSERT_NE(renderer->FindLast("ClearColorBuffer"), nullptr);
    EXPECT_EQ(renderer->FindLast("ClearColorBuffer")->color, Math::Color(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(renderer->GetViewport().width, 10);

    auto group = MakeGroupAt(0.0f, 0.0f);
    group->ShowBoundingVolume(true, false);
    // Submitted directly instead of through Render, so the item is still in the queue to be looked
    // at.
    group->Submit();
    const auto& blended = Renderer::RenderQueue::Get()->GetBlendedItems();
    ASSERT_EQ(blended.size(), 1u);
    EXPECT_EQ(blended[0].mesh.Get(), group->GetBoundingVolume().GetMesh().Get());
    EXPECT_TRUE(blended[0].effect->IsBlended());
    Renderer::RenderQueue::Get()->Clear();
}

TEST_F(SceneGraphTest, CircleOutlines)
{
    Engine::Circle quarter(10.0f, 90);
    const std::vector<Math::Vector3D>& p = quarter.GetPoints();
    ASSERT_EQ(p.size(), 10u);
    // Points come in pairs, one pair per segment, for the angles 0, 90, 180, 270 and 360. The
    // first segment starts and ends at (10, 0), so a step of 90 gives 360 / 90 + 1 = 5 segments
    // and ten points.
    const float expected[10][2] = {{10, 0}, {10, 0}, {10, 0}, {0, 10}, {0, 10}, {-10, 0}, {-10, 0}, {0, -10}, {0, -10}, {10, 0}};
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(p[i].x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(p[i].y, expected[i][1], 1e-4f) << i;
    }
    // By the same count a step of 5 gives 360 / 5 + 1 = 73 segments.
    EXPECT_EQ(Engine::Circle(10.0f, 5).GetSegmentCount(), 73);
    // 7 does not divide 360: 51 whole steps fit, giving 52 segments, and the last point lies at 51
    // * 7 = 357 degrees. The outline stays open there instead of being closed at 360.
    Engine::Circle open(10.0f, 7);
    EXPECT_EQ(open.GetSegmentCount(), 52);
    EXPECT_NEAR(open.GetPoints().back().x, 10.0f * std::cos(357.0f * 0.017453292f), 1e-3f);
    // A step of zero or less would never reach the full turn; such a circle has no segments.
    for (int step : {0, -5}) EXPECT_EQ(Engine::Circle(10.0f, step).GetSegmentCount(), 0) << step;

    Core::SmartPointer<Engine::Lines> lines(LUD_NEW Engine::Lines());
    // With no segments there is nothing to draw and nothing is queued. A segment of no length,
    // added next, does count and brings its two vertices.
    lines->Submit();
    EXPECT_TRUE(Renderer::RenderQueue::Get()->GetBlendedItems().empty());
    lines->AddLine({1, 1, 0}, {1, 1, 0});
    lines->Submit();
    ASSERT_EQ(Renderer::RenderQueue::Get()->GetBlendedItems().size(), 1u);
    EXPECT_EQ(Renderer::RenderQueue::Get()->GetBlendedItems()[0].vertexCount, 2);
    Renderer::RenderQueue::Get()->Clear();

    // A segment's ends are set and read only for segments there are.
    lines->AddLine({2, 2, 0}, {3, 3, 0});
    struct Point {
        int32_t segment;
        bool there;
    };
    for (const Point p : {Point{-1, false}, Point{0, true}, Point{1, true}, Point{2, false}}) {
        SCOPED_TRACE(p.segment);
        // The x of each point depends on the segment number, so a value written to the wrong
        // segment would show. For segment 1 the ends are (10, 7) and (10, 8).
        const Math::Vector3D a(10.0f * static_cast<float>(p.segment), 7, 0), b(a.x, 8, 0);
        lines->SetPointA(p.segment, a);
        lines->SetPointB(p.segment, b);
        // Reading a segment that is not there gives a default vector, even just after a set with
        // the same index.
        EXPECT_EQ(lines->GetPointA(p.segment), p.there ? a : Math::Vector3D());
        EXPECT_EQ(lines->GetPointB(p.segment), p.there ? b : Math::Vector3D());
    }
    // Setting ends at -1 and 2 has not added any segments.
    EXPECT_EQ(lines->GetSegmentCount(), 2);
}

TEST_F(SceneGraphTest, ParticlesAreCameraFacingQuadsOfTheTextureSize)
{
    auto node = MakeGroupAt(50.0f, 0.0f);
    Core::SmartPointer<Engine::ParticleSystem> particles(LUD_NEW Engine::ParticleSystem(SceneTest::MakeTexture(32, 16), 2));
    particles->SetHUDObject(true);
    node->AddChild(particles);
    graph->AddChild(node);
    graph->UpdateScene(0.0f);
    auto& first = particles->GetParticle(0);
    // The first three values are the place, the sixth is the angle in degrees and the last four
    // are the colour.
    first = {1, 2, 0, 1, 1, 0, 1, 0, 0, 1};
    auto& second = particles->GetParticle(1);
    second = {0, 0, 0, 1, 1, 90, 0, 1, 0, 1};
    particles->Submit();
    // The quads are built by Submit, so they are read after it. The offsets from the particle's
    // place are half the texture's size, 16 and 8: the corners at (-15, -6) and (17, 10) belong to
    // a particle at (1, 2).
    const auto& positions = particles->GetMesh()->GetPositions();
    EXPECT_FLOAT_EQ(positions[0].x, 1.0f - 16.0f);
    EXPECT_FLOAT_EQ(positions[0].y, 2.0f - 8.0f);
    EXPECT_FLOAT_EQ(positions[2].x, 1.0f + 16.0f);
    EXPECT_FLOAT_EQ(positions[2].y, 2.0f + 8.0f);
    // Turned by 90 degrees the quad is 16 wide and 32 high.
    EXPECT_NEAR(std::fabs(positions[8].x), 8.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(positions[8].y), 16.0f, 1e-4f);
    // A particle takes six vertices, two triangles, so index 6 is the first vertex of the second
    // particle and index 8 above is its third.
    EXPECT_EQ(particles->GetMesh()->GetColors()[6], Math::Color(0, 1, 0, 1));
    const auto& hud = Renderer::RenderQueue::Get()->GetHUDItems();
    ASSERT_EQ(hud.size(), 1u);
    // The parent's offset of 50 is in the item's world matrix and not in the vertices, which hold
    // the particles' own places.
    EXPECT_FLOAT_EQ(hud[0].world[12], 50.0f);
    EXPECT_TRUE(hud[0].particle);

    particles->SetUseLocalCoordinates(false);
    particles->Submit();
    // hud refers to the queue's live list, so the second Submit shows up as item 1 beside the
    // first. Without local coordinates the parent's offset is dropped from the matrix.
    EXPECT_EQ(hud[1].world, Math::Matrix4());

    // No count below none.
    for (const int32_t count : {-3, 0, 1}) {
        const Engine::ParticleSystem system(SceneTest::MakeTexture(8, 8), count);
        EXPECT_EQ(system.GetParticleCount(), count > 0 ? count : 0) << count;
    }
}

// A copy is queued as its original is: the same quads and colours, blend factors, HUD flag, and the
// parent followed or not.
TEST_F(SceneGraphTest, AParticleSystemsCopyIsQueuedAsItsOriginal)
{
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "in the parent's coordinates" : "in world coordinates");
        auto node = MakeGroupAt(50.0f, -20.0f);
        Core::SmartPointer<Engine::ParticleSystem> original(
            LUD_NEW Engine::ParticleSystem(SceneTest::MakeTexture(32, 16), 2));
        original->SetHUDObject(true);
        original->SetUseLocalCoordinates(local);
        // Two different numbers, so a copy that swapped the factors would not pass for its
        // original.
        original->SetBlendFactors(2, 3);
        original->GetParticle(0) = {1, 2, 0, 1, 1, 0, 1, 0, 0, 1};
        original->GetParticle(1) = {-4, 5, 0, 2, 1, 90, 0, 1, 0, 0.5f};
        // Cloned after the settings and particles are in place and before either system has a
        // parent; the copy is then added to the same node by itself.
        Core::SmartPointer<Engine::ParticleSystem> copy(original->Clone());
        node->AddChild(original);
        node->AddChild(copy);
        graph->AddChild(node);
        graph->UpdateScene(0.0f);
        const auto& hud = Renderer::RenderQueue::Get()->GetHUDItems();
        // Items queued earlier are still there, the first pass's two among them during the second
        // pass, so the new ones are counted from here.
        const size_t first = hud.size();
        original->Submit();
        copy->Submit();
        ASSERT_EQ(hud.size(), first + 2) << "the original and its copy are queued with the HUD";
        // Both references are taken once the two systems are queued, since adding an item could
        // move those already in the list. The assertion above makes sure that first + 1 exists.
        const Renderer::RenderItem& mine = hud[first];
        const Renderer::RenderItem& its = hud[first + 1];
        EXPECT_EQ(its.world, mine.world) << "the copy follows its parent as the original does";
        EXPECT_EQ(its.sourceBlend, mine.sourceBlend) << "the copy's source blend factor";
        EXPECT_EQ(its.destinationBlend, mine.destinationBlend) << "the copy's destination blend factor";
        EXPECT_EQ(copy->GetMesh()->GetPositions(), original->GetMesh()->GetPositions()) << "the copy's quads";
        EXPECT_EQ(copy->GetMesh()->GetColors(), original->GetMesh()->GetColors()) << "the copy's colours";
    }
}

} // namespace
