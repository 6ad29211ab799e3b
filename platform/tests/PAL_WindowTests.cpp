#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "core/Core_Runtime.h"
#include "platform/PAL_FileSystem.h"
#include "platform/PAL_Window.h"

namespace
{

TEST(ClientPlacement, CentredOnlyWhenBothSidesFitStrictly)
{
    const struct
    {
        int32_t width, height, workWidth, workHeight;
        int32_t left, top;
    } cases[] = {
        {1280, 720, 1920, 1050, 320, 165},
        {1280, 720, 1280, 1024, 0, 0},
        {1280, 720, 1920, 720, 0, 0},
        {1280, 720, 1281, 721, 0, 0}, // (1 / 2) in integer division
        {1280, 720, 1283, 723, 1, 1},
        {100, 100, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        const PAL::ClientPlacement p = PAL::PlaceClientRect(c.width, c.height, c.workWidth, c.workHeight);
        EXPECT_EQ(p.left, c.left) << c.workWidth << "x" << c.workHeight;
        EXPECT_EQ(p.top, c.top) << c.workWidth << "x" << c.workHeight;
    }
}

TEST(NoDisplayText, NamesTheVariablesAsSetAndTheReason)
{
    const struct
    {
        const char* x11;
        const char* wayland;
        const char* reason;
        const char* text;
    } cases[] = {
        {nullptr, nullptr, nullptr, "No display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"", "", "", "No display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {":77", nullptr, "x11 not available",
         "No display could be opened (DISPLAY is \":77\"; WAYLAND_DISPLAY is not set): x11 not available"},
        {"", "wayland-1", nullptr, "No display could be opened (DISPLAY is not set; WAYLAND_DISPLAY is \"wayland-1\")"},
        {":0", "wayland-0", "", "No display could be opened (DISPLAY is \":0\"; WAYLAND_DISPLAY is \"wayland-0\")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PAL::DescribeNoDisplay(c.x11, c.wayland, c.reason), Core::String(c.text)) << c.text;
}

// Everything below needs a display (the test suite runs under Xvfb).
class WindowTest : public ::testing::Test
{
protected:
    PAL::VideoSession video;
    void SetUp() override
    {
        // Window-manager behaviour needs a real X server (Xvfb in the test suite).
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!video.IsValid() || !driver || std::string(driver) != "x11")
            GTEST_SKIP() << "no X11 display: " << SDL_GetError();
        Drain();
    }
    void TearDown() override { Drain(); }
    static void Drain()
    {
        while (!PAL::PumpMessages())
        {
        }
    }
};

int g_CloseCalls = 0;
void CancelClose(PAL::Window*, bool* cancel)
{
    ++g_CloseCalls;
    *cancel = true;
}
void AllowClose(PAL::Window*, bool*)
{
    ++g_CloseCalls;
}

TEST_F(WindowTest, StartsHiddenWithAllSwitchesOnButShown)
{
    PAL::Window window(320, 200);
    ASSERT_NE(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetDeviceContext(), window.GetHandle());
    EXPECT_FALSE(window.IsShown());
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(window.HasBorder() && window.HasCaption() && window.HasSizingFrame());
    EXPECT_TRUE(window.HasMinimizeBox() && window.HasMaximizeBox());
    int32_t w = 0, h = 0;
    window.GetClientSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(PAL::Window::FromWindowId(SDL_GetWindowID(window.GetHandle())), &window);
}

TEST_F(WindowTest, StyleSwitchesKeepTheClientSize)
{
    PAL::Window window(640, 360);
    window.Show(true);
    for (int round = 0; round < 2; ++round)
    {
        window.SetBorder(false);
        window.SetSizingFrame(false);
        window.SetMaximizeBox(false);
        PAL::PumpMessages();
        int32_t w = 0, h = 0;
        window.GetClientSize(w, h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 360);
        EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_BORDERLESS);
        window.SetBorder(true);
        PAL::PumpMessages();
        window.GetClientSize(w, h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 360);
        EXPECT_FALSE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_BORDERLESS);
        EXPECT_FALSE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_RESIZABLE);
    }
}

TEST_F(WindowTest, TitleIconAndPixelFormatAreRecorded)
{
    PAL::Window window(100, 100);
    window.SetTitle("Ludora test");
    EXPECT_EQ(window.GetTitle(), "Ludora test");
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "Ludora test");
    const Core::String icon = PAL::GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico";
    window.SetIcon(icon);
    EXPECT_EQ(window.GetIcon(), icon);
    window.SetIcon("\\no\\such.ico"); // nothing reported
    window.SetPixelFormat(7);
    EXPECT_EQ(window.GetPixelFormat(), 7);
    window.Destory();
    EXPECT_EQ(window.GetPixelFormat(), 0);
    EXPECT_EQ(window.GetHandle(), nullptr);
    window.Destory(); // a second time does nothing
}

TEST_F(WindowTest, CloseRequestsAndTheQuitMessage)
{
    PAL::Window window(100, 100);
    auto requestClose = [&] {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(window.GetHandle());
        SDL_PushEvent(&e);
    };

    g_CloseCalls = 0;
    window.SetOnClose(&CancelClose);
    requestClose();
    EXPECT_TRUE(PAL::PumpMessages()); // cancelled: the program goes on
    EXPECT_EQ(g_CloseCalls, 1);

    window.SetOnClose(&AllowClose);
    requestClose();
    EXPECT_FALSE(PAL::PumpMessages()); // the quit it posts is taken by the same pump
    EXPECT_EQ(g_CloseCalls, 2);
    EXPECT_TRUE(PAL::PumpMessages());

    window.SetOnClose(nullptr);
    requestClose();
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, PumpStopsAtTheFirstQuit)
{
    PAL::PostQuit();
    PAL::PostQuit(); // a waiting quit is not doubled
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());

    SDL_Event user = {};
    user.type = SDL_USEREVENT;
    PAL::PostQuit();
    SDL_PushEvent(&user);
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(SDL_HasEvent(SDL_USEREVENT)); // what came behind the quit stays queued
    EXPECT_TRUE(PAL::PumpMessages());
}

// SIGHUP, as SIGTERM: the pump after it answers as for the quit message, once; a hangup the process
// was started ignoring (nohup) stays ignored. Each in a process of its own, whose signal set-up is
// its start's.
TEST(HangUpTest, AHangUpEndsThePumpAsAQuitDoesUnlessIgnored)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool ignored : {false, true})
    {
        auto hangUp = [&] {
            std::signal(SIGHUP, ignored ? SIG_IGN : SIG_DFL);
            PAL::PumpMessages();
            std::raise(SIGHUP);
            const bool first = PAL::PumpMessages();
            const bool second = PAL::PumpMessages();
            std::exit(!first && second ? 3 : first && second ? 4 : 5);
        };
        EXPECT_EXIT(hangUp(), ::testing::ExitedWithCode(ignored ? 4 : 3), "") << (ignored ? "ignored" : "default");
    }
}

// A window destroyed from outside, or the program's connection killed as xkill does: the X error
// or the lost connection no longer ends the process inside Xlib. The pump answers as for the quit
// message from then on, the loss is named once, and the window's teardown returns.
TEST_F(WindowTest, ALostDisplayEndsThePumpAsAQuitDoes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    enum class Loss
    {
        WindowDestroyed,
        ConnectionKilled
    };
    const struct
    {
        Loss loss;
        const char* named;
    } cases[] = {
        {Loss::WindowDestroyed, "The display reported an error on request [0-9]+\\.[0-9]+ \\(Bad[A-Za-z]+ [^\n]*\\): "
                                "the program ends as when its window is closed\n"},
        {Loss::ConnectionKilled, "The connection to the display \"[^\"]+\" was lost: "
                                 "the program ends as when its window is closed\n"},
    };
    for (const auto& c : cases)
    {
        auto lose = [&] {
            PAL::Window window(100, 100);
            window.Show(true);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (!SDL_GetWindowWMInfo(window.GetHandle(), &info) || info.subsystem != SDL_SYSWM_X11)
                std::exit(10);
            Display* other = XOpenDisplay(nullptr);
            if (!other)
                std::exit(11);
            if (c.loss == Loss::WindowDestroyed)
                XDestroyWindow(other, info.info.x11.window);
            else
                XKillClient(other, info.info.x11.window);
            XSync(other, False);
            XCloseDisplay(other);
            // Each round makes a request on the window, which the display answers with an error
            // once the window is gone; the limit only catches a display that never answers.
            bool pumping = true;
            const double start = Core::GetTime();
            for (int round = 0; pumping && Core::GetTime() - start < 60000.0; ++round)
            {
                window.SetTitle(Core::String("round ") + Core::ToString(round));
                pumping = PAL::PumpMessages();
                SDL_Delay(10);
            }
            const bool stays = !PAL::PumpMessages() && PAL::IsDisplayLost();
            window.Destory();
            std::exit(!pumping && stays && !window.GetHandle() ? 3 : 4);
        };
        EXPECT_EXIT(lose(), ::testing::ExitedWithCode(3), c.named);
    }
}

} // namespace
