// Feeds arbitrary bytes to the ".fbf" font-metrics reader.
#include <cstddef>
#include <cstdint>

#include "core/Core_File.h"
#include "scene/Engine_BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    Core::MemoryFile file(data, static_cast<int32_t>(size));
    Engine::BitmapFont::Metrics metrics;
    if (Engine::BitmapFont::ReadMetrics(file, metrics)) {
        // A successful read consumed exactly the fields it reports.
        volatile int32_t cell = metrics.values[Engine::BitmapFont::kCellSize];
        (void)cell;
    }
    return 0;
}
