/*
 * Computes each logo's opacity from the elapsed time alone, so the fades do not depend on the
 * frame rate. OnStart resets the clock, and Update advances it, applies OpacitiesAt and names the
 * next level once, when time runs out or a key skips.
 */
#include "game/levels/logic/Wendle_Intro.h"

#include "core/Core_ClassRegistry.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/logic/Wendle_LevelCommon.h"

LUD_REGISTER_CLASS(Intro, "Intro");

namespace {

// Rises from 0 to 1 over [riseStart, riseEnd], holds, falls back to 0 over [fallStart, fallEnd].
struct Envelope {
    float riseStart;
    float riseEnd;
    float fallStart;
    float fallEnd;

    // A rise of zero length is never divided by: with both ends at 0, t = 0 fails both rise tests
    // and gives 1.
    float At(float t) const {
        if (t < riseStart) return 0.0f;
        if (t < riseEnd) return (t - riseStart) / (riseEnd - riseStart);
        if (t <= fallStart) return 1.0f;
        if (t < fallEnd) return 1.0f - (t - fallStart) / (fallEnd - fallStart);
        return 0.0f;
    }
};

constexpr float H = Intro::kHold;
constexpr float F = Intro::kFade;
// With a hold of 1.5 and a fade of 0.5, the fades run from 1.5 to 2, 3.5 to 4 and 5.5 to 6.
// Neighbours share a fade, so at t = 1.75 the first two both stand at 0.5.
constexpr Envelope kEnvelopes[3] = {
    {0.0f, 0.0f, H, H + F},                          // Corvath: shown from the start
    {H, H + F, 2.0f * H + F, 2.0f * H + 2.0f * F},   // Ludora
    {2.0f * H + F, 2.0f * H + 2.0f * F, 3.0f * H + 2.0f * F, 3.0f * H + 3.0f * F},  // Moraine
};
constexpr const char* kLogoNames[3] = {"Corvath", "Ludora", "Moraine"};

}  // namespace

std::array<float, 3> Intro::OpacitiesAt(float t) {
    return {kEnvelopes[0].At(t), kEnvelopes[1].At(t), kEnvelopes[2].At(t)};
}

void Intro::OnStart() {
    for (size_t i = 0; i < m_logos.size(); ++i)
        m_logos[i] = FindOrReport<Ludora::Sprite>(kLogoNames[i], Core::String("Error Intro ") + kLogoNames[i]);
    m_blackScreen = FindOrReport<Ludora::Sprite>("BlackScreen", "Error Intro BlackScreen");
    if (m_blackScreen) m_blackScreen->SetOpacity(0.0f);
    m_time = 0.0f;
    m_done = false;
}

void Intro::Update(float dt) {
    m_time += dt;
    const std::array<float, 3> opacities = OpacitiesAt(m_time);
    for (size_t i = 0; i < m_logos.size(); ++i)
        if (m_logos[i]) m_logos[i]->SetOpacity(opacities[i]);
    const bool skipped =
        IsTriggered(Input::Key_Return) || IsTriggered(Input::Key_Space) || IsTriggered(Input::Key_Escape);
    if (m_done || !(m_time >= kLength || skipped)) return;
    m_done = true;
    if (Wendle* game = GetWendle()) game->nextLevel = "ChooseJump";
}
