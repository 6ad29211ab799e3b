#pragma once
// The box filter that textures are rescaled and mipmapped with, GLU's (gluScaleImage) done without
// GLU: each target pixel is the average of the source pixels its box covers, each weighted by how
// much of it the box covers, in GLU's 16-bit steps (a byte v counts as 257 v, the result keeps the
// high byte), and an exact 2:1 reduction averages four pixels with GLU's rounding. Where a target
// side is larger, the box is one source pixel wide and wraps around at the edges, as GLU's does.
// The rows of a large target are shared among the pixel workers.

#include <cstdint>
#include <vector>

#include "render/Renderer_Surface.h"

namespace Renderer {

// Scales top-down RGBA pixels to width x height (both at least 1); false for an empty source or a
// size below 1, leaving out unchanged.
bool ScaleImage(const DecodedImage& source, int32_t width, int32_t height, DecodedImage& out);

// The same from sourceWidth x sourceHeight pixels into target, width * 4 bytes a row, in the reverse
// row order when flip is set.
void ScaleImageInto(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height,
                    uint8_t* target, bool flip);

// One image scaled to several sizes at once, each target as ScaleImageInto would make it, byte for
// byte; the sizes that use the general box are made in a single pass down the source image.
struct ScaleTarget {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr; // width * 4 bytes a row
};
void ScaleImageLevels(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                      const std::vector<ScaleTarget>& targets, bool flip);

} // namespace Renderer
