// The sound engine on OpenAL Soft's null backend and on a device that mixes only when a test renders:
// device handshake, cache and loop split, the whole-or-stream choice, sources, seeking and the
// streaming thread's handling of each kind.

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>

#include "core/testing/Core_Wait.h"
#include "sound/Sound_Engine.h"
#include "sound/tests/Sound_TestFixtures.h"

using Sound::SoundData;
using Sound::SoundEngine;
using Sound::SoundSource;
using SoundTest::Bytes;
using SoundTest::WavLayout;

namespace {

ALint SourceInt(const SoundSource* source, ALenum what) {
    ALint value = -1;
    alGetSourcei(source->GetALSource(), what, &value);
    return value;
}

ALint BufferSize(unsigned buffer) {
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

// The mixer and the stream thread reach what a test waits for in real time, which may take many
// times as long on a busy machine: the limit only catches a hang.
using CoreTesting::kHang;
using CoreTesting::WaitFor;

// Until the streaming thread has made a whole pass over the voices after this call.
bool WaitForAPass(const SoundEngine& engine) {
    const uint64_t seen = engine.GetPassCount();
    return WaitFor([&] { return engine.GetPassCount() >= seen + 2; });
}

// Until a voice that repeats one buffer has gone round it: its place in the buffer, read over and
// over, has gone back.
bool WaitForAGoRound(const SoundSource* source) {
    ALint last = SourceInt(source, AL_SAMPLE_OFFSET);
    return WaitFor([&] {
        const ALint now = SourceInt(source, AL_SAMPLE_OFFSET);
        const bool back = now < last;
        last = now;
        return back;
    });
}

Bytes Wav(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t bytes) {
    WavLayout layout;
    layout.channels = channels;
    layout.bits = bits;
    layout.rate = rate;
    layout.dataBytes = bytes;
    return MakeWav(layout);
}

// An engine and a folder for the files a test writes; each fixture below opens the engine's device.
class EngineFixture : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) { return dir.Write(name, bytes); }

    SoundTest::TempDir dir;
    SoundEngine engine;
};

// The default device, which plays as time passes.
class SoundEngineTest : public EngineFixture {
protected:
    void SetUp() override { ASSERT_TRUE(engine.Initialize(-1, 30)); }
};

// A device that mixes only when the test renders: a voice moves by the frames rendered, not by the
// time passed, so it stays where a test reads it back and never runs dry while the thread is late,
// however busy the machine.
class RenderedEngineTest : public EngineFixture {
protected:
    static constexpr int kRate = 44100;
    // A small part of any chunk of the streams here, so that the thread's pass after each step feeds a
    // stream before it can run dry.
    static constexpr int kStepFrames = 1024;

    void SetUp() override { ASSERT_TRUE(engine.InitializeRendered(kRate, 2)); }

    // Mixes the next step's frames.
    bool Mix() {
        int16_t out[2 * kStepFrames];
        return engine.Render(out, kStepFrames);
    }
    // Mixes the next step, then waits for a whole pass of the streaming thread over the voices.
    bool Step() { return Mix() && WaitForAPass(engine); }
    // Steps until the condition holds; false if it has not held once that many seconds of sound are
    // rendered, or if the thread made no pass.
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (int frames = 0; !condition(); frames += kStepFrames) {
            if (frames >= seconds * kRate || !Step()) return false;
        }
        return true;
    }
};

TEST(SoundEngineLifetime, InitializeOpensTheDefaultDeviceOnceAndCloseStopsTheThread) {
    SoundEngine engine;
    ASSERT_FALSE(engine.GetDeviceNames().empty());
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_EQ(engine.GetSpeedOfSound(), 0.0f);
    // An index past the list opens the default device like -1 does.
    for (int device : {-1, static_cast<int>(engine.GetDeviceNames().size()), 0}) {
        ASSERT_TRUE(engine.Initialize(device, 30)) << device;
        EXPECT_TRUE(engine.IsInitialized());
        EXPECT_FALSE(engine.Initialize(-1, 30));
        EXPECT_GT(engine.GetSpeedOfSound(), 300.0f);
        ASSERT_NE(engine.GetDefaultSource(), nullptr);
        EXPECT_TRUE(engine.GetDefaultSource()->IsRelative());
        EXPECT_EQ(engine.GetDefaultSource()->GetKind(), SoundSource::kNothing);
        EXPECT_EQ(engine.GetThreadManager().GetThreadCount(), 1u);

        engine.Close();
        EXPECT_FALSE(engine.IsInitialized());
        EXPECT_EQ(engine.GetThreadManager().GetThreadCount(), 0u);
        EXPECT_EQ(engine.GetSpeedOfSound(), 0.0f);
    }
    engine.Close();  // closing twice does nothing
}

TEST(SoundEngineLifetime, NoOutputDeviceLeavesTheEngineSilentAndHarmless) {
    // A fresh process, so that OpenAL reads a driver list that names no usable backend.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
            SoundEngine engine;
            bool ok = !engine.Initialize(-1, 30);
            ok = ok && !engine.IsInitialized() && engine.GetThreadManager().GetThreadCount() == 0;
            ok = ok && engine.CreateSource(nullptr, true, false) == nullptr;
            ok = ok && engine.LoadSound("/nonexistent/x.wav", 0.0f) == nullptr;
            ok = ok && !engine.Play(engine.GetDefaultSource()) && engine.GetDefaultSource() == nullptr;
            ok = ok && !engine.SetMasterVolume(0.5f) && engine.GetMasterVolume() == 1.0f;
            engine.StopAll();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SoundEngineTest, DistanceModelsOutsideTheTableAreRefused) {
    for (int model = 0; model <= 6; ++model) {
        EXPECT_TRUE(engine.SetDistanceModel(model)) << model;
        EXPECT_EQ(engine.GetDistanceModel(), model);
    }
    for (int model : {-1, 7, 100}) {
        EXPECT_FALSE(engine.SetDistanceModel(model)) << model;
        EXPECT_EQ(engine.GetDistanceModel(), 6);
    }
    ALint current = 0;
    alGetIntegerv(AL_DISTANCE_MODEL, &current);
    EXPECT_EQ(current, AL_EXPONENT_DISTANCE_CLAMPED);
}

TEST_F(SoundEngineTest, ListenerSettingsReachOpenAL) {
    EXPECT_TRUE(engine.SetListenerPosition(Math::Vector3D(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(engine.GetListenerPosition(), Math::Vector3D(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(engine.SetMasterVolume(0.25f));
    EXPECT_EQ(engine.GetMasterVolume(), 0.25f);
    float gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.25f);
    EXPECT_FALSE(engine.SetMasterVolume(-1.0f));  // OpenAL refuses a negative gain
    EXPECT_EQ(engine.GetMasterVolume(), 0.25f);
}

TEST_F(SoundEngineTest, LoopPointSplitsTheSoundAtWholeFrames) {
    // 100,000 bytes of 16-bit stereo: 25,000 frames of 4 bytes.
    const std::string path = Write("loop.wav", Wav(2, 16, 44100, 100000));
    const std::string negative = Write("negative.wav", Wav(2, 16, 44100, 100000));
    const std::string notANumber = Write("nan.wav", Wav(2, 16, 44100, 100000));
    const struct {
        const std::string& path;
        float loopPoint;
        float cached;
        std::vector<ALint> sizes;
    } cases[] = {
        {path, 0.0f, 0.0f, {100000}},
        {path, 0.25f, 0.25f, {25000, 75000}},
        {path, 0.3331f, 0.3331f, {33308, 66692}},
        {path, 1.5f, 1.0f, {100000, 0}},
        {negative, -0.5f, 0.0f, {100000}},
        {notANumber, NAN, 0.0f, {100000}},
    };
    for (const auto& c : cases) {
        SoundData* data = engine.LoadSound(c.path, c.loopPoint);
        ASSERT_NE(data, nullptr) << c.loopPoint;
        EXPECT_EQ(data->GetLoopPoint(), c.cached);
        EXPECT_EQ(data->GetPcmSize(), 0u) << "the PCM copy is freed after upload";
        ASSERT_EQ(data->GetBuffers().size(), c.sizes.size()) << c.loopPoint;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) EXPECT_EQ(BufferSize(data->GetBuffers()[i]), c.sizes[i]);
        EXPECT_EQ(engine.FindSound(c.path, c.cached), data) << c.loopPoint;
    }
    // 1.5 was cached as 1.0, so asking for 1.5 misses.
    EXPECT_EQ(engine.FindSound(path, 1.5f), nullptr);
    EXPECT_EQ(engine.FindSound(path + "x", 0.25f), nullptr);
    EXPECT_EQ(engine.LoadSound(Write("bad.wav", Bytes(10, 0)), 0.0f), nullptr);
    EXPECT_EQ(engine.GetOwnedDataCount(), 6u);
}

TEST_F(SoundEngineTest, DecodedSizeAtTheLimitStreams) {
    // 8-bit mono: one byte per frame.
    const std::string atLimit = Write("limit.wav", Wav(1, 8, 44100, 262144));
    const std::string below = Write("below.wav", Wav(1, 8, 44100, 262143));

    SoundData* streamed = engine.LoadSoundOrStream(atLimit, 262144);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->IsReaderOpen());
    EXPECT_EQ(streamed->GetBuffers().size(), 2u);
    EXPECT_EQ(streamed->GetChunkSize(), 22050u);
    EXPECT_EQ(BufferSize(streamed->GetBuffers()[0]), 22050);
    EXPECT_EQ(engine.FindSound(atLimit, 0.0f), nullptr) << "streams are never cached";

    SoundData* whole = engine.LoadSoundOrStream(below, 262144);
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->IsReaderOpen());
    ASSERT_EQ(whole->GetBuffers().size(), 1u);
    EXPECT_EQ(BufferSize(whole->GetBuffers()[0]), 262143);
    EXPECT_EQ(engine.FindSound(below, 0.0f), whole);

    EXPECT_EQ(engine.LoadSoundOrStream(dir.File("none.ogg"), 262144), nullptr);
    EXPECT_EQ(engine.OpenStream(dir.File("none.wav"), 0.5f, 2), nullptr);
    // Fewer than two buffers are raised to two.
    SoundData* raised = engine.OpenStream(below, 0.25f, 0);
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->GetBuffers().size(), 2u);
    EXPECT_EQ(raised->GetChunkSize(), 11025u);
}

// A stream takes from 2 to 64 buffers and chunks of at most 16 MiB, whatever it is asked for: at
// 16,384 bytes a second (8-bit mono), 1,024 seconds are exactly 16 MiB.
TEST_F(SoundEngineTest, AStreamsBuffersAndChunksAreHeldAtTheirLimits) {
    const std::string path = Write("limits.wav", Wav(1, 8, 16384, 16384));
    const struct {
        float seconds;
        unsigned buffers;
        std::size_t heldBuffers;
        uint32_t chunk;
    } cases[] = {
        {0.5f, 1, 2, 8192},
        {0.5f, 2, 2, 8192},
        {0.5f, SoundEngine::kMaxStreamBuffers, 64, 8192},
        {0.5f, SoundEngine::kMaxStreamBuffers + 1, 64, 8192},
        {1023.0f, 2, 2, 1023u * 16384},
        {1024.0f, 2, 2, SoundEngine::kMaxChunkBytes},
        {1025.0f, 2, 2, SoundEngine::kMaxChunkBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.buffers << " buffers");
        SoundData* data = engine.OpenStream(path, c.seconds, c.buffers);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetBuffers().size(), c.heldBuffers);
        EXPECT_EQ(data->GetChunkSize(), c.chunk);
        engine.StopAll();
    }
}

// Each setting of a voice reaches its OpenAL source and reads back from its getter.
TEST_F(SoundEngineTest, EachVoiceSettingReachesItsSourceAndItsGetter) {
    SoundSource* source = engine.CreateSource(engine.LoadSound(Write("v.wav", Wav(1, 16, 22050, 2000)), 0.0f), false, false);
    ASSERT_NE(source, nullptr);
    const auto alFloat = [&](ALenum what) {
        float value = -1.0f;
        alGetSourcef(source->GetALSource(), what, &value);
        return value;
    };
    const struct {
        const char* what;
        bool (SoundSource::*set)(float);
        float (SoundSource::*get)() const;
        ALenum parameter;
        float value;
    } cases[] = {
        {"volume", &SoundSource::SetVolume, &SoundSource::GetVolume, AL_GAIN, 0.25f},
        {"pitch", &SoundSource::SetPitch, &SoundSource::GetPitch, AL_PITCH, 1.5f},
        {"reference distance", &SoundSource::SetReferenceDistance, &SoundSource::GetReferenceDistance,
         AL_REFERENCE_DISTANCE, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE((source->*c.set)(c.value));
        EXPECT_EQ((source->*c.get)(), c.value);
        EXPECT_EQ(alFloat(c.parameter), c.value);
    }
    // Each stays its own: the last setting changed none of the others.
    EXPECT_EQ(alFloat(AL_GAIN), 0.25f);
    EXPECT_EQ(alFloat(AL_PITCH), 1.5f);
    ASSERT_TRUE(source->SetPosition(Math::Vector3D(1, 2, 3)));
    EXPECT_EQ(source->GetPosition(), Math::Vector3D(1, 2, 3));
    float position[3] = {};
    alGetSourcefv(source->GetALSource(), AL_POSITION, position);
    EXPECT_EQ(Math::Vector3D(position[0], position[1], position[2]), Math::Vector3D(1, 2, 3));
}

// A sound with a damaged or missing page plays all that the decoder gives past the gap: the choice
// between whole and stream is made on that length, and a sound loaded whole holds all of it.
TEST_F(SoundEngineTest, ADamagedOggIsChosenAndLoadedByAllThatPlaysOfIt) {
    int file = 0;
    for (const SoundTest::MeasuredOgg& f : SoundTest::MeasuredOggFiles()) {
        SCOPED_TRACE(f.label);
        const std::string path = Write("measured" + std::to_string(file++) + ".ogg", f.bytes);
        const auto bytes = static_cast<unsigned>(f.oggdecFrames * 4);
        ::testing::internal::CaptureStderr();  // the gap is named; that is the reader's to show
        SoundData* whole = engine.LoadSoundOrStream(path, bytes + 1);
        SoundData* streamed = engine.LoadSoundOrStream(path, bytes);
        ::testing::internal::GetCapturedStderr();
        ASSERT_NE(whole, nullptr);
        EXPECT_FALSE(whole->IsReaderOpen()) << "loaded whole";
        ASSERT_EQ(whole->GetBuffers().size(), 1u);
        EXPECT_EQ(BufferSize(whole->GetBuffers()[0]), static_cast<ALint>(bytes));
        ASSERT_NE(streamed, nullptr);
        EXPECT_TRUE(streamed->IsReaderOpen()) << "streamed at the limit";
    }
}

// Samples wider than 16 bits reach OpenAL as 16-bit ones, so every size the engine works out is of
// those: the whole-or-stream choice, the loop split and the stream's chunks.
TEST_F(SoundEngineTest, WideSamplesAreSizedAsTheSixteenBitSamplesTheyBecome) {
    const struct {
        const char* label;
        uint16_t tag;
        uint16_t subFormat;
        uint16_t channels;
        uint16_t bits;
    } cases[] = {
        {"plain 24-bit stereo", 1, 1, 2, 24},
        {"extensible 32-bit float stereo", 0xFFFE, 3, 2, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // One second at 48 kHz: 192,000 bytes as 16-bit stereo, under the limit; the file holds more.
        WavLayout layout;
        layout.formatTag = c.tag;
        layout.subFormat = c.subFormat;
        layout.channels = c.channels;
        layout.channelMask = 0x3;
        layout.bits = c.bits;
        layout.rate = 48000;
        layout.dataBytes = 48000u * c.channels * c.bits / 8;
        const std::string path = Write(std::string(c.label) + ".wav", MakeWav(layout));

        SoundData* whole = engine.LoadSoundOrStream(path, 262144);
        ASSERT_NE(whole, nullptr);
        EXPECT_FALSE(whole->IsReaderOpen());
        EXPECT_DOUBLE_EQ(whole->GetDuration(), 1.0);
        ASSERT_EQ(whole->GetBuffers().size(), 1u);
        const unsigned buffer = whole->GetBuffers()[0];
        EXPECT_EQ(BufferSize(buffer), 192000);
        ALint bits = 0, channels = 0, rate = 0;
        alGetBufferi(buffer, AL_BITS, &bits);
        alGetBufferi(buffer, AL_CHANNELS, &channels);
        alGetBufferi(buffer, AL_FREQUENCY, &rate);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(rate, 48000);

        SoundData* split = engine.LoadSound(path, 0.3331f);
        ASSERT_NE(split, nullptr);
        ASSERT_EQ(split->GetBuffers().size(), 2u);
        EXPECT_EQ(BufferSize(split->GetBuffers()[0]), 63952);  // 0.3331 x 192,000, down to whole frames
        EXPECT_EQ(BufferSize(split->GetBuffers()[1]), 192000 - 63952);

        SoundData* stream = engine.OpenStream(path, 0.5f, 2);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetChunkSize(), 96000u);
        for (unsigned b : stream->GetBuffers()) EXPECT_EQ(BufferSize(b), 96000);
        unsigned bytes = 1;
        ASSERT_EQ(stream->Read(&bytes), SoundData::kOk);
        EXPECT_EQ(bytes, 0u) << "two half-second chunks are the whole second";
    }
}

TEST_F(SoundEngineTest, SourceKindFollowsTheBoundData) {
    const std::string path = Write("k.wav", Wav(2, 16, 22050, 8000));
    const std::string ogg = Write("k.ogg", SoundTest::MakeOgg(2, 22050, 1.0));
    const struct {
        SoundData* data;
        int kind;
    } cases[] = {
        {engine.LoadSound(path, 0.0f), SoundSource::kStatic},
        {engine.LoadSound(path, 0.5f), SoundSource::kIntroLoop},
        {engine.OpenStream(ogg, 0.25f, 3), SoundSource::kStream},
    };
    int lastId = 0;
    for (const auto& c : cases) {
        ASSERT_NE(c.data, nullptr);
        SoundSource* source = engine.CreateSource(c.data, false, false);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->GetKind(), c.kind);
        EXPECT_EQ(source->GetSoundData(), c.data);
        EXPECT_GT(source->GetId(), lastId);
        lastId = source->GetId();
        EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), static_cast<ALint>(c.data->GetBuffers().size()));
    }
    EXPECT_EQ(engine.CreateSource(nullptr, false, false), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), 4u);  // the default source and three
}

TEST_F(RenderedEngineTest, PlayIsRefusedWhilePlayingAndResumesAfterPause) {
    // A second, of which far less is rendered below.
    SoundData* data = engine.LoadSound(Write("p.wav", Wav(1, 16, 22050, 22050 * 2)), 0.0f);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(engine.IsStarted(source));
    EXPECT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsStarted(source));
    EXPECT_FALSE(engine.Play(source));
    // Paused once some of it has played, long before its end.
    ASSERT_TRUE(StepUntil([&] { return SourceInt(source, AL_BYTE_OFFSET) > 0; }, 0.5)) << "nothing of it played";

    EXPECT_TRUE(engine.Pause(source));
    EXPECT_FALSE(engine.IsPlaying(source));
    ASSERT_TRUE(WaitForAPass(engine)) << "the streaming thread made no pass";
    EXPECT_TRUE(engine.IsStarted(source)) << "the thread leaves a paused voice started";
    const ALint offset = SourceInt(source, AL_BYTE_OFFSET);
    EXPECT_GT(offset, 0);
    EXPECT_TRUE(engine.Play(source));
    EXPECT_EQ(SourceInt(source, AL_BYTE_OFFSET), offset) << "a paused source resumes where it paused";

    EXPECT_TRUE(engine.Stop(source));
    EXPECT_FALSE(engine.IsStarted(source));
    EXPECT_FALSE(engine.IsPlaying(source));
    for (auto call : {&SoundEngine::Play, &SoundEngine::Pause, &SoundEngine::Stop, &SoundEngine::Rewind}) {
        EXPECT_FALSE((engine.*call)(nullptr));
    }
    EXPECT_FALSE(engine.IsPlaying(nullptr));
    EXPECT_FALSE(engine.IsStarted(nullptr));
}

TEST_F(SoundEngineTest, ThreadClearsStartedWhenAStaticSoundEnds) {
    SoundData* data = engine.LoadSound(Write("short.wav", Wav(1, 16, 22050, 4410)), 0.0f);  // 0.1 s
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(WaitFor([&] { return !engine.IsStarted(source); }));
    EXPECT_FALSE(engine.IsPlaying(source));

    ASSERT_TRUE(source->SetLooping(true));
    EXPECT_EQ(SourceInt(source, AL_LOOPING), AL_TRUE);
    ASSERT_TRUE(engine.Play(source));
    // Past its end, and a whole pass of the thread after that, the looping voice still plays.
    ASSERT_TRUE(WaitForAGoRound(source)) << "the looping voice never went round";
    ASSERT_TRUE(WaitForAPass(engine)) << "the streaming thread made no pass";
    EXPECT_TRUE(engine.IsStarted(source));
    EXPECT_TRUE(engine.IsPlaying(source));
}

TEST_F(RenderedEngineTest, LoopingStreamNeverEnds) {
    SoundData* data = engine.OpenStream(Write("s.ogg", SoundTest::MakeOgg(2, 22050, 1.0)), 0.5f, 2);
    ASSERT_NE(data, nullptr);
    SoundSource* source = engine.CreateSource(data, true, true);
    ASSERT_TRUE(engine.Play(source));
    // Six half-second chunks fed after the first two: the second-long sound has gone round past its
    // end twice. On the way no mix ran it dry, which would stop it until the thread's next pass, and no
    // pass took it for ended.
    constexpr int kMostSteps = 10 * kRate / kStepFrames;
    for (int step = 0; source->GetRefillCount() < 6; ++step) {
        ASSERT_LT(step, kMostSteps) << "the stream was not fed";
        ASSERT_TRUE(Mix());
        ASSERT_TRUE(engine.IsPlaying(source)) << "ran dry after " << source->GetRefillCount() << " refills";
        ASSERT_TRUE(WaitForAPass(engine)) << "the streaming thread made no pass";
        ASSERT_TRUE(engine.IsStarted(source)) << "taken for ended after " << source->GetRefillCount() << " refills";
    }
    EXPECT_GE(SourceInt(source, AL_BUFFERS_QUEUED), 1);
}

TEST_F(SoundEngineTest, NonLoopingStreamEndsPrimedFromItsStart) {
    // Three chunks of 0.25 s over two buffers: the thread must refill once before the end.
    const std::string path = Write("e.wav", Wav(1, 16, 22050, 3 * 11024));
    SoundData* data = engine.OpenStream(path, 0.25f, 2);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetChunkSize(), 11024u);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_EQ(source->GetKind(), SoundSource::kStream);
    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(WaitFor([&] { return !engine.IsStarted(source); }));
    EXPECT_FALSE(engine.IsPlaying(source));
    // Primed: both buffers queued again with the first two chunks, the reader at the third.
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_INITIAL);
    unsigned bytes = 0;
    ASSERT_EQ(data->Read(&bytes), SoundData::kOk);
    ASSERT_EQ(bytes, 11024u);
    const Bytes expected = SoundTest::PatternBytes(3 * 11024);
    EXPECT_TRUE(std::equal(data->GetPcm(), data->GetPcm() + bytes, expected.begin() + 2 * 11024));
    // And it plays again from the start.
    EXPECT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsStarted(source));
}

TEST_F(RenderedEngineTest, StopOnAStreamRewindsAndPrimesIt) {
    // A second: four chunks of a quarter second, so that the stream still plays after each refill below.
    constexpr uint32_t kBytes = 22050 * 2;
    const std::string path = Write("st.wav", Wav(1, 16, 22050, kBytes));
    SoundData* data = engine.OpenStream(path, 0.25f, 2);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(StepUntil([&] { return source->GetRefillCount() >= 1; }, 1.0)) << "the stream was not fed";
    ASSERT_TRUE(engine.IsPlaying(source));
    // Rewinding a playing stream keeps it playing, from the start.
    ASSERT_TRUE(engine.Rewind(source));
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsStarted(source));
    // And it plays on from there, fed by the thread.
    const uint64_t refills = source->GetRefillCount();
    EXPECT_TRUE(StepUntil([&] { return source->GetRefillCount() > refills; }, 1.0)) << "the rewound stream was not fed";
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsStarted(source));
    ASSERT_TRUE(engine.Stop(source));
    EXPECT_FALSE(engine.IsStarted(source));
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    // The reader sits after the first two chunks of the sound again.
    unsigned bytes = 0;
    ASSERT_EQ(data->Read(&bytes), SoundData::kOk);
    const Bytes expected = SoundTest::PatternBytes(kBytes);
    const uint32_t chunk = data->GetChunkSize();
    EXPECT_TRUE(std::equal(data->GetPcm(), data->GetPcm() + bytes, expected.begin() + 2 * chunk));
}

TEST_F(SoundEngineTest, LoopingIntroPlaysOnceThenOnlyTheTail) {
    // 0.4 s, intro 0.1 s.
    SoundData* data = engine.LoadSound(Write("il.wav", Wav(1, 16, 22050, 17640)), 0.25f);
    SoundSource* source = engine.CreateSource(data, true, true);
    ASSERT_EQ(source->GetKind(), SoundSource::kIntroLoop);
    // Another voice in the list is still serviced in the same passes.
    SoundSource* other = engine.CreateSource(engine.LoadSound(Write("o.wav", Wav(1, 16, 22050, 2204)), 0.0f), true, false);
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(engine.Play(other));
    EXPECT_TRUE(WaitFor([&] { return SourceInt(source, AL_BUFFERS_QUEUED) == 1; }));
    EXPECT_EQ(SourceInt(source, AL_LOOPING), AL_TRUE);
    // The tail goes round and plays on; the other voice played out and the thread saw it end.
    ASSERT_TRUE(WaitForAGoRound(source)) << "the tail never went round";
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(WaitFor([&] { return !engine.IsStarted(other); })) << "the other voice was not serviced";

    // Stop and Play restart the tail only.
    ASSERT_TRUE(engine.Stop(source));
    ASSERT_TRUE(engine.Play(source));
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(SourceInt(source, AL_LOOPING), AL_TRUE);
    EXPECT_TRUE(engine.IsPlaying(source));
}

TEST_F(SoundEngineTest, DestroyingSourcesLeavesTheDataAndStopAllFreesEverything) {
    const std::string path = Write("d.wav", Wav(1, 16, 22050, 2000));
    SoundData* data = engine.LoadSound(path, 0.0f);
    SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    SoundSource stranger;
    EXPECT_FALSE(engine.DestroySource(&stranger));
    EXPECT_TRUE(engine.DestroySource(source));
    EXPECT_FALSE(engine.DestroySource(source));
    EXPECT_EQ(engine.FindSound(path, 0.0f), data);
    EXPECT_EQ(engine.GetOwnedDataCount(), 1u);
    EXPECT_EQ(engine.GetSourceCount(), 1u);

    ASSERT_NE(engine.CreateSource(data, true, false), nullptr);
    ASSERT_NE(engine.OpenStream(path, 0.01f, 2), nullptr);
    const uint64_t before = engine.GetGeneration();
    engine.StopAll();
    EXPECT_EQ(engine.GetSourceCount(), 0u);
    EXPECT_EQ(engine.GetDefaultSource(), nullptr);
    EXPECT_EQ(engine.GetOwnedDataCount(), 0u);
    EXPECT_EQ(engine.FindSound(path, 0.0f), nullptr);
    // What was handed out before is gone, which its holders learn from the generation; a later
    // engine never takes up an earlier one's.
    EXPECT_NE(engine.GetGeneration(), before);
    SoundEngine later;
    EXPECT_NE(later.GetGeneration(), engine.GetGeneration());
    EXPECT_NE(later.GetGeneration(), before);
}

TEST_F(SoundEngineTest, CloseWithPlayingStreamsReturnsPromptly) {
    const std::string ogg = Write("c.ogg", SoundTest::MakeOgg(1, 22050, 1.0));
    std::vector<SoundSource*> sources;
    for (int i = 0; i < 4; ++i) {
        sources.push_back(engine.CreateSource(engine.OpenStream(ogg, 0.1f, 3), false, true));
        ASSERT_TRUE(engine.Play(sources.back()));
    }
    // Each is being fed by the thread.
    for (const SoundSource* source : sources) {
        ASSERT_TRUE(WaitFor([&] { return source->GetRefillCount() >= 1; })) << "a stream was not fed";
    }
    // The streams loop: a Close that waited for them to play out would never return.
    std::future<void> closed = std::async(std::launch::async, [&] { engine.Close(); });
    ASSERT_EQ(closed.wait_for(kHang), std::future_status::ready) << "Close waits for the playing streams";
    EXPECT_EQ(engine.GetThreadManager().GetThreadCount(), 0u);
}

// ---- Seeking, on a rendered device: no voice runs on from the place a test reads back.

// How a voice runs when it is sought.
enum class Running { kNotStarted, kPlaying, kPaused };

const char* Named(Running running) {
    switch (running) {
        case Running::kNotStarted: return "not started";
        case Running::kPlaying: return "playing";
        case Running::kPaused: return "paused";
    }
    return "";
}

void Start(SoundEngine& engine, SoundSource* source, Running running) {
    if (running != Running::kNotStarted) {
        ASSERT_TRUE(engine.Play(source));
    }
    if (running == Running::kPaused) {
        ASSERT_TRUE(engine.Pause(source));
    }
}

// A voice sought keeps running as it ran: a started one plays on from the place, a paused one stays
// paused there, one not started starts there when it is played.
void ExpectRunningOn(SoundEngine& engine, SoundSource* source, Running running) {
    if (running == Running::kNotStarted) {
        EXPECT_FALSE(engine.IsStarted(source));
        ASSERT_TRUE(engine.Play(source));
    }
    EXPECT_TRUE(engine.IsStarted(source));
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), running == Running::kPaused ? AL_PAUSED : AL_PLAYING)
        << "the voice does not run on as it ran";
}

constexpr Running kRunnings[] = {Running::kNotStarted, Running::kPlaying, Running::kPaused};

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g s", seconds);
    return text;
}

// A looping sound loaded whole, and the same one split a quarter of the way in for a loop point, as
// a WAV and as Ogg Vorbis: one second at 8 kHz, 8,000 frames, of which the intro holds 2,000.
TEST_F(RenderedEngineTest, ASeekPutsAWholeVoiceAtTheFrameOfThatTime) {
    const std::string wav = Write("whole.wav", Wav(1, 16, 8000, 16000));
    const std::string ogg = Write("whole.ogg", SoundTest::MakeOgg(1, 8000, 1.0));
    const struct {
        const char* label;
        SoundData* data;
    } sounds[] = {
        {"WAV", engine.LoadSound(wav, 0.0f)},
        {"WAV split", engine.LoadSound(wav, 0.25f)},
        {"Ogg", engine.LoadSound(ogg, 0.0f)},
        {"Ogg split", engine.LoadSound(ogg, 0.25f)},
    };
    constexpr ALint kIntro = 2000;
    const struct {
        double seconds;
        ALint frame;
    } places[] = {
        {0.0, 0}, {0.1, 800}, {0.25, kIntro}, {0.5, 4000}, {7999.0 / 8000, 7999}, {3.0, 7999}, {-1.0, 0}, {NAN, 0},
    };
    for (const auto& sound : sounds) {
        SoundData* data = sound.data;
        ASSERT_NE(data, nullptr) << sound.label;
        ASSERT_EQ(data->GetFrameCount(), 8000u) << sound.label;
        const bool split = data->GetLoopPoint() != 0.0f;
        for (const auto& place : places) {
            for (const Running running : kRunnings) {
                SCOPED_TRACE(testing::Message() << sound.label << ", " << Seconds(place.seconds) << ", " << Named(running));
                SoundSource* source = engine.CreateSource(data, true, true);
                ASSERT_NE(source, nullptr);
                Start(engine, source, running);
                ASSERT_TRUE(engine.Seek(source, place.seconds));
                ExpectRunningOn(engine, source, running);
                if (split && place.frame >= kIntro) {
                    // Past the intro the thread lets it go, and the tail loops from where the voice is.
                    EXPECT_TRUE(WaitFor([&] { return SourceInt(source, AL_BUFFERS_QUEUED) == 1; }))
                        << "the intro was never let go";
                    EXPECT_EQ(SourceInt(source, AL_LOOPING), AL_TRUE) << "the tail does not loop";
                    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), place.frame - kIntro) << "not at that frame of the tail";
                } else {
                    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), place.frame) << "not at the frame of that time";
                    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), static_cast<ALint>(data->GetBuffers().size()))
                        << "buffers queued";
                }
                EXPECT_TRUE(engine.DestroySource(source));
            }
        }
    }
    EXPECT_FALSE(engine.Seek(nullptr, 0.5));
    EXPECT_FALSE(engine.Seek(engine.GetDefaultSource(), 0.5)) << "no sound to seek in";
}

// Once the intro has been let go, a place inside it queues it again: it plays once more, and then only
// the tail loops.
TEST_F(RenderedEngineTest, ASeekBackIntoALetGoIntroPlaysItOnceMore) {
    SoundData* split = engine.LoadSound(Write("intro.wav", Wav(1, 16, 8000, 16000)), 0.25f);
    SoundSource* source = engine.CreateSource(split, true, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(engine.Seek(source, 0.5));
    ASSERT_TRUE(WaitFor([&] { return SourceInt(source, AL_BUFFERS_QUEUED) == 1; }));
    ASSERT_TRUE(engine.Seek(source, 0.1));
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2) << "the intro is not queued again";
    EXPECT_EQ(SourceInt(source, AL_LOOPING), AL_FALSE) << "the tail would loop before the intro has played";
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 800) << "not at the frame of that time";
    EXPECT_TRUE(engine.IsPlaying(source));
    EXPECT_TRUE(StepUntil([&] { return SourceInt(source, AL_BUFFERS_QUEUED) == 1 && SourceInt(source, AL_LOOPING) == AL_TRUE; },
                          1.0))
        << "the intro did not play out into the looping tail";
    EXPECT_TRUE(engine.IsPlaying(source));
}

// A stream is refilled from the place: its buffers queued again with the chunks from there on, the
// reader after them. One second at 22,050 Hz, 22,050 frames, in chunks of 5,512 frames over two
// buffers, as a 16-bit mono WAV and as Ogg Vorbis, which hold the same table. A looping stream goes on
// from its start within the same refill.
TEST_F(RenderedEngineTest, ASeekRefillsAStreamFromThatFrame) {
    const std::string wav = Write("stream.wav", Wav(1, 16, 22050, 44100));
    const std::string ogg = Write("stream.ogg", SoundTest::MakeOgg(2, 22050, 1.0));
    constexpr uint32_t kChunk = 5512;
    constexpr uint32_t kLast = 22049;
    const struct {
        double seconds;
        bool looping;
        std::vector<uint32_t> queued;  // frames in each queued buffer, in queue order
        uint32_t next;                 // the frame the reader reads next
        uint32_t nextFrames;           // and how many of them a chunk holds
    } cases[] = {
        {0.0, false, {kChunk, kChunk}, 2 * kChunk, kChunk},
        {-2.0, false, {kChunk, kChunk}, 2 * kChunk, kChunk},
        {0.5, false, {kChunk, kChunk}, 11025 + 2 * kChunk, 1},
        {kChunk / 22050.0, false, {kChunk, kChunk}, 3 * kChunk, kChunk},
        {kLast / 22050.0, false, {1}, 0, 0},
        {4.0, false, {1}, 0, 0},
        {kLast / 22050.0, true, {1, kChunk}, kChunk, kChunk},
        {19050 / 22050.0, true, {3000, kChunk}, kChunk, kChunk},
    };
    for (const std::string& path : {wav, ogg}) {
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        const uint32_t frameBytes = whole.GetFrameBytes();
        for (const auto& c : cases) {
            for (const Running running : kRunnings) {
                SCOPED_TRACE(testing::Message() << path.substr(path.size() - 3) << ", " << Seconds(c.seconds)
                                                << (c.looping ? ", looping, " : ", ") << Named(running));
                SoundData* data = engine.OpenStream(path, 0.25f, 2);
                ASSERT_NE(data, nullptr);
                ASSERT_EQ(data->GetChunkSize(), kChunk * frameBytes);
                SoundSource* source = engine.CreateSource(data, true, c.looping);
                ASSERT_NE(source, nullptr);
                Start(engine, source, running);
                ASSERT_TRUE(engine.Seek(source, c.seconds));
                // A stream not started is left primed for its Play.
                const ALint state = running == Running::kNotStarted ? AL_INITIAL
                                    : running == Running::kPaused   ? AL_PAUSED
                                                                    : AL_PLAYING;
                EXPECT_EQ(engine.IsStarted(source), running != Running::kNotStarted);
                EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), state) << "the voice does not run on as it ran";
                EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 0) << "not at the head of its new queue";
                ASSERT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), static_cast<ALint>(c.queued.size())) << "buffers queued";
                for (std::size_t i = 0; i < c.queued.size(); ++i) {
                    EXPECT_EQ(BufferSize(data->GetBuffers()[i]), static_cast<ALint>(c.queued[i] * frameBytes))
                        << "the bytes of queued buffer " << i;
                }
                // Nothing of the stream has played, so the thread has not touched its reader since.
                unsigned bytes = 0;
                ASSERT_EQ(data->Read(&bytes), SoundData::kOk);
                ASSERT_EQ(bytes, c.nextFrames * frameBytes) << "the bytes of the reader's next chunk";
                const uint8_t* expected = whole.GetPcm() + static_cast<std::size_t>(c.next) * frameBytes;
                EXPECT_TRUE(std::equal(data->GetPcm(), data->GetPcm() + bytes, expected)) << "not the samples from there";
                engine.StopAll();
            }
        }
    }
}

// A place at or past the end is the last whole frame: from there a voice ends, or goes on from its
// loop point, or from its start when it is a stream, when it loops. One second at 8 kHz: 8,000
// frames, an intro of 2,000 and chunks of 2,000.
TEST_F(RenderedEngineTest, AVoiceSoughtPastItsEndEndsOrGoesOnFromItsLoop) {
    const std::string path = Write("end.wav", Wav(1, 16, 8000, 16000));
    const auto offset = [](SoundSource* s) { return SourceInt(s, AL_SAMPLE_OFFSET); };
    const auto firstBuffer = [](SoundSource* s) { return BufferSize(s->GetSoundData()->GetBuffers()[0]); };
    for (const bool looping : {false, true}) {
        const struct {
            const char* kind;
            SoundData* data;
            std::function<bool(SoundSource*)> atTheEnd;
            // Shows that a looping voice went round.
            std::function<bool(SoundSource*)> wentRound;
        } kinds[] = {
            {"whole", engine.LoadSound(path, 0.0f), [&](SoundSource* s) { return offset(s) == 7999; },
             [&](SoundSource* s) { return offset(s) < 7999; }},
            // Looping, the intro is let go at once, and the place is the tail's last frame.
            {"split", engine.LoadSound(path, 0.25f),
             [&](SoundSource* s) {
                 return looping ? SourceInt(s, AL_BUFFERS_QUEUED) == 1 && offset(s) == 5999 : offset(s) == 7999;
             },
             [&](SoundSource* s) { return offset(s) < 5999; }},
            // The buffer of the last frame is refilled with a whole chunk from the start.
            {"stream", engine.OpenStream(path, 0.25f, 2), [&](SoundSource* s) { return firstBuffer(s) == 2; },
             [&](SoundSource* s) { return firstBuffer(s) == 4000; }},
        };
        for (const auto& k : kinds) {
            SCOPED_TRACE(testing::Message() << k.kind << (looping ? ", looping" : ""));
            ASSERT_NE(k.data, nullptr);
            SoundSource* source = engine.CreateSource(k.data, true, looping);
            ASSERT_NE(source, nullptr);
            ASSERT_TRUE(engine.Play(source));
            ASSERT_TRUE(engine.Seek(source, 1e9));
            if (looping && k.data->GetLoopPoint() != 0.0f) {
                ASSERT_TRUE(WaitFor([&] { return k.atTheEnd(source); }));
            } else {
                ASSERT_TRUE(k.atTheEnd(source));
            }
            if (looping) {
                EXPECT_TRUE(StepUntil([&] { return k.wentRound(source) && engine.IsPlaying(source); }, 1.0));
            } else {
                EXPECT_TRUE(StepUntil([&] { return !engine.IsPlaying(source); }, 1.0));
            }
            EXPECT_TRUE(engine.DestroySource(source));
        }
    }
}

}  // namespace
