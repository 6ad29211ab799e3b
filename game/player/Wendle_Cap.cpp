/*
 * Hides the cap and sets its swing values at the start, then leaves each update to the flight
 * machine, which waits for the flying flag.
 */
#include "game/player/Wendle_Cap.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(Cap, "Cap");
WENDLE_SPRITE_CLASS(Cap, "Cap");

Cap::Cap() { BuildCapSM(); }

Cap::Cap(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) { BuildCapSM(); }

Cap::Cap(const Cap& other) : ObjectClass(other), m_capSM(CloneMachine(other.m_capSM, this)) {}

Cap* Cap::Clone() const { return LUD_NEW Cap(*this); }

void Cap::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_capSM->Save(file);
}

// Reads the sprite first and the machine second, the order in which Save writes them.
void Cap::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_capSM->Load(file);
}

void Cap::OnStart() {
    flying = false;
    SetOpacity(0.0f);
    // y grows upwards, so -0.5 lowers the cap.
    drift = Math::Vector2D(0.0f, -0.5f);
    swingStep = 0.2f;
    swingLimit = 2.0f;
    player = FindOrReport<PlayerClass>("Player", "Error Cap Onstart Player");
}

void Cap::Update(float dt) { m_capSM->Update(dt); }
