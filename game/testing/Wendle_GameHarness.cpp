#include "game/testing/Wendle_GameHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "core/testing/Core_TemporaryFolder.h"

namespace WendleTesting {

namespace {

// The variables the documents-folder lookup reads.
constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME"};

}  // namespace

// A home folder of the harness's own, with an empty Documents folder and no desktop configuration,
// for as long as the harness lives; the previous environment comes back afterwards. One at a time:
// a second made before the first goes would take the first's folder for the user's, and the
// first's end would hand the second's game the user's own HOME to write its progress into.
struct GameHarness::Environment {
    Environment() : home(CoreTesting::MakeTemporaryFolder("wendle-test").string()) {
        if (s_live++ > 0) {
            std::fputs("WendleTesting::GameHarness: a harness made while another lives; end the first "
                       "(reset it, or make the next with Remake) before making the next\n",
                       stderr);
            std::abort();
        }
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            const char* value = std::getenv(kVariables[i]);
            saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        std::filesystem::create_directory(home + "/Documents");
    }
    ~Environment() {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved[i]) setenv(kVariables[i], saved[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        --s_live;
    }

    static inline int s_live = 0;
    std::string home;
    std::optional<std::string> saved[std::size(kVariables)];
};

GameHarness::GameHarness(const HarnessOptions& options) : m_environment(std::make_unique<Environment>()) {
    m_documents = m_environment->home + "/Documents";
    if (options.progressFile) std::ofstream(GetProgressPath(), std::ios::binary) << *options.progressFile;
    m_factory = options.levels.empty() ? LUD_NEW MyLevelFactory() : LUD_NEW MyLevelFactory(options.levels);

    Ludora::Testing::HarnessOptions engineOptions;
    engineOptions.realRenderer = options.realRenderer;
    engineOptions.uploadTextures = options.uploadTextures;
    engineOptions.startingLevel = options.startingLevel;
    engineOptions.dt = options.dt;
    MyLevelFactory* factory = m_factory.Get();
    const auto makeGame = options.makeGame;
    // The engine's harness runs whatever game it is handed; its own test factory stays unused.
    m_engine = std::make_unique<Ludora::Testing::GameHarness>(
        LUD_NEW Ludora::Testing::TestLevelFactory(), engineOptions,
        [factory, makeGame](Ludora::LevelFactory*, const Engine::ApplicationParameters& parameters,
                            unsigned startingLevel) -> Ludora::Game* {
            if (makeGame) return makeGame(factory, parameters, startingLevel);
            return LUD_NEW Wendle(factory, parameters, startingLevel);
        });
    GetGame().SetDrawingEnabled(options.drawing);
}

GameHarness::~GameHarness() {
    m_engine.reset();
    m_factory = nullptr;
    m_environment.reset();
}

void GameHarness::Step(int frames) {
    m_engine->Step(frames);
}

bool GameHarness::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (condition()) return true;
    }
    return false;
}

void GameHarness::Tap(int32_t key) {
    Press(key);
    Step();
    Release(key);
    Step();
}

void GameHarness::Shutdown() {
    GetGame().Shutdown();
}

std::optional<std::string> GameHarness::ReadProgressFile() const {
    std::ifstream file(GetProgressPath(), std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void Remake(std::unique_ptr<GameHarness>& harness, const HarnessOptions& options) {
    harness.reset();
    harness = std::make_unique<GameHarness>(options);
}

}  // namespace WendleTesting
