// The replay data reader on arbitrary bytes: it must take a whole valid file or refuse it, leaving the
// frame list untouched, and what it takes must write back to the bytes it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Core_File.h"
#include "engine/Ludora_Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    Core::MemoryFile file(data, static_cast<int32_t>(size));
    Ludora::ReplayFrameList frames;
    if (!Ludora::ReadReplayData(file, frames)) {
        if (!frames.empty()) std::abort();
        return 0;
    }
    // The writer drops the last frame; a sentinel frame keeps every frame read.
    frames.emplace_back();
    Core::MemoryFile out;
    Ludora::WriteReplayData(out, frames);
    const size_t consumed = size - static_cast<size_t>(file.Remaining());
    if (static_cast<size_t>(out.GetSize()) != consumed || std::memcmp(out.GetData(), data, consumed) != 0) std::abort();
    return 0;
}
