// Sound objects in the running game (OpenAL Soft's null backend): set-up, voices taken on play and
// given back after they stop, positional placement, volume and pitch rules, stored form.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "core/testing/Core_Wait.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sound.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "engine/tests/Ludora_TestWave.h"
#include "math/Math_Vector3D.h"
#include "sound/Sound_Engine.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::MakeBasicLevel;
using Ludora::Testing::TestLevelFactory;

struct SoundFixture {
    SoundFixture() : harness(MakeFactory()) {
        folder = CoreTesting::MakeTemporaryFolder("lud_sound").string();
        // Two seconds: a voice just started still plays at the next statements however busy the
        // machine, and one left alone ends within a short wait.
        beep = Ludora::Testing::WriteTestWave(folder + "/beep.wav", 2.0f, true);
        harness.Step(2);
    }
    ~SoundFixture() {
        std::remove(beep.c_str());
        rmdir(folder.c_str());
    }
    static TestLevelFactory* MakeFactory() {
        auto* factory = LUD_NEW TestLevelFactory();
        factory->AddLevel("sounds", [](unsigned) { return MakeBasicLevel("sounds", 2); });
        return factory;
    }
    Sound::SoundEngine& engine() const { return *harness.GetGame().GetSoundEngine(); }
    Ludora::Layer* layer(int i) const { return harness.GetLevel()->GetLayer(i); }
    Ludora::SoundPtr Make(int32_t mode = 0, bool looping = false) const {
        return Ludora::SoundPtr(LUD_NEW Ludora::Sound(beep, mode, 10.0f, looping, 0.0f, false));
    }

    GameHarness harness;
    std::string folder;
    std::string beep;
};

TEST(SoundTest, VoiceIsTakenOnPlayAndGivenBackAfterItStops) {
    SoundFixture f;
    auto sound = f.Make();
    ASSERT_NE(sound->GetSoundData(), nullptr);
    EXPECT_EQ(sound->GetFileName().ToStd(), f.beep);
    f.layer(0)->AddGameObject(sound.Get());
    f.harness.Step();
    EXPECT_EQ(sound->GetSource(), nullptr);
    const size_t voices = f.engine().GetSourceCount();

    ASSERT_TRUE(sound->Play(false));
    ASSERT_NE(sound->GetSource(), nullptr);
    EXPECT_TRUE(sound->GetSource()->IsRelative());
    EXPECT_EQ(f.engine().GetSourceCount(), voices + 1);
    EXPECT_TRUE(sound->IsPlaying());
    // Playing on without a restart changes nothing.
    EXPECT_FALSE(sound->Play(false));
    // A restart plays it again from the start.
    EXPECT_TRUE(sound->Play(true));

    sound->SetVolume(0.25f);
    sound->Stop();
    f.harness.Step();
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_EQ(f.engine().GetSourceCount(), voices);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
}

TEST(SoundTest, FinishedSoundLosesItsVoice) {
    SoundFixture f;
    auto sound = f.Make();
    f.layer(0)->AddGameObject(sound.Get());
    ASSERT_TRUE(sound->Play(false));
    // The 2 s sound plays to its end in real time on the null device, however many frames that
    // takes; the limit only catches a voice that is never given back.
    CoreTesting::WaitFor([&] {
        f.harness.Step();
        return sound->GetSource() == nullptr;
    });
    EXPECT_EQ(sound->GetSource(), nullptr);
}

TEST(SoundTest, VolumeAndPitchRules) {
    SoundFixture f;
    auto sound = f.Make();
    // A volume of 0 (silence) or more is taken and a negative one ignored; a pitch is taken only
    // above 0. Each step sets both and reads what is heard, before the voice exists and on it.
    const struct {
        float volume, heardVolume, pitch, heardPitch;
    } steps[] = {
        {0.5f, 0.5f, 1.5f, 1.5f},
        {-1.0f, 0.5f, 0.0f, 1.5f},
        {0.0f, 0.0f, -2.0f, 1.5f},
        {-0.0625f, 0.0f, 0.0625f, 0.0625f},
        {0.25f, 0.25f, 1.5f, 1.5f},
    };
    for (bool playing : {false, true}) {
        if (playing) {
            ASSERT_TRUE(sound->Play(false));
        }
        for (const auto& step : steps) {
            sound->SetVolume(step.volume);
            sound->SetPitch(step.pitch);
            EXPECT_EQ(sound->GetVolume(), step.heardVolume) << playing << " volume " << step.volume;
            EXPECT_EQ(sound->GetPitch(), step.heardPitch) << playing << " pitch " << step.pitch;
        }
    }
    // What was stored before the voice existed goes onto the voice.
    auto other = f.Make();
    other->SetVolume(0.3f);
    other->SetPitch(0.7f);
    ASSERT_TRUE(other->Play(false));
    EXPECT_FLOAT_EQ(other->GetSource()->GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(other->GetSource()->GetPitch(), 0.7f);
}

TEST(SoundTest, PositionalVoicesFollowTheObject) {
    struct Case {
        int32_t mode;
        Math::Vector3D expected;
    };
    // The sound sits in layer 0 (z-order set to 5); the listener camera in layer 1 (z-order -1).
    const Case cases[] = {
        {2, Math::Vector3D(10.0f, 20.0f, 5.0f)},
        {1, Math::Vector3D(10.0f, 20.0f, -1.0f)},
        {0, Math::Vector3D(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SoundFixture f;
        f.layer(0)->SetZOrder(5.0f);
        auto sound = f.Make(c.mode, true);
        sound->SetPosition(Math::Point2D(10.0f, 20.0f));
        sound->SetIntensity(33.0f);
        f.layer(0)->AddGameObject(sound.Get());
        ASSERT_TRUE(sound->Play(false));
        EXPECT_EQ(sound->GetSource()->IsRelative(), c.mode == 0);
        f.harness.Step();
        ASSERT_NE(sound->GetSource(), nullptr) << c.mode;
        EXPECT_EQ(sound->GetSource()->GetPosition(), c.expected) << c.mode;
        EXPECT_FLOAT_EQ(sound->GetSource()->GetReferenceDistance(), 33.0f);
        sound->Destroy();
        EXPECT_FALSE(sound->IsPlaying());
    }
}

TEST(SoundTest, SameFileAndLoopPointShareTheirData) {
    SoundFixture f;
    auto a = f.Make();
    auto b = f.Make();
    EXPECT_EQ(a->GetSoundData(), b->GetSoundData());
    Core::SmartPointer<Ludora::Sound> clone(a->Clone());
    EXPECT_EQ(clone->GetSoundData(), a->GetSoundData());
    EXPECT_EQ(clone->GetSource(), nullptr);
}

// A clone made of a sounding original starts its own voice with the original's settings.
TEST(SoundTest, ACloneSoundsWithItsOriginalsSettings) {
    SoundFixture f;
    auto original = f.Make(Ludora::Sound::kOwnLayer, true);
    original->SetName("original");
    original->SetPosition(Math::Point2D(7.0f, -3.0f));
    original->SetIntensity(21.0f);
    f.layer(0)->AddGameObject(original.Get());
    ASSERT_TRUE(original->Play(false));
    original->SetVolume(0.375f);
    original->SetPitch(0.625f);
    Core::SmartPointer<Ludora::Sound> clone(original->Clone());
    f.layer(0)->AddGameObject(clone.Get());
    ASSERT_TRUE(clone->Play(false));
    EXPECT_EQ(clone->GetSource()->GetVolume(), 0.375f) << "the clone's volume";
    EXPECT_EQ(clone->GetSource()->GetPitch(), 0.625f) << "the clone's pitch";
    EXPECT_TRUE(clone->GetLooping()) << "the clone's looping";
    EXPECT_EQ(clone->GetPositionMode(), Ludora::Sound::kOwnLayer) << "the clone's position mode";
    EXPECT_EQ(clone->GetIntensity(), 21.0f) << "the clone's intensity";
    EXPECT_EQ(clone->GetName().ToStd(), "original") << "the clone's name";
    EXPECT_EQ(clone->GetPosition(), Math::Point2D(7.0f, -3.0f)) << "the clone's position";
    clone->Stop();
    original->Stop();
}

TEST(SoundTest, MissingFileGivesASilentObject) {
    SoundFixture f;
    Ludora::SoundPtr sound(LUD_NEW Ludora::Sound(f.folder + "/nothing.wav", 2, 10.0f, false, 0.0f, false));
    f.layer(0)->AddGameObject(sound.Get());
    EXPECT_EQ(sound->GetSoundData(), nullptr);
    EXPECT_FALSE(sound->Play(true));
    EXPECT_FALSE(sound->IsPlaying());
    sound->SetVolume(0.5f);
    sound->Pause();
    sound->Rewind();
    f.harness.Step();
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.5f);
}

TEST(SoundTest, StoredFormKeepsSettingsAndRefusesPaths) {
    SoundFixture f;
    auto sound = f.Make(1, true);
    sound->SetVolume(0.4f);
    sound->SetPitch(1.25f);
    Core::MemoryFile out;
    sound->Save(out);
    {
        Ludora::Sound loaded;
        Core::MemoryFile in(out.GetData(), out.GetSize());
        loaded.Load(in);
        ASSERT_FALSE(in.Failed());
        // Looked for by its bare name in the program's sounds folder (not there in tests).
        EXPECT_NE(loaded.GetFileName().View().find("\\Resources\\Sounds\\beep.wav"), std::string_view::npos);
        EXPECT_EQ(loaded.GetPositionMode(), 1);
        EXPECT_TRUE(loaded.GetLooping());
        EXPECT_FLOAT_EQ(loaded.GetVolume(), 0.4f);
        EXPECT_FLOAT_EQ(loaded.GetPitch(), 1.25f);
    }
    // A stored volume of 0 or more and a pitch above 0 are taken, others stand for 1.
    const struct {
        float volume, pitch, loadedVolume, loadedPitch;
    } stored[] = {
        {0.0f, 0.0f, 0.0f, 1.0f},
        {-0.25f, -1.0f, 1.0f, 1.0f},
        {0.125f, 0.0625f, 0.125f, 0.0625f},
    };
    for (const auto& row : stored) {
        std::vector<uint8_t> form = CoreTesting::BytesOf(out);
        const float before[2] = {0.4f, 1.25f}, after[2] = {row.volume, row.pitch};
        const auto* first = reinterpret_cast<const uint8_t*>(before);
        const auto at = std::search(form.begin(), form.end(), first, first + sizeof before);
        ASSERT_NE(at, form.end());
        std::memcpy(&*at, after, sizeof after);
        Ludora::Sound loaded;
        Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
        loaded.Load(in);
        ASSERT_FALSE(in.Failed());
        EXPECT_EQ(loaded.GetVolume(), row.loadedVolume) << "stored volume " << row.volume;
        EXPECT_EQ(loaded.GetPitch(), row.loadedPitch) << "stored pitch " << row.pitch;
    }
    // A stored name with a folder in it is refused.
    std::vector<uint8_t> bytes = CoreTesting::BytesOf(out);
    const std::string from = "beep.wav";
    for (size_t i = 0; i + from.size() <= bytes.size(); ++i) {
        if (std::string(bytes.begin() + i, bytes.begin() + i + from.size()) == from) {
            bytes[i + 4] = '/';
            break;
        }
    }
    Ludora::Sound refused;
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    refused.Load(in);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(refused.GetSoundData(), nullptr);
    EXPECT_TRUE(refused.GetFileName().empty());
}

TEST(SoundTest, NetworkRecordStartsAndStopsTheVoice) {
    SoundFixture f;
    auto sender = f.Make();
    sender->SetVolume(0.6f);
    ASSERT_TRUE(sender->Play(false));
    Core::MemoryFile playing;
    sender->NetworkSyncSend(playing);
    sender->Stop();
    Core::MemoryFile stopped;
    sender->NetworkSyncSend(stopped);

    auto receiver = f.Make();
    Core::MemoryFile in1(playing.GetData(), playing.GetSize());
    receiver->NetworkSyncReceive(in1);
    EXPECT_TRUE(receiver->IsPlaying());
    EXPECT_FLOAT_EQ(receiver->GetVolume(), 0.6f);
    Core::MemoryFile in2(stopped.GetData(), stopped.GetSize());
    receiver->NetworkSyncReceive(in2);
    EXPECT_FALSE(receiver->IsPlaying());
}

// A sound held past its level (here by the game's managed objects, as a script may hold one): the
// level switch and the load free every voice and every sound data of the engine. The sound must
// reach none of what it held (AddressSanitizer sees any such read), behaves as stopped, and plays
// again on data and a voice of its own.
TEST(SoundTest, ASoundKeptPastItsLevelLetsGoOfWhatTheTearDownFreedAndPlaysAgain) {
    enum class Way { LevelSwitch, Load };
    for (const Way way : {Way::LevelSwitch, Way::Load}) {
        SCOPED_TRACE(way == Way::Load ? "load" : "level switch");
        SoundFixture f;
        Ludora::Game& game = f.harness.GetGame();
        auto* kept = LUD_NEW Ludora::Sound(f.beep, 2, 10.0f, true, 0.0f, false);
        ASSERT_TRUE(game.AddManagedObject(kept, "tone"));
        f.layer(0)->AddGameObject(kept);
        kept->SetVolume(0.5f);
        ASSERT_TRUE(kept->Play(false));
        f.harness.Step();
        ASSERT_TRUE(kept->IsPlaying());
        if (way == Way::LevelSwitch) {
            game.RestartLevel();
            f.harness.Step();
        } else {
            Core::MemoryFile out;
            game.Save(out);
            ASSERT_TRUE(game.LoadSavedGame(out.GetData(), out.GetSize()));
        }
        ASSERT_EQ(f.engine().FindSound(f.beep, 0.0f), nullptr) << "the engine freed the data the sound had";
        // Its default voice went too; no sound needs it.
        EXPECT_EQ(f.engine().GetDefaultSource(), nullptr);

        // Stopped with the rest, it keeps its settings and gives nothing back twice.
        EXPECT_EQ(kept->GetSource(), nullptr);
        EXPECT_EQ(kept->GetSoundData(), nullptr);
        EXPECT_FALSE(kept->IsPlaying());
        EXPECT_FLOAT_EQ(kept->GetVolume(), 0.5f);
        kept->SetPitch(1.5f);
        kept->SetLooping(true);
        kept->Stop();
        kept->Pause();
        kept->Rewind();
        kept->Tick(0.02f);
        Core::MemoryFile stored;
        kept->Save(stored);
        Core::MemoryFile synced;
        kept->NetworkSyncSend(synced);
        const size_t voices = f.engine().GetSourceCount();

        // Played again, it takes the file's data anew and a voice with what it had set.
        ASSERT_TRUE(kept->Play(false));
        ASSERT_NE(kept->GetSoundData(), nullptr);
        EXPECT_EQ(kept->GetSoundData(), f.engine().FindSound(f.beep, 0.0f));
        ASSERT_NE(kept->GetSource(), nullptr);
        EXPECT_EQ(f.engine().GetSourceCount(), voices + 1);
        EXPECT_TRUE(kept->IsPlaying());
        EXPECT_FLOAT_EQ(kept->GetSource()->GetVolume(), 0.5f);
        EXPECT_FLOAT_EQ(kept->GetSource()->GetPitch(), 1.5f);
        kept->Destroy();
        EXPECT_FALSE(kept->IsPlaying());
        kept->Tick(0.02f);
        EXPECT_EQ(kept->GetSource(), nullptr);
        EXPECT_EQ(f.engine().GetSourceCount(), voices);
    }
}

}  // namespace
