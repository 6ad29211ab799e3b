#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/testing/Core_TemporaryFolder.h"
#include "platform/PAL_Error.h"

namespace
{
int32_t g_LastIcon = -1;
int32_t g_LastButtons[3] = {};
int32_t g_LastCount = 0;
int32_t g_Choice = 0;

int32_t RecordingBox(const char*, const char*, int32_t icon, const int32_t* buttons, int32_t count)
{
    g_LastIcon = icon;
    g_LastCount = count;
    for (int32_t i = 0; i < count; ++i)
        g_LastButtons[i] = buttons[i];
    return g_Choice;
}

int32_t StderrBox(const char* caption, const char* text, int32_t, const int32_t*, int32_t)
{
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    return 0;
}

TEST(FailureReport, TextNamesTheCallTheCodeAndTheContext)
{
    const Core::String text =
        PAL::FormatFailureReport("DestroyWindow", 1400, "Invalid window handle.", "PAL::Window::Destory", "PAL_Window", 677);
    EXPECT_EQ(text, "The \"DestroyWindow\" function failed with error 1400: Invalid window handle.\n"
                    "Enclosing Function: PAL::Window::Destory\nFile: PAL_Window\nLine: 677");
}

TEST(FailureReport, ExitStatusKeepsEightBits)
{
    const struct
    {
        int32_t code;
        int expected;
    } cases[] = {{1400, 120}, {1, 1}, {255, 255}, {256, 1}, {0, 1}, {-1, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(PAL::ExitStatusFor(c.code), c.expected) << c.code;
}

// A report that reaches its box throws here instead of ending the process, so the test sees it.
int32_t ThrowingBox(const char*, const char* text, int32_t, const int32_t*, int32_t)
{
    throw std::runtime_error(text);
}

TEST(FailureReport, NothingHappensWithoutFailureOrCode)
{
    PAL::SetMessageBoxHook(&ThrowingBox);
    PAL::SetErrorContext("SomeCall", "Test", 10, "Here");
    PAL::SetLastError(5);
    EXPECT_NO_THROW(PAL::CheckLastError(false)) << "a pending code alone is not a failure";
    PAL::SetLastError(0);
    EXPECT_NO_THROW(PAL::CheckLastError(true)) << "a failure without a code is passed over";
    PAL::SetMessageBoxHook(nullptr);
}

TEST(FailureReport, SetErrorContextClearsTheLastError)
{
    PAL::SetLastError(17, "text");
    PAL::SetErrorContext("X", "Y", 1, "Z");
    EXPECT_EQ(PAL::GetLastError(), 0);
}

TEST(FailureReportDeathTest, ReportsAndExitsWithTheLowByte)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto failing = [] {
        PAL::SetMessageBoxHook(&StderrBox);
        PAL::SetErrorContext("DestroyWindow", "PAL::Window::Destory", 676, "PAL_Window");
        PAL::SetLastError(1400, "Invalid window handle.");
        PAL::CheckLastError(true);
    };
    EXPECT_EXIT(failing(), ::testing::ExitedWithCode(120),
                "\\[Error\\] The \"DestroyWindow\" function failed with error 1400: Invalid window handle.\n"
                "Enclosing Function: PAL::Window::Destory\nFile: PAL_Window\nLine: 677");
}

TEST(FailureReportDeathTest, ForcedReportWithoutCodeExitsNonZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto failing = [] {
        PAL::SetMessageBoxHook(&StderrBox);
        PAL::SetErrorContext("SDL_GL_CreateContext", "Renderer::RenderingContext::RenderingContext", 41, "F");
        PAL::ReportFailure(Core::String("no visual"));
    };
    EXPECT_EXIT(failing(), ::testing::ExitedWithCode(1), "failed with error 0: no visual\n");
}

// The report goes to standard error first, whole, and then to the box, so that a box closed
// unread still leaves it where the program was started from.
TEST(FailureReportDeathTest, TheReportReachesStderrBeforeTheBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto failing = [] {
        PAL::SetMessageBoxHook(&StderrBox);
        PAL::SetErrorContext("SDL_GL_MakeCurrent", "PAL::Window::Destory", 330, "PAL_Window");
        PAL::SetLastError(1, "BadMatch");
        PAL::CheckLastError(true);
    };
    EXPECT_EXIT(failing(), ::testing::ExitedWithCode(1),
                "Error: The \"SDL_GL_MakeCurrent\" function failed with error 1: BadMatch\n"
                "Enclosing Function: PAL::Window::Destory\nFile: PAL_Window\nLine: 331\n"
                "\\[Error\\] The \"SDL_GL_MakeCurrent\" function failed");
}

TEST(FailureReport, ErrnoCodesUseTheSystemText)
{
    PAL::SetLastError(2);
    EXPECT_EQ(PAL::GetLastErrorText(), Core::String(std::strerror(2)));
    PAL::SetLastError(0);
}

TEST(MessageBoxFlags, ButtonSetsAndAnswers)
{
    using namespace PAL;
    const struct
    {
        int32_t flags;
        std::vector<int32_t> buttons;
    } cases[] = {
        {0, {MB_OK}},
        {MB_OK, {MB_OK}},
        {MB_OK | MB_Cancel, {MB_OK, MB_Cancel}},
        {MB_Retry | MB_Cancel, {MB_Retry, MB_Cancel}},
        {MB_Abort | MB_Retry | MB_Ignore, {MB_Abort, MB_Retry, MB_Ignore}},
        {MB_Yes | MB_No, {MB_Yes, MB_No}},
        {MB_Yes | MB_No | MB_Cancel, {MB_Yes, MB_No, MB_Cancel}},
        {MB_Cancel | MB_TryAgain | MB_Continue, {MB_Cancel, MB_TryAgain, MB_Continue}},
        {MB_Yes | MB_Retry, {MB_OK}},
        {-1, {MB_OK}},
    };
    SetMessageBoxHook(&RecordingBox);
    for (const auto& c : cases)
    {
        for (int32_t choice = -1; choice <= static_cast<int32_t>(c.buttons.size()); ++choice)
        {
            g_Choice = choice;
            const int32_t answer = MessageBox("Caption", "Text", 3, c.flags);
            ASSERT_EQ(g_LastCount, static_cast<int32_t>(c.buttons.size())) << c.flags;
            for (size_t i = 0; i < c.buttons.size(); ++i)
                EXPECT_EQ(g_LastButtons[i], c.buttons[i]) << c.flags;
            const bool valid = choice >= 0 && choice < static_cast<int32_t>(c.buttons.size());
            EXPECT_EQ(answer, valid ? c.buttons[static_cast<size_t>(choice)] : MB_OK) << c.flags << " " << choice;
        }
    }
    EXPECT_EQ(g_LastIcon, 3);
    g_Choice = 0;
    EXPECT_EQ(MessageBox("Caption", "Text", 0, 0), 32);
    SetMessageBoxHook(nullptr);
}

} // namespace

namespace
{
// A display number no X server has taken: neither its socket nor its lock file exists.
std::string DisplayWithoutAServer()
{
    for (int n = 77; n < 400; ++n)
    {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
    return ":399";
}

// A socket that accepts connections as a compositor's does, and answers nothing, bound at a path of up
// to the whole address, with no terminating zero when the path fills it.
int ListenAt(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() > sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0)
        return -1;
    return fd;
}

// A box that was not shown is not an answer: the text must reach standard error, alone, and the
// first button answers. Not shown: no display (whatever dialog program the desktop has), a
// display with no server (the dialog program is not even asked, so its complaint stays off the
// terminal), and a dialog program that ends without naming a button, as zenity does when it cannot
// open its display, which SDL takes for an answer of no button.
TEST(MessageBoxDeathTest, WithoutADisplayTheTextGoesToStderr)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string cannotOpen = "#!/bin/sh\necho \"(zenity:1): Gtk-WARNING **: cannot open display: $DISPLAY\" >&2\nexit 1\n";
    const std::string noButton = "#!/bin/sh\nexit 1\n";
    const struct
    {
        const char* what;
        const char* zenity;  // null: no dialog program on PATH
        std::string display;
        bool compositor;  // WAYLAND_DISPLAY names a socket that answers
    } cases[] = {
        {"a zenity that cannot open a display", cannotOpen.c_str(), "", false},
        {"no dialog program at all", nullptr, "", false},
        {"a display with no server and a zenity that cannot open it", cannotOpen.c_str(), DisplayWithoutAServer(), false},
        {"a display that answers and a zenity that names no button", noButton.c_str(), "", true},
    };
    for (const auto& c : cases)
    {
        // Everything is made in the child, which leaves through std::exit: its folder goes first.
        auto show = [&] {
            int32_t answer = 0;
            {
                const CoreTesting::TemporaryFolder dialogs("lud_dialogs");
                if (c.zenity)
                {
                    std::ofstream(dialogs.File("zenity")) << c.zenity;
                    std::filesystem::permissions(dialogs.File("zenity"), std::filesystem::perms::owner_all);
                }
                const int compositor = c.compositor ? ListenAt(dialogs.File("wayland-test")) : -1;
                c.display.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", c.display.c_str(), 1);
                c.compositor ? setenv("WAYLAND_DISPLAY", "wayland-test", 1) : unsetenv("WAYLAND_DISPLAY");
                setenv("XDG_RUNTIME_DIR", dialogs.Path().c_str(), 1);
                setenv("PATH", dialogs.Path().c_str(), 1);
                if (c.compositor && compositor < 0)
                    std::exit(5);
                answer = PAL::MessageBox("Caption", "Text body", 1, PAL::MB_Yes | PAL::MB_No);
                if (compositor >= 0)
                    close(compositor);
            }
            std::exit(answer == PAL::MB_Yes ? 3 : 4);
        };
        EXPECT_EXIT(show(), ::testing::ExitedWithCode(3), "^Caption: Text body\n$") << c.what;
    }
}

// The compositor's socket path from WAYLAND_DISPLAY is copied into the socket address with its zero:
// a path one under the address and one that fills it but for the zero are asked (the dialog program
// runs); one that fills it and one past it are not, even where a socket listens at the whole path.
TEST(MessageBoxDeathTest, AWaylandPathIsAskedOnlyWhenItFitsTheSocketAddressWithItsZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr size_t kRoom = sizeof(sockaddr_un::sun_path);
    const std::string asking = "#!/bin/sh\necho asked >&2\nexit 1\n";
    const struct
    {
        size_t length;
        bool asked;
    } cases[] = {{kRoom - 2, true}, {kRoom - 1, true}, {kRoom, false}, {kRoom + 1, false}};
    for (const auto& c : cases)
    {
        auto show = [&] {
            int32_t answer = 0;
            {
                const CoreTesting::TemporaryFolder dialogs("lud_wl");
                const std::string folder = dialogs.Path().string() + "/";
                if (folder.size() + 1 >= c.length)
                    std::exit(6);  // TMPDIR is too long for this case
                std::ofstream(dialogs.File("zenity")) << asking;
                std::filesystem::permissions(dialogs.File("zenity"), std::filesystem::perms::owner_all);
                const std::string path = folder + std::string(c.length - folder.size(), 'w');
                const int compositor = ListenAt(path);
                if (c.length <= kRoom && compositor < 0)
                    std::exit(5);
                unsetenv("DISPLAY");
                setenv("WAYLAND_DISPLAY", path.c_str(), 1);
                setenv("XDG_RUNTIME_DIR", dialogs.Path().c_str(), 1);
                setenv("PATH", dialogs.Path().c_str(), 1);
                answer = PAL::MessageBox("Caption", "Text body", 1, PAL::MB_Yes | PAL::MB_No);
                if (compositor >= 0)
                    close(compositor);
            }
            std::exit(answer == PAL::MB_Yes ? 3 : 4);
        };
        EXPECT_EXIT(show(), ::testing::ExitedWithCode(3),
                    c.asked ? "^asked\nCaption: Text body\n$" : "^Caption: Text body\n$")
            << c.length << " bytes";
    }
}
} // namespace
