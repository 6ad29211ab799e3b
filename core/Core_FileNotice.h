#pragma once
// The notice of a resource file the program cannot read (a picture, a sound): it keeps its fallback
// and runs on, and the file is named on standard error once for the life of the process, so that a
// player or packager sees what is wrong without a line for every load of it.

#include "core/Core_String.h"

namespace Core {

// Prints `Cannot read the <kind> "<native path>": <why>` the first time that path is named (any
// thread); true when this call printed it.
bool NoteUnreadableFile(const char* kind, std::string_view path, std::string_view why);

}  // namespace Core
