#pragma once
// PNG encoding of the generator's images (straight 8-bit RGBA, top row first) with libpng.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Canvas.h"

namespace Resgen
{

class Output;

// Deflate levels: a quick one (the generator runs in every build), or zlib's own default, which the
// fonts and the GUI's pictures are written with.
inline constexpr int kQuickDeflate = 3;
inline constexpr int kDefaultDeflate = -1;

bool EncodePng(const Image& image, std::vector<uint8_t>& out, int deflateLevel = kQuickDeflate);
// Encodes and writes under the Resources folder; false when either fails.
bool WritePng(const Output& output, const std::string& enginePath, const Image& image,
              int deflateLevel = kQuickDeflate);

} // namespace Resgen
