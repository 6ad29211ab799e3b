#pragma once
// Ludora::JukeBox: the background music of a level. It loads a list of music files, keeps named
// playlists of them, plays one track at a time at a music volume, repeats tracks, moves on in order
// or at random, and cross-fades from one track into the next over a fade time.

#include <cstdint>
#include <list>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Ludora_Playlist.h"

namespace Sound {
class SoundData;
class SoundSource;
}  // namespace Sound

namespace Ludora {

class JukeBox : public Core::Object {
    LUD_CLASS(JukeBox)
public:
    // More music files than this in a stored jukebox is taken for a damaged file.
    static constexpr int32_t kMaximumStoredMusic = 4096;
    static constexpr int32_t kMaximumStoredPlaylists = 1024;

    JukeBox() = default;
    ~JukeBox() override;

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // Loads the files (music that fails to load is left out) and makes the playlist "Default" of
    // every loaded file in order; stopped, volume 1, no fade, no repeat, no shuffle.
    void Initialize(const std::vector<Core::String>& files);
    // A loaded jukebox reaches the sound engine only here: its music is loaded, its playlists keep
    // the tracks whose music loaded, and music that was playing when it was stored plays on from the
    // stored time into its track.
    // Load runs it at once outside a load that takes a whole form; nothing after the first call.
    void AttachStoredMusic();
    // Appends a playlist; the first one becomes current.
    Playlist* AddPlaylist(const Core::String& name);
    // Starts a track of the current playlist; an index out of range means the first track, or a
    // random unplayed one with shuffle.
    bool PlayMusic(int32_t index = -1);
    // Fades the current track out over the fade time and forgets the round's played tracks.
    void StopMusic();
    bool SetCurrentPlaylist(const Core::String& name);
    Playlist* GetCurrentPlaylist() const { return m_currentPlaylist; }
    void NextTrack();
    void PreviousTrack();
    void PauseMusic();
    void RewindMusic();
    bool IsPlaying() const;
    // The current track moves to the volume over fadeTime seconds (at once for 0).
    void SetMusicVolume(float volume, float fadeTime = 0.0f);
    float GetMusicVolume() const;
    void SetRepeat(bool repeat) { m_repeat = repeat; }
    bool GetRepeat() const { return m_repeat; }
    void SetShuffle(bool shuffle) { m_shuffle = shuffle; }
    bool GetShuffle() const { return m_shuffle; }
    void SetFadeTime(float seconds) { m_fadeTime = seconds < 0.0f ? 0.0f : seconds; }
    float GetFadeTime() const { return m_fadeTime; }
    int32_t GetCurrentTrack() const { return m_currentTrack; }
    int32_t GetRepeatCounter() const { return m_repeatCounter; }
    bool IsMeantToPlay() const { return m_playing; }
    float GetElapsed() const { return m_elapsed; }

    // Once per frame from the level.
    void Update(float dt);

    const std::vector<::Sound::SoundData*>& GetLoadedMusic() const { return m_loadedMusic; }
    // The first loaded music of that name, or null.
    ::Sound::SoundData* FindLoadedMusic(const Core::String& name) const;
    const std::list<PlaylistPtr>& GetPlaylists() const { return m_playlists; }
    ::Sound::SoundSource* GetCurrentSource() const { return m_currentSource; }
    ::Sound::SoundSource* GetPreviousSource() const { return m_previousSource; }

    // The script methods of "JukeBox" (arguments from stack position 1 on).
    int ScriptPlayMusic(lua_State* state);
    int ScriptSetCurrentPlaylist(lua_State* state);
    int ScriptStopMusic(lua_State* state);
    int ScriptPauseMusic(lua_State* state);
    int ScriptRewindMusic(lua_State* state);
    int ScriptIsPlaying(lua_State* state);
    int ScriptSetMusicVolume(lua_State* state);
    int ScriptGetMusicVolume(lua_State* state);
    int ScriptSetRepeat(lua_State* state);
    int ScriptGetRepeat(lua_State* state);
    int ScriptSetShuffle(lua_State* state);
    int ScriptGetShuffle(lua_State* state);
    int ScriptSetFadeTime(lua_State* state);
    int ScriptGetFadeTime(lua_State* state);
    int ScriptGetCurrentTrack(lua_State* state);
    int ScriptNextTrack(lua_State* state);
    int ScriptPreviousTrack(lua_State* state);

private:
    // Stopped, volume 1, no fade, no repeat, no shuffle, and no playlists or music.
    void Reset();
    // The files' music from the sound engine.
    void LoadMusic(const std::vector<Core::String>& files);
    // The current source starts fading out over `seconds`; the old fading one goes at once.
    void FadeOutCurrent(float seconds);
    void DestroySource(::Sound::SoundSource*& source);
    // A voice for the track that starts silent, that many seconds into it; false when it cannot play.
    bool StartVoice(int32_t index, float seconds);
    // StartVoice, fading in over the fade time from the track's start.
    bool StartTrack(int32_t index);
    bool IsRepeatingCurrent() const;
    // A random unplayed track of the current playlist (at least one is unplayed).
    int32_t RandomUnplayedTrack() const;
    void Advance();
    struct StoredMusic;
    // The stored fields in stream order, walked by Save and Load (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, StoredMusic& music);

    std::vector<::Sound::SoundData*> m_loadedMusic;
    std::list<PlaylistPtr> m_playlists;
    Playlist* m_currentPlaylist = nullptr;
    int32_t m_currentTrack = -1;
    int32_t m_repeatCounter = 0;
    ::Sound::SoundSource* m_currentSource = nullptr;
    ::Sound::SoundSource* m_previousSource = nullptr;
    bool m_playing = false;
    bool m_repeat = false;
    bool m_shuffle = false;
    float m_musicVolume = 1.0f;
    float m_fadeTime = 0.0f;
    float m_fadeInRate = 0.0f;
    float m_fadeOutRate = 0.0f;
    float m_elapsed = 0.0f;
    // What a Load leaves for AttachStoredMusic.
    std::vector<Core::String> m_storedMusic;
    bool m_resumeMusic = false;
    bool m_musicPending = false;
};

using JukeBoxPtr = Core::SmartPointer<JukeBox>;

}  // namespace Ludora
