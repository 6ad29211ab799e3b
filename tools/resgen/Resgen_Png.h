#pragma once
// PNG encoding of the generator's images (straight 8-bit RGBA, top row first) with libpng.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Canvas.h"

namespace Resgen
{

class Output;

bool EncodePng(const Image& image, std::vector<uint8_t>& out);
// Encodes and writes under the Resources folder; false when either fails.
bool WritePng(const Output& output, const std::string& enginePath, const Image& image);

} // namespace Resgen
