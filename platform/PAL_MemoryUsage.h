#pragma once
// Where a process's resident memory lies, read from the mappings the kernel lists in
// /proc/<pid>/smaps: anonymous memory (the C heaps, thread stacks, and what the GL driver allocates
// for its textures and compiled shaders), the GL driver's and LLVM's libraries, every other file
// mapped, and shared memory.

#include <cstdint>
#include <string_view>

namespace PAL
{

struct MemoryUsage
{
    // Kibibytes resident, as the kernel counts them.
    uint64_t residentKiB = 0;
    uint64_t anonymousKiB = 0; // mappings of no file: heaps, stacks, the driver's allocations
    uint64_t driverKiB = 0;    // the files of Mesa, LLVM and the GL dispatch, with their written pages
    uint64_t fileKiB = 0;      // every other file mapped: libraries, fonts, resources
    uint64_t sharedKiB = 0;    // shared memory (the window's shared images among them)
    uint64_t peakKiB = 0;      // the most ever resident (only ReadMemoryUsage, from /proc/self/status)
    bool read = false;         // false when the listing could not be read
};

// Sums a listing in the format of /proc/<pid>/smaps.
MemoryUsage ParseMemoryMappings(std::string_view smaps);
// This process's, from /proc/self/smaps, with its peak.
MemoryUsage ReadMemoryUsage();

} // namespace PAL
