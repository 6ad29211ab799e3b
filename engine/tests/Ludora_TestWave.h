#pragma once
// The sound files the engine's tests play: 8 kHz, 8-bit mono PCM WAV files of a given length, silent
// or a square wave, written through the sound tests' WAV maker.

#include <cstdint>
#include <string>

#include "sound/tests/Sound_TestFixtures.h"

namespace Ludora::Testing {

// Writes the file (throws when it cannot) and returns its path; a tone alternates 40 steps above and
// below the silent 128 every ten samples.
inline std::string WriteTestWave(const std::string& path, float seconds, bool tone = false) {
    SoundTest::WavLayout layout;
    layout.bits = 8;
    layout.samples.assign(static_cast<uint32_t>(seconds * static_cast<float>(layout.rate)), 128);
    if (tone)
        for (uint32_t i = 0; i < layout.samples.size(); ++i) layout.samples[i] = (i / 10) % 2 ? 168 : 88;
    SoundTest::WriteFile(path, SoundTest::MakeWav(layout));
    return path;
}

}  // namespace Ludora::Testing
