/*
 * Blinks the player and the worn shoe while the player is invulnerable, by switching between a
 * hidden and a visible state.
 */
#include "game/player/Wendle_PlayerClass_FlickerSM_StateMachine.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"

namespace {

constexpr float kBlink = 0.04f;

}  // namespace

void PlayerClass::BuildFlickerSM() {
    using namespace FlickerSM;
    using P = PlayerClass;
    // Each phase lasts at least 0.04 seconds, so a full blink takes about 0.08. The way back to
    // VISIBLE has no condition, so losing invulnerability while hidden still ends with the player
    // shown.
    m_flickerSM = BuildMachine<P>("FlickerSM",
                                  {
                                      {.name = "INVISIBLE", .enter = &P::HideBlink},
                                      {.name = "VISIBLE", .enter = &P::ShowBlink},
                                  },
                                  {
                                      {INVISIBLE, VISIBLE, &P::Always, kBlink},
                                      {VISIBLE, INVISIBLE, &P::Blinks, kBlink},
                                  },
                                  VISIBLE, this);
}

void PlayerClass::HideBlink(float) {
    SetVisible(false);
    WornShoe().SetVisible(false);
}

void PlayerClass::ShowBlink(float) {
    SetVisible(true);
    WornShoe().SetVisible(true);
}

// A dead player stays visible even if still invulnerable.
bool PlayerClass::Blinks(float) { return invulnerable && actionCode != kDead; }
