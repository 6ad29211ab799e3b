/*
 * Gives flying enemies a plain-copy clone and a start hook that zeroes gravity without calling a
 * base start hook.
 */
#include "game/enemies/Wendle_AirEnemyClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(AirEnemyClass, "AirEnemyClass");
WENDLE_SPRITE_CLASS(AirEnemyClass, "AirEnemyClass");

AirEnemyClass* AirEnemyClass::Clone() const { return LUD_NEW AirEnemyClass(*this); }

void AirEnemyClass::OnStart() { gravity = 0.0; }
