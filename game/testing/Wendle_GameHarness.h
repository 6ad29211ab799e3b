#pragma once
// The harness every game test runs the real game through: the game's own class and level factory
// (the game's levels, or levels a test hands in), the resources of the build, a fixed step per frame
// without the frame lock, a scripted keyboard and mouse, and a documents folder of its own (a fresh
// temporary folder, removed afterwards) where the progress file is read and written. Frames run
// without drawing unless a test asks for it. Needs a display (Xvfb in tests).
//
//   GameHarness harness;                        // the game as it starts, 1/60 s steps
//   harness.Step();                             // frame 1 builds the intro
//   harness.StepUntil([&] { return harness.GetLevelIndex() == 1; }, 600);
//   harness.Tap(Input::Key_Up);
//   EXPECT_EQ(harness.GetGame().jumpKey, 0);
//   harness.Shutdown();                         // the orderly exit: the progress file is written
//   EXPECT_EQ(harness.ReadProgressFile(), ...);

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/testing/Ludora_GameHarness.h"
#include "game/Wendle_FindObject.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/Wendle_LevelContent.h"
#include "game/levels/Wendle_MyLevelFactory.h"

namespace WendleTesting {

struct HarnessOptions {
    float dt = 1.0f / 60.0f;
    // Draw every frame (slower); off, frames still run every pass but the drawing.
    bool drawing = false;
    // The OpenGL renderer instead of the recording one (for pictures of the screen).
    bool realRenderer = false;
    // Textures uploaded to GL behind the recording renderer; off (the default), they read only their
    // sizes: no game check looks at pixels there, and levels start several times faster.
    bool uploadTextures = false;
    unsigned startingLevel = 0;
    // Levels of the test's own; empty: the game's.
    std::span<const LevelPlan> levels;
    // The progress file found at start; none: no file.
    std::optional<std::string> progressFile;
    // Makes the game (a Wendle or a class of the test's own derived from it); none: a plain Wendle.
    std::function<Wendle*(MyLevelFactory* factory, const Engine::ApplicationParameters& parameters,
                          unsigned startingLevel)>
        makeGame;
};

class GameHarness {
public:
    explicit GameHarness(const HarnessOptions& options = HarnessOptions());
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Wendle& GetGame() const { return m_engine->GetGameAs<Wendle>(); }
    MyLevelFactory& GetFactory() const { return *m_factory; }
    Ludora::Level* GetLevel() const { return m_engine->GetLevel(); }
    unsigned GetLevelIndex() const { return GetGame().GetCurrentLevelIndex(); }
    const Core::String& GetTitle() const { return m_engine->GetTitle(); }
    Ludora::Testing::GameHarness& GetEngineHarness() const { return *m_engine; }

    void Step(int frames = 1);
    // Steps until the condition holds (checked after each frame); false when it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);
    int GetFrameCount() const { return m_engine->GetFrameCount(); }

    void Press(int32_t key) { m_engine->PressKey(key); }
    void Release(int32_t key) { m_engine->ReleaseKey(key); }
    void ReleaseAll() { m_engine->GetKeyboard().ReleaseAll(); }
    // Down for one frame, then up for one frame.
    void Tap(int32_t key);

    template <class T>
    T* Find(const char* name) const {
        return FindObject<T>(name);
    }

    // The orderly exit of the game (its end hook writes the progress file); the harness stays usable
    // for reading what the game left.
    void Shutdown();

    const std::string& GetDocumentsFolder() const { return m_documents; }
    std::string GetProgressPath() const { return m_documents + "/Vyx_save.txt"; }
    // The progress file's bytes; none when there is no file.
    std::optional<std::string> ReadProgressFile() const;

private:
    struct Environment;
    std::unique_ptr<Environment> m_environment;
    std::string m_documents;
    Core::SmartPointer<MyLevelFactory> m_factory;
    std::unique_ptr<Ludora::Testing::GameHarness> m_engine;
};

// Ends the harness `harness` holds, if any, then makes the next in its place: one harness at a time,
// as a test that starts the game more than once needs.
void Remake(std::unique_ptr<GameHarness>& harness, const HarnessOptions& options = HarnessOptions());

}  // namespace WendleTesting
