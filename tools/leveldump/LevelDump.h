#pragma once
// The objects of one level as its builders leave them: one tab-separated row per object, layer by
// layer in creation order, read back from the built objects (no start hook has run), with a header.

#include <string>

#include "game/levels/Wendle_MyLevelFactory.h"

// Builds the level of that index through the factory (the game must be running) and describes it;
// an empty string for an index the factory does not have. The level is freed afterwards, and the
// factory's handles into it are forgotten first.
std::string DumpLevel(MyLevelFactory& factory, unsigned index);

// A value as the dump prints it: the fewest decimals that read back to the same float.
std::string DumpNumber(float value);
