#include "sound/Sound_Data.h"

#include <AL/al.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

#include "core/Core_FileNotice.h"
#include "core/Core_Path.h"
#include "sound/Sound_Vorbis.h"

namespace Sound {

struct SoundData::OggStream {
    OggVorbis_File file{};
    vorbis_info* info = nullptr;
};

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// RIFF tags are matched in any case ("riff", "Data").
bool TagIs(const uint8_t* tag, const char* expected) {
    for (int i = 0; i < 4; ++i) {
        if (std::toupper(tag[i]) != std::toupper(static_cast<unsigned char>(expected[i]))) return false;
    }
    return true;
}

std::FILE* OpenForReading(const Core::String& name) {
    return std::fopen(Core::NativePath(name.View()).c_str(), "rb");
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
    if (!name) return kBadFile;
    const ALenum format = alGetEnumValue(name);
    // An OpenAL without the multichannel extension knows no such format.
    if (format == 0 || format == -1) return kBadFile;
    m_format = format;
    return kOk;
}

int SoundData::Open(const Core::String& name) {
    ClearOgg();
    ResetInfo();
    m_name.clear();
    m_format = 0;
    const int kind = ChooseReader(name);
    if (kind < 0) {
        NoteUnreadable(name, kind, 0);
        return kind;
    }
    m_readerKind = kind;
    const int status = kind == kReaderOgg ? OpenOgg(name) : OpenWave(name);
    NoteUnreadable(name, status, errno);
    return status;
}

void SoundData::NoteUnreadable(const Core::String& name, int status, int openError) {
    const char* why = nullptr;
    switch (status) {
        case kBadName:
            why = openError ? std::strerror(openError) : "its name ends neither in .wav nor in .ogg";
            break;
        case kBadFile:
            why = ChooseReader(name) < 0 ? "its name ends neither in .wav nor in .ogg"
                                         : "it is not a WAV or Ogg Vorbis sound that can be played, or it is damaged";
            break;
        default: return;  // read, or the decoder is the program's own fault
    }
    if (!name.empty()) Core::NoteUnreadableFile("sound", name.View(), why);
}

int SoundData::OpenOgg(const Core::String& name) {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    if (!v.ready) return kNoDecoder;
    std::FILE* file = OpenForReading(name);
    if (!file) return kBadName;
    auto ogg = std::make_unique<OggStream>();
    if (v.openCallbacks(file, &ogg->file, nullptr, 0, v.callbacks) != 0) {
        // A failed open leaves the file with the caller.
        std::fclose(file);
        return kBadFile;
    }
    ogg->info = v.info(&ogg->file, -1);
    m_ogg = std::move(ogg);
    const vorbis_info* info = m_ogg->info;
    if (!info || info->channels <= 0 || info->channels > 255 || info->rate <= 0 ||
        info->rate > static_cast<long>(kMaxOggSampleRate)) {
        ClearOgg();
        return kBadFile;
    }
    m_info.headerType = kHeaderPcm;
    m_info.channels = static_cast<uint16_t>(info->channels);
    m_info.samplesPerSecond = static_cast<uint32_t>(info->rate);
    m_info.bitsPerSample = 16;
    m_info.blockAlignment = static_cast<uint16_t>(2 * m_info.channels);
    m_info.averageBytesPerSecond = m_info.blockAlignment * m_info.samplesPerSecond;
    const double total = v.timeTotal ? v.timeTotal(&m_ogg->file, -1) : 0.0;
    m_duration = total > 0.0 ? total : 0.0;
    const ogg_int64_t frames = v.pcmTotal(&m_ogg->file, -1);
    const uint64_t maxFrames = std::numeric_limits<uint32_t>::max() / m_info.blockAlignment;
    if (frames <= 0) {
        m_dataSize = 0;
    } else if (static_cast<uint64_t>(frames) > maxFrames) {
        m_dataSize = std::numeric_limits<uint32_t>::max();
    } else {
        m_dataSize = static_cast<uint32_t>(frames) * m_info.blockAlignment;
    }
    m_dataOffset = 0;
    v.rawSeek(&m_ogg->file, 0);
    const int status = ChooseFormat();
    if (status != kOk) {
        ClearOgg();
        ResetInfo();
        return status;
    }
    m_name = name;
    return kOk;
}

int SoundData::OpenWave(const Core::String& name) {
    m_file = OpenForReading(name);
    if (!m_file) return kBadName;
    auto fail = [this] {
        ResetInfo();
        return kBadFile;
    };
    if (std::fseek(m_file, 0, SEEK_END) != 0) return fail();
    const long fileSize = std::ftell(m_file);
    if (fileSize < 0 || std::fseek(m_file, 0, SEEK_SET) != 0) return fail();

    uint8_t riff[12];
    if (std::fread(riff, 1, sizeof riff, m_file) != sizeof riff || !TagIs(riff, "RIFF") || !TagIs(riff + 8, "WAVE")) {
        return fail();
    }
    bool fmtFound = false;
    bool dataFound = false;
    uint8_t chunk[8];
    while (std::fread(chunk, 1, sizeof chunk, m_file) == sizeof chunk) {
        const uint32_t size = Le32(chunk + 4);
        if (TagIs(chunk, "fmt ") && size <= 44) {
            uint8_t p[44] = {};
            if (std::fread(p, 1, size, m_file) != size) return fail();
            const uint16_t tag = Le16(p);
            if (tag == 1 || tag == 0xFFFE) {
                m_info.headerType = tag == 1 ? kHeaderPcm : kHeaderExtensible;
                m_info.formatTag = tag;
                m_info.channels = Le16(p + 2);
                m_info.samplesPerSecond = Le32(p + 4);
                m_info.averageBytesPerSecond = Le32(p + 8);
                m_info.blockAlignment = Le16(p + 12);
                m_info.bitsPerSample = Le16(p + 14);
            }
            if (tag == 0xFFFE) {
                m_info.extraSize = Le16(p + 16);
                m_info.validBitsPerSample = Le16(p + 18);
                m_info.channelMask = Le32(p + 20);
                std::memcpy(m_info.subFormat, p + 24, sizeof m_info.subFormat);
            }
            fmtFound = true;
        } else if (TagIs(chunk, "data")) {
            const long position = std::ftell(m_file);
            // The samples must be in the file: nothing is ever sized by a length the file does not back.
            if (position < 0 || static_cast<uint64_t>(position) + size > static_cast<uint64_t>(fileSize)) {
                return fail();
            }
            m_dataSize = size;
            m_dataOffset = static_cast<uint32_t>(position);
            dataFound = true;
            if (std::fseek(m_file, static_cast<long>(size), SEEK_CUR) != 0) break;
        } else if (std::fseek(m_file, static_cast<long>(size), SEEK_CUR) != 0) {
            break;
        }
        if ((size & 1) != 0 && std::fseek(m_file, 1, SEEK_CUR) != 0) break;
    }
    if (!fmtFound || !dataFound) return fail();
    // Every later size is rounded to whole frames and the duration divides by the byte rate.
    const WaveInfo& w = m_info;
    if (w.blockAlignment == 0 || w.blockAlignment != static_cast<uint32_t>(w.channels) * w.bitsPerSample / 8 ||
        w.averageBytesPerSecond == 0) {
        return fail();
    }
    // From the final fmt fields, so a fmt chunk after the data chunk still gives the true length.
    m_duration = static_cast<double>(m_dataSize) / w.averageBytesPerSecond;
    if (std::fseek(m_file, static_cast<long>(m_dataOffset), SEEK_SET) != 0) return fail();
    const int status = ChooseFormat();
    if (status != kOk) {
        ResetInfo();
        return status;
    }
    m_name = name;
    return kOk;
}

unsigned SoundData::DecodeOgg(uint8_t* buffer, unsigned size) {
    const VorbisEntryPoints& v = GetVorbisEntryPoints();
    if (!m_ogg || !v.read) return 0;
    unsigned done = 0;
    int section = 0;
    while (done < size) {
        const long got = v.read(&m_ogg->file, reinterpret_cast<char*>(buffer + done), static_cast<int>(size - done),
                                0, 2, 1, &section);
        if (got <= 0) break;
        done += static_cast<unsigned>(got);
    }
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

int SoundData::Read(unsigned* bytes) {
    if (!IsReaderOpen()) return kNotOpen;
    unsigned got = 0;
    const unsigned limit = static_cast<unsigned>(std::min<std::size_t>(m_chunkSize, m_pcm.size()));
    if (m_ogg) {
        got = DecodeOgg(m_pcm.data(), limit);
    } else {
        const long position = std::ftell(m_file);
        const int64_t left = static_cast<int64_t>(m_dataOffset) + m_dataSize - position;
        const std::size_t count = position < 0 || left <= 0 ? 0 : std::min<std::size_t>(limit, static_cast<uint64_t>(left));
        got = static_cast<unsigned>(count ? std::fread(m_pcm.data(), 1, count, m_file) : 0);
    }
    if (bytes) *bytes = got;
    return kOk;
}

int SoundData::Rewind() {
    if (m_ogg) {
        return GetVorbisEntryPoints().rawSeek(&m_ogg->file, 0) == 0 ? kOk : kBadFile;
    }
    if (!m_file) return kNotOpen;
    std::clearerr(m_file);
    return std::fseek(m_file, static_cast<long>(m_dataOffset), SEEK_SET) == 0 ? kOk : kBadFile;
}

int SoundData::LoadAll(const Core::String& name) {
    const int status = Open(name);
    if (status != kOk) return status;
    const int decoded = m_ogg ? LoadAllOgg() : LoadAllWave();
    if (decoded != kOk)
        Core::NoteUnreadableFile("sound", name.View(),
                                 "its samples cannot be loaded whole (over 256 MiB decoded, or a read error)");
    return decoded;
}

int SoundData::LoadAllOgg() {
    // One second at a time until a second comes back short.
    const unsigned second = m_info.averageBytesPerSecond;
    std::vector<uint8_t> pcm;
    std::size_t done = 0;
    for (;;) {
        pcm.resize(done + second);
        const unsigned got = DecodeOgg(pcm.data() + done, second);
        done += got;
        if (done > kMaxDecodedBytes) {
            CloseReader();
            ResetInfo();
            return kBadFile;
        }
        if (got < second) break;
    }
    pcm.resize(done);
    pcm.shrink_to_fit();
    m_pcm = std::move(pcm);
    m_dataSize = static_cast<uint32_t>(done);
    CloseReader();
    return kOk;
}

int SoundData::LoadAllWave() {
    if (m_dataSize > kMaxDecodedBytes) {
        ResetInfo();
        return kBadFile;
    }
    m_pcm.resize(m_dataSize);
    if (std::fread(m_pcm.data(), 1, m_dataSize, m_file) != m_dataSize) {
        ResetInfo();
        return kBadFile;
    }
    CloseReader();
    return kOk;
}

}  // namespace Sound
