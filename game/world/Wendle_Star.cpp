/*
 * Places a collectable star and handles its pickup: the first touch in view sets off the burst,
 * adds the star's value to a total shared by all stars, and destroys the star.
 */
#include "game/world/Wendle_Star.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/effects/Wendle_StarParticleSystemClass2.h"

LUD_REGISTER_CLASS(Star, "Star");
WENDLE_SPRITE_CLASS(Star, "Star");

int32_t Star::s_total = 0;

Star* Star::Clone() const { return LUD_NEW Star(*this); }

void Star::Init(const Math::Vector2D& position, int32_t starValue) {
    SetPosition(position);
    m_startPosition = position;
    value = starValue;
}

void Star::OnStart() {
    // Taken again from the current position, so a star placed without Init has a start position
    // too.
    m_startPosition = GetPosition();
    SetUpStandardCollision();
    MakeSound("GetStar.ogg", "GetStar", 1.0f, 1.0f);
}

void Star::Update(float dt) {
    (void)dt;
    if (!IsInView() || !IsTouchingPlayer(kTouchSegments)) return;
    Burst();
    s_total += value;
    // Comes last, because Burst still needs the star's position and sound.
    Destroy();
}

// No template, no burst and no sound; the star still counts.
void Star::Burst() {
    const auto* effect = FindObject<StarParticleSystemClass2>("StarParticleSystem2");
    if (!effect) return;
    PlaySound();
    if (!LaunchBurst(*effect, GetPosition(), CurrentLevelFirstLayer()))
        ReportMissingLevel("Error Star Update Level1", "Error Star Update Level7");
}
