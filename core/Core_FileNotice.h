#pragma once
// The notices of a resource file the program cannot read (a picture, a sound), or can read only in
// part: it keeps its fallback, or the part it read, and runs on. Each file is named on standard error
// once for the life of the process, by whichever notice comes first, so that a player or packager
// sees what is wrong without a line for every load of it.

#include "core/Core_String.h"

namespace Core {

// Prints `Cannot read the <kind> "<native path>": <why>` the first time that path is named (any
// thread); true when this call printed it.
bool NoteUnreadableFile(const char* kind, std::string_view path, std::string_view why);

// For a file that is used although part of it could not be read: prints `The <kind> "<native path>"
// <what>`, where what says how it is used and what is missed ("plays but for a gap at 2.500 s"), the
// first time that path is named; true when this call printed it.
bool NotePartlyReadFile(const char* kind, std::string_view path, std::string_view what);

}  // namespace Core
