/*
 * Ties a level sprite to a caption object and an optional light, both found by name, and has a
 * state machine fade them as the player enters and leaves a rectangle. Init supplies the position,
 * rectangle, fade time and names; OnStart finds the player; Update then advances the machine.
 * Every constructor makes a machine, because Save, Load and Update dereference it directly.
 */
#include "game/world/Wendle_DisplayText.h"

#include <utility>

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(DisplayText, "DisplayText");
WENDLE_SPRITE_CLASS(DisplayText, "DisplayText");

DisplayText::DisplayText() { BuildFadingSM(); }

DisplayText::DisplayText(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {
    m_paused = true;
    BuildFadingSM();
}

DisplayText::DisplayText(const DisplayText& other)
    : ObjectClass(other), m_fadingSM(CloneMachine(other.m_fadingSM, this)) {}

DisplayText* DisplayText::Clone() const { return LUD_NEW DisplayText(*this); }

void DisplayText::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_fadingSM->Save(file);
}

void DisplayText::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_fadingSM->Load(file);
}

// The object keeps the depth its level gave it: a room's picture, its bed and the bed's caption each
// need their own (one depth for all three leaves which covers which to chance).
void DisplayText::OnStart() {
    m_startPosition = GetPosition();
    const float depth = GetZOrder();
    SetUpStandardCollision();  // which puts the object at depth 0
    SetZOrder(depth);
    player = FindOrReport<PlayerClass>("Player", "Error DisplayText player");
}

void DisplayText::Init(const Math::Vector2D& position, float x1, float x2, float y1, float y2, float fadeSeconds,
                       const Core::String& objectName, int32_t lightNumber, bool startActive) {
    SetPosition(position);
    m_startPosition = position;
    // PlayerInside tests xMin < dx < xMax, so the bounds must be in ascending order: 40 and -40
    // become -40 and 40, while unswapped they would admit no position at all.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    xMin = x1;
    xMax = x2;
    yMin = y1;
    yMax = y2;
    fadeTime = fadeSeconds;
    target = FindOrReport<Ludora::GameObject>(objectName, ("Error DisplayText GameObject " + objectName).c_str());
    if (target) {
        // Starts hidden to match FADEOUT, the machine's initial state, which leaves a caption at
        // opacity 0 alone.
        target->SetOpacity(0.0f);
        target->SetZOrder(-0.1f);
    }
    // Cleared first, so a repeated Init with light 0 lets go of the earlier light.
    light = nullptr;
    if (lightNumber != 0) {
        const Core::String name = "Light" + Core::ToString(lightNumber);
        light = FindOrReport<Ludora::Sprite>(name, ("Error DisplayText Sprite " + name).c_str());
    }
    if (startActive) Resume();
}

void DisplayText::Update(float dt) {
    if (!m_paused && IsInView()) m_fadingSM->Update(dt);
}
