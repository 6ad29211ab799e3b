#include "gui/tests/Gui_TestSupport.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <mutex>

#include "core/Core_Path.h"
#include "platform/PAL_FileSystem.h"
#include "render/Internal_TextureOGL.h"
#include "tools/resgen/Gen_Gui.h"

namespace GuiTest {

// A font file whose glyphs all advance 10 with offset 1.5 and kerning 1, the space 6; cell 16,
// line height 20.
std::string WriteFont(const std::string& folder) {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    const int32_t nameLength = 1;
    const uint16_t name = 'F';
    put(&nameLength, 4);
    put(&name, 2);
    const int32_t metrics[8] = {0, 4, 0, 16, 0, 2, 20, 0};  // metrics 0..5, 9, 8
    put(metrics, sizeof metrics);
    for (int i = 0; i < 96; ++i) {
        const int16_t code = static_cast<int16_t>(32 + i);
        const int32_t width = 8, advance = i == 0 ? 6 : 10, height = 12, r1 = 0, r2 = 0, kerning = 1, top = 0;
        const float offset = 1.5f;
        put(&code, 2);
        for (int32_t v : {width, advance, height, r1, r2}) put(&v, 4);
        put(&offset, 4);
        put(&kerning, 4);
        put(&top, 4);
    }
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/TestFont.fbf", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                      static_cast<std::streamsize>(bytes.size()));
    return folder + "/TestFont";
}


void EnsureResources() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Textures upload as they load: a hidden window's GL context stays current for the whole
        // run, while the recording renderer takes the draws.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_Window* window = SDL_CreateWindow("gui tests", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_NE(SDL_GL_CreateContext(window), nullptr) << SDL_GetError();
        const std::string folder = Core::NativePath((PAL::GetDirectory() + "\\Resources").View());
        // Test programs run side by side and share the folder: one writes at a time (files that
        // are already as generated are left alone).
        std::filesystem::create_directories(folder);
        const int lock = open((folder + "/../.gui-tests.lock").c_str(), O_CREAT | O_RDWR, 0644);
        ASSERT_GE(lock, 0);
        flock(lock, LOCK_EX);
        const bool written = Resgen::WriteGuiResources(folder);
        flock(lock, LOCK_UN);
        close(lock);
        ASSERT_TRUE(written);
    });
}

namespace {
Renderer::RenderingParameters ScreenParameters() {
    Renderer::RenderingParameters parameters;
    parameters.width = 1280;
    parameters.height = 720;
    return parameters;
}
}  // namespace

RecordingScreen::RecordingScreen() : renderer(LUD_NEW Renderer::RecordingRenderer(ScreenParameters())) {
    EnsureResources();
    renderer->Install();
    // The rendering application's texture cache: a texture named again is the one loaded.
    Renderer::CreateTextureCache();
}

RecordingScreen::~RecordingScreen() {
    Renderer::SetRenderer(nullptr);
    Renderer::DestroyTextureCache();
}

void GuiFixture::Step(float seconds) {
    hud->Update(seconds);
    EndFrame();
}

void GuiFixture::MoveAndStep(int32_t x, int32_t y, float seconds) {
    mouse->MoveTo(x, y);
    Step(seconds);
}

void GuiFixture::Click(int32_t x, int32_t y, float seconds) {
    mouse->MoveTo(x, y);
    mouse->Press(0);
    Step(seconds);
    mouse->Release(0);
    Step(seconds);
}

void GuiFixture::TapKey(int32_t key) {
    keyboard->triggered.insert(key);
    Step();
}

}  // namespace GuiTest
