#pragma once
// Portal: the exit of a level. It floats up and down where it stands; when the player touches its core
// it takes the player over, pins it to its centre and spins, shrinks and fades it (shoes included) to
// nothing over three seconds, then raises its done flag, which the level logic watches to end the
// level. It drives the level's "PortalParticleSystem", which circles it.

#include <cstdint>
#include <vector>

#include "game/world/Wendle_BobMotion.h"
#include "game/base/Wendle_ObjectClass.h"

class PlayerClass;
class PortalParticleSystemClass;

class Portal : public ObjectClass {
    LUD_CLASS(Portal)
public:
    Portal() = default;
    explicit Portal(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    Portal(const Portal& other) : ObjectClass(other) {}

    Portal* Clone() const override;
    // Everything is set again here, so a copy or a re-added portal starts idle.
    void OnStart() override;
    // Acts only in view: while not paused it bobs and notices the player; once activated it spins the
    // player on every update, paused or not.
    void Update(float dt) override;

    float duration = 0.0f;  // seconds over which the player shrinks and fades
    int32_t spinCount = 0;
    bool activated = false;
    PlayerClass* player = nullptr;
    bool done = false;  // read by the level logic
    BobMotion bob;
    PortalParticleSystemClass* particleSystem = nullptr;
    bool soundPending = false;  // the sound is still to be played for this activation

private:
    void TakeParticleSystem();
    void Spin(float dt);
};
