/*
 * Registers and clones the ground enemy; its OnStart replaces the base one, so it does not look up
 * the player.
 */
#include "game/enemies/Wendle_LandEnemyClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(LandEnemyClass, "LandEnemyClass");
WENDLE_SPRITE_CLASS(LandEnemyClass, "LandEnemyClass");

LandEnemyClass* LandEnemyClass::Clone() const { return LUD_NEW LandEnemyClass(*this); }

void LandEnemyClass::OnStart() { gravity = 50.0; }
