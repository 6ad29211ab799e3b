// Sprite animation over delays and loop windows, frame selection, placement and culling.
#include <gtest/gtest.h>

#include <vector>

#include "scene/Engine_Camera.h"
#include "scene/Engine_Group.h"
#include "scene/Engine_Sprite.h"
#include "scene/Engine_Viewport.h"
#include "scene/tests/Scene_TestSupport.h"

namespace {

using Engine::Sprite;
using Engine::SpriteAnimation;

// Takes each frame from row 0 of a 256 x 128 picture, one 32 x 16 cell per column, so frame i
// shows column i. A negative loopEnd leaves the ending frame as the constructor set it, and zero
// frames give an animation with an empty list.
Core::SmartPointer<SpriteAnimation> MakeAnimation(int frames, float delay, int loopStart = 0, int loopEnd = -1)
{
    std::vector<SpriteAnimation::Frame> list;
    for (int i = 0; i < frames; ++i) list.push_back(SpriteAnimation::Frame{i, 0, delay});
    Core::SmartPointer<SpriteAnimation> animation(
        LUD_NEW SpriteAnimation(SceneTest::MakeTexture(256, 128), 32, 16, list));
    animation->SetLoopStartingFrame(loopStart);
    if (loopEnd >= 0) animation->SetLoopEndingFrame(loopEnd);
    return animation;
}

// One run of Animate. The length of expectedFrames sets how many calls are made, so an expectedEnd
// that is not empty needs at least as many entries: it is read at the same index.
struct AnimateCase {
    const char* name;
    int frames;
    float delay;
    int loopStart;
    int loopEnd;
    bool loop;
    float dt;
    std::vector<uint32_t> expectedFrames;  // frame after each call
    std::vector<bool> expectedEnd;         // end flag after each call (empty: not checked)
    bool playingAtEnd;
};

// Each case starts at frame 0. In the first, a step sets the timer back to zero: frame 1 comes at
// 0.75 and frame 2 three calls later, where carrying the extra 0.25 over would bring it after two.
// In the window case frames 0 and 1, which lie before the window, are passed once; after that
// frame 4 is followed by 2, and the end flag shows for that one call.
TEST(SpriteAnimateTest, StepsFramesByDelayLoopWindowAndOneShotEnd)
{
    const AnimateCase cases[] = {
        // The timer must exceed the delay: 0.25, 0.5 (equal) and only then 0.75.
        {"strictly after the delay", 3, 0.5f, 0, -1, true, 0.25f, {0, 0, 1, 1, 1, 2}, {}, true},
        {"loop window 2..4", 6, 0.1f, 2, 4, true, 0.2f, {1, 2, 3, 4, 2, 3, 4, 2},
         {false, false, false, false, true, false, false, true}, true},
        {"one shot stops on its last frame", 3, 0.1f, 0, -1, false, 0.2f, {1, 2, 2, 2},
         // the end shows once the step past the last frame is taken
         {false, false, true, true}, false},
        {"one long step advances one frame", 4, 0.1f, 0, -1, true, 10.0f, {1, 2, 3, 0}, {false, false, false, true}, true},
        // At the game's 0.02 s frames five frames come to 0.099999994: a 0.1 s frame lasts six.
        {"the game's frames", 3, 0.1f, 0, -1, true, 0.02f, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2}, {}, true},
    };
    for (const AnimateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sprite for each case, so that no timer, frame or end flag carries over from the
        // one before.
        Sprite sprite({MakeAnimation(c.frames, c.delay, c.loopStart, c.loopEnd)});
        sprite.SetLoop(c.loop);
        sprite.SetPlaying(true);
        for (size_t i = 0; i < c.expectedFrames.size(); ++i) {
            SCOPED_TRACE(i);
            sprite.Animate(c.dt);
            EXPECT_EQ(sprite.GetCurrentFrameIndex(), c.expectedFrames[i]);
            if (!c.expectedEnd.empty()) {
                EXPECT_EQ(sprite.IsEndOfAnimation(), c.expectedEnd[i]);
            }
        }
        // Read after the last call: a looping sprite is still playing, while the one shot has
        // switched itself off.
        EXPECT_EQ(sprite.IsPlaying(), c.playingAtEnd);
    }
}

TEST(SpriteAnimateTest, PlayRestartsAFinishedOneShotButAPausedSpriteKeepsItsFrame)
{
    Sprite sprite({MakeAnimation(3, 0.1f)});
    sprite.SetLoop(false);
    sprite.SetPlaying(true);
    // The calls give frame 1, frame 2, the step past the end that stops the sprite, and a last
    // call that changes nothing.
    for (int i = 0; i < 4; ++i) sprite.Animate(0.2f);
    ASSERT_TRUE(sprite.IsEndOfAnimation());
    ASSERT_EQ(sprite.GetCurrentFrameIndex(), 2u);
    sprite.SetPlaying(true);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);

    // The one shot runs to its end again, but this time Pause comes before SetPlaying(true), which
    // then resumes instead of restarting: the frame stays at 2.
    for (int i = 0; i < 4; ++i) sprite.Animate(0.2f);
    sprite.Pause();
    sprite.SetPlaying(true);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 2u);
    EXPECT_FALSE(sprite.IsPaused());
    // A stopped sprite goes back to frame 0 and does not move.
    sprite.SetPlaying(false);
    // Ten times the frame's delay, so a sprite that was still playing would move.
    sprite.Animate(1.0f);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);
}

TEST(SpriteAnimateTest, AnimationSelection)
{
    auto walk = MakeAnimation(4, 0.1f);
    walk->SetName("WALK");
    auto jump = MakeAnimation(2, 0.1f);
    jump->SetName("JUMP");
    auto empty = MakeAnimation(0, 0.1f);
    Sprite sprite({walk, jump, empty});
    // JUMP has no frame 3, so the switch below has to bring the frame back to 0.
    sprite.SetCurrentFrameIndex(3, false);
    sprite.SetCurrentAnimationName("JUMP", false);
    EXPECT_EQ(sprite.GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);
    sprite.SetCurrentFrameIndex(5, false);  // beyond the two frames: ignored
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);
    sprite.SetCurrentFrameIndex(1, false);
    sprite.SetCurrentAnimationIndex(2, false);  // no frames: the frame stays
    EXPECT_EQ(sprite.GetCurrentAnimationIndex(), 2u);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 1u);
    // An unknown name selects animation 0, unlike an index out of range, which leaves the
    // selection alone.
    sprite.SetCurrentAnimationName("NONE", false);
    EXPECT_EQ(sprite.GetCurrentAnimationIndex(), 0u);
    EXPECT_EQ(sprite.GetCurrentAnimationName(), Core::String("WALK"));
    sprite.SetCurrentAnimationIndex(9, true);
    EXPECT_EQ(sprite.GetCurrentAnimationIndex(), 0u);
    // Indices one past the last are ignored; the last ones are taken.
    sprite.SetCurrentAnimationIndex(3, true);
    EXPECT_EQ(sprite.GetCurrentAnimationIndex(), 0u);
    sprite.SetCurrentFrameIndex(4, false);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0u);
    sprite.SetCurrentFrameIndex(3, false);
    EXPECT_EQ(sprite.GetCurrentFrameIndex(), 3u);
    sprite.SetCurrentAnimationIndex(2, true);
    EXPECT_EQ(sprite.GetCurrentAnimationIndex(), 2u);
}

TEST(SpriteAnimateTest, QuadMatrixMirrorsAndTextureMatrixSelectsTheCell)
{
    // A frame is column, row and delay. Column 258 selects the same cell as column 2, whose right
    // edge is at 3 x 32 / 256 = 0.375.
    std::vector<SpriteAnimation::Frame> frames = {{3, 1, 0.1f}, {256 + 2, 0, 0.1f}};
    Core::SmartPointer<SpriteAnimation> animation(LUD_NEW SpriteAnimation(SceneTest::MakeTexture(256, 128), 32, 16, frames));
    Sprite sprite({animation});
    const Math::Matrix4 parent = Math::Matrix4::Translation(100.0f, 50.0f, 2.0f);
    sprite.SetFlipHorizontal(true);
    sprite.SetFlipVertical(true);
    const Math::Matrix4 quad = sprite.BuildQuadMatrix(parent);
    // The unit quad is centred on its origin, so its upper right corner lies half a cell away, 16
    // and 8. Mirrored both ways it lands at 84, 42; without the flips it would be at 116, 58.
    const Math::Vector3D corner = quad * Math::Vector3D(0.5f, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(corner.x, 100.0f - 16.0f);
    EXPECT_FLOAT_EQ(corner.y, 50.0f - 8.0f);

    // Cell rows count from the picture's top; the picture is stored bottom row first, so the cell of
    // row 1 spans v from 1 - 2 x 16 / 128 to 1 - 16 / 128.
    const Math::Matrix4 texture = sprite.BuildTextureMatrix();
    // The flips are still set here, yet u runs upwards from 0.375 to 0.5: mirroring belongs to the
    // quad matrix and leaves the cell's coordinates alone.
    const Math::Vector3D uv = texture * Math::Vector3D(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(uv.x, 3.0f * 32.0f / 256.0f);
    EXPECT_FLOAT_EQ(uv.y, 1.0f - 2.0f * 16.0f / 128.0f);
    const Math::Vector3D uvTop = texture * Math::Vector3D(1.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(uvTop.x, 4.0f * 32.0f / 256.0f);
    EXPECT_FLOAT_EQ(uvTop.y, 1.0f - 16.0f / 128.0f);
    // Row 0, the top row: its cell reaches the picture's top edge.
    sprite.SetCurrentFrameIndex(1, false);
    const Math::Vector3D wrapped = sprite.BuildTextureMatrix() * Math::Vector3D(1.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(wrapped.x, 3.0f * 32.0f / 256.0f);
    EXPECT_FLOAT_EQ(wrapped.y, 1.0f);

    // Without a picture, or one that reports no size, no cell is selected.
    Sprite bare({Core::SmartPointer<SpriteAnimation>(LUD_NEW SpriteAnimation(Renderer::TexturePtr(), 32, 16, frames))});
    EXPECT_EQ(bare.BuildTextureMatrix(), Math::Matrix4());
    Sprite empty({Core::SmartPointer<SpriteAnimation>(LUD_NEW SpriteAnimation(SceneTest::MakeTexture(0, 0), 32, 16, frames))});
    EXPECT_EQ(empty.BuildTextureMatrix(), Math::Matrix4::Scale(0.0f, 0.0f, 1.0f));
}

class SpriteCullingTest : public SceneTest::SceneFixture {};

TEST_F(SpriteCullingTest, SpriteOutsideTheFrustumQueuesNothingUnlessItIsAHUDObject)
{
    // The camera takes its place from the group above it, 800 units along z from the sprites'
    // plane. A sprite 5000 to the side is then about 81 degrees off the axis, far outside a 45
    // degree view.
    Core::SmartPointer<Engine::TransformationGroup> cameraNode(LUD_NEW Engine::TransformationGroup());
    cameraNode->SetTransformation(Math::Matrix4::Translation(0.0f, 0.0f, 800.0f));
    Core::SmartPointer<Engine::Camera> camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 5000.0f));
    cameraNode->AddChild(camera);
    graph->AddChild(cameraNode);

    struct Case {
        float x;
        bool hud;
        size_t queued;
    };
    for (const Case c : {Case{0.0f, false, 1}, Case{5000.0f, false, 0}, Case{5000.0f, true, 1}}) {
        SCOPED_TRACE(c.x);
        Core::SmartPointer<Engine::TransformationGroup> node(LUD_NEW Engine::TransformationGroup());
        node->SetTransformation(Math::Matrix4::Translation(c.x, 0.0f, 0.0f));
        Core::SmartPointer<Sprite> sprite(LUD_NEW Sprite({MakeAnimation(1, 0.1f)}));
        sprite->SetHUDObject(c.hud);
        node->AddChild(sprite);
        graph->AddChild(node);
        graph->UpdateScene(0.016f);
        graph->Render(camera, Core::SmartPointer<Engine::Viewport>(LUD_NEW Engine::Viewport(0, 0, 1280, 720, 0)));
        EXPECT_EQ(renderer->CountCalls("DrawRange"), static_cast<int>(c.queued));
        // Both the recorded calls and the node have to go before the next case: the second one
        // expects no draw and would otherwise count the first one's sprite.
        renderer->ClearCalls();
        graph->RemoveChild(node);
    }
}

} // namespace
