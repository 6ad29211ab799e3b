/*
 * Turns WAV samples of several encodings into 16-bit little-endian ones. ConvertToSigned16 picks a
 * decoder for the encoding and ConvertEach runs it over the samples; wide and floating-point input
 * is first brought to full-scale 32 bits, so that From32 does the final rounding for all of it.
 */
#include "sound/Sound_Samples.h"

#include <bit>
#include <cmath>
#include <limits>

#include "core/Core_ByteOrder.h"

namespace Sound {
namespace {

using Core::ReadLittleEndian16, Core::ReadLittleEndian32, Core::ReadLittleEndian64;

// A full-scale 32-bit sample to 16 bits: the nearest step, halves upwards, the top clipped.
int16_t From32(int32_t sample) {
    // Above this limit, adding half a step would give 32768, which does not fit. Below it, 0x18000
    // (1.5 steps) becomes 2 and -0x18000 becomes -1.
    if (sample > std::numeric_limits<int32_t>::max() - 0x8000) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>((static_cast<int64_t>(sample) + 0x8000) >> 16);
}

// A floating-point sample (full scale at +-1) to 32 bits: the nearest value, halves away from zero,
// clipped to the range. Not a number is silence.
int32_t FromFloat(double value) {
    const double scaled = value * 2147483648.0;
    if (std::isnan(scaled)) return 0;
    if (scaled < 0.0) {
        // The cast cuts towards zero, so moving by 0.5 first rounds: -2.5 becomes -3. The range is
        // tested before the cast, which is undefined for values that do not fit.
        return scaled <= -2147483648.5 ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(scaled - 0.5);
    }
    return scaled >= 2147483647.5 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(scaled + 0.5);
}

// Bytes 00 00 80, the lowest 24-bit value, become the lowest 32-bit one, and From32 makes -32768
// of it.
int32_t Read24(const uint8_t* p) {
    // The three bytes go to the top of a 32-bit word, which keeps their sign.
    return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                (static_cast<uint32_t>(p[2]) << 24));
}

template <class Decode>
void ConvertEach(const uint8_t* in, std::size_t count, unsigned step, uint8_t* out, Decode decode) {
    // Each sample is read before its output is written, so converting in place works for steps of
    // 2 or more; 8-bit input would be overwritten before it is read.
    for (std::size_t i = 0; i < count; ++i, in += step, out += 2) {
        // Splitting an unsigned value by hand gives the low byte first on any machine and needs no
        // alignment: -2 is written as FE FF.
        const auto sample = static_cast<uint16_t>(decode(in));
        out[0] = static_cast<uint8_t>(sample);
        out[1] = static_cast<uint8_t>(sample >> 8);
    }
}

}  // namespace

unsigned EncodedSampleBytes(SampleEncoding encoding) {
    switch (encoding) {
        case SampleEncoding::kUnsigned8: return 1;
        case SampleEncoding::kSigned16: return 2;
        case SampleEncoding::kSigned24: return 3;
        case SampleEncoding::kSigned32:
        case SampleEncoding::kFloat32: return 4;
        case SampleEncoding::kFloat64: return 8;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

bool NeedsConversion(SampleEncoding encoding) {
    return encoding != SampleEncoding::kUnsigned8 && encoding != SampleEncoding::kSigned16;
}

// Needs room for 2 * count bytes at out; count includes the samples of all channels.
void ConvertToSigned16(SampleEncoding encoding, const uint8_t* in, std::size_t count, uint8_t* out) {
    const unsigned step = EncodedSampleBytes(encoding);
    switch (encoding) {
        case SampleEncoding::kSigned24:
            ConvertEach(in, count, step, out, [](const uint8_t* p) { return From32(Read24(p)); });
            break;
        case SampleEncoding::kSigned32:
            ConvertEach(in, count, step, out,
                        [](const uint8_t* p) { return From32(static_cast<int32_t>(ReadLittleEndian32(p))); });
            break;
        case SampleEncoding::kFloat32:
            ConvertEach(in, count, step, out,
                        [](const uint8_t* p) {
                            // Rounded twice, to 32 bits and then to 16: 0.5 becomes 1073741824 and
                            // then 16384.
                            return From32(FromFloat(std::bit_cast<float>(ReadLittleEndian32(p))));
                        });
            break;
        case SampleEncoding::kFloat64:
            ConvertEach(in, count, step, out,
                        [](const uint8_t* p) {
                            return From32(FromFloat(std::bit_cast<double>(ReadLittleEndian64(p))));
                        });
            break;
        case SampleEncoding::kSigned16:
            ConvertEach(in, count, step, out,
                        [](const uint8_t* p) { return static_cast<int16_t>(ReadLittleEndian16(p)); });
            break;
        case SampleEncoding::kUnsigned8:
            ConvertEach(in, count, step, out,
                        [](const uint8_t* p) { return static_cast<int16_t>((p[0] - 128) * 256); });
            break;
    }
}

}  // namespace Sound
