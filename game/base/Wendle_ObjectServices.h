#pragma once
// The small procedures that the game's objects share: a sound object owned by a layer, a one-shot
// copy of a particle template, and the window-title report through which the game shows what it
// could not find.

#include <cstdint>

#include "core/Core_String.h"
#include "math/Math_Vector2D.h"

// The collision z-groups of the game's dynamic objects: an object's z-collision byte says its group,
// and its can-collide table the groups it meets.
enum CollisionGroup : uint8_t {
    kGroupCharacters = 0,  // the player, the bosses, and what the levels place without a group
    kGroupWorld = 1,       // platforms, walls, switches and the other world objects the player meets
    kGroupSheep = 2,
};

namespace Ludora {
class Layer;
class ParticleSystem;
class Sound;
}  // namespace Ludora

// The window title is the game's only error channel; nothing happens without a game.
void ReportInTitle(const Core::String& text);

// A sound object on the game's sound folder followed by file, named, at (0, 0), stopped, with the
// given volume and pitch and no lifetime limit, added to layer, which owns it from then on. Null
// when there is no layer to hold it.
Ludora::Sound* AddLayerSound(Ludora::Layer* layer, const char* file, const char* name, float volume, float pitch);
// Plays from the start; a missing sound is silence.
void PlayFromStart(Ludora::Sound* sound);
// Told of every sound the game's objects play through PlayFromStart (what is heard cannot be read
// back from the sound engine); null stops the telling.
using SoundPlayWatcher = void (*)(const Ludora::Sound& sound);
void SetSoundPlayWatcher(SoundPlayWatcher watcher);
void StopSound(Ludora::Sound* sound);

// A one-shot burst: a copy of the template moved to position and reset, emitting each particle once
// and destroying itself when they are spent, added to layer. The template stays as it is. Null (and
// no copy kept) when there is no layer.
Ludora::ParticleSystem* LaunchBurst(const Ludora::ParticleSystem& effect, const Math::Point2D& position,
                                    Ludora::Layer* layer);
