#pragma once
// The game's three bitmap fonts: for each, a ".png" of 96 white glyphs on transparent (characters
// 32 to 127, ten square cells per row from the top of a square image) and the ".fbf" metrics file
// the engine's bitmap font reads, rasterised from the system's DejaVu faces with FreeType.

#include <filesystem>

namespace Resgen
{

class Output;

// Writes Fonts\DefaultFont\DefaultFont, Fonts\BigGothic\BigGothic and Fonts\Font1\Font1 (.fbf and
// .png each) under the Resources folder; false when a face cannot be read or a file written.
bool WriteFonts(const std::filesystem::path& resourcesFolder);
bool GenerateFonts(const Output& output);

} // namespace Resgen
