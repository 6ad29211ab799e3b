#pragma once
// Writes .ico files: every image in the classic 32-bit form (BGRA rows bottom-up and the 1-bit
// transparency mask), which every icon reader understands.

#include <cstdint>
#include <vector>

#include "tools/resgen/Resgen_Canvas.h"

namespace Resgen
{

// Images of 1 to 256 pixels a side; false for an empty list or an image out of range.
bool EncodeIco(const std::vector<Image>& images, std::vector<uint8_t>& out);

} // namespace Resgen
