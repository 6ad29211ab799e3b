#pragma once
// PNG through libpng, for every reader of PNG bytes (the picture surfaces, the PNG images inside
// icons): one decoder, so that a PNG comes out the same wherever it is read, and as ImageMagick
// reads it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace PAL {

// Where a decoder writes a picture once it knows its size: width * height * 4 bytes of RGBA, the
// top row first.
using RgbaTarget = std::function<uint8_t*(uint32_t width, uint32_t height)>;

// Decodes PNG bytes to 8-bit RGBA: a palette, grey and depths below 8 expanded, a tRNS colour made
// transparent, grey made RGB, interlaced passes combined, and 16 bits narrowed as ImageMagick
// narrows them (a colour rounded down, v / 257; an alpha through the opacity it keeps, so rounded
// up). What follows the pixels is not read. A side above maxSide is refused. False for bytes it
// cannot decode, with what libpng said of them (its errors and warnings, in order) in why when
// given; libpng itself writes nothing to standard error. On false the target may hold a part.
bool DecodePng(const uint8_t* data, std::size_t size, uint32_t maxSide, const RgbaTarget& target, std::string* why);

} // namespace PAL
