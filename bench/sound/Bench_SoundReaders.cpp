// What one pass of the streaming thread costs per refilled buffer: a half-second chunk read from a
// WAV and decoded from Ogg Vorbis (44.1 kHz stereo), and a whole one-second Ogg decode as a load does.
// What a seek costs the thread that asks for it: the reader moved and a stream's two half-second
// buffers filled from there, in a WAV, in Ogg Vorbis (the decoder finds the place by its granule
// positions) and in Ogg Vorbis with a page missing (decoded from its start up to the place).

#include <benchmark/benchmark.h>

#include "sound/Sound_Data.h"
#include "sound/Sound_Vorbis.h"
#include "sound/tests/Sound_TestFixtures.h"

namespace {

struct Files {
    SoundTest::TempDir dir;
    std::string wav;
    std::string ogg;
    // Eight seconds, without the page that starts 2.57 s in.
    std::string gapOgg;
    Files() {
        SoundTest::WavLayout layout;
        layout.channels = 2;
        layout.rate = 44100;
        layout.samples = SoundTest::SineSamples16(44100 * 4, 2, 44100, 440.0, 0.5);
        wav = dir.Write("b.wav", MakeWav(layout));
        ogg = dir.Write("b.ogg", SoundTest::MakeOgg(2, 44100, 4.0));
        gapOgg = dir.Write("gap.ogg", SoundTest::MeasuredOggFiles()[2].bytes);
    }
};

Files& GetFiles() {
    static Files files;
    return files;
}

void StreamChunks(benchmark::State& state, const std::string& path) {
    Sound::LoadVorbisEntryPoints();
    Sound::SoundData data;
    if (data.Open(path) != Sound::SoundData::kOk) {
        state.SkipWithError("open failed");
        return;
    }
    data.SetChunkSize(44100 * 4 / 2);  // half a second
    for (auto _ : state) {
        unsigned bytes = 0;
        data.Read(&bytes);
        if (bytes == 0) {
            data.Rewind();
            data.Read(&bytes);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 44100 * 2);
}

void BM_WavHalfSecondChunk(benchmark::State& state) { StreamChunks(state, GetFiles().wav); }
void BM_OggHalfSecondChunk(benchmark::State& state) { StreamChunks(state, GetFiles().ogg); }

void BM_OggLoadAllFourSeconds(benchmark::State& state) {
    Sound::LoadVorbisEntryPoints();
    for (auto _ : state) {
        Sound::SoundData data;
        benchmark::DoNotOptimize(data.LoadAll(GetFiles().ogg));
    }
}

// Each iteration seeks to the place and fills two half-second buffers from there.
void SeekAndPrime(benchmark::State& state, const std::string& path, double seconds) {
    Sound::LoadVorbisEntryPoints();
    Sound::SoundData data;
    if (data.Open(path) != Sound::SoundData::kOk) {
        state.SkipWithError("open failed");
        return;
    }
    data.SetChunkSize(44100 * 4 / 2);
    const uint32_t frame = data.FrameAt(seconds);
    for (auto _ : state) {
        data.SeekToFrame(frame);
        for (int buffer = 0; buffer < 2; ++buffer) {
            unsigned bytes = 0;
            data.Read(&bytes);
            benchmark::DoNotOptimize(bytes);
        }
    }
}

void BM_WavSeekAndPrime(benchmark::State& state) { SeekAndPrime(state, GetFiles().wav, 3.0); }
void BM_OggSeekAndPrime(benchmark::State& state) { SeekAndPrime(state, GetFiles().ogg, 3.0); }
void BM_OggPastAGapSeekAndPrime(benchmark::State& state) { SeekAndPrime(state, GetFiles().gapOgg, 6.0); }

BENCHMARK(BM_WavHalfSecondChunk);
BENCHMARK(BM_OggHalfSecondChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OggLoadAllFourSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WavSeekAndPrime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OggSeekAndPrime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OggPastAGapSeekAndPrime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
