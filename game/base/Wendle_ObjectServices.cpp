/*
 * Makes sounds and particle bursts that a layer then owns, and shows messages in the window title.
 * New objects are held by a smart pointer during set-up, then returned as plain pointers that rely
 * on the layer's ownership.
 */
#include "game/base/Wendle_ObjectServices.h"

#include "core/Core_SmartPointer.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sound.h"

void ReportInTitle(const Core::String& text) {
    if (Ludora::Game* game = Ludora::GetGame()) game->SetTitle(text);
}

Ludora::Sound* AddLayerSound(Ludora::Layer* layer, const char* file, const char* name, float volume, float pitch) {
    Ludora::Game* game = Ludora::GetGame();
    // Checked before anything is allocated; the path below also needs the game for its directory.
    if (!layer || !game) return nullptr;
    const Core::String path = game->GetDirectory() + "\\Resources\\Sounds\\" + file;
    Core::SmartPointer<Ludora::Sound> sound(
        LUD_NEW Ludora::Sound(path, Ludora::Sound::kNotPositional, 10.0f, false, 0.0f, false));
    sound->SetName(name);
    sound->SetPosition(Math::Point2D(0.0f, 0.0f));
    sound->Stop();
    sound->SetVolume(volume);
    sound->SetPitch(pitch);
    sound->SetLifeTime(0.0f);
    layer->AddGameObject(sound.Get());
    return sound.Get();
}

namespace {

SoundPlayWatcher g_soundPlayWatcher = nullptr;

}  // namespace

void SetSoundPlayWatcher(SoundPlayWatcher watcher) { g_soundPlayWatcher = watcher; }

void PlayFromStart(Ludora::Sound* sound) {
    if (!sound) return;
    sound->Play(true);
    // Runs after the play call and is skipped for a null sound, so the watcher can take a
    // reference.
    if (g_soundPlayWatcher) g_soundPlayWatcher(*sound);
}

void StopSound(Ludora::Sound* sound) {
    if (sound) sound->Stop();
}

Ludora::ParticleSystem* LaunchBurst(const Ludora::ParticleSystem& effect, const Math::Point2D& position,
                                    Ludora::Layer* layer) {
    Core::SmartPointer<Ludora::ParticleSystem> copy(effect.Clone());
    copy->SetPosition(position);
    copy->Reset();
    copy->SetRecycleParticles(false);
    copy->SetDestroyIfNotRecycling(true);
    // The copy already exists here; with no layer to take it, the smart pointer releases it on
    // return.
    if (!layer) return nullptr;
    layer->AddGameObject(copy.Get());
    // Callers should not keep this pointer for long, since the burst destroys itself once its
    // particles are spent.
    return copy.Get();
}
