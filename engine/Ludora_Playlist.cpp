#include "engine/Ludora_Playlist.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_JukeBox.h"
#include "engine/Ludora_StoredCodec.h"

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

// Each track takes at least its name's length and its repeat count.
template <class Self, class Walker>
bool Playlist::WalkStored(Self& o, Walker& walk) {
    return walk(o.m_name) && walk(o.m_owner) && walk(Core::CountedList(o.m_tracks, kMaximumStoredTracks, 8));
}

void Playlist::Save(Core::File& file) {
    Core::FieldWriter<StrictStoredCodec> writer(file);
    WalkStored(*this, writer);
}

void Playlist::Load(Core::File& file) {
    // A stored owner that is no jukebox fails the stream.
    Core::FieldStager<StrictStoredCodec> staged(file);
    if (!WalkStored(*this, staged)) return;
    staged.Commit();
    if (!m_owner) m_tracks.clear();
    for (Track& track : m_tracks) track.repeatCount = track.repeatCount < 0 ? 0 : track.repeatCount;
}

}  // namespace Ludora
