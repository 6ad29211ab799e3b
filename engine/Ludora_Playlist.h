#pragma once
// Ludora::Playlist: a named, ordered list of a jukebox's music tracks, each with how often it repeats
// and whether it has been played in the current round.

#include <cstdint>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

namespace Sound {
class SoundData;
}

namespace Ludora {

class JukeBox;

class Playlist : public Core::Object {
    LUD_CLASS(Playlist)
public:
    struct Track {
        Core::String fileName;
        ::Sound::SoundData* data = nullptr;  // the sound engine's
        int32_t repeatCount = 0;             // extra plays before moving on
        bool played = false;

        // The stored form, in stream order (core/Core_StoredFields.h).
        template <class Self, class Walker>
        static bool WalkStored(Self& o, Walker& walk) {
            return walk(o.fileName) && walk(o.repeatCount);
        }
    };

    // More tracks than this in a stored playlist is taken for a damaged file.
    static constexpr int32_t kMaximumStoredTracks = 4096;

    Playlist() = default;
    Playlist(const Core::String& name, JukeBox* owner) : m_name(name), m_owner(owner) {}
    ~Playlist() override;

    void Save(Core::File& file) override;
    // Without an owner the list stays empty. The tracks wait for their music: ResolveTracks.
    void Load(Core::File& file) override;
    // The jukebox holding the playlist becomes its owner; only tracks of music it has loaded stay.
    void ResolveTracks(JukeBox& owner);

    // Appends a track of loaded music; negative repeat counts count as 0.
    void AddTrack(const Core::String& fileName, ::Sound::SoundData* data, int32_t repeatCount);
    const Core::String& GetName() const { return m_name; }
    JukeBox* GetOwner() const { return m_owner; }
    int32_t GetTrackCount() const { return static_cast<int32_t>(m_tracks.size()); }
    Track& GetTrack(int32_t index) { return m_tracks[static_cast<size_t>(index)]; }
    const Track& GetTrack(int32_t index) const { return m_tracks[static_cast<size_t>(index)]; }
    bool AllPlayed() const;
    void ClearPlayed();

private:
    // The stored fields in stream order, walked by Save and Load (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk);

    std::vector<Track> m_tracks;
    Core::String m_name;
    JukeBox* m_owner = nullptr;
};

using PlaylistPtr = Core::SmartPointer<Playlist>;

}  // namespace Ludora
