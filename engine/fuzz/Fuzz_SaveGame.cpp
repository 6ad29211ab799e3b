// The save-game reader on arbitrary bytes, loaded into a running harness game: a form it refuses must
// leave the game as it was (its stored form unchanged); one it takes must store again without fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_GameObject.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace {

std::unique_ptr<Ludora::Testing::GameHarness> g_harness;
std::vector<uint8_t> g_startingForm;

std::vector<uint8_t> Store(Ludora::Game& game) {
    return CoreTesting::StoredForm(game);
}

// At the exit the game ends as it started, whatever the last input left it holding, so that the
// leak check's verdict does not depend on how many inputs the run's time let in. Registered once the
// game runs, after the memory pool came up, so the game ends before the pool's own teardown.
void EndTheGame() {
    Ludora::Game& game = g_harness->GetGame();
    if (!game.LoadSavedGame(g_startingForm.data(), static_cast<int32_t>(g_startingForm.size()))) std::abort();
    g_harness.reset();
}

Ludora::Testing::GameHarness& Harness() {
    if (!g_harness) {
        auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
        factory->AddLevel("one", [](unsigned) {
            Ludora::Level* level = Ludora::Testing::MakeBasicLevel("one", 2);
            auto* object = LUD_NEW Ludora::GameObject();
            object->SetPosition(3.0f, 4.0f);
            level->GetLayer(0)->AddGameObject(object);
            return level;
        });
        g_harness = std::make_unique<Ludora::Testing::GameHarness>(factory);
        g_harness->GetGame().SetDrawingEnabled(false);
        g_harness->Step(2);
        g_startingForm = Store(g_harness->GetGame());
        std::atexit(&EndTheGame);
    }
    return *g_harness;
}

}  // namespace

// The game needs a window: without an X display (run it under xvfb-run) there is nothing to load
// into, and the EGL fallback keeps allocations the leak checker reports. It starts before the first
// input, outside the time limit of each one.
namespace {
bool g_hasDisplay = false;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_hasDisplay = std::getenv("DISPLAY") != nullptr;
    if (g_hasDisplay) Harness();
    else std::fputs("fuzz_save_game: no DISPLAY, inputs are not run\n", stderr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!g_hasDisplay || size > (1u << 20)) return 0;
    Ludora::Testing::GameHarness& harness = Harness();
    Ludora::Game& game = harness.GetGame();
    const std::vector<uint8_t> before = Store(game);
    if (!game.LoadSavedGame(data, static_cast<int32_t>(size))) {
        if (Store(game) != before) std::abort();
        return 0;
    }
    // A form that loaded becomes the running game; the next input starts from it.
    Store(game);
    harness.Step();
    return 0;
}
