// Milliseconds per game frame (the reported real time per iteration) with 20 particle systems of 500 live particles each: every frame the
// layer ticks each system (spawn, age, move, draw records) and the viewport submits its node through
// the scene graph and render queue. "Recording" draws into the recording renderer (the engine's
// own cost); "OpenGL" also rasterises on Mesa and needs a display:
//   ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" bench_particles
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Viewport.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace {

constexpr int kSystems = 20;
constexpr uint32_t kParticles = 500;

// A soft white dot, written once per run into a folder of the run's own, which goes at the exit.
std::string DotTexture() {
    static std::string path;
    if (!path.empty()) return path;
    static const CoreTesting::TemporaryFolder folder("bench_particles");
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float dx = (x + 0.5f - 16.0f) / 16.0f, dy = (y + 0.5f - 16.0f) / 16.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &rgba[(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = d < 1.0f ? static_cast<uint8_t>(255 * (1.0f - d)) : 0;
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_RGBA32);
    path = folder.File("dot.png");
    if (surface) {
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
    }
    return path;
}

Ludora::Level* BuildLevel(unsigned) {
    Ludora::Level* level = Ludora::Testing::MakeBasicLevel("particles", 1);
    Ludora::Layer* layer = level->GetLayer(0);
    const std::string texture = DotTexture();
    for (int i = 0; i < kSystems; ++i) {
        auto* system = LUD_NEW Ludora::ParticleSystem(texture, kParticles, 200.0f, Math::Vector2D(0.0f, -60.0f));
        system->SetParticleSpeed(40.0f, 120.0f);
        system->SetParticleLifeTime(0.9f, 1.0f);  // about 500 alive at 500 per second
        system->SetParticleStartingColor(Math::Color(1, 0.8f, 0.2f, 1), Math::Color(1, 0.4f, 0.1f, 1));
        system->SetParticleEndingColor(Math::Color(0.3f, 0.1f, 0.6f, 0), Math::Color(0.1f, 0.1f, 0.3f, 0));
        system->SetParticleEndingScale(Math::Vector2D(0.2f, 0.2f), Math::Vector2D(0.4f, 0.4f));
        system->SetPosition(Math::Point2D(-500.0f + 250.0f * static_cast<float>(i % 5),
                                          -240.0f + 160.0f * static_cast<float>(i / 5)));
        layer->AddGameObject(system);
    }
    return level;
}

void RunFrames(benchmark::State& state, bool realRenderer) {
    if (realRenderer && !SDL_getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
    factory->AddLevel("particles", &BuildLevel);
    Ludora::Testing::HarnessOptions options;
    options.realRenderer = realRenderer;
    Ludora::Testing::GameHarness harness(factory, options);
    harness.Step(2);
    // One unit is one pixel at this distance for a 45 degree field of view and 720 rows.
    Ludora::Camera* camera = harness.GetLevel()->GetViewport(0)->GetCamera();
    camera->SetZOrder(869.0f);
    camera->UpdateNodeMatrix();
    harness.Step(120);  // two seconds: every system at its steady particle count
    Renderer::RecordingRenderer* recorder = harness.GetRecordingRenderer();
    for (auto _ : state) {
        harness.Step();
        if (recorder) recorder->ClearCalls();
    }
}

// The simulation alone: the same 20 systems ticked outside any game, no drawing.
void BM_ParticleTickOnly(benchmark::State& state) {
    std::vector<Core::SmartPointer<Ludora::ParticleSystem>> systems;
    for (int i = 0; i < kSystems; ++i) {
        systems.emplace_back(LUD_NEW Ludora::ParticleSystem("dot.png", kParticles, 200.0f, Math::Vector2D(0.0f, -60.0f)));
        systems.back()->SetParticleSpeed(40.0f, 120.0f);
        systems.back()->SetParticleLifeTime(0.9f, 1.0f);
        systems.back()->WarmUp(2.0f);
    }
    for (auto _ : state) {
        for (auto& system : systems) system->Tick(1.0f / 60.0f);
    }
}

void BM_ParticleFrame_Recording(benchmark::State& state) { RunFrames(state, false); }
void BM_ParticleFrame_OpenGL(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_ParticleTickOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_ParticleFrame_Recording)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ParticleFrame_OpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
