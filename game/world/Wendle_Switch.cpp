/*
 * Connects the plate to its machine: a constructed plate builds its own, a copy clones the other's
 * and binds it to itself, and saving puts the sprite before the machine, the order in which
 * loading reads them back.
 */
#include "game/world/Wendle_Switch.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(Switch, "Switch");
WENDLE_SPRITE_CLASS(Switch, "Switch");

Switch::Switch() { BuildSwitchSM(); }

Switch::Switch(const std::vector<Ludora::SpriteAnimationPtr>& animations) : Switches(animations) { BuildSwitchSM(); }

Switch::Switch(const Switch& other) : Switches(other), m_switchSM(CloneMachine(other.m_switchSM, this)) {}

Switch* Switch::Clone() const { return LUD_NEW Switch(*this); }

void Switch::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_switchSM->Save(file);
}

void Switch::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_switchSM->Load(file);
}

void Switch::OnStart() {
    Switches::OnStart();
    // With the default travel time of 0.25 s, this depth gives a speed of 21 / 0.25 = 84 units per
    // second.
    depth = 21.0f;
    m_paused = false;
}

void Switch::Update(float dt) {
    if (!m_paused) m_switchSM->Update(dt);
}
