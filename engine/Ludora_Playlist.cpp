#include "engine/Ludora_Playlist.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_JukeBox.h"

namespace Ludora {

LUD_REGISTER_CLASS(Playlist, "Ludora::Playlist");

Playlist::~Playlist() = default;

void Playlist::AddTrack(const Core::String& fileName, ::Sound::SoundData* data, int32_t repeatCount) {
    Track track;
    track.fileName = fileName;
    track.data = data;
    track.repeatCount = repeatCount < 0 ? 0 : repeatCount;
    m_tracks.push_back(track);
}

void Playlist::ResolveTracks(JukeBox& owner) {
    m_owner = &owner;
    std::vector<Track> kept;
    for (Track& track : m_tracks) {
        // A track plays only music its jukebox has loaded.
        track.data = owner.FindLoadedMusic(track.fileName);
        if (track.data) kept.push_back(track);
    }
    m_tracks = std::move(kept);
}

bool Playlist::AllPlayed() const {
    for (const Track& track : m_tracks)
        if (!track.played) return false;
    return true;
}

void Playlist::ClearPlayed() {
    for (Track& track : m_tracks) track.played = false;
}

void Playlist::Save(Core::File& file) {
    Core::WriteString(file, m_name);
    file.WriteObject(m_owner);
    file.WriteValue(static_cast<int32_t>(m_tracks.size()));
    for (const Track& track : m_tracks) {
        Core::WriteString(file, track.fileName);
        file.WriteValue(track.repeatCount);
    }
}

void Playlist::Load(Core::File& file) {
    Core::String name;
    if (!Core::ReadString(file, name)) return;
    Core::Object* read = file.ReadObject();
    auto* owner = dynamic_cast<JukeBox*>(read);
    if (file.Failed() || (read && !owner)) {
        file.SetFailed();
        return;
    }
    int32_t count = 0;
    // Each track takes at least its name's length and its repeat count.
    if (!file.ReadCount(count, kMaximumStoredTracks, 8)) return;
    std::vector<Track> tracks;
    for (int32_t i = 0; i < count; ++i) {
        Track track;
        int32_t repeatCount = 0;
        if (!Core::ReadString(file, track.fileName) || !file.ReadValue(repeatCount)) return;
        if (!owner) continue;
        track.repeatCount = repeatCount < 0 ? 0 : repeatCount;
        tracks.push_back(track);
    }
    m_name = name;
    m_owner = owner;
    m_tracks = std::move(tracks);
}

}  // namespace Ludora
