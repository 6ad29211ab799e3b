/*
 * Plays sound through OpenAL: it opens a device and context, loads sounds into buffers, makes the
 * voices that play them and runs a background thread that services those voices. Loading goes
 * through ReadSound to KeepWhole or KeepStream, which fill the buffers and take ownership;
 * CreateSource then ties a voice to the result. The thread walks the list of voices, so the list
 * changes only under the engine mutex or once the thread has stopped. Destruction follows a fixed
 * order: thread, voices, sound data, context, device.
 */
#include "sound/Sound_Engine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/Core_Memory.h"
#include "sound/Sound_Vorbis.h"

namespace Sound {
namespace {

// OpenAL keeps an error until it is read, so the first alGetError clears what an earlier call left
// behind; without it a good call could be reported as failed.
template <class Call>
bool CheckedAL(Call call) {
    alGetError();
    call();
    return alGetError() == AL_NO_ERROR;
}

// Holds the engine mutex for one scope; a lock that fails leaves the guard false.
class ScopedLock {
public:
    ScopedLock(PAL::ThreadManager& threads, PAL::MutexHandle mutex)
        : m_threads(threads), m_mutex(mutex), m_locked(threads.LockMutex(mutex)) {}
    ~ScopedLock() {
        if (m_locked) m_threads.UnlockMutex(m_mutex);
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    explicit operator bool() const { return m_locked; }

private:
    PAL::ThreadManager& m_threads;
    PAL::MutexHandle m_mutex;
    bool m_locked;
};

// The position is the model number that SetDistanceModel takes, so the order must stay and its
// upper bound of 6 must follow the last index here.
constexpr ALenum kDistanceModels[] = {
    AL_NONE,
    AL_INVERSE_DISTANCE,
    AL_INVERSE_DISTANCE_CLAMPED,
    AL_LINEAR_DISTANCE,
    AL_LINEAR_DISTANCE_CLAMPED,
    AL_EXPONENT_DISTANCE,
    AL_EXPONENT_DISTANCE_CLAMPED,
};

// Generations count over every engine of the process, so a new engine never repeats an old one's.
uint64_t NextGeneration() {
    // The first value handed out is 1, so a holder may use 0 for "no engine yet".
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// The file as a new sound data read by `read` (SoundData::Open or SoundData::LoadAll); null when that
// fails.
std::unique_ptr<SoundData> ReadSound(const Core::String& name, int (SoundData::*read)(const Core::String&)) {
    std::unique_ptr<SoundData> data(LUD_NEW SoundData());
    if (((*data).*read)(name) != SoundData::kOk) return nullptr;
    return data;
}

// alBufferData copies the samples before it returns, which lets KeepWhole free its PCM afterwards
// and KeepStream read the next chunk over the last one.
bool Upload(const SoundData& data, unsigned buffer, const uint8_t* pcm, uint32_t bytes) {
    return CheckedAL([&] {
        alBufferData(buffer, data.GetFormat(), pcm, static_cast<ALsizei>(bytes),
                     static_cast<ALsizei>(data.GetWaveInfo().samplesPerSecond));
    });
}

}  // namespace

SoundEngine::SoundEngine() : m_generation(NextGeneration()) {
    const char* names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    const char* defaultName = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    // OpenAL returns the names as one block of zero-terminated strings closed by an empty one:
    // "A\0BC\0\0" yields "A" and "BC". Stepping by the length plus one lands on the next name or
    // on the closing zero.
    for (const char* name = names; name && *name; name += std::strlen(name) + 1) {
        if (defaultName && std::strcmp(name, defaultName) == 0) {
            // Taken before the name is appended, so the current size is the index it is about to
            // get. Without a match the index stays 0.
            m_defaultDevice = static_cast<int>(m_deviceNames.size());
        }
        m_deviceNames.emplace_back(name);
    }
    LoadVorbisEntryPoints();
}

SoundEngine::~SoundEngine() {
    // The thread goes first; then the voices and buffers, while their context is still current.
    StopStreamingThread();
    // No lock is needed with the thread gone. Voices go before the sound data because OpenAL
    // refuses to delete a buffer that is still attached to a source.
    RemoveAllSources();
    m_cache.clear();
    m_ownedData.clear();
    Close();
    UnloadVorbisEntryPoints();
}

bool SoundEngine::Initialize(int device, int periodMs) {
    if (m_initialized) return false;
    const int count = static_cast<int>(m_deviceNames.size());
    // With three names, 0 to 2 select a device, while -1 or 3 fall back to the default.
    const int index = device >= 0 && device < count ? device : m_defaultDevice;
    // With nothing enumerated, OpenAL picks its own default.
    const char* name = index >= 0 && index < count ? m_deviceNames[index].c_str() : nullptr;
    return Start(alcOpenDevice(name), nullptr, periodMs);
}

bool SoundEngine::InitializeRendered(int frequency, int periodMs) {
    if (m_initialized) return false;
    // Loopback is an extension, so its functions are looked up at run time and a library that
    // lacks them makes the call return false before anything is opened.
    const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return false;
    // Pairs of key and value, ended by 0. Stereo and short must agree with the int16_t pairs that
    // Render's callers provide room for.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    if (!Start(open(nullptr), attributes, periodMs)) return false;
    // Set only after Start has succeeded, so Render refuses until the engine is complete.
    m_render = render;
    return true;
}

bool SoundEngine::Render(int16_t* out, int frames) {
    if (!m_render || frames < 0) return false;
    m_render(m_device, out, frames);
    return true;
}

// From here the engine owns the device, so each later failure leaves through FailInitialize, which
// closes it. The locks are made before the thread, whose loop takes the engine mutex at once.
bool SoundEngine::Start(ALCdevice* device, const ALCint* attributes, int periodMs) {
    if (!device) return false;
    m_device = device;
    m_periodMs = periodMs;
    m_engineMutex = m_threads.CreateMutex(0);
    m_exitMutex = m_threads.CreateMutex(0);
    m_exitCondition = m_threads.CreateCondition();
    if (!m_engineMutex || !m_exitMutex || !m_exitCondition) return FailInitialize();
    // Must be reset before the thread exists: after an earlier Close it is still true, and
    // StopStreamingThread would then skip its wait.
    m_threadFinished = false;
    m_thread = m_threads.CreateThread(&StreamingLoop, nullptr, this, PAL::GetPriorityLevels().normal, false);
    if (!m_thread) return FailInitialize();

    m_context = alcCreateContext(m_device, attributes);
    if (!m_context || !alcMakeContextCurrent(m_context)) return FailInitialize();

    bool haveDefaultSource = false;
    {
        // Released before any failure handling, which destroys this mutex.
        ScopedLock lock(m_threads, m_engineMutex);
        if (lock) {
            // A list keeps its elements in place, so the pointers given out here and by
            // CreateSource stay valid while other voices come and go.
            m_sources.emplace_back();
            haveDefaultSource = m_sources.back().Create(true, false);
            if (haveDefaultSource) {
                m_defaultSource = &m_sources.back();
            } else {
                m_sources.pop_back();
            }
        }
    }
    if (!haveDefaultSource) return FailInitialize();

    float speed = 0.0f;
    if (!CheckedAL([&] { alGetFloatv(AL_SPEED_OF_SOUND, &speed); })) return FailInitialize();
    m_speedOfSound = speed;
    // A new context starts with OpenAL's own model, so the one remembered by the engine is applied
    // again.
    if (!SetDistanceModel(m_distanceModel)) return FailInitialize();
    m_initialized = true;
    return true;
}

// Undoes a partly finished Start and returns false so that callers can return its result directly.
// The thread is stopped first, which is why the default voice can be removed without the lock, and
// the context goes last because removing the voice still needs it.
bool SoundEngine::FailInitialize() {
    StopStreamingThread();
    DestroyLocks();
    if (m_defaultSource) {
        for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
            if (&*it == m_defaultSource) {
                RemoveSource(it);
                break;
            }
        }
    }
    m_speedOfSound = 0.0f;
    CloseDevice();
    return false;
}

void SoundEngine::Close() {
    if (!m_initialized) return;
    StopStreamingThread();
    DestroyLocks();
    m_speedOfSound = 0.0f;
    CloseDevice();
    m_render = nullptr;
    m_initialized = false;
}

void SoundEngine::StopStreamingThread() {
    if (!m_thread) return;
    // The exit mutex is held from before the stop request until the wait, and the thread sets its
    // finished flag under it: the wake-up cannot be lost, nor can a stray wake-up end the wait early.
    m_threads.LockMutex(m_exitMutex);
    m_threads.StopThread(m_thread, false);
    while (!m_threadFinished) {
        // A failing wait ends the loop, so that an error cannot keep it spinning here.
        if (!m_threads.Wait(m_exitCondition, m_exitMutex)) break;
    }
    m_threads.UnlockMutex(m_exitMutex);
    m_thread = nullptr;
    // The thread's record leaves the manager right after its body returns; once it has, nothing of
    // the thread can touch the locks that are about to be destroyed. Its body has returned by now, so
    // this wait ends however long the thread takes to be scheduled.
    while (m_threads.GetThreadCount() != 0) PAL::Sleep(1, nullptr);
}

// Call only after StopStreamingThread, since the thread uses all three objects until its end.
void SoundEngine::DestroyLocks() {
    m_threads.DestroyMutex(m_engineMutex);
    m_threads.DestroyMutex(m_exitMutex);
    m_threads.DestroyCondition(m_exitCondition);
    m_engineMutex = nullptr;
    m_exitMutex = nullptr;
    m_exitCondition = nullptr;
}

// A context should not be current when it is destroyed, and a device cannot be closed while it
// still has contexts, hence the order. The cleared pointers make a second call harmless.
void SoundEngine::CloseDevice() {
    alcMakeContextCurrent(nullptr);
    if (m_context) alcDestroyContext(m_context);
    if (m_device) alcCloseDevice(m_device);
    m_context = nullptr;
    m_device = nullptr;
}

void SoundEngine::StreamingLoop(PAL::Thread* thread) {
    auto* engine = static_cast<SoundEngine*>(thread->userData);
    PAL::ThreadManager& threads = engine->m_threads;
    while (PAL::Thread::IsRunning(thread)) {
        // Taken anew for each pass and released before the sleep, which is when calls from the
        // main thread get their turn.
        if (threads.LockMutex(engine->m_engineMutex)) {
            for (SoundSource& source : engine->m_sources) source.Service();
            threads.UnlockMutex(engine->m_engineMutex);
        }
        // Counted after the pass, so a higher number means that a pass is over, not that one has
        // begun.
        ++engine->m_passes;
        PAL::Sleep(static_cast<unsigned>(engine->m_periodMs), thread);
    }
    threads.LockMutex(engine->m_exitMutex);
    engine->m_threadFinished = true;
    threads.Signal(engine->m_exitCondition, false);
    threads.UnlockMutex(engine->m_exitMutex);
}

bool SoundEngine::SetListenerPosition(const Math::Vector3D& position) {
    if (!CheckedAL([&] { alListener3f(AL_POSITION, position.x, position.y, position.z); })) return false;
    // Stored only once OpenAL has accepted it, so the getter reports the value in force. The
    // volume and distance model setters keep the same rule.
    m_listenerPosition = position;
    return true;
}

bool SoundEngine::SetMasterVolume(float volume) {
    if (!CheckedAL([&] { alListenerf(AL_GAIN, volume); })) return false;
    m_masterVolume = volume;
    return true;
}

bool SoundEngine::SetDistanceModel(int model) {
    if (model < 0 || model > 6) return false;
    if (!CheckedAL([&] { alDistanceModel(kDistanceModels[model]); })) return false;
    m_distanceModel = model;
    return true;
}

SoundData* SoundEngine::FindSound(const Core::String& name, float loopPoint) const {
    for (const CacheEntry& entry : m_cache) {
        // The loop point is compared exactly with the clamped value that KeepWhole stored: a sound
        // loaded with 1.5 is found under 1.0.
        if (entry.name == name && entry.loopPoint == loopPoint) return entry.data;
    }
    return nullptr;
}

// Decodes the file on each call without looking in the cache; call FindSound first to reuse a
// sound.
SoundData* SoundEngine::LoadSound(const Core::String& name, float loopPoint) {
    return KeepWhole(ReadSound(name, &SoundData::LoadAll), name, loopPoint);
}

SoundData* SoundEngine::KeepWhole(std::unique_ptr<SoundData> data, const Core::String& name, float loopPoint) {
    if (!data) return nullptr;
    const uint8_t* pcm = data->GetPcm();
    const uint32_t size = data->GetDataSize();
    // NaN and negative loop points clamp to 0, which means no loop split: two buffers without a
    // loop point would make a source treat the cached sound as a stream and overwrite its buffers.
    float clamped = loopPoint > 1.0f ? 1.0f : (loopPoint > 0.0f ? loopPoint : 0.0f);
    if (clamped == 0.0f) {
        if (!data->CreateBuffers(1) || !Upload(*data, data->GetBuffers()[0], pcm, size)) return nullptr;
    } else {
        data->SetLoopPoint(clamped);
        if (!data->CreateBuffers(2)) return nullptr;
        const uint32_t align = data->GetFrameBytes();
        // The split must fall between whole frames, or the channels of the second buffer would be
        // swapped or torn. With 1000 bytes, 4-byte frames and a loop point of 0.25 the product is
        // 250, cut to 248, which leaves 752 bytes for the loop.
        uint32_t intro = static_cast<uint32_t>(static_cast<long double>(clamped) * size);
        intro -= intro % align;
        if (!Upload(*data, data->GetBuffers()[0], pcm, intro) ||
            !Upload(*data, data->GetBuffers()[1], pcm + intro, size - intro)) {
            return nullptr;
        }
    }
    // Both uploads are done by now, so the decoded copy is no longer needed.
    data->FreePcm();
    SoundData* result = data.get();
    m_ownedData.push_back(std::move(data));
    m_cache.push_back(CacheEntry{name, clamped, result});
    return result;
}

SoundData* SoundEngine::LoadSoundOrStream(const Core::String& name, unsigned maxBytes) {
    // Opened with its length measured, which the choice needs, and decoded whole from there if it is short.
    std::unique_ptr<SoundData> data = ReadSound(name, &SoundData::Open);
    if (!data) return nullptr;
    // The limit itself already streams: with maxBytes 1000, a sound of 1000 bytes becomes a stream
    // and one of 999 is decoded whole. Only the whole one enters the cache.
    if (data->GetDataSize() >= maxBytes) return KeepStream(std::move(data), 0.5f, 2);
    if (data->DecodeAll() != SoundData::kOk) return nullptr;
    return KeepWhole(std::move(data), name, 0.0f);
}

SoundData* SoundEngine::OpenStream(const Core::String& name, float seconds, unsigned bufferCount) {
    return KeepStream(ReadSound(name, &SoundData::Open), seconds, bufferCount);
}

SoundData* SoundEngine::KeepStream(std::unique_ptr<SoundData> data, float seconds, unsigned bufferCount) {
    if (!data) return nullptr;
    // At least two, so that one buffer can play while another is refilled: 1 becomes 2 and 100
    // becomes 64.
    const unsigned count = std::clamp(bufferCount, 2u, kMaxStreamBuffers);
    if (!data->CreateBuffers(count)) return nullptr;
    // Sized in the PCM the buffers take, which for samples wider than 16 bits is not the file's.
    double wanted = static_cast<double>(data->GetPcmBytesPerSecond()) * seconds;
    // Written as a negated test so that NaN ends up as 0 too, not just negative lengths.
    if (!(wanted > 0.0)) wanted = 0.0;
    // Capped while still a double, because converting a value too large for uint32_t is undefined.
    // A quarter second at 44100 bytes per second gives 11025, which 2-byte frames then cut to
    // 11024.
    uint32_t chunk = static_cast<uint32_t>(std::min<double>(wanted, kMaxChunkBytes));
    chunk -= chunk % data->GetFrameBytes();
    data->SetChunkSize(chunk);
    for (unsigned buffer : data->GetBuffers()) {
        unsigned bytes = 0;
        // Each Read continues where the last one ended, so the buffers must be filled in the order
        // they will play.
        data->Read(&bytes);
        if (!Upload(*data, buffer, data->GetPcm(), bytes)) return nullptr;
    }
    SoundData* result = data.get();
    m_ownedData.push_back(std::move(data));
    return result;
}

SoundSource* SoundEngine::CreateSource(SoundData* data, bool relative, bool looping) {
    if (!data) return nullptr;
    // Held until the voice is complete, so the thread never services one that has no sound yet. On
    // failure the voice leaves the list under the same lock.
    ScopedLock lock(m_threads, m_engineMutex);
    if (!lock) return nullptr;
    m_sources.emplace_back();
    SoundSource& source = m_sources.back();
    if (!source.Create(relative, looping) || !source.SetSoundData(data)) {
        source.Destroy();
        m_sources.pop_back();
        return nullptr;
    }
    return &source;
}

// The caller holds the engine mutex or has stopped the thread. The voice is silenced and parted
// from its sound before it is destroyed, and the default pointer is compared before the erase,
// while the record still exists.
void SoundEngine::RemoveSource(std::list<SoundSource>::iterator record) {
    record->StopAndPrime();
    record->ClearSoundData();
    record->Destroy();
    if (&*record == m_defaultSource) m_defaultSource = nullptr;
    m_sources.erase(record);
}

void SoundEngine::RemoveAllSources() {
    while (!m_sources.empty()) RemoveSource(m_sources.begin());
}

bool SoundEngine::DestroySource(SoundSource* source) {
    ScopedLock lock(m_threads, m_engineMutex);
    if (!lock) return false;
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        // Compares addresses without following the pointer, so null or a pointer to no voice of
        // this engine just gives false.
        if (&*it == source) {
            RemoveSource(it);
            return true;
        }
    }
    return false;
}

void SoundEngine::StopAll() {
    ScopedLock lock(m_threads, m_engineMutex);
    if (!lock) return;
    // Voices first, as they refer to the sound data; the cache holds plain pointers into the owned
    // data and is emptied with it. If the lock fails, nothing is removed and the generation stays.
    RemoveAllSources();
    m_ownedData.clear();
    m_cache.clear();
    m_generation = NextGeneration();
}

bool SoundEngine::Play(SoundSource* source) {
    if (!source) return false;
    ScopedLock lock(m_threads, m_engineMutex);
    if (!lock) return false;
    ALint state = 0;
    // Starting a playing source again would throw it back to its beginning, so that case is
    // refused. If the state cannot be read, the start is still tried.
    if (CheckedAL([&] { alGetSourcei(source->m_alSource, AL_SOURCE_STATE, &state); }) && state == AL_PLAYING) {
        return false;
    }
    if (!source->PlayAL()) return false;
    // Set under the same lock as the start, so the thread cannot see the voice playing but not yet
    // marked as started.
    source->m_started.store(true);
    return true;
}

bool SoundEngine::Pause(SoundSource* source) {
    if (!source) return false;
    // One OpenAL call that changes neither the list nor the buffers, so it takes no lock.
    return CheckedAL([&] { alSourcePause(source->m_alSource); });
}

bool SoundEngine::Stop(SoundSource* source) {
    if (!source) return false;
    ScopedLock lock(m_threads, m_engineMutex);
    if (!lock) return false;
    // The lock keeps the thread's Service from running on this voice halfway through the stop;
    // Rewind takes it for the same reason.
    return source->StopAndPrime();
}

bool SoundEngine::Rewind(SoundSource* source) {
    if (!source) return false;
    ScopedLock lock(m_threads, m_engineMutex);
    if (!lock) return false;
    return source->Rewind();
}

bool SoundEngine::Seek(SoundSource* source, double seconds) {
    if (!source) return false;
    // The stream thread reads and refills the same buffers from the same reader.
    ScopedLock lock(m_threads, m_engineMutex);
    if (!lock) return false;
    return source->Seek(seconds);
}

bool SoundEngine::IsPlaying(SoundSource* source) const {
    if (!source) return false;
    ALint state = 0;
    // Reports OpenAL's state at this moment, so a paused voice gives false, as does a stream whose
    // queue has run dry. IsStarted asks the voice instead.
    return CheckedAL([&] { alGetSourcei(source->m_alSource, AL_SOURCE_STATE, &state); }) && state == AL_PLAYING;
}

bool SoundEngine::IsStarted(SoundSource* source) const { return source && source->IsStarted(); }

}  // namespace Sound
