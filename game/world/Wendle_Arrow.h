#pragma once
// Arrow: a pointer sign of the menu hub that bobs up and down to draw the eye, only while in view (it
// resumes its swing where it left off). Pausing the game does not stop it.

#include <vector>

#include "game/world/Wendle_BobMotion.h"
#include "game/base/Wendle_ObjectClass.h"

class Arrow : public ObjectClass {
    LUD_CLASS(Arrow)
public:
    Arrow() = default;
    explicit Arrow(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    Arrow(const Arrow& other) : ObjectClass(other) {}

    Arrow* Clone() const override;
    void OnStart() override;
    void Update(float dt) override;

    BobMotion bob;
};
