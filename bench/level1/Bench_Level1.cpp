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

#include "collision/Collision_Engine.h"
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
#include "gui/Gui_HUD.h"
#include "physics/Physics_Engine.h"
#include "platform/Input_Keyboard.h"
#include "platform/Input_Mouse.h"
#include "render/Renderer_RecordingRenderer.h"
#include "scene/Engine_SceneGraph.h"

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

struct Split {
    double update = 0.0, physics = 0.0, collision = 0.0, drawing = 0.0, swap = 0.0;
    int frames = 0;
};

// The game with its frame step taken apart into timed phases, in the engine's own order. Frames that
// switch levels run the engine's step whole (and the switch is timed as the level's build). The network
// manager, which this game never starts, is left out.
class TimedGame : public Wendle {
public:
    using Wendle::Wendle;
    bool timing = false;
    Split split;
    double switchMs = 0.0;

    void EndFrame() override {
        const bool timed = timing && m_timedStep;
        const auto start = Clock::now();
        Wendle::EndFrame();
        if (timed) split.swap += Ms(start, Clock::now());
        m_timedStep = false;
    }

protected:
    void Step(float dt) override {
        if (!timing || IsSwitchRequested()) {
            const bool switching = IsSwitchRequested();
            const auto start = Clock::now();
            Wendle::Step(dt);
            if (switching) switchMs = Ms(start, Clock::now());
            return;
        }
        const auto t0 = Clock::now();
        if (Input::Mouse* mouse = GetMouse()) mouse->Update();
        if (Input::Keyboard* keyboard = GetKeyboard()) keyboard->Update();
        if (GUI::HUD* hud = GetHUD()) hud->Update(dt);
        OnUpdate(dt);
        const Ludora::LevelPtr level(GetCurrentLevel());
        if (level) {
            level->UpdateLevel(dt);
            level->RunPrePhysicsHook1(dt);
            level->RunPrePhysicsHook2(dt);
        }
        const auto t1 = Clock::now();
        GetPhysicsEngine()->Update(dt);
        const auto t2 = Clock::now();
        GetCollisionEngine()->Update(dt);
        const auto t3 = Clock::now();
        OnPostCollision(dt);
        GetPhysicsEngine()->PostCollisionUpdate(dt);
        const auto t4 = Clock::now();
        if (level) level->UpdateNodeMatrices();
        GetSceneGraph()->UpdateScene(dt);
        if (level && level->GetClearBackBuffer()) GetSceneGraph()->ClearScreen(level->GetClearColor());
        if (level) level->RenderViewports(dt);
        if (GUI::HUD* hud = GetHUD()) hud->Render();
        const auto t5 = Clock::now();
        // The recording renderer keeps every call; it must not grow over the run.
        if (auto* recording = dynamic_cast<Renderer::RecordingRenderer*>(GetRenderer())) recording->ClearCalls();
        split.update += Ms(t0, t1);
        split.physics += Ms(t1, t2) + Ms(t3, t4);
        split.collision += Ms(t2, t3);
        split.drawing += Ms(t4, t5);
        ++split.frames;
        m_timedStep = true;
    }

private:
    bool m_timedStep = false;  // this frame's step was timed: its swap is too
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
    const Split& s = game.split;
    const double n = std::max(1, s.frames);
    const double total = (s.update + s.physics + s.collision + s.drawing + s.swap) / n;
    std::printf("%-18s frames %5d  update %6.3f  physics %6.3f  collision %6.3f  drawing %7.3f  swap %7.3f"
                "  total %7.3f ms  (%.0f%% of the 20 ms frame)\n",
                realRenderer ? "OpenGL" : "recording renderer", s.frames, s.update / n, s.physics / n,
                s.collision / n, s.drawing / n, s.swap / n, total, total / 20.0 * 100.0);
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
