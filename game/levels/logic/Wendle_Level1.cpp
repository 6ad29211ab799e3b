/*
 * Makes Level1 known to the class registry under its name.
 */
#include "game/levels/logic/Wendle_Level1.h"

#include "core/Core_ClassRegistry.h"

LUD_REGISTER_CLASS(Level1, "Level1");
