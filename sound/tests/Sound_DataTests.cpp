// The WAV and Ogg Vorbis readers: reader choice, header parsing, format choice, bounded input,
// chunked reads and the 5.1 channel order.

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Core_ByteOrder.h"
#include "sound/Sound_Data.h"
#include "sound/Sound_Vorbis.h"
#include "sound/tests/Sound_TestFixtures.h"

using Sound::SoundData;
using SoundTest::Bytes;
using SoundTest::OggPages;
using SoundTest::ResealOggPage;
using SoundTest::WavLayout;

namespace {

class SoundDataTest : public ::testing::Test {
public:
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

protected:
    // A test may put its own decoder entries in the table; the next one finds it as it was.
    void SetUp() override {
        Sound::LoadVorbisEntryPoints();
        m_entryPoints = Sound::GetVorbisEntryPoints();
    }
    void TearDown() override { Sound::GetVorbisEntryPoints() = m_entryPoints; }

    std::string Write(const std::string& name, const Bytes& bytes) { return dir.Write(name, bytes); }

    SoundTest::TempDir dir;

private:
    Sound::VorbisEntryPoints m_entryPoints;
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
         "it is not an Ogg Vorbis stream"},
        {Write("cut.wav", Bytes(wav.begin(), wav.end() - 1)), true, SoundData::kBadFile,
         "it is cut short: its data chunk says 40 bytes, the file holds 39 of them"},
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

// A fmt chunk's payload of the given size: the fields up to the bits per sample, the rest zero.
Bytes FmtPayload(uint16_t tag, uint16_t channels, uint16_t bits, std::size_t size) {
    Bytes p(size, 0);
    const uint16_t align = static_cast<uint16_t>(channels * std::max<uint16_t>(bits, 8) / 8);
    const uint32_t fields[] = {tag, channels, 8000, 8000u * align, align, bits};
    const int widths[] = {2, 2, 4, 4, 2, 2};
    std::size_t at = 0;
    for (int f = 0; f < 6 && at < size; ++f) {
        for (int b = 0; b < widths[f] && at < size; ++b) p[at++] = static_cast<uint8_t>(fields[f] >> (8 * b));
    }
    return p;
}

// One Ogg page holding one packet, the first of its stream.
Bytes OggPageOf(const std::string& packetBytes) {
    ogg_stream_state stream;
    ogg_stream_init(&stream, 77);
    ogg_packet packet{};
    Bytes body(packetBytes.begin(), packetBytes.end());
    packet.packet = body.data();
    packet.bytes = static_cast<long>(body.size());
    packet.b_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    Bytes out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
    ogg_stream_clear(&stream);
    return out;
}

// The stream with a 32-bit field of its identification header changed: the header is alone on the
// first page, after the page header and one lacing value (28 bytes); its version follows the 7 bytes
// of its magic, and its rate the version and the byte of the channel count.
Bytes WithIdentificationField(Bytes ogg, std::size_t offset, uint32_t value) {
    for (std::size_t b = 0; b < 4; ++b) ogg[28 + offset + b] = static_cast<uint8_t>(value >> (8 * b));
    ResealOggPage(ogg, 0);
    return ogg;
}
Bytes WithOggVersion(Bytes ogg, uint32_t version) { return WithIdentificationField(std::move(ogg), 7, version); }
Bytes WithOggRate(Bytes ogg, uint32_t rate) { return WithIdentificationField(std::move(ogg), 12, rate); }

// The notice says what the file holds: which encoding, layout or width is not played, what is cut
// short or missing, which inner field does not add up.
TEST_F(SoundDataTest, TheNoticeNamesWhatTheFileHolds) {
    const auto wav = [](const std::function<void(WavLayout&)>& edit) {
        WavLayout layout;
        layout.dataBytes = 48;
        edit(layout);
        return MakeWav(layout);
    };
    const Bytes pcm = FmtPayload(1, 1, 16, 16);
    const Bytes ogg = SoundTest::MakeOgg(1, 8000, 0.2);
    Bytes foreignGuid = wav([](WavLayout& l) {
        l.formatTag = 0xFFFE;
        l.channelMask = 0x4;
    });
    foreignGuid[20 + 24 + 8] ^= 0x01;  // inside the sub-format identifier's shared tail
    std::filesystem::create_directory(dir.File("folder.wav"));
    const std::string playOnlyExtensible =
        "which this reader plays only from an extensible fmt header";
    const struct {
        std::string name;
        Bytes bytes;
        std::string why;
    } cases[] = {
        {"float.wav", wav([](WavLayout& l) { l.formatTag = 3; l.bits = 32; }),
         "its samples are IEEE floating point (format tag 3), " + playOnlyExtensible},
        {"ulaw.wav", wav([](WavLayout& l) { l.formatTag = 7; l.bits = 8; }),
         "its samples are u-law (format tag 7), which this reader does not play"},
        {"alaw.wav", wav([](WavLayout& l) { l.formatTag = 6; l.bits = 8; }),
         "its samples are A-law (format tag 6), which this reader does not play"},
        // Microsoft ADPCM's fmt chunk is longer than any the reader takes; its tag still tells.
        {"msadpcm.wav", SoundTest::MakeRiff({{"fmt ", FmtPayload(2, 1, 4, 50)}, {"data", Bytes(256, 0)}}),
         "its samples are Microsoft ADPCM (format tag 2), which this reader does not play"},
        {"imaadpcm.wav", SoundTest::MakeRiff({{"fmt ", FmtPayload(0x11, 1, 4, 20)}, {"data", Bytes(256, 0)}}),
         "its samples are IMA ADPCM (format tag 0x11), which this reader does not play"},
        {"unknown.wav", wav([](WavLayout& l) { l.formatTag = 0x1234; }),
         "its samples are an unknown encoding (format tag 0x1234), which this reader does not play"},
        // Tags below 10 are named in decimal, from 10 on in hexadecimal.
        {"tag9.wav", wav([](WavLayout& l) { l.formatTag = 9; }),
         "its samples are an unknown encoding (format tag 9), which this reader does not play"},
        {"tag10.wav", wav([](WavLayout& l) { l.formatTag = 10; }),
         "its samples are an unknown encoding (format tag 0xA), which this reader does not play"},
        {"extalaw.wav",
         wav([](WavLayout& l) { l.formatTag = 0xFFFE; l.bits = 8; l.channelMask = 0x4; l.subFormat = 6; }),
         "its samples are A-law (extensible sub-format 6), which this reader does not play"},
        {"extguid.wav", foreignGuid, "its extensible fmt header names a sub-format this reader does not know"},
        {"half.wav", wav([](WavLayout& l) { l.formatTag = 0xFFFE; l.channelMask = 0x4; l.subFormat = 3; }),
         "its floating-point samples are 16 bits wide, which this reader does not play (it plays 32 and 64)"},
        {"twelve.wav", wav([](WavLayout& l) { l.channels = 2; l.bits = 12; }),
         "its samples are 12 bits wide, which this reader does not play (it plays 8, 16, 24 and 32)"},
        {"quad8.wav", wav([](WavLayout& l) { l.channels = 4; l.bits = 8; }),
         "it holds 4 channels of 8-bit samples, a layout this reader does not play"},
        {"six24.wav",
         wav([](WavLayout& l) { l.formatTag = 0xFFFE; l.channels = 6; l.bits = 24; l.channelMask = 0x3F; }),
         "it holds 6 channels of 24-bit samples (speaker mask 0x3F), a layout this reader does not play"},
        {"align.wav", wav([](WavLayout& l) { l.blockAlign = 4; }),
         "its fmt chunk does not add up: a block alignment of 4 bytes for 1 channel of 16 bits"},
        {"rate.wav", wav([](WavLayout& l) { l.averageBytes = 0; }), "its fmt chunk gives 0 bytes per second"},
        {"cutdata.wav", wav([](WavLayout& l) { l.declaredDataSize = 4000; }),
         "it is cut short: its data chunk says 4000 bytes, the file holds 48 of them"},
        {"cutfmt.wav", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0},
         "it is cut short inside its fmt chunk"},
        {"longfmt.wav", SoundTest::MakeRiff({{"fmt ", FmtPayload(1, 1, 16, 48)}, {"data", Bytes(8, 0)}}),
         "its fmt chunk is 48 bytes long, more than the 44 this reader takes"},
        {"nofmt.wav", SoundTest::MakeRiff({{"data", Bytes(8, 0)}}), "it has no fmt chunk"},
        {"nodata.wav", SoundTest::MakeRiff({{"fmt ", pcm}}), "it has no data chunk"},
        {"avi.wav", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "it is not a RIFF WAVE file"},
        {"folder.wav", {}, "it is a folder"},
        {"headers.ogg", Bytes(ogg.begin(), ogg.begin() + 200), "its Vorbis headers are damaged or cut short"},
        {"opus.ogg", OggPageOf(std::string("OpusHead\x01\x01\x38\x01\x80\xbb\0\0\0\0\0", 19)),
         "it is an Ogg Opus stream, not Ogg Vorbis"},
        {"flac.ogg", OggPageOf(std::string("\x7f" "FLAC\x01\x00\x00\x01" "fLaC", 13)),
         "it is an Ogg FLAC stream, not Ogg Vorbis"},
        // libvorbisfile reports a Vorbis version other than 0 as no Vorbis stream (oggdec refuses it too).
        {"version.ogg", WithOggVersion(ogg, 1), "its Vorbis headers are damaged or cut short"},
        {"wave.ogg", wav([](WavLayout&) {}), "it is not an Ogg Vorbis stream"},
        {"three.ogg", SoundTest::MakeOgg(3, 8000, 0.2), "it holds 3 channels, a layout this reader does not play"},
    };
    for (const auto& c : cases) {
        const std::string path = c.name == "folder.wav" ? dir.File(c.name) : Write(c.name, c.bytes);
        ::testing::internal::CaptureStderr();
        SoundData data;
        EXPECT_EQ(data.Open(path), SoundData::kBadFile) << c.name;
        EXPECT_EQ(data.LoadAll(path), SoundData::kBadFile) << c.name;
        EXPECT_FALSE(data.IsReaderOpen()) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cannot read the sound \"" + path + "\": " + c.why + "\n");
    }
}

struct FormatCase {
    const char* label;
    uint16_t tag;
    uint16_t channels;
    uint16_t bits;
    uint32_t mask;
    const char* format;  // null: refused with -2
    uint16_t subFormat = 1;
    // The samples `sox -D FILE -t raw -e signed -b 16 -` gives for the pattern data; none: the
    // pattern bytes are played as they are.
    std::vector<int16_t> sox = {};
};

std::vector<int16_t> Samples16(const uint8_t* pcm, std::size_t bytes) {
    std::vector<int16_t> samples(bytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    }
    return samples;
}

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class WavFormatTest : public SoundDataTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WavFormatTest, HeaderMapsToTheFormatTable) {
    const FormatCase& c = GetParam();
    WavLayout layout;
    layout.formatTag = c.tag;
    layout.channels = c.channels;
    layout.bits = c.bits;
    layout.channelMask = c.mask;
    layout.subFormat = c.subFormat;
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
    // Ten frames, handed over as 8-bit or as 16-bit samples.
    const uint32_t frameBytes = c.channels * (c.bits == 8 ? 1u : 2u);
    EXPECT_EQ(data.GetFrameBytes(), frameBytes);
    EXPECT_EQ(data.GetDataSize(), 10 * frameBytes);
    EXPECT_EQ(data.GetDataOffset(), c.tag == 1 ? 44u : 68u);
    EXPECT_DOUBLE_EQ(data.GetDuration(), 10.0 / 11025.0);

    const Bytes streamed = ReadAll(data, 3 * frameBytes);
    SoundData whole;
    ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
    const Bytes loaded(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize());
    EXPECT_EQ(streamed, loaded);
    if (c.sox.empty()) {
        EXPECT_EQ(loaded, SoundTest::PatternBytes(layout.dataBytes));
    } else {
        EXPECT_EQ(Samples16(loaded.data(), loaded.size()), c.sox);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormatTest,
    ::testing::Values(FormatCase{"pcm_mono8", 1, 1, 8, 0, "AL_FORMAT_MONO8"},
                      FormatCase{"pcm_mono16", 1, 1, 16, 0, "AL_FORMAT_MONO16"},
                      FormatCase{"pcm_mono24", 1, 1, 24, 0, "AL_FORMAT_MONO16", 1,
                                 {17702, -23933, -31, 23613, -18022, 5880, 29524, -12110, 11535, -30101}},
                      FormatCase{"pcm_stereo24", 1, 2, 24, 0, "AL_FORMAT_STEREO16", 1,
                                 {17702, -23933, -31, 23613, -18022, 5880, 29524, -12110, 11535, -30101,
                                  -6199, 17445, -24190, -288, 23356, -18279, 5623, 29267, -12367, 11278}},
                      FormatCase{"pcm_mono32", 1, 1, 32, 0, "AL_FORMAT_MONO16", 1,
                                 {25669, -7998, 23613, -10054, 21557, -12110, 19501, -14166, 17445, -16222}},
                      FormatCase{"pcm_quad24", 1, 4, 24, 0, nullptr},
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
                      FormatCase{"ext_stereo24", 0xFFFE, 2, 24, 0x3, "AL_FORMAT_STEREO16", 1,
                                 {17702, -23933, -31, 23613, -18022, 5880, 29524, -12110, 11535, -30101,
                                  -6199, 17445, -24190, -288, 23356, -18279, 5623, 29267, -12367, 11278}},
                      FormatCase{"ext_mono32", 0xFFFE, 1, 32, 0x4, "AL_FORMAT_MONO16", 1,
                                 {25669, -7998, 23613, -10054, 21557, -12110, 19501, -14166, 17445, -16222}},
                      // The pattern's floats are far outside full scale: clipped.
                      FormatCase{"ext_float32_mono", 0xFFFE, 1, 32, 0x4, "AL_FORMAT_MONO16", 3,
                                 {32767, -32768, 32767, -32768, 32767, -32768, 32767, -32768, 32767, -32768}},
                      FormatCase{"ext_float64_stereo", 0xFFFE, 2, 64, 0x3, "AL_FORMAT_STEREO16", 3,
                                 {-32768, -32768, -32768, -32768, -32768, 0, 0, 0, 0, 0,
                                  0, 0, 0, 32767, 32767, 32767, 32767, 32767, 32767, 32767}},
                      FormatCase{"ext_float32_51", 0xFFFE, 6, 32, 0x3F, nullptr, 3},
                      FormatCase{"ieee_float", 3, 1, 32, 0, nullptr}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.label); });

// Samples of each wider encoding, mono and stereo, plain and extensible, whole and streamed, at
// the edges of sox's rounding: the nearest 16-bit step with halves upwards, the top clipped, floats
// scaled by 2^31 and clipped. Each expected row is what `sox -D FILE -t raw -e signed -b 16 -` gives.
Bytes PackInts(const std::vector<int64_t>& values, int bytes) {
    Bytes out;
    for (int64_t v : values) {
        for (int b = 0; b < bytes; ++b) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * b)));
    }
    return out;
}

template <class Float>
Bytes PackFloats(const std::vector<double>& values) {
    Bytes out;
    for (double v : values) {
        const Float f = static_cast<Float>(v);
        uint8_t raw[sizeof f];
        std::memcpy(raw, &f, sizeof f);
        out.insert(out.end(), raw, raw + sizeof f);
    }
    return out;
}

TEST_F(SoundDataTest, WideSamplesComeOutAsSoxConvertsThem) {
    // Rounding halves and their neighbours, the clipped top, full scale, and a value in the middle.
    const std::vector<int64_t> ints24 = {0,        1,        -1,        127,       128,       129,      -127, -128,
                                         -129,     383,      384,       -384,      -385,      0x7FFF7F, 0x7FFF80,
                                         0x7FFFFF, -0x800000, -0x7FFF80, -0x7FFF81, 0x123456, -0x123456, 5};
    const std::vector<int16_t> sox24 = {0,  0,     0,     0,     1,      1,      0,      0,    -1,    1, 2,
                                        -1, -2,    32767, 32767, 32767,  -32768, -32767, -32768, 4660, -4660, 0};
    const std::vector<int64_t> ints32 = {0,          1,           -1,          0x7FFF,      0x8000,     0x8001,
                                         -0x8000,    -0x8001,     0x18000,     -0x18000,    0x7FFF7FFF, 0x7FFF8000,
                                         0x7FFFFFFF, -0x80000000LL, -0x7FFF8000, -0x7FFF8001, 0x12345678, -0x12345678};
    const std::vector<int16_t> sox32 = {0,  0,     0,     0,     1,      1,      0,      -1,   2,
                                        -1, 32767, 32767, 32767, -32768, -32767, -32768, 4660, -4660};
    // In 16-bit steps: halves either side of zero, past full scale, infinities, plain fractions; and
    // the two doubles that scale to 2^31 - 0.5 and to -2^31 - 0.5, where the clipping to 32 bits
    // begins (as floats they are full scale).
    const double step = 1.0 / 32768;
    const std::vector<double> floats = {0.0,         -0.0,         1.0,           -1.0,           0.5,
                                        -0.5,        1.5,          -1.5,          0.99999,        step / 2,
                                        -step / 2,   0.5 + step / 2, -0.5 - step / 2, 1.5 * step,   -1.5 * step,
                                        2.5 * step,  -2.5 * step,  32767.5 * step, -32768.5 * step, 1e-10,
                                        HUGE_VAL,    -HUGE_VAL,    0.25,          0.1,            -0.1,
                                        0.7071,      (2147483648.0 - 0.5) / 2147483648.0,
                                        -(2147483648.0 + 0.5) / 2147483648.0};
    const std::vector<int16_t> soxFloats = {0,     0,      32767,  -32768, 16384, -16384, 32767, -32768, 32767,
                                            1,     0,      16385,  -16384, 2,     -1,     3,     -2,     32767,
                                            -32768, 0,     32767,  -32768, 8192,  3277,   -3277, 23170,
                                            32767,  -32768};
    const struct {
        const char* label;
        uint16_t tag;
        uint16_t subFormat;
        uint16_t channels;
        uint16_t bits;
        Bytes samples;
        std::vector<int16_t> sox;
    } cases[] = {
        {"plain 24-bit mono", 1, 1, 1, 24, PackInts(ints24, 3), sox24},
        {"plain 24-bit stereo", 1, 1, 2, 24, PackInts(ints24, 3), sox24},
        {"extensible 24-bit mono", 0xFFFE, 1, 1, 24, PackInts(ints24, 3), sox24},
        {"extensible 24-bit stereo", 0xFFFE, 1, 2, 24, PackInts(ints24, 3), sox24},
        {"plain 32-bit mono", 1, 1, 1, 32, PackInts(ints32, 4), sox32},
        {"extensible 32-bit stereo", 0xFFFE, 1, 2, 32, PackInts(ints32, 4), sox32},
        {"extensible float mono", 0xFFFE, 3, 1, 32, PackFloats<float>(floats), soxFloats},
        {"extensible float stereo", 0xFFFE, 3, 2, 32, PackFloats<float>(floats), soxFloats},
        {"extensible double mono", 0xFFFE, 3, 1, 64, PackFloats<double>(floats), soxFloats},
        // sox gives -32768 for a sample that is not a number; it plays as silence here.
        {"extensible float, not a number", 0xFFFE, 3, 1, 32, PackFloats<float>({NAN, 0.5}), {0, 16384}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WavLayout layout;
        layout.formatTag = c.tag;
        layout.subFormat = c.subFormat;
        layout.channels = c.channels;
        layout.channelMask = c.channels == 1 ? 0x4 : 0x3;
        layout.bits = c.bits;
        layout.samples = c.samples;
        const std::string path = Write("wide.wav", MakeWav(layout));
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        EXPECT_EQ(whole.GetFormat(), alGetEnumValue(c.channels == 1 ? "AL_FORMAT_MONO16" : "AL_FORMAT_STEREO16"));
        EXPECT_EQ(whole.GetDataSize(), 2 * c.sox.size());
        EXPECT_EQ(Samples16(whole.GetPcm(), whole.GetPcmSize()), c.sox);
        // Chunks of one frame, of three, and one larger than the sound.
        for (uint32_t frames : {1u, 3u, 1000u}) {
            SoundData stream;
            ASSERT_EQ(stream.Open(path), SoundData::kOk);
            const Bytes streamed = ReadAll(stream, frames * 2 * c.channels);
            EXPECT_EQ(Samples16(streamed.data(), streamed.size()), c.sox) << frames << " frames a chunk";
        }
    }
}

// A sound as a recording gives it: 24-bit stereo at 48 kHz, a different tone on each side. Every
// sample comes out at the nearest 16-bit step of the true wave, left and right in their places,
// whole and streamed in the engine's half-second chunks; the length is that of the sound.
TEST_F(SoundDataTest, TwentyFourBitStereoPlaysAsItsSixteenBitSelf) {
    constexpr uint32_t kRate = 48000;
    const auto wave = [](uint32_t frame, int channel) {
        const double t = static_cast<double>(frame) / kRate;
        return channel == 0 ? 0.8 * std::sin(2 * M_PI * 440 * t) : -0.3 * std::sin(2 * M_PI * 660 * t);
    };
    WavLayout layout;
    layout.channels = 2;
    layout.rate = kRate;
    layout.bits = 24;
    for (uint32_t f = 0; f < kRate; ++f) {
        for (int c = 0; c < 2; ++c) {
            const auto s = static_cast<int32_t>(std::lround(wave(f, c) * 8388608.0));
            for (int b = 0; b < 3; ++b) layout.samples.push_back(static_cast<uint8_t>(s >> (8 * b)));
        }
    }
    const std::string path = Write("recording.wav", MakeWav(layout));
    const auto check = [&](const Bytes& pcm) {
        ASSERT_EQ(pcm.size(), kRate * 4u);
        const std::vector<int16_t> samples = Samples16(pcm.data(), pcm.size());
        double worst = 0.0;
        for (uint32_t f = 0; f < kRate; ++f) {
            for (int c = 0; c < 2; ++c) worst = std::max(worst, std::abs(samples[2 * f + c] - wave(f, c) * 32768.0));
        }
        // Half a step for the rounding and a little for the 24-bit file's own rounding: a sample cut
        // rather than rounded would miss by up to a whole step.
        EXPECT_LE(worst, 0.5 + 1.0 / 256);
    };
    SoundData whole;
    ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
    EXPECT_DOUBLE_EQ(whole.GetDuration(), 1.0);
    check(Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize()));
    SoundData stream;
    ASSERT_EQ(stream.Open(path), SoundData::kOk);
    EXPECT_EQ(stream.GetDataSize(), kRate * 4u);
    EXPECT_EQ(stream.GetPcmBytesPerSecond(), kRate * 4u);
    check(ReadAll(stream, stream.GetPcmBytesPerSecond() / 2));
}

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
    } cases[] = {{1, "AL_FORMAT_MONO16"}, {2, "AL_FORMAT_STEREO16"}, {3, nullptr}, {4, "AL_FORMAT_QUAD16"},
                 {6, "AL_FORMAT_51CHN16"}};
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

// What the notice of a sound that plays in part says: how it plays and what is missed.
std::string PartNotice(const std::string& path, const std::string& what) {
    return "The sound \"" + path + "\" " + what + "\n";
}

// Decodes with the decoder directly, in its own channel order, passing over gaps as oggdec does.
Bytes DecodeRaw(const std::string& path) {
    OggVorbis_File file;
    EXPECT_EQ(ov_fopen(path.c_str(), &file), 0);
    Bytes out;
    char buffer[4096];
    int section = 0;
    for (long got; (got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0;) {
        if (got == OV_HOLE) continue;
        EXPECT_GT(got, 0) << path;
        if (got < 0) break;
        out.insert(out.end(), buffer, buffer + got);
    }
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

// A chained Ogg stream plays its links while they keep the first link's channels and rate; the
// first link of another format ends the sound, which is said once on standard error. Length and
// duration are those of what plays, whole and streamed, and again after a rewind.
TEST_F(SoundDataTest, ChainedOggPlaysUpToTheFirstLinkOfAnotherFormat) {
    struct Link {
        int channels;
        long rate;
        double seconds;
    };
    const struct {
        const char* label;
        std::vector<Link> links;
        std::size_t played;
        std::string note;
    } cases[] = {
        {"mono 8 kHz then stereo 48 kHz", {{1, 8000, 0.5}, {2, 48000, 0.5}}, 1,
         "plays only up to its link 2, which changes from 1 channel at 8000 Hz to 2 channels at 48000 Hz"},
        {"two links of one format", {{1, 8000, 0.5}, {1, 8000, 0.25}}, 2, ""},
        {"two of one format, then a new rate", {{2, 22050, 0.25}, {2, 22050, 0.5}, {2, 44100, 0.25}}, 2,
         "plays only up to its link 3, which changes from 2 channels at 22050 Hz to 2 channels at 44100 Hz"},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes chain;
        Bytes expected;
        double seconds = 0.0;
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            const Link& l = c.links[i];
            const int serial = 100 + static_cast<int>(i);
            const Bytes link = SoundTest::MakeOgg(l.channels, l.rate, l.seconds, 330.0 + 110.0 * i, {}, serial);
            chain.insert(chain.end(), link.begin(), link.end());
            if (i < c.played) {
                const Bytes alone = DecodeRaw(Write("link.ogg", link));
                expected.insert(expected.end(), alone.begin(), alone.end());
                seconds += l.seconds;
            }
        }
        const std::string path = Write("chain" + std::to_string(file++) + ".ogg", chain);
        ::testing::internal::CaptureStderr();
        SoundData stream;
        ASSERT_EQ(stream.Open(path), SoundData::kOk);
        EXPECT_EQ(stream.GetWaveInfo().channels, c.links[0].channels);
        EXPECT_EQ(stream.GetWaveInfo().samplesPerSecond, static_cast<uint32_t>(c.links[0].rate));
        EXPECT_EQ(stream.GetDataSize(), expected.size());
        EXPECT_NEAR(stream.GetDuration(), static_cast<double>(expected.size()) / stream.GetPcmBytesPerSecond(), 1e-9);
        EXPECT_NEAR(stream.GetDuration(), seconds, 1e-3);
        EXPECT_EQ(ReadAll(stream, 4096), expected);
        ASSERT_EQ(stream.Rewind(), SoundData::kOk);
        EXPECT_EQ(ReadAll(stream, 1000u * stream.GetFrameBytes()), expected);
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        EXPECT_EQ(Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize()), expected);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  c.note.empty() ? "" : PartNotice(path, c.note));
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

// ---- The limits of the forms, each at the limit and just past it


// The stream with the granule position of its last page, which gives the decoder its length, changed.
Bytes WithLastGranule(Bytes ogg, uint64_t granule) {
    const std::size_t last = OggPages(ogg).back();
    for (int b = 0; b < 8; ++b) ogg[last + 6 + b] = static_cast<uint8_t>(granule >> (8 * b));
    ResealOggPage(ogg, last);
    return ogg;
}

// A silent Ogg Vorbis stream of exactly `frames` frames, made without encoding them: one packet of
// encoded silence again and again, each one after the first giving half its block of frames, and the
// last granule position cutting the final packet to length.
Bytes SilentOggOfFrames(int channels, long rate, uint64_t frames) {
    const Bytes encoded = SoundTest::MakeOgg(channels, rate, 1.0, 220.0, std::vector<float>(channels, 0.0f));
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(encoded.size()));
    std::memcpy(buffer, encoded.data(), encoded.size());
    ogg_sync_wrote(&sync, static_cast<long>(encoded.size()));
    ogg_stream_state in;
    ogg_stream_init(&in, 1234);
    std::vector<Bytes> packets;
    ogg_page page;
    ogg_packet packet;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        ogg_stream_pagein(&in, &page);
        while (ogg_stream_packetout(&in, &packet) == 1) packets.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
    ogg_stream_clear(&in);
    ogg_sync_clear(&sync);

    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    const auto packetOf = [&](Bytes& bytes, int64_t number) {
        ogg_packet p{};
        p.packet = bytes.data();
        p.bytes = static_cast<long>(bytes.size());
        p.b_o_s = number == 0;
        p.packetno = number;
        return p;
    };
    for (int64_t i = 0; i < 3; ++i) {
        ogg_packet header = packetOf(packets[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(vorbis_synthesis_headerin(&info, &comment, &header), 0);
    }
    Bytes silence = packets[packets.size() / 2];
    ogg_packet probe = packetOf(silence, 3);
    const auto perPacket = static_cast<uint64_t>(vorbis_packet_blocksize(&info, &probe) / 2);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    ogg_stream_state out;
    ogg_stream_init(&out, 4321);
    Bytes stream;
    const auto drain = [&](bool flush) {
        while (flush ? ogg_stream_flush(&out, &page) : ogg_stream_pageout(&out, &page)) {
            stream.insert(stream.end(), page.header, page.header + page.header_len);
            stream.insert(stream.end(), page.body, page.body + page.body_len);
        }
    };
    for (int64_t i = 0; i < 3; ++i) {
        ogg_packet header = packetOf(packets[static_cast<std::size_t>(i)], i);
        ogg_stream_packetin(&out, &header);
    }
    drain(true);
    const uint64_t count = (frames + perPacket - 1) / perPacket + 1;
    for (uint64_t k = 0; k < count; ++k) {
        ogg_packet audio = packetOf(silence, static_cast<int64_t>(3 + k));
        audio.granulepos = static_cast<ogg_int64_t>(std::min(k * perPacket, frames));
        audio.e_o_s = k + 1 == count;
        ogg_stream_packetin(&out, &audio);
        drain(false);
    }
    drain(true);
    ogg_stream_clear(&out);
    return stream;
}

// A file of `size` bytes holding the runs of bytes at their offsets; what lies between them is a hole
// the file system keeps no blocks for, read as zero bytes.
std::string WriteSparse(const std::string& path, uint64_t size, const std::vector<std::pair<uint64_t, Bytes>>& runs) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << path;
    for (const auto& [offset, bytes] : runs) {
        EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(bytes.size()));
    }
    EXPECT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    close(fd);
    return path;
}

// A WAV file of dataBytes zero bytes of samples (and the pad byte after an odd count), sparse.
std::string SparseWav(const std::string& path, uint16_t channels, uint16_t bits, uint64_t dataBytes) {
    WavLayout layout;
    layout.channels = channels;
    layout.bits = bits;
    layout.dataBytes = 0;
    layout.declaredDataSize = static_cast<int64_t>(dataBytes);
    const Bytes header = MakeWav(layout);
    return WriteSparse(path, header.size() + dataBytes + (dataBytes & 1), {{0, header}});
}

// What the notice of a file that cannot be read says.
std::string Notice(const std::string& path, const std::string& why) {
    return "Cannot read the sound \"" + path + "\": " + why + "\n";
}

// Each limit of the headers at the limit (read) and just past it (refused, with the reason that limit
// gives), or, where both sides are refused, the reason each side gets.
TEST_F(SoundDataTest, EachLimitOfTheHeadersAtItAndJustPastIt) {
    const Bytes ogg = SoundTest::MakeOgg(1, 8000, 0.2);
    const std::string opusHead("OpusHead\x01\x01\x38\x01\x80\xbb\0\0\0\0\0", 19);
    const Bytes opusPage = OggPageOf(opusHead);
    // The first packet's magic ends at the 64th byte of the page (29 lacing values), or at the 65th.
    const Bytes opusAt64 = OggPageOf(opusHead + std::string(28 * 255 + 1 - opusHead.size(), '\0'));
    const Bytes opusAt65 = OggPageOf(opusHead + std::string(29 * 255 + 1 - opusHead.size(), '\0'));
    Bytes bareHeader = {'O', 'g', 'g', 'S'};
    bareHeader.resize(27, 0);
    WavLayout cut;
    cut.declaredDataSize = cut.dataBytes + 1;
    const std::string another = "it is an Ogg stream of another kind than Vorbis";
    const struct {
        std::string name;
        Bytes bytes;
        std::string why;  // empty: read
    } cases[] = {
        {"fmt44.wav", SoundTest::MakeRiff({{"fmt ", FmtPayload(1, 1, 16, 44)}, {"data", Bytes(8, 0)}}), ""},
        {"fmt45.wav", SoundTest::MakeRiff({{"fmt ", FmtPayload(1, 1, 16, 45)}, {"data", Bytes(8, 0)}}),
         "its fmt chunk is 45 bytes long, more than the 44 this reader takes"},
        {"datatotheend.wav", MakeWav(WavLayout{}), ""},
        {"dataonepast.wav", MakeWav(cut), "it is cut short: its data chunk says 65 bytes, the file holds 64 of them"},
        {"rate384000.ogg", WithOggRate(ogg, 384000), ""},
        {"rate384001.ogg", WithOggRate(ogg, 384001),
         "its Vorbis stream claims 1 channel at 384001 Hz, outside the 1 to 255 channels and 384000 Hz this reader "
         "takes"},
        {"header26.ogg", Bytes(bareHeader.begin(), bareHeader.end() - 1), "it is not an Ogg Vorbis stream"},
        {"header27.ogg", bareHeader, another},
        {"opusuptoitsend.ogg", Bytes(opusPage.begin(), opusPage.begin() + 28 + 8), "it is an Ogg Opus stream, not Ogg Vorbis"},
        {"opusonebyteshort.ogg", Bytes(opusPage.begin(), opusPage.begin() + 28 + 7), another},
        {"opusat64.ogg", opusAt64, "it is an Ogg Opus stream, not Ogg Vorbis"},
        {"opusat65.ogg", opusAt65, another},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        ::testing::internal::CaptureStderr();
        SoundData data;
        const int status = data.LoadAll(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.why.empty() ? "" : Notice(path, c.why));
        EXPECT_EQ(status, c.why.empty() ? SoundData::kOk : SoundData::kBadFile);
        if (c.why.empty()) {
            EXPECT_GT(data.GetPcmSize(), 0u);
        }
    }
}

// A file whose data chunk ends in part of a frame plays its whole frames only, as sox plays it
// (`sox -D FILE -t raw -e signed -b 16 -` gives the same samples, and `soxi -D` the same length).
TEST_F(SoundDataTest, APartialLastFrameIsLeftOutAsSoxLeavesIt) {
    // sox's samples of the first ten frames of the pattern as 24-bit stereo.
    const std::vector<int16_t> soxStereo24 = {17702, -23933, -31,   23613,  -18022, 5880,  29524,
                                              -12110, 11535, -30101, -6199, 17445,  -24190, -288,
                                              23356, -18279, 5623,   29267, -12367, 11278};
    const struct {
        const char* label;
        uint16_t channels;
        uint16_t bits;
        uint32_t dataBytes;
        uint32_t frames;
    } cases[] = {
        {"16-bit mono, whole frames", 1, 16, 20, 10},   {"16-bit mono, a byte more", 1, 16, 21, 10},
        {"8-bit stereo, whole frames", 2, 8, 20, 10},   {"8-bit stereo, a byte more", 2, 8, 21, 10},
        {"24-bit stereo, whole frames", 2, 24, 60, 10}, {"24-bit stereo, a byte more", 2, 24, 61, 10},
        {"24-bit stereo, a byte short of a frame more", 2, 24, 65, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WavLayout layout;
        layout.channels = c.channels;
        layout.bits = c.bits;
        layout.dataBytes = c.dataBytes;
        const std::string path = Write("partial.wav", MakeWav(layout));
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        const uint32_t pcmBytes = c.frames * whole.GetFrameBytes();
        EXPECT_EQ(whole.GetDataSize(), pcmBytes);
        EXPECT_DOUBLE_EQ(whole.GetDuration(), c.frames / 8000.0);
        const Bytes loaded(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize());
        if (c.bits == 24) {
            EXPECT_EQ(Samples16(loaded.data(), loaded.size()), soxStereo24);
        } else {
            EXPECT_EQ(loaded, SoundTest::PatternBytes(pcmBytes));
        }
        for (uint32_t chunkFrames : {1u, 3u, 1000u}) {
            SoundData stream;
            ASSERT_EQ(stream.Open(path), SoundData::kOk);
            EXPECT_EQ(stream.GetDataSize(), pcmBytes);
            EXPECT_EQ(ReadAll(stream, chunkFrames * stream.GetFrameBytes()), loaded) << chunkFrames << " frames a chunk";
        }
    }
}

// A whole load takes up to 256 MiB of the samples it hands over, counted after the conversion to 16
// bits: one frame more is refused with that reason (a file one byte longer whose extra byte is a
// partial frame is not), and such a sound still opens as a stream.
TEST_F(SoundDataTest, AWholeLoadTakesUpTo256MiBOfSamples) {
    constexpr uint64_t kLimit = SoundData::kMaxDecodedBytes;
    const auto writeOgg = [](const std::string& path, const Bytes& bytes) {
        SoundTest::WriteFile(path, bytes);
        return path;
    };
    const struct {
        const char* label;
        std::function<std::string(const std::string&)> write;
        bool taken;
    } cases[] = {
        {"8-bit mono of 256 MiB", [](const std::string& p) { return SparseWav(p + ".wav", 1, 8, kLimit); }, true},
        {"8-bit mono a frame longer", [](const std::string& p) { return SparseWav(p + ".wav", 1, 8, kLimit + 1); },
         false},
        {"16-bit mono of 256 MiB and a byte",
         [](const std::string& p) { return SparseWav(p + ".wav", 1, 16, kLimit + 1); }, true},
        {"16-bit mono a frame longer", [](const std::string& p) { return SparseWav(p + ".wav", 1, 16, kLimit + 2); },
         false},
        {"24-bit mono of 384 MiB, 256 MiB as 16 bits",
         [](const std::string& p) { return SparseWav(p + ".wav", 1, 24, kLimit / 2 * 3); }, true},
        {"24-bit mono a frame longer",
         [](const std::string& p) { return SparseWav(p + ".wav", 1, 24, kLimit / 2 * 3 + 3); }, false},
        {"Ogg stereo of 256 MiB",
         [&](const std::string& p) { return writeOgg(p + ".ogg", SilentOggOfFrames(2, 44100, kLimit / 4)); }, true},
        {"Ogg stereo a frame longer",
         [&](const std::string& p) { return writeOgg(p + ".ogg", SilentOggOfFrames(2, 44100, kLimit / 4 + 1)); },
         false},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = c.write(dir.File("long" + std::to_string(file++)));
        ::testing::internal::CaptureStderr();
        {
            SoundData whole;
            EXPECT_EQ(whole.LoadAll(path), c.taken ? SoundData::kOk : SoundData::kBadFile);
            EXPECT_EQ(whole.GetPcmSize(), c.taken ? kLimit : 0u);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  c.taken ? "" : Notice(path, "it decodes to more than 256 MiB, too long to be loaded whole"));
        SoundData stream;
        EXPECT_EQ(stream.Open(path), SoundData::kOk);
        EXPECT_EQ(stream.GetDataSize(), c.taken ? kLimit : kLimit + stream.GetFrameBytes());
        std::filesystem::remove(path);
    }
}

// A data chunk placed past the first 4 GiB of the file (behind a chunk of nearly 4 GiB) plays its own
// samples, as sox plays them; so does one that starts just before that mark.
TEST_F(SoundDataTest, ADataChunkPastTheFirstFourGiBPlaysItsOwnSamples) {
    const Bytes samples = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const uint64_t offset : {uint64_t{0xFFFFFFFE}, uint64_t{0x100000000}}) {
        SCOPED_TRACE(offset);
        // RIFF header and fmt chunk (36 bytes), the filler chunk's header, its payload, the data chunk's header.
        const uint64_t filler = offset - 36 - 8 - 8;
        Bytes head = SoundTest::MakeRiff({{"fmt ", FmtPayload(1, 1, 16, 16)}});
        head.insert(head.end(), {'J', 'U', 'N', 'K'});
        for (int b = 0; b < 4; ++b) head.push_back(static_cast<uint8_t>(filler >> (8 * b)));
        Bytes data = {'d', 'a', 't', 'a', 8, 0, 0, 0};
        data.insert(data.end(), samples.begin(), samples.end());
        const std::string path =
            WriteSparse(dir.File("far.wav"), offset + samples.size(), {{0, head}, {offset - 8, data}});
        SoundData stream;
        ASSERT_EQ(stream.Open(path), SoundData::kOk);
        EXPECT_EQ(stream.GetDataOffset(), offset);
        EXPECT_EQ(ReadAll(stream, 4), samples);
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        EXPECT_EQ(Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize()), samples);
    }
}

// The length of an Ogg stream is its last granule position where its packets decode to it; one past
// what the data size can hold as whole frames is held at the largest whole-frame size. (A position
// past what the packets decode to says nothing of the length: the sound plays its packets.)
TEST_F(SoundDataTest, AnOggLengthBeyondFourGiBIsHeldAtTheLargestWholeFrames) {
    constexpr uint64_t kMostFrames = 0xFFFFFFFFu / 4;
    const struct {
        uint64_t frames;
        uint32_t dataSize;
    } cases[] = {
        {100000, 400000},
        {kMostFrames - 1, static_cast<uint32_t>((kMostFrames - 1) * 4)},
        {kMostFrames, static_cast<uint32_t>(kMostFrames * 4)},
        {kMostFrames + 1, static_cast<uint32_t>(kMostFrames * 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        const Bytes ogg = SilentOggOfFrames(2, 8000, c.frames);
        ASSERT_GT(OggPages(ogg).size(), 3u) << "the length comes from the last page only when it is not the first";
        SoundData data;
        ASSERT_EQ(data.Open(Write("granule.ogg", ogg)), SoundData::kOk);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        EXPECT_NEAR(data.GetDuration(), c.frames / 8000.0, 1e-6 * c.frames / 8000.0);
    }
}

// Converted samples are read from the file 16 KiB at a time, in whole frames: a sound of a frame less
// than one read, one read, a frame more and two reads plays every frame, whole and streamed in chunks
// of one read and of a frame more. 24-bit samples whose low byte is 0 play as exactly their top two
// bytes.
TEST_F(SoundDataTest, ConvertedSamplesAreReadWholeAcrossTheirFileReads) {
    for (const uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
        const uint32_t readFrames = 16384 / (3u * channels);
        for (const uint32_t frames : {readFrames - 1, readFrames, readFrames + 1, 2 * readFrames, 2 * readFrames + 1}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(frames) + " frames");
            const Bytes expected = SoundTest::PatternBytes(frames * 2u * channels);
            WavLayout layout;
            layout.channels = channels;
            layout.bits = 24;
            for (std::size_t i = 0; i < expected.size(); i += 2) {
                layout.samples.insert(layout.samples.end(), {0, expected[i], expected[i + 1]});
            }
            const std::string path = Write("reads.wav", MakeWav(layout));
            SoundData whole;
            ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
            EXPECT_EQ(Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize()), expected);
            for (const uint32_t chunkFrames : {readFrames, readFrames + 1}) {
                SoundData stream;
                ASSERT_EQ(stream.Open(path), SoundData::kOk);
                EXPECT_EQ(ReadAll(stream, chunkFrames * 2u * channels), expected) << chunkFrames << " frames a chunk";
            }
        }
    }
}

// ---- A damaged Ogg Vorbis file

std::string Seconds(uint64_t frames, long rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frames) / rate);
    return text;
}

// A page damaged or missing leaves a gap that the decoder passes over, as oggdec does: the sound
// plays on after it, loaded whole and streamed at any chunk size, and the length Open gives is what
// plays; the gap is named once. The chunk sizes include those whose chunks used to end right at the
// gap, where the stream then ended, and the engine's half second.
TEST_F(SoundDataTest, ADamagedOggPlaysAllThatOggdecDecodesOfIt) {
    const std::vector<SoundTest::MeasuredOgg> files = SoundTest::MeasuredOggFiles();
    // oggdec's figures hold for this encoding of the fixture, whose pages end at these granule positions.
    const Bytes& measured = files[0].bytes;
    std::vector<uint64_t> granules;
    for (const std::size_t page : OggPages(measured)) granules.push_back(Core::ReadLittleEndian64(&measured[page + 6]));
    ASSERT_EQ(granules, (std::vector<uint64_t>{0, 0, 55872, 113216, 170560, 227904, 285248, 342592, 352800}))
        << "the encoder made another fixture than the one oggdec was measured on";
    int file = 0;
    for (const SoundTest::MeasuredOgg& f : files) {
        SCOPED_TRACE(f.label);
        const std::string path = Write("measured" + std::to_string(file++) + ".ogg", f.bytes);
        const uint64_t bytes = f.oggdecFrames * 4;
        ::testing::internal::CaptureStderr();
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        EXPECT_EQ(whole.GetDataSize(), bytes);
        EXPECT_EQ(whole.GetPcmSize(), bytes);
        EXPECT_EQ(SoundTest::Fnv1a(whole.GetPcm(), whole.GetPcmSize()), f.oggdecHash) << "not the samples oggdec gives";
        for (const uint32_t chunk : {4u, 8u, 16u, 92u, 116u, 184u, 244u, 256u, 7076u, 88200u}) {
            SoundData stream;
            ASSERT_EQ(stream.Open(path), SoundData::kOk);
            EXPECT_EQ(stream.GetDataSize(), bytes) << "the length Open gives";
            EXPECT_DOUBLE_EQ(stream.GetDuration(), f.oggdecFrames / 44100.0);
            const Bytes streamed = ReadAll(stream, chunk);
            EXPECT_EQ(streamed.size(), bytes) << chunk << " bytes a chunk";
            EXPECT_EQ(SoundTest::Fnv1a(streamed.data(), streamed.size()), f.oggdecHash) << chunk << " bytes a chunk";
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  f.holeAtFrame == 0 ? ""
                                     : PartNotice(path, "plays but for a gap at " + Seconds(f.holeAtFrame, 44100) +
                                                        " (a page damaged, missing or out of order), which is "
                                                        "passed over"));
    }
}

// The decoder, failing with `code` once `frame` frames have been handed over.
struct DecoderFailure {
    long code = 0;
    uint64_t frame = 0;
    uint64_t handedOver = 0;
};
DecoderFailure g_failure;

long ReadFailing(OggVorbis_File* file, char* buffer, int length, int bigEndian, int word, int sgned, int* section) {
    const uint64_t frameBytes = 2u * static_cast<uint64_t>(ov_info(file, -1)->channels);
    if (g_failure.handedOver >= g_failure.frame) return g_failure.code;
    const uint64_t left = (g_failure.frame - g_failure.handedOver) * frameBytes;
    const long got = ov_read(file, buffer, static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(length), left)),
                             bigEndian, word, sgned, section);
    if (got > 0) g_failure.handedOver += static_cast<uint64_t>(got) / frameBytes;
    return got;
}

// An error of the decoder other than a gap ends the sound where it comes, whole and streamed, and the
// sound is named once with the reason.
TEST_F(SoundDataTest, ADecoderErrorEndsTheSoundThereWithTheReason) {
    Sound::GetVorbisEntryPoints().read = &ReadFailing;
    const Bytes ogg = SoundTest::MakeOgg(2, 22050, 1.0);
    const struct {
        long code;
        uint64_t frame;
        std::string why;
    } cases[] = {
        {OV_EREAD, 10000, "reading it failed"},
        {OV_EBADLINK, 0, "a link of it is corrupt"},
        {OV_EFAULT, 22049, "the decoder's error -129"},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = Write("failing" + std::to_string(file++) + ".ogg", ogg);
        ::testing::internal::CaptureStderr();
        g_failure = {c.code, c.frame, 0};
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        EXPECT_EQ(whole.GetPcmSize(), c.frame * 4);
        EXPECT_EQ(whole.GetDataSize(), c.frame * 4);
        for (const uint32_t chunk : {4u, 4096u}) {
            g_failure = {c.code, c.frame, 0};
            SoundData stream;
            ASSERT_EQ(stream.Open(path), SoundData::kOk);
            EXPECT_EQ(ReadAll(stream, chunk).size(), c.frame * 4) << chunk << " bytes a chunk";
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  PartNotice(path, "plays only up to " + Seconds(c.frame, 22050) + ", where decoding it fails: " +
                                   c.why));
    }
}

// ---- Undamaged and cut Ogg Vorbis files as oggdec plays them

// An Ogg file made for a test and what `oggdec -Q -R -o - FILE` (vorbis-tools 1.4.2 on libvorbis
// 1.3.7) wrote for it: its length in frames of 4 bytes and the FNV-1a hash of its bytes. The file's
// own hash says that the encoder made the file oggdec was measured on.
struct OggdecFigures {
    const char* label;
    Bytes bytes;
    uint64_t fileHash;
    uint64_t oggdecFrames;
    uint64_t oggdecHash;
};

// Asserts that the file is the one oggdec was measured on and that the decoder, driven as oggdec
// drives it, gives oggdec's bytes; returns them.
Bytes OggdecBytes(const OggdecFigures& f, const std::string& path) {
    EXPECT_EQ(SoundTest::Fnv1a(f.bytes.data(), f.bytes.size()), f.fileHash)
        << "the encoder made another fixture than the one oggdec was measured on";
    const Bytes raw = DecodeRaw(path);
    EXPECT_EQ(raw.size(), f.oggdecFrames * 4);
    EXPECT_EQ(SoundTest::Fnv1a(raw.data(), raw.size()), f.oggdecHash) << "not the samples oggdec gives";
    return raw;
}

// Holds a stereo sound to the bytes oggdec gives for it: its length, a whole load, streams at several
// chunk sizes, a rewind after part of it was read, and seeks that read on from a frame.
void ExpectPlaysAsOggdec(const std::string& path, const Bytes& oggdec) {
    const auto frames = static_cast<uint32_t>(oggdec.size() / 4);
    SoundData whole;
    ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
    EXPECT_TRUE(Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize()) == oggdec) << "loaded whole";
    SoundData stream;
    ASSERT_EQ(stream.Open(path), SoundData::kOk);
    EXPECT_EQ(stream.GetFrameCount(), frames) << "the length Open gives";
    EXPECT_NEAR(stream.GetDuration(), frames / 44100.0, 1e-6);
    for (const uint32_t chunk : {4u, 7076u, 88200u}) {
        EXPECT_TRUE(SoundDataTest::ReadAll(stream, chunk) == oggdec) << chunk << " bytes a chunk";
        ASSERT_EQ(stream.Rewind(), SoundData::kOk);
    }
    unsigned bytes = 0;
    ASSERT_EQ(stream.Read(&bytes), SoundData::kOk);
    ASSERT_EQ(stream.Rewind(), SoundData::kOk);
    EXPECT_TRUE(SoundDataTest::ReadAll(stream, 4096) == oggdec) << "after a rewind from part way";
    for (const uint32_t frame : {1u, 700u, 5000u, 60000u, frames / 2 + 1, frames - 1, frames}) {
        ASSERT_EQ(stream.SeekToFrame(frame), SoundData::kOk) << frame;
        const Bytes read = SoundDataTest::ReadAll(stream, 4096);
        EXPECT_TRUE(read == Bytes(oggdec.begin() + static_cast<std::ptrdiff_t>(frame) * 4, oggdec.end()))
            << "from frame " << frame << ": " << read.size() / 4 << " frames, oggdec has "
            << frames - frame;
    }
}

// An undamaged file plays what oggdec plays of it, loaded whole, streamed, after every rewind and from
// every seek, and it is not named: one as the encoder pages it; one whose first page trims its start,
// as vcut makes it (the decoder takes the trim from the page's last packet); one whose first page
// alone trims its start, by the 1,728 frames of a game's sound, so that the later positions say 1,024
// frames more than play (the decoder trims at most the last packet); one whose positions all say 1,728
// frames less than the packets give, of which the decoder trims 1,024; one with audio packets on its
// last header page, which the decoder leaves out, as oggdec does; one whose last position says more
// frames than its packets give.
TEST_F(SoundDataTest, AnUndamagedOggPlaysWhatOggdecPlaysAfterEveryRewindAndSeek) {
    const Bytes ogg = SoundTest::MakeOgg(2, 44100, 3.0);
    const OggdecFigures files[] = {
        {"as the encoder pages it", ogg, 0xee214f5e82f2fcc3u, 132300, 0x1ebfad0b88be0f7au},
        {"a first page of three packets trimming 500 frames",
         SoundTest::WithOggPositionsLowered(SoundTest::RepagedOgg(ogg, 3, false), 500, false), 0x7ac493cc8e2b1318u,
         131800, 0x12600f7abed054aau},
        {"the first audio page's position 1,728 frames lower", SoundTest::WithOggPositionsLowered(ogg, 1728, true),
         0x3cd6023e599157ecu, 131276, 0xb2bd1f84eec344f1u},
        {"every position 1,728 frames lower", SoundTest::WithOggPositionsLowered(ogg, 1728, false),
         0x30ed2f42eb4b8f43u, 131276, 0xb2bd1f84eec344f1u},
        {"three audio packets on the last header page", SoundTest::RepagedOgg(ogg, 3, true), 0xaaeda3688f2a0b7au,
         129676, 0x7260d3a765560b2fu},
        {"a last position of ten times the frames", WithLastGranule(ogg, 10 * 132300), 0x7a2223e7b2d5229eu, 132672,
         0x275998a49957106au},
    };
    int file = 0;
    for (const OggdecFigures& f : files) {
        SCOPED_TRACE(f.label);
        const std::string path = Write("undamaged" + std::to_string(file++) + ".ogg", f.bytes);
        const Bytes oggdec = OggdecBytes(f, path);
        ::testing::internal::CaptureStderr();
        ExpectPlaysAsOggdec(path, oggdec);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "an undamaged sound is named";
    }
}

// A file cut short inside a page plays what oggdec plays of it, the packets before that page, and is
// named once as one that plays only up to there; one cut where a page ends plays its pages and is not
// named, for nothing it holds is lost.
TEST_F(SoundDataTest, AnOggCutInsideAPageIsNamedOnceAndPlaysWhatOggdecPlays) {
    const Bytes eight = SoundTest::MakeOgg(2, 44100, 8.0);
    const std::vector<std::size_t> pages = OggPages(eight);
    const auto upTo = [&](std::size_t end) {
        return Bytes(eight.begin(), eight.begin() + static_cast<std::ptrdiff_t>(end));
    };
    const struct {
        const char* label;
        std::size_t end;
        uint64_t fileHash, oggdecFrames, oggdecHash;
        std::string note;
    } cases[] = {
        {"cut in the middle of its sixth page", (pages[5] + pages[6]) / 2, 0xcbd8d31f3bf1f82bu, 170560,
         0x120ee6d9cb50dda0u, "plays only up to 3.868 s, where it is cut short inside a page"},
        {"cut where its seventh page starts", pages[6], 0xb82ac2f5a2c91cebu, 227904, 0x9ab1af41f6e6ff48u, ""},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        OggdecFigures figures{c.label, upTo(c.end), c.fileHash, c.oggdecFrames, c.oggdecHash};
        const std::string path = Write("cut" + std::to_string(file++) + ".ogg", figures.bytes);
        const Bytes oggdec = OggdecBytes(figures, path);
        ::testing::internal::CaptureStderr();
        ExpectPlaysAsOggdec(path, oggdec);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.note.empty() ? "" : PartNotice(path, c.note));
    }
}

// ---- Seeking

// A time into a sound names the frame nearest it; before the start, not a number or at and past the
// end it names the first or the last whole frame. 8 kHz: 800 frames in a tenth of a second.
TEST_F(SoundDataTest, ATimeNamesTheNearestFrameHeldToTheSound) {
    WavLayout layout;
    layout.dataBytes = 1600;
    SoundData data;
    ASSERT_EQ(data.Open(Write("t.wav", MakeWav(layout))), SoundData::kOk);
    ASSERT_EQ(data.GetFrameCount(), 800u);
    const struct {
        double seconds;
        uint32_t frame;
    } cases[] = {
        {0.0, 0},
        {-0.5, 0},
        {-INFINITY, 0},
        {NAN, 0},
        {0.05, 400},
        {400.4 / 8000, 400},
        {400.6 / 8000, 401},
        {799.0 / 8000, 799},
        {799.6 / 8000, 799},
        {0.1, 799},
        {12.0, 799},
        {INFINITY, 799},
    };
    for (const auto& c : cases) EXPECT_EQ(data.FrameAt(c.seconds), c.frame) << c.seconds << " s";

    WavLayout empty;
    empty.dataBytes = 0;
    SoundData none;
    ASSERT_EQ(none.Open(Write("empty.wav", MakeWav(empty))), SoundData::kOk);
    EXPECT_EQ(none.FrameAt(0.05), 0u);
    ASSERT_EQ(none.SeekToFrame(3), SoundData::kOk);
    unsigned bytes = 1;
    none.SetChunkSize(64);
    ASSERT_EQ(none.Read(&bytes), SoundData::kOk);
    EXPECT_EQ(bytes, 0u);
}

// After a seek the reader goes on from that frame with the very samples a whole load holds there, for
// each kind of file: WAV samples that play as they are and wider ones whose file frames are wider than
// the PCM's, Ogg Vorbis found by its granule positions, across the links of a chained stream, and
// where the positions do not count what plays: past a gap of each kind, in a file cut short and in one
// whose last header page holds audio that does not play. The places: the start, a chunk's end, the
// middle, the last whole frame, the end and past it.
TEST_F(SoundDataTest, ASeekReadsOnFromThatFrameAsAWholeLoadHoldsIt) {
    const auto wav = [](uint16_t channels, uint16_t bits, uint32_t frames) {
        WavLayout layout;
        layout.channels = channels;
        layout.bits = bits;
        layout.rate = 22050;
        layout.dataBytes = frames * channels * bits / 8;
        return MakeWav(layout);
    };
    Bytes chained = SoundTest::MakeOgg(2, 22050, 0.5, 330.0, {}, 100);
    const Bytes second = SoundTest::MakeOgg(2, 22050, 0.5, 440.0, {}, 101);
    chained.insert(chained.end(), second.begin(), second.end());
    const std::vector<SoundTest::MeasuredOgg> measured = SoundTest::MeasuredOggFiles();
    const Bytes& eight = measured[0].bytes;
    const std::vector<std::size_t> pages = OggPages(eight);
    const std::size_t cutAt = (pages[6] + pages[7]) / 2;
    const struct {
        const char* label;
        std::string name;
        Bytes bytes;
    } files[] = {
        {"16-bit stereo WAV", "s16.wav", wav(2, 16, 20000)},
        {"8-bit mono WAV", "u8.wav", wav(1, 8, 20001)},
        {"24-bit stereo WAV", "s24.wav", wav(2, 24, 20000)},
        {"Ogg Vorbis", "whole.ogg", SoundTest::MakeOgg(2, 22050, 1.0)},
        {"chained Ogg Vorbis", "chained.ogg", chained},
        {"Ogg Vorbis without its fifth page", "gap.ogg", measured[2].bytes},
        {"Ogg Vorbis with its fifth page damaged", "damaged.ogg", measured[1].bytes},
        {"Ogg Vorbis put twice", "twice.ogg", measured[3].bytes},
        {"Ogg Vorbis cut inside a page", "cut.ogg", Bytes(eight.begin(), eight.begin() + cutAt)},
        {"Ogg Vorbis with audio on its last header page", "header.ogg", SoundTest::RepagedOgg(eight, 3, true)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.label);
        const std::string path = Write(f.name, f.bytes);
        ::testing::internal::CaptureStderr();  // the gap is named; that is the reader's to show
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        SoundData stream;
        ASSERT_EQ(stream.Open(path), SoundData::kOk);
        ::testing::internal::GetCapturedStderr();
        const uint32_t frames = stream.GetFrameCount();
        const uint32_t frameBytes = stream.GetFrameBytes();
        ASSERT_EQ(static_cast<std::size_t>(frames) * frameBytes, whole.GetPcmSize());
        constexpr uint32_t kChunkFrames = 4096;
        for (const uint32_t frame : {0u, kChunkFrames, frames / 2 + 1, frames - 1, frames, frames + 100}) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " of " << frames);
            ASSERT_EQ(stream.SeekToFrame(frame), SoundData::kOk);
            const std::size_t from = std::min(frame, frames) * static_cast<std::size_t>(frameBytes);
            const Bytes expected(whole.GetPcm() + from, whole.GetPcm() + whole.GetPcmSize());
            const Bytes read = ReadAll(stream, kChunkFrames * frameBytes);
            EXPECT_EQ(read.size(), expected.size());
            EXPECT_TRUE(read == expected) << "other samples than the whole load's from there";
        }
    }
}

// The frames the decoder hands over, counted.
uint64_t g_framesHandedOver = 0;
long ReadCounting(OggVorbis_File* file, char* buffer, int length, int bigEndian, int word, int sgned, int* section) {
    const long got = ov_read(file, buffer, length, bigEndian, word, sgned, section);
    const auto frameBytes = 2u * static_cast<uint64_t>(ov_info(file, -1)->channels);
    if (got > 0) g_framesHandedOver += static_cast<uint64_t>(got) / frameBytes;
    return got;
}

// Files whose page positions do not count what plays, each made from eight pages of one sound.
struct LabelledOgg {
    const char* label;
    Bytes bytes;
};
std::vector<LabelledOgg> OggsWhosePositionsDoNotHold() {
    const std::vector<SoundTest::MeasuredOgg> measured = SoundTest::MeasuredOggFiles();
    const Bytes& eight = measured[0].bytes;
    const std::vector<std::size_t> pages = OggPages(eight);
    return {
        {"its fifth page damaged", measured[1].bytes},
        {"its fifth page missing", measured[2].bytes},
        {"put twice", measured[3].bytes},
        {"cut inside its eighth page",
         Bytes(eight.begin(), eight.begin() + static_cast<std::ptrdiff_t>(pages[7] + 100))},
        {"audio on its last header page", SoundTest::RepagedOgg(eight, 3, true)},
    };
}

// In a file whose positions do not count what plays, a seek decodes on from a place near the frame,
// kept while its length was measured, not from the start: to the middle or near the end it decodes
// no more than two pages hold (57,344 frames each here), and reads on with a whole load's samples.
TEST_F(SoundDataTest, ASeekWherePositionsDoNotHoldDecodesOnFromANearbyPlace) {
    const auto realRead = Sound::GetVorbisEntryPoints().read;
    constexpr uint64_t kTwoPages = 2 * 57344;
    int file = 0;
    for (const auto& f : OggsWhosePositionsDoNotHold()) {
        SCOPED_TRACE(f.label);
        const std::string path = Write("places" + std::to_string(file++) + ".ogg", f.bytes);
        ::testing::internal::CaptureStderr();  // the damage is named; that is another test's to show
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        SoundData stream;
        ASSERT_EQ(stream.Open(path), SoundData::kOk);
        ::testing::internal::GetCapturedStderr();
        const uint32_t frames = stream.GetFrameCount();
        ASSERT_GT(frames / 2, kTwoPages) << "a seek from the start would decode no more";
        Sound::GetVorbisEntryPoints().read = &ReadCounting;
        for (const uint32_t frame : {frames / 2, frames - 100}) {
            g_framesHandedOver = 0;
            ASSERT_EQ(stream.SeekToFrame(frame), SoundData::kOk);
            EXPECT_LE(g_framesHandedOver, kTwoPages) << "decoded to frame " << frame;
            const Bytes read = ReadAll(stream, 4096);
            const uint8_t* from = whole.GetPcm() + static_cast<std::size_t>(frame) * 4;
            const Bytes expected(from, whole.GetPcm() + whole.GetPcmSize());
            EXPECT_TRUE(read == expected)
                << "other samples than the whole load's from frame " << frame;
        }
        Sound::GetVorbisEntryPoints().read = realRead;
    }
}

// A whole load of a file whose positions do not count what plays decodes it once, and measures it as
// it goes: to the length and duration that opening it as a stream measures.
TEST_F(SoundDataTest, AWholeLoadDecodesAFileWhosePositionsDoNotHoldOnce) {
    Sound::GetVorbisEntryPoints().read = &ReadCounting;
    int file = 0;
    for (const auto& f : OggsWhosePositionsDoNotHold()) {
        SCOPED_TRACE(f.label);
        const std::string path = Write("once" + std::to_string(file++) + ".ogg", f.bytes);
        ::testing::internal::CaptureStderr();  // the damage is named; that is another test's to show
        SoundData stream;
        ASSERT_EQ(stream.Open(path), SoundData::kOk);
        g_framesHandedOver = 0;
        SoundData whole;
        ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
        ::testing::internal::GetCapturedStderr();
        ASSERT_GT(stream.GetFrameCount(), 0u);
        EXPECT_EQ(g_framesHandedOver, stream.GetFrameCount()) << "not decoded exactly once";
        EXPECT_EQ(whole.GetDataSize(), stream.GetDataSize());
        EXPECT_DOUBLE_EQ(whole.GetDuration(), stream.GetDuration());
    }
}

// The decoder, unable to find one place, frame 5000 of a sound that plays from its position 0.
constexpr ogg_int64_t kLostPlace = 5000;
int SeekFailing(OggVorbis_File* file, ogg_int64_t position) {
    return position == kLostPlace ? OV_EBADLINK : ov_pcm_seek(file, position);
}

// A place the decoder cannot find is refused and leaves nothing more to play, until a rewind.
TEST_F(SoundDataTest, AnOggPlaceTheDecoderCannotFindLeavesNothingToPlay) {
    const std::string path = Write("lost.ogg", SoundTest::MakeOgg(2, 22050, 0.5));
    SoundData whole;
    ASSERT_EQ(whole.LoadAll(path), SoundData::kOk);
    SoundData stream;
    ASSERT_EQ(stream.Open(path), SoundData::kOk);
    Sound::GetVorbisEntryPoints().pcmSeek = &SeekFailing;
    EXPECT_EQ(stream.SeekToFrame(kLostPlace), SoundData::kBadFile);
    EXPECT_TRUE(ReadAll(stream, 4096).empty()) << "samples from a place the decoder never found";
    ASSERT_EQ(stream.Rewind(), SoundData::kOk);
    EXPECT_EQ(ReadAll(stream, 4096), Bytes(whole.GetPcm(), whole.GetPcm() + whole.GetPcmSize()));
}

}  // namespace
