#pragma once
// Sound::SoundEngine: the only owner of OpenAL. It opens one output device and context, owns every
// loaded or streamed sound and every voice, caches whole sounds by name and loop point, and runs one
// thread that keeps streams fed, turns intro-and-loop voices into endless loops and notices voices
// that have ended. Every call but the thread's comes from the main thread.

#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/Core_String.h"
#include "math/Math_Vector3D.h"
#include "core/PAL_ThreadManager.h"
#include "sound/Sound_Data.h"
#include "sound/Sound_Source.h"

namespace Sound {

class SoundEngine {
public:
    SoundEngine();
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Opens the device (an index into the device names, or the default one for any other value),
    // starts the streaming thread with the given period and creates the default source.
    bool Initialize(int device, int periodMs);
    // The same on a device that plays to no output and mixes only when Render asks it to (16-bit
    // stereo at that rate): what its voices sound like is then a matter of frames rendered, not of
    // time passed, so a test hears the same however fast the machine runs.
    bool InitializeRendered(int frequency, int periodMs);
    // Mixes the next frames of a rendered device into out (two samples a frame); false on any other.
    bool Render(int16_t* out, int frames);
    // Stops the thread and closes the device; sources and sound data stay until destruction.
    void Close();
    bool IsInitialized() const { return m_initialized; }

    const std::vector<Core::String>& GetDeviceNames() const { return m_deviceNames; }
    int GetDefaultDevice() const { return m_defaultDevice; }

    // Listener and global settings (no lock).
    bool SetListenerPosition(const Math::Vector3D& position);
    const Math::Vector3D& GetListenerPosition() const { return m_listenerPosition; }
    bool SetMasterVolume(float volume);
    float GetMasterVolume() const { return m_masterVolume; }
    // 0 none, 1 inverse, 2 inverse clamped, 3 linear, 4 linear clamped, 5 exponent, 6 exponent
    // clamped; any other number is refused and changes nothing.
    bool SetDistanceModel(int model);
    int GetDistanceModel() const { return m_distanceModel; }
    float GetSpeedOfSound() const { return m_speedOfSound; }

    // Loading (no lock: the thread never sees the owned list or the cache).
    SoundData* FindSound(const Core::String& name, float loopPoint) const;
    // Decodes the whole file into one buffer, or two split at the loop point (clamped to 0..1), and
    // caches it under the name and the clamped loop point.
    SoundData* LoadSound(const Core::String& name, float loopPoint);
    // Whole when the decoded size is below maxBytes, otherwise a stream of two half-second buffers.
    SoundData* LoadSoundOrStream(const Core::String& name, unsigned maxBytes);
    SoundData* OpenStream(const Core::String& name, float seconds, unsigned bufferCount);

    // Sources.
    SoundSource* CreateSource(SoundData* data, bool relative, bool looping);
    bool DestroySource(SoundSource* source);
    // Removes every source (the default one too), frees every sound data and empties the cache.
    void StopAll();
    // A value that every StopAll replaces and that no other engine of the process ever has: a holder
    // of a source or sound data taken under another value must not touch them, they are gone.
    uint64_t GetGeneration() const { return m_generation; }
    // False while the source is already playing; a paused source resumes.
    bool Play(SoundSource* source);
    bool Pause(SoundSource* source);
    bool Stop(SoundSource* source);
    bool Rewind(SoundSource* source);
    // Moves the voice to that time into its sound: a started voice plays on from there, a paused one
    // stays paused there and any other starts there at its next Play (Stop and Rewind take it back to
    // the start). A time below 0 or not a number means the start; one at or past the end the last
    // whole frame, after which the voice ends, or goes on from its loop point (a stream from its
    // start) when it loops. False without sound data or when OpenAL refuses.
    bool Seek(SoundSource* source, double seconds);
    bool IsPlaying(SoundSource* source) const;
    bool IsStarted(SoundSource* source) const;

    SoundSource* GetDefaultSource() const { return m_defaultSource; }
    std::size_t GetSourceCount() const { return m_sources.size(); }
    std::size_t GetOwnedDataCount() const { return m_ownedData.size(); }
    PAL::ThreadManager& GetThreadManager() { return m_threads; }
    // Passes the streaming thread has made over the voices: a caller that sees this grow by two has
    // seen one whole pass start and end after it looked.
    uint64_t GetPassCount() const { return m_passes.load(); }

    // Streams never hold more than this per buffer, whatever their byte rate claims.
    static constexpr uint32_t kMaxChunkBytes = 16u << 20;
    static constexpr unsigned kMaxStreamBuffers = 64;

private:
    // The rest of LoadSound for a sound decoded whole, and of OpenStream for one opened, so that
    // LoadSoundOrStream opens its file once; null for no sound.
    SoundData* KeepWhole(std::unique_ptr<SoundData> decoded, const Core::String& name, float loopPoint);
    SoundData* KeepStream(std::unique_ptr<SoundData> opened, float seconds, unsigned bufferCount);

    struct CacheEntry {
        Core::String name;
        float loopPoint;
        SoundData* data;
    };

    // Takes the device just opened (none: false), starts the thread and makes the device's context
    // with those attributes; a failure closes the device.
    bool Start(ALCdevice* device, const ALCint* attributes, int periodMs);
    static void StreamingLoop(PAL::Thread* thread);
    void StopStreamingThread();
    void DestroyLocks();
    void CloseDevice();
    bool FailInitialize();
    void RemoveSource(std::list<SoundSource>::iterator record);
    void RemoveAllSources();

    // Declared first so that it goes last: it waits for the thread and destroys the locks.
    PAL::ThreadManager m_threads;
    bool m_initialized = false;
    PAL::Thread* m_thread = nullptr;
    PAL::MutexHandle m_engineMutex = nullptr;
    PAL::MutexHandle m_exitMutex = nullptr;
    PAL::ConditionHandle m_exitCondition = nullptr;
    // Set by the thread under the exit mutex just before it signals.
    bool m_threadFinished = false;
    std::atomic<uint64_t> m_passes{0};
    // Set exactly while the engine is initialized on a rendered device.
    LPALCRENDERSAMPLESSOFT m_render = nullptr;

    std::vector<Core::String> m_deviceNames;
    int m_defaultDevice = 0;
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;

    std::vector<std::unique_ptr<SoundData>> m_ownedData;
    std::vector<CacheEntry> m_cache;

    Math::Vector3D m_listenerPosition;
    float m_masterVolume = 1.0f;
    float m_speedOfSound = 0.0f;
    int m_distanceModel = 2;

    SoundSource* m_defaultSource = nullptr;
    std::list<SoundSource> m_sources;
    int m_periodMs = 1;
    uint64_t m_generation;
};

}  // namespace Sound
