#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>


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
// With no display the box is never shown, whatever dialog program the desktop has: the text must
// reach standard error and the first button answers. A zenity on PATH that fails for want of a
// display (as the real one does) must not be taken for a box that was shown and answered.
TEST(MessageBoxDeathTest, WithoutADisplayTheTextGoesToStderr)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CoreTesting::TemporaryFolder dialogs("lud_dialogs");
    const std::string failing = (dialogs.Path() / "failing").string();
    const std::string none = (dialogs.Path() / "none").string();
    std::filesystem::create_directories(failing);
    std::filesystem::create_directories(none);
    std::ofstream(failing + "/zenity") << "#!/bin/sh\necho 'zenity: cannot open display: ' >&2\nexit 1\n";
    std::filesystem::permissions(failing + "/zenity", std::filesystem::perms::owner_all);
    const struct
    {
        const char* what;
        std::string path;
    } cases[] = {
        {"a zenity that cannot open a display", failing},
        {"no dialog program at all", none},
    };
    for (const auto& c : cases)
    {
        auto show = [&] {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("PATH", c.path.c_str(), 1);
            const int32_t answer = PAL::MessageBox("Caption", "Text body", 1, PAL::MB_Yes | PAL::MB_No);
            std::exit(answer == PAL::MB_Yes ? 3 : 4);
        };
        EXPECT_EXIT(show(), ::testing::ExitedWithCode(3), "^Caption: Text body\n$") << c.what;
    }
}
} // namespace
