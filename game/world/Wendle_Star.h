#pragma once
// Star: the collectible of the levels. When the player touches a star in view, the star bursts into
// the level's "StarParticleSystem2" effect, plays its pick-up sound, adds its value to the star total
// and removes itself. The level logic clears the total and gives every star its value at the start.

#include <cstdint>
#include <vector>

#include "game/base/Wendle_ObjectClass.h"

class Star : public ObjectClass {
    LUD_CLASS(Star)
public:
    Star() = default;
    explicit Star(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    // The value is not copied.
    Star(const Star& other) : ObjectClass(other) {}

    Star* Clone() const override;
    void OnStart() override;
    void Update(float dt) override;

    void Init(const Math::Vector2D& position, int32_t value);

    // The sum of the values collected since the level logic last cleared it; it outlives stars and
    // levels.
    static int32_t GetTotal() { return s_total; }
    static void SetTotal(int32_t total) { s_total = total; }

    int32_t value = 0;

private:
    void Burst();

    static int32_t s_total;
};
