/*
 * Gives a game object one sound file to play through the game's sound engine, and exposes it to
 * Lua. The engine can free data and voices behind the object's back, so both pointers are kept
 * with the generation they were taken in, which is compared before they are used. Play creates the
 * voice, Tick places it and gives it back once it is no longer started, while the wanted volume,
 * pitch and looping stay in the object and outlast any voice. Loading first reads the fields, then
 * reaches the engine from a linked callback that goes through SetUp.
 */
#include "engine/Ludora_Sound.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Path.h"
#include <vector>

#include <lua5.1/lua.hpp>

#include "script/Lua_Script.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "math/Math_Vector3D.h"
#include "platform/PAL_FileSystem.h"
#include "sound/Sound_Engine.h"

namespace Ludora {

LUD_REGISTER_CLASS(Sound, "Ludora::Sound");

::Sound::SoundEngine* GameSoundEngine() {
    Game* game = GetGame();
    return game ? game->GetSoundEngine() : nullptr;
}

namespace {

// The file's data from the engine's cache, else loaded: whole when it loops from a loop point or
// must not stream, otherwise whole or streamed by its decoded size.
::Sound::SoundData* FindOrLoad(::Sound::SoundEngine& engine, const Core::String& path, float loopPoint,
                               bool loadWhole) {
    if (::Sound::SoundData* data = engine.FindSound(path, loopPoint)) return data;
    return (loopPoint != 0.0f || loadWhole) ? engine.LoadSound(path, loopPoint)
                                            : engine.LoadSoundOrStream(path, Sound::kStreamThreshold);
}

}  // namespace

Sound::Sound() = default;

Sound::Sound(const Core::String& path, int32_t positionMode, float intensity, bool looping, float loopPoint,
             bool loadWhole) {
    SetUp(path, positionMode, intensity, looping, loopPoint, loadWhole);
}

Sound::~Sound() = default;

// Resets volume and pitch to 1, so a caller that wants other values puts them back afterwards, as
// Clone and AttachStoredSound do. The voice pointer is merely cleared, not given back to the
// engine, so this is for an object that holds no live voice.
void Sound::SetUp(const Core::String& path, int32_t positionMode, float intensity, bool looping, float loopPoint,
                  bool loadWhole) {
    m_loadWhole = loadWhole;
    m_soundData = nullptr;
    // Without an engine the generation stays 0 and the data null. Play then compares this 0 with
    // the generation of the engine it finds and fetches the file if they differ.
    m_generation = 0;
    if (::Sound::SoundEngine* engine = GameSoundEngine()) {
        m_soundData = FindOrLoad(*engine, path, loopPoint, loadWhole);
        // Recorded even when the file gave no data: Play then does not try the file again until
        // the engine's generation changes.
        m_generation = engine->GetGeneration();
    }
    // AttachStoredSound passes m_fileName itself as the path, so the path must not be read after
    // this assignment. Without data the given path is kept, which lets Play look for the file
    // later.
    m_fileName = m_soundData ? m_soundData->GetName() : path;
    m_loopPoint = loopPoint;
    m_intensity = intensity;
    m_looping = looping;
    m_positionMode = positionMode;
    m_volume = 1.0f;
    m_pitch = 1.0f;
    m_source = nullptr;
}

void Sound::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "Sound"); }

// The copy goes through the constructor, so it has its own reference to the data and no voice: the
// clone of a playing sound is silent until it is played. It takes the stored volume and pitch, not
// those read from the voice. The hook runs last, when the copy is complete.
Sound* Sound::Clone() const {
    auto* clone = LUD_NEW Sound(m_fileName, m_positionMode, m_intensity, m_looping, m_loopPoint, m_loadWhole);
    if (m_volume >= 0.0f) clone->m_volume = m_volume;
    if (m_pitch > 0.0f) clone->m_pitch = m_pitch;
    clone->SetName(m_name);
    clone->SetPosition(m_position);
    if (LuaScript* script = const_cast<Sound*>(this)->GetScript()) script->CallHook("OnClone", const_cast<Sound*>(this));
    return clone;
}

// A null engine counts as a mismatch, so GetSoundData and GetSource return null when there is no
// game or no sound.
bool Sound::TakenFrom(const ::Sound::SoundEngine* engine) const {
    return engine && engine->GetGeneration() == m_generation;
}

::Sound::SoundEngine* Sound::Engine() {
    ::Sound::SoundEngine* engine = GameSoundEngine();
    // The generation is deliberately left stale here. Play relies on the mismatch to fetch the
    // data again; if it were updated now, Play would ask for a voice with null data.
    if (engine && !TakenFrom(engine)) {
        m_source = nullptr;
        m_soundData = nullptr;
    }
    return engine;
}

::Sound::SoundData* Sound::GetSoundData() const { return TakenFrom(GameSoundEngine()) ? m_soundData : nullptr; }

::Sound::SoundSource* Sound::GetSource() const { return TakenFrom(GameSoundEngine()) ? m_source : nullptr; }

// Reads through GetSource, so a voice the engine has freed is not touched and the stored volume
// answers instead.
float Sound::CurrentVolume() const {
    const ::Sound::SoundSource* source = GetSource();
    return source ? source->GetVolume() : m_volume;
}

float Sound::CurrentPitch() const {
    const ::Sound::SoundSource* source = GetSource();
    return source ? source->GetPitch() : m_pitch;
}

// The steps build on each other: current data, then a voice made from it, then the stored
// settings, then the start.
bool Sound::Play(bool restart) {
    ::Sound::SoundEngine* engine = Engine();
    if (!engine) return false;
    if (!TakenFrom(engine)) {
        // The data went with the engine's stop-all that this sound outlived: the file is found or
        // loaded again, as when it was made.
        m_soundData = FindOrLoad(*engine, m_fileName, m_loopPoint, m_loadWhole);
        m_generation = engine->GetGeneration();
    }
    if (!m_source) {
        m_source = engine->CreateSource(m_soundData, m_positionMode == kNotPositional, m_looping);
    } else if (restart) {
        // The voice is stopped but kept, and the same one is started again below. Without restart
        // an existing voice goes to the engine's Play as it stands.
        engine->Stop(m_source);
    }
    if (!m_source) return false;
    // Pushed on each Play because a new voice knows nothing of values set while there was none.
    // With SetVolume(0.5) called before the first Play, the voice gets 0.5 here.
    if (m_volume >= 0.0f) m_source->SetVolume(m_volume);
    if (m_pitch > 0.0f) m_source->SetPitch(m_pitch);
    m_source->SetLooping(m_looping);
    return engine->Play(m_source);
}

// Leaves m_source set. The next Tick that finds the voice not started destroys it; a Play before
// then uses it again.
void Sound::Stop() {
    ::Sound::SoundEngine* engine = Engine();
    if (engine && m_source) engine->Stop(m_source);
}

// The voice is kept across a pause for as long as the engine's IsStarted holds for it, since Tick
// gives back a voice for which it does not.
void Sound::Pause() {
    ::Sound::SoundEngine* engine = Engine();
    if (engine && m_source) engine->Pause(m_source);
}

void Sound::Rewind() {
    ::Sound::SoundEngine* engine = Engine();
    if (engine && m_source) engine->Rewind(m_source);
}

bool Sound::IsPlaying() const {
    ::Sound::SoundSource* source = GetSource();
    // A voice from GetSource implies an engine, since TakenFrom fails on null, so the engine needs
    // no check of its own.
    return source && GameSoundEngine()->IsPlaying(source);
}

void Sound::SetVolume(float volume) {
    if (volume < 0.0f) return;
    // Stored before the voice is looked at, so the value also holds for a sound that has no voice
    // yet.
    m_volume = volume;
    if (Engine() && m_source) m_source->SetVolume(volume);
}

float Sound::GetVolume() const { return CurrentVolume(); }

void Sound::SetPitch(float pitch) {
    if (pitch <= 0.0f) return;
    m_pitch = pitch;
    if (Engine() && m_source) m_source->SetPitch(pitch);
}

float Sound::GetPitch() const { return CurrentPitch(); }

void Sound::SetLooping(bool looping) {
    m_looping = looping;
    if (Engine() && m_source) m_source->SetLooping(looping);
}

void Sound::Destroy() {
    GameObject::Destroy();
    Stop();
}

void Sound::Tick(float dt) {
    GameObject::Tick(dt);
    ::Sound::SoundEngine* engine = Engine();
    if (!engine || !m_source) return;
    // SetIntensity and Play do not pass the intensity on, so a change or a new voice gets it here,
    // at the next tick.
    m_source->SetReferenceDistance(m_intensity);
    // Any other mode, including 0, leaves the voice's position alone.
    if (m_positionMode == kListenerLayer || m_positionMode == kOwnLayer) {
        // Stays 0 when there is no active listener, or no layer to ask. For an object at (10, 20),
        // with its own layer at z-order 5 and the listener's at 3, mode 2 gives (10, 20, 5) and
        // mode 1 gives (10, 20, 3).
        float z = 0.0f;
        if (m_positionMode == kListenerLayer) {
            const Camera* listener = Camera::GetActiveListener();
            if (listener && listener->GetLayer()) z = listener->GetLayer()->GetZOrder();
        } else if (m_layer) {
            z = m_layer->GetZOrder();
        }
        m_source->SetPosition(Math::Vector3D(m_position.x, m_position.y, z));
    }
    // Kept last in the tick, as the voice must not be used once it is destroyed. From then on
    // volume and pitch are answered from the stored values.
    if (!engine->IsStarted(m_source)) {
        engine->DestroySource(m_source);
        m_source = nullptr;
    }
}

// What the stored form holds beyond the sound's fields: the file's bare name, the volume and pitch as
// heard, and whether it plays.
struct Sound::StoredVoice {
    Core::String name;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playing = false;
};

// The stored form after the game object's, in stream order.
template <class Self, class Walker>
bool Sound::WalkStored(Self& o, Walker& walk, StoredVoice& voice) {
    // Save and Load both walk this list, so reordering it or changing a type changes the stored
    // form for both. The chain stops at the first field that fails.
    return walk(voice.name) && walk(o.m_positionMode) && walk(o.m_loopPoint) && walk(o.m_loadWhole) &&
           walk(voice.volume) && walk(voice.pitch) && walk(o.m_intensity) && walk(o.m_looping) && walk(voice.playing);
}

void Sound::Save(Core::File& file) {
    GameObject::Save(file);
    // The folder is dropped: "Effects\hit.wav" is stored as "hit.wav", and Load looks for it
    // directly in the sounds folder.
    StoredVoice voice{Core::LastPathComponent(m_fileName), CurrentVolume(), CurrentPitch(), IsPlaying()};
    Core::FieldWriter<StoredCodec> writer(file);
    WalkStored(*this, writer, voice);
}

void Sound::Load(Core::File& file) {
    StoredVoice voice;
    using Stager = Core::FieldStager<StoredCodec>;
    const auto walk = [&](Stager& staged) {
        if (!WalkStored(*this, staged, voice)) return false;
        // The stored name only picks a file of the sounds folder.
        const Core::String& name = staged[voice.name];
        // A name with a folder part marks the file as failed, and Load returns before it touches
        // the fields below. An empty name is let through.
        if (name.empty() || Core::IsBareName(name)) return true;
        file.SetFailed();
        return false;
    };
    if (!LoadStored<Stager>(file, walk)) return;
    // The stored sound reaches the sound engine only once the form is taken: until then the engine's
    // data and voices are the running game's, which the load tears down before it takes the form.
    m_soundData = nullptr;
    m_source = nullptr;
    m_fileName = PAL::GetDirectory() + "\\Resources\\Sounds\\" + voice.name;
    // The setters' limits, applied by hand because the fields are assigned directly: a stored
    // volume of -1 or pitch of 0 becomes 1.
    m_volume = voice.volume >= 0.0f ? voice.volume : 1.0f;
    m_pitch = voice.pitch > 0.0f ? voice.pitch : 1.0f;
    // The flag is captured by value because the local voice record is gone when the callback runs.
    LoadedForm::Link(this, [playing = voice.playing](Sound& self) { self.AttachStoredSound(playing); });
}

void Sound::AttachStoredSound(bool playing) {
    if (IsOrphan()) return;
    // SetUp puts both back to 1, so the loaded values are carried round it. They must be restored
    // before Play, which hands them to the new voice.
    const float volume = m_volume, pitch = m_pitch;
    SetUp(m_fileName, m_positionMode, m_intensity, m_looping, m_loopPoint, m_loadWhole);
    m_volume = volume;
    m_pitch = pitch;
    if (playing) Play(false);
}

// There is no shared field list here as there is for Save and Load: the order and types must be
// kept equal to NetworkSyncReceive by hand.
void Sound::NetworkSyncSend(Core::File& file) {
    GameObject::NetworkSyncSend(file);
    file.WriteValue(CurrentVolume());
    file.WriteValue(CurrentPitch());
    file.WriteValue(m_intensity);
    file.WriteValue<bool>(m_looping);
    file.WriteValue<bool>(IsPlaying());
}

void Sound::NetworkSyncReceive(Core::File& file) {
    GameObject::NetworkSyncReceive(file);
    float volume = 0.0f, pitch = 0.0f, intensity = 0.0f;
    bool looping = false, playing = false;
    file.ReadValue(volume);
    file.ReadValue(pitch);
    file.ReadValue(intensity);
    file.ReadValue(looping);
    file.ReadValue(playing);
    // All five values are read into locals first, so a record cut short changes none of them in
    // the sound. The game object's part has been applied by then.
    if (file.Failed()) return;
    SetLooping(looping);
    m_intensity = intensity;
    SetVolume(volume);
    SetPitch(pitch);
    if (playing) {
        // A sound already playing is left to run; otherwise each record received would start it
        // again from the beginning.
        if (!GetSource() || !IsPlaying()) Play(true);
    } else {
        Stop();
    }
}

}  // namespace Ludora

// ---------------------------------------------------------------------------------------------------
// Script methods of "Sound".

namespace Ludora {

namespace {

using ScriptArgs::Args, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::PushBool, ScriptArgs::PushNumber,
    ScriptArgs::PushString;

}  // namespace

int Sound::ScriptGetFileName(lua_State* state) { return PushString(state, m_fileName); }

int Sound::ScriptPlay(lua_State* state) {
    // Whether playback started is not reported to the script: the 0 returned is the number of Lua
    // results.
    Play(Flag(state, 1));
    return 0;
}

int Sound::ScriptStop(lua_State*) {
    Stop();
    return 0;
}

int Sound::ScriptPause(lua_State*) {
    Pause();
    return 0;
}

int Sound::ScriptRewind(lua_State*) {
    Rewind();
    return 0;
}

int Sound::ScriptIsPlaying(lua_State* state) { return PushBool(state, IsPlaying()); }

int Sound::ScriptSetVolume(lua_State* state) {
    // Called without an argument, the setters change nothing.
    if (Args(state) < 1) return 0;
    SetVolume(Float(state, 1));
    return 0;
}

int Sound::ScriptGetVolume(lua_State* state) { return PushNumber(state, GetVolume()); }

int Sound::ScriptSetPitch(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetPitch(Float(state, 1));
    return 0;
}

int Sound::ScriptGetPitch(lua_State* state) { return PushNumber(state, GetPitch()); }

int Sound::ScriptSetIntensity(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetIntensity(Float(state, 1));
    return 0;
}

int Sound::ScriptGetIntensity(lua_State* state) { return PushNumber(state, m_intensity); }

int Sound::ScriptSetLooping(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetLooping(Flag(state, 1));
    return 0;
}

int Sound::ScriptGetLooping(lua_State* state) { return PushBool(state, m_looping); }

namespace {

const ScriptMethod<Sound>* SoundMethodTable() {
    static const std::vector<ScriptMethod<Sound>> table =
        GameObjectMethods::DerivedClassTable<Sound>({
            {"GetFileName", &Sound::ScriptGetFileName},
            {"Play", &Sound::ScriptPlay},
            {"Stop", &Sound::ScriptStop},
            {"Pause", &Sound::ScriptPause},
            {"Rewind", &Sound::ScriptRewind},
            {"IsPlaying", &Sound::ScriptIsPlaying},
            {"SetVolume", &Sound::ScriptSetVolume},
            {"GetVolume", &Sound::ScriptGetVolume},
            {"SetPitch", &Sound::ScriptSetPitch},
            {"GetPitch", &Sound::ScriptGetPitch},
            {"SetIntensity", &Sound::ScriptSetIntensity},
            {"GetIntensity", &Sound::ScriptGetIntensity},
            {"SetLooping", &Sound::ScriptSetLooping},
            {"GetLooping", &Sound::ScriptGetLooping},
            {"Clone", &Sound::ScriptClone},
        });
    // The pointer stays valid because the table is static and constant, built on the first call.
    return table.data();
}

const ScriptRegistration s_soundScript([](lua_State* state) {
    RegisterScriptClass(state, "Sound", SoundMethodTable(), {"GameObject"});
});

}  // namespace

}  // namespace Ludora
