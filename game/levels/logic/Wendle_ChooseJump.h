#pragma once
// ChooseJump: level 1, the screen on which the player picks the jump key. Up or Space marks a choice
// (its picture lit, the other dimmed) and shows "Confirm"; Return with a choice made stores the key
// and sends the game on to the menu hub.

#include <cstdint>

#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"

class ChooseJump : public Ludora::Level {
    LUD_CLASS(ChooseJump)
public:
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kUpArrow = 0;
    static constexpr int32_t kSpaceBar = 1;

    void OnStart() override;
    void Update(float dt) override;

    int32_t GetSelection() const { return m_selection; }

private:
    void Select(int32_t key);

    Ludora::Sprite* m_up = nullptr;
    Ludora::Sprite* m_space = nullptr;
    Ludora::Sprite* m_confirm = nullptr;
    Ludora::Sprite* m_background = nullptr;
    int32_t m_selection = kNone;
    bool m_done = false;
};
