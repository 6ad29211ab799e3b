// Reads strings and objects from arbitrary bytes: every read must stay inside the buffer and a bad
// stream must fail cleanly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Core_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    Core::MemoryFile file(data, static_cast<int32_t>(size));
    std::vector<Core::SmartPointer<Core::Object>> held;
    Core::String text;
    for (int i = 0; i < 64 && !file.Failed() && file.Remaining() > 0; ++i) {
        if (data[0] & 1) Core::ReadString(file, text);
        held.emplace_back(file.ReadObject());
    }
    return 0;
}
