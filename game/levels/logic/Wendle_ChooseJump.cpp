/*
 * Turns key presses into a stored jump key. OnStart clears the choice, Select records and shows
 * one, and Update hands it to the game once, together with the name of the next level.
 */
#include "game/levels/logic/Wendle_ChooseJump.h"

#include "core/Core_ClassRegistry.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/logic/Wendle_LevelCommon.h"

LUD_REGISTER_CLASS(ChooseJump, "ChooseJump");

void ChooseJump::OnStart() {
    m_up = FindOrReport<Ludora::Sprite>("Up", "Error CJ Up");
    m_space = FindOrReport<Ludora::Sprite>("Space", "Error CJ Space");
    m_confirm = FindOrReport<Ludora::Sprite>("Confirm", "Error CJ Confirm");
    m_background = FindOrReport<Ludora::Sprite>("BG", "Error CJ BG");
    if (m_confirm) m_confirm->SetVisible(false);
    m_selection = kNone;
    m_done = false;
}

void ChooseJump::Select(int32_t key) {
    m_selection = key;
    if (m_up) m_up->SetCurrentFrameIndex(key == kUpArrow ? 1 : 0, false);
    if (m_space) m_space->SetCurrentFrameIndex(key == kSpaceBar ? 1 : 0, false);
    if (m_confirm) m_confirm->SetVisible(true);
}

void ChooseJump::Update(float) {
    if (IsTriggered(Input::Key_Up)) Select(kUpArrow);
    if (IsTriggered(Input::Key_Space)) Select(kSpaceBar);
    // Return does nothing until a choice exists, and m_done keeps a later Return from storing
    // again. Select still runs after that, but it changes only m_selection and the pictures, not
    // game->jumpKey.
    if (m_done || m_selection == kNone || !IsTriggered(Input::Key_Return)) return;
    m_done = true;
    if (Wendle* game = GetWendle()) {
        game->jumpKey = m_selection;
        game->nextLevel = "InteractiveMenu";
    }
}
