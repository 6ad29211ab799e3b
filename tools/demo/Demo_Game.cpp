/*
 * Runs a small game that shows its input as a background colour and records what happened in one
 * shared Stats object. ParseOptions turns the command line into the options the constructor
 * applies and Update checks on every frame. The constructor resets the statistics, so read them
 * before creating another Game.
 */
#include "tools/demo/Demo_Game.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "math/Math_Color.h"
#include "platform/PAL_FileSystem.h"

namespace Demo
{
namespace
{
// A plain function without access to the Game, which is why it counts through GetStats.
void RefuseClose(PAL::Window*, bool* cancel)
{
    ++GetStats().closeRequests;
    *cancel = true;
}

// Text that is not a number gives 0, as do negative values; larger ones stop at 10,000,000, so the
// cast cannot overflow. Update takes 0 as no limit.
int32_t Bounded(const std::string& word)
{
    const long value = std::strtol(word.c_str(), nullptr, 10);
    return value < 0 ? 0 : (value > 10000000 ? 10000000 : static_cast<int32_t>(value));
}
} // namespace

Options ParseOptions(const char* commandLine)
{
    Options options;
    // A null command line counts as empty. Unknown words are skipped, and so is an option whose
    // value is missing at the end.
    std::istringstream words(commandLine ? commandLine : "");
    std::string word;
    while (words >> word)
    {
        std::string value;
        if (word == "--frames" && words >> value)
            options.frames = Bounded(value);
        else if (word == "--close-at" && words >> value)
            options.closeAt = Bounded(value);
        else if (word == "--fullscreen")
            options.fullScreen = true;
        else if (word == "--unlocked")
            options.locked = false;
        else if (word == "--cancel-close")
            options.cancelClose = true;
    }
    return options;
}

Stats& GetStats()
{
    static Stats stats;
    return stats;
}

Game::Game(const Engine::ApplicationParameters& parameters, const Options& options)
    : Engine::RenderingApplication(parameters), m_Options(options)
{
    GetStats() = Stats();
    GetWindow().SetTitle("Ludora engine demo");
    GetWindow().SetIcon(PAL::GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    if (options.cancelClose)
        GetWindow().SetOnClose(&RefuseClose);
    SetDesiredFrameRate(60.0);
    LockFrameRate(options.locked);
    GetStats().fullScreenReported = IsFullScreen();
}

void Game::Update()
{
    Stats& stats = GetStats();
    const double now = Core::GetTime();
    if (stats.frames == 0)
        stats.firstFrameTime = now;
    stats.lastFrameTime = now;
    // Counted before the limits below are tested, so a limit of 1 acts during the first update.
    ++stats.frames;

    Input::Keyboard* keyboard = GetKeyboard();
    Input::Mouse* mouse = GetMouse();
    keyboard->Update();
    mouse->Update();
    if (keyboard->IsTriggered(Input::Key_Escape))
        Exit();

    // The background says what the input does: the mouse position picks the hue, a held button or
    // key brightens it, and a slow pulse shows the loop is running.
    int32_t width = 0, height = 0;
    GetWindow().GetClientSize(width, height);
    // An empty client area would divide by zero; the middle value is used instead.
    const float mx = width > 0 ? static_cast<float>(mouse->GetPositionX()) / static_cast<float>(width) : 0.5f;
    const float my = height > 0 ? static_cast<float>(mouse->GetPositionY()) / static_cast<float>(height) : 0.5f;
    // Climbs from 0 towards 1 over 120 frames, then starts again: frame 60 gives 0.5 and frame 120
    // gives 0.
    const float pulse = static_cast<float>(stats.frames % 120) / 120.0f;
    const float boost = (keyboard->AnyKey() || mouse->IsPressed(Input::Button_Left)) ? 0.35f : 0.0f;
    Math::Color colour;
    colour.r = 0.1f + 0.5f * mx + boost;
    colour.g = 0.15f + 0.4f * my + boost;
    colour.b = 0.3f + 0.3f * pulse + boost;
    colour.a = 1.0f;
    GetRenderer()->ClearColorBuffer(colour);

    // Equality makes this a single request, on that frame alone.
    if (m_Options.closeAt > 0 && stats.frames == m_Options.closeAt)
        GetWindow().RequestClose();
    if (m_Options.frames > 0 && stats.frames >= m_Options.frames)
        Exit();
}

void Game::Shutdown()
{
    ++GetStats().shutdowns;
}

} // namespace Demo
