#pragma once
// Small services every level class uses: lookups of named objects that report a missing one in the
// window title (the game's only error channel), the time text of the score displays, and the keys
// the menus read.

#include "core/Core_String.h"
#include "engine/Ludora_Game.h"
#include "game/Wendle_FindObject.h"
#include "platform/Input_Keyboard.h"

// The object of that name and class, or null after showing errorText in the window title.
template <class T>
T* FindOrReport(const Core::String& name, const Core::String& errorText) {
    T* found = FindObject<T>(name);
    if (!found) {
        if (Ludora::Game* game = Ludora::Game::GetInstance()) game->SetTitle(errorText);
    }
    return found;
}

// Seconds as the displays show them: "%f" less its last four digits, with ':' for the point
// (12.5 -> "12:50", 71.31 -> "71:30").
Core::String FormatTime(float seconds);

// Whether the key went down this frame on the keyboard the game polls.
bool IsTriggered(int32_t key);
