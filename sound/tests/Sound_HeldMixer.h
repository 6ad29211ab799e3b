#pragma once
// What a test holds or reads of the mixer of the current OpenAL device, each through the extension
// that gives it: the mixer held still, and the time it has mixed.

#include <AL/alc.h>
#include <AL/alext.h>

namespace SoundTest {

// Holds the mixer for a scope (ALC_SOFT_pause_device): voices keep the place they were given instead of
// running on as time passes, so that a test reads back exactly where a voice was put, however busy the
// machine. Voices still start, pause and stop.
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

// The device's clock (ALC_SOFT_device_clock): the seconds of sound it has mixed so far, which is where
// its capture has got to. A busy machine mixes late, never elsewhere in the capture.
class DeviceClock {
public:
    DeviceClock() : m_device(alcGetContextsDevice(alcGetCurrentContext())) {
        if (m_device && alcIsExtensionPresent(m_device, "ALC_SOFT_device_clock")) {
            m_read = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(m_device, "alcGetInteger64vSOFT"));
        }
    }
    bool IsKnown() const { return m_read != nullptr; }
    double Seconds() const {
        ALCint64SOFT nanoseconds = 0;
        m_read(m_device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        return static_cast<double>(nanoseconds) / 1.0e9;
    }

private:
    ALCdevice* m_device;
    LPALCGETINTEGER64VSOFT m_read = nullptr;
};

}  // namespace SoundTest
