/*
 * Holds a width that starts at zero and writes it to the sprite at each update, with the height
 * fixed at 1.
 */
#include "game/player/Wendle_LineClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(LineClass, "LineClass");
WENDLE_SPRITE_CLASS(LineClass, "LineClass");

LineClass* LineClass::Clone() const { return LUD_NEW LineClass(*this); }

void LineClass::OnStart() { m_scale = Math::Vector2D(0.0f, 1.0f); }

void LineClass::Update(float dt) {
    (void)dt;
    SetScale(m_scale.x, 1.0f);
}
