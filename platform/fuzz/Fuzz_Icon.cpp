// Feeds arbitrary bytes to the icon reader: it must answer null or a surface, never read outside.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/PAL_Icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (SDL_Surface* s = PAL::DecodeIcon(data, size))
        SDL_FreeSurface(s);
    return 0;
}
