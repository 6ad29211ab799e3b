/*
 * Turns engine paths into slash form, and checks or extracts single names.
 */
#include "core/Core_Path.h"

namespace Core {

std::string NativePath(std::string_view enginePath) {
    std::string path(enginePath);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

bool IsBareName(std::string_view name, std::size_t maxLength) {
    if (name.empty() || name.size() > maxLength || name.front() == '.') return false;
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it and let
    // "a\0b" pass.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

String LastPathComponent(std::string_view path) {
    std::size_t separator = path.find_last_of("/\\");
    return String(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

}  // namespace Core
