#include "core/Core_FileNotice.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "core/Core_Path.h"

namespace Core {
namespace {

// Whether the path has not been named yet, by either notice; it counts as named from then on.
bool FirstNaming(std::string native) {
    static std::mutex mutex;
    static std::set<std::string> named;
    const std::lock_guard<std::mutex> lock(mutex);
    return named.insert(std::move(native)).second;
}

// Prints the line built from the native path the first time that path is named.
template <typename MakeLine>
bool NoteOnce(std::string_view path, const MakeLine& makeLine) {
    std::string native = NativePath(path);
    const std::string line = makeLine(native);
    if (!FirstNaming(std::move(native))) return false;
    static std::mutex printing;
    const std::lock_guard<std::mutex> lock(printing);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return true;
}

std::string KindName(const char* kind) { return kind ? kind : "file"; }

}  // namespace

bool NoteUnreadableFile(const char* kind, std::string_view path, std::string_view why) {
    return NoteOnce(path, [&](const std::string& native) {
        return "Cannot read the " + KindName(kind) + " \"" + native + "\": " + std::string(why) + "\n";
    });
}

bool NotePartlyReadFile(const char* kind, std::string_view path, std::string_view what) {
    return NoteOnce(path, [&](const std::string& native) {
        return "The " + KindName(kind) + " \"" + native + "\" " + std::string(what) + "\n";
    });
}

}  // namespace Core
