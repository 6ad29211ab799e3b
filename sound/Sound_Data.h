#pragma once
// Sound::SoundData: one sound file as the sound engine sees it. It parses a WAV file or drives the
// Ogg Vorbis decoder, knows the PCM layout and the OpenAL format of the sound, and owns the OpenAL
// buffers that hold its samples: decoded whole (LoadAll) or chunk by chunk for a stream (Open, Read).
// Samples wider than 16 bits come out as 16-bit samples; 8-bit ones as they are.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Core_String.h"
#include "sound/Sound_Samples.h"

namespace Sound {

class SoundData {
public:
    // Status codes of the reader operations.
    static constexpr int kOk = 0;
    static constexpr int kBadName = -1;     // name too short, or the file cannot be opened
    static constexpr int kBadFile = -2;     // not a sound this reader supports, or corrupt
    static constexpr int kNotOpen = -13;    // neither a file nor an Ogg stream is open
    static constexpr int kNoDecoder = -16;  // the Ogg Vorbis entry points are not ready

    static constexpr int kReaderWave = 0;
    static constexpr int kReaderOgg = 1;

    static constexpr int kHeaderPcm = 1;
    static constexpr int kHeaderExtensible = 2;

    // Ogg streams claiming a higher rate are refused: the rate sizes every decoding step.
    static constexpr uint32_t kMaxOggSampleRate = 384000;
    // A whole-sound decode never grows past this; longer sounds are meant to stream.
    static constexpr uint32_t kMaxDecodedBytes = 256u << 20;

    // The fields of the WAV "fmt " chunk (for Ogg, the equivalent 16-bit PCM layout).
    struct WaveInfo {
        int headerType = kHeaderPcm;
        uint16_t formatTag = 0;
        uint16_t channels = 0;
        uint32_t samplesPerSecond = 0;
        uint32_t averageBytesPerSecond = 0;
        uint16_t blockAlignment = 0;
        uint16_t bitsPerSample = 0;
        uint16_t extraSize = 0;
        uint16_t validBitsPerSample = 0;
        uint32_t channelMask = 0;
        uint8_t subFormat[16] = {};
    };

    SoundData();
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    const Core::String& GetName() const { return m_name; }
    double GetDuration() const { return m_duration; }

    // Parses the header and leaves the reader at the first sample, its length known: an Ogg stream
    // whose positions do not count what plays is decoded once to measure it.
    int Open(const Core::String& name);
    // The next chunk (whole frames, at most the chunk size) into the PCM block; *bytes is 0 at the end
    // of the sound.
    int Read(unsigned* bytes);
    // Back to the first sample.
    int Rewind();
    // Moves the reader to that frame of what plays, or to the end for a frame past the last one, so
    // that the next Read starts there.
    int SeekToFrame(uint32_t frame);
    // Opens without measuring what the decode measures anyway, decodes the whole sound into the PCM
    // block, closes the reader.
    int LoadAll(const Core::String& name);
    // The rest of LoadAll for a sound already opened: decodes what plays into the PCM block, which
    // gives its length, and closes the reader.
    int DecodeAll();
    // Closes the file and any open Ogg stream; the PCM block and the format stay.
    void CloseReader();

    // 0 for WAV, 1 for Ogg (by the last three letters, any case); -1 for a name under 3 bytes, -2
    // for any other ending.
    static int ChooseReader(const Core::String& name);

    int GetReaderKind() const { return m_readerKind; }
    const WaveInfo& GetWaveInfo() const { return m_info; }
    // Bytes of the PCM the sound hands to OpenAL: whole frames of GetFrameBytes each.
    uint32_t GetDataSize() const { return m_dataSize; }
    // One frame and one second of that PCM (the file's own layout only for 8- and 16-bit samples).
    uint32_t GetFrameBytes() const { return m_info.channels * (m_info.bitsPerSample == 8 ? 1u : 2u); }
    uint32_t GetPcmBytesPerSecond() const { return GetFrameBytes() * m_info.samplesPerSecond; }
    // Whole frames of what plays (0 while the length is unknown).
    uint32_t GetFrameCount() const { return GetFrameBytes() == 0 ? 0 : m_dataSize / GetFrameBytes(); }
    // The frame that plays at that time into the sound: the nearest one; the first for a time below 0
    // or not a number, and the last whole frame for one at or past the end.
    uint32_t FrameAt(double seconds) const;
    uint64_t GetDataOffset() const { return m_dataOffset; }
    // The OpenAL format enum chosen for the sound (0 until a successful Open).
    int GetFormat() const { return m_format; }
    bool IsReaderOpen() const { return m_file != nullptr || m_ogg != nullptr; }

    // The PCM block: the whole sound after LoadAll, or a stream's chunk buffer.
    const uint8_t* GetPcm() const { return m_pcm.data(); }
    std::size_t GetPcmSize() const { return m_pcm.size(); }
    void FreePcm();

    // Sets the stream chunk size and allocates the chunk buffer for it.
    void SetChunkSize(uint32_t bytes);
    uint32_t GetChunkSize() const { return m_chunkSize; }

    // Generates count OpenAL buffers (on AL error none are kept); the data owns and deletes them.
    bool CreateBuffers(unsigned count);
    const std::vector<unsigned>& GetBuffers() const { return m_buffers; }

    float GetLoopPoint() const { return m_loopPoint; }
    void SetLoopPoint(float loopPoint) { m_loopPoint = loopPoint; }

private:
    struct OggStream;
    struct OggPlace;
    struct WaveChunks;
    struct OggLength {
        uint64_t frames = 0;
        double seconds = 0.0;
    };

    // Open; where measure is false, an Ogg stream whose positions do not count what plays is left
    // unmeasured (length 0) for a whole decode to measure.
    int OpenReader(const Core::String& name, bool measure);
    void ResetInfo();
    void CloseFile();
    void ClearOgg();
    // Leaves the data as a failed Open does, keeps why for the notice, and returns status.
    int Refuse(int status, std::string why);
    int ChooseFormat();
    // How the WAV samples are encoded, from the fmt fields; refuses what is not played.
    int ChooseEncoding();
    // Names a file that could not be read on standard error (once), with the kept reason.
    void NoteUnreadable(const Core::String& name, int status) const;
    int OpenOgg(const Core::String& name, bool measure);
    int OpenWave(const Core::String& name);
    // Walks the chunks after the RIFF header, taking the fmt fields and the data chunk's place.
    int ReadWaveChunks(long fileSize, WaveChunks& found);
    // Refuses a file whose chunks hold no sound this reader plays, saying what they hold.
    int CheckWaveChunks(const WaveChunks& found);
    // The refusal of a file that did not open: a folder, or the system's reason.
    int RefuseUnopened();
    int RefuseUnreadable();
    // The leading links of a chained Ogg stream that share the first link's format: their length
    // and duration by their positions; the first link of another format ends the sound and is named.
    OggLength MeasureOggLinks();
    // The frames that play, decoded from the first to the end, recording the places a seek can start
    // from; leaves the stream at its end.
    uint64_t MeasureOggByDecoding();
    // Decodes and drops frames until the decoder has handed over that many from the first, or is at
    // the end of what plays.
    void DecodeOggTo(uint64_t frame);
    void SetOggLength(uint64_t frames, double seconds);
    // The length of a sound measured by decoding it to its end; names it if it is cut inside a page.
    void SetOggLengthDecoded(uint64_t frames);
    int SeekOgg(uint32_t frame);
    // Moves the decoder to a place before that frame from which it decodes on as it did from the
    // start, setting the frames handed over to where it then stands; false if the decoder fails.
    bool SeekOggFromPlace(uint32_t frame);
    // Keeps where the decoder stands once it has handed over that many frames, while measuring.
    void RecordOggPlace(uint64_t played);
    int LoadAllOgg();
    int LoadAllWave();
    // Decodes up to size bytes (whole frames) into buffer, fewer only at the end of what plays; six-
    // channel frames come out in OpenAL's 5.1 order.
    unsigned DecodeOgg(uint8_t* buffer, unsigned size);
    // Whether the stream plays on into the link the decoder has come to: not one of another format.
    bool TakeOggLink(int section);
    // Names the sound once as one that plays in part, saying what happened where: what + the time +
    // after. pendingBytes are the bytes decoded into the current request before it.
    void NoteOggProblem(unsigned pendingBytes, const std::string& what, const std::string& after) const;
    // Reads up to frames whole frames of WAV samples from the file position, as 16-bit samples
    // where the file's are wider, into out; the count read.
    std::size_t ReadWaveFrames(uint8_t* out, std::size_t frames);

    int m_readerKind = kReaderWave;
    WaveInfo m_info;
    std::vector<uint8_t> m_pcm;
    uint32_t m_dataSize = 0;
    double m_duration = 0.0;
    std::FILE* m_file = nullptr;
    // Where the WAV samples start, which may be past the first 4 GiB (behind a chunk of nearly 4 GiB).
    uint64_t m_dataOffset = 0;
    // The WAV data chunk: its size in the file, the samples' encoding and, where they are converted,
    // the file bytes of one read before they are converted.
    uint32_t m_waveBytes = 0;
    SampleEncoding m_encoding = SampleEncoding::kSigned16;
    std::vector<uint8_t> m_stage;
    std::string m_why;
    // Non-null exactly while an Ogg stream is open.
    std::unique_ptr<OggStream> m_ogg;
    Core::String m_name;
    int m_format = 0;
    std::vector<unsigned> m_buffers;
    uint32_t m_chunkSize = 0;
    float m_loopPoint = 0.0f;
};

}  // namespace Sound
