// Writes the seed corpora of the sound reader fuzz targets: small WAV and Ogg Vorbis files of the
// layouts the readers support, Ogg files with a gap, and Ogg files whose positions do not all count what
// plays. Usage: sound_make_fuzz_seeds <fuzz/corpus folder>
#include <cstdio>
#include <string>

#include "sound/tests/Sound_TestFixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    using SoundTest::WavLayout;
    struct Seed {
        const char* name;
        WavLayout layout;
    };
    Seed seeds[8];
    seeds[0] = {"pcm16_mono.wav", {}};
    seeds[1] = {"pcm8_stereo.wav", {}};
    seeds[1].layout.channels = 2;
    seeds[1].layout.bits = 8;
    seeds[2] = {"ext_51.wav", {}};
    seeds[2].layout.formatTag = 0xFFFE;
    seeds[2].layout.channels = 6;
    seeds[2].layout.channelMask = 0x3F;
    seeds[2].layout.dataBytes = 48;
    seeds[3] = {"lower_list.wav", {}};
    seeds[3].layout.lowerCaseTags = true;
    seeds[3].layout.chunksBeforeData = {{"LIST", SoundTest::Bytes(5, 'a')}};
    seeds[4] = {"fmt_after_data.wav", {}};
    seeds[4].layout.fmtAfterData = true;
    seeds[5] = {"pcm24_mono.wav", {}};
    seeds[5].layout.bits = 24;
    seeds[5].layout.dataBytes = 30;
    seeds[6] = {"pcm32_mono.wav", {}};
    seeds[6].layout.bits = 32;
    seeds[6].layout.dataBytes = 40;
    seeds[7] = {"ext_float_stereo.wav", {}};
    seeds[7].layout.formatTag = 0xFFFE;
    seeds[7].layout.channels = 2;
    seeds[7].layout.channelMask = 0x3;
    seeds[7].layout.bits = 32;
    seeds[7].layout.subFormat = 3;
    seeds[7].layout.dataBytes = 80;
    for (const Seed& s : seeds) SoundTest::WriteFile(root + "/fuzz_sound_wav/" + s.name, MakeWav(s.layout));
    for (int channels : {1, 2, 6}) {
        SoundTest::WriteFile(root + "/fuzz_sound_ogg/ch" + std::to_string(channels) + ".ogg",
                             SoundTest::MakeOgg(channels, 8000, 0.05));
    }
    // Files the decoder passes over a gap in: a page left out of the middle, and a file put twice.
    SoundTest::WriteFile(root + "/fuzz_sound_ogg/gap.ogg",
                         SoundTest::WithoutOggPage(SoundTest::MakeOgg(1, 8000, 8.0), 2));
    const SoundTest::Bytes once = SoundTest::MakeOgg(1, 8000, 0.05);
    SoundTest::Bytes twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    SoundTest::WriteFile(root + "/fuzz_sound_ogg/twice.ogg", twice);
    // Files whose positions do not all count what plays: a first page that trims the start, audio on
    // the last header page, a file cut inside a page.
    const SoundTest::Bytes second = SoundTest::MakeOgg(1, 8000, 1.0);
    SoundTest::WriteFile(root + "/fuzz_sound_ogg/trimmed.ogg",
                         SoundTest::WithOggPositionsLowered(SoundTest::RepagedOgg(second, 3, false), 100, false));
    SoundTest::WriteFile(root + "/fuzz_sound_ogg/first_lowered.ogg",
                         SoundTest::WithOggPositionsLowered(second, 1000, true));
    SoundTest::WriteFile(root + "/fuzz_sound_ogg/header_audio.ogg", SoundTest::RepagedOgg(second, 3, true));
    const SoundTest::Bytes eight = SoundTest::MakeOgg(1, 8000, 8.0);
    const std::vector<std::size_t> pages = SoundTest::OggPages(eight);
    SoundTest::WriteFile(root + "/fuzz_sound_ogg/cut.ogg",
                         SoundTest::Bytes(eight.begin(), eight.begin() + static_cast<std::ptrdiff_t>(pages[3] + 40)));
    return 0;
}
