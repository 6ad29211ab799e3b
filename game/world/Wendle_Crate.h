#pragma once
// Crate: a wooden box that blocks the way until the player smashes it. The contact rules let a fast
// player through and make a slow one meet it as a solid block; the crate breaks when the player is
// close to where it stood at the start and touches any of its edges: it bursts into the three kinds
// of plank debris, plays its breaking sound and removes itself.

#include <cstdint>
#include <vector>

#include "game/base/Wendle_ObjectClass.h"

class PlayerClass;

class Crate : public ObjectClass {
    LUD_CLASS(Crate)
public:
    Crate() = default;
    explicit Crate(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    Crate(const Crate& other) : ObjectClass(other) {}

    Crate* Clone() const override;
    void OnStart() override;
    void Update(float dt) override;

    // Used on crates the level logic re-creates: the place and the look (one of the six frames).
    void Init(const Math::Vector2D& position, int32_t frame);

    PlayerClass* player = nullptr;

private:
    bool IsSmashed() const;
    void Smash();
};
