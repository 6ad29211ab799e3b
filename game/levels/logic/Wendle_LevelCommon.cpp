#include "game/levels/logic/Wendle_LevelCommon.h"

#include <cstdio>

Core::String FormatTime(float seconds) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(seconds));
    Core::String shown(text, length > 4 ? static_cast<size_t>(length - 4) : 0);
    return shown.Replace('.', ':');
}

bool IsTriggered(int32_t key) {
    Ludora::Game* game = Ludora::Game::GetInstance();
    const Input::Keyboard* keyboard = game ? game->GetKeyboard() : nullptr;
    return keyboard && keyboard->IsTriggered(key);
}
