/*
 * Looks the player up by name on each update, so no pointer is kept between frames, and formats
 * its velocity into the text.
 */
#include "game/levels/logic/Wendle_VelocityXDisplay.h"

#include <cstdio>

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_FindObject.h"
#include "game/Wendle_PlayerFacts.h"

LUD_REGISTER_CLASS(VelocityXDisplay, "VelocityXDisplay");
WENDLE_TEXT_CLASS(VelocityXDisplay, "VelocityXDisplay");

VelocityXDisplay* VelocityXDisplay::Clone() const {
    return LUD_NEW VelocityXDisplay(*this);
}

void VelocityXDisplay::Update(float) {
    PlayerFacts* player = FindObject<PlayerFacts>("Player");
    if (!player) return;
    Math::Vector2D velocity(0.0f, 0.0f);
    player->GetPlayerObject().GetVelocity(velocity);
    char text[128];
    // The casts match %f, which takes a double; snprintf cuts longer output to the buffer.
    std::snprintf(text, sizeof text, "X:%f\nY:%f", static_cast<double>(velocity.x), static_cast<double>(velocity.y));
    SetText(text);
}
