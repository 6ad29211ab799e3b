#include "core/Core_FileNotice.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "core/Core_Path.h"

namespace Core {

bool NoteUnreadableFile(const char* kind, std::string_view path, std::string_view why) {
    static std::mutex mutex;
    static std::set<std::string> named;
    std::string native = NativePath(path);
    const std::lock_guard<std::mutex> lock(mutex);
    const std::string line = "Cannot read the " + std::string(kind ? kind : "file") + " \"" + native + "\": " +
                             std::string(why) + "\n";
    if (!named.insert(std::move(native)).second) return false;
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return true;
}

}  // namespace Core
