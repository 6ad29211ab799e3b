#pragma once
// DisplayText: a door, bed or room picture of the menu hub that fades another, named object (its
// caption) in while the player stands inside a rectangle around it and out again when the player
// leaves, optionally dimming a light sprite ("Light" and a number) while the caption shows. Its own
// sprite is not faded and keeps the depth its level gives it; the caption lies at -0.1. It runs only
// while active and in view, on its machine "FadingSM".

#include <cstdint>
#include <vector>

#include "core/Core_String.h"
#include "game/base/Wendle_MachineBuilder.h"
#include "game/base/Wendle_ObjectClass.h"

class PlayerClass;

class DisplayText : public ObjectClass {
    LUD_CLASS(DisplayText)
public:
    // The registry's form: active unless paused from outside.
    DisplayText();
    // The level builders' form starts paused: nothing fades until Init activates it or it is resumed.
    explicit DisplayText(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy.
    DisplayText(const DisplayText& other);

    DisplayText* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void Update(float dt) override;

    // The rectangle (x1, x2, y1, y2) is relative to the position and may come in either order; light 0
    // is none. May be called again later.
    void Init(const Math::Vector2D& position, float x1, float x2, float y1, float y2, float fadeSeconds,
              const Core::String& objectName, int32_t lightNumber, bool startActive);

    const MachinePtr<DisplayText>& GetFadingSM() const { return m_fadingSM; }

    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;
    float fadeTime = 0.0f;
    PlayerClass* player = nullptr;
    Ludora::GameObject* target = nullptr;  // the caption; not owned
    Ludora::Sprite* light = nullptr;       // not owned; null for none

private:
    // ---- FadingSM (Wendle_DisplayText_FadingSM_StateMachine.cpp).
    void BuildFadingSM();
    void FadeIn(float dt);
    void FadeOut(float dt);
    void ShowFully(float dt);
    void HideFully(float dt);
    bool PlayerInside(float dt);
    bool PlayerOutside(float dt);

    MachinePtr<DisplayText> m_fadingSM;
};
