#include "game/world/Wendle_Checkpoint.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(Checkpoint, "Checkpoint");
WENDLE_SPRITE_CLASS(Checkpoint, "Checkpoint");

Checkpoint* Checkpoint::Clone() const { return LUD_NEW Checkpoint(*this); }

// The reached flag is left alone: a flag is built with it clear, and the level's start hook, which
// runs before the objects' own, has already marked the first flag reached.
void Checkpoint::OnStart() {
    m_paused = false;
    SetAnimationSpeed(10.0f);
    SetZOrder(0.0f);
}

// Out of view, and while paused, the animation keeps the play state of the last update.
void Checkpoint::Update(float dt) {
    (void)dt;
    if (!m_paused && IsInView()) Play(reached);
}
