#pragma once
// Sound files made in code for the tests, the fuzz seeds and the benchmark: RIFF/WAVE files of any
// layout (including malformed ones) and Ogg Vorbis files encoded with libvorbisenc.

#include <cstdint>
#include <string>
#include <vector>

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

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

// A fresh folder under /tmp, removed with everything in it at destruction.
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
