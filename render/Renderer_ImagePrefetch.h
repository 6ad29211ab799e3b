#pragma once
// Image files prepared ahead of the textures that will load them: a level's builder names the files
// it is about to load, the pixel workers read and decode them a few at a time in that order and
// scale each one's levels, and a texture load of one of those names uploads what was prepared
// instead of doing all of it on the main thread. The texture cache sees nothing of it: it still
// makes each texture when it is asked for, from exactly the levels it would have made itself.
// Main thread only, like the cache.

#include <cstddef>
#include <vector>

#include "core/Core_String.h"

namespace Renderer {

// Starts preparing the named files, in order, a few ahead of their loads, as textures with
// mipmaps or without; names without an image ending, already loaded, already waiting or named twice
// are passed over. Nothing is prepared without a current GL context (textures then read only their
// sizes).
void PrefetchImages(const std::vector<Core::String>& names, bool mipmapped);

// Drops everything prepared and not taken and every file not started; waits for those in flight.
void DiscardPrefetchedImages();

// Names whose preparation has started or finished and that were not taken (for tests).
std::size_t GetPrefetchedImageCount();

} // namespace Renderer
