#include "game/world/Wendle_Arrow.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(Arrow, "Arrow");
WENDLE_SPRITE_CLASS(Arrow, "Arrow");

Arrow* Arrow::Clone() const { return LUD_NEW Arrow(*this); }

// About 5.7 units above and 5.2 below the start, a full swing every 54 updates in view.
void Arrow::OnStart() {
    m_startPosition = GetPosition();
    bob = BobMotion{0.8f, 0.06f, 0.8f};
}

void Arrow::Update(float dt) {
    (void)dt;
    if (IsInView()) SetPositionY(GetPositionY() + bob.Advance());
}
