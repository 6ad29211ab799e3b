#pragma once
// The sample encodings a WAV data chunk may hold and their conversion to the 16-bit signed
// little-endian samples OpenAL plays. The rounding is sox's without dither, so that a sound plays
// with the very samples `sox -D FILE -t raw -e signed -b 16 -` gives for it.

#include <cstddef>
#include <cstdint>

namespace Sound {

enum class SampleEncoding : uint8_t {
    kUnsigned8,  // played as it is
    kSigned16,   // played as it is
    kSigned24,
    kSigned32,
    kFloat32,
    kFloat64,
};

// Bytes of one sample in the file.
unsigned EncodedSampleBytes(SampleEncoding encoding);
// Whether the samples must be converted before OpenAL takes them.
bool NeedsConversion(SampleEncoding encoding);

// Converts count samples (not frames) from `in`, of the given encoding, to 16-bit samples at `out`.
void ConvertToSigned16(SampleEncoding encoding, const uint8_t* in, std::size_t count, uint8_t* out);

}  // namespace Sound
