// Replay data files, input recording and playback through the game harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Replay.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "platform/Input_Keyboard.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Ludora::ReplayFrame;
using Ludora::ReplayFrameList;
using Ludora::Testing::GameHarness;
using Ludora::Testing::MakeBasicLevel;
using Ludora::Testing::TestLevelFactory;

// An empty key or button list leaves that device's flag and block as a new ReplayFrame has them,
// so a device that is present with an empty block cannot be built here; APresenceFlagIsZeroOrOne
// lays out such bytes by hand. A list that is not empty gives one record per index, in the same
// order.
ReplayFrame Frame(std::vector<uint8_t> keys, std::vector<uint8_t> buttons, int32_t x, int32_t y, float dt) {
    ReplayFrame frame;
    if (!keys.empty()) {
        frame.keyboardPresent = true;
        frame.keyboardBlock = std::make_unique<Ludora::ReplayInputBlock>();
        frame.keyboardBlock->indices = keys;
        for (uint8_t key : keys) frame.keyboardBlock->records.push_back(Input::KeyRecord{1, 0, 1, 0, key});
    }
    if (!buttons.empty()) {
        frame.mousePresent = true;
        frame.mouseBlock = std::make_unique<Ludora::ReplayInputBlock>();
        frame.mouseBlock->indices = buttons;
        for (uint8_t button : buttons) frame.mouseBlock->records.push_back(Input::KeyRecord{1, 1, 0, 1, button});
    }
    frame.mouseState[3] = x;
    frame.mouseState[4] = y;
    frame.dt = dt;
    return frame;
}

Bytes Write(const ReplayFrameList& frames) {
    Core::MemoryFile out;
    Ludora::WriteReplayData(out, frames);
    return CoreTesting::BytesOf(out);
}

// Four frames go in and three come out, because the writer leaves off the final one. The three
// cover keys alone, buttons alone with a negative coordinate, and neither device.
TEST(ReplayDataTest, FramesRoundTripWithoutTheLastOne) {
    ReplayFrameList frames;
    frames.push_back(Frame({0x27, 0x41}, {}, 10, 20, 0.016f));
    frames.push_back(Frame({}, {0, 2}, -3, 700, 0.5f));
    frames.push_back(Frame({}, {}, 0, 0, 0.25f));
    frames.push_back(Frame({0xff}, {1}, 1, 1, 1.0f));
    const Bytes bytes = Write(frames);
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    ReplayFrameList read;
    ASSERT_TRUE(Ludora::ReadReplayData(in, read));
    ASSERT_EQ(read.size(), 3u);
    // With no bytes left over, the stored count and the length of the frames agree.
    EXPECT_EQ(in.Remaining(), 0);
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].keyboardPresent, frames[i].keyboardPresent);
        EXPECT_EQ(read[i].mousePresent, frames[i].mousePresent);
        EXPECT_EQ(read[i].mouseState[3], frames[i].mouseState[3]);
        EXPECT_EQ(read[i].mouseState[4], frames[i].mouseState[4]);
        EXPECT_EQ(read[i].dt, frames[i].dt);
        // A device without input has no block to compare, as in the third frame, where both lists
        // are empty.
        if (frames[i].keyboardBlock) {
            EXPECT_EQ(read[i].keyboardBlock->indices, frames[i].keyboardBlock->indices);
            EXPECT_EQ(read[i].keyboardBlock->records, frames[i].keyboardBlock->records);
        }
        if (frames[i].mouseBlock) {
            EXPECT_EQ(read[i].mouseBlock->indices, frames[i].mouseBlock->indices);
        }
    }
    // Stored again (with a frame after them) they give the same bytes.
    read.emplace_back();
    // Byte equality also covers what the loop above does not compare, such as the mouse records.
    EXPECT_EQ(Write(read), bytes);
}

// One frame gives 1 - 1 = 0, and an empty list must give 0 as well rather than -1. The four bytes
// are the whole file.
TEST(ReplayDataTest, NoFrameOrOneFrameStoresACountOfZero) {
    ReplayFrameList none, one;
    one.push_back(Frame({1}, {}, 0, 0, 0.1f));
    for (const ReplayFrameList* frames : {&none, &one}) EXPECT_EQ(Write(*frames), (Bytes{0, 0, 0, 0}));
}

// Files from outside: each is refused whole, the list keeps what it had and the file is failed.
TEST(ReplayDataTest, BadFilesAreRefusedWhole) {
    // Puts a little-endian count of 1 in front, so that the body is read as a single frame.
    auto frameWith = [](std::vector<uint8_t> body) {
        body.insert(body.begin(), {1, 0, 0, 0});
        return body;
    };
    const Bytes tail{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f};  // x, y, dt 1.0
    // The leading 0 and 1 say no keyboard and a mouse. A block is a 32-bit index count, one byte
    // per index, a 32-bit record count and five bytes per record; the tail then completes the
    // frame, so that the block is the part at fault.
    auto mouseBlock = [&](std::vector<uint8_t> block) {
        block.insert(block.begin(), {0, 1});
        block.insert(block.end(), tail.begin(), tail.end());
        return block;
    };
    // The second frame is there to be dropped by the writer; the valid bytes then hold exactly one
    // frame, and cutting their last byte cuts into its dt.
    ReplayFrameList two;
    two.push_back(Frame({5}, {1}, 1, 2, 0.1f));
    two.push_back(Frame({}, {}, 0, 0, 0.1f));
    const Bytes valid = Write(two);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The counts test both ends of the range: four 0xff bytes read as -1, and 0x7fffffff is the
    // largest a signed 32-bit count can hold. A count of 9 is plausible in itself but has only two
    // bytes behind it.
    const Case cases[] = {
        {"empty", {}},
        {"negative count", {0xff, 0xff, 0xff, 0xff}},
        {"huge count", {0xff, 0xff, 0xff, 0x7f}},
        {"count beyond the file", {9, 0, 0, 0, 0, 0}},
        {"truncated frame", Bytes(valid.begin(), valid.end() - 1)},
        {"button index 3", frameWith(mouseBlock({1, 0, 0, 0, 3, 1, 0, 0, 0, 1, 1, 0, 1, 0}))},
        {"records unlike buttons", frameWith(mouseBlock({1, 0, 0, 0, 1, 2, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0}))},
        {"four buttons", frameWith(mouseBlock({4, 0, 0, 0, 0, 1, 2, 0}))},
        {"huge key list", frameWith({1, 0xff, 0xff, 0, 0})},
        {"present flag 2", frameWith({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayFrameList frames;
        // A frame already in the list, marked by x = 7, shows that a refused read neither clears
        // the list nor appends part of a frame to it.
        frames.push_back(Frame({}, {}, 7, 7, 0.5f));
        Core::MemoryFile in(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        EXPECT_FALSE(Ludora::ReadReplayData(in, frames));
        EXPECT_TRUE(in.Failed());
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].mouseState[3], 7);
    }
}

// Each frame's two presence flags are 0 or 1: the same frame with a flag of 2 is refused, whichever
// flag it is, and with 1 taken.
TEST(ReplayDataTest, APresenceFlagIsZeroOrOne) {
    // Two 32-bit counts of zero.
    const Bytes emptyBlock{0, 0, 0, 0, 0, 0, 0, 0};                 // no indices, no records
    const Bytes tail{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f};  // x, y, dt 1.0
    for (const bool mouse : {false, true}) {
        for (const uint8_t flag : {uint8_t{1}, uint8_t{2}}) {
            SCOPED_TRACE(std::string(mouse ? "mouse" : "keyboard") + " flag " + std::to_string(flag));
            // The order is count, keyboard flag and block, mouse flag and block, tail. Either
            // device under test gives 4 + 2 + 8 + 12 = 26 bytes, and the files for flag 1 and flag
            // 2 differ in that one byte, so a refusal can come only from the flag.
            Bytes bytes{1, 0, 0, 0};
            if (mouse) bytes.push_back(0);
            bytes.push_back(flag);
            bytes.insert(bytes.end(), emptyBlock.begin(), emptyBlock.end());
            if (!mouse) bytes.push_back(0);
            bytes.insert(bytes.end(), tail.begin(), tail.end());
            ReplayFrameList frames;
            Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
            EXPECT_EQ(Ludora::ReadReplayData(in, frames), flag == 1);
            EXPECT_EQ(frames.size(), flag == 1 ? 1u : 0u);
        }
    }
}

// Moves right while the right key is held; records where it was after each step.
class Walker : public Ludora::GameObject {
    LUD_CLASS(Walker)
public:
    // The rise in y is 1 per step whatever dt is, so y counts the steps run, while x depends on
    // both the held key and dt.
    void PrePhysicsHook1(float dt) override {
        Input::Keyboard* keyboard = Ludora::GetGame()->GetKeyboard();
        // Right wins when both keys are held. The two speeds differ in size as well as in sign, so
        // a step played with the wrong key ends at a different x.
        const float speed = keyboard->IsPressed(Input::Key_Right) ? 120.0f : (keyboard->IsPressed(Input::Key_Left) ? -45.0f : 0.0f);
        SetPosition(GetPosition().x + speed * dt, GetPosition().y + 1.0f);
    }
};

// The playback test expects the restored walker to go on climbing, which it can do only if the
// reload makes a Walker again and not a plain GameObject.
LUD_REGISTER_CLASS(Walker, "Test::ReplayWalker");

// Looks the walker up afresh on each call, since restoring a state may replace the level and its
// objects; a pointer must not be kept across a playback. Gives null when layer 0 has no such
// object, and X() and Y() need one to be there.
Ludora::GameObject* FindWalker(Ludora::Game& game) {
    Ludora::GameObjectList objects;
    game.GetCurrentLevel()->GetLayer(0)->GetGameObjectsByName("walker", objects);
    return objects.empty() ? nullptr : objects[0].Get();
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::SmartPointer<TestLevelFactory> factory(LUD_NEW TestLevelFactory());
        factory->AddLevel("walk", [](unsigned) {
            Ludora::Level* level = MakeBasicLevel("walk", 1);
            auto* walker = LUD_NEW Walker();
            walker->SetName("walker");
            level->GetLayer(0)->AddGameObject(walker);
            return level;
        });
        harness = std::make_unique<GameHarness>(factory.Get());
        game().SetDrawingEnabled(false);
        // Leftover files would show up in GetReplayFiles, which one test compares with an exact
        // list.
        std::filesystem::remove_all(Core::NativePath(game().GetSavesDirectory()));
        harness->Step(2);
    }
    void TearDown() override {
        // The folder's path comes from the game, so it has to be removed before the harness goes.
        std::filesystem::remove_all(Core::NativePath(game().GetSavesDirectory()));
        harness.reset();
    }
    Ludora::Game& game() { return harness->GetGame(); }
    float X() { return FindWalker(game())->GetPosition().x; }
    float Y() { return FindWalker(game())->GetPosition().y; }

    std::unique_ptr<GameHarness> harness;
};

TEST_F(ReplayTest, PlaybackRepeatsTheRecordedStepsThenRestoresTheStateBeforeIt) {
    constexpr int kSteps = 12;
    game().ReplayRecordingStart("run");
    std::vector<float> recorded;
    for (int i = 0; i < kSteps; ++i) {
        // Keys change before the step that is to see them: steps 0 and 1 stand still, 2 to 5 go
        // right, 6 and 7 stand still, 8 to 11 go left.
        if (i == 2) harness->PressKey(Input::Key_Right);
        if (i == 6) harness->ReleaseKey(Input::Key_Right);
        if (i == 8) harness->PressKey(Input::Key_Left);
        harness->Step();
        recorded.push_back(X());
    }
    harness->ReleaseKey(Input::Key_Left);
    game().ReplayRecordingStop();
    EXPECT_FALSE(game().IsRecording());
    // The data file is looked for only after one more step, so nothing here relies on the stop
    // writing it at once.
    harness->Step();
    ASSERT_TRUE(std::filesystem::exists(Core::NativePath(game().GetSavesDirectory() + "\\run_replayData")));
    EXPECT_EQ(game().GetReplayFiles(), std::vector<Core::String>{"run"});

    // Moved on from the end of the recording: the state playback must come back to.
    harness->PressKey(Input::Key_Right);
    harness->Step(3);
    harness->ReleaseKey(Input::Key_Right);
    harness->Step();
    const float beforeX = X();
    const float beforeY = Y();

    game().ReplayStart("run");
    // Twelve recorded steps store eleven frames, so playback covers recorded[0] to recorded[10].
    // The walker has moved on since, so these absolute positions match only if playback begins
    // from the state in which the recording began. Equality is exact because the same start, keys
    // and times repeat the same arithmetic.
    for (int i = 0; i < kSteps - 1; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(game().IsReplaying());
        harness->Step();
        EXPECT_EQ(X(), recorded[static_cast<size_t>(i)]);
    }
    EXPECT_FALSE(game().IsReplaying());
    // Playback has ended, but the earlier state comes back only in this next step.
    harness->Step();
    // The reload happens before the step's update, which moves the walker up once more.
    EXPECT_EQ(X(), beforeX);
    EXPECT_EQ(Y(), beforeY + 1.0f);
}

// Playback steps by the times the recording stored, not by the game's own step.
TEST_F(ReplayTest, PlaybackStepsByTheStoredTimes) {
    const float startX = X();
    game().ReplayRecordingStart("stored");
    harness->PressKey(Input::Key_Right);
    std::vector<float> recorded;
    for (int i = 0; i < 6; ++i) {
        harness->Step();
        recorded.push_back(X());
    }
    harness->ReleaseKey(Input::Key_Right);
    game().ReplayRecordingStop();
    harness->Step();
    // The stored steps made twice as long (and a last frame, which is never stored, put back).
    const Core::String path = game().GetSavesDirectory() + "\\stored_replayData";
    ReplayFrameList frames;
    {
        // The inner scope closes the file before the same path is opened for writing.
        Core::DiskFile in(path, Core::DiskFile::kRead);
        ASSERT_TRUE(Ludora::ReadReplayData(in, frames));
    }
    ASSERT_EQ(frames.size() + 1, recorded.size());  // the last recorded frame is not stored
    for (ReplayFrame& frame : frames) frame.dt *= 2.0f;
    // Six recorded steps left five frames in the file. Without this extra one the writer would
    // drop the fifth, and the last step of the loop below would have no frame to play.
    frames.push_back(ReplayFrame());
    {
        Core::DiskFile out(path, Core::DiskFile::kWrite);
        Ludora::WriteReplayData(out, frames);
        // A failed write shows up here and not as a puzzling position during playback.
        ASSERT_TRUE(out.Close()) << out.GetError();
    }
    game().ReplayStart("stored");
    for (std::size_t i = 0; i + 1 < recorded.size(); ++i) {
        SCOPED_TRACE(i);
        harness->Step();
        // The distance is speed times the sum of the times, so doubling each time doubles it: at
        // 120 per second, a step of 1/60 moves 2 when recorded and 4 when played. The tolerance
        // allows for rounding, as the two sums add different floats.
        EXPECT_NEAR(X() - startX, 2.0f * (recorded[i] - startX), 1e-3f);
    }
}

TEST_F(ReplayTest, AbortKeyEndsPlaybackAndRestoresTheStateBeforeIt) {
    game().ReplayRecordingStart("abort");
    harness->PressKey(Input::Key_Right);
    harness->Step(10);
    harness->ReleaseKey(Input::Key_Right);
    game().ReplayRecordingStop();
    harness->Step();
    const float beforeX = X();
    game().ReplayStart("abort");
    // Ten recorded steps store nine frames; after three of them six remain, so playback cannot
    // have run out by itself when the abort key is pressed.
    harness->Step(3);
    ASSERT_TRUE(game().IsReplaying());
    harness->PressKey(Input::Key_Escape);
    harness->Step();
    EXPECT_FALSE(game().IsReplaying());
    harness->ReleaseKey(Input::Key_Escape);
    // As after a full playback, the restore takes a further step. No direction key is held, so
    // that step leaves x where the restore put it.
    harness->Step();
    EXPECT_EQ(X(), beforeX);
}

TEST_F(ReplayTest, EmptyOrMissingReplaysEndAtOnce) {
    // Stopped before any frame was recorded: a count of 0.
    game().ReplayRecordingStart("empty");
    game().ReplayRecordingStop();
    harness->Step();
    const Bytes zero{0, 0, 0, 0};
    Core::DiskFile stored(game().GetSavesDirectory() + "\\empty_replayData", Core::DiskFile::kRead);
    ASSERT_TRUE(stored.IsOpen());
    // Starts at -1 so that the 0 expected below must have come from the file.
    int32_t count = -1;
    ASSERT_TRUE(stored.ReadValue(count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stored.Remaining(), 0);

    // With no key held, ordinary steps leave x alone, so a change could come only from the replay
    // or from a wrong restore.
    const float x = X();
    for (const char* name : {"empty", "missing"}) {
        SCOPED_TRACE(name);
        game().ReplayStart(name);
        harness->Step(2);
        EXPECT_FALSE(game().IsReplaying());
        harness->Step();
        EXPECT_EQ(X(), x);
    }
}

}  // namespace
