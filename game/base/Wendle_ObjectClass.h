#pragma once
// ObjectClass: the base of the things that stand in a level and react to the player (portals, stars,
// crates, spikes, springs, platforms, gates, switches, signs, the cap). A sprite that remembers where
// it entered the level, carries the level's pause flag and one sound, tells whether the player
// touches a given part of its outline, and offers the set-up steps its members repeat. Plain objects
// of this class are scenery that only collides and is moved, if at all, from outside.

#include <cstdint>
#include <vector>

#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "game/Wendle_FindObject.h"
#include "game/base/Wendle_ObjectServices.h"

namespace Ludora {
class Sound;
}

class ObjectClass : public Ludora::Sprite {
    LUD_CLASS(ObjectClass)
public:
    ObjectClass() = default;
    explicit ObjectClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : Ludora::Sprite(animations) {}
    // Copies the sprite only: the copy has no start position, pause or sound until it starts.
    ObjectClass(const ObjectClass& other) : Ludora::Sprite(other) {}

    ObjectClass* Clone() const override;
    // The start position is where the layer added the object; the engine's script hook is not run.
    void OnStart() override;
    void OnEnd() override {}
    void Update(float dt) override { (void)dt; }

    // The level's pause screen. These stand for the object's behaviour, not its animation: they hide the
    // sprite's animation pause, which stays reachable as Ludora::Sprite::Pause.
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool GetPaused() const { return m_paused; }

    // segmentId + 1 when some contact of this frame is with an object named "Player" and some contact
    // of this frame involves one of this object's own segments with that user id; else 0. The two
    // questions are separate: they need not be the same contact.
    int32_t IsTouchingPlayer(int32_t segmentId) const;
    // User ids of the segments of the objects' collision frames (each type's collision actor gives
    // them): a platform's top edge, the part that reacts to the player's touch (a star, a spike's
    // points, a gate's deadly top, a switch's plate, the portal), and a crate's top.
    static constexpr int32_t kTopSegments = 0;
    static constexpr int32_t kTouchSegments = 3;
    static constexpr int32_t kCrateTopSegments = 12;

    const Math::Vector2D& GetStartPosition() const { return m_startPosition; }
    Ludora::Sound* GetSound() const { return m_sound; }

protected:
    // Whether the object is in the view of the level's first viewport; most members act only then.
    bool IsInView() { return IsInViewport(0); }

    // A partner of the level by name and class; a missing one puts errorText in the window title.
    template <class T>
    static T* FindOrReport(const Core::String& name, const char* errorText) {
        T* found = FindObject<T>(name);
        if (!found) ReportInTitle(errorText);
        return found;
    }

    // Collision z 1, colliding with z 0 (the player's), drawn at z-order 0.
    void SetUpStandardCollision();

    // The member's one sound, owned by the object's layer.
    Ludora::Sound* MakeSound(const char* file, const char* name, float volume, float pitch);
    void PlaySound() { PlayFromStart(m_sound); }

    // A one-shot copy of the level's particle template of that name and class at position, added to
    // the current level's first layer. A missing template makes no effect and is not reported. False
    // only when there is no current level to add the copy to (see ReportMissingLevel).
    template <class T>
    bool LaunchEffect(const Core::String& templateName, const Math::Point2D& position) {
        const T* effect = FindObject<T>(templateName);
        if (!effect) return true;
        return LaunchBurst(*effect, position, CurrentLevelFirstLayer()) != nullptr;
    }
    // The member's report of a missing level: its level-7 text while the game is in level 7, else its
    // level-1 text.
    static void ReportMissingLevel(const char* level1Text, const char* level7Text);

    // Layer 0 of the current level, where one-shot effects go; null between levels.
    static Ludora::Layer* CurrentLevelFirstLayer();

    Math::Vector2D m_startPosition;
    bool m_paused = false;
    Ludora::Sound* m_sound = nullptr;
};
