#pragma once
// What the frame-step benchmarks share: a game class that times each part of the engine's own step
// as the step announces it (Ludora::Game::StepPhase), summed over the steps it times.

#include <array>
#include <chrono>
#include <cstddef>

#include "engine/Ludora_Game.h"

namespace Bench {

using StepPhase = Ludora::Game::StepPhase;

// Milliseconds spent in each part of the step, summed over the steps timed.
class StepPhaseTimes {
public:
    // Closes the part running, if any, and opens `phase`; End closes the step.
    void Mark(StepPhase phase) {
        const Clock::time_point now = Clock::now();
        if (m_open) m_ms[Index(m_running)] += std::chrono::duration<double, std::milli>(now - m_since).count();
        m_open = phase != StepPhase::End;
        if (!m_open) ++m_steps;
        m_running = phase;
        m_since = now;
    }
    double Ms(StepPhase phase) const { return m_ms[Index(phase)]; }
    // The steps timed to their end.
    int Steps() const { return m_steps; }

private:
    using Clock = std::chrono::steady_clock;
    static std::size_t Index(StepPhase phase) { return static_cast<std::size_t>(phase); }

    std::array<double, static_cast<std::size_t>(StepPhase::End) + 1> m_ms{};
    int m_steps = 0;
    bool m_open = false;
    StepPhase m_running = StepPhase::End;
    Clock::time_point m_since;
};

// Game (Ludora::Game or a class derived from it) with its steps timed part by part while `timing`
// is on. A step that switches levels is left out: its time is the level's build.
template <class Game>
class PhaseTimedGame : public Game {
public:
    using Game::Game;
    bool timing = false;
    StepPhaseTimes times;

protected:
    void Step(float dt) override {
        m_timedStep = timing && !this->IsSwitchRequested();
        Game::Step(dt);
    }
    void OnStepPhase(StepPhase phase) override {
        if (m_timedStep) times.Mark(phase);
    }
    // The step running is being timed.
    bool IsTimedStep() const { return m_timedStep; }

private:
    bool m_timedStep = false;
};

}  // namespace Bench
