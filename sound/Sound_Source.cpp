#include "sound/Sound_Source.h"

#include <AL/al.h>

#include <vector>

#include "sound/Sound_Data.h"

namespace Sound {
namespace {

// Ids come from one counter for the whole process and are never reused.
int g_nextSourceId = 1;

// An OpenAL call succeeded when the error state, cleared just before it, is still clear after it.
template <class Call>
bool CheckedAL(Call call) {
    alGetError();
    call();
    return alGetError() == AL_NO_ERROR;
}

bool QueryState(unsigned source, ALint& state) {
    state = 0;
    return CheckedAL([&] { alGetSourcei(source, AL_SOURCE_STATE, &state); });
}

ALint QueryInt(unsigned source, ALenum what) {
    ALint value = 0;
    if (!CheckedAL([&] { alGetSourcei(source, what, &value); })) return 0;
    return value;
}

bool FillBuffer(const SoundData& data, unsigned buffer, unsigned bytes) {
    return CheckedAL([&] {
        alBufferData(buffer, data.GetFormat(), data.GetPcm(), static_cast<ALsizei>(bytes),
                     static_cast<ALsizei>(data.GetWaveInfo().samplesPerSecond));
    });
}

}  // namespace

bool SoundSource::SetPosition(const Math::Vector3D& position) {
    if (!CheckedAL([&] { alSource3f(m_alSource, AL_POSITION, position.x, position.y, position.z); })) return false;
    m_position = position;
    return true;
}

bool SoundSource::SetLooping(bool looping) {
    if (m_kind == kStatic && !CheckedAL([&] { alSourcei(m_alSource, AL_LOOPING, looping ? AL_TRUE : AL_FALSE); })) {
        return false;
    }
    m_looping.store(looping);
    return true;
}

bool SoundSource::SetVolume(float gain) {
    if (!CheckedAL([&] { alSourcef(m_alSource, AL_GAIN, gain); })) return false;
    m_gain = gain;
    return true;
}

bool SoundSource::SetPitch(float pitch) {
    if (!CheckedAL([&] { alSourcef(m_alSource, AL_PITCH, pitch); })) return false;
    m_pitch = pitch;
    return true;
}

bool SoundSource::SetReferenceDistance(float distance) {
    if (!CheckedAL([&] { alSourcef(m_alSource, AL_REFERENCE_DISTANCE, distance); })) return false;
    m_referenceDistance = distance;
    return true;
}

bool SoundSource::Create(bool relative, bool looping) {
    if (m_created) return false;
    ALuint name = 0;
    if (!CheckedAL([&] { alGenSources(1, &name); })) return false;
    if (!CheckedAL([&] { alSourcei(name, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE); })) {
        alDeleteSources(1, &name);
        m_alSource = 0;
        return false;
    }
    m_alSource = name;
    m_relative = relative;
    SetLooping(looping);
    m_id = g_nextSourceId++;
    m_created = true;
    return true;
}

void SoundSource::Destroy() {
    if (m_alSource != 0) {
        ALuint name = m_alSource;
        alDeleteSources(1, &name);
    }
    m_alSource = 0;
    m_created = false;
}

bool SoundSource::StopAndPrime() {
    if (!CheckedAL([&] { alSourceStop(m_alSource); })) return false;
    m_started.store(false);
    return m_kind == kStream ? Rewind() : true;
}

bool SoundSource::SetSoundData(SoundData* data) {
    if (!data) return ClearSoundData();
    StopAndPrime();
    if (m_data && !ClearSoundData()) return false;
    const std::vector<unsigned>& buffers = data->GetBuffers();
    if (buffers.empty()) return false;
    if (buffers.size() == 1) {
        if (!CheckedAL([&] { alSourcei(m_alSource, AL_BUFFER, static_cast<ALint>(buffers[0])); })) return false;
        m_kind = kStatic;
        if (!SetLooping(m_looping.load())) {
            m_kind = kNothing;
            alSourcei(m_alSource, AL_BUFFER, 0);
            return false;
        }
    } else {
        // Queued sources loop through the streaming thread; a looping flag left from an earlier
        // static binding would stop OpenAL from ever reporting processed buffers.
        const bool ok = CheckedAL([&] {
            alSourcei(m_alSource, AL_LOOPING, AL_FALSE);
            alSourceQueueBuffers(m_alSource, static_cast<ALsizei>(buffers.size()), buffers.data());
        });
        if (!ok) return false;
        m_kind = buffers.size() == 2 && data->GetLoopPoint() != 0.0f ? kIntroLoop : kStream;
    }
    m_data = data;
    return true;
}

bool SoundSource::ClearSoundData() {
    StopAndPrime();
    m_kind = kNothing;
    if (!CheckedAL([&] { alSourcei(m_alSource, AL_BUFFER, 0); })) return false;
    m_data = nullptr;
    return true;
}

unsigned SoundSource::ReadChunk(bool looping) {
    unsigned bytes = 0;
    m_data->Read(&bytes);
    if (bytes == 0 && looping) {
        m_data->Rewind();
        m_data->Read(&bytes);
    }
    return bytes;
}

void SoundSource::RefillStream(bool queueEmpty) {
    const bool looping = m_looping.load();
    for (unsigned buffer : m_data->GetBuffers()) {
        const unsigned bytes = ReadChunk(looping);
        if (bytes == 0 && !queueEmpty) continue;
        FillBuffer(*m_data, buffer, bytes);
        ALuint name = buffer;
        alSourceQueueBuffers(m_alSource, 1, &name);
    }
}

bool SoundSource::Rewind() {
    ALint state = 0;
    const bool wasPlaying = QueryState(m_alSource, state) && state == AL_PLAYING;
    if (m_kind == kStream && m_data && !PrimeStreamAt(0)) return false;
    if (!CheckedAL([&] { alSourceRewind(m_alSource); })) return false;
    if (wasPlaying && PlayAL()) m_started.store(true);
    return true;
}

bool SoundSource::PrimeStreamAt(uint32_t frame) {
    // Stopped, every buffer is done with and the queue can be dropped whole.
    if (!CheckedAL([&] { alSourceStop(m_alSource); })) return false;
    if (!CheckedAL([&] { alSourcei(m_alSource, AL_BUFFER, 0); })) return false;
    if (m_data->SeekToFrame(frame) != SoundData::kOk) return false;
    RefillStream(false);
    return CheckedAL([&] { alSourceRewind(m_alSource); });
}

SoundSource::Run SoundSource::CurrentRun() const {
    ALint state = 0;
    if (QueryState(m_alSource, state) && state == AL_PAUSED) return Run::kPaused;
    return m_started.load() ? Run::kPlaying : Run::kStopped;
}

bool SoundSource::Seek(double seconds) {
    if (!m_data) return false;
    const uint32_t frame = m_data->FrameAt(seconds);
    const Run run = CurrentRun();
    switch (m_kind) {
        case kStatic: return PlaceAt(static_cast<int>(frame), run);
        case kIntroLoop: return QueueIntroAndTail() && PlaceAt(static_cast<int>(frame), run);
        case kStream: return PrimeStreamAt(frame) && Resume(run);
        default: return false;
    }
}

bool SoundSource::PlaceAt(int frame, Run run) {
    // Set before a play, a place applies as the voice starts; on a playing or paused voice, at once.
    const auto place = [&] { return CheckedAL([&] { alSourcei(m_alSource, AL_SAMPLE_OFFSET, frame); }); };
    if (!place() || !Resume(run)) return false;
    // A voice paused again may have run on a little between its play and its pause.
    return run != Run::kPaused || place();
}

bool SoundSource::QueueIntroAndTail() {
    // Both queued means the intro is still to come, and the voice does not loop yet.
    if (QueryInt(m_alSource, AL_BUFFERS_QUEUED) == 2) return true;
    const std::vector<unsigned>& buffers = m_data->GetBuffers();
    return CheckedAL([&] {
        alSourceStop(m_alSource);
        alSourcei(m_alSource, AL_BUFFER, 0);
        alSourcei(m_alSource, AL_LOOPING, AL_FALSE);
        alSourceQueueBuffers(m_alSource, 2, buffers.data());
    });
}

bool SoundSource::Resume(Run run) {
    ALint state = 0;
    if (!QueryState(m_alSource, state)) return false;
    if (run == Run::kStopped || state == AL_PLAYING || state == AL_PAUSED) return true;
    if (!PlayAL()) return false;
    m_started.store(true);
    return run == Run::kPlaying || CheckedAL([&] { alSourcePause(m_alSource); });
}

bool SoundSource::PlayAL() {
    return CheckedAL([&] { alSourcePlay(m_alSource); });
}

void SoundSource::Service() {
    switch (m_kind) {
        case kStatic: ServiceStatic(); break;
        case kIntroLoop: ServiceIntroLoop(); break;
        case kStream: ServiceStream(); break;
        default: break;
    }
}

void SoundSource::ServiceStatic() {
    if (!m_started.load()) return;
    ALint state = 0;
    if (QueryState(m_alSource, state) && (state == AL_PLAYING || state == AL_PAUSED)) return;
    if (CheckedAL([&] { alSourceStop(m_alSource); })) m_started.store(false);
}

void SoundSource::ServiceIntroLoop() {
    if (!m_started.load() || !m_looping.load() || !m_data) return;
    const ALint processed = QueryInt(m_alSource, AL_BUFFERS_PROCESSED);
    if (processed == 1) {
        // The intro has played: the tail, now alone in the queue, repeats.
        ALuint intro = 0;
        alSourceUnqueueBuffers(m_alSource, 1, &intro);
        alSourcei(m_alSource, AL_LOOPING, AL_TRUE);
    } else if (processed == 2) {
        // The source ran through both before this pass: restart on the tail alone.
        ALuint both[2] = {0, 0};
        alSourceUnqueueBuffers(m_alSource, 2, both);
        ALuint tail = m_data->GetBuffers()[1];
        alSourceQueueBuffers(m_alSource, 1, &tail);
        alSourcei(m_alSource, AL_LOOPING, AL_TRUE);
        if (PlayAL()) m_started.store(true);
    }
}

void SoundSource::ServiceStream() {
    if (!m_started.load() || !m_data) return;
    const bool looping = m_looping.load();
    const ALint processed = QueryInt(m_alSource, AL_BUFFERS_PROCESSED);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        if (!CheckedAL([&] { alSourceUnqueueBuffers(m_alSource, 1, &buffer); })) break;
        const unsigned bytes = ReadChunk(looping);
        if (bytes > 0) {
            FillBuffer(*m_data, buffer, bytes);
            alSourceQueueBuffers(m_alSource, 1, &buffer);
            ++m_refills;
        }
    }
    ALint state = 0;
    if (QueryState(m_alSource, state) && (state == AL_PLAYING || state == AL_PAUSED)) return;
    if (QueryInt(m_alSource, AL_BUFFERS_QUEUED) != 0) {
        // Starved but still holding data.
        if (PlayAL()) m_started.store(true);
        return;
    }
    if (looping) {
        m_data->Rewind();
        RefillStream(true);
        m_refills += m_data->GetBuffers().size();
        if (PlayAL()) m_started.store(true);
        return;
    }
    // A non-looping stream that has played out: stop it primed from its beginning for the next Play.
    if (CheckedAL([&] { alSourceStop(m_alSource); })) {
        // Primed before the flag drops, so whoever sees it cleared sees a stream ready to play.
        Rewind();
        m_started.store(false);
    }
}

}  // namespace Sound
