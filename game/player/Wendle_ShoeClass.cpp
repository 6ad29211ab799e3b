/*
 * Registers the shoe class and bounds its stamina: Regenerate caps only at maxStamina and Drain
 * only at 0, so both expect amounts that are not negative.
 */
#include "game/player/Wendle_ShoeClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(ShoeClass, "ShoeClass");
WENDLE_SPRITE_CLASS(ShoeClass, "ShoeClass");

ShoeClass* ShoeClass::Clone() const { return LUD_NEW ShoeClass(*this); }

void ShoeClass::OnStart() { SetZOrder(0.2f); }

void ShoeClass::Regenerate(float amount) {
    stamina += amount;
    if (stamina >= maxStamina) stamina = maxStamina;
}

void ShoeClass::Drain(float amount) {
    stamina -= amount;
    if (stamina <= 0.0) stamina = 0.0;
}
