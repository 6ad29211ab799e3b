#pragma once
// Sound::SoundSource: one voice, a record inside the sound engine's source list. Callers hold its
// address and never own it; it names one OpenAL source and the sound data bound to it.

#include <atomic>
#include <cstdint>

#include "math/Math_Vector3D.h"

namespace Sound {

class SoundData;

class SoundSource {
public:
    static constexpr int kNothing = 0;    // no data bound
    static constexpr int kStatic = 1;     // one buffer attached
    static constexpr int kIntroLoop = 2;  // intro and looping tail queued
    static constexpr int kStream = 3;     // rotating buffers refilled by the streaming thread

    SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    bool SetPosition(const Math::Vector3D& position);
    // Sets AL_LOOPING only on a static source; intro-and-loop sources and streams loop through the
    // streaming thread, which reads the stored flag.
    bool SetLooping(bool looping);
    bool SetVolume(float gain);
    bool SetPitch(float pitch);
    bool SetReferenceDistance(float distance);

    float GetVolume() const { return m_gain; }
    float GetPitch() const { return m_pitch; }
    float GetReferenceDistance() const { return m_referenceDistance; }
    const Math::Vector3D& GetPosition() const { return m_position; }
    bool GetLooping() const { return m_looping.load(); }
    bool IsRelative() const { return m_relative; }
    bool IsCreated() const { return m_created; }
    bool IsStarted() const { return m_started.load(); }
    int GetKind() const { return m_kind; }
    int GetId() const { return m_id; }
    unsigned GetALSource() const { return m_alSource; }
    SoundData* GetSoundData() const { return m_data; }
    // Buffers of a stream that the streaming thread has filled again and queued since the source was
    // made: what a caller waits for to know that the stream has been fed as it played.
    uint64_t GetRefillCount() const { return m_refills.load(); }

    // Generates the OpenAL source; false when already created.
    bool Create(bool relative, bool looping);
    // Binds data (null unbinds): one buffer makes a static source, two with a loop point an
    // intro-and-loop source, any other two or more a stream.
    bool SetSoundData(SoundData* data);
    bool ClearSoundData();
    // Back to the start; a stream is rewound and primed. A playing source plays on from the start.
    bool Rewind();

private:
    friend class SoundEngine;

    // How the voice runs as its holder sees it: a started voice that OpenAL has stopped (played out
    // or starved, before the thread's next pass) still plays.
    enum class Run { kStopped, kPaused, kPlaying };
    Run CurrentRun() const;
    // SoundEngine::Seek, under the engine lock.
    bool Seek(double seconds);
    // Puts the voice at that frame of its queue and leaves it running as `run` says.
    bool PlaceAt(int frame, Run run);
    // Queues the intro before the tail again once the thread has let the intro go.
    bool QueueIntroAndTail();
    // Restarts a voice that OpenAL holds stopped as `run` says; one playing or paused stays so.
    bool Resume(Run run);
    // Stops the stream and queues its buffers again, filled from that frame on; the voice is left initial.
    bool PrimeStreamAt(uint32_t frame);
    // The stream's next chunk into the PCM block (from the start again at the end while it loops);
    // its bytes.
    unsigned ReadChunk(bool looping);

    // alSourceStop; on success the voice is no longer started and a stream is rewound and primed.
    bool StopAndPrime();
    // Deletes the OpenAL source.
    void Destroy();
    // One pass of the streaming thread over this record.
    void Service();
    void ServiceStatic();
    void ServiceIntroLoop();
    void ServiceStream();
    // Refills every buffer of the stream from the reader (from the start again at the end while it
    // loops) and queues those that got data (or all of them when queueEmpty is set).
    void RefillStream(bool queueEmpty);
    bool PlayAL();

    bool m_created = false;
    int m_kind = kNothing;
    int m_id = 0;
    Math::Vector3D m_position;
    bool m_relative = false;
    // Read by the streaming thread; the main thread sets them without the engine lock.
    std::atomic<bool> m_looping{false};
    std::atomic<bool> m_started{false};
    // Written by the streaming thread only.
    std::atomic<uint64_t> m_refills{0};
    float m_gain = 1.0f;
    float m_pitch = 1.0f;
    float m_referenceDistance = 0.0f;
    unsigned m_alSource = 0;
    SoundData* m_data = nullptr;
};

}  // namespace Sound
