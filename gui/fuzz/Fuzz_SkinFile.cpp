// Feeds arbitrary bytes to the skin-file reader and lays out every cell it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Core_File.h"
#include "gui/Gui_SkinFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    Core::MemoryFile file(data, static_cast<int32_t>(size));
    std::vector<GUI::SkinCell> cells;
    if (!GUI::ReadSkinCells(file, cells)) return 0;
    GUI::TRectangle slices[GUI::kSliceCount];
    for (const GUI::SkinCell& cell : cells) {
        GUI::LayoutSlices(cell, 64.0f, 64.0f, 100.0f, 50.0f, slices);
        GUI::PlaceSlices(GUI::BordersOf(cell), Math::Vector2D(3.0f, 4.0f), 100.0f, 50.0f, slices);
    }
    return 0;
}
