#pragma once
// The ".fbf" file of a bitmap font: the face-name length and that many UTF-16 characters, eight of
// the ten font metrics in the order kFileMetricOrder, then one record per glyph, every field at its
// own width in machine byte order. Engine::BitmapFont reads it; EncodeFontFile writes it for the
// resource generator and the tests' fonts. Header only, so that a tool can write fonts without the
// scene library.

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace Engine {

struct Glyph {
    int16_t code = 0;
    int32_t width = 0;
    int32_t advance = 0;
    int32_t height = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    float leftOffset = 0.0f;
    int32_t kerning = 0;
    int32_t topOffset = 0;
};

// Which of the ten metrics the file holds, in its order.
inline constexpr int32_t kFileMetricOrder[8] = {0, 1, 2, 3, 4, 5, 9, 8};

namespace FontFileDetail {
// Grows the vector and copies into it: gcc 12 misreads the insert of a small array as an overflow.
template <class T>
void Put(std::vector<uint8_t>& out, T value) {
    const std::size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}
}  // namespace FontFileDetail

// The file's bytes. The declared name length is written as given (a test's font may claim more
// characters than it holds); faceName holds the characters that follow it.
inline std::vector<uint8_t> EncodeFontFile(int32_t declaredNameLength, std::span<const uint16_t> faceName,
                                           const int32_t (&metrics)[10], std::span<const Glyph> glyphs) {
    using FontFileDetail::Put;
    std::vector<uint8_t> out;
    Put<int32_t>(out, declaredNameLength);
    for (uint16_t c : faceName) Put(out, c);
    for (int32_t index : kFileMetricOrder) Put<int32_t>(out, metrics[index]);
    for (const Glyph& g : glyphs) {
        Put(out, g.code);
        Put(out, g.width);
        Put(out, g.advance);
        Put(out, g.height);
        Put(out, g.reserved1);
        Put(out, g.reserved2);
        Put(out, g.leftOffset);
        Put(out, g.kerning);
        Put(out, g.topOffset);
    }
    return out;
}

}  // namespace Engine
