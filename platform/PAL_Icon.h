#pragma once
// Reads .ico files into SDL surfaces for the window icon: the largest image of the file that decodes,
// in the classic bitmap form (1, 4, 8, 16, 24 or 32 bits with its transparency mask, 16 and 32 bits
// also with channel masks) or embedded PNG, which the PNG decoder of pictures reads (PAL_Png.h).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Core_String.h"

struct SDL_Surface;

namespace PAL
{

// Largest file accepted; icons hold at most a few 256 x 256 images.
constexpr size_t kMaxIconFileBytes = 4u << 20;

// Decodes an icon held in memory; null when the data is not an icon or none of its images is whole.
// Every size and offset in the file is checked against the data before use. The images tried before
// the one taken (larger or deeper) that did not decode are told in why when given, "; " between them:
// "its 256 x 256 PNG image is damaged: IDAT: CRC error". The caller frees the surface.
SDL_Surface* DecodeIcon(const uint8_t* data, size_t size, std::string* why = nullptr);

// Reads and decodes an icon file (engine path, backslashes allowed); null when it cannot. An image
// that did not decode names the file once on standard error (Core::NoteUnreadableFile), with the
// image that is shown instead, if any.
SDL_Surface* LoadIconFile(const Core::String& path);

} // namespace PAL
