#pragma once
// The harness that game-level tests run the real engine game through: real collision, physics,
// sound (on whatever device OpenAL gives, the null backend in tests), heads-up display and scene
// graph; the recording renderer or the OpenGL one; levels built in code by a test level factory;
// keyboard and mouse input scripted through the input layer's injectable state; a fixed dt per step
// and no frame lock, so N frames run as fast as the machine allows. It needs a display (Xvfb in
// tests): the game's window is real, and textures upload to GL even behind the recording renderer
// unless the test turns uploads off.
//
//   auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
//   factory->AddLevel("one", [](unsigned) { return Ludora::Testing::MakeBasicLevel("one", 3); });
//   Ludora::Testing::GameHarness harness(factory);
//   harness.Step();                      // frame 1 builds the level and runs no step
//   harness.PressKey(Input::Key_Right);
//   harness.Step(60);                    // one second of steps at 1/60 s
//   EXPECT_EQ(harness.GetTitle(), "...");

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/app/Engine_ApplicationParameters.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_LevelFactory.h"
#include "engine/Ludora_Level.h"
#include "platform/Internal_Keyboard.h"
#include "platform/Internal_Mouse.h"
#include "render/Renderer_RecordingRenderer.h"

namespace Ludora::Testing {

// Levels made by functions, one per index, with counts of what the game asked for.
class TestLevelFactory : public LevelFactory {
public:
    // Builds the level of an index (the factory passes the index it was asked for).
    using Builder = std::function<Level*(unsigned index)>;

    // Appends a level; returns its index.
    unsigned AddLevel(const Core::String& name, Builder builder);
    // A level with the given name and nothing in it.
    unsigned AddEmptyLevel(const Core::String& name);

    unsigned GetLevelCount() override { return static_cast<unsigned>(m_levels.size()); }
    Level* CreateLevel(unsigned index) override;
    void ResetLevelGlobals() override { ++m_resetCount; }
    bool GetLevelIndex(const Core::String& name, unsigned& index) override;

    int GetCreateCount() const { return static_cast<int>(m_created.size()); }
    // The indices asked for, in order.
    const std::vector<unsigned>& GetCreatedIndices() const { return m_created; }
    int GetResetCount() const { return m_resetCount; }

private:
    struct Entry {
        Core::String name;
        Builder builder;
    };
    std::vector<Entry> m_levels;
    std::vector<unsigned> m_created;
    int m_resetCount = 0;
};

// The keys and the pointer that the test holds; the scripted devices read them.
class ScriptedKeyState : public Input::KeyStateSource {
public:
    void ReadKeys(uint8_t down[256]) override;
    bool IsCapsLockOn() override { return false; }
    bool IsNumLockOn() override { return false; }

    uint8_t held[256] = {};
};

class ScriptedMouseState : public Input::MouseStateSource {
public:
    ScriptedMouseState(int32_t width, int32_t height) : width(width), height(height) {}
    void GetCursor(int32_t& x, int32_t& y) override;
    uint32_t GetButtons() override { return buttons; }
    void SetCursor(int32_t x, int32_t y) override;
    // The client area is the whole screen.
    bool GetClientRect(SDL_Window* window, int32_t& x, int32_t& y, int32_t& w, int32_t& h) override;
    void ShowCursor(bool show) override { shown = show; }
    bool IsCursorShown() override { return shown; }

    int32_t width;
    int32_t height;
    int32_t x = 0;  // screen pixels, y down
    int32_t y = 0;
    uint32_t buttons = 0;
    bool shown = true;
};

namespace Detail {
// Built before the device that reads it.
struct KeyStateHolder {
    ScriptedKeyState keyState;
};
struct MouseStateHolder {
    explicit MouseStateHolder(int32_t width, int32_t height) : mouseState(width, height) {}
    ScriptedMouseState mouseState;
};
}  // namespace Detail

// A local keyboard polled from the keys the test holds; it becomes the main keyboard.
class ScriptedKeyboard : private Detail::KeyStateHolder, public Input::KeyboardImp {
public:
    ScriptedKeyboard();
    void Hold(int32_t engineKey, bool down);
    void ReleaseAll();
};

// A local mouse polled from the cursor and buttons the test sets; it becomes the main mouse.
class ScriptedMouse : private Detail::MouseStateHolder, public Input::MouseImp {
public:
    ScriptedMouse(int32_t width, int32_t height);
    // Client coordinates with y counted from the bottom row, as the mouse reports them.
    void MoveTo(int32_t x, int32_t y);
    void Hold(int32_t button, bool down);
};

struct HarnessOptions {
    // The OpenGL renderer (needs a display, e.g. Xvfb) instead of the recording one.
    bool realRenderer = false;
    // Behind the recording renderer: textures upload to GL (a context on the window); off, they
    // read only their sizes, which starts levels several times faster where no pixel is looked at.
    bool uploadTextures = true;
    int32_t width = 1280;
    int32_t height = 720;
    unsigned startingLevel = 0;
    float dt = 1.0f / 60.0f;
    // The game's clock (the steady one when null); a test that measures steps hands in one it moves.
    const Core::Clock* clock = nullptr;
};

class GameHarness {
public:
    // Makes the game under test; the default makes a plain Ludora::Game.
    using GameMaker = std::function<Game*(LevelFactory* factory, const Engine::ApplicationParameters& parameters,
                                          unsigned startingLevel)>;

    explicit GameHarness(TestLevelFactory* factory, const HarnessOptions& options = HarnessOptions(),
                         GameMaker maker = nullptr);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Game& GetGame() const { return *m_game; }
    template <class T>
    T& GetGameAs() const {
        return static_cast<T&>(*m_game);
    }
    TestLevelFactory& GetFactory() const { return *m_factory; }
    Level* GetLevel() const { return m_game->GetCurrentLevel(); }
    ScriptedKeyboard& GetKeyboard() const { return *m_keyboard; }
    ScriptedMouse& GetMouse() const { return *m_mouse; }
    // Null with the OpenGL renderer.
    Renderer::RecordingRenderer* GetRecordingRenderer() const;

    // Runs whole frames (messages, begin frame, update, end frame) without waiting between them.
    void Step(int frames = 1);
    int GetFrameCount() const { return m_frames; }

    void PressKey(int32_t engineKey) { m_keyboard->Hold(engineKey, true); }
    void ReleaseKey(int32_t engineKey) { m_keyboard->Hold(engineKey, false); }
    void MoveMouse(int32_t x, int32_t y) { m_mouse->MoveTo(x, y); }
    void PressButton(int32_t button) { m_mouse->Hold(button, true); }
    void ReleaseButton(int32_t button) { m_mouse->Hold(button, false); }

    const Core::String& GetTitle() const { return m_game->GetTitle(); }

private:
    struct RuntimeScope;
    std::unique_ptr<RuntimeScope> m_runtime;
    Core::SmartPointer<TestLevelFactory> m_factory;
    Core::SmartPointer<Game> m_game;
    Core::SmartPointer<ScriptedKeyboard> m_keyboard;
    Core::SmartPointer<ScriptedMouse> m_mouse;
    int m_frames = 0;
};

// A level with n layers at z-orders 0, -1, -2, ... named "layer0", "layer1", ..., a camera "camera0" in
// the last layer and one viewport of the given size through it: the usual frame of a test level.
Level* MakeBasicLevel(const Core::String& name, int layers, int32_t width = 1280, int32_t height = 720);

// A factory of one level, MakeBasicLevel's of that name with that many layers.
TestLevelFactory* OneLevelFactory(const Core::String& name, int layers = 1);

}  // namespace Ludora::Testing
