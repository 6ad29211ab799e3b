/*
 * Drives the rendering application and the engine main through whole frames, with a recording
 * renderer put in by the factory hook. The stub renderer and the game subclasses write to
 * file-wide variables, since what they report must outlive them, and the tests read those
 * afterwards. Where exact times matter, a manual clock given in the parameters is moved by the
 * swap and by each idle, so the frame lock is checked without real waiting. The tests that set
 * process limits or default signal actions run the engine main in a forked child and judge it by
 * its exit status.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Runtime.h"
#include "core/app/Engine_Main.h"
#include "core/app/Engine_RenderingApplication.h"
#include "core/testing/Core_ManualClock.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "platform/PAL_Error.h"
#include "render/Renderer_RecordingRenderer.h"

namespace
{
// Holds destruction events in the order they happened; the fixture's SetUp empties it, so a test
// sees its own events.
std::vector<std::string> g_Events;
bool g_WindowAliveAtRendererDeath = false;
// When set, the clock the application was given: the swap and each idle move it by their times.
CoreTesting::ManualClock* g_Clock = nullptr;
// Milliseconds one swap and one idle take; both are ignored while g_Clock is null.
double g_SwapMs = 0.0;
double g_IdleMs = 0.0;

// Records its life in g_Events and can make a frame slow.
class StubRenderer : public Renderer::RecordingRenderer
{
public:
    // Keeps the window pointer so that the destructor can still ask whether the window exists at
    // that moment.
    explicit StubRenderer(const Renderer::RenderingParameters& p) : Renderer::RecordingRenderer(p), m_Window(p.window) {}
    ~StubRenderer() override
    {
        g_WindowAliveAtRendererDeath = m_Window && m_Window->GetHandle() != nullptr;
        g_Events.push_back("renderer destroyed");
    }
    bool SwapBuffers() override
    {
        // EndFrame swaps before it compares the elapsed time with the target, so time added here
        // counts towards the frame and shortens the locked wait.
        if (g_Clock)
            g_Clock->Advance(g_SwapMs);
        return Renderer::RecordingRenderer::SwapBuffers();
    }

private:
    PAL::Window* m_Window;
};

// A copy of the parameters last passed to the factory, for comparison with what the application
// was built from.
Renderer::RenderingParameters g_Made;
Core::SmartPointer<Renderer::IRenderer> MakeStub(const Renderer::RenderingParameters& p)
{
    g_Made = p;
    return Core::SmartPointer<Renderer::IRenderer>(LUD_NEW StubRenderer(p));
}

// Stands for a renderer that could not be made: the application's constructor gets null and ends
// with its failure report.
Core::SmartPointer<Renderer::IRenderer> MakeNothing(const Renderer::RenderingParameters&)
{
    return nullptr;
}

// An application that counts its idles. Its destructor body runs before the base class's, so
// "application destroyed" is recorded ahead of the renderer's release.
class CountingApplication : public Engine::RenderingApplication
{
public:
    using Engine::RenderingApplication::RenderingApplication;
    ~CountingApplication() override { g_Events.push_back("application destroyed"); }
    void Idle() override
    {
        ++idles;
        if (g_Clock)
            g_Clock->Advance(g_IdleMs);
        Engine::RenderingApplication::Idle();
    }
    int idles = 0;
};

// Leaves the clock at the parameters' default; a test that needs exact times puts its own in
// before building the application.
Engine::ApplicationParameters Windowed()
{
    Engine::ApplicationParameters p;
    p.width = 320;
    p.height = 240;
    p.refreshRate = 75;
    p.multisampleSamples = 0;
    p.fullScreen = false;
    p.verticalSync = false;
    return p;
}

// SDL returns null when no video driver is initialised, hence the check before the string is
// built.
bool HasX11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "x11";
}

// Brackets each test with the runtime and the stub factory. Applications held in a test's local
// variables are gone before TearDown shuts the runtime down.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Core::Runtime::Initialize();
        // An installed factory also lets the constructor go on when no window could be made, so
        // most of these tests run without a display.
        Engine::RenderingApplication::SetRendererFactory(&MakeStub);
        g_Events.clear();
        g_Clock = nullptr;
    }
    void TearDown() override
    {
        Engine::RenderingApplication::SetRendererFactory(nullptr);
        // PumpMessages returns false when it meets a quit. Pumping until it returns true uses up a
        // quit the test left behind, which would otherwise reach the next test.
        while (!PAL::PumpMessages())
        {
        }
        Core::Runtime::Shutdown();
    }
    // One frame as the engine main runs it; its milliseconds on the application's clock.
    static double Frame(Engine::RenderingApplication& app)
    {
        // Read before BeginFrame, so the result is never shorter than the time the application
        // itself measures, and it includes the locked wait in EndFrame.
        const double start = app.GetClock().Now();
        app.BeginFrame();
        app.Update();
        app.EndFrame();
        return app.GetClock().Now() - start;
    }
};

TEST_F(AppTest, ConstructionWiresTheDevicesAndTheRenderer)
{
    Core::SmartPointer<CountingApplication> app(LUD_NEW CountingApplication(Windowed()));
    EXPECT_EQ(Engine::Application::GetInstance(), app.Get());
    EXPECT_EQ(Engine::RenderingApplication::GetInstance(), app.Get());
    EXPECT_EQ(app->GetDesiredFrameRate(), 1000.0);
    EXPECT_EQ(app->GetTargetFrameTime(), 1.0);
    EXPECT_EQ(app->GetCurrentFrameRate(), 0.0);
    EXPECT_FALSE(app->IsFrameRateLocked());
    EXPECT_TRUE(app->GetBasePath().empty());

    EXPECT_EQ(Input::Keyboard::GetInstance(), app->GetKeyboard());
    EXPECT_EQ(Input::Mouse::GetInstance(), app->GetMouse());
    EXPECT_EQ(app->GetMouse()->GetWindow(), app->GetWindow().GetHandle());
    ASSERT_NE(app->GetRenderer(), nullptr);
    EXPECT_EQ(g_Made.width, 320);
    EXPECT_EQ(g_Made.height, 240);
    EXPECT_EQ(g_Made.refreshRate, 75);
    EXPECT_FALSE(g_Made.fullScreen);
    EXPECT_FALSE(g_Made.vSync);
    // The renderer must be given the application's own window member, not a copy: the pointer is
    // used until the renderer is destroyed.
    EXPECT_EQ(g_Made.window, &app->GetWindow());

    // A windowed game: caption, no sizing frame, no maximise box, shown.
    EXPECT_TRUE(app->GetWindow().HasBorder());
    EXPECT_FALSE(app->GetWindow().HasSizingFrame());
    EXPECT_FALSE(app->GetWindow().HasMaximizeBox());
    EXPECT_TRUE(app->GetWindow().IsShown());
}

TEST_F(AppTest, TeardownReleasesTheRendererBeforeTheWindow)
{
    {
        Core::SmartPointer<CountingApplication> app(LUD_NEW CountingApplication(Windowed()));
        // Without a display the handle is null from the start, so the renderer's destructor
        // records false and the comparison still holds.
        const bool hasWindow = app->GetWindow().GetHandle() != nullptr;
        app.Reset();
        EXPECT_EQ(g_WindowAliveAtRendererDeath, hasWindow);
    }
    EXPECT_EQ(g_Events, (std::vector<std::string>{"application destroyed", "renderer destroyed"}));
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
    EXPECT_EQ(Engine::RenderingApplication::GetInstance(), nullptr);
    EXPECT_EQ(Input::Keyboard::GetInstance(), nullptr);
    EXPECT_EQ(Input::Mouse::GetInstance(), nullptr);
}

// On the steady clock the program runs on: a locked frame lasts at least its target time.
TEST_F(AppTest, LockedFramesLastAtLeastTheTargetTime)
{
    Core::SmartPointer<CountingApplication> app(LUD_NEW CountingApplication(Windowed()));
    EXPECT_EQ(&app->GetClock(), &Core::SteadyClock());
    app->SetDesiredFrameRate(60.0);
    app->LockFrameRate(true);
    EXPECT_DOUBLE_EQ(app->GetTargetFrameTime(), 1000.0 / 60.0);
    for (int i = 0; i < 5; ++i)
    {
        // At 60 frames a second the target is about 16.67 ms; a longer frame gives a rate below
        // 60, so the time has a lower bound and the rate an upper one.
        const double took = Frame(*app);
        EXPECT_GE(took, 1000.0 / 60.0);
        EXPECT_LE(app->GetCurrentFrameRate(), 60.0);
        EXPECT_GT(app->GetCurrentFrameRate(), 0.0);
    }
    EXPECT_EQ(static_cast<Renderer::RecordingRenderer*>(app->GetRenderer())->CountCalls("SwapBuffers"), 5);
}

// The locked wait idles until the frame has lasted its target time, and no more once it has; the
// frame rate is what the frame lasted. On the application's clock, which here moves only by the
// swap's time and each idle's.
TEST_F(AppTest, TheLockedWaitEndsOnceTheFrameHasLastedItsTargetTime)
{
    // In the first row the swap takes nothing, so 20 idles of 1 ms reach the 20 ms target. In the
    // second the swap leaves 19.5 ms, still short, and one idle ends the frame at 20.5 ms.
    const struct
    {
        const char* what;
        bool locked;
        double rate;
        double targetMs;
        double swapMs;
        double idleMs;
        int idles;
        double frameMs;
    } cases[] = {
        {"a short frame waits up to its target", true, 50.0, 20.0, 0.0, 1.0, 20, 20.0},
        {"an idle may end it past the target", true, 50.0, 20.0, 19.5, 1.0, 1, 20.5},
        {"a frame of its target time exactly does not wait", true, 50.0, 20.0, 20.0, 1.0, 0, 20.0},
        {"nor does one just past it", true, 50.0, 20.0, 20.5, 1.0, 0, 20.5},
        {"nor a slow one", true, 50.0, 20.0, 40.0, 1.0, 0, 40.0},
        {"unlocked, a frame short of its target does not wait", false, 1.0, 1000.0, 3.0, 1.0, 0, 3.0},
        {"a rate of zero has a 1 ms target", true, 0.0, 1.0, 0.0, 0.25, 4, 1.0},
        {"and so has a negative one", true, -30.0, 1.0, 0.0, 0.25, 4, 1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared before the application, which keeps a reference to it, so it is destroyed after
        // the application.
        CoreTesting::ManualClock clock;
        Engine::ApplicationParameters p = Windowed();
        p.clock = &clock;
        Core::SmartPointer<CountingApplication> app(LUD_NEW CountingApplication(p));
        EXPECT_EQ(&app->GetClock(), &clock);
        g_Clock = &clock;
        g_SwapMs = c.swapMs;
        g_IdleMs = c.idleMs;
        app->SetDesiredFrameRate(c.rate);
        app->LockFrameRate(c.locked);
        EXPECT_EQ(app->GetDesiredFrameRate(), c.rate);
        EXPECT_EQ(app->GetTargetFrameTime(), c.targetMs);
        // The second frame shows that EndFrame reset the timer: time carried over from the first
        // would leave fewer idles.
        for (int frame = 0; frame < 2; ++frame)
        {
            app->idles = 0;
            // Exact comparison is possible because the times are multiples of a quarter
            // millisecond, which a double holds without rounding even on top of the clock's large
            // start value.
            EXPECT_EQ(Frame(*app), c.frameMs);
            EXPECT_EQ(app->idles, c.idles);
            EXPECT_DOUBLE_EQ(app->GetCurrentFrameRate(), 1000.0 / c.frameMs);
            EXPECT_EQ(app->GetFrameElapsed(), 0.0) << "between frames";
        }
        // Cleared before the clock goes out of scope, since the swap and the idle would otherwise
        // move a dead object.
        g_Clock = nullptr;
    }
}

TEST_F(AppTest, FullScreenAndVSyncGoToTheRenderer)
{
    Engine::ApplicationParameters p = Windowed();
    p.fullScreen = true;
    p.verticalSync = true;
    Core::SmartPointer<CountingApplication> app(LUD_NEW CountingApplication(p));
    // The cast is valid because the installed factory makes a StubRenderer, which derives from
    // RecordingRenderer.
    auto* renderer = static_cast<Renderer::RecordingRenderer*>(app->GetRenderer());
    EXPECT_TRUE(app->IsFullScreen());
    EXPECT_TRUE(app->IsVSync());
    EXPECT_FALSE(app->GetWindow().HasBorder()); // laid out for full screen

    app->ToggleFullScreen(true); // already there: nothing
    EXPECT_EQ(renderer->CountCalls("ToggleFullScreen"), 0);
    app->ToggleFullScreen(false);
    EXPECT_EQ(renderer->CountCalls("ToggleFullScreen"), 1);
    EXPECT_FALSE(app->IsFullScreen());
    app->ToggleFullScreen(false);
    EXPECT_EQ(renderer->CountCalls("ToggleFullScreen"), 1);
    app->AutoToggleFullScreen();
    app->AutoToggleFullScreen();
    // AutoToggleFullScreen does not compare with the present state, so its two calls add two
    // switches to the earlier one.
    EXPECT_EQ(renderer->CountCalls("ToggleFullScreen"), 3);

    app->SetVSync(false);
    EXPECT_FALSE(app->IsVSync());
    EXPECT_EQ(renderer->CountCalls("SetVSync"), 1);
}

TEST_F(AppTest, ClosingTheWindowPostsTheQuit)
{
    Core::SmartPointer<CountingApplication> app(LUD_NEW CountingApplication(Windowed()));
    if (!HasX11())
        GTEST_SKIP() << "no X11 display";
    ASSERT_NE(app->GetWindow().GetHandle(), nullptr);
    EXPECT_TRUE(PAL::PumpMessages());
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    // The id ties the event to this window, whose close handler calls Application::Exit; the quit
    // that follows makes the next pump return false.
    e.window.windowID = SDL_GetWindowID(app->GetWindow().GetHandle());
    SDL_PushEvent(&e);
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages()); // one quit, nothing left over
}

// Sends the report to stderr, where the death test looks for its text, instead of opening a box
// that would wait for a user.
int StderrBox(const char* caption, const char* text, int32_t, const int32_t*, int32_t)
{
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    return 0;
}

TEST_F(AppTest, NoRendererEndsWithTheReport)
{
    // In this style the child starts the test program afresh and runs this test up to the death
    // statement, instead of going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The hook and the factory are set inside the lambda, so they change in the child and the
    // parent keeps its own.
    auto build = [] {
        PAL::SetMessageBoxHook(&StderrBox);
        Engine::RenderingApplication::SetRendererFactory(&MakeNothing);
        Core::SmartPointer<CountingApplication> app(LUD_NEW CountingApplication(Windowed()));
    };
    EXPECT_EXIT(build(), ::testing::ExitedWithCode(1),
                "\\[Error\\] The \"Renderer::CreateRenderer\" function failed with error 0: .*\nEnclosing Function: "
                "Engine::RenderingApplication::RenderingApplication");
}

// The engine main with a game that stops itself.
struct GameLog
{
    // Kept outside the game because RunMain destroys the game before it returns. Frames count from
    // 1, so a throwAt of -1 never matches.
    int frames = 0;
    int shutdowns = 0;
    bool destroyed = false;
    int throwAt = -1;
};
GameLog g_Log;

class StoppingGame : public CountingApplication
{
public:
    StoppingGame() : CountingApplication(Windowed()) {}
    ~StoppingGame() override { g_Log.destroyed = true; }
    void Update() override
    {
        ++g_Log.frames;
        if (g_Log.frames == g_Log.throwAt)
            throw std::runtime_error("game failed");
        // The quit is noticed at the next pump, so the twelfth frame still runs its EndFrame and a
        // thirteenth does not begin.
        if (g_Log.frames == 12)
            Exit();
    }
    void Shutdown() override { ++g_Log.shutdowns; }
};

Core::SmartPointer<Engine::Application>& MakeStoppingGame(Core::SmartPointer<Engine::Application>& game, const char*)
{
    game = LUD_NEW StoppingGame();
    return game;
}

TEST_F(AppTest, MainRunsFramesUntilTheQuitAndTearsDown)
{
    g_Log = GameLog();
    Core::Runtime::Shutdown(); // the engine main starts and stops the runtime itself
    EXPECT_EQ(Engine::RunMain("", &MakeStoppingGame), 0);
    EXPECT_FALSE(Core::Runtime::IsInitialized());
    // Started again because TearDown shuts the runtime down once more.
    Core::Runtime::Initialize();
    EXPECT_EQ(g_Log.frames, 12);
    EXPECT_EQ(g_Log.shutdowns, 1);
    EXPECT_TRUE(g_Log.destroyed);
}

TEST_F(AppTest, MainUndoesItsStepsWhenAFrameThrows)
{
    g_Log = GameLog();
    // The third Update throws past EndFrame and the game's Shutdown, so no shutdown is counted,
    // yet unwinding still destroys the game and stops the runtime.
    g_Log.throwAt = 3;
    Core::Runtime::Shutdown();
    EXPECT_THROW(Engine::RunMain("", &MakeStoppingGame), std::runtime_error);
    EXPECT_FALSE(Core::Runtime::IsInitialized());
    Core::Runtime::Initialize();
    EXPECT_TRUE(g_Log.destroyed);
    EXPECT_EQ(g_Log.shutdowns, 0);
}

// A save made under the engine main past the file-size limit (ulimit -f, which binds the superuser
// too): the write fails and says why, and the previous file stays, where the limit's signal would end
// the process in the middle of the save.
std::string g_LimitedPath;
std::string g_LimitedError;
// Does its work as the factory and leaves the game empty, so RunMain returns 1 without running a
// frame.
Core::SmartPointer<Engine::Application>& SaveUnderALimit(Core::SmartPointer<Engine::Application>& game, const char*)
{
    const rlimit limit{1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return game;
    Core::DiskFile file(g_LimitedPath.c_str(), Core::DiskFile::kWrite);
    // 4096 values of four bytes make 16384 bytes against a limit of 1024. The failure is picked up
    // from Close.
    for (int32_t i = 0; i < 4096; ++i)
        file.WriteValue(i);
    if (!file.Close())
        g_LimitedError = file.GetError();
    return game;
}

TEST(MainTest, AWritePastTheFileSizeLimitFailsAndTheProcessGoesOn)
{
    const CoreTesting::TemporaryFolder temporary("app-limit");
    const std::filesystem::path& folder = temporary.Path();
    g_LimitedPath = temporary.File("slot");
    std::ofstream(g_LimitedPath, std::ios::binary) << "the previous save";
    // The limit and the signal actions belong to the whole process, so they are changed in a child
    // and the test program keeps its own.
    const pid_t child = fork();
    if (child == 0)
    {
        std::signal(SIGXFSZ, SIG_DFL); // as a shell starts a program
        const int status = Engine::RunMain("", &SaveUnderALimit);
        const bool reported =
            g_LimitedError == "cannot write " + g_LimitedPath + ": the file is larger than this process may write";
        // _exit leaves without running the exit handlers and static destructors copied from the
        // parent. A main status of 1 with the wrong message gives 11, and a status of 0 gives 10.
        _exit(status == 1 && reported ? 0 : 10 + status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + the main's status: the error was not the limit's";
    std::ifstream kept(g_LimitedPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the previous save");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<std::string>{"slot"}) << "no temporary file is left";
}

// A write into a connection whose other end is gone (a display server that ended) fails with EPIPE
// under the engine main, where the signal would end the process before the game could save.
int g_BrokenWriteError = 0;
Core::SmartPointer<Engine::Application>& WriteIntoABrokenPipe(Core::SmartPointer<Engine::Application>& game, const char*)
{
    int ends[2];
    if (pipe(ends) != 0)
        return game;
    // With the only read end closed, the write below has no reader and raises SIGPIPE, or fails
    // with EPIPE once the engine main ignores that signal.
    close(ends[0]);
    const char byte = 1;
    // errno is saved at once, before close can change it.
    if (write(ends[1], &byte, 1) < 0)
        g_BrokenWriteError = errno;
    close(ends[1]);
    return game;
}

TEST(MainTest, AWriteIntoACutConnectionFailsAndTheProcessGoesOn)
{
    const pid_t child = fork();
    if (child == 0)
    {
        std::signal(SIGPIPE, SIG_DFL); // as a shell starts a program
        const int status = Engine::RunMain("", &WriteIntoABrokenPipe);
        _exit(status == 1 && g_BrokenWriteError == EPIPE ? 0 : 10);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with EPIPE";
}

TEST(CommandLine, JoinsTheArgumentsAfterTheProgramName)
{
    const char* argv[] = {"/bin/game", "--frames", "60", "x"};
    // A space goes in from the second argument on, so there is none at either end; with the
    // program name alone the line is empty.
    EXPECT_EQ(Engine::JoinCommandLine(4, argv), "--frames 60 x");
    EXPECT_EQ(Engine::JoinCommandLine(1, argv), "");
}

} // namespace
