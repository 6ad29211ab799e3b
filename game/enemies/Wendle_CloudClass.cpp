/*
 * Registers the cloud under its class name and clones it through its copy constructor.
 */
#include "game/enemies/Wendle_CloudClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(CloudClass, "CloudClass");
WENDLE_SPRITE_CLASS(CloudClass, "CloudClass");

CloudClass* CloudClass::Clone() const { return LUD_NEW CloudClass(*this); }
