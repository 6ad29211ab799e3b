#include "sound/Sound_Data.h"

#include <AL/al.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "core/Core_ByteOrder.h"
#include "core/Core_FileNotice.h"
#include "core/Core_Path.h"
#include "sound/Sound_Vorbis.h"

namespace Sound {

// Where decoding can start again in a stream whose positions do not count what plays: after its
// decoder had read up to offset and played frame frames, and had its position at frame + shift.
struct SoundData::OggPlace {
    ogg_int64_t offset = 0;
    uint64_t frame = 0;
    ogg_int64_t shift = 0;
};

struct SoundData::OggStream {
    OggVorbis_File file{};
    vorbis_info* info = nullptr;
    // The link the last samples came from; set once a link of another format than the first is met.
    int link = 0;
    // Set at the end of what plays: the end of the stream, a link of another format or a decoder error.
    bool ended = false;
    // Frames handed over since the first one, for the notices that say where something happened.
    uint64_t frames = 0;
    // Whether the granule positions count what plays (no page damaged, missing or repeated, none
    // saying other frames than its packets decode to), so that the decoder can seek by them.
    bool positionsHold = true;
    // The file ends inside a page, whose packets are lost: named once the length is known.
    bool cutInsidePage = false;
    // Set while the length is measured by decoding, which records the places.
    bool measuring = false;
    // In the order they were read; only where the positions do not hold.
    std::vector<OggPlace> places;
};

namespace {

using Core::ReadLittleEndian16, Core::ReadLittleEndian32;

// RIFF tags are matched in any case ("riff", "Data").
bool TagIs(const uint8_t* tag, const char* expected) {
    for (int i = 0; i < 4; ++i) {
        if (std::toupper(tag[i]) != std::toupper(static_cast<unsigned char>(expected[i]))) return false;
    }
    return true;
}

// A folder opens too, and what reading it then says depends on the file system ("Is a directory"
// on ext4, "Invalid argument" on tmpfs): it is refused here, with errno EISDIR.
std::FILE* OpenForReading(const Core::String& name) {
    std::FILE* file = std::fopen(Core::NativePath(name.View()).c_str(), "rb");
    struct stat info {};
    if (file && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

const char* FormatName(int readerKind, const SoundData::WaveInfo& w) {
    const bool eight = w.bitsPerSample == 8;
    const bool sixteen = w.bitsPerSample == 16;
    if (readerKind == SoundData::kReaderOgg) {
        switch (w.channels) {
            case 1: return "AL_FORMAT_MONO16";
            case 2: return "AL_FORMAT_STEREO16";
            case 4: return "AL_FORMAT_QUAD16";
            case 6: return "AL_FORMAT_51CHN16";
            default: return nullptr;
        }
    }
    if (w.headerType == SoundData::kHeaderPcm) {
        if (w.channels == 1) return eight ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
        if (w.channels == 2) return eight ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
        if (w.channels == 4 && sixteen) return "AL_FORMAT_QUAD16";
        return nullptr;
    }
    struct Layout {
        uint16_t channels;
        uint32_t mask;
        const char* name;
    };
    static const Layout kSixteenOnly[] = {
        {2, 0x30, "AL_FORMAT_REAR16"},   {4, 0x33, "AL_FORMAT_QUAD16"},  {6, 0x3F, "AL_FORMAT_51CHN16"},
        {7, 0x13F, "AL_FORMAT_61CHN16"}, {8, 0x63F, "AL_FORMAT_71CHN16"},
    };
    if (w.channels == 1 && w.channelMask == 0x4) return eight ? "AL_FORMAT_MONO8" : "AL_FORMAT_MONO16";
    if (w.channels == 2 && w.channelMask == 0x3) return eight ? "AL_FORMAT_STEREO8" : "AL_FORMAT_STEREO16";
    if (!sixteen) return nullptr;
    for (const Layout& layout : kSixteenOnly) {
        if (layout.channels == w.channels && layout.mask == w.channelMask) return layout.name;
    }
    return nullptr;
}

std::string Count(unsigned n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%" PRIX32, value);
    return text;
}

// The trailing 14 bytes shared by every sub-format identifier that stands for a format tag, which
// its first two bytes give.
constexpr uint8_t kSubFormatTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;

// What an encoding the reader does not play is, for the notice: "A-law (format tag 6)".
std::string EncodingName(uint16_t tag, const char* field) {
    static const struct {
        uint16_t tag;
        const char* name;
    } kNames[] = {
        {2, "Microsoft ADPCM"}, {3, "IEEE floating point"}, {6, "A-law"},          {7, "u-law"},
        {0x11, "IMA ADPCM"},    {0x31, "GSM 6.10"},         {0x50, "MPEG audio"},  {0x55, "MPEG layer 3"},
    };
    std::string name = "an unknown encoding";
    for (const auto& known : kNames) {
        if (known.tag == tag) name = known.name;
    }
    return name + " (" + field + " " + (tag < 10 ? std::to_string(tag) : Hex(tag)) + ")";
}

std::string RefusedEncoding(uint16_t tag, const char* field) {
    return "its samples are " + EncodingName(tag, field) + ", which this reader does not play";
}

std::string RefusedLayout(int readerKind, const SoundData::WaveInfo& w) {
    std::string what = "it holds " + Count(w.channels, "channel");
    if (readerKind == SoundData::kReaderWave) {
        what += " of " + std::to_string(w.bitsPerSample) + "-bit samples";
        if (w.headerType == SoundData::kHeaderExtensible) what += " (speaker mask " + Hex(w.channelMask) + ")";
    }
    return what + ", a layout this reader does not play";
}

// What a file the decoder calls no Vorbis stream holds, from its first Ogg page: a Vorbis stream
// whose headers are cut or damaged, another codec's Ogg stream, or no Ogg stream at all.
std::string NotVorbis(std::FILE* file) {
    uint8_t page[64] = {};
    const std::size_t got = std::fseek(file, 0, SEEK_SET) == 0 ? std::fread(page, 1, sizeof page, file) : 0;
    if (got < 27 || std::memcmp(page, "OggS", 4) != 0) return "it is not an Ogg Vorbis stream";
    // The first packet follows the page header of 27 bytes and its segment table.
    const std::size_t packet = 27u + page[26];
    const auto starts = [&](const char* magic, std::size_t length) {
        return packet + length <= got && std::memcmp(page + packet, magic, length) == 0;
    };
    if (starts("\x01vorbis", 7)) return "its Vorbis headers are damaged or cut short";
    if (starts("OpusHead", 8)) return "it is an Ogg Opus stream, not Ogg Vorbis";
    if (starts("\x7f" "FLAC", 5)) return "it is an Ogg FLAC stream, not Ogg Vorbis";
    return "it is an Ogg stream of another kind than Vorbis";
}

std::string OggOpenFailure(int code, std::FILE* file) {
    switch (code) {
        case OV_ENOTVORBIS: return NotVorbis(file);
        case OV_EBADHEADER: return "its Vorbis headers are damaged or cut short";
        case OV_EVERSION: return "its Vorbis version is not one this decoder reads";
        case OV_EREAD: return "reading it failed";
        default: return "the Vorbis decoder cannot open it (error " + std::to_string(code) + ")";
    }
}

// How the decoder hands its samples over: little-endian 16-bit signed words.
constexpr int kLittleEndian = 0;
constexpr int kSixteenBitWords = 2;
constexpr int kSignedSamples = 1;

constexpr const char* kTooLong = "it decodes to more than 256 MiB, too long to be loaded whole";

// A decoder error met while decoding, past the headers.
std::string OggReadFailure(long code) {
    switch (code) {
        case OV_EREAD: return "reading it failed";
        case OV_EBADLINK: return "a link of it is corrupt";
        default: return "the decoder's error " + std::to_string(code);
    }
}

std::string SecondsAt(uint64_t frames, uint32_t rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frames) / rate);
    return text;
}

// What a walk over an Ogg file's pages finds.
struct OggPageWalk {
    // Whether the decoder's positions count what plays: every byte in a page whose checksum holds, each
    // logical stream's pages numbered on from its first page to its last, none begun twice, and each
    // Vorbis link's granule positions those of the frames its packets decode to, with a trim at its
    // start and its end that the decoder makes whole. Else the decoder passes over a damaged, missing
    // or repeated page and its samples are lost, or plays other frames than the positions say.
    bool positionsHold = false;
    // The file ends inside a page, whose packets are lost.
    bool cutInsidePage = false;
};

// Follows one Vorbis link's packets through its pages, counting the frames they decode to as the
// decoder does (the first audio packet gives none, each later one a quarter of its block and the
// previous one), and holds the page's granule positions against that count.
class OggLinkCount {
public:
    OggLinkCount(vorbis_info* info, long serial) : m_info(info) {
        ogg_stream_init(&m_stream, static_cast<int>(serial));
    }
    ~OggLinkCount() { ogg_stream_clear(&m_stream); }
    OggLinkCount(const OggLinkCount&) = delete;
    OggLinkCount& operator=(const OggLinkCount&) = delete;

    bool Holds() const { return m_holds; }

    void Take(ogg_page& page, const VorbisEntryPoints& v) {
        ogg_stream_pagein(&m_stream, &page);
        const bool inHeaders = m_packets < kHeaderPackets;
        ogg_packet packet;
        for (int got; (got = ogg_stream_packetout(&m_stream, &packet)) != 0;) {
            if (got < 0 || ++m_packets <= kHeaderPackets) continue;
            // The decoder starts after the page that ends the headers, leaving out what else it holds.
            if (inHeaders) m_holds = false;
            const long block = v.packetBlockSize(m_info, &packet);
            if (block < 0) {
                m_holds = false;
                continue;
            }
            m_last = m_lastBlock < 0 ? 0 : (m_lastBlock + block) / 4;
            m_decoded += m_last;
            m_lastBlock = block;
        }
        const bool continues = page.header_len > kFixedHeaderBytes && page.header[page.header_len - 1] == kLacingGoesOn;
        if (inHeaders && m_packets >= kHeaderPackets && continues) m_holds = false;
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        if (granule < 0 || m_packets <= kHeaderPackets) return;
        const bool ends = ogg_page_eos(&page) != 0;
        if (!m_startKnown) {
            // The first position may trim the start, which the decoder takes from the last packet's
            // frames, or say the stream begins later than 0. A link of one page is trimmed at its end.
            m_startKnown = true;
            m_start = ends ? 0 : m_decoded - granule;
            if (m_start > m_last) m_holds = false;
        }
        const ogg_int64_t counted = m_decoded - m_start;
        // The last position may trim the end, which the decoder takes from the last packet's frames.
        if (ends ? counted < granule || counted - granule > m_last : counted != granule) m_holds = false;
    }

private:
    static constexpr long kHeaderPackets = 3;
    // A page header's bytes before its lacing values, and the lacing value of a segment whose packet
    // goes on in the next one.
    static constexpr long kFixedHeaderBytes = 27;
    static constexpr unsigned char kLacingGoesOn = 255;
    vorbis_info* m_info;
    ogg_stream_state m_stream{};
    long m_packets = 0;
    long m_lastBlock = -1;
    ogg_int64_t m_last = 0;
    ogg_int64_t m_decoded = 0;
    ogg_int64_t m_start = 0;
    bool m_startKnown = false;
    bool m_holds = true;
};

// Walks the pages of the file the decoder has open and leaves the file where the decoder left it.
OggPageWalk WalkOggPages(std::FILE* file, OggVorbis_File* decoder) {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    OggPageWalk walk;
    const struct Resume {
        std::FILE* file;
        long at;
        ~Resume() {
            std::clearerr(file);
            if (at >= 0) std::fseek(file, at, SEEK_SET);
        }
    } resume{file, std::ftell(file)};
    if (resume.at < 0 || std::fseek(file, 0, SEEK_SET) != 0) return walk;
    struct Sync {
        ogg_sync_state state{};
        Sync() { ogg_sync_init(&state); }
        ~Sync() { ogg_sync_clear(&state); }
    } sync;
    struct Run {
        long nextPage = 0;
        bool ended = false;
        std::unique_ptr<OggLinkCount> link;  // for a Vorbis link of the decoder's
    };
    std::map<long, Run> runs;
    std::map<long, vorbis_info*> links;
    for (int link = 0; link < v.streams(decoder); ++link) {
        links.emplace(v.serialNumber(decoder, link), v.info(decoder, link));
    }
    bool inOrder = true;
    const auto takePage = [&](ogg_page& page) {
        const long serial = ogg_page_serialno(&page);
        const auto [run, isNew] = runs.try_emplace(serial);
        Run& r = run->second;
        if (isNew != (ogg_page_bos(&page) != 0) || r.ended || ogg_page_pageno(&page) != r.nextPage) {
            inOrder = false;
            return;
        }
        r.nextPage = r.nextPage + 1;
        r.ended = ogg_page_eos(&page) != 0;
        if (const auto link = links.find(serial); isNew && link != links.end()) {
            r.link = std::make_unique<OggLinkCount>(link->second, serial);
        }
        if (r.link) r.link->Take(page, v);
    };
    // Bytes handed to the sync and bytes it has passed on, as pages or as bytes skipped.
    uint64_t fed = 0;
    uint64_t passed = 0;
    constexpr long kWalkReadBytes = 65536;
    for (std::size_t got = kWalkReadBytes; got == kWalkReadBytes;) {
        char* buffer = ogg_sync_buffer(&sync.state, kWalkReadBytes);
        if (!buffer) return walk;
        got = std::fread(buffer, 1, kWalkReadBytes, file);
        ogg_sync_wrote(&sync.state, static_cast<long>(got));
        fed += got;
        ogg_page page;
        for (long bytes; (bytes = ogg_sync_pageseek(&sync.state, &page)) != 0;) {
            passed += static_cast<uint64_t>(std::labs(bytes));
            // Bytes skipped: a page whose checksum fails, or what is no page.
            if (bytes < 0) {
                inOrder = false;
            } else {
                takePage(page);
            }
        }
    }
    const bool readWhole = !std::ferror(file);
    // What the sync still holds at the end is the start of a page cut short, or a few bytes too short to
    // be told from one.
    if (readWhole && passed < fed) {
        char capture[4] = {};
        walk.cutInsidePage = std::fseek(file, static_cast<long>(passed), SEEK_SET) == 0 &&
                             std::fread(capture, 1, sizeof capture, file) == sizeof capture &&
                             std::memcmp(capture, "OggS", sizeof capture) == 0;
    }
    const bool allHold = std::all_of(runs.begin(), runs.end(), [](const auto& run) {
        return run.second.ended && (!run.second.link || run.second.link->Holds());
    });
    walk.positionsHold = readWhole && inOrder && passed == fed && allHold;
    return walk;
}

std::string ChannelsAtRate(long channels, long rate) {
    return Count(static_cast<unsigned>(channels), "channel") + " at " + std::to_string(rate) + " Hz";
}

}  // namespace

SoundData::SoundData() = default;

SoundData::~SoundData() {
    if (!m_buffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
    }
    ClearOgg();
    CloseFile();
}

int SoundData::ChooseReader(const Core::String& name) {
    if (name.size() < 3) return kBadName;
    char ending[4] = {};
    for (int i = 0; i < 3; ++i) {
        ending[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[name.size() - 3 + i])));
    }
    if (std::strcmp(ending, "WAV") == 0) return kReaderWave;
    if (std::strcmp(ending, "OGG") == 0) return kReaderOgg;
    return kBadFile;
}

void SoundData::FreePcm() { std::vector<uint8_t>().swap(m_pcm); }

void SoundData::CloseFile() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    std::vector<uint8_t>().swap(m_stage);
}

void SoundData::ClearOgg() {
    if (!m_ogg) return;
    // ov_clear also closes the decoder's file through the close callback.
    if (auto clear = GetVorbisEntryPoints().clear) clear(&m_ogg->file);
    m_ogg.reset();
}

void SoundData::CloseReader() {
    CloseFile();
    ClearOgg();
}

void SoundData::ResetInfo() {
    FreePcm();
    CloseFile();
    m_info = WaveInfo{};
    m_dataSize = 0;
    m_duration = 0.0;
    m_dataOffset = 0;
    m_waveBytes = 0;
    m_encoding = SampleEncoding::kSigned16;
}

int SoundData::Refuse(int status, std::string why) {
    ClearOgg();
    ResetInfo();
    m_name.clear();
    m_format = 0;
    m_why = std::move(why);
    return status;
}

void SoundData::SetChunkSize(uint32_t bytes) {
    m_chunkSize = bytes;
    m_pcm.assign(bytes, 0);
}

bool SoundData::CreateBuffers(unsigned count) {
    std::vector<unsigned> names(count, 0);
    alGetError();
    alGenBuffers(static_cast<ALsizei>(count), names.data());
    if (alGetError() != AL_NO_ERROR) return false;
    m_buffers.insert(m_buffers.end(), names.begin(), names.end());
    return true;
}

int SoundData::ChooseFormat() {
    if (!IsReaderOpen()) return kNotOpen;
    const char* name = FormatName(m_readerKind, m_info);
    if (!name) return Refuse(kBadFile, RefusedLayout(m_readerKind, m_info));
    const ALenum format = alGetEnumValue(name);
    // An OpenAL without the multichannel extension knows no such format.
    if (format == 0 || format == -1) {
        return Refuse(kBadFile, std::string("the sound output has no ") + name + " for it");
    }
    m_format = format;
    return kOk;
}

int SoundData::ChooseEncoding() {
    const WaveInfo& w = m_info;
    bool floating = false;
    if (w.headerType == kHeaderExtensible) {
        if (std::memcmp(w.subFormat + 2, kSubFormatTail, sizeof kSubFormatTail) != 0) {
            return Refuse(kBadFile, "its extensible fmt header names a sub-format this reader does not know");
        }
        const uint16_t sub = ReadLittleEndian16(w.subFormat);
        if (sub != kTagPcm && sub != kTagFloat) return Refuse(kBadFile, RefusedEncoding(sub, "extensible sub-format"));
        floating = sub == kTagFloat;
    }
    // The samples fill their bytes: a narrower valid width sits in the top bits and plays as the full one.
    static const struct {
        bool floating;
        uint16_t bits;
        SampleEncoding encoding;
    } kEncodings[] = {
        {false, 8, SampleEncoding::kUnsigned8}, {false, 16, SampleEncoding::kSigned16},
        {false, 24, SampleEncoding::kSigned24}, {false, 32, SampleEncoding::kSigned32},
        {true, 32, SampleEncoding::kFloat32},   {true, 64, SampleEncoding::kFloat64},
    };
    for (const auto& e : kEncodings) {
        if (e.floating == floating && e.bits == w.bitsPerSample) {
            m_encoding = e.encoding;
            return kOk;
        }
    }
    const std::string width = std::to_string(w.bitsPerSample) + " bits wide";
    return Refuse(kBadFile, floating ? "its floating-point samples are " + width +
                                           ", which this reader does not play (it plays 32 and 64)"
                                     : "its samples are " + width +
                                           ", which this reader does not play (it plays 8, 16, 24 and 32)");
}

int SoundData::Open(const Core::String& name) { return OpenReader(name, true); }

int SoundData::OpenReader(const Core::String& name, bool measure) {
    ClearOgg();
    ResetInfo();
    m_name.clear();
    m_format = 0;
    m_why.clear();
    const int kind = ChooseReader(name);
    int status = kind;
    if (kind < 0) {
        Refuse(kind, "its name ends neither in .wav nor in .ogg");
    } else {
        m_readerKind = kind;
        status = kind == kReaderOgg ? OpenOgg(name, measure) : OpenWave(name);
    }
    NoteUnreadable(name, status);
    return status;
}

void SoundData::NoteUnreadable(const Core::String& name, int status) const {
    // Anything else was read, or is the program's own fault (no decoder).
    if (status != kBadName && status != kBadFile) return;
    if (!name.empty()) Core::NoteUnreadableFile("sound", name.View(), m_why);
}

int SoundData::OpenOgg(const Core::String& name, bool measure) {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    if (!v.ready) return kNoDecoder;
    std::FILE* file = OpenForReading(name);
    if (!file) return RefuseUnopened();
    auto ogg = std::make_unique<OggStream>();
    if (const int code = v.openCallbacks(file, &ogg->file, nullptr, 0, v.callbacks); code != 0) {
        // A failed open leaves the file with the caller.
        std::string why = OggOpenFailure(code, file);
        std::fclose(file);
        return Refuse(kBadFile, std::move(why));
    }
    // The first link's format is the sound's; a chained stream's later links may differ.
    ogg->info = v.info(&ogg->file, 0);
    m_ogg = std::move(ogg);
    const vorbis_info* info = m_ogg->info;
    if (!info) return Refuse(kBadFile, "its Vorbis stream gives no stream information");
    if (info->channels <= 0 || info->channels > 255 || info->rate <= 0 ||
        info->rate > static_cast<long>(kMaxOggSampleRate)) {
        return Refuse(kBadFile, "its Vorbis stream claims " + ChannelsAtRate(info->channels, info->rate) +
                                    ", outside the 1 to 255 channels and " + std::to_string(kMaxOggSampleRate) +
                                    " Hz this reader takes");
    }
    m_info.headerType = kHeaderPcm;
    m_info.channels = static_cast<uint16_t>(info->channels);
    m_info.samplesPerSecond = static_cast<uint32_t>(info->rate);
    m_info.bitsPerSample = 16;
    m_info.blockAlignment = static_cast<uint16_t>(2 * m_info.channels);
    m_info.averageBytesPerSecond = m_info.blockAlignment * m_info.samplesPerSecond;
    const int status = ChooseFormat();
    if (status != kOk) return status;
    m_name = name;
    const OggLength links = MeasureOggLinks();
    const OggPageWalk walk = WalkOggPages(file, &m_ogg->file);
    // The sound starts at the decoder's position 0 (where oggdec starts, but for the first link of a
    // chained stream when it is a single page, which oggdec leaves out), and the positions count what
    // plays only if they say so there.
    if (v.pcmSeek(&m_ogg->file, 0) != 0) return Refuse(kBadFile, "the Vorbis decoder cannot find where it starts");
    m_ogg->positionsHold = walk.positionsHold && v.pcmTell(&m_ogg->file) == 0;
    m_ogg->cutInsidePage = walk.cutInsidePage;
    if (m_ogg->positionsHold) {
        SetOggLength(links.frames, links.seconds);
    } else if (measure) {
        // Past a gap the decoder goes on without the lost samples, and other positions that do not count
        // what plays are no better: such a sound is measured by decoding it. A whole load is not: its
        // decode measures it.
        SetOggLengthDecoded(MeasureOggByDecoding());
    }
    m_dataOffset = 0;
    Rewind();
    return kOk;
}

uint64_t SoundData::MeasureOggByDecoding() {
    m_ogg->measuring = true;
    DecodeOggTo(std::numeric_limits<uint64_t>::max());
    m_ogg->measuring = false;
    return m_ogg->frames;
}

void SoundData::DecodeOggTo(uint64_t frame) {
    const unsigned align = m_info.blockAlignment;
    // The frames decoded and dropped in one go.
    constexpr unsigned kDropBufferBytes = 65536;
    std::vector<uint8_t> dropped(std::max<std::size_t>(align, kDropBufferBytes - kDropBufferBytes % align));
    const uint64_t droppedFrames = dropped.size() / align;
    while (m_ogg->frames < frame && !m_ogg->ended) {
        const uint64_t frames = std::min(frame - m_ogg->frames, droppedFrames);
        DecodeOgg(dropped.data(), static_cast<unsigned>(frames * align));
    }
}

void SoundData::SetOggLengthDecoded(uint64_t frames) {
    SetOggLength(frames, static_cast<double>(frames) / m_info.samplesPerSecond);
    if (m_ogg->cutInsidePage) NoteOggProblem(0, "plays only up to ", ", where it is cut short inside a page");
}

void SoundData::SetOggLength(uint64_t frames, double seconds) {
    m_duration = seconds;
    // A length the data size cannot hold is held at its largest whole number of frames.
    const uint64_t maxFrames = std::numeric_limits<uint32_t>::max() / m_info.blockAlignment;
    m_dataSize = static_cast<uint32_t>(std::min(frames, maxFrames)) * m_info.blockAlignment;
}

SoundData::OggLength SoundData::MeasureOggLinks() {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    OggVorbis_File* file = &m_ogg->file;
    ogg_int64_t frames = 0;
    double seconds = 0.0;
    // A stream the decoder cannot seek in has no link table: its length stays unknown (0).
    for (int link = 0;; ++link) {
        const vorbis_info* info = v.info(file, link);
        const ogg_int64_t linkFrames = v.pcmTotal(file, link);
        if (!info || linkFrames < 0) break;
        if (info->channels != m_info.channels || info->rate != static_cast<long>(m_info.samplesPerSecond)) {
            Core::NotePartlyReadFile("sound", m_name.View(),
                                     "plays only up to its link " + std::to_string(link + 1) + ", which changes from " +
                                         ChannelsAtRate(m_info.channels, m_info.samplesPerSecond) + " to " +
                                         ChannelsAtRate(info->channels, info->rate));
            break;
        }
        frames += linkFrames;
        const double linkSeconds = v.timeTotal ? v.timeTotal(file, link) : 0.0;
        if (linkSeconds > 0.0) seconds += linkSeconds;
    }
    return {frames <= 0 ? 0 : static_cast<uint64_t>(frames), seconds};
}

// What the chunk walk of a WAV file found besides the fmt fields it took.
struct SoundData::WaveChunks {
    bool fmtFound = false;
    bool fieldsTaken = false;
    bool dataFound = false;
    // The tag of the last fmt chunk whose fields were not taken, and the size of one too long to take.
    uint16_t otherTag = 0;
    uint32_t oversizeFmt = 0;
};

int SoundData::OpenWave(const Core::String& name) {
    m_file = OpenForReading(name);
    if (!m_file) return RefuseUnopened();
    if (std::fseek(m_file, 0, SEEK_END) != 0) return RefuseUnreadable();
    const long fileSize = std::ftell(m_file);
    if (fileSize < 0 || std::fseek(m_file, 0, SEEK_SET) != 0) return RefuseUnreadable();
    uint8_t riff[12];
    if (std::fread(riff, 1, sizeof riff, m_file) != sizeof riff || !TagIs(riff, "RIFF") || !TagIs(riff + 8, "WAVE")) {
        return std::ferror(m_file) ? RefuseUnreadable() : Refuse(kBadFile, "it is not a RIFF WAVE file");
    }
    WaveChunks chunks;
    if (const int status = ReadWaveChunks(fileSize, chunks); status != kOk) return status;
    if (const int status = CheckWaveChunks(chunks); status != kOk) return status;
    if (const int status = ChooseEncoding(); status != kOk) return status;
    const WaveInfo& w = m_info;
    // A partial frame at the end is left out: OpenAL takes whole frames only, and the length is that
    // of what plays. From the final fmt fields, so a fmt chunk after the data chunk still gives it.
    const uint32_t frames = m_waveBytes / w.blockAlignment;
    m_duration = static_cast<double>(frames) * w.blockAlignment / w.averageBytesPerSecond;
    m_dataSize = frames * GetFrameBytes();
    if (std::fseek(m_file, static_cast<long>(m_dataOffset), SEEK_SET) != 0) return RefuseUnreadable();
    if (const int status = ChooseFormat(); status != kOk) return status;
    if (NeedsConversion(m_encoding)) {
        constexpr std::size_t kReadBytes = 16384;
        m_stage.resize(std::max<std::size_t>(w.blockAlignment, kReadBytes - kReadBytes % w.blockAlignment));
    }
    m_name = name;
    return kOk;
}

int SoundData::RefuseUnopened() {
    return errno == EISDIR ? Refuse(kBadFile, "it is a folder") : Refuse(kBadName, std::strerror(errno));
}

int SoundData::RefuseUnreadable() {
    return Refuse(kBadFile, std::string("reading it failed: ") + std::strerror(errno));
}

int SoundData::ReadWaveChunks(long fileSize, WaveChunks& found) {
    uint8_t chunk[8];
    while (std::fread(chunk, 1, sizeof chunk, m_file) == sizeof chunk) {
        const uint32_t size = ReadLittleEndian32(chunk + 4);
        if (TagIs(chunk, "fmt ") && size <= 44) {
            uint8_t p[44] = {};
            if (std::fread(p, 1, size, m_file) != size) return Refuse(kBadFile, "it is cut short inside its fmt chunk");
            const uint16_t tag = ReadLittleEndian16(p);
            if (tag == kTagPcm || tag == kTagExtensible) {
                m_info.headerType = tag == kTagPcm ? kHeaderPcm : kHeaderExtensible;
                m_info.formatTag = tag;
                m_info.channels = ReadLittleEndian16(p + 2);
                m_info.samplesPerSecond = ReadLittleEndian32(p + 4);
                m_info.averageBytesPerSecond = ReadLittleEndian32(p + 8);
                m_info.blockAlignment = ReadLittleEndian16(p + 12);
                m_info.bitsPerSample = ReadLittleEndian16(p + 14);
                found.fieldsTaken = true;
            } else {
                found.otherTag = tag;
            }
            if (tag == kTagExtensible) {
                m_info.extraSize = ReadLittleEndian16(p + 16);
                m_info.validBitsPerSample = ReadLittleEndian16(p + 18);
                m_info.channelMask = ReadLittleEndian32(p + 20);
                std::memcpy(m_info.subFormat, p + 24, sizeof m_info.subFormat);
            }
            found.fmtFound = true;
        } else if (TagIs(chunk, "data")) {
            const long position = std::ftell(m_file);
            if (position < 0) return RefuseUnreadable();
            // The samples must be in the file: nothing is ever sized by a length the file does not back.
            if (static_cast<uint64_t>(position) + size > static_cast<uint64_t>(fileSize)) {
                return Refuse(kBadFile, "it is cut short: its data chunk says " + Count(size, "byte") +
                                            ", the file holds " + std::to_string(fileSize - position) + " of them");
            }
            m_waveBytes = size;
            m_dataOffset = static_cast<uint64_t>(position);
            found.dataFound = true;
            if (std::fseek(m_file, static_cast<long>(size), SEEK_CUR) != 0) break;
        } else if (TagIs(chunk, "fmt ")) {
            // Too long to be taken, but its tag still tells what the file holds.
            uint8_t tag[2];
            if (std::fread(tag, 1, sizeof tag, m_file) != sizeof tag) break;
            found.otherTag = ReadLittleEndian16(tag);
            found.oversizeFmt = size;
            if (std::fseek(m_file, static_cast<long>(size) - 2, SEEK_CUR) != 0) break;
        } else if (std::fseek(m_file, static_cast<long>(size), SEEK_CUR) != 0) {
            break;
        }
        if ((size & 1) != 0 && std::fseek(m_file, 1, SEEK_CUR) != 0) break;
    }
    return kOk;
}

int SoundData::CheckWaveChunks(const WaveChunks& found) {
    if (!found.fieldsTaken && (found.fmtFound || found.oversizeFmt != 0)) {
        if (found.otherTag == kTagFloat) {
            return Refuse(kBadFile, "its samples are " + EncodingName(kTagFloat, "format tag") +
                                        ", which this reader plays only from an extensible fmt header");
        }
        if (found.otherTag != kTagPcm && found.otherTag != kTagExtensible) {
            return Refuse(kBadFile, RefusedEncoding(found.otherTag, "format tag"));
        }
    }
    if (!found.fmtFound) {
        if (found.oversizeFmt != 0) {
            return Refuse(kBadFile, "its fmt chunk is " + std::to_string(found.oversizeFmt) +
                                        " bytes long, more than the 44 this reader takes");
        }
        return Refuse(kBadFile, "it has no fmt chunk");
    }
    if (!found.dataFound) return Refuse(kBadFile, "it has no data chunk");
    // Every later size is rounded to whole frames and the duration divides by the byte rate.
    const WaveInfo& w = m_info;
    if (w.blockAlignment == 0 || w.blockAlignment != static_cast<uint32_t>(w.channels) * w.bitsPerSample / 8) {
        return Refuse(kBadFile, "its fmt chunk does not add up: a block alignment of " +
                                    Count(w.blockAlignment, "byte") + " for " + Count(w.channels, "channel") + " of " +
                                    std::to_string(w.bitsPerSample) + " bits");
    }
    if (w.averageBytesPerSecond == 0) return Refuse(kBadFile, "its fmt chunk gives 0 bytes per second");
    return kOk;
}

unsigned SoundData::DecodeOgg(uint8_t* buffer, unsigned size) {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    if (!m_ogg) return 0;
    // Without the decoder nothing more plays.
    if (!v.read) m_ogg->ended = true;
    if (m_ogg->ended) return 0;
    // Whole frames only: the decoder refuses a request shorter than a frame.
    size -= size % m_info.blockAlignment;
    unsigned done = 0;
    while (done < size && !m_ogg->ended) {
        int section = 0;
        const long got = v.read(&m_ogg->file, reinterpret_cast<char*>(buffer + done), static_cast<int>(size - done),
                                kLittleEndian, kSixteenBitWords, kSignedSamples, &section);
        if (got == OV_HOLE) {
            // A page damaged, missing or out of order: the decoder goes on after it, as oggdec does.
            NoteOggProblem(done, "plays but for a gap at ",
                           " (a page damaged, missing or out of order), which is passed over");
        } else if (got <= 0) {
            if (got < 0) NoteOggProblem(done, "plays only up to ", ", where decoding it fails: " + OggReadFailure(got));
            m_ogg->ended = true;
        } else if (section != m_ogg->link && !TakeOggLink(section)) {
            m_ogg->ended = true;
        } else {
            done += static_cast<unsigned>(got);
            if (m_ogg->measuring) RecordOggPlace(m_ogg->frames + done / m_info.blockAlignment);
        }
    }
    m_ogg->frames += done / m_info.blockAlignment;
    if (m_info.channels == 6 && size > 1) {
        // The decoder gives FL, C, FR, RL, RR, LFE; OpenAL wants FL, FR, C, LFE, RL, RR.
        constexpr unsigned kFrame = 6 * sizeof(int16_t);
        for (unsigned at = 0; at + kFrame <= done; at += kFrame) {
            int16_t s[6];
            std::memcpy(s, buffer + at, kFrame);
            const int16_t reordered[6] = {s[0], s[2], s[1], s[5], s[3], s[4]};
            std::memcpy(buffer + at, reordered, kFrame);
        }
    }
    return done;
}

std::size_t SoundData::ReadWaveFrames(uint8_t* out, std::size_t frames) {
    const unsigned frameBytes = m_info.blockAlignment;
    if (!NeedsConversion(m_encoding)) return std::fread(out, frameBytes, frames, m_file);
    const std::size_t stageFrames = m_stage.size() / frameBytes;
    const std::size_t outFrameBytes = GetFrameBytes();
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t wanted = std::min(stageFrames, frames - done);
        const std::size_t got = std::fread(m_stage.data(), frameBytes, wanted, m_file);
        ConvertToSigned16(m_encoding, m_stage.data(), got * m_info.channels, out + done * outFrameBytes);
        done += got;
        if (got < wanted) break;
    }
    return done;
}

bool SoundData::TakeOggLink(int section) {
    // Samples of a link in another format would play at the wrong rate and layout: the sound ends.
    const vorbis_info* info = GetVorbisEntryPoints().info(&m_ogg->file, section);
    if (!info || info->channels != m_info.channels || info->rate != static_cast<long>(m_info.samplesPerSecond)) {
        return false;
    }
    m_ogg->link = section;
    return true;
}

void SoundData::NoteOggProblem(unsigned pendingBytes, const std::string& what, const std::string& after) const {
    const uint64_t at = m_ogg->frames + pendingBytes / m_info.blockAlignment;
    Core::NotePartlyReadFile("sound", m_name.View(), what + SecondsAt(at, m_info.samplesPerSecond) + after);
}

void SoundData::RecordOggPlace(uint64_t played) {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    const OggPlace place{v.rawTell(&m_ogg->file), played, v.pcmTell(&m_ogg->file) - static_cast<ogg_int64_t>(played)};
    std::vector<OggPlace>& places = m_ogg->places;
    // The decoder's state once it has played all it reads up to that place.
    if (!places.empty() && places.back().offset == place.offset) {
        places.back() = place;
    } else {
        places.push_back(place);
    }
}

int SoundData::Read(unsigned* bytes) {
    if (!IsReaderOpen()) return kNotOpen;
    unsigned got = 0;
    const unsigned limit = static_cast<unsigned>(std::min<std::size_t>(m_chunkSize, m_pcm.size()));
    if (m_ogg) {
        got = DecodeOgg(m_pcm.data(), limit);
    } else {
        const long position = std::ftell(m_file);
        const int64_t left = static_cast<int64_t>(m_dataOffset) + m_waveBytes - position;
        const std::size_t framesLeft =
            position < 0 || left <= 0 ? 0 : static_cast<uint64_t>(left) / m_info.blockAlignment;
        const std::size_t frames = std::min<std::size_t>(limit / GetFrameBytes(), framesLeft);
        got = static_cast<unsigned>(frames ? ReadWaveFrames(m_pcm.data(), frames) * GetFrameBytes() : 0);
    }
    if (bytes) *bytes = got;
    return kOk;
}

int SoundData::Rewind() { return SeekToFrame(0); }

uint32_t SoundData::FrameAt(double seconds) const {
    const uint32_t frames = GetFrameCount();
    // Also a time that is not a number.
    if (frames == 0 || !(seconds > 0.0)) return 0;
    const double frame = std::round(seconds * m_info.samplesPerSecond);
    return frame < frames ? static_cast<uint32_t>(frame) : frames - 1;
}

int SoundData::SeekToFrame(uint32_t frame) {
    const uint32_t to = std::min(frame, GetFrameCount());
    if (m_ogg) return SeekOgg(to);
    if (!m_file) return kNotOpen;
    std::clearerr(m_file);
    // The file's own frames, which for samples wider than 16 bits are wider than the PCM's.
    const uint64_t at = m_dataOffset + static_cast<uint64_t>(to) * m_info.blockAlignment;
    return std::fseek(m_file, static_cast<long>(at), SEEK_SET) == 0 ? kOk : kBadFile;
}

int SoundData::SeekOgg(uint32_t frame) {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    m_ogg->link = 0;
    m_ogg->ended = false;
    m_ogg->frames = 0;
    // Where the positions count what plays, the decoder finds the frame by them; else the places
    // recorded while the length was measured give where to decode on from.
    const bool byPositions = m_ogg->positionsHold || frame == 0;
    if (byPositions ? v.pcmSeek(&m_ogg->file, frame) != 0 : !SeekOggFromPlace(frame)) {
        // A place the decoder cannot find leaves nothing more to play.
        m_ogg->ended = true;
        return kBadFile;
    }
    if (byPositions) {
        m_ogg->frames = frame;
    } else {
        DecodeOggTo(frame);
    }
    return kOk;
}

bool SoundData::SeekOggFromPlace(uint32_t frame) {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    const std::vector<OggPlace>& places = m_ogg->places;
    // The decoder starts on the page after a place; the first frame it plays there is found by the
    // positions of that page, which the next place holds, and must lie among what was played from
    // there and before the next place (on a last page the decoder drops the packets and says it is
    // at the page's end). A few places back at most, else from the start.
    const auto last = std::upper_bound(places.begin(), places.end(), frame,
                                       [](uint32_t f, const OggPlace& place) { return f < place.frame; });
    constexpr std::ptrdiff_t kTries = 4;
    const std::ptrdiff_t from = std::min(last - places.begin(), static_cast<std::ptrdiff_t>(places.size()) - 1) - 1;
    for (std::ptrdiff_t i = from; i >= 0 && i > from - kTries; --i) {
        const OggPlace& at = places[static_cast<std::size_t>(i)];
        const OggPlace& next = places[static_cast<std::size_t>(i) + 1];
        if (v.rawSeek(&m_ogg->file, at.offset) != 0) break;
        const ogg_int64_t first = v.pcmTell(&m_ogg->file) - next.shift;
        if (first >= static_cast<ogg_int64_t>(at.frame) && first < static_cast<ogg_int64_t>(next.frame) &&
            first <= static_cast<ogg_int64_t>(frame)) {
            m_ogg->frames = static_cast<uint64_t>(first);
            return true;
        }
    }
    return v.pcmSeek(&m_ogg->file, 0) == 0;
}

int SoundData::LoadAll(const Core::String& name) {
    // Not measured first: the whole decode measures what plays, so the sound is decoded once.
    const int status = OpenReader(name, false);
    return status != kOk ? status : DecodeAll();
}

int SoundData::DecodeAll() {
    // A refusal forgets the name: the notice takes it from before.
    const Core::String name = m_name;
    const int decoded = m_ogg ? LoadAllOgg() : LoadAllWave();
    NoteUnreadable(name, decoded);
    return decoded;
}

int SoundData::LoadAllOgg() {
    // One second at a time to the end of what plays.
    const unsigned second = m_info.averageBytesPerSecond;
    std::vector<uint8_t> pcm;
    std::size_t done = 0;
    while (!m_ogg->ended) {
        pcm.resize(done + second);
        done += DecodeOgg(pcm.data() + done, second);
        if (done > kMaxDecodedBytes) return Refuse(kBadFile, kTooLong);
    }
    pcm.resize(done);
    pcm.shrink_to_fit();
    m_pcm = std::move(pcm);
    if (!m_ogg->positionsHold) SetOggLengthDecoded(m_ogg->frames);
    m_dataSize = static_cast<uint32_t>(done);
    CloseReader();
    return kOk;
}

int SoundData::LoadAllWave() {
    if (m_dataSize > kMaxDecodedBytes) return Refuse(kBadFile, kTooLong);
    const std::size_t frames = m_dataSize / GetFrameBytes();
    m_pcm.resize(m_dataSize);
    if (ReadWaveFrames(m_pcm.data(), frames) != frames) {
        return Refuse(kBadFile, std::ferror(m_file) ? std::string("reading its samples failed: ") + std::strerror(errno)
                                                     : "it became shorter than its data chunk while it was read");
    }
    CloseReader();
    return kOk;
}

}  // namespace Sound
