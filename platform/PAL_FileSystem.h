#pragma once
// Where the program runs from (the base of every resource and save path) and the few file-system
// queries the engine makes. Paths may use backslashes; they are made native at this boundary.

#include <cstdint>
#include <vector>

#include "core/Core_String.h"

namespace PAL
{

// The running executable's file name and its folder (without the trailing separator).
Core::String GetExecutableName();
Core::String GetDirectory();

// Splits a full path at its last separator (backslash or slash) into folder and name.
void SplitExecutablePath(const Core::String& path, Core::String& directory, Core::String& name);

// False for a path that cannot be stat'ed.
bool IsDirectory(const Core::String& path);
// 0 for a folder; otherwise why the path is not one: stat's errno, or ENOTDIR for anything else.
int32_t DirectoryError(const Core::String& path);
// Linux has no system attribute: dot-files and anything that is neither a regular file nor a
// directory (devices, sockets, pipes) count as system files. False when stat fails.
bool IsSystemFile(const Core::String& path);

// Appends every entry of the folder ("." and ".." included) in the order the file system gives
// them; a folder that cannot be opened adds nothing.
void ListDirectory(const Core::String& folder, std::vector<Core::String>& list);

} // namespace PAL
