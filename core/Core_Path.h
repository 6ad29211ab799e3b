#pragma once
// The file-system boundary. Engine code builds paths with backslashes ("\Resources\Sounds\"); this is
// the one place they become Linux paths. Names that come from outside (saves, network messages,
// scripts) are checked to be bare names before they are resolved under the folder of their kind.

#include <string>
#include <string_view>

#include "core/Core_String.h"

namespace Core {

// Every backslash becomes a slash.
std::string NativePath(std::string_view enginePath);

// True for a non-empty name without '/', '\', NUL, "..", or a leading dot, at most maxLength bytes.
bool IsBareName(std::string_view name, std::size_t maxLength = 255);

// The last component of a path written with either separator.
String LastPathComponent(std::string_view path);

}  // namespace Core
