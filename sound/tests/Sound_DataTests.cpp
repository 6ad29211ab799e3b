// The WAV and Ogg Vorbis readers: reader choice, header parsing, format choice, bounded input,
// chunked reads and the 5.1 channel order.

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "sound/Sound_Data.h"
#include "sound/Sound_Vorbis.h"
#include "sound/tests/Sound_TestFixtures.h"

using Sound::SoundData;
using SoundTest::Bytes;
using SoundTest::WavLayout;

namespace {

class SoundDataTest : public ::testing::Test {
protected:
    void SetUp() override { Sound::LoadVorbisEntryPoints(); }

    std::string Write(const std::string& name, const Bytes& bytes) { return dir.Write(name, bytes); }

    // Reads a stream to its end in chunks of the given size.
    static Bytes ReadAll(SoundData& data, uint32_t chunk) {
        data.SetChunkSize(chunk);
        Bytes all;
        for (;;) {
            unsigned bytes = 0;
            EXPECT_EQ(data.Read(&bytes), SoundData::kOk);
            if (bytes == 0) break;
            EXPECT_LE(bytes, chunk);
            all.insert(all.end(), data.GetPcm(), data.GetPcm() + bytes);
        }
        return all;
    }

    SoundTest::TempDir dir;
};

TEST_F(SoundDataTest, ReaderIsChosenByTheLastThreeLettersInAnyCase) {
    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"ab", SoundData::kBadName}, {"", SoundData::kBadName},       {"x.mp3", SoundData::kBadFile},
        {"wav", SoundData::kReaderWave}, {"a.Wav", SoundData::kReaderWave}, {"nodotwav", SoundData::kReaderWave},
        {"b.OGG", SoundData::kReaderOgg}, {"c.ogg", SoundData::kReaderOgg}, {"d.wave", SoundData::kBadFile},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoundData::ChooseReader(c.name), c.expected) << c.name;
        SoundData data;
        if (c.expected < 0) {
            EXPECT_EQ(data.Open(c.name), c.expected) << c.name;
        }
    }
    SoundData data;
    EXPECT_EQ(data.Open(dir.File("missing.wav")), SoundData::kBadName);
    EXPECT_EQ(data.Open(dir.File("missing.ogg")), SoundData::kBadName);
}

// A sound that cannot be read is named on standard error with the reason, once however often it is
// loaded; its status is what it was. A good sound says nothing.
TEST_F(SoundDataTest, AnUnreadableSoundIsNamedOnceWithTheReason) {
    WavLayout layout;
    layout.dataBytes = 40;
    const Bytes wav = MakeWav(layout);
    const struct {
        std::string path;
        bool whole;  // LoadAll, else Open
        int status;
        std::string why;
    } cases[] = {
        {dir.File("missing.wav"), false, SoundData::kBadName, "No such file or directory"},
        {Write("junk.ogg", SoundTest::PatternBytes(5000)), false, SoundData::kBadFile,
         "it is not a WAV or Ogg Vorbis sound that can be played, or it is damaged"},
        {Write("cut.wav", Bytes(wav.begin(), wav.end() - 1)), true, SoundData::kBadFile,
         "it is not a WAV or Ogg Vorbis sound that can be played, or it is damaged"},
        {Write("song.mp3", wav), false, SoundData::kBadFile, "its name ends neither in .wav nor in .ogg"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        for (int load = 0; load < 2; ++load) {
            SoundData data;
            EXPECT_EQ(c.whole ? data.LoadAll(c.path) : data.Open(c.path), c.status) << c.path;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cannot read the sound \"" + c.path + "\": " + c.why + "\n");
    }
    ::testing::internal::CaptureStderr();
    SoundData good;
    EXPECT_EQ(good.LoadAll(Write("good.wav", wav)), SoundData::kOk);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

struct FormatCase {
    const char* label;
    uint16_t tag;
    uint16_t channels;
    uint16_t bits;
    uint32_t mask;
    const char* format;  // null: refused with -2
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class WavFormatTest : public SoundDataTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WavFormatTest, HeaderMapsToTheFormatTable) {
    const FormatCase& c = GetParam();
    WavLayout layout;
    layout.formatTag = c.tag;
    layout.channels = c.channels;
    layout.bits = c.bits;
    layout.channelMask = c.mask;
    layout.rate = 11025;
    layout.dataBytes = static_cast<uint32_t>(c.channels * c.bits / 8 * 10);
    const std::string path = Write("f.wav", MakeWav(layout));
    SoundData data;
    const int status = data.Open(path);
    if (!c.format) {
        EXPECT_EQ(status, SoundData::kBadFile);
        EXPECT_FALSE(data.IsReaderOpen());
        EXPECT_TRUE(data.GetName().empty());
        EXPECT_EQ(data.GetFormat(), 0);
        return;
    }
    ASSERT_EQ(status, SoundData::kOk);
    EXPECT_EQ(data.GetFormat(), alGetEnumValue(c.format));
    EXPECT_EQ(data.GetName().ToStd(), path);
    EXPECT_EQ(data.GetWaveInfo().headerType, c.tag == 1 ? SoundData::kHeaderPcm : SoundData::kHeaderExtensible);
    EXPECT_EQ(data.GetWaveInfo().channelMask, c.tag == 1 ? 0u : c.mask);
    EXPECT_EQ(data.GetDataSize(), layout.dataBytes);
    EXPECT_EQ(data.GetDataOffset(), c.tag == 1 ? 44u : 68u);
    EXPECT_DOUBLE_EQ(data.GetDuration(), 10.0 / 11025.0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormatTest,
    ::testing::Values(FormatCase{"pcm_mono8", 1, 1, 8, 0, "AL_FORMAT_MONO8"},
                      FormatCase{"pcm_mono16", 1, 1, 16, 0, "AL_FORMAT_MONO16"},
                      FormatCase{"pcm_mono24", 1, 1, 24, 0, "AL_FORMAT_MONO16"},
                      FormatCase{"pcm_stereo8", 1, 2, 8, 0, "AL_FORMAT_STEREO8"},
                      FormatCase{"pcm_stereo16", 1, 2, 16, 0, "AL_FORMAT_STEREO16"},
                      FormatCase{"pcm_quad16", 1, 4, 16, 0, "AL_FORMAT_QUAD16"},
                      FormatCase{"pcm_quad8", 1, 4, 8, 0, nullptr},
                      FormatCase{"pcm_three16", 1, 3, 16, 0, nullptr},
                      FormatCase{"ext_mono16", 0xFFFE, 1, 16, 0x4, "AL_FORMAT_MONO16"},
                      FormatCase{"ext_mono_badmask", 0xFFFE, 1, 16, 0x1, nullptr},
                      FormatCase{"ext_stereo8", 0xFFFE, 2, 8, 0x3, "AL_FORMAT_STEREO8"},
                      FormatCase{"ext_rear16", 0xFFFE, 2, 16, 0x30, "AL_FORMAT_REAR16"},
                      FormatCase{"ext_rear8", 0xFFFE, 2, 8, 0x30, nullptr},
                      FormatCase{"ext_quad16", 0xFFFE, 4, 16, 0x33, "AL_FORMAT_QUAD16"},
                      FormatCase{"ext_51", 0xFFFE, 6, 16, 0x3F, "AL_FORMAT_51CHN16"},
                      FormatCase{"ext_51_badmask", 0xFFFE, 6, 16, 0x60F, nullptr},
                      FormatCase{"ext_61", 0xFFFE, 7, 16, 0x13F, "AL_FORMAT_61CHN16"},
                      FormatCase{"ext_71", 0xFFFE, 8, 16, 0x63F, "AL_FORMAT_71CHN16"},
                      FormatCase{"ieee_float", 3, 1, 32, 0, nullptr}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.label); });

TEST_F(SoundDataTest, LayoutVariantsAreAcceptedAndReadBackExactly) {
    struct Variant {
        const char* label;
        WavLayout layout;
    };
    std::vector<Variant> variants(5);
    variants[0] = {"plain", {}};
    variants[1] = {"lower-case tags", {}};
    variants[1].layout.lowerCaseTags = true;
    // An odd-sized LIST chunk carries a pad byte that must be skipped as well.
    variants[2] = {"odd LIST before data", {}};
    variants[2].layout.chunksBeforeData = {{"LIST", Bytes(7, 0x41)}, {"fact", Bytes(4, 0)}};
    variants[3] = {"chunks after data", {}};
    variants[3].layout.chunksAfterData = {{"LIST", Bytes(9, 0x42)}};
    variants[4] = {"fmt after data", {}};
    variants[4].layout.fmtAfterData = true;
    for (Variant& v : variants) {
        v.layout.dataBytes = 333 * 2;  // an odd sample count is fine, the byte count is even
        v.layout.rate = 22050;
        const std::string path = Write("v.WAV", MakeWav(v.layout));
        SoundData data;
        ASSERT_EQ(data.Open(path), SoundData::kOk) << v.label;
        EXPECT_DOUBLE_EQ(data.GetDuration(), 666.0 / 44100.0) << v.label;
        // Reads stop at the end of the data chunk even when other chunks follow it.
        EXPECT_EQ(ReadAll(data, 100), SoundTest::PatternBytes(666)) << v.label;

        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk) << v.label;
        EXPECT_FALSE(whole.IsReaderOpen());
        EXPECT_EQ(Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize()), SoundTest::PatternBytes(666)) << v.label;
    }
}

TEST_F(SoundDataTest, MalformedWavFilesAreRefused) {
    struct Variant {
        const char* label;
        WavLayout layout;
    };
    std::vector<Variant> variants(6);
    variants[0] = {"block alignment 0", {}};
    variants[0].layout.blockAlign = 0;
    variants[1] = {"block alignment not channels x bits / 8", {}};
    variants[1].layout.blockAlign = 4;
    variants[2] = {"average bytes per second 0", {}};
    variants[2].layout.averageBytes = 0;
    variants[3] = {"data chunk larger than the file", {}};
    variants[3].layout.declaredDataSize = 1 << 30;
    variants[4] = {"data chunk one byte past the end", {}};
    variants[4].layout.declaredDataSize = 65;
    variants[5] = {"only a fmt larger than 44 bytes", {}};
    variants[5].layout.formatTag = 0xFFFE;
    variants[5].layout.chunksBeforeData = {{"fmt ", Bytes(46, 0)}};
    for (Variant& v : variants) {
        Bytes bytes = MakeWav(v.layout);
        if (std::strcmp(v.label, "only a fmt larger than 44 bytes") == 0) {
            // Drop the real fmt chunk (bytes 12..12+8+40): only the oversized one remains.
            bytes.erase(bytes.begin() + 12, bytes.begin() + 12 + 8 + 40);
        }
        SoundData data;
        EXPECT_EQ(data.Open(Write("m.wav", bytes)), SoundData::kBadFile) << v.label;
        EXPECT_FALSE(data.IsReaderOpen()) << v.label;
        EXPECT_EQ(data.GetDataSize(), 0u) << v.label;
    }
    const struct {
        const char* label;
        Bytes bytes;
    } raw[] = {
        {"empty", {}},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"not WAVE", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"no chunks", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"fmt cut short", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0}},
    };
    for (const auto& r : raw) {
        SoundData data;
        EXPECT_EQ(data.Open(Write("r.wav", r.bytes)), SoundData::kBadFile) << r.label;
    }
}

TEST_F(SoundDataTest, EveryTruncationOfAWavIsRefusedCleanly) {
    WavLayout layout;
    layout.chunksBeforeData = {{"LIST", Bytes(3, 1)}};
    layout.dataBytes = 40;
    const Bytes full = MakeWav(layout);
    for (std::size_t length = 0; length < full.size(); ++length) {
        SoundData data;
        EXPECT_EQ(data.LoadAll(Write("t.wav", Bytes(full.begin(), full.begin() + length))), SoundData::kBadFile)
            << "length " << length;
        EXPECT_EQ(data.GetPcmSize(), 0u);
    }
    SoundData data;
    EXPECT_EQ(data.LoadAll(Write("t.wav", full)), SoundData::kOk);
}

TEST_F(SoundDataTest, ReadAndRewindNeedAnOpenReader) {
    SoundData data;
    unsigned bytes = 7;
    EXPECT_EQ(data.Read(&bytes), SoundData::kNotOpen);
    EXPECT_EQ(data.Rewind(), SoundData::kNotOpen);

    WavLayout layout;
    layout.dataBytes = 1000;
    ASSERT_EQ(data.Open(Write("s.wav", MakeWav(layout))), SoundData::kOk);
    const Bytes first = ReadAll(data, 256);
    ASSERT_EQ(first.size(), 1000u);
    ASSERT_EQ(data.Rewind(), SoundData::kOk);
    EXPECT_EQ(ReadAll(data, 300), first);
    data.CloseReader();
    EXPECT_EQ(data.Read(&bytes), SoundData::kNotOpen);
}

TEST_F(SoundDataTest, OggLayoutsMapToTheFormatTable) {
    const struct {
        int channels;
        const char* format;
    } cases[] = {{1, "AL_FORMAT_MONO16"}, {2, "AL_FORMAT_STEREO16"}, {3, nullptr}, {6, "AL_FORMAT_51CHN16"}};
    for (const auto& c : cases) {
        const std::string path = Write("o.ogg", SoundTest::MakeOgg(c.channels, 22050, 0.5));
        SoundData data;
        const int status = data.Open(path);
        if (!c.format) {
            EXPECT_EQ(status, SoundData::kBadFile) << c.channels;
            EXPECT_FALSE(data.IsReaderOpen());
            continue;
        }
        ASSERT_EQ(status, SoundData::kOk) << c.channels;
        const SoundData::WaveInfo& w = data.GetWaveInfo();
        EXPECT_EQ(data.GetFormat(), alGetEnumValue(c.format));
        EXPECT_EQ(w.channels, c.channels);
        EXPECT_EQ(w.samplesPerSecond, 22050u);
        EXPECT_EQ(w.bitsPerSample, 16);
        EXPECT_EQ(w.blockAlignment, 2 * c.channels);
        EXPECT_EQ(w.averageBytesPerSecond, 2u * c.channels * 22050u);
        EXPECT_EQ(data.GetDataSize(), 11025u * w.blockAlignment);
        EXPECT_NEAR(data.GetDuration(), 0.5, 1e-9);

        // Streaming and whole decoding give the same samples, all of them.
        const Bytes streamed = ReadAll(data, 4096u * w.blockAlignment);
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        EXPECT_EQ(whole.GetDataSize(), 11025u * w.blockAlignment);
        EXPECT_EQ(Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize()), streamed);
    }
}

// Decodes with the decoder directly, in its own channel order.
Bytes DecodeRaw(const std::string& path) {
    OggVorbis_File file;
    EXPECT_EQ(ov_fopen(path.c_str(), &file), 0);
    Bytes out;
    char buffer[4096];
    int section = 0;
    long got;
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) out.insert(out.end(), buffer, buffer + got);
    ov_clear(&file);
    return out;
}

TEST_F(SoundDataTest, SixChannelOggComesOutInOpenALOrder) {
    const std::string path = Write("six.ogg", SoundTest::MakeOgg(6, 22050, 0.3, 110.0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
    const Bytes raw = DecodeRaw(path);
    ASSERT_EQ(raw.size() % 12, 0u);
    ASSERT_GT(raw.size(), 0u);

    SoundData whole;
    ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
    SoundData streamed;
    ASSERT_EQ(streamed.Open(path), SoundData::kOk);
    const Bytes chunks = ReadAll(streamed, 12 * 1000);
    const Bytes loaded(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize());
    ASSERT_EQ(loaded.size(), raw.size());
    ASSERT_EQ(chunks, loaded);

    // Decoder order FL, C, FR, RL, RR, LFE becomes FL, FR, C, LFE, RL, RR.
    const int fromDecoder[6] = {0, 2, 1, 5, 3, 4};
    const auto sample = [](const Bytes& b, std::size_t frame, int channel) {
        int16_t s;
        std::memcpy(&s, b.data() + frame * 12 + channel * 2, 2);
        return s;
    };
    for (std::size_t frame = 0; frame < raw.size() / 12; ++frame) {
        for (int c = 0; c < 6; ++c) {
            ASSERT_EQ(sample(loaded, frame, c), sample(raw, frame, fromDecoder[c])) << frame << " " << c;
        }
    }
}

TEST_F(SoundDataTest, OggNeedsTheDecoderTable) {
    const std::string path = Write("a.ogg", SoundTest::MakeOgg(1, 22050, 0.1));
    Sound::UnloadVorbisEntryPoints();
    SoundData data;
    EXPECT_EQ(data.Open(path), SoundData::kNoDecoder);
    Sound::LoadVorbisEntryPoints();
    EXPECT_TRUE(Sound::GetVorbisEntryPoints().ready);
    EXPECT_EQ(data.Open(path), SoundData::kOk);
}

TEST_F(SoundDataTest, CorruptOrTruncatedOggIsRefusedCleanly) {
    const Bytes full = SoundTest::MakeOgg(2, 22050, 0.4);
    SoundData data;
    EXPECT_EQ(data.Open(Write("junk.ogg", SoundTest::PatternBytes(5000))), SoundData::kBadFile);
    EXPECT_EQ(data.Open(Write("empty.ogg", {})), SoundData::kBadFile);
    // Truncated inside the headers: refused. Truncated inside the audio: opens and decodes what is there.
    for (std::size_t length : {std::size_t{10}, std::size_t{60}, std::size_t{200}, full.size() / 2, full.size() - 1}) {
        const int status = data.LoadAll(Write("cut.ogg", Bytes(full.begin(), full.begin() + length)));
        EXPECT_TRUE(status == SoundData::kOk || status == SoundData::kBadFile) << length;
        if (status == SoundData::kOk) {
            EXPECT_LE(data.GetPcmSize(), 8820u * 4);
        }
        if (length < 200) {
            EXPECT_EQ(status, SoundData::kBadFile) << length;
        }
    }
    // Flipped bytes through the audio pages.
    Bytes damaged = full;
    for (std::size_t i = full.size() / 3; i < damaged.size(); i += 97) damaged[i] ^= 0x5A;
    const int status = data.LoadAll(Write("bad.ogg", damaged));
    EXPECT_TRUE(status == SoundData::kOk || status == SoundData::kBadFile);
}

}  // namespace
