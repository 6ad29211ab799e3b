#include "game/world/Wendle_DisplayText_FadingSM_StateMachine.h"

#include <algorithm>

#include "game/world/Wendle_DisplayText.h"
#include "game/player/Wendle_PlayerClass.h"

namespace {
constexpr float kLightRest = 0.95f;  // the light's opacity while its caption is hidden
}  // namespace

// Each change of state starts the new fade from its far end.
void DisplayText::BuildFadingSM() {
    using namespace FadingSM;
    m_fadingSM = BuildMachine<DisplayText>("FadingSM",
                                           {
                                               {.name = "FADEIN", .update = &DisplayText::FadeIn,
                                                .exit = &DisplayText::ShowFully},
                                               {.name = "FADEOUT", .update = &DisplayText::FadeOut,
                                                .exit = &DisplayText::HideFully},
                                           },
                                           {
                                               {FADEIN, FADEOUT, &DisplayText::PlayerOutside},
                                               {FADEOUT, FADEIN, &DisplayText::PlayerInside},
                                           },
                                           FADEOUT, this);
}

// Not clamped: the last step may pass full opacity. The light changes only while the caption does.
void DisplayText::FadeIn(float dt) {
    if (!target || target->GetOpacity() >= 1.0f) return;
    target->SetOpacity(target->GetOpacity() + dt / fadeTime);
    if (light && light->GetOpacity() > 0.0f) light->SetOpacity(light->GetOpacity() - dt / fadeTime);
}

// The light's step back is held at its rest: the caption can finish fading in the same frame, after
// which nothing would bring an overshoot back, and a light at full opacity turns its room black.
void DisplayText::FadeOut(float dt) {
    if (!target || target->GetOpacity() <= 0.0f) return;
    target->SetOpacity(target->GetOpacity() - dt / fadeTime);
    if (light) light->SetOpacity(std::min(light->GetOpacity() + dt / fadeTime, kLightRest));
}

void DisplayText::ShowFully(float dt) {
    (void)dt;
    if (target) target->SetOpacity(1.0f);
}

void DisplayText::HideFully(float dt) {
    (void)dt;
    if (target) target->SetOpacity(0.0f);
    if (light) light->SetOpacity(kLightRest);
}

// Strict bounds: a player exactly on an edge is outside.
bool DisplayText::PlayerInside(float dt) {
    (void)dt;
    if (!player) return false;
    const float dx = player->GetPositionX() - m_startPosition.x;
    const float dy = player->GetPositionY() - m_startPosition.y;
    return xMin < dx && dx < xMax && yMin < dy && dy < yMax;
}

bool DisplayText::PlayerOutside(float dt) { return !PlayerInside(dt); }
