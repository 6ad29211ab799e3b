#pragma once
// Ludora::Sound: a game object that plays one sound file through the sound engine. It finds or loads
// the file's data when made, takes an engine voice only when first played, follows its own position
// when it is positional, and hands the voice back as soon as it has stopped. Held past the engine's
// stop-all, it forgets the freed voice and data and takes them anew when played again.

#include <cstdint>

#include "core/Core_File.h"
#include "core/Core_String.h"
#include "engine/Ludora_GameObject.h"
// Before the class below: inside namespace Ludora the class name hides the sound engine's namespace,
// so headers that name Sound::... unqualified must have been read already.
#include "engine/Ludora_Game.h"

namespace Sound {
class SoundData;
class SoundEngine;
class SoundSource;
}  // namespace Sound

namespace Ludora {

class Sound : public GameObject {
    LUD_CLASS(Sound)
public:
    // Position modes.
    static constexpr int32_t kNotPositional = 0;     // relative to the listener, never moved
    static constexpr int32_t kListenerLayer = 1;     // at (x, y, z-order of the listener camera's layer)
    static constexpr int32_t kOwnLayer = 2;          // at (x, y, z-order of the object's own layer)
    // Sounds whose decoded form reaches this many bytes are streamed unless loaded whole.
    static constexpr unsigned kStreamThreshold = 262144;

    // The registry's form: no data until Load.
    Sound();
    // A loop point other than 0 or loadWhole forbids streaming. A file that cannot be loaded leaves a
    // silent object.
    Sound(const Core::String& path, int32_t positionMode, float intensity, bool looping, float loopPoint,
          bool loadWhole);
    ~Sound() override;

    void PushToLua(lua_State* state) override;
    Sound* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void Destroy() override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    void Tick(float dt) override;
    void Update(float dt) override { GameObject::Update(dt); }

    // Creates the voice on first use; restart plays a sounding voice again from the start. False
    // without data, or when the voice was already playing.
    bool Play(bool restart);
    void Stop();
    void Pause();
    void Rewind();
    bool IsPlaying() const;

    // Negative volumes and non-positive pitches are ignored.
    void SetVolume(float volume);
    float GetVolume() const;
    void SetPitch(float pitch);
    float GetPitch() const;
    void SetLooping(bool looping);
    bool GetLooping() const { return m_looping; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    float GetIntensity() const { return m_intensity; }
    const Core::String& GetFileName() const { return m_fileName; }
    int32_t GetPositionMode() const { return m_positionMode; }
    float GetLoopPoint() const { return m_loopPoint; }
    bool GetLoadWhole() const { return m_loadWhole; }

    // Null once the engine has freed what this sound took (a level switch or a load it outlived).
    ::Sound::SoundData* GetSoundData() const;
    ::Sound::SoundSource* GetSource() const;

    // ---- Methods of the script class "Sound" beyond those of "GameObject" (arguments from stack
    // position 1 on).
    int ScriptGetFileName(lua_State* state);
    int ScriptPlay(lua_State* state);
    int ScriptStop(lua_State* state);
    int ScriptPause(lua_State* state);
    int ScriptRewind(lua_State* state);
    int ScriptIsPlaying(lua_State* state);
    int ScriptSetVolume(lua_State* state);
    int ScriptGetVolume(lua_State* state);
    int ScriptSetPitch(lua_State* state);
    int ScriptGetPitch(lua_State* state);
    int ScriptSetIntensity(lua_State* state);
    int ScriptGetIntensity(lua_State* state);
    int ScriptSetLooping(lua_State* state);
    int ScriptGetLooping(lua_State* state);
    // ---- End of the script methods of "Sound".

private:
    void SetUp(const Core::String& path, int32_t positionMode, float intensity, bool looping, float loopPoint,
               bool loadWhole);
    // The deferred part of Load: the stored file's data from the sound engine and, when it was
    // playing, a voice.
    void AttachStoredSound(bool playing);
    // Whether the data and the voice were taken from the engine as it is now: its stop-all frees
    // both, and a sound held past its level (by a script or a managed-object list) must then reach
    // neither.
    bool TakenFrom(const ::Sound::SoundEngine* engine) const;
    // The game's sound engine, once this sound has let go of what that engine freed.
    ::Sound::SoundEngine* Engine();
    // Volume and pitch as the voice has them, or as stored without one.
    float CurrentVolume() const;
    float CurrentPitch() const;
    struct StoredVoice;
    // The stored fields after the game object's, in stream order (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, StoredVoice& voice);

    ::Sound::SoundData* m_soundData = nullptr;
    ::Sound::SoundSource* m_source = nullptr;
    // The engine's generation when the data was taken.
    uint64_t m_generation = 0;
    Core::String m_fileName;
    bool m_looping = false;
    float m_loopPoint = 0.0f;
    int32_t m_positionMode = kNotPositional;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    float m_intensity = 0.0f;
    bool m_loadWhole = false;
};

using SoundPtr = Core::SmartPointer<Sound>;

// The running game's sound engine, or null (no game, or a game without sound).
::Sound::SoundEngine* GameSoundEngine();

}  // namespace Ludora
