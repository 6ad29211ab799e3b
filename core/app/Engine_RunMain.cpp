#include "core/app/Engine_Main.h"

#include <csignal>

#include "core/Core_Runtime.h"
#include "math/Math_Box.h"
#include "platform/PAL_Window.h"

namespace Engine
{
namespace
{
// Each step that began is undone in reverse order, also when an exception leaves a later step.
struct RuntimeScope
{
    RuntimeScope() { Core::Runtime::Initialize(); }
    ~RuntimeScope() { Core::Runtime::Shutdown(); }
};

struct ScratchBoxScope
{
    ScratchBoxScope() { Math::CreateScratchBoxes(); }
    ~ScratchBoxScope() { Math::DestroyScratchBoxes(); }
};
} // namespace

int RunMain(const char* commandLine, GameFactory factory)
{
    // Past the file-size limit (ulimit -f) a write then fails with EFBIG, which the writers report,
    // keeping the previous file, instead of the signal ending the process in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    // A write to a display connection that the server has just cut then fails with EPIPE, and the
    // lost-display handlers end the program in order (saving the progress) instead of the signal.
    std::signal(SIGPIPE, SIG_IGN);
    RuntimeScope runtime;
    ScratchBoxScope scratchBoxes;
    {
        Core::SmartPointer<Application> game;
        factory(game, commandLine ? commandLine : "");
        if (!game)
            return 1;
        while (PAL::PumpMessages())
        {
            game->BeginFrame();
            game->Update();
            game->EndFrame();
        }
        game->Shutdown();
    }
    return 0;
}

Core::String JoinCommandLine(int argc, const char* const* argv)
{
    Core::String line;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace Engine
