#pragma once
// Holds the mixer of the current OpenAL device for a scope (ALC_SOFT_pause_device): voices keep the
// place they were given instead of running on as time passes, so that a test reads back exactly where
// a voice was put, however busy the machine. Voices still start, pause and stop.

#include <AL/alc.h>
#include <AL/alext.h>

namespace SoundTest {

class HeldMixer {
public:
    HeldMixer() : m_device(alcGetContextsDevice(alcGetCurrentContext())) {
        if (!m_device || !alcIsExtensionPresent(m_device, "ALC_SOFT_pause_device")) return;
        m_resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(m_device, "alcDeviceResumeSOFT"));
        const auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(m_device, "alcDevicePauseSOFT"));
        if (!pause || !m_resume) return;
        pause(m_device);
        m_held = true;
    }
    ~HeldMixer() { Release(); }
    HeldMixer(const HeldMixer&) = delete;
    HeldMixer& operator=(const HeldMixer&) = delete;

    bool IsHeld() const { return m_held; }
    void Release() {
        if (m_held) m_resume(m_device);
        m_held = false;
    }

private:
    ALCdevice* m_device;
    LPALCDEVICERESUMESOFT m_resume = nullptr;
    bool m_held = false;
};

}  // namespace SoundTest
