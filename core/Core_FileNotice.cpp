#include "core/Core_FileNotice.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "core/Core_Path.h"

namespace Core {
namespace {

// Prints the line built from the native path the first time that path is named, by either notice;
// it counts as named from then on. One lock over the note and the print: a thread that finds the path
// named finds its line printed too, and no two lines interleave. (Not a template: each instance would
// keep names of its own.)
bool NoteOnce(std::string_view path, const std::function<std::string(const std::string&)>& makeLine) {
    static std::mutex mutex;
    static std::set<std::string> named;
    std::string native = NativePath(path);
    const std::string line = makeLine(native);
    const std::lock_guard<std::mutex> lock(mutex);
    if (!named.insert(std::move(native)).second) return false;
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
