#pragma once
// JPEG through libjpeg, read as ImageMagick reads it: the same library with the same settings, so
// that the pixels are the ones ImageMagick gives. Grey and colour pictures come out as RGBA; CMYK
// and YCCK ones are converted as ImageMagick converts them to sRGB (their samples taken as stored
// inverted, as Adobe's writers store them, whether the file says so or not: red = c * k / 255
// rounded, with c and k as stored).

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/Renderer_Surface.h"

namespace Renderer {

// JPEG bytes to top-down RGBA, opaque. False for bytes it cannot decode, out then left as it was,
// with the reason in why when given: libjpeg's own words, or that the file ends before its last
// row (a picture cut short is refused, never shown grey below the cut) or that it takes more scans
// than a picture may. A side above maxSide is refused. libjpeg writes nothing to standard error;
// the warnings of data it reads past are kept only for the reason of a later failure.
bool DecodeJpeg(const uint8_t* data, std::size_t size, int32_t maxSide, DecodedImage& out, std::string* why);

} // namespace Renderer
