/*
 * Sorts a process's resident memory by what backs it. ReadMemoryUsage loads the kernel's listing
 * whole and hands it to ParseMemoryMappings, which walks it line by line: a mapping's first line
 * sets the current kind, and the Rss line below it is added to the total and to that kind's sum.
 * The four sums therefore add up to residentKiB.
 */
#include "platform/PAL_MemoryUsage.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace PAL
{
namespace
{

enum class Kind
{
    Anonymous,
    Driver,
    File,
    Shared
};

// Parts of a library's path that mark it as the GL driver's: Mesa's drivers and dispatch, LLVM
// that compiles llvmpipe's shaders, and the GL libraries in front of them.
constexpr std::string_view kDriverMarks[] = {"/dri/", "libLLVM", "libgallium", "libglapi", "libGL", "libEGL", "libgbm"};
constexpr std::string_view kSharedMarks[] = {"/SYSV", "/dev/shm/", "/memfd:"};

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

Kind KindOf(std::string_view path)
{
    // The shared marks must begin the path, while a driver mark may stand anywhere in it, so
    // /dev/dri/card0 counts as Driver. Shared is tested first and wins when both match.
    if (path.empty() || path.front() == '[') return Kind::Anonymous; // [heap], [stack], [anon:...]
    for (std::string_view mark : kSharedMarks)
        if (StartsWith(path, mark)) return Kind::Shared;
    for (std::string_view mark : kDriverMarks)
        if (path.find(mark) != std::string_view::npos) return Kind::Driver;
    return Kind::File;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A mapping's first line: "start-end perms offset device inode   path".
bool IsMappingLine(std::string_view line)
{
    const std::size_t dash = line.find('-');
    const std::size_t space = line.find(' ');
    // The dash must come before the first space, so a hyphen in a path further along does not
    // count; "Rss: 132 kB" has none and fails.
    return dash != std::string_view::npos && dash > 0 && dash < space && IsHex(line.front());
}

std::string_view MappingPath(std::string_view line)
{
    // Five fields before the path, each followed by spaces.
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field)
    {
        at = line.find(' ', at);
        if (at == std::string_view::npos) return {};
        at = line.find_first_not_of(' ', at);
        // A mapping without a file ends after its inode, which gives an empty path and so
        // Anonymous.
        if (at == std::string_view::npos) return {};
    }
    return line.substr(at);
}

uint64_t FieldKiB(std::string_view line)
{
    // For "Rss:   132 kB" strtoull skips the spaces and stops at the unit, giving 132; without
    // digits it gives 0. The copy supplies the terminating null that a view lacks.
    const std::string digits(line.substr(line.find(':') + 1));
    return std::strtoull(digits.c_str(), nullptr, 10);
}

} // namespace

MemoryUsage ParseMemoryMappings(std::string_view smaps)
{
    MemoryUsage usage;
    Kind kind = Kind::Anonymous;
    while (!smaps.empty())
    {
        const std::size_t end = smaps.find('\n');
        const std::string_view line = smaps.substr(0, end);
        // A last line without a newline uses up the rest, so the loop ends.
        smaps.remove_prefix(end == std::string_view::npos ? smaps.size() : end + 1);
        if (IsMappingLine(line))
        {
            kind = KindOf(MappingPath(line));
            usage.read = true;
            continue;
        }
        if (!StartsWith(line, "Rss:")) continue;
        const uint64_t kib = FieldKiB(line);
        usage.residentKiB += kib;
        switch (kind)
        {
        case Kind::Anonymous: usage.anonymousKiB += kib; break;
        case Kind::Driver: usage.driverKiB += kib; break;
        case Kind::File: usage.fileKiB += kib; break;
        case Kind::Shared: usage.sharedKiB += kib; break;
        }
    }
    return usage;
}

MemoryUsage ReadMemoryUsage()
{
    std::ifstream file("/proc/self/smaps");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // If the listing cannot be opened the text is empty, so read stays false and the sums 0.
    MemoryUsage usage = ParseMemoryMappings(text);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (StartsWith(line, "VmHWM:")) usage.peakKiB = FieldKiB(line);
    return usage;
}

} // namespace PAL
