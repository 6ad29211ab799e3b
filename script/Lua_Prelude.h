// The script library built into the program: the creator globals that the engine calls to make
// the tables it hands to scripts ("CreatePoint", "CreateVector", ...). Every creator returns a
// table whose "className" names its kind; scripts may define their own in their environment.
#pragma once

// The library's Lua text, run once in the shared globals of a new script state.
extern const char* const kScriptPrelude;
