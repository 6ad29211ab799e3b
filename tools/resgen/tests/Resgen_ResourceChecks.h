#pragma once
// Checks of generated resources as the game reads them, with the engine's own readers: each returns
// an empty string when the file is fine, else what is wrong with it. Paths are engine paths below
// "\Resources\" beside the program ("Animations\\Idle.png"). The resource tests walk the generator's
// manifest through them; tests of level tables can walk the paths their tables name.

#include <cstdint>
#include <string>

namespace ResourceChecks
{

// The file beside the running program: <program folder>/Resources/<path with / for \>.
std::string Locate(const std::string& enginePath);

// Exists, decodes, and its width and height are exact multiples of the grid.
std::string CheckSpriteSheet(const std::string& enginePath, int32_t cols, int32_t rows);
// Every pixel fully opaque: nothing drawn under the picture shows through it.
std::string CheckOpaque(const std::string& enginePath);
// Every pixel more than `edge` pixels (across or along) from a clear one is fully opaque: the picture
// hides what lies under its shapes, and lets it show only at their soft edges.
std::string CheckSolidInside(const std::string& enginePath, int32_t edge);
// Exists and decodes.
std::string CheckImage(const std::string& enginePath);
// Decodes whole as Ogg Vorbis, mono or stereo, short enough to load whole (no streaming).
std::string CheckSound(const std::string& enginePath);
// The static-collision reader opens it and it holds no shapes (the courses are made of objects).
std::string CheckCollisionFile(const std::string& enginePath);
// Exists and is not empty.
std::string CheckFile(const std::string& enginePath);

} // namespace ResourceChecks
