#pragma once
// Sound files made in code for the tests, the fuzz seeds and the benchmark: RIFF/WAVE files of any
// layout (including malformed ones) and Ogg Vorbis files encoded with libvorbisenc.

#include <cstdint>
#include <string>
#include <vector>

#include "core/testing/Core_StoredBytes.h"

namespace SoundTest {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    std::string id;  // four characters
    Bytes payload;
};

struct WavLayout {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t channelMask = 0;  // written only for the extensible tag 0xFFFE
    uint16_t subFormat = 1;    // the extensible sub-format's tag: 1 PCM, 3 floating point
    int blockAlign = -1;       // -1: channels * bits / 8
    int64_t averageBytes = -1; // -1: rate * block alignment
    // The samples; when empty, `dataBytes` bytes of a fixed pattern.
    Bytes samples;
    uint32_t dataBytes = 64;
    int64_t declaredDataSize = -1;  // -1: the real size
    bool lowerCaseTags = false;     // "riff", "wave", "fmt ", "data" in lower case, else upper
    bool fmtAfterData = false;
    std::vector<Chunk> chunksBeforeData;
    std::vector<Chunk> chunksAfterData;
};

Bytes MakeWav(const WavLayout& layout);
// A RIFF/WAVE file of exactly these chunks, each padded to an even size.
Bytes MakeRiff(const std::vector<Chunk>& chunks);
// The pattern bytes MakeWav writes when a layout has no samples.
Bytes PatternBytes(uint32_t count);
// 16-bit signed little-endian samples of a sine, the same on every channel.
Bytes SineSamples16(uint32_t frames, uint16_t channels, uint32_t rate, double hz, double amplitude);

// An Ogg Vorbis file of `channels` channels; channel c carries a sine of (c + 1) x baseHz at
// amplitude amplitudes[c] (0.5 when not given). Files of distinct serial numbers, put one after the
// other, make a chained stream.
Bytes MakeOgg(int channels, long rate, double seconds, double baseHz = 220.0,
              const std::vector<float>& amplitudes = {}, int serial = 1234);

// Where each page of an Ogg stream starts.
std::vector<std::size_t> OggPages(const Bytes& ogg);
// Sets the checksum of the page at byte `at` after its bytes were changed.
void ResealOggPage(Bytes& ogg, std::size_t at);
// The stream with two bytes in the middle of the body of its page `page` (from 0) flipped, so that the
// page's checksum fails; and the stream without that page.
Bytes WithOggPageDamaged(Bytes ogg, std::size_t page);
Bytes WithoutOggPage(const Bytes& ogg, std::size_t page);

// The stream with the granule positions of its audio pages lowered by `frames` (not below 0) and the
// pages sealed again: of its first audio page only, or of every audio page.
Bytes WithOggPositionsLowered(Bytes ogg, uint64_t frames, bool firstAudioPageOnly);
// The stream paged anew, its positions those of the frames its packets decode to: its first
// `firstAudioPackets` audio packets end the first page that holds audio, which is the last header
// page where `onHeaderPage` (as the format does not allow), else a page of their own; the other
// packets are paged as libogg pages them.
Bytes RepagedOgg(const Bytes& ogg, int firstAudioPackets, bool onHeaderPage);

// A damaged file and what oggdec makes of it: MakeOgg(2, 44100, 8.0), 352,800 frames in nine pages,
// changed as `label` says. Each figure is what `oggdec -Q -R -o - FILE` (vorbis-tools 1.4.2 on
// libvorbis 1.3.7) wrote for the file: its length in frames of 4 bytes, the FNV-1a hash of its bytes
// and the frame at which it warned "hole in data". The test suite does not need oggdec to run.
struct MeasuredOgg {
    const char* label;
    Bytes bytes;
    uint64_t oggdecFrames;
    uint64_t oggdecHash;
    uint64_t holeAtFrame;  // 0: no hole
};
std::vector<MeasuredOgg> MeasuredOggFiles();
// The FNV-1a hash (64 bits) of the bytes, as the stored-form pins take it.
using CoreTesting::Fnv1a;

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

// A fresh folder under TMPDIR (else /tmp), removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to a file of that name and returns its path.
    std::string Write(const std::string& name, const Bytes& bytes) const;

private:
    std::string m_path;
};

}  // namespace SoundTest
