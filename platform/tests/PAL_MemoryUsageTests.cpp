/*
 * Tests PAL's memory accounting from two sides. Listings built by hand go through
 * ParseMemoryMappings, where the exact KiB are known in advance; the running process goes through
 * ReadMemoryUsage, where only relations between the totals can be checked. Mapping builds one
 * entry, and entries are simply joined to make a longer listing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PAL_MemoryUsage.h"

namespace
{

// One mapping of a listing in the kernel's format, with only the lines the reader looks at and one
// it must pass over.
std::string Mapping(const char* path, int rssKiB)
{
    // Rss and Anonymous carry the same figure, so a file path expected under fileKiB shows that
    // the path decides the kind. Size differs from both, so counting it by mistake would show.
    return std::string("7f00a000-7f00b000 rw-p 00000000 08:01 4711                       ") + path + "\n" +
           "Size:               1024 kB\n" + "Rss:                " + std::to_string(rssKiB) + " kB\n" +
           "Anonymous:          " + std::to_string(rssKiB) + " kB\n" + "VmFlags: rd wr mr mw me ac sd\n";
}

TEST(MemoryUsage, SortsEachMappingByWhatBacksIt)
{
    const struct
    {
        const char* path;
        // A pointer to member lets each row name the total that must receive the whole 12 KiB.
        uint64_t PAL::MemoryUsage::*kind;
    } cases[] = {
        {"", &PAL::MemoryUsage::anonymousKiB},
        {"[heap]", &PAL::MemoryUsage::anonymousKiB},
        {"[stack]", &PAL::MemoryUsage::anonymousKiB},
        {"/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", &PAL::MemoryUsage::driverKiB},
        {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", &PAL::MemoryUsage::driverKiB},
        {"/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0.0.0", &PAL::MemoryUsage::driverKiB},
        {"/usr/lib/x86_64-linux-gnu/libglapi.so.0.0.0", &PAL::MemoryUsage::driverKiB},
        {"/usr/lib/x86_64-linux-gnu/libc.so.6", &PAL::MemoryUsage::fileKiB},
        {"/opt/game/bin/Resources/Fonts/Font1.png (deleted)", &PAL::MemoryUsage::fileKiB},
        {"/SYSV00000000 (deleted)", &PAL::MemoryUsage::sharedKiB},
        {"/dev/shm/pulse-shm-1", &PAL::MemoryUsage::sharedKiB},
        {"/memfd:wayland-cursor (deleted)", &PAL::MemoryUsage::sharedKiB},
    };
    for (const auto& c : cases)
    {
        const PAL::MemoryUsage usage = PAL::ParseMemoryMappings(Mapping(c.path, 12));
        EXPECT_TRUE(usage.read) << c.path;
        EXPECT_EQ(usage.residentKiB, 12u) << c.path;
        EXPECT_EQ(usage.*c.kind, 12u) << c.path;
        // The expected kind already holds 12, so a sum of 12 leaves nothing for the other three:
        // no mapping is counted twice.
        EXPECT_EQ(usage.anonymousKiB + usage.driverKiB + usage.fileKiB + usage.sharedKiB, 12u) << c.path;
    }
}

TEST(MemoryUsage, AddsUpAWholeListing)
{
    // Two mappings share a kind, so totals must accumulate: 400 + 100 = 500 anonymous, and 500 +
    // 50 + 7 + 3 = 560 resident.
    const std::string listing = Mapping("[heap]", 400) + Mapping("", 100) + Mapping("/usr/lib/libLLVM-15.so.1", 50) +
                                Mapping("/usr/lib/libc.so.6", 7) + Mapping("/SYSV00000000 (deleted)", 3);
    const PAL::MemoryUsage usage = PAL::ParseMemoryMappings(listing);
    EXPECT_EQ(usage.residentKiB, 560u);
    EXPECT_EQ(usage.anonymousKiB, 500u);
    EXPECT_EQ(usage.driverKiB, 50u);
    EXPECT_EQ(usage.fileKiB, 7u);
    EXPECT_EQ(usage.sharedKiB, 3u);
}

TEST(MemoryUsage, NothingReadFromAnEmptyListing)
{
    const PAL::MemoryUsage usage = PAL::ParseMemoryMappings("");
    // The flag tells an empty listing apart from one whose totals are really zero.
    EXPECT_FALSE(usage.read);
    EXPECT_EQ(usage.residentKiB, 0u);
}

TEST(MemoryUsage, ThisProcessAsTheKernelCountsIt)
{
    // A test program has a heap and its libraries; every resident page lies in one of the kinds.
    const PAL::MemoryUsage usage = PAL::ReadMemoryUsage();
    ASSERT_TRUE(usage.read);
    EXPECT_GT(usage.anonymousKiB, 0u);
    EXPECT_GT(usage.fileKiB, 0u);
    EXPECT_EQ(usage.residentKiB, usage.anonymousKiB + usage.driverKiB + usage.fileKiB + usage.sharedKiB);
}

} // namespace
