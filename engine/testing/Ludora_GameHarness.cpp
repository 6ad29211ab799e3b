/*
 * Runs a real game under a test's control: levels come from builders the test registers, input
 * from scripted key and mouse states, and frames advance only when Step is called. The constructor
 * brings up the runtime, picks the renderer factory, makes the game and then gives it the scripted
 * devices. What a test sets on those devices stays held across frames until it is changed. The
 * renderer factory and the device instances are process-wide, so harnesses should follow one
 * another, not overlap. The destructor undoes the setup, with the runtime last.
 */
#include "engine/testing/Ludora_GameHarness.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "core/Core_Runtime.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Viewport.h"
#include "math/Math_Box.h"
#include "platform/PAL_Window.h"

namespace Ludora::Testing {

// ---- Levels ----

unsigned TestLevelFactory::AddLevel(const Core::String& name, Builder builder) {
    m_levels.push_back(Entry{name, std::move(builder)});
    // The index is the entry's place in the list, so the first level added is 0; CreateLevel takes
    // the same number.
    return static_cast<unsigned>(m_levels.size() - 1);
}

unsigned TestLevelFactory::AddEmptyLevel(const Core::String& name) {
    // The name is captured by value because the builder runs later, when the caller's string may
    // be gone.
    return AddLevel(name, [name](unsigned) {
        auto* level = LUD_NEW Level();
        level->SetName(name);
        return level;
    });
}

Level* TestLevelFactory::CreateLevel(unsigned index) {
    // Noted before the range check, so a request for an index without a level is recorded too.
    m_created.push_back(index);
    if (index >= m_levels.size()) return nullptr;
    return m_levels[index].builder(index);
}

// With duplicate names the first one added wins. When nothing matches, the index is left as it
// was.
bool TestLevelFactory::GetLevelIndex(const Core::String& name, unsigned& index) {
    for (size_t i = 0; i < m_levels.size(); ++i) {
        if (m_levels[i].name == name) {
            index = static_cast<unsigned>(i);
            return true;
        }
    }
    return false;
}

Level* MakeBasicLevel(const Core::String& name, int layers, int32_t width, int32_t height) {
    auto* level = LUD_NEW Level();
    level->SetName(name);
    Layer* last = nullptr;
    for (int i = 0; i < layers; ++i) {
        // Layers get falling values: three layers are made with 0, -1 and -2 and named layer0,
        // layer1 and layer2.
        last = LUD_NEW Layer(static_cast<float>(-i));
        last->SetName(Core::String("layer") + Core::ToString(i));
        level->AddLayer(last);
    }
    // The camera lives in the last layer, so with a layer count of 0 or less the level has neither
    // camera nor viewport.
    if (!last) return level;
    auto* camera = LUD_NEW Camera(45.0f);
    camera->SetName("camera0");
    last->AddGameObject(camera);
    auto* viewport = LUD_NEW Viewport(0, 0, width, height);
    viewport->SetCamera(camera);
    viewport->SetClearColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    level->AddViewport(viewport);
    return level;
}

TestLevelFactory* OneLevelFactory(const Core::String& name, int layers) {
    auto* factory = LUD_NEW TestLevelFactory();
    factory->AddLevel(name, [name, layers](unsigned) { return MakeBasicLevel(name, layers); });
    return factory;
}

// ---- Input ----

void ScriptedKeyState::ReadKeys(uint8_t down[256]) {
    for (int i = 0; i < 256; ++i) down[i] = held[i];
}

void ScriptedMouseState::GetCursor(int32_t& cx, int32_t& cy) {
    cx = x;
    cy = y;
}

void ScriptedMouseState::SetCursor(int32_t cx, int32_t cy) {
    x = cx;
    y = cy;
}

// The window is ignored: the client area is always the scripted size with its corner at 0, 0,
// wherever the real window lies.
bool ScriptedMouseState::GetClientRect(SDL_Window*, int32_t& left, int32_t& top, int32_t& w, int32_t& h) {
    left = 0;
    top = 0;
    w = width;
    h = height;
    return true;
}

ScriptedKeyboard::ScriptedKeyboard() : Input::KeyboardImp(Local, &keyState) {
    SetInstance(this);
}

void ScriptedKeyboard::Hold(int32_t engineKey, bool down) {
    const int32_t code = Input::VirtualKeyOf(engineKey);
    // Keys whose code falls outside the 256-entry table are ignored.
    if (code >= 0 && code < 256) keyState.held[code] = down ? 1 : 0;
}

void ScriptedKeyboard::ReleaseAll() {
    for (uint8_t& key : keyState.held) key = 0;
}

ScriptedMouse::ScriptedMouse(int32_t width, int32_t height)
    : Detail::MouseStateHolder(width, height), Input::MouseImp(Local, &mouseState) {
    SetInstance(this);
}

void ScriptedMouse::MoveTo(int32_t x, int32_t y) {
    mouseState.x = x;
    // The stored y runs the opposite way to the caller's: with a height of 600, y 0 is stored as
    // 599 and y 599 as 0. SetCursor stores its values without this flip.
    mouseState.y = mouseState.height - 1 - y;
}

void ScriptedMouse::Hold(int32_t button, bool down) {
    if (button < 0 || button > 2) return;
    const uint32_t bit = 1u << button;
    // One bit for each button, so they are held independently: 0 and 2 together give 5, and
    // releasing 0 leaves 4.
    mouseState.buttons = down ? (mouseState.buttons | bit) : (mouseState.buttons & ~bit);
}

// ---- The harness ----

namespace {

// Records the draws. With uploads, textures go to GL as they load (the heads-up display loads its
// own at once), so it keeps a GL context current on the game's window for its whole life; without,
// there is no context and textures read only their sizes.
class HarnessRenderer : public Renderer::RecordingRenderer {
public:
    HarnessRenderer(const Renderer::RenderingParameters& parameters, bool uploadTextures)
        : RecordingRenderer(parameters) {
        if (!uploadTextures) return;
        SDL_Window* window = parameters.window ? parameters.window->GetHandle() : nullptr;
        m_context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!m_context) {
            std::fprintf(stderr, "game harness: no GL context for the recording renderer (%s); run under a display\n",
                         SDL_GetError());
            std::abort();
        }
    }
    ~HarnessRenderer() override {
        // This runs before the base class's destructor, so the context is already gone when the
        // recording renderer itself is torn down.
        if (m_context) SDL_GL_DeleteContext(m_context);
    }

private:
    SDL_GLContext m_context = nullptr;
};

// The upload choice is a template argument, so each variant is a plain function with the factory's
// signature and needs no captured state.
template <bool UploadTextures>
Core::SmartPointer<Renderer::IRenderer> MakeRecordingRenderer(const Renderer::RenderingParameters& parameters) {
    Core::SmartPointer<Renderer::RecordingRenderer> renderer(LUD_NEW HarnessRenderer(parameters, UploadTextures));
    renderer->Install();
    return Core::SmartPointer<Renderer::IRenderer>(renderer.Get());
}

Engine::RenderingApplication::RendererFactory ChooseRenderer(const HarnessOptions& options) {
    // With the real renderer asked for, no factory is installed and uploadTextures has no effect.
    if (options.realRenderer) return nullptr;
    return options.uploadTextures ? &MakeRecordingRenderer<true> : &MakeRecordingRenderer<false>;
}

}  // namespace

struct GameHarness::RuntimeScope {
    RuntimeScope() {
        Core::Runtime::Initialize();
        Math::CreateScratchBoxes();
    }
    // Undone in reverse: the scratch boxes are made after the runtime comes up and so go before it
    // shuts down.
    ~RuntimeScope() {
        Math::DestroyScratchBoxes();
        Core::Runtime::Shutdown();
    }
};

GameHarness::GameHarness(TestLevelFactory* factory, const HarnessOptions& options, GameMaker maker)
    : m_runtime(std::make_unique<RuntimeScope>()), m_factory(factory) {
    // Each harness starts as a fresh process would: ids from 0, the mouse's stillness test afresh.
    GameObject::ResetIdCounter();
    Input::MouseImp::ResetBusyTest();
    // Set before the game is made, so that the game's renderer can come from it.
    Engine::RenderingApplication::SetRendererFactory(ChooseRenderer(options));

    Engine::ApplicationParameters parameters;
    parameters.width = options.width;
    parameters.height = options.height;
    parameters.refreshRate = 60;
    parameters.fullScreen = false;
    parameters.verticalSync = false;
    if (options.clock) parameters.clock = options.clock;
    // A maker lets a test run its own kind of Game, built from the same factory, parameters and
    // starting level.
    Game* game = maker ? maker(factory, parameters, options.startingLevel)
                       : LUD_NEW Game(factory, parameters, options.startingLevel);
    m_game = game;
    m_game->LockFrameRate(false);
    m_game->SetFixedStep(options.dt);

    m_keyboard = LUD_NEW ScriptedKeyboard();
    m_mouse = LUD_NEW ScriptedMouse(options.width, options.height);
    // The window belongs to the game, so the devices can only be tied to it once the game exists.
    m_mouse->SetWindow(m_game->GetWindow().GetHandle());
    m_game->SetInputDevices(Core::SmartPointer<Input::Keyboard>(m_keyboard.Get()),
                            Core::SmartPointer<Input::Mouse>(m_mouse.Get()));
}

GameHarness::~GameHarness() {
    if (m_game) {
        // The game shuts down with its devices still attached; only then are they taken away and
        // the harness's own references dropped.
        m_game->Shutdown();
        m_game->SetInputDevices(nullptr, nullptr);
    }
    m_game = nullptr;
    m_keyboard = nullptr;
    m_mouse = nullptr;
    m_factory = nullptr;
    Engine::RenderingApplication::SetRendererFactory(nullptr);
    // Reset by hand as the last step, because everything released above was made while the runtime
    // was up.
    m_runtime.reset();
}

Renderer::RecordingRenderer* GameHarness::GetRecordingRenderer() const {
    // Null when the harness runs with the real renderer, so callers must check unless they chose
    // the recording one.
    return dynamic_cast<Renderer::RecordingRenderer*>(m_game->GetRenderer());
}

// Window messages are pumped before each frame begins, so the update sees them handled. A count of
// 0 or less runs nothing.
void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        PAL::PumpMessages();
        m_game->BeginFrame();
        m_game->Update();
        m_game->EndFrame();
        ++m_frames;
    }
}

}  // namespace Ludora::Testing
