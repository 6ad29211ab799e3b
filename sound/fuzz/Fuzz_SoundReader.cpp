// Feeds arbitrary bytes to one sound reader (WAV or Ogg Vorbis, by FUZZ_SOUND_EXTENSION): the header
// parse, whole decoding and chunked streaming with a rewind and seeks must refuse or succeed, never
// misbehave.

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/testing/Core_TemporaryFolder.h"
#include "sound/Sound_Data.h"
#include "sound/Sound_Vorbis.h"

#ifndef FUZZ_SOUND_EXTENSION
#define FUZZ_SOUND_EXTENSION "ogg"
#endif

namespace {

// The input goes to a file in a folder of the run's own, which goes when the run ends.
const std::string& InputPath() {
    static const CoreTesting::TemporaryFolder folder("fuzz_sound");
    static const std::string path = folder.File("input." FUZZ_SOUND_EXTENSION);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Sound::LoadVorbisEntryPoints();
    const std::string& path = InputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    {
        Sound::SoundData whole;
        whole.LoadAll(path);
    }
    Sound::SoundData stream;
    if (stream.Open(path) == Sound::SoundData::kOk) {
        stream.SetChunkSize(4096u - 4096u % stream.GetFrameBytes());
        for (int pass = 0; pass < 2; ++pass) {
            unsigned bytes = 1;
            for (int i = 0; i < 64 && bytes != 0; ++i) stream.Read(&bytes);
            stream.Rewind();
        }
        const uint32_t frames = stream.GetFrameCount();
        for (const uint32_t frame : {frames / 2, frames == 0 ? 0 : frames - 1, frames + 1}) {
            stream.SeekToFrame(frame);
            unsigned bytes = 1;
            for (int i = 0; i < 16 && bytes != 0; ++i) stream.Read(&bytes);
        }
    }
    std::remove(path.c_str());
    return 0;
}
