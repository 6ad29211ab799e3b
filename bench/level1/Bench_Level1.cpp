// A level's frame step while the player runs the level's route: milliseconds per frame against the
// game's 20 ms frame, split into update (input, the game's machine, the level and its objects, the
// pre-physics hooks), physics (the step and the contact pass), collision, drawing (node matrices,
// the scene graph, the viewports and the heads-up display) and the buffer swap that ends the frame
// (where llvmpipe finishes rasterizing what the drawing queued), through the recording renderer and
// through OpenGL (llvmpipe under Xvfb); and the time of the level switch that builds the level.
//
//   bench_level1 [frames] [level]     (default 1500 frames of the route per renderer; level 1 to 7)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "bench/common/Bench_StepPhases.h"
#include "engine/Ludora_Level.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_GameHarness.h"
#include "game/testing/Wendle_Level1Route.h"
#include "game/testing/Wendle_Level2Route.h"
#include "game/testing/Wendle_Level3Route.h"
#include "game/testing/Wendle_Level4Route.h"
#include "game/testing/Wendle_Level5Route.h"
#include "game/testing/Wendle_Level6Route.h"
#include "game/testing/Wendle_Level7Route.h"
#include "game/testing/Wendle_Route.h"
#include "render/Renderer_RecordingRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The game with its frame step timed part by part (the engine's own step, in its own order), and the
// buffer swap that ends each timed frame. Frames that switch levels are not split: the switch is timed
// as the level's build.
class TimedGame : public Bench::PhaseTimedGame<Wendle> {
public:
    using PhaseTimedGame::PhaseTimedGame;
    double swapMs = 0.0;
    double switchMs = 0.0;

    void EndFrame() override {
        const auto start = Clock::now();
        Wendle::EndFrame();
        if (m_swapTimed) swapMs += Ms(start, Clock::now());
        m_swapTimed = false;
    }

protected:
    void Step(float dt) override {
        const bool switching = IsSwitchRequested();
        const auto start = Clock::now();
        PhaseTimedGame::Step(dt);
        if (switching) switchMs = Ms(start, Clock::now());
        m_swapTimed = IsTimedStep();
        // The recording renderer keeps every call; it must not grow over the run.
        if (auto* recording = dynamic_cast<Renderer::RecordingRenderer*>(GetRenderer()); recording && m_swapTimed)
            recording->ClearCalls();
    }

private:
    bool m_swapTimed = false;  // this frame's step was timed: its swap is too
};

// The levels the benchmark runs, with the route the player follows in each.
struct BenchLevel {
    int32_t number;
    const char* name;
    unsigned factoryIndex;
    std::span<const WendleTesting::RouteMove> (*route)();
};
constexpr BenchLevel kLevels[] = {
    {1, "Level1", 3, &WendleTesting::Level1Route}, {2, "Level2", 4, &WendleTesting::Level2Route},
    {3, "Level3", 5, &WendleTesting::Level3Route}, {4, "Level4", 6, &WendleTesting::Level4Route},
    {5, "Level5", 7, &WendleTesting::Level5Route}, {6, "Level6", 8, &WendleTesting::Level6Route},
    {7, "Level7", 9, &WendleTesting::Level7Route},
};

bool RunOnce(const BenchLevel& bench, bool realRenderer, int frames) {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    options.drawing = true;
    options.realRenderer = realRenderer;
    options.makeGame = [](MyLevelFactory* factory, const Engine::ApplicationParameters& parameters,
                          unsigned startingLevel) -> Wendle* {
        return LUD_NEW TimedGame(factory, parameters, startingLevel);
    };
    WendleTesting::GameHarness harness(options);
    auto& game = static_cast<TimedGame&>(harness.GetGame());
    harness.Step();
    game.currentLevel = bench.number;
    game.nextLevel = bench.name;
    if (!harness.StepUntil([&] { return harness.GetLevelIndex() == bench.factoryIndex; }, 200)) return false;
    const double buildMs = game.switchMs;
    harness.Step();
    harness.Tap(Input::Key_Return);
    harness.StepUntil([&] {
        auto* level = dynamic_cast<LevelCommon*>(harness.GetLevel());
        return level && level->GetStateName() == "LEVELUDPATE";
    }, 60);
    game.timing = true;
    WendleTesting::RouteDriver driver(harness, bench.route());
    driver.SetFrameLimit(frames);
    const double cpuStart = ProcessCpuMs();
    driver.Run();
    const double cpuMs = ProcessCpuMs() - cpuStart;
    game.timing = false;
    using Bench::StepPhase;
    const Bench::StepPhaseTimes& t = game.times;
    const int timed = t.Steps();
    const double n = std::max(1, timed);
    const double update = t.Ms(StepPhase::Update) / n;
    const double physics = (t.Ms(StepPhase::Physics) + t.Ms(StepPhase::AfterCollision)) / n;
    const double collision = t.Ms(StepPhase::Collision) / n;
    const double drawing = (t.Ms(StepPhase::Scene) + t.Ms(StepPhase::Drawing)) / n;
    const double swap = game.swapMs / n;
    const double total = update + physics + collision + drawing + swap;
    std::printf("%-18s frames %5d  update %6.3f  physics %6.3f  collision %6.3f  drawing %7.3f  swap %7.3f"
                "  total %7.3f ms  (%.0f%% of the 20 ms frame)\n",
                realRenderer ? "OpenGL" : "recording renderer", timed, update, physics, collision, drawing, swap,
                total, total / 20.0 * 100.0);
    std::printf("%-18s processor time of the whole process (the rasteriser's threads with it): %.1f ms a frame\n", "",
                cpuMs / n);
    std::printf("%-18s %s's switch (teardown, build, start hook): %.1f ms\n", "", bench.name, buildMs);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1500;
    const int32_t number = argc > 2 ? std::atoi(argv[2]) : 1;
    const BenchLevel* bench = nullptr;
    for (const BenchLevel& level : kLevels)
        if (level.number == number) bench = &level;
    if (!bench) {
        std::fprintf(stderr, "no level %d (1 to 7)\n", number);
        return 2;
    }
    std::printf("%s\n", bench->name);
    if (!RunOnce(*bench, false, frames)) return 1;
    if (!std::getenv("DISPLAY")) {
        std::printf("OpenGL: no display, skipped\n");
        return 0;
    }
    return RunOnce(*bench, true, frames) ? 0 : 1;
}
