/*
 * Supplies the common start that derived switches run first, before adding their own depth, sounds
 * or player lookup.
 */
#include "game/world/Wendle_Switches.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(Switches, "Switches");
WENDLE_SPRITE_CLASS(Switches, "Switches");

Switches* Switches::Clone() const { return LUD_NEW Switches(*this); }

void Switches::OnStart() {
    m_startPosition = GetPosition();
    on = false;
    SetUpStandardCollision();
}
