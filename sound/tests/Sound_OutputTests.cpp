// A played sound reaches the output: OpenAL Soft's wave-file backend captures what the device
// plays, and the capture must hold the tone, and only where the device was when it was played; and
// what a device renders frame by frame holds a sought voice from its place on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/testing/Core_Wait.h"
#include "sound/Sound_Engine.h"
#include "sound/tests/Sound_HeldMixer.h"
#include "sound/tests/Sound_TestFixtures.h"

using SoundTest::Bytes;

namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

struct Capture {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;
};

// The backend writes a plain RIFF/WAVE file; its sizes are final once the device is closed.
Capture ParseCapture(const Bytes& file) {
    Capture c;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint32_t size = Le32(&file[at + 4]);
        const uint8_t* payload = &file[at + 8];
        if (std::memcmp(&file[at], "fmt ", 4) == 0 && size >= 16) {
            c.channels = static_cast<uint16_t>(payload[2] | (payload[3] << 8));
            c.rate = Le32(payload + 4);
            c.bits = static_cast<uint16_t>(payload[14] | (payload[15] << 8));
        } else if (std::memcmp(&file[at], "data", 4) == 0) {
            const std::size_t bytes = std::min<std::size_t>(size, file.size() - at - 8);
            c.samples.resize(bytes / 2);
            std::memcpy(c.samples.data(), payload, c.samples.size() * 2);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return c;
}

// Where the tone is loud between two times (seconds of capture): its first and last loud frames
// and how many were loud. The tone peaks at half scale, so anything above an eighth of it is the tone.
struct Loudness {
    double onset = -1.0;
    double end = -1.0;
    std::size_t loud = 0;
};

Loudness LoudBetween(const Capture& capture, double from, double to) {
    const std::size_t frames = capture.samples.size() / 2;
    const auto frameAt = [&](double t) {
        return std::min(frames, static_cast<std::size_t>(std::max(0.0, t) * 44100));
    };
    Loudness result;
    for (std::size_t f = frameAt(from); f < frameAt(to); ++f) {
        const int level = std::max(std::abs(capture.samples[2 * f]), std::abs(capture.samples[2 * f + 1]));
        if (level < 2000) continue;
        if (result.loud++ == 0) result.onset = static_cast<double>(f) / 44100.0;
        result.end = static_cast<double>(f) / 44100.0;
    }
    return result;
}

// OpenAL Soft's wave-file backend for the whole process: each device opened writes what it plays
// to the capture file, from its start. Set up before the first OpenAL call of the process, which
// reads the configuration once.
class WaveOutput {
public:
    static WaveOutput& Get() {
        static WaveOutput output;
        return output;
    }
    SoundTest::TempDir dir;
    const std::string capturePath = dir.File("capture.wav");

private:
    WaveOutput() {
        const std::string configPath = dir.File("alsoft.conf");
        const std::string config = "drivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 44100\n"
                                   "[wave]\nfile = " + capturePath + "\n";
        SoundTest::WriteFile(configPath, Bytes(config.begin(), config.end()));
        unsetenv("ALSOFT_DRIVERS");
        setenv("ALSOFT_CONF", configPath.c_str(), 1);
    }
};

// Waits for the mixer and the stream thread, with a limit that only catches a hang.
using CoreTesting::WaitFor;

// The tone is played, then the engine stops and frees everything (as every level switch and load
// does, its default source included) and the tone is loaded and played again: both are heard, each
// where the device had got to when it was played, and nowhere else.
TEST(SoundOutput, PlayedToneAppearsInTheCaptureInItsTimeWindowAlsoAfterStopAll) {
    const WaveOutput& output = WaveOutput::Get();
    const SoundTest::TempDir& dir = output.dir;
    const std::string& capturePath = output.capturePath;

    // 0.3 s of a 1 kHz tone at half scale.
    constexpr double kToneSeconds = 0.3;
    SoundTest::WavLayout layout;
    layout.rate = 44100;
    layout.samples = SoundTest::SineSamples16(static_cast<uint32_t>(44100 * kToneSeconds), 1, 44100, 1000.0, 0.5);
    const std::string tone = dir.Write("tone.wav", MakeWav(layout));

    // Where the device was just before each play and just after it, and the window of the capture
    // each play owns: from well before it (0.4 s of silence before the first, 0.2 s between them)
    // to the next.
    double before[2] = {};
    double after[2] = {};
    double windows[3] = {0.0, 0.0, 1e9};
    {
        Sound::SoundEngine engine;
        ASSERT_TRUE(engine.Initialize(-1, 30));
        const SoundTest::DeviceClock clock;
        ASSERT_TRUE(clock.IsKnown()) << "no device clock";
        ASSERT_TRUE(WaitFor([&] { return clock.Seconds() >= 0.4; })) << "the device mixes nothing";
        for (int i = 0; i < 2; ++i) {
            if (i == 1) {
                engine.StopAll();
                ASSERT_EQ(engine.GetDefaultSource(), nullptr);
                ASSERT_TRUE(WaitFor([&] { return clock.Seconds() >= windows[1] + 0.1; }));
            }
            Sound::SoundData* data = engine.LoadSound(tone, 0.0f);
            ASSERT_NE(data, nullptr);
            Sound::SoundSource* source = engine.CreateSource(data, true, false);
            ASSERT_NE(source, nullptr);
            before[i] = clock.Seconds();
            ASSERT_TRUE(engine.Play(source));
            after[i] = clock.Seconds();
            ASSERT_TRUE(WaitFor([&] { return !engine.IsStarted(source); })) << "the tone never ended";
            // All of it is in the capture before the mixing period in which it was seen ended is out.
            if (i == 0) windows[1] = clock.Seconds() + 0.1;
        }
        engine.Close();
    }

    const Capture capture = ParseCapture(SoundTest::ReadFile(capturePath));
    ASSERT_EQ(capture.channels, 2);
    ASSERT_EQ(capture.bits, 16);
    ASSERT_EQ(capture.rate, 44100u);
    ASSERT_GT(capture.samples.size() / 2, static_cast<std::size_t>(44100 * (before[1] + kToneSeconds)));

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Loudness tone = LoudBetween(capture, windows[i], windows[i + 1]);
        ASSERT_GT(tone.loud, 0u) << "the capture is silent";
        // Silence before the play; the onset in the first mixing after it.
        EXPECT_GE(tone.onset, before[i]);
        EXPECT_LE(tone.onset, after[i] + 0.005);
        EXPECT_NEAR(tone.end - tone.onset, kToneSeconds, 0.03);
        // A sine spends most of its time above an eighth of its peak.
        EXPECT_GT(tone.loud, static_cast<std::size_t>(44100 * kToneSeconds * 0.8));
    }
}

// The loudest sample of either channel between two times (seconds of capture).
int PeakBetween(const Capture& capture, double from, double to) {
    const std::size_t frames = capture.samples.size() / 2;
    int peak = 0;
    for (auto f = static_cast<std::size_t>(from * 44100); f < std::min(frames, static_cast<std::size_t>(to * 44100)); ++f) {
        peak = std::max({peak, std::abs(capture.samples[2 * f]), std::abs(capture.samples[2 * f + 1])});
    }
    return peak;
}

// A voice sought before it plays is heard from that place on, loaded whole and streamed in chunks the
// thread refills one after another. The sound is a staircase of eight steps of a quarter second, a
// 1 kHz tone a tenth of full scale louder at each step; sought into the middle of the fourth, what is
// heard is the second half of that step, then the four louder ones in their turn, and nothing else.
TEST(SoundOutput, ASoughtVoiceIsHeardFromItsPlaceOn) {
    const WaveOutput& output = WaveOutput::Get();
    constexpr uint32_t kStep = 11025;
    Bytes staircase;
    for (int step = 0; step < 8; ++step) {
        const Bytes tone = SoundTest::SineSamples16(kStep, 1, 44100, 1000.0, 0.1 * (step + 1));
        staircase.insert(staircase.end(), tone.begin(), tone.end());
    }
    SoundTest::WavLayout layout;
    layout.rate = 44100;
    layout.samples = staircase;
    const std::string path = output.dir.Write("staircase.wav", MakeWav(layout));
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "whole");
        Capture capture;
        capture.channels = 2;
        capture.rate = 44100;
        capture.bits = 16;
        {
            Sound::SoundEngine engine;
            ASSERT_TRUE(engine.InitializeRendered(44100, 10));
            Sound::SoundData* data = streamed ? engine.OpenStream(path, 0.1f, 2) : engine.LoadSound(path, 0.0f);
            ASSERT_NE(data, nullptr);
            Sound::SoundSource* source = engine.CreateSource(data, true, false);
            ASSERT_NE(source, nullptr);
            ASSERT_TRUE(engine.Seek(source, 3.5 * kStep / 44100.0));
            ASSERT_TRUE(engine.Play(source));
            // The mixer goes on by a small part of a chunk at a time, with a whole pass of the thread
            // between: the stream is always fed before it runs dry, however slow the machine.
            constexpr int kFrames = 1024;
            while (engine.IsStarted(source)) {
                ASSERT_LT(capture.samples.size(), 2u * 44100 * 10) << "the voice never ended";
                const uint64_t passes = engine.GetPassCount();
                ASSERT_TRUE(WaitFor([&] { return engine.GetPassCount() >= passes + 2; })) << "the thread made no pass";
                const std::size_t at = capture.samples.size();
                capture.samples.resize(at + 2 * kFrames);
                ASSERT_TRUE(engine.Render(&capture.samples[at], kFrames));
            }
            engine.Close();
        }
        ASSERT_EQ(capture.rate, 44100u);
        const Loudness heard = LoudBetween(capture, 0.0, 1e9);
        ASSERT_GT(heard.loud, 0u) << "the capture is silent";
        constexpr double kStepSeconds = kStep / 44100.0;
        EXPECT_NEAR(heard.end - heard.onset, 4.5 * kStepSeconds, 0.02) << "not all from the place on";
        // Each step's level, away from its edges, beside the last one's.
        const double margin = 0.01;
        const double lastFrom = heard.onset + 3.5 * kStepSeconds;
        const int last = PeakBetween(capture, lastFrom + margin, lastFrom + kStepSeconds - margin);
        ASSERT_GT(last, 0);
        EXPECT_NEAR(static_cast<double>(PeakBetween(capture, heard.onset + margin, heard.onset + 0.5 * kStepSeconds - margin)) / last,
                    0.5, 0.02)
            << "the first thing heard is not the fourth step";
        for (int step = 4; step < 8; ++step) {
            const double from = heard.onset + (step - 3.5) * kStepSeconds;
            const int peak = PeakBetween(capture, from + margin, from + kStepSeconds - margin);
            EXPECT_NEAR(static_cast<double>(peak) / last, (step + 1) / 8.0, 0.02) << "step " << step + 1;
        }
    }
}

}  // namespace
