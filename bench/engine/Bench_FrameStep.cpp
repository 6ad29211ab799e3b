// One frame step of the engine game with 1,000 idle objects spread over three layers: without the
// drawing steps, with them through the recording renderer, and (with a display) through OpenGL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace {

using Ludora::Testing::GameHarness;

constexpr int kObjects = 1000;
constexpr int kLayers = 3;

std::unique_ptr<GameHarness> MakeHarness(bool realRenderer) {
    auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
    factory->AddLevel("bench", [](unsigned) {
        Ludora::Level* level = Ludora::Testing::MakeBasicLevel("bench", kLayers);
        for (int i = 0; i < kObjects; ++i) {
            auto* object = LUD_NEW Ludora::GameObject();
            object->SetPosition(static_cast<float>(i % 40) * 30.0f - 600.0f, static_cast<float>(i / 40) * 25.0f - 300.0f);
            level->GetLayer(i % kLayers)->AddGameObject(object);
        }
        return level;
    });
    Ludora::Testing::HarnessOptions options;
    options.realRenderer = realRenderer;
    auto harness = std::make_unique<GameHarness>(factory, options);
    harness->Step(3);  // builds the level, then the layers take in their objects
    return harness;
}

void Run(benchmark::State& state, bool drawing, bool realRenderer) {
    if (realRenderer && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    std::unique_ptr<GameHarness> harness = MakeHarness(realRenderer);
    harness->GetGame().SetDrawingEnabled(drawing);
    Renderer::RecordingRenderer* recording = harness->GetRecordingRenderer();
    for (auto _ : state) {
        harness->Step();
        // The recording renderer keeps every call; it must not grow over the run.
        if (recording) recording->ClearCalls();
    }
    state.counters["objects"] = static_cast<double>(kObjects);
}

void BM_FrameStepWithoutDrawing(benchmark::State& state) { Run(state, false, false); }
void BM_FrameStepRecordingRenderer(benchmark::State& state) { Run(state, true, false); }
void BM_FrameStepOpenGL(benchmark::State& state) { Run(state, true, true); }

BENCHMARK(BM_FrameStepWithoutDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameStepRecordingRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameStepOpenGL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
