#pragma once
// A small stand-in game that exercises the engine path until the real game exists: a locked
// 60 fps window whose colour follows the keyboard and mouse; Escape quits.
// Options (command line): --frames N (quit after N frames), --fullscreen, --unlocked,
// --close-at N (ask to close the window at frame N), --cancel-close (refuse close requests).

#include "core/app/Engine_RenderingApplication.h"

namespace Demo
{

struct Options
{
    int32_t frames = 0; // 0: until quit
    int32_t closeAt = 0;
    bool fullScreen = false;
    bool locked = true;
    bool cancelClose = false;
};
Options ParseOptions(const char* commandLine);

// What the last demo run did, for tests and the frame-pacing program.
struct Stats
{
    int32_t frames = 0;
    int32_t closeRequests = 0;
    int32_t shutdowns = 0;
    double firstFrameTime = 0.0; // Core::GetTime of the first Update
    double lastFrameTime = 0.0;
    bool fullScreenReported = false;
};
Stats& GetStats();

class Game : public Engine::RenderingApplication
{
public:
    Game(const Engine::ApplicationParameters& parameters, const Options& options);
    void Update() override;
    void Shutdown() override;

private:
    Options m_Options;
};

} // namespace Demo
