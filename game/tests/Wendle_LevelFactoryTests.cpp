// The level factory: level names and indices, the levels' frames (layers, camera, viewport), the
// collision actors of the archetypes, the object builders of the five forms and the content tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/levels/Wendle_CollisionActors.h"
#include "game/levels/Wendle_ObjectBuilders.h"
#include "game/testing/Wendle_GameHarness.h"
#include "physics/Physics_MassProperties.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::HarnessOptions;

// ---- Levels

TEST(LevelFactoryTest, NamesAndIndices) {
    // The factory is asked directly here, without a harness: names, indices and paths are answered
    // before a level has been built.
    MyLevelFactory factory;
    EXPECT_EQ(factory.GetLevelCount(), 11u);
    // The place in this array is the expected index, so the order matters: "Level1" is 3, "Level7"
    // is 9 and "LoadingScreen" is 10. A level's number and its index differ by two.
    const char* names[] = {"Intro",  "ChooseJump", "InteractiveMenu", "Level1", "Level2",       "Level3",
                           "Level4", "Level5",     "Level6",          "Level7", "LoadingScreen"};
    for (unsigned i = 0; i < 11; ++i) {
        // 99 lies outside the valid indices 0 to 10, so a lookup that returned true without
        // writing its answer would fail the comparison below, even for index 0.
        unsigned index = 99;
        EXPECT_TRUE(factory.GetLevelIndex(names[i], index)) << names[i];
        EXPECT_EQ(index, i) << names[i];
    }
    unsigned index = 99;
    // Names are matched by case, so "level1" is unknown although "Level1" exists. A failed lookup
    // also leaves the caller's variable alone, which the 99 still standing after both calls shows.
    EXPECT_FALSE(factory.GetLevelIndex("level1", index));
    EXPECT_FALSE(factory.GetLevelIndex("Level8", index));
    EXPECT_EQ(index, 99u);
    // The path is made from the level's index and the layer's, not from the level's name: index 10
    // and layer 0 give level10_layer0, although the level's name is "LoadingScreen".
    EXPECT_EQ(MyLevelFactory::StaticCollisionPath(10, 0), "\\Resources\\Layers Collisions\\level10_layer0.txt");
}

// Every level's frame, as its builder makes it: the level, three layers in order, the camera in the
// last one and one full-window viewport.
TEST(LevelFactoryTest, EveryLevelIsBuiltWithItsLayersCameraAndViewport) {
    GameHarness harness;
    harness.Step();
    MyLevelFactory& factory = harness.GetFactory();
    for (unsigned index = 0; index < factory.GetLevelCount(); ++index) {
        const LevelPlan& plan = factory.GetLevelPlan(index);
        // The pointer holds the level for one turn of the loop. The checks on the factory's own
        // handles have to run inside that turn, before the next CreateLevel replaces what the
        // factory remembers.
        const Ludora::LevelPtr level(factory.CreateLevel(index));
        // A fatal check, because the lines below go through the pointer. The plan's name in the
        // message tells which of the eleven turns failed.
        ASSERT_TRUE(level) << plan.name;
        EXPECT_EQ(level->GetName(), plan.name);
        EXPECT_EQ(std::string(level->GetClassName()), plan.levelClass);
        EXPECT_TRUE(level->GetClearBackBuffer());
        ASSERT_EQ(level->GetLayersCount(), 3) << plan.name;
        EXPECT_EQ(level->GetLayer(0)->GetName(), plan.hudLayerName);
        EXPECT_EQ(level->GetLayer(1)->GetName(), "layer1");
        EXPECT_EQ(level->GetLayer(2)->GetName(), "layer2");
        EXPECT_EQ(level->GetLayer(0)->GetZOrder(), 0.0f);
        EXPECT_EQ(level->GetLayer(1)->GetZOrder(), 0.2f);
        EXPECT_EQ(level->GetLayer(2)->GetZOrder(), 869.117f);
        // GetLayer takes no level index: it answers for the level built last. The comparison
        // therefore holds just for the level made in this turn, while GetCamera and GetBuiltLevel
        // below are asked by index.
        for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(factory.GetLayer(layer), level->GetLayer(layer));
        ASSERT_EQ(level->GetViewportsCount(), 1);
        Ludora::Viewport* viewport = level->GetViewport(0);
        EXPECT_EQ(viewport->GetWidth(), 1280);
        EXPECT_EQ(viewport->GetHeight(), 720);
        EXPECT_EQ(viewport->GetClearColor(), plan.viewportClearColour);
        Ludora::Camera* camera = viewport->GetCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera, factory.GetCamera(index));
        EXPECT_EQ(camera->GetName(), "Camera");
        // The camera sits in the third layer but is no row of that layer's table, which is why the
        // object counts further down give 0 for it.
        EXPECT_EQ(camera->GetLayer(), level->GetLayer(2));
        EXPECT_EQ(camera->GetFOV(), 45.0f);
        EXPECT_EQ(factory.GetBuiltLevel(index), level.Get());
    }
    // 11 is the level count, so one past the last index. Asking for it gives null and does not
    // throw, unlike a row that names an unknown class.
    EXPECT_EQ(factory.CreateLevel(11), nullptr);
}

// The pictures a level's build is told to prepare ahead are the ones its objects load, each named
// once, in the order of their first load, spelled as the texture cache is asked for them.
TEST(LevelFactoryTest, TheImagesNamedAheadAreThoseTheBuildLoads) {
    GameHarness harness;
    harness.Step();
    MyLevelFactory& factory = harness.GetFactory();
    for (unsigned index = 0; index < factory.GetLevelCount(); ++index) {
        const LevelPlan& plan = factory.GetLevelPlan(index);
        const Ludora::LevelPtr level(factory.CreateLevel(index));
        ASSERT_TRUE(level) << plan.name;
        // Two containers share the work: the vector keeps the order of first use, which the
        // comparison at the end needs, and the set turns repeats away. Textures met as a, b, a, c
        // end up as a, b, c.
        std::vector<std::string> loaded;
        std::set<std::string> seen;
        const auto add = [&](const Core::String& name) {
            // insert returns a pair whose second part is false when the name was already there, so
            // a name is appended just the first time it is met.
            if (seen.insert(std::string(name)).second) loaded.emplace_back(name);
        };
        // Layers in index order and rows in table order retrace the order of creation. Another
        // walk would collect the same names but in another order, and the vector comparison below
        // would fail.
        for (int layer = 0; layer < MyLevelFactory::kLayerCount; ++layer) {
            const LayerContent* content = plan.content[static_cast<size_t>(layer)];
            // The null test belongs to the loop condition because a layer without objects has no
            // content at all; such a layer is passed over with no turns.
            for (size_t position = 0; content && position < content->rows.size(); ++position) {
                // Handles count a row's position from 0, while the position helpers of the levels'
                // content tests count from 1. Mixing the two shifts every lookup by one row.
                Ludora::GameObject* object = factory.GetObjectHandle(index, layer, position);
                // A sprite can bring several textures, one per animation, and a particle system
                // brings one. An object of neither kind, such as a text, adds nothing to the list.
                if (auto* sprite = dynamic_cast<Ludora::Sprite*>(object)) {
                    const Engine::SpritePtr& engineSprite = sprite->GetEngineSprite();
                    for (uint32_t a = 0; a < engineSprite->GetAnimationsCount(); ++a)
                        add(engineSprite->GetAnimation(a)->GetTexture()->GetFileName());
                } else if (auto* system = dynamic_cast<Ludora::ParticleSystemBase*>(object)) {
                    add(system->GetTextureName());
                }
            }
        }
        std::vector<std::string> named;
        for (const Core::String& name : factory.GetImageFiles(index)) named.emplace_back(name);
        // Without this check a level whose objects were not found would pass, since two empty
        // lists are equal.
        EXPECT_FALSE(named.empty()) << plan.name;
        EXPECT_EQ(named, loaded) << plan.name;
    }
    // An index past the last level gives an empty list, so a caller can loop over the answer
    // without checking the index first.
    EXPECT_TRUE(factory.GetImageFiles(11).empty());
}

TEST(LevelFactoryTest, ObjectCountsOfTheScreensLayers) {
    // The three numbers are the row counts of the heads-up display, layer1 and layer2, so Level7
    // has 67 and 803 objects and none in layer2. Adding or removing a row in a table means
    // changing its number here.
    const std::map<std::string, std::array<size_t, 3>> expected = {
        {"Intro", {4, 0, 0}}, {"ChooseJump", {4, 0, 0}}, {"LoadingScreen", {12, 0, 0}},
        {"Level1", {70, 310, 0}},
        {"InteractiveMenu", {43, 156, 0}},
        {"Level2", {70, 315, 0}},
        {"Level3", {70, 421, 0}},
        {"Level4", {70, 493, 0}},
        {"Level5", {70, 379, 0}},
        {"Level6", {70, 387, 0}},
        {"Level7", {67, 803, 0}},
    };
    for (const LevelPlan& plan : GameLevels()) {
        // A plan without an entry in the map is expected to hold no rows, so a new level with
        // content fails here until its counts are entered. The end() test comes before the entry
        // is read.
        const auto found = expected.find(plan.name);
        for (size_t layer = 0; layer < 3; ++layer) {
            // A missing content pointer counts as zero rows, the same as a table that is there but
            // empty.
            const size_t rows = plan.content[layer] ? plan.content[layer]->rows.size() : 0;
            EXPECT_EQ(rows, found == expected.end() ? 0 : found->second[layer]) << plan.name << " layer " << layer;
        }
    }
}

// Every class a table names is registered, every type id has an archetype, every name a builder.
TEST(LevelFactoryTest, EveryRowNamesARegisteredClassAndAnArchetype) {
    // One set serves all the levels, so a builder name has to be unique in the whole game and not
    // just within its level. Error messages name rows by builder, and a repeat would make them
    // ambiguous.
    std::set<std::string> builders;
    for (const LevelPlan& plan : GameLevels()) {
        EXPECT_NE(BuilderClasses::FindCamera(plan.cameraClass), nullptr) << plan.name;
        for (const LayerContent* content : plan.content) {
            if (!content) continue;
            for (const ObjectRow& row : content->rows) {
                const std::string what = std::string(plan.name) + " " + row.builder;
                EXPECT_TRUE(builders.insert(row.builder).second) << what << " appears twice";
                // What a row must supply depends on its form. The sprite forms A, B and C need a
                // registered sprite class and a valid type id, a text needs a class and a font,
                // and a particle system just its class. The type id is not checked for D and E.
                switch (row.form) {
                    case BuilderForm::A:
                    case BuilderForm::B:
                    case BuilderForm::C:
                        EXPECT_NE(BuilderClasses::FindSprite(row.className), nullptr) << what;
                        // Type ids run from 0 to kArchetypeCount - 1. They index the archetypes
                        // and the shape tables directly, so a row outside the range would reach
                        // past their ends.
                        EXPECT_TRUE(row.typeId >= 0 && row.typeId < kArchetypeCount) << what;
                        break;
                    case BuilderForm::D:
                        EXPECT_NE(BuilderClasses::FindText(row.className), nullptr) << what;
                        // The comparison is by characters, not by pointer. A row that leaves its
                        // font out as empty text fails here, before a text is ever built from it.
                        EXPECT_STRNE(row.font, "") << what;
                        break;
                    case BuilderForm::E:
                        EXPECT_NE(BuilderClasses::FindParticleSystem(row.className), nullptr) << what;
                        break;
                }
            }
        }
    }
}

// ---- Collision actors

TEST(CollisionActorTest, EveryArchetypeHasAnActorShapedLikeItsAnimations) {
    // The four sums cover all archetypes together. Segments and circles are not compared with the
    // archetype, so their totals are what shows that one was added to or lost from a shape; a
    // wanted change to a shape means new totals here.
    int animations = 0, frames = 0, segments = 0, circles = 0;
    for (int32_t typeId = 0; typeId < kArchetypeCount; ++typeId) {
        Collision2D::CollisionActor* actor = BuildCollisionActor(typeId);
        const Archetype& archetype = GetArchetype(typeId);
        // Fatal, because the loop below uses the actor's animation count to index the archetype's
        // list, and an actor with more animations would read past its end.
        ASSERT_EQ(static_cast<size_t>(actor->GetAnimationCount()), archetype.animations.size()) << typeId;
        for (int a = 0; a < actor->GetAnimationCount(); ++a) {
            const Collision2D::CollisionAnimation* animation = actor->GetAnimation(a);
            EXPECT_EQ(static_cast<uint32_t>(animation->GetFrameCount()), archetype.animations[a].frames)
                << "type " << typeId << " animation " << a;
            ++animations;
            for (int f = 0; f < animation->GetFrameCount(); ++f) {
                const Collision2D::CollisionFrame* frame = animation->GetFrame(f);
                ++frames;
                segments += frame->GetLineSegmentCount();
                circles += frame->GetCircleCount();
            }
        }
        // BuildCollisionActor leaves the actor to its caller. Its animations and frames are
        // released first, through the actor, because after the delete there is nothing left to
        // reach them by.
        actor->DeleteAnimationsAndFrames();
        delete actor;
    }
    EXPECT_EQ(animations, 160);
    EXPECT_EQ(frames, 514);
    EXPECT_EQ(segments, 491);
    EXPECT_EQ(circles, 73);
}

// Segments are met from their left side: every outline must face outwards from its own middle.
TEST(CollisionActorTest, EverySegmentFacesOutOfItsOutline) {
    for (int32_t typeId = 0; typeId < kArchetypeCount; ++typeId) {
        for (const AnimationShape& animation : kActorShapes[static_cast<size_t>(typeId)].animations) {
            for (const FrameRun& run : animation) {
                const FrameShape& shape = *run.shape;
                // A frame without segments has no side to face. Its bounds would also keep their
                // starting values of 1e9 and -1e9, so a middle taken from them would mean nothing.
                if (shape.segments.empty()) continue;
                // The starting values are far outside any shape and the wrong way round, so the
                // first point replaces all four.
                float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
                for (const ShapeSegment& s : shape.segments) {
                    minX = std::min({minX, s.ax, s.bx});
                    maxX = std::max({maxX, s.ax, s.bx});
                    minY = std::min({minY, s.ay, s.by});
                    maxY = std::max({maxY, s.ay, s.by});
                }
                // A lone segment has no outline around it: it faces away from its rectangle's middle.
                const bool alone = shape.segments.size() == 1;
                // A lone segment's own middle would make mx and my zero, and the product below 0
                // whichever way it faced. The box supplies a middle instead: for (-12, 13) to (13,
                // 13) in a box centred on 0 the normal is (0, 25), the offset (0.5, 13) and the
                // product 325.
                const float cx = alone ? (shape.box.left + shape.box.right) / 2 : (minX + maxX) / 2;
                const float cy = alone ? (shape.box.top + shape.box.bottom) / 2 : (minY + maxY) / 2;
                for (const ShapeSegment& s : shape.segments) {
                    // Turning the direction (dx, dy) a quarter to the left gives (-dy, dx). A
                    // segment running right, such as (18, 0), gets the normal (0, 18), which
                    // points up. Seen with y upwards, an outline that faces outwards therefore
                    // runs clockwise.
                    const float nx = -(s.by - s.ay), ny = s.bx - s.ax;  // the left normal
                    const float mx = (s.ax + s.bx) / 2 - cx, my = (s.ay + s.by) / 2 - cy;
                    // The product of normal and offset is positive when both point the same way.
                    // Type 42's top edge, (-8, 36) to (10, 36), lies 37.5 above the outline's
                    // middle (1, -1.5): 18 * 37.5 = 675. With its ends swapped it would give -675.
                    // A line straight through the middle gives 0 and fails too.
                    EXPECT_GT(nx * mx + ny * my, 0.0f) << "type " << typeId << " segment (" << s.ax << ", " << s.ay
                                                       << ") -> (" << s.bx << ", " << s.by << ")";
                }
            }
        }
    }
}

// One expected segment, from a to b, with its user id. The direction is part of the expectation:
// swapping the two ends would turn the side from which the segment is met.
struct Segment {
    float ax, ay, bx, by;
    uint32_t id;
};

// Builds the archetype's actor afresh, picks one frame and compares its rectangle and then its
// segments, index by index. The order of the segments in the table counts as well as their points.
void ExpectFrame(int32_t typeId, int animation, int frameIndex, const Collision2D::LudRect& rect,
                 const std::vector<Segment>& expected) {
    Collision2D::CollisionActor* actor = BuildCollisionActor(typeId);
    const Collision2D::CollisionFrame* frame = actor->GetFrame(animation, frameIndex);
    // A fatal check in a helper leaves just the helper, so the calling test still goes on to its
    // next shape. The message of the later checks carries the type id to tell the shapes apart.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetBoundingRectangle(Collision2D::NoFlip), rect) << typeId;
    ASSERT_EQ(static_cast<size_t>(frame->GetLineSegmentCount()), expected.size()) << typeId;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Collision2D::DynamicCollisionLineSegment& s = *frame->GetLineSegments()[i];
        // A segment stores a variant for its flipped states. Only the unflipped one is compared,
        // the same state the rectangle above is asked for.
        const Math::LineSegment2D& line = s.variants[Collision2D::NoFlip];
        EXPECT_EQ(line.a, Math::Point2D(expected[i].ax, expected[i].ay)) << typeId << " segment " << i;
        EXPECT_EQ(line.b, Math::Point2D(expected[i].bx, expected[i].by)) << typeId << " segment " << i;
        EXPECT_EQ(s.GetUserId(), expected[i].id) << typeId << " segment " << i;
    }
    actor->DeleteAnimationsAndFrames();
    delete actor;
}

// The shapes whose points are given, as they are given.
TEST(CollisionActorTest, GivenShapesHaveTheirPoints) {
    ExpectFrame(40, 0, 2, {20, -20, 20, -20},
                {{-12, 14, 14, 14, 12}, {-14, -18, -14, 13, 3}, {16, 13, 16, -18, 3}, {14, -15, -12, -15, 3},
                 {-14, 13, -12, 14, 12}, {14, 14, 16, 13, 12}});
    ExpectFrame(42, 0, 0, {40, -14, 14, -40},
                {{-8, 36, 10, 36, 0}, {-9, -39, -9, 36, 6}, {11, 36, 11, -39, 6}, {10, -39, -8, -39, 6}});
    ExpectFrame(94, 0, 0, {40, -14, 14, -40},
                {{-9, 36, 9, 36, 0}, {-10, -39, -10, 36, 6}, {10, 36, 10, -39, 1}, {9, -39, -9, -39, 6}});
    // The points are those of frame 0; just the ids of the two upright sides differ. Left and
    // right are 6 and 1 in frame 0 but 2 and 6 here, so reading the wrong frame would show.
    ExpectFrame(94, 0, 1, {40, -14, 14, -40},
                {{-9, 36, 9, 36, 0}, {-10, -39, -10, 36, 2}, {10, 36, 10, -39, 6}, {9, -39, -9, -39, 6}});
    // The rectangle's numbers run top, left, right, bottom. Here 13, -120, 120, -13 encloses
    // points whose x stays within 112 of the middle and whose y runs from -11 to 10.
    ExpectFrame(45, 0, 3, {13, -120, 120, -13},
                {{-108, 10, 108, 10, 0}, {-112, -11, -112, 8, 6}, {112, 8, 112, -10, 6}, {112, -11, -112, -11, 4},
                 {-112, 8, -108, 10, 0}, {108, 10, 112, 8, 0}});
    ExpectFrame(89, 0, 0, {20, -20, 20, -20},
                {{-14, 14, 15, 14, 3}, {-14, -16, -14, 13, 6}, {15, 13, 15, -16, 6}, {15, -17, -14, -17, 4}});
    ExpectFrame(86, 0, 0, {140, -20, 20, -140},
                {{-12, 125, 13, 86, 3}, {-13, -130, -13, 126, 6}, {14, 86, 14, -130, 6}, {11, -130, -10, -130, 5}});
    // A shape of one segment, the case for which the facing test above takes the middle of the
    // box.
    ExpectFrame(85, 0, 0, {20, -20, 20, -20}, {{-12, 13, 13, 13, 3}});
    ExpectFrame(96, 0, 0, {8, -32, 32, -8},
                {{-25, 4, 28, 4, 3}, {-25, -8, -25, 4, 3}, {28, 4, 28, -8, 3}, {28, -8, -25, -8, 3}});
    // A frame may have a rectangle and no segments. The empty list still demands that the frame
    // exists, that its box is right and that its segment count is 0.
    ExpectFrame(88, 0, 19, {70, -40, 40, -70}, {});
    ExpectFrame(44, 0, 22, {50, -50, 50, -50},
                {{-7, 6, 7, 6, 3}, {7, 6, 7, -7, 3}, {7, -7, -7, -7, 3}, {-7, -7, -7, 6, 3}});
}

// The level switch frees the actors; the factory builds them anew for each level, each at its type id.
TEST(CollisionActorTest, AfterThreeSwitchesTheAssetOfAnArchetypeIsItsActor) {
    GameHarness harness;
    harness.Step(3);
    // The turns go to LoadingScreen, ChooseJump and LoadingScreen again. Neighbouring turns name
    // different levels, so the game does not stay where it is.
    for (int i = 0; i < 3; ++i) {
        harness.GetGame().GoToLevel(i % 2 ? "ChooseJump" : "LoadingScreen");
        harness.Step();
    }
    // The list is read after the last switch because the pointers of an earlier level are no
    // longer good by then.
    const std::vector<Collision2D::CollisionActor*> assets = harness.GetGame().GetCollisionAssets();
    ASSERT_EQ(assets.size(), 111u);
    // The pointers themselves are compared, so the game must hold the factory's own actors and not
    // equal copies. The ids include the first and the last place of the list.
    for (int32_t typeId : {0, 38, 42, 110}) EXPECT_EQ(assets[typeId], harness.GetFactory().GetCollisionActor(typeId));
    // Reading a frame through the list shows that the entries hold the right shapes: type 42 has
    // the box given for it above, and type 38 has twelve animations. A list shifted by one place
    // would fail.
    const Collision2D::CollisionFrame* wall = assets[42]->GetFrame(0, 0);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetBoundingRectangle(Collision2D::NoFlip), Collision2D::LudRect(40, -14, 14, -40));
    EXPECT_EQ(assets[38]->GetAnimationCount(), 12);
}

// ---- Object builders

// Every value of a row differs from its default, and the two of a pair from each other, so that each
// one is seen to reach its own place.
constexpr ObjectRow kFormRows[] = {
    {.builder = "A", .form = BuilderForm::A, .typeId = 5, .name = "Bodied", .x = 10.0f, .y = 20.0f, .z = 0.3f,
     .opacity = 0.5f, .startFrame = 1, .loop = true, .speed = 2.0f, .flipH = true, .lifeTime = 50.0f,
     .rotation = 30.0f, .scale = {2.0f, 3.0f}, .centre = {3.0f, 4.0f}, .collisionType = 1, .thickness = 8.0f,
     .tileMapByRectangle = false, .zCollision = 2, .canCollide = {.z = {0, 1}, .count = 2}, .updateOnIdle = true,
     .mass = 2.0f},
    {.builder = "B", .form = BuilderForm::B, .typeId = 71, .name = "Framed", .startFrame = 6, .flipV = true,
     .visible = false},
    {.builder = "C", .form = BuilderForm::C, .typeId = 8, .name = "Bare", .play = true},
    {.builder = "D", .form = BuilderForm::D, .className = "Ludora::Text", .name = "Words", .x = -5.0f, .y = 7.0f,
     .z = 0.1f, .opacity = 0.25f, .lifeTime = 40.0f, .visible = false, .rotation = 20.0f, .scale = {2.0f, 3.0f},
     .centre = {1.0f, 2.0f}, .text = "hello", .font = "DefaultFont"},
    {.builder = "E", .form = BuilderForm::E, .className = "Ludora::ParticleSystem", .name = "Sparks", .x = 3.0f,
     .y = 9.0f, .z = 0.4f, .lifeTime = 30.0f, .visible = false, .rotation = 10.0f, .scale = {2.0f, 3.0f},
     .centre = {1.0f, 2.0f},
     .particle = {.texture = "Particle_Texture.png", .count = 10, .size = 128.0f, .gravity = {1.0f, -2.0f},
                  .emitterAngles = {10.0f, 20.0f}, .recycle = false, .emissionRate = {5.0f, 6.0f}, .sourceBlend = 2,
                  .destinationBlend = 3, .startColour1 = {0.1f, 0.2f, 0.3f, 0.4f},
                  .startColour2 = {0.5f, 0.6f, 0.7f, 0.8f}, .endColour1 = {0.9f, 0.8f, 0.7f, 0.6f},
                  .endColour2 = {0.5f, 0.4f, 0.3f, 0.2f}, .lifeTime = {1.0f, 2.0f}, .speed = {3.0f, 4.0f},
                  .setsRotationSpeed = true, .rotationSpeed = {7.0f, 8.0f}, .direction = 1,
                  .startScale1 = {0.5f, 1.5f}, .startScale2 = {2.5f, 3.5f}, .endScale1 = {4.5f, 5.5f},
                  .endScale2 = {6.5f, 7.5f}, .localCoordinates = true}},
    {.builder = "Again", .form = BuilderForm::B, .typeId = 5, .name = "Bodied", .startFrame = 5},
};
// The tests below reach these rows by position: 0 to 4 are the forms A to E, and 5 repeats the
// name of row 0. Inserting a row in between would shift the positions they use.
constexpr LayerContent kForms{"form-tests", kFormRows};

// Starts from the first real level's plan so that camera, viewport and layer names are filled in,
// then replaces name, class and contents. The plan keeps pointers to the contents, so these must
// still exist when the level is built. Null stands for a layer without objects.
LevelPlan FormsLevel(const LayerContent* hud, const LayerContent* layer1) {
    LevelPlan plan = GameLevels()[0];
    plan.name = "forms";
    plan.levelClass = "Ludora::Level";
    plan.content = {hud, layer1, nullptr};
    return plan;
}

// Runs a game whose factory knows a single level, at index 0. A test calls Start first with the
// rows for the two object layers, then picks the finished objects by layer and position through
// Built.
struct BuilderFixture : ::testing::Test {
    void Start(const LayerContent* hud, const LayerContent* layer1,
               SpriteSequence sequence = SpriteSequence::Screens) {
        levels = {FormsLevel(hud, layer1)};
        levels[0].spriteSequence = sequence;
        HarnessOptions options;
        options.levels = levels;
        WendleTesting::Remake(harness, options);
        // This one frame builds the level but leaves its objects waiting to join their layers.
        // Built can return them already, because it asks the factory's handles and does not search
        // the layers.
        harness->Step();
    }
    Ludora::GameObject* Built(int layer, size_t position) const {
        return harness->GetFactory().GetObjectHandle(0, layer, position);
    }
    // Members are destroyed in reverse order, so the harness goes first and the plans it was
    // started with outlast it.
    std::vector<LevelPlan> levels;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(BuilderFixture, SpriteFormsSetWhatTheirRowsSay) {
    Start(nullptr, &kForms);
    // The cast gives null both for a missing object and for one of another class, so the check
    // below covers the two cases at once.
    auto* a = dynamic_cast<Ludora::Sprite*>(Built(1, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "Bodied");
    EXPECT_EQ(a->GetPosition(), Math::Point2D(10.0f, 20.0f));
    EXPECT_EQ(a->GetZOrder(), 0.3f);
    EXPECT_EQ(a->GetOpacity(), 0.5f);
    EXPECT_EQ(a->GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(a->GetLoop());
    EXPECT_EQ(a->GetAnimationSpeed(), 2.0f);
    EXPECT_TRUE(a->GetFlipHorizontal());
    EXPECT_FALSE(a->GetFlipVertical());
    EXPECT_EQ(a->GetScale(), Math::Vector2D(2.0f, 3.0f));
    EXPECT_EQ(a->GetLifeTime(), 50.0f);
    EXPECT_NEAR(a->GetRotationAngle(), 30.0f, 1e-4f);
    EXPECT_EQ(a->GetCenter(), Math::Point2D(3.0f, 4.0f)) << "the screens' builders set the centre once";
    EXPECT_EQ(a->GetCollisionActorIndex(), 5);
    EXPECT_FALSE(a->IsHUDObject()) << "layer1 objects never carry the heads-up-display flag";
    const Collision2D::DynamicObject* collision = a->GetCollisionObject();
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->GetCollisionType(), 1);
    EXPECT_EQ(collision->GetCollisionThickness(), 8.0f);
    EXPECT_FALSE(collision->GetBoundingRectangleCheckingTileMap());
    EXPECT_EQ(collision->GetZCollision(), 2);
    // The row lists two layers, 0 and 1. The object's own collision layer is 2, and it does not
    // collide there: the layer it is on and the layers it meets are set separately.
    EXPECT_TRUE(collision->GetCanCollid(0));
    EXPECT_TRUE(collision->GetCanCollid(1));
    EXPECT_FALSE(collision->GetCanCollid(2));
    EXPECT_TRUE(collision->GetUpdateOnIdle());
    Physics2D::MassProperties mass;
    ASSERT_TRUE(a->GetMassProperties(mass));
    // The body stores the inverse of the mass, so 2 becomes 1 / 2 = 0.5.
    EXPECT_EQ(mass.GetInverseMass(), 0.5f) << "a body of the row's mass, 2";
    EXPECT_EQ(mass.GetInertia(), 0.0f);

    auto* b = dynamic_cast<Ludora::Sprite*>(Built(1, 1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetCurrentFrameIndex(), 6u) << "the seventh of seven frames in a 3 x 3 grid";
    EXPECT_EQ(b->GetFramesCount(0), 7u);
    EXPECT_FALSE(b->GetVisible());
    EXPECT_FALSE(b->IsPlaying());
    // Row A flips horizontally and row B vertically. Checking both flags on both sprites would
    // reveal the two being exchanged.
    EXPECT_TRUE(b->GetFlipVertical());
    EXPECT_FALSE(b->GetFlipHorizontal());
    EXPECT_NE(b->GetCollisionObject(), nullptr);
    EXPECT_FALSE(b->GetMassProperties(mass)) << "form B makes no body";

    auto* c = dynamic_cast<Ludora::Sprite*>(Built(1, 2));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetCollisionObject(), nullptr);
    EXPECT_EQ(c->GetCollisionActorIndex(), 8) << "form C still names its type";
    EXPECT_TRUE(c->IsPlaying());

    // A repeated name: the later object builds anew, and a lookup finds the first.
    EXPECT_NE(Built(1, 5), Built(1, 0));
    EXPECT_EQ(harness->Find<Ludora::Sprite>("Bodied"), Built(1, 0));
}

TEST_F(BuilderFixture, TextAndParticleFormsOnAHeadsUpDisplayLayer) {
    // The same rows now go to layer 0, so the heads-up-display flag checked below comes from the
    // layer and not from the row.
    Start(&kForms, nullptr);
    auto* text = dynamic_cast<Ludora::Text*>(Built(0, 3));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "hello");
    EXPECT_EQ(text->GetPosition(), Math::Point2D(-5.0f, 7.0f));
    EXPECT_EQ(text->GetZOrder(), 0.1f);
    EXPECT_EQ(text->GetOpacity(), 0.25f);
    EXPECT_EQ(text->GetLifeTime(), 40.0f);
    EXPECT_FALSE(text->GetVisible());
    EXPECT_NEAR(text->GetRotationAngle(), 20.0f, 1e-4f);
    EXPECT_EQ(text->GetScale(), Math::Vector2D(2.0f, 3.0f));
    EXPECT_EQ(text->GetCenter(), Math::Point2D(1.0f, 2.0f));
    EXPECT_TRUE(text->IsHUDObject());

    auto* system = dynamic_cast<Ludora::ParticleSystem*>(Built(0, 4));
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsHUDObject());
    EXPECT_EQ(system->GetName(), "Sparks");
    EXPECT_EQ(system->GetPosition(), Math::Point2D(3.0f, 9.0f));
    EXPECT_EQ(system->GetZOrder(), 0.4f);
    EXPECT_EQ(system->GetLifeTime(), 30.0f);
    EXPECT_FALSE(system->GetVisible());
    EXPECT_NEAR(system->GetRotationAngle(), 10.0f, 1e-4f);
    EXPECT_EQ(system->GetScale(), Math::Vector2D(2.0f, 3.0f));
    EXPECT_EQ(system->GetCenter(), Math::Point2D(1.0f, 2.0f));
    EXPECT_EQ(system->GetParticleCount(), 10u);
    EXPECT_EQ(system->GetBoundingSize(), 128.0f);
    EXPECT_EQ(system->GetGravity(), Math::Vector2D(1.0f, -2.0f));
    EXPECT_FALSE(system->GetRecycleParticles());
    EXPECT_EQ(system->GetSrcBlendFactor(), 2);
    EXPECT_EQ(system->GetDstBlendFactor(), 3);
    // Turns a getter that writes through two references into a pair, so that one comparison checks
    // both values and their order. The start values of 0 and 0 match no range in the row, so a
    // getter that wrote nothing would fail.
    const auto pair = [](auto getter) {
        float low = 0.0f, high = 0.0f;
        getter(low, high);
        return std::pair{low, high};
    };
    EXPECT_EQ(pair([&](float& a, float& b) { system->GetEmissionRate(a, b); }), std::pair(5.0f, 6.0f));
    EXPECT_EQ(pair([&](float& a, float& b) { system->GetParticleLifeTime(a, b); }), std::pair(1.0f, 2.0f));
    EXPECT_EQ(pair([&](float& a, float& b) { system->GetParticleSpeed(a, b); }), std::pair(3.0f, 4.0f));
    EXPECT_EQ(pair([&](float& a, float& b) { system->GetParticleRotationSpeed(a, b); }), std::pair(7.0f, 8.0f));
    EXPECT_EQ(system->GetParticleDirection(), 1);
    Math::Color first, second;
    system->GetParticleStartingColor(first, second);
    EXPECT_EQ(first, Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(second, Math::Color(0.5f, 0.6f, 0.7f, 0.8f));
    // The two variables are used again without being reset. That works because the row's end
    // colours differ from its start colours, so values left over from the call above would not
    // pass.
    system->GetParticleEndingColor(first, second);
    EXPECT_EQ(first, Math::Color(0.9f, 0.8f, 0.7f, 0.6f));
    EXPECT_EQ(second, Math::Color(0.5f, 0.4f, 0.3f, 0.2f));
    Math::Vector2D scale1, scale2;
    system->GetParticleStartingScale(scale1, scale2);
    EXPECT_EQ(scale1, Math::Vector2D(0.5f, 1.5f));
    EXPECT_EQ(scale2, Math::Vector2D(2.5f, 3.5f));
    system->GetParticleEndingScale(scale1, scale2);
    EXPECT_EQ(scale1, Math::Vector2D(4.5f, 5.5f));
    EXPECT_EQ(scale2, Math::Vector2D(6.5f, 7.5f));
    EXPECT_TRUE(system->GetUseLocalCoordinates());
    EXPECT_EQ(system->GetEmittedCount(), 0) << "no particle before the first tick";
    // The row's angles end up in the system's emitter, not in the system itself, and arrive there
    // as the numbers the row gives.
    auto* emitter = dynamic_cast<Ludora::PointEmitter*>(system->GetEmitter());
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->angleMin, 10.0f);
    EXPECT_EQ(emitter->angleMax, 20.0f);

    auto* sprite = dynamic_cast<Ludora::Sprite*>(Built(0, 0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->IsHUDObject());
}

// A row may leave out any step of the sprite forms: that value keeps what the class made (as a row that
// leaves out every step shows), the others are the row's.
TEST_F(BuilderFixture, EachStepARowLeavesOutKeepsItsDefault) {
    // Each flag is one step that a row can leave out, and the two flips share a flag. The second
    // centre step, kStepBodyCentre, is not among them; it has a test of its own below.
    constexpr uint32_t kAll = kStepLoop | kStepAnimationSpeed | kStepFlips | kStepLifeTime | kStepRotation |
                              kStepScale | kStepCentre;
    const ObjectRow full{.builder = "Full", .form = BuilderForm::C, .typeId = 8, .name = "Step", .loop = false,
                         .speed = 2.0f, .flipH = true, .flipV = true, .lifeTime = 50.0f, .rotation = 30.0f,
                         .scale = {2.0f, 3.0f}, .centre = {3.0f, 4.0f}};
    // The order matters: entry 0 leaves out all seven steps and entry 1 none, and these two serve
    // as references. From entry 2 on, each leaves out a single step.
    const struct {
        uint32_t omit;
        const char* what;
    } steps[] = {{kAll, "every step"},   {0, "nothing"},           {kStepLoop, "the loop"},
                 {kStepAnimationSpeed, "the speed"}, {kStepFlips, "the flips"}, {kStepLifeTime, "the life time"},
                 {kStepRotation, "the rotation"},    {kStepScale, "the scale"}, {kStepCentre, "the centre"}};
    std::vector<ObjectRow> rows;
    for (const auto& step : steps) {
        ObjectRow row = full;
        row.omit = step.omit;
        rows.push_back(row);
    }
    // The content looks at the rows and does not copy them, so it is made after the last
    // push_back; growing the vector later could move the rows away from under it.
    const LayerContent content{"form-tests", rows};
    Start(nullptr, &content);
    struct Seen {
        bool loop, flipH, flipV;
        float speed, lifeTime, rotation;
        Math::Vector2D scale;
        Math::Point2D centre;
    };
    const auto seen = [&](size_t i) {
        const auto* sprite = dynamic_cast<Ludora::Sprite*>(Built(1, i));
        return Seen{sprite->GetLoop(),          sprite->GetFlipHorizontal(), sprite->GetFlipVertical(),
                    sprite->GetAnimationSpeed(), sprite->GetLifeTime(),       sprite->GetRotationAngle(),
                    sprite->GetScale(),         sprite->GetCenter()};
    };
    const Seen made = seen(0);
    const Seen given = seen(1);
    // The row gives values of its own for every step, and the class makes others.
    EXPECT_TRUE(given.loop == false && given.flipH && given.flipV && given.speed == 2.0f && given.lifeTime == 50.0f &&
                given.scale == Math::Vector2D(2.0f, 3.0f) && given.centre == Math::Point2D(3.0f, 4.0f))
        << "a row that leaves nothing out is built as it says";
    // The angle comes back close to 30 but not necessarily equal to it, so it is checked with a
    // tolerance, apart from the exact comparisons above.
    ASSERT_NEAR(given.rotation, 30.0f, 1e-4f);
    // These differences are what gives the loop below its force. If the class's own value equalled
    // the row's, a step left out and a step carried out would look the same.
    EXPECT_NE(made.loop, given.loop);
    EXPECT_NE(made.flipH, given.flipH);
    EXPECT_NE(made.flipV, given.flipV);
    EXPECT_NE(made.speed, given.speed);
    EXPECT_NE(made.lifeTime, given.lifeTime);
    EXPECT_NE(made.rotation, given.rotation) << "a row that leaves out every step keeps what the class made";
    EXPECT_NE(made.scale, given.scale);
    EXPECT_NE(made.centre, given.centre);
    // In each turn the left-out step must show the class's value and all others the row's. Entry 4
    // leaves out the flips: both flips then match the reference 'made', while the speed stays 2.
    // Rotation can be compared exactly here, since both sides come from built sprites.
    for (size_t i = 2; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        const uint32_t omit = steps[i].omit;
        const Seen s = seen(i);
        EXPECT_EQ(s.loop, omit == kStepLoop ? made.loop : given.loop);
        EXPECT_EQ(s.speed, omit == kStepAnimationSpeed ? made.speed : given.speed);
        EXPECT_EQ(s.flipH, omit == kStepFlips ? made.flipH : given.flipH);
        EXPECT_EQ(s.flipV, omit == kStepFlips ? made.flipV : given.flipV);
        EXPECT_EQ(s.lifeTime, omit == kStepLifeTime ? made.lifeTime : given.lifeTime);
        EXPECT_EQ(s.rotation, omit == kStepRotation ? made.rotation : given.rotation);
        EXPECT_EQ(s.scale, omit == kStepScale ? made.scale : given.scale);
        EXPECT_EQ(s.centre, omit == kStepCentre ? made.centre : given.centre);
    }
}

// Lookups past the ends of what the factory holds find nothing.
TEST_F(BuilderFixture, HandlesAndActorsPastTheirEndsAreNone) {
    Start(nullptr, &kForms);
    const MyLevelFactory& factory = harness->GetFactory();
    // The last valid position is 5, as the table has six rows. Finding it first shows that the
    // null on the next line comes from the end of the rows and not from an empty factory.
    EXPECT_NE(factory.GetObjectHandle(0, 1, std::size(kFormRows) - 1), nullptr);
    EXPECT_EQ(factory.GetObjectHandle(0, 1, std::size(kFormRows)), nullptr) << "one past the layer's rows";
    EXPECT_EQ(factory.GetObjectHandle(0, MyLevelFactory::kLayerCount, 0), nullptr);
    // Layers and type ids are signed, so both ends need a check: -1 here and for the actors below,
    // besides the first value past the end.
    EXPECT_EQ(factory.GetObjectHandle(0, -1, 0), nullptr);
    EXPECT_EQ(factory.GetObjectHandle(1, 1, 0), nullptr) << "a level the factory does not have";
    EXPECT_NE(factory.GetCollisionActor(kArchetypeCount - 1), nullptr);
    EXPECT_EQ(factory.GetCollisionActor(kArchetypeCount), nullptr);
    EXPECT_EQ(factory.GetCollisionActor(-1), nullptr);
    EXPECT_EQ(factory.GetCamera(1), nullptr);
    EXPECT_EQ(factory.GetBuiltLevel(1), nullptr);
}

TEST_F(BuilderFixture, ObjectsWaitInTheirLayerUntilItsNextUpdate) {
    Start(nullptr, &kForms);
    Ludora::Layer* layer1 = harness->GetLevel()->GetLayer(1);
    // Start has run a single frame: all six rows are built but still queued, and the layer's own
    // list is empty. The next frame moves them over.
    EXPECT_EQ(layer1->GetPendingAdditionsCount(), 6);
    EXPECT_EQ(layer1->GetGameObjectsCount(), 0);
    harness->Step();
    EXPECT_EQ(layer1->GetGameObjectsCount(), 6);
    // Ids follow the creation order: the camera first, then the rows.
    EXPECT_EQ(harness->GetFactory().GetCamera(0)->GetID(), 0);
    // The camera takes id 0, so the row at position i gets i + 1, here 1 to 6. Creating the camera
    // after the rows would shift them all.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Built(1, i)->GetID(), static_cast<int32_t>(i) + 1);
}

// The levels' builders give a sprite the centre (0, 0) once more just before its body, which undoes
// the row's centre; a row that leaves that step out keeps it.
constexpr ObjectRow kCentreRows[] = {
    {.builder = "Twice", .form = BuilderForm::A, .typeId = 42, .name = "Twice", .centre = {3.0f, 4.0f}},
    {.builder = "Once", .form = BuilderForm::A, .typeId = 42, .name = "Once", .centre = {3.0f, 4.0f},
     .omit = kStepBodyCentre},
};
constexpr LayerContent kCentres{"form-tests", kCentreRows};

TEST_F(BuilderFixture, TheSecondCentreBeforeTheBodyIsAStepARowCanLeaveOut) {
    // The sequence has to be Levels. With the default, Screens, the centre is set once, and the
    // row's value would stay even without the step being left out.
    Start(nullptr, &kCentres, SpriteSequence::Levels);
    const Ludora::GameObject* twice = Built(1, 0);
    const Ludora::GameObject* once = Built(1, 1);
    ASSERT_NE(twice, nullptr);
    ASSERT_NE(once, nullptr);
    // Both rows ask for (3, 4). The first is given it and then set back to (0, 0); the second
    // leaves out that later step, so its value survives.
    EXPECT_EQ(twice->GetCenter(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(once->GetCenter(), Math::Point2D(3.0f, 4.0f));
}

constexpr ObjectRow kUnknownClassRows[] = {
    {.builder = "Fine", .form = BuilderForm::C, .typeId = 0, .name = "Fine"},
    {.builder = "CreateLevel9_Mystery", .form = BuilderForm::B, .className = "NoSuchClass", .typeId = 0,
     .name = "Mystery"},
};
// The valid row stands first on purpose of the checks below: one object has already been built
// when the second row fails, so there is a handle for the factory to forget.
constexpr LayerContent kUnknownClass{"form-tests", kUnknownClassRows};

TEST(LevelFactoryBuildTest, ARowNamingAnUnregisteredClassFailsLoudly) {
    GameHarness harness;
    harness.Step();
    const LevelPlan plan = FormsLevel(nullptr, &kUnknownClass);
    // A second factory, apart from the harness's own, sees the bad table. It is given a view of
    // the one plan, so the plan is declared before it and outlives it.
    MyLevelFactory factory(std::span<const LevelPlan>(&plan, 1));
    try {
        factory.CreateLevel(0);
        // Reached just when nothing was thrown. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "the level was built";
    } catch (const BuilderClasses::UnknownClass& error) {
        // The message has to name both the builder and the class, so that the faulty row can be
        // found in tables of several hundred rows.
        EXPECT_NE(std::string(error.what()).find("CreateLevel9_Mystery"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("NoSuchClass"), std::string::npos) << error.what();
    }
    // Position 0 is the valid row, built before the failure. Null shows that a failed build leaves
    // no handle behind, not even for the objects that were finished; the layer handle below is
    // dropped too.
    EXPECT_EQ(factory.GetObjectHandle(0, 1, 0), nullptr) << "the handles of the failed level are forgotten";
    EXPECT_EQ(factory.GetLayer(1), nullptr);
}

TEST(LevelFactoryBuildTest, ASwitchForgetsEveryHandleAndReentryBuildsNewObjects) {
    GameHarness harness;
    harness.Step(3);
    MyLevelFactory& factory = harness.GetFactory();
    // Level 0 is "Intro", the level the game is in after its first frames. The pointer is not used
    // again after the switch, when its object may be gone.
    Ludora::GameObject* first = factory.GetObjectHandle(0, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "BlackScreen");
    harness.GetGame().GoToLevel("ChooseJump");
    // GoToLevel just asks for the change; it is this frame that carries it out, so the handles are
    // looked at afterwards.
    harness.Step();
    EXPECT_EQ(factory.GetObjectHandle(0, 0, 0), nullptr) << "another level's handle";
    EXPECT_EQ(factory.GetBuiltLevel(0), nullptr);
    // Index 1 is "ChooseJump", whose heads-up display has four rows, so position 3 is its last.
    // The new level is complete while the old one's handles are gone.
    EXPECT_NE(factory.GetObjectHandle(1, 0, 3), nullptr);
    harness.GetGame().GoToLevel("Intro");
    harness.Step();
    // The new pointer is checked by name and scale, not against the first one: a new object could
    // be given the address of a freed one, so equal or different addresses would prove nothing.
    Ludora::GameObject* again = factory.GetObjectHandle(0, 0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), "BlackScreen");
    EXPECT_EQ(again->GetScale(), Math::Vector2D(41.0f, 23.0f));
}

}  // namespace
