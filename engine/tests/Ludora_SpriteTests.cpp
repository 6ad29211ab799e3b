// Sprites: forwarding setters, stored and sync forms, viewports and the diagnostic displays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "core/Core_Memory.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "engine/tests/Ludora_TestFiles.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::OneLevelFactory;
using Ludora::Testing::Sheet;

// Members are built in the order declared, so the harness has already stepped when the sheet is
// written. Only Make reads the sheet, once both exist.
struct SpriteFixture {
    SpriteFixture() : harness(OneLevelFactory("sprites")) { harness.Step(); }
    // Two animations "a" (4 frames) and "b" (2 frames) of 32 by 16 frames.
    Core::SmartPointer<Ludora::Sprite> Make() {
        // Four delays fill the 2 by 2 grid, while "b" uses just its first row. The two delays of
        // "b" differ from each other and from those of "a", so a delay alone tells which frame is
        // current.
        Ludora::SpriteAnimationPtr a(LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), 2, 2, {0.1f, 0.1f, 0.1f, 0.1f}));
        Ludora::SpriteAnimationPtr b(LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), 2, 2, {0.5f, 0.25f}));
        a->SetName("a");
        b->SetName("b");
        return Core::SmartPointer<Ludora::Sprite>(LUD_NEW Ludora::Sprite({a, b}));
    }
    GameHarness harness;
    const Sheet sheet{64, 32};
};

// Indexes out of range are answered with 0 and not refused: "b" has frames 0 and 1, so the delay
// of its frame 2 is 0, as is the height of a frame in animation 5.
TEST(SpriteTest, SettersForwardOnlyChanges) {
    SpriteFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.Make();
    EXPECT_EQ(sprite->GetAnimationsCount(), 2u);
    EXPECT_EQ(sprite->GetFramesCount(1), 2u);
    EXPECT_EQ(sprite->GetFrameDelay(1, 1), 0.25f);
    EXPECT_EQ(sprite->GetFrameDelay(1, 2), 0.0f);
    EXPECT_EQ(sprite->GetFrameWidth(0), 32);
    EXPECT_EQ(sprite->GetFrameHeight(5), 0);
    // A negative speed is stored as 0. The speed is then put back to 1 for the steps that follow.
    sprite->SetAnimationSpeed(-2.0f);
    EXPECT_EQ(sprite->GetAnimationSpeed(), 0.0f);
    sprite->SetAnimationSpeed(1.0f);

    sprite->Play(true);
    sprite->SetCurrentFrameIndex(2, true);
    // The current animation again, even forced, does not go back to its first frame.
    sprite->SetCurrentAnimationIndex(0, true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    sprite->SetCurrentAnimationName("a", true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    // A real change of animation starts at frame 0. Frame 2, current until now, does not exist in
    // "b", and the delay of 0.5 confirms that its first frame is the current one.
    sprite->SetCurrentAnimationName("b", true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0u);
    EXPECT_EQ(sprite->GetCurrentFrameDelay(), 0.5f);
}

TEST(SpriteTest, StoredFormKeepsPlayState) {
    SpriteFixture f;
    // The three play states: playing, paused and stopped.
    const struct {
        bool play, pause;
    } cases[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.play) + std::to_string(c.pause));
        Core::SmartPointer<Ludora::Sprite> sprite = f.Make();
        // The paused case is started first as well, so that there is something to pause.
        if (c.play || c.pause) sprite->Play(true);
        if (c.pause) sprite->Pause();
        // The animation has to be set before the frame, since changing the animation goes back to
        // frame 0.
        sprite->SetCurrentAnimationIndex(1, true);
        sprite->SetCurrentFrameIndex(1, true);
        sprite->SetFlipHorizontal(true);
        sprite->SetHUDObject(true);
        sprite->SetCollisionActorIndex(7);
        Core::MemoryFile out;
        out.WriteObject(sprite.Get());
        Core::MemoryFile in(out.GetData(), out.GetSize());
        // The reader creates the object itself from what was written and returns it as a plain
        // object, so the cast also checks that a sprite came back.
        Core::SmartPointer<Core::Object> object(in.ReadObject());
        auto* loaded = dynamic_cast<Ludora::Sprite*>(object.Get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(in.Failed());
        ASSERT_NE(loaded->GetEngineSprite().Get(), nullptr);
        // Compared with the original sprite and not with the case's flags, so one pair of checks
        // serves all three states.
        EXPECT_EQ(loaded->IsPlaying(), sprite->IsPlaying());
        EXPECT_EQ(loaded->IsPaused(), sprite->IsPaused());
        EXPECT_EQ(loaded->GetAnimationsCount(), 2u);
        EXPECT_EQ(loaded->GetCurrentAnimationName(), "b");
        EXPECT_EQ(loaded->GetCurrentFrameIndex(), 1u);
        EXPECT_TRUE(loaded->GetFlipHorizontal());
        EXPECT_TRUE(loaded->IsHUDObject());
        EXPECT_EQ(loaded->GetCollisionActorIndex(), 7);
    }
}

using CoreTesting::StoredForm;

// A form that does not read back whole, wherever it stops or whatever count it holds out of bounds,
// leaves the sprite as it was: its own stored form, its scene sprite and its node's children.
TEST(SpriteTest, ARefusedStoredFormLeavesTheSpriteAsItWasAndAttachesNothing) {
    SpriteFixture f;
    // The source is given a name, position, play state and other settings unlike those of a new
    // sprite, so that a setting taken from a refused form would show in the target.
    Core::SmartPointer<Ludora::Sprite> source = f.Make();
    source->SetName("stored");
    source->SetPosition(3.0f, -4.0f);
    source->Play(true);
    source->SetCurrentAnimationIndex(1, true);
    source->SetFlipVertical(true);
    source->SetAnimationSpeed(3.0f);
    source->SetCollisionActorIndex(2);
    source->SetCollisionDataColor(Math::Color(0.5f, 0.5f, 1.0f, 1.0f));
    const std::vector<uint8_t> form = StoredForm(*source);

    // The counts of the sprite's lists, found after the game object's part as the last three counts.
    const auto withCount = [&form](size_t fromEnd, int32_t count) {
        // Overwrites one 32-bit count in a copy of the form, counting from its end. The offsets 8
        // and 4 are right only while the source has no circles or lines, as entries after a count
        // would move it further from the end.
        std::vector<uint8_t> bytes = form;
        std::memcpy(&bytes[bytes.size() - fromEnd], &count, sizeof count);
        return bytes;
    };
    // These fail for different reasons. A count of 65537 is one above the bound of 65536. A count
    // of 2 is small enough, but it is the last thing in the form, so no bytes are left for the two
    // lines.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> refused = {
        {"circles beyond their bound", withCount(8, (1 << 16) + 1)},
        {"lines beyond the stream", withCount(4, 2)},
    };
    // Cuts the form at each length from 0, an empty stream, to one byte short. The full length is
    // left out because it has to load.
    for (size_t length = 0; length < form.size(); ++length)
        refused.emplace_back("cut at " + std::to_string(length),
                             std::vector<uint8_t>(form.begin(), form.begin() + static_cast<std::ptrdiff_t>(length)));

    for (const auto& [what, bytes] : refused) {
        SCOPED_TRACE(what);
        // Each bad form gets a new target, so a change left by one cannot hide in the state of the
        // next.
        Core::SmartPointer<Ludora::Sprite> target = f.Make();
        target->SetName("running");
        const std::vector<uint8_t> before = StoredForm(*target);
        const Engine::SpritePtr scene = target->GetEngineSprite();
        const int32_t children = target->GetNode()->GetChildCount();
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        target->Load(in);
        ASSERT_TRUE(in.Failed());
        EXPECT_EQ(target->GetEngineSprite(), scene);
        EXPECT_EQ(target->GetNode()->GetChildCount(), children);
        // Comparing the bytes covers each stored setting at once, including the name "running"
        // given above.
        EXPECT_EQ(StoredForm(*target), before);
    }
    // The whole form is taken, the scene sprite in place of the one before.
    Core::SmartPointer<Ludora::Sprite> target = f.Make();
    // Holding the old scene sprite keeps its memory in use, so the new one cannot be given the
    // same address and look unchanged.
    const Engine::SpritePtr scene = target->GetEngineSprite();
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    target->Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_NE(target->GetEngineSprite(), scene);
    // The new scene sprite's node takes the place of the old one; two children would mean that the
    // old one was still attached.
    EXPECT_EQ(target->GetNode()->GetChildCount(), 1);
    EXPECT_EQ(target->GetName(), "stored");
    EXPECT_EQ(target->GetPosition(), Math::Point2D(3.0f, -4.0f));
    EXPECT_TRUE(target->IsPlaying());
    EXPECT_EQ(target->GetCurrentAnimationIndex(), 1u);
    EXPECT_TRUE(target->GetFlipVertical());
    EXPECT_EQ(target->GetAnimationSpeed(), 3.0f);
    EXPECT_EQ(target->GetCollisionActorIndex(), 2);
    EXPECT_EQ(target->GetCollisionDataColor(), Math::Color(0.5f, 0.5f, 1.0f, 1.0f));
}

TEST(SpriteTest, SyncShowsOnlyTheFramesSent) {
    SpriteFixture f;
    Core::SmartPointer<Ludora::Sprite> server = f.Make();
    Core::SmartPointer<Ludora::Sprite> client = f.Make();
    // The client is made to play first, so that finding it stopped below must be the work of the
    // record received.
    client->Play(true);
    // The name goes before the frame here too, or the record would carry frame 0.
    server->SetCurrentAnimationName("b", true);
    server->SetCurrentFrameIndex(1, true);
    server->SetFlipVertical(true);
    Core::MemoryFile out;
    server->NetworkSyncSend(out);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    client->NetworkSyncReceive(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_FALSE(client->IsPlaying());
    EXPECT_EQ(client->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(client->GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(client->GetFlipVertical());
}

TEST(SpriteTest, ViewportsAndLookupById) {
    SpriteFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.Make();
    f.harness.GetLevel()->GetLayer(0)->AddGameObject(sprite.Get());
    f.harness.Step();
    // The cast picks the overload that takes a viewport pointer; the next two calls take an index.
    // A null pointer and indexes that match no viewport of the sprite all give false.
    EXPECT_FALSE(sprite->IsInViewport(static_cast<Ludora::Viewport*>(nullptr)));
    EXPECT_FALSE(sprite->IsInViewport(1));
    EXPECT_FALSE(sprite->IsInViewport(-1));
    // The lookup by id returns the very object that was added to the layer, and an id that no
    // sprite has gives null.
    EXPECT_EQ(Ludora::Sprite::FindSpriteById(sprite->GetID()), sprite.Get());
    EXPECT_EQ(Ludora::Sprite::FindSpriteById(-5), nullptr);
}

// Both displays are switched on for a sprite that has nothing to show, so no line may be made. The
// layer's object count would also reveal a helper object added there.
TEST(SpriteTest, NoDiagnosticsWithoutCollisionData) {
    SpriteFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.Make();
    sprite->SetVisibleCollisionData(true);
    sprite->SetVisibleBoundingRectangle(true);
    f.harness.GetLevel()->GetLayer(0)->AddGameObject(sprite.Get());
    f.harness.Step(2);
    EXPECT_TRUE(sprite->GetCollisionLines().empty());
    EXPECT_EQ(sprite->GetBoundingRectangleLine(0), nullptr);
    EXPECT_EQ(f.harness.GetLevel()->GetLayer(0)->GetGameObjectsCount(), 2);  // the camera and the sprite
    // Switching the displays off when nothing was made for them must work too; there is nothing to
    // take away.
    sprite->SetVisibleCollisionData(false);
    sprite->SetVisibleBoundingRectangle(false);
}

}  // namespace
