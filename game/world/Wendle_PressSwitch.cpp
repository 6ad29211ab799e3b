/*
 * Sets up, copies, stores and updates a timed plate, whose behaviour lives in the machine that the
 * constructors attach. Init supplies the start position and press time that the machine's handlers
 * read, OnStart the depth and sounds, and Update passes time on unless the plate is paused.
 */
#include "game/world/Wendle_PressSwitch.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(PressSwitch, "PressSwitch");
WENDLE_SPRITE_CLASS(PressSwitch, "PressSwitch");

float PressSwitch::s_countdown = 0.0f;

PressSwitch::PressSwitch() { BuildPressSwitchSM(); }

PressSwitch::PressSwitch(const std::vector<Ludora::SpriteAnimationPtr>& animations) : Switches(animations) {
    BuildPressSwitchSM();
}

// Press time, depth and the sound pointers are not in this list, so a copy has their defaults
// until its own Init and OnStart fill them.
PressSwitch::PressSwitch(const PressSwitch& other)
    : Switches(other), m_pressSwitchSM(CloneMachine(other.m_pressSwitchSM, this)) {}

PressSwitch* PressSwitch::Clone() const { return LUD_NEW PressSwitch(*this); }

void PressSwitch::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_pressSwitchSM->Save(file);
}

void PressSwitch::Load(Core::File& file) {
    // Reads in the order Save wrote, sprite before machine.
    Ludora::Sprite::Load(file);
    m_pressSwitchSM->Load(file);
}

void PressSwitch::Init(const Math::Vector2D& position, double pressSeconds) {
    SetPosition(position);
    m_startPosition = position;
    pressTime = static_cast<float>(pressSeconds);
    m_paused = false;
}

void PressSwitch::OnStart() {
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) {
        collision->SetZCollision(kGroupWorld);
        collision->SetCanCollid(kGroupCharacters, true);
    }
    SetZOrder(-0.1f);
    // With a start y of 100 a press puts the plate at 83; the crank is due from 91.5 and the snap
    // home from 95.75.
    depth = 17.0f;
    on = false;
    clickOnSound = AddLayerSound(GetLayer(), "SwitchOn.ogg", "SwitchOn", 1.0f, 1.0f);
    clickOffSound = AddLayerSound(GetLayer(), "SwitchOff.ogg", "SwitchOff", 1.0f, 1.0f);
    crankSound = AddLayerSound(GetLayer(), "Cranking2.ogg", "Cranking", 1.0f, 1.0f);
    crankPending = true;
}

void PressSwitch::Update(float dt) {
    if (!m_paused) m_pressSwitchSM->Update(dt);
}
