// Feeds arbitrary text to the tile map's description reader: it must load a sound map or nothing.
#include <cstddef>
#include <cstdint>

#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Collision2D::TileMap map;
    if (map.ReadInformationFromText(reinterpret_cast<const char*>(data), size)) {
        map.Update(0.25f);
        for (int32_t c = 0; c < map.NumberOfColumns(); ++c) {
            for (int32_t r = 0; r < map.NumberOfRows(); ++r) (void)map.CellId(c, r);
        }
        Core::MemoryFile file;
        map.Save(file);
        Core::MemoryFile in(file.GetData(), file.GetSize());
        Collision2D::TileMap back;
        back.Load(in);
        if (in.Failed()) __builtin_trap();
    }
    Collision2D::TileMapRunningId = 1;
    return 0;
}
