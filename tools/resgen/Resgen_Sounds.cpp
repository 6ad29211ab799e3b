// The game's sound effects, synthesised from tones, noise and envelopes and encoded as Ogg Vorbis
// (mono, 22,050 Hz). Each lasts no longer than its event: a click a tenth of a second, a slide's hiss
// the few seconds a slide can last (and fades so that stopping it early sounds natural).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Art.h"
#include "tools/resgen/Resgen_Manifest.h"
#include "tools/resgen/Resgen_Parallel.h"
#include "tools/resgen/Resgen_Registry.h"

namespace Resgen
{
namespace
{

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * M_PI;

// A mono buffer of samples in -1..1 that voices are mixed into.
class Track
{
public:
    explicit Track(double seconds) : m_samples(static_cast<size_t>(seconds * kRate), 0.0f) {}
    size_t Size() const { return m_samples.size(); }
    double Seconds() const { return static_cast<double>(Size()) / kRate; }
    float& operator[](size_t i) { return m_samples[i]; }
    const std::vector<float>& Samples() const { return m_samples; }

    // Adds voice(t) for t from `start` seconds on, `length` seconds long, t counted from the voice's start.
    void Add(double start, double length, const std::function<double(double)>& voice)
    {
        // Voices are summed, so the buffer may pass 1 until Finish rescales it. A voice running
        // past the end is cut off; the track does not grow. The voice is called once per sample in
        // rising t, which the stateful voices (Noise, the running phase in Spring) depend on.
        // `start` must not be negative, since it is cast to size_t.
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        for (size_t i = 0; i < count && first + i < m_samples.size(); ++i)
            m_samples[first + i] += static_cast<float>(voice(static_cast<double>(i) / kRate));
    }

    // Scales so the loudest sample is `peak`, and fades the last few milliseconds to silence.
    void Finish(double peak)
    {
        float loudest = 0;
        for (float s : m_samples)
            loudest = std::max(loudest, std::fabs(s));
        // A silent track has no peak to divide by and gets gain 0. A track whose loudest sample is
        // 1.6 gets gain 0.5 for a peak of 0.8.
        const double gain = loudest > 0 ? peak / loudest : 0;
        // 22050 / 100 = 220 samples, about 10 ms; without this fade a voice cut off at the end
        // would click.
        const size_t tail = std::min<size_t>(m_samples.size(), kRate / 100);
        for (size_t i = 0; i < m_samples.size(); ++i)
        {
            double g = gain;
            const size_t fromEnd = m_samples.size() - i;
            if (fromEnd < tail)
                g *= static_cast<double>(fromEnd) / tail;
            // The first 32 samples, about 1.5 ms, ramp up from 0 so that the start does not click
            // either.
            if (i < 32)
                g *= i / 32.0;
            m_samples[i] = static_cast<float>(m_samples[i] * g);
        }
    }

private:
    std::vector<float> m_samples;
};

// Envelope: linear attack, then exponential decay with the given rate per second.
double Env(double t, double attack, double decay)
{
    // At t == attack both branches give 1, so the curve has no step. With attack 0.005 and decay 9
    // the level at t = 0.105 is exp(-0.9), about 0.41.
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) * decay);
}

// Attack, hold at 1, release to 0 over the last `release` seconds of `length`.
double Gate(double t, double length, double attack, double release)
{
    if (t < attack)
        return t / attack;
    // Slide's length 3.6 and release 1.6 start the fade at 2.0 s and reach 0.5 at 2.8 s. The max
    // keeps the gain from turning negative past the length.
    if (t > length - release)
        return std::max(0.0, (length - t) / release);
    return 1;
}

// A sine whose frequency glides from f0 to f1 exponentially over `length`: the phase is integrated.
std::function<double(double)> Glide(double f0, double f1, double length)
{
    // Both frequencies must be positive for the logarithm. 220 to 880 Hz over 3 s gives k = ln(4)
    // / 3, about 0.46, and passes 440 Hz at 1.5 s. Nothing stops the glide at `length`: a voice
    // that runs longer keeps sliding.
    const double k = std::log(f1 / f0) / length;
    return [=](double t) {
        // This is the integral of f0 * exp(k * t); multiplying the current frequency by t instead
        // would bend the pitch too far. Equal frequencies make k 0, so the constant-pitch phase
        // replaces the division.
        const double phase = std::fabs(k) < 1e-9 ? f0 * t : f0 * (std::exp(k * t) - 1) / k;
        return std::sin(kTwoPi * phase);
    };
}

// A bell-like partial stack at base frequency f.
double Bell(double t, double f, double decay)
{
    // The upper partials, at 2.76 and 5.4 times f, are not whole multiples, which gives the
    // metallic sound. Env multiplies the whole sum, so the decays add up: with decay 5 the three
    // partials die away at 5, 12.5 and 20 per second.
    return (std::sin(kTwoPi * f * t) + 0.5 * std::sin(kTwoPi * f * 2.76 * t) * std::exp(-t * decay * 1.5) +
            0.25 * std::sin(kTwoPi * f * 5.4 * t) * std::exp(-t * decay * 3)) *
           Env(t, 0.002, decay);
}

// Filtered noise: white noise through a one-pole low-pass (cutoff in Hz), optionally high-passed.
class Noise
{
public:
    Noise(uint32_t seed, double lowPass, double highPass = 0) : m_rng(seed)
    {
        // The share of the gap to its input that the filter closes per sample: a 600 Hz cutoff
        // gives 1 - exp(-0.171), about 0.157.
        m_low = 1 - std::exp(-kTwoPi * lowPass / kRate);
        m_high = highPass > 0 ? 1 - std::exp(-kTwoPi * highPass / kRate) : 0;
    }
    // Each call advances the filters by one sample. Low-passing weakens the noise, more so at low
    // cutoffs, so recipes multiply it up again: TempPlatform by 6 at 220 Hz.
    double Next()
    {
        const double white = m_rng.Next() * 2 - 1;
        m_lowState += (white - m_lowState) * m_low;
        // The high-pass subtracts a second low-pass from the first one's output. The constructor
        // stores exactly 0 when there is none, so comparing with 0 is reliable.
        if (m_high == 0)
            return m_lowState;
        m_highState += (m_lowState - m_highState) * m_high;
        return m_lowState - m_highState;
    }
    void SetLowPass(double hz) { m_low = 1 - std::exp(-kTwoPi * hz / kRate); }

private:
    Rng m_rng;
    double m_low;
    double m_high;
    double m_lowState = 0;
    double m_highState = 0;
};

// ---- The sounds -----------------------------------------------------------------------------

Track Jump()
{
    Track track(0.25);
    auto tone = Glide(260, 720, 0.2);
    // copysign turns the sine into a square wave of the same pitch, mixed in at 0.3 * 0.3 = 0.09.
    // The voice outlasts the 0.2 s glide, so the pitch runs on past 720 to about 929 Hz.
    track.Add(0, 0.25, [&](double t) { return (tone(t) + 0.3 * std::copysign(0.3, tone(t))) * Env(t, 0.005, 9); });
    return track;
}

Track AirJump()
{
    Track track(0.3);
    auto tone = Glide(620, 1300, 0.25);
    Noise wind(3, 3000, 400);
    track.Add(0, 0.3, [&](double t) {
        const double flutter = 0.6 + 0.4 * std::sin(kTwoPi * 28 * t);
        return (0.7 * tone(t) * flutter + 0.5 * wind.Next()) * Env(t, 0.01, 8);
    });
    return track;
}

Track GroundStomping()
{
    Track track(0.5);
    auto whistle = Glide(1600, 380, 0.5);
    track.Add(0, 0.5, [&](double t) { return whistle(t) * Gate(t, 0.5, 0.02, 0.1) * (0.6 + 0.4 * t / 0.5); });
    return track;
}

Track Thud(double length, double f0, double f1, double noiseLevel, uint32_t seed)
{
    Track track(length);
    auto body = Glide(f0, f1, length);
    Noise dust(seed, 600);
    // The decay scales with the length, so a thud has died to about exp(-10) by its end: 25 per
    // second for 0.4 s, about 67 for 0.15 s.
    track.Add(0, length, [&](double t) { return (body(t) + noiseLevel * dust.Next() * 4) * Env(t, 0.002, 10 / length); });
    return track;
}

Track Hover()
{
    const double length = 2.3;
    Track track(length);
    Noise air(5, 2200, 300);
    track.Add(0, length, [&](double t) {
        // The air pulses and the hum's pitch wavers at the same 17 Hz, which ties the two
        // together.
        const double beat = 0.5 + 0.5 * std::sin(kTwoPi * 17 * t);
        const double hum = 0.25 * std::sin(kTwoPi * 230 * t + 0.4 * std::sin(kTwoPi * 17 * t));
        return (air.Next() * 2.2 * beat + hum) * Gate(t, length, 0.08, 0.6);
    });
    return track;
}

Track ShoeSwitch()
{
    Track track(0.2);
    Noise swish(9, 6000, 1200);
    track.Add(0, 0.12, [&](double t) { return swish.Next() * 2 * std::sin(M_PI * t / 0.12); });
    auto pop = Glide(700, 1400, 0.06);
    track.Add(0.1, 0.1, [&](double t) { return 0.8 * pop(t) * Env(t, 0.002, 40); });
    return track;
}

Track Slide()
{
    const double length = 3.6;
    Track track(length);
    Noise hiss(13, 7000, 2500);
    Rng wobble(14);
    double level = 1;
    track.Add(0, length, [&](double t) {
        // About every tenth of a second (2205 / 22050) a new level is drawn; it lives outside the
        // voice so that it holds until the next draw.
        if (static_cast<int>(t * kRate) % 2205 == 0)
            level = 0.8 + 0.2 * wobble.Next();
        return hiss.Next() * level * Gate(t, length, 0.05, 1.6) * (1 - 0.35 * t / length);
    });
    return track;
}

Track WallHang()
{
    const double length = 2.6;
    Track track(length);
    Noise scrape(17, 1400, 250);
    Rng grit(18);
    double level = 1;
    track.Add(0, length, [&](double t) {
        // 660 / 22050 is about 0.03 s, so the level changes some 33 times a second, far more often
        // than in Slide.
        if (static_cast<int>(t * kRate) % 660 == 0)
            level = 0.4 + 0.6 * grit.Next();
        const double creak = 0.15 * std::sin(kTwoPi * (140 + 20 * std::sin(kTwoPi * 1.3 * t)) * t);
        return (scrape.Next() * 3 * level + creak) * Gate(t, length, 0.03, 1.8);
    });
    return track;
}

Track Portal()
{
    const double length = 3.0;
    Track track(length);
    auto sweep = Glide(220, 880, length);
    track.Add(0, length, [&](double t) {
        // The phase (2 + 4t) * t has the rate 2 + 8t, so the swirl speeds up from 2 Hz to 26 Hz
        // over the 3 s.
        const double swirl = 0.5 + 0.5 * std::sin(kTwoPi * (2 + 4 * t) * t);
        return 0.5 * sweep(t) * swirl * Gate(t, length, 0.2, 0.8);
    });
    const double notes[] = {523.3, 659.3, 784.0, 1046.5, 1318.5, 1568.0, 2093.0};
    // Notes start every 0.3 s from 0.1 s; the seventh starts at 1.9 s and ends at 2.9 s, inside
    // the track.
    for (int i = 0; i < 7; ++i)
        track.Add(0.3 * i + 0.1, 1.0, [&, i](double t) { return 0.35 * Bell(t, notes[i], 5); });
    return track;
}

Track GetStar()
{
    Track track(0.32);
    track.Add(0, 0.32, [](double t) { return Bell(t, 1318.5, 14); });
    track.Add(0.08, 0.24, [](double t) { return Bell(t, 1975.5, 12); });
    return track;
}

Track CrateDestroy()
{
    Track track(0.4);
    Noise crack(21, 2500, 300);
    track.Add(0, 0.4, [&](double t) { return crack.Next() * 3 * Env(t, 0.001, 18); });
    for (const double f : {170.0, 235.0, 320.0})
        track.Add(0, 0.4, [f](double t) { return 0.4 * std::sin(kTwoPi * f * t) * Env(t, 0.001, 16); });
    Noise splinter(22, 5000, 1500);
    // The three bursts share one Noise, whose state runs on between them, so they do not repeat
    // the same grain.
    for (const double at : {0.05, 0.11, 0.19})
        track.Add(at, 0.05, [&](double t) { return splinter.Next() * 2 * Env(t, 0.001, 60); });
    return track;
}

Track Spikes()
{
    Track track(0.3);
    Noise stab(25, 8000, 1000);
    track.Add(0, 0.05, [&](double t) { return stab.Next() * 3 * Env(t, 0.001, 60); });
    auto ring = Glide(1400, 300, 0.28);
    track.Add(0.01, 0.29, [&](double t) { return 0.6 * ring(t) * Env(t, 0.003, 12); });
    return track;
}

Track Spring()
{
    Track track(0.3);
    double phase = 0;
    track.Add(0, 0.3, [&](double t) {
        const double f = 260 + 180 * std::sin(kTwoPi * 16 * t) * std::exp(-t * 7) + 200 * t;
        // The pitch wobbles and rises at once, so the phase is summed sample by sample; sin(2 pi f
        // t) with a changing f would distort the pitch. The sum must live outside the voice to
        // carry over between calls.
        phase += f / kRate;
        return std::sin(kTwoPi * phase) * Env(t, 0.003, 8);
    });
    return track;
}

Track TempPlatform()
{
    const double length = 1.0;
    Track track(length);
    Noise rumble(29, 220);
    track.Add(0, length, [&](double t) { return rumble.Next() * 6 * Gate(t, length, 0.05, 0.5); });
    Noise grit(30, 3000, 500);
    Rng when(31);
    for (int i = 0; i < 14; ++i)
        track.Add(when.Range(0, 0.85), 0.04, [&](double t) { return grit.Next() * 1.5 * Env(t, 0.001, 90); });
    return track;
}

Track Click(double pitch)
{
    Track track(0.1);
    Noise snap(33, 6000, 2000);
    track.Add(0, 0.015, [&](double t) { return snap.Next() * 2 * Env(t, 0.0005, 300); });
    // The tone ends at 0.094 s, just inside the 0.1 s track; `pitch` is what tells SwitchOn (1500)
    // from SwitchOff (900).
    track.Add(0.004, 0.09, [pitch](double t) { return 0.7 * std::sin(kTwoPi * pitch * t) * Env(t, 0.001, 45); });
    return track;
}

Track Cranking()
{
    const double length = 1.2;
    Track track(length);
    Noise tick(37, 5000, 1500);
    for (int i = 0; i < 16; ++i)
    {
        // Ticks come 1/14 s apart; the sixteenth starts at about 1.07 s and is over by 1.12 s.
        const double at = i / 14.0;
        if (at >= length - 0.05)
            break;
        track.Add(at, 0.05, [&](double t) { return (tick.Next() * 1.5 + 0.5 * std::sin(kTwoPi * 620 * t)) * Env(t, 0.001, 90); });
    }
    return track;
}

Track Shimmer(bool rising)
{
    const double length = 0.5;
    Track track(length);
    auto sweep = rising ? Glide(400, 1700, length) : Glide(1700, 400, length);
    Noise sparkle(41, 9000, 4000);
    track.Add(0, length, [&](double t) {
        const double trem = 0.6 + 0.4 * std::sin(kTwoPi * 24 * t);
        // Rising swells over half the sound and ends quickly; falling starts almost at once and
        // fades for 0.3 s.
        return (0.6 * sweep(t) * trem + 0.3 * sparkle.Next()) * Gate(t, length, rising ? 0.25 : 0.02, rising ? 0.1 : 0.3);
    });
    return track;
}

Track TutorialCloud()
{
    const double length = 0.5;
    Track track(length);
    track.Add(0, length, [&](double t) {
        double s = 0;
        for (const double f : {392.0, 493.9, 587.3})
            s += std::sin(kTwoPi * f * t + std::sin(kTwoPi * 3 * t) * 0.2);
        return s * Gate(t, length, 0.15, 0.25);
    });
    return track;
}

Track CheckPoint()
{
    Track track(0.5);
    track.Add(0, 0.5, [](double t) { return Bell(t, 1046.5, 7); });
    track.Add(0.12, 0.38, [](double t) { return Bell(t, 1568.0, 7); });
    Noise flutter(45, 3000, 600);
    track.Add(0, 0.35, [&](double t) { return 0.3 * flutter.Next() * (0.5 + 0.5 * std::sin(kTwoPi * 22 * t)) * Env(t, 0.02, 8); });
    return track;
}

Track Respawn()
{
    Track track(0.6);
    const double notes[] = {523.3, 659.3, 784.0, 1046.5};
    // Each note rings to the end of the track: the fourth starts at 0.24 s and lasts 0.36 s.
    for (int i = 0; i < 4; ++i)
        track.Add(0.08 * i, 0.6 - 0.08 * i, [&, i](double t) { return Bell(t, notes[i], 9); });
    return track;
}

const std::map<std::string, Track (*)()>& Recipes()
{
    // Keys must match the manifest's sound names: Generate returns false for a name without a
    // recipe, and a recipe that no name asks for is not rendered. The map is built once, which the
    // language makes thread-safe for local statics, and is const, so parallel calls can share it.
    static const std::map<std::string, Track (*)()> recipes = {
        {"Jump", Jump},
        {"AirJump", AirJump},
        {"GroundStomping", GroundStomping},
        {"GroundStomp", [] { return Thud(0.4, 95, 38, 0.5, 1); }},
        {"Hover", Hover},
        {"Landing", [] { return Thud(0.15, 140, 70, 0.4, 2); }},
        {"ShoeSwitch", ShoeSwitch},
        {"Slide", Slide},
        {"WallHang", WallHang},
        {"Portal", Portal},
        {"GetStar", GetStar},
        {"CrateDestroy", CrateDestroy},
        {"Spikes", Spikes},
        {"Spring", Spring},
        {"TempPlatform", TempPlatform},
        {"SwitchOn", [] { return Click(1500); }},
        {"SwitchOff", [] { return Click(900); }},
        {"Cranking2", Cranking},
        {"TeleportFadeIn", [] { return Shimmer(true); }},
        {"TeleportFadeOut", [] { return Shimmer(false); }},
        {"TutorialCloud", TutorialCloud},
        {"CheckPoint", CheckPoint},
        {"Respawn", Respawn},
    };
    return recipes;
}

// ---- Encoding -------------------------------------------------------------------------------

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    // Header and body point into libogg's own buffers, which later calls on the stream may reuse,
    // so they are copied at once.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Samples go to libvorbis in chunks, its packets go to libogg, and finished pages are appended to
// `out`, which the caller passes in empty.
bool EncodeVorbis(const std::vector<float>& samples, uint32_t serial, std::vector<uint8_t>& out)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.4f) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number keeps the file identical from one build to the next.
    ogg_stream_init(&stream, static_cast<int>(serial));
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing closes the page after the three headers; Vorbis in Ogg requires audio to start on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    constexpr size_t kChunk = 1024;
    size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        // 5512 samples make five chunks of 1024, one of 392, then a last pass with n == 0.
        const size_t n = std::min(kChunk, samples.size() - done);
        if (n == 0)
        {
            // Zero tells libvorbis that the input has ended, so it releases what it still holds
            // and marks the last packet as end of stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + done, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // A chunk may yield no block or several, so blocks, packets and pages are each drained
        // before more samples are fed.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        if (n == 0)
            ended = true;
    }
    // pageout holds back partly filled pages, so whatever is left is flushed here.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);
    // The block and the dsp state refer to `info`, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return !out.empty();
}

bool Generate(const Output& output)
{
    const std::vector<std::string>& names = Sounds();
    return ParallelFor(names.size(), [&](size_t i) {
        const auto recipe = Recipes().find(names[i]);
        if (recipe == Recipes().end())
            return false;
        Track track = recipe->second();
        track.Finish(0.8);
        std::vector<uint8_t> bytes;
        // The serial follows the sound's place in the manifest, so inserting a name shifts the
        // serials, and with them the bytes, of the sounds after it.
        return EncodeVorbis(track.Samples(), static_cast<uint32_t>(1000 + i), bytes) &&
               output.Write("Sounds\\" + names[i] + ".ogg", bytes);
    });
}

} // namespace
} // namespace Resgen

LUD_RESGEN_FAMILY("Sounds", Resgen::Generate);
