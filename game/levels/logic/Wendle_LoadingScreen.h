#pragma once
// LoadingScreen: level 10, shown between any two screens while the game's machine waits 0.22 s.
// Heading for a level it fades in that level's card (the day, the player's best score and time and
// the developers' beside them); heading for the menu hub, the plain loading picture under its label.

#include <vector>

#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Level.h"

class LoadingScreen : public Ludora::Level {
    LUD_CLASS(LoadingScreen)
public:
    // Seconds the shown group takes to become opaque.
    static constexpr float kFadeIn = 0.2f;

    void OnStart() override;
    void Update(float dt) override;

private:
    std::vector<Ludora::GameObject*> m_shown;
};
