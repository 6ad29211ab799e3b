/*
 * Finds the screen's objects by name, makes them transparent and chooses the group that fades in.
 * OnStart fills the texts and m_shown, and Update then raises the opacity of just the objects in
 * m_shown. The choice rests on the game's currentLevel, which therefore has to be set before
 * OnStart runs.
 */
#include "game/levels/logic/Wendle_LoadingScreen.h"

#include <algorithm>

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/logic/Wendle_LevelCommon.h"

LUD_REGISTER_CLASS(LoadingScreen, "LoadingScreen");

namespace {

template <class T>
T* Find(const char* name) {
    return FindOrReport<T>(name, Core::String("Error LoadingScreen Onstart ") + name);
}

void Prepare(Ludora::GameObject* object, float z) {
    // Accepts null, because a lookup that found nothing is reported but doesn't stop the screen.
    if (!object) return;
    object->SetOpacity(0.0f);
    object->SetZOrder(z);
}

}  // namespace

void LoadingScreen::OnStart() {
    Ludora::Sprite* picture = Find<Ludora::Sprite>("LoadingScreen");
    Ludora::Sprite* card = Find<Ludora::Sprite>("LoadingScreenLvl");
    Ludora::Sprite* label = Find<Ludora::Sprite>("loadingLabel");
    Ludora::Sprite* day = Find<Ludora::Sprite>("dayLabel");
    Ludora::Text* best = Find<Ludora::Text>("personalHighscore");
    Ludora::Text* devScore = Find<Ludora::Text>("devScore");
    Ludora::Text* bestTime = Find<Ludora::Text>("personalTiming");
    Ludora::Text* devTime = Find<Ludora::Text>("devTime");
    Ludora::Sprite* scoreCaption1 = Find<Ludora::Sprite>("scoreL1");
    Ludora::Sprite* scoreCaption2 = Find<Ludora::Sprite>("scoreL2");
    Ludora::Sprite* timeCaption1 = Find<Ludora::Sprite>("timeL1");
    Ludora::Sprite* timeCaption2 = Find<Ludora::Sprite>("timeL2");

    // Both backgrounds lie at depth 0 and everything written on them at 0.1.
    Prepare(picture, 0.0f);
    Prepare(card, 0.0f);
    for (Ludora::GameObject* object : std::initializer_list<Ludora::GameObject*>{
             label, day, best, devScore, bestTime, devTime, scoreCaption1, scoreCaption2, timeCaption1, timeCaption2})
        Prepare(object, 0.1f);

    const Wendle* game = GetWendle();
    const int32_t level = game ? game->currentLevel : 0;
    // Without a game the level is 0, so inside this branch `game` is never null. Levels count from
    // 1 and the arrays from 0: level 3 reads index 2 and shows frame 2 of the day label.
    if (level >= 1 && level <= Wendle::kLevelCount) {
        const size_t i = static_cast<size_t>(level - 1);
        if (best) best->SetText(Core::ToString(static_cast<int>(game->bestScores[i])));
        if (bestTime) bestTime->SetText(FormatTime(game->bestTimes[i]));
        if (devScore) devScore->SetText(Core::ToString(static_cast<int>(game->devScores[i])));
        if (devTime) devTime->SetText(FormatTime(game->devTimes[i]));
        if (day) day->SetCurrentFrameIndex(static_cast<uint32_t>(i), false);
        m_shown = {card, day, best, devScore, bestTime, devTime, scoreCaption1, scoreCaption2, timeCaption1,
                   timeCaption2};
    } else {
        // The label reads at once: fading in with the picture it stays grey on navy for most of the
        // fifth of a second the screen shows.
        m_shown = {picture};
        if (label) label->SetOpacity(1.0f);
    }
    // Update uses the pointers unchecked, so objects that weren't found have to go.
    std::erase(m_shown, nullptr);
}

void LoadingScreen::Update(float dt) {
    // With a dt of 0.05 each step adds 0.25, and the group is opaque after four frames.
    for (Ludora::GameObject* object : m_shown)
        object->SetOpacity(std::min(1.0f, object->GetOpacity() + dt / kFadeIn));
}
