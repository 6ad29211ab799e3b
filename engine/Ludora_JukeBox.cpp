#include "engine/Ludora_JukeBox.h"

#include <cmath>

#include <lua5.1/lua.hpp>

#include "core/Core_ClassRegistry.h"
#include "core/Core_Path.h"
#include "core/Core_Random.h"
#include "engine/Ludora_LoadedForm.h"
#include "engine/Ludora_Sound.h"
#include "engine/Ludora_StoredCodec.h"
#include "platform/PAL_FileSystem.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "sound/Sound_Engine.h"

namespace Ludora {

LUD_REGISTER_CLASS(JukeBox, "Ludora::JukeBox");

namespace {

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::Integer,
    ScriptArgs::PushBool, ScriptArgs::PushNumber;

// The part of a music path from its last "\resources" (or "\Resources") on; empty without one.
Core::String ResourcesPart(const Core::String& path) {
    size_t at = path.rfind("\\resources");
    if (at == Core::String::npos) at = path.rfind("\\Resources");
    return at == Core::String::npos ? Core::String() : path.substr(at);
}

// A stored music name must stay inside the program's resources: "\resources\" or "\Resources\"
// followed by bare names separated by backslashes.
bool IsStoredMusicName(const Core::String& name) {
    static const char* const kPrefixes[] = {"\\resources\\", "\\Resources\\"};
    for (const char* prefix : kPrefixes) {
        const Core::String p(prefix);
        if (name.compare(0, p.size(), p) != 0) continue;
        size_t start = p.size();
        while (true) {
            const size_t end = name.find('\\', start);
            const Core::String part = name.substr(start, end == Core::String::npos ? Core::String::npos : end - start);
            if (!Core::IsBareName(part)) return false;
            if (end == Core::String::npos) return true;
            start = end + 1;
        }
    }
    return false;
}

}  // namespace

JukeBox::~JukeBox() = default;

void JukeBox::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "JukeBox"); }

void JukeBox::Initialize(const std::vector<Core::String>& files) {
    Reset();
    // A track for every file: ResolveTracks keeps those whose file loaded.
    Playlist* playlist = AddPlaylist("Default");
    for (const Core::String& name : files) playlist->AddTrack(name, nullptr, 0);
    LoadMusic(files);
    playlist->ResolveTracks(*this);
}

void JukeBox::Reset() {
    m_loadedMusic.clear();
    m_playlists.clear();
    m_currentPlaylist = nullptr;
    m_currentTrack = -1;
    m_repeatCounter = 0;
    m_musicVolume = 1.0f;
    m_currentSource = nullptr;
    m_previousSource = nullptr;
    m_fadeTime = 0.0f;
    m_fadeInRate = 0.0f;
    m_fadeOutRate = 0.0f;
    m_elapsed = 0.0f;
    m_playing = false;
    m_repeat = false;
    m_shuffle = false;
}

void JukeBox::LoadMusic(const std::vector<Core::String>& files) {
    m_loadedMusic.clear();
    if (::Sound::SoundEngine* engine = GameSoundEngine()) {
        for (const Core::String& name : files) {
            if (::Sound::SoundData* data = engine->LoadSoundOrStream(name, Sound::kStreamThreshold))
                m_loadedMusic.push_back(data);
        }
    }
}

void JukeBox::AttachStoredMusic() {
    if (!m_musicPending) return;
    m_musicPending = false;
    LoadMusic(m_storedMusic);
    m_storedMusic.clear();
    for (const PlaylistPtr& playlist : m_playlists) playlist->ResolveTracks(*this);
    // Tracks whose music did not load are gone: only one of the current playlist's stays current.
    const int32_t tracks = m_currentPlaylist ? m_currentPlaylist->GetTrackCount() : 0;
    if (m_currentTrack >= tracks) m_currentTrack = -1;
    if (!m_resumeMusic) return;
    // The stored track sounds again from its stored time, with its repeats and fade-in, so what is
    // heard keeps to the jukebox's clock and the next track comes in when it would have; without
    // one, the playlist starts as PlayMusic starts it.
    if (m_currentTrack < 0) PlayMusic();
    else StartVoice(m_currentTrack, m_elapsed);
}

::Sound::SoundData* JukeBox::FindLoadedMusic(const Core::String& name) const {
    for (::Sound::SoundData* data : m_loadedMusic)
        if (data->GetName() == name) return data;
    return nullptr;
}

Playlist* JukeBox::AddPlaylist(const Core::String& name) {
    PlaylistPtr playlist(LUD_NEW Playlist(name, this));
    m_playlists.push_back(playlist);
    if (!m_currentPlaylist) m_currentPlaylist = playlist.Get();
    return playlist.Get();
}

void JukeBox::DestroySource(::Sound::SoundSource*& source) {
    if (!source) return;
    if (::Sound::SoundEngine* engine = GameSoundEngine()) engine->DestroySource(source);
    source = nullptr;
}

void JukeBox::FadeOutCurrent(float seconds) {
    DestroySource(m_previousSource);
    m_previousSource = m_currentSource;
    m_currentSource = nullptr;
    if (m_previousSource) m_fadeOutRate = -m_previousSource->GetVolume() / seconds;
}

bool JukeBox::IsRepeatingCurrent() const {
    return m_currentPlaylist && m_currentTrack >= 0 && m_currentTrack < m_currentPlaylist->GetTrackCount() &&
           m_currentPlaylist->GetTrack(m_currentTrack).repeatCount > m_repeatCounter;
}

int32_t JukeBox::RandomUnplayedTrack() const {
    const int32_t count = m_currentPlaylist->GetTrackCount();
    // Draws as the engine's generator gives them; a bound on the draws keeps a list longer than
    // the generator's range from spinning forever, and then the first unplayed track is taken.
    for (int attempt = 0; attempt < 64 * count + 64; ++attempt) {
        const int32_t index = Core::Rand15() % count;
        if (!m_currentPlaylist->GetTrack(index).played) return index;
    }
    for (int32_t index = 0; index < count; ++index)
        if (!m_currentPlaylist->GetTrack(index).played) return index;
    return 0;
}

bool JukeBox::StartVoice(int32_t index, float seconds) {
    ::Sound::SoundEngine* engine = GameSoundEngine();
    if (!engine) return false;
    m_currentSource = engine->CreateSource(m_currentPlaylist->GetTrack(index).data, true, false);
    // Placed before it plays, so that nothing of the track's top is heard; a voice that cannot be
    // placed plays from the top rather than not at all.
    if (m_currentSource && seconds != 0.0f) engine->Seek(m_currentSource, seconds);
    if (!m_currentSource || !engine->Play(m_currentSource)) {
        DestroySource(m_currentSource);
        return false;
    }
    m_currentSource->SetVolume(0.0f);
    return true;
}

bool JukeBox::StartTrack(int32_t index) {
    if (!StartVoice(index, 0.0f)) return false;
    SetMusicVolume(m_musicVolume, m_fadeTime);
    m_elapsed = 0.0f;
    m_currentTrack = index;
    return true;
}

bool JukeBox::PlayMusic(int32_t index) {
    if (!m_currentPlaylist || m_currentPlaylist->GetTrackCount() == 0) return false;
    const int32_t count = m_currentPlaylist->GetTrackCount();
    if (m_currentPlaylist->AllPlayed()) m_currentPlaylist->ClearPlayed();
    if (index < 0 || index >= count) index = m_shuffle ? RandomUnplayedTrack() : 0;
    Playlist::Track& track = m_currentPlaylist->GetTrack(index);
    track.played = false;

    DestroySource(m_previousSource);
    m_previousSource = m_currentSource;
    m_currentSource = nullptr;
    if (m_previousSource) {
        // Replaying the track that is sounding cuts it instead of cross-fading it with itself.
        if (m_previousSource->GetSoundData() == track.data) DestroySource(m_previousSource);
        else m_fadeOutRate = -m_previousSource->GetVolume() / m_fadeTime;
    }
    if (!StartTrack(index)) return false;
    m_repeatCounter = 0;
    m_playing = true;
    return true;
}

void JukeBox::StopMusic() {
    FadeOutCurrent(m_fadeTime);
    if (m_currentPlaylist) m_currentPlaylist->ClearPlayed();
    m_repeatCounter = 0;
    m_playing = false;
    m_elapsed = 0.0f;
    m_currentTrack = -1;
}

bool JukeBox::SetCurrentPlaylist(const Core::String& name) {
    Playlist* found = nullptr;
    for (const PlaylistPtr& playlist : m_playlists) {
        if (playlist->GetName() == name) {
            found = playlist.Get();
            break;
        }
    }
    if (!found) return false;
    StopMusic();
    m_currentTrack = -1;
    m_repeatCounter = 0;
    if (m_currentPlaylist) m_currentPlaylist->ClearPlayed();
    m_currentPlaylist = found;
    return true;
}

void JukeBox::NextTrack() {
    if (m_currentPlaylist && m_currentTrack + 1 < m_currentPlaylist->GetTrackCount()) PlayMusic(m_currentTrack + 1);
}

void JukeBox::PreviousTrack() {
    if (m_currentTrack - 1 >= 0) PlayMusic(m_currentTrack - 1);
}

void JukeBox::PauseMusic() {
    if (::Sound::SoundEngine* engine = GameSoundEngine()) engine->Pause(m_currentSource);
}

void JukeBox::RewindMusic() {
    if (::Sound::SoundEngine* engine = GameSoundEngine()) engine->Rewind(m_currentSource);
    m_elapsed = 0.0f;
}

bool JukeBox::IsPlaying() const {
    ::Sound::SoundEngine* engine = GameSoundEngine();
    return engine && m_currentSource && engine->IsPlaying(m_currentSource);
}

void JukeBox::SetMusicVolume(float volume, float fadeTime) {
    if (!m_currentSource) return;
    m_musicVolume = volume;
    m_fadeInRate = fadeTime == 0.0f ? 0.0f : (volume - m_currentSource->GetVolume()) / fadeTime;
}

float JukeBox::GetMusicVolume() const { return m_currentSource ? m_currentSource->GetVolume() : 0.0f; }

void JukeBox::Advance() {
    if (!m_currentPlaylist) return;
    const int32_t count = m_currentPlaylist->GetTrackCount();
    if (m_currentTrack >= 0 && m_currentTrack < count) m_currentPlaylist->GetTrack(m_currentTrack).played = true;
    const bool all = m_currentPlaylist->AllPlayed();
    if (all && !m_repeat) return;
    if (all) m_currentPlaylist->ClearPlayed();
    int32_t next = m_shuffle ? RandomUnplayedTrack() : m_currentTrack + 1;
    if (m_repeat && next >= count) next = 0;
    if (next >= count) return;
    if (m_previousSource && m_previousSource->GetSoundData() == m_currentPlaylist->GetTrack(next).data)
        DestroySource(m_previousSource);
    StartTrack(next);
}

void JukeBox::Update(float dt) {
    ::Sound::SoundEngine* engine = GameSoundEngine();
    if (!engine) return;
    if (!m_currentSource) {
        m_elapsed = 0.0f;
    } else if (!engine->IsStarted(m_currentSource)) {
        // Played to its end, or stopped.
        if (!m_playing) {
            DestroySource(m_currentSource);
            return;
        }
        if (IsRepeatingCurrent()) {
            ++m_repeatCounter;
            engine->Play(m_currentSource);
            m_currentSource->SetVolume(m_musicVolume);
            m_elapsed = 0.0f;
            return;
        }
        m_repeatCounter = 0;
        DestroySource(m_currentSource);
        m_elapsed = 0.0f;
        Advance();
    } else if (engine->IsPlaying(m_currentSource) && m_playing) {
        m_elapsed += dt;
        ::Sound::SoundData* data = m_currentSource->GetSoundData();
        const float remaining = (data ? static_cast<float>(data->GetDuration()) : 0.0f) - m_elapsed;
        if (!IsRepeatingCurrent() && remaining <= m_fadeTime) {
            // The old track fades out over what is left of it while the next one fades in.
            FadeOutCurrent(remaining);
            m_elapsed = 0.0f;
            m_repeatCounter = 0;
            Advance();
        }
    }

    if (m_currentSource) {
        float gain = m_musicVolume;
        if (m_fadeInRate != 0.0f) {
            gain = m_currentSource->GetVolume() + m_fadeInRate * dt;
            if ((m_fadeInRate > 0.0f && gain > m_musicVolume) || (m_fadeInRate < 0.0f && gain < m_musicVolume))
                gain = m_musicVolume;
        }
        m_currentSource->SetVolume(gain);
    }

    if (m_previousSource) {
        if (m_currentSource && m_currentSource->GetSoundData() == m_previousSource->GetSoundData()) {
            DestroySource(m_previousSource);
        } else if (!(m_fadeOutRate < 0.0f)) {
            // Also a rate that is not a number (a zero fade time on a silent track).
            DestroySource(m_previousSource);
        } else {
            const float gain = m_previousSource->GetVolume() + m_fadeOutRate * dt;
            if (gain <= 0.0f) {
                m_fadeOutRate = 0.0f;
                DestroySource(m_previousSource);
            } else {
                m_previousSource->SetVolume(gain);
            }
        }
    }
}

// What the stored form holds beyond the jukebox's fields: the names of its music under the program's
// folder, its playlists, which of them is current, and whether music was playing.
struct JukeBox::StoredMusic {
    std::vector<Core::String> names;
    std::vector<PlaylistPtr> playlists;
    Core::Object* current = nullptr;
    bool playing = false;
};

// Each name takes at least its int32 length.
template <class Self, class Walker>
bool JukeBox::WalkStored(Self& o, Walker& walk, StoredMusic& music) {
    using Core::CountedList;
    return walk(CountedList(music.names, kMaximumStoredMusic, 4)) &&
           walk(CountedList(music.playlists, kMaximumStoredPlaylists)) && walk(music.current) &&
           walk(o.m_currentTrack) && walk(o.m_repeatCounter) && walk(o.m_playing) && walk(o.m_repeat) &&
           walk(o.m_shuffle) && walk(o.m_musicVolume) && walk(o.m_fadeTime) && walk(o.m_fadeInRate) &&
           walk(o.m_fadeOutRate) && walk(o.m_elapsed) && walk(music.playing);
}

void JukeBox::Save(Core::File& file) {
    StoredMusic music;
    for (::Sound::SoundData* data : m_loadedMusic) music.names.push_back(ResourcesPart(data->GetName()));
    music.playlists.assign(m_playlists.begin(), m_playlists.end());
    music.current = m_currentPlaylist;
    music.playing = IsPlaying();
    Core::FieldWriter<StrictStoredCodec> writer(file);
    WalkStored(*this, writer, music);
}

void JukeBox::Load(Core::File& file) {
    // A stored playlist that is no playlist fails the stream.
    StoredMusic music;
    Core::FieldStager<StrictStoredCodec> staged(file);
    if (!WalkStored(*this, staged, music)) return;
    // A name from a file only picks music inside the program's resources.
    std::vector<Core::String> files;
    const Core::String folder = PAL::GetDirectory();
    for (const Core::String& name : staged[music.names]) {
        if (name.empty()) continue;
        if (!IsStoredMusicName(name)) {
            file.SetFailed();
            return;
        }
        files.push_back(folder + name);
    }
    // The stored playlists are all of them, and the music itself is loaded only once the form is
    // taken (AttachStoredMusic); what played before belongs to the engine that made it.
    m_loadedMusic.clear();
    m_currentSource = nullptr;
    m_previousSource = nullptr;
    staged.Commit();
    m_playlists.assign(music.playlists.begin(), music.playlists.end());
    // Only a playlist of this jukebox can be current, and only one of its tracks.
    m_currentPlaylist = m_playlists.empty() ? nullptr : m_playlists.front().Get();
    for (const PlaylistPtr& playlist : m_playlists)
        if (playlist.Get() == music.current) m_currentPlaylist = playlist.Get();
    const int32_t tracks = m_currentPlaylist ? m_currentPlaylist->GetTrackCount() : 0;
    if (m_currentTrack < -1 || m_currentTrack >= tracks) m_currentTrack = -1;
    if (m_fadeTime < 0.0f) m_fadeTime = 0.0f;
    m_storedMusic = std::move(files);
    m_resumeMusic = music.playing;
    m_musicPending = true;
    // Inside a load, the level that holds the jukebox attaches it once the form is taken.
    if (!LoadedForm::IsOpen()) AttachStoredMusic();
}

// ---------------------------------------------------------------------------------------------------
// Script methods: a method given fewer arguments than it needs does nothing.

int JukeBox::ScriptPlayMusic(lua_State* state) {
    PlayMusic(Args(state) >= 1 ? Integer(state, 1) : -1);
    return 0;
}

int JukeBox::ScriptSetCurrentPlaylist(lua_State* state) {
    if (Args(state) < 1) return 0;
    return PushBool(state, SetCurrentPlaylist(CheckString(state, 1)));
}

int JukeBox::ScriptStopMusic(lua_State*) {
    StopMusic();
    return 0;
}

int JukeBox::ScriptPauseMusic(lua_State*) {
    PauseMusic();
    return 0;
}

int JukeBox::ScriptRewindMusic(lua_State*) {
    RewindMusic();
    return 0;
}

int JukeBox::ScriptIsPlaying(lua_State* state) { return PushBool(state, IsPlaying()); }

int JukeBox::ScriptSetMusicVolume(lua_State* state) {
    if (Args(state) < 1) return 0;
    const float volume = Float(state, 1);
    const float fade = Args(state) >= 2 ? Float(state, 2) : 0.0f;
    SetMusicVolume(volume, fade);
    return 0;
}

int JukeBox::ScriptGetMusicVolume(lua_State* state) { return PushNumber(state, GetMusicVolume()); }

int JukeBox::ScriptSetRepeat(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetRepeat(Flag(state, 1));
    return 0;
}

int JukeBox::ScriptGetRepeat(lua_State* state) { return PushBool(state, GetRepeat()); }

int JukeBox::ScriptSetShuffle(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetShuffle(Flag(state, 1));
    return 0;
}

int JukeBox::ScriptGetShuffle(lua_State* state) { return PushBool(state, GetShuffle()); }

int JukeBox::ScriptSetFadeTime(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetFadeTime(Float(state, 1));
    return 0;
}

int JukeBox::ScriptGetFadeTime(lua_State* state) { return PushNumber(state, GetFadeTime()); }

int JukeBox::ScriptGetCurrentTrack(lua_State* state) { return PushNumber(state, GetCurrentTrack()); }

int JukeBox::ScriptNextTrack(lua_State*) {
    NextTrack();
    return 0;
}

int JukeBox::ScriptPreviousTrack(lua_State*) {
    PreviousTrack();
    return 0;
}

namespace {

const ScriptMethod<JukeBox> kJukeBoxMethods[] = {
    {"PlayMusic", &JukeBox::ScriptPlayMusic},
    {"SetCurrentPlaylist", &JukeBox::ScriptSetCurrentPlaylist},
    {"StopMusic", &JukeBox::ScriptStopMusic},
    {"PauseMusic", &JukeBox::ScriptPauseMusic},
    {"RewindMusic", &JukeBox::ScriptRewindMusic},
    {"IsPlaying", &JukeBox::ScriptIsPlaying},
    {"SetMusicVolume", &JukeBox::ScriptSetMusicVolume},
    {"GetMusicVolume", &JukeBox::ScriptGetMusicVolume},
    {"SetRepeat", &JukeBox::ScriptSetRepeat},
    {"GetRepeat", &JukeBox::ScriptGetRepeat},
    {"SetShuffle", &JukeBox::ScriptSetShuffle},
    {"GetShuffle", &JukeBox::ScriptGetShuffle},
    {"SetFadeTime", &JukeBox::ScriptSetFadeTime},
    {"GetFadeTime", &JukeBox::ScriptGetFadeTime},
    {"GetCurrentTrack", &JukeBox::ScriptGetCurrentTrack},
    {"NextTrack", &JukeBox::ScriptNextTrack},
    {"PreviousTrack", &JukeBox::ScriptPreviousTrack},
    {nullptr, nullptr},
};

ScriptRegistration s_jukeBoxScript([](lua_State* state) { RegisterScriptClass(state, "JukeBox", kJukeBoxMethods); });

}  // namespace

}  // namespace Ludora
