// The display-mode table and its best-match rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/PAL_Error.h"
#include "render/Renderer_AdapterInformation.h"

namespace {

using Renderer::DisplayMode;
using Renderer::DisplayModes;

// One row of the best-match table. Modes are written as width, height, bits per pixel and refresh
// rate, and the description serves both as test name and as failure message.
struct ClosestCase {
    const char* what;
    std::vector<DisplayMode> modes;
    DisplayMode requested;
    DisplayMode expected;
};

// The case's description with underscores for spaces: "depth_rounds_up".
std::string ClosestName(const ClosestCase& c) {
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, and each name
    // once per suite, so descriptions must be unique and free of other punctuation.
    std::string name = c.what;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ClosestCase& c, std::ostream* os) { *os << ClosestName(c); }

class ClosestModeTest : public ::testing::TestWithParam<ClosestCase> {};

TEST_P(ClosestModeTest, PicksTheListedBestMatch) {
    const ClosestCase& c = GetParam();
    const DisplayMode found = DisplayModes(c.modes).FindClosestMode(c.requested);
    EXPECT_EQ(found.width, c.expected.width) << c.what;
    EXPECT_EQ(found.height, c.expected.height) << c.what;
    EXPECT_EQ(found.bitsPerPixel, c.expected.bitsPerPixel) << c.what;
    EXPECT_EQ(found.refreshRate, c.expected.refreshRate) << c.what;
}

// The choice narrows in three steps: depth, then resolution among the modes of that depth, then
// rate among those left. An inexact depth or rate goes up if it can, otherwise to the highest
// listed: 85 Hz becomes 100 from {60, 100} but 75 from {60, 75}. For resolution an exact match
// comes first, then the same width and taller, then wider, then the largest. So a 16-bit 1280 x
// 720 loses to a 32-bit 800 x 600 when 32 bits are asked for.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClosestModeTest,
    ::testing::Values(
        ClosestCase{"depth rounds up", {{640, 480, 16, 60}, {640, 480, 32, 60}}, {640, 480, 24, 60}, {640, 480, 32, 60}},
        ClosestCase{"depth falls to the largest", {{640, 480, 8, 60}, {640, 480, 16, 60}}, {640, 480, 32, 60},
                    {640, 480, 16, 60}},
        ClosestCase{"exact resolution",
                    {{1024, 768, 32, 60}, {1280, 720, 32, 60}, {1280, 800, 32, 60}},
                    {1280, 720, 32, 60},
                    {1280, 720, 32, 60}},
        ClosestCase{"as wide and taller",
                    {{1024, 768, 32, 60}, {1280, 800, 32, 60}, {1366, 768, 32, 60}},
                    {1280, 720, 32, 60},
                    {1280, 800, 32, 60}},
        ClosestCase{"wider", {{1280, 600, 32, 60}, {1360, 768, 32, 60}}, {1280, 720, 32, 60}, {1360, 768, 32, 60}},
        ClosestCase{"largest when none fits", {{800, 600, 32, 60}, {1024, 768, 32, 60}}, {1280, 720, 32, 60},
                    {1024, 768, 32, 60}},
        ClosestCase{"rate falls to the highest", {{1280, 720, 32, 60}, {1280, 720, 32, 75}}, {1280, 720, 32, 85},
                    {1280, 720, 32, 75}},
        ClosestCase{"rate exact", {{1280, 720, 32, 60}, {1280, 720, 32, 85}, {1280, 720, 32, 100}},
                    {1280, 720, 32, 85}, {1280, 720, 32, 85}},
        ClosestCase{"rate rounds up", {{1280, 720, 32, 60}, {1280, 720, 32, 100}}, {1280, 720, 32, 85},
                    {1280, 720, 32, 100}},
        ClosestCase{"resolution only from the chosen depth",
                    {{1280, 720, 16, 60}, {800, 600, 32, 60}},
                    {1280, 720, 32, 60},
                    {800, 600, 32, 60}},
        ClosestCase{"no modes keeps the initial record", {}, {1280, 720, 32, 85}, {100, 100, 16, 60}}),
    [](const auto& info) { return ClosestName(info.param); });

TEST(DisplayModesTest, TableListsEachModeOnceInOrder) {
    // One mode is listed twice and the sizes and depths are out of order, so the derived lists
    // must both sort and drop repeats.
    const DisplayModes modes({{1280, 720, 32, 60}, {800, 600, 32, 75}, {1280, 720, 32, 60}, {800, 600, 16, 60}});
    EXPECT_EQ(modes.GetModes().size(), 4u) << "the enumeration keeps duplicates";
    EXPECT_EQ(modes.GetColorDepths(), (std::vector<int32_t>{16, 32}));
    const auto resolutions = modes.GetResolutions(32);
    // Three 32-bit entries hold two sizes, and 800 x 600 comes first although it was listed
    // second.
    ASSERT_EQ(resolutions.size(), 2u);
    EXPECT_EQ(resolutions[0], DisplayModes::Resolution(800, 600));
    EXPECT_EQ(modes.GetRefreshRates(32, {1280, 720}), (std::vector<int32_t>{60}));
    // A depth that no mode has gives an empty list.
    EXPECT_TRUE(modes.GetRefreshRates(24, {1280, 720}).empty());
}

TEST(AdapterTest, FullScreenNeedsAWindowAndNeverStacks) {
    Core::SmartPointer<Renderer::Adapter> adapter(LUD_NEW Renderer::Adapter(std::vector<DisplayMode>{{1280, 720, 32, 60}}));
    // The requested 85 Hz is not what the single listed mode has, so there would be a change to
    // make if a window were present.
    adapter->SetRequestedDisplayMode({1280, 720, 32, 85});
    EXPECT_FALSE(adapter->TestDisplayMode()) << "no window to change the mode on";
    // Going to full screen and back without a window must leave the changed flag down both times.
    adapter->SetFullScreenMode(true);
    EXPECT_FALSE(adapter->IsDisplayModeChanged());
    adapter->SetFullScreenMode(false);
    EXPECT_FALSE(adapter->IsDisplayModeChanged());
}

// A mode the display cannot tell is left out of the list and named once, on standard error; the
// modes around it are kept, and so is the game.
TEST(DisplayModesTest, AModeThatCannotBeToldIsLeftOutAndNamedOnce) {
    Renderer::DisplayModeQueries queries;
    // The queries stand in for the display, so the test needs no video: three modes are announced
    // and the middle one fails.
    queries.count = [](int32_t, std::string&) { return 3; };
    // Counts the queries per mode, so that a second attempt at the failed one would show.
    int asked[3] = {0, 0, 0};
    queries.mode = [&asked](int32_t, int32_t index, DisplayMode& mode, std::string& why) {
        ++asked[index];
        if (index == 1) {
            why = "the driver lost it";
            return false;
        }
        // Index 0 gives a width of 640 and index 2 gives 1920; the missing 1280 marks the mode
        // left out.
        mode = DisplayMode{640 * (index + 1), 480, 32, 60};
        return true;
    };
    ::testing::internal::CaptureStderr();
    // The modes are queried during construction, so the capture has to start before this line. The
    // 2 is the display number that the message repeats.
    const DisplayModes modes(2, queries);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Display mode 1 of display 2 cannot be told (SDL_GetDisplayMode: the driver lost it): it is left out\n");
    EXPECT_EQ(modes.GetModes(), (std::vector<DisplayMode>{{640, 480, 32, 60}, {1920, 480, 32, 60}}));
    EXPECT_EQ(modes.GetResolutions(32).size(), 2u);
    EXPECT_EQ(std::vector<int>(std::begin(asked), std::end(asked)), (std::vector<int>{1, 1, 1})) << "each asked once";
}

// Replaces the message box in the child process, so that a failure report needs nobody to dismiss
// it.
int32_t SilentBox(const char*, const char*, int32_t, const int32_t*, int32_t) { return 0; }

// Only the current mode is needed to run: SDL refusing it is the failure report's, naming the call,
// SDL's reason and where it was made, and the process ends. A list of modes SDL refuses is named on
// standard error and leaves none, and the process goes on. Without video nothing is asked and nothing
// is said (the window made next reports the missing display). SDL's dummy driver has one display
// wherever the test runs.
TEST(DisplayModesDeathTest, OnlyTheCurrentModeFailingEndsTheProcess) {
    // The threadsafe style runs the test binary afresh for each death test, so a child inherits
    // neither threads nor SDL state from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string notThere = "failed with error 0: displayIndex must be in the range 0 - 0\n";
    // Each row runs in its own child process; status is the exit code expected from it and report
    // a regular expression for what it writes on standard error.
    const struct {
        const char* what;
        const char* driver;  // null: no video at all
        std::function<void()> query;
        int status;
        std::string report;
    } cases[] = {
        {"the desktop mode of a display that is not there", "dummy", [] { DisplayModes::GetCurrentDisplayMode(7); }, 1,
         "^Error: The \"SDL_GetDesktopDisplayMode\" function " + notThere +
             "Enclosing Function: Renderer::DisplayModes::GetCurrentDisplayMode\nFile: Renderer_AdapterInformation\n"
             "Line: [0-9]+\n$"},
        {"the modes of a display that is not there", "dummy",
         [] {
             // A failed expectation in the child would not reach the parent, so a wrong result is
             // turned into exit code 2, which no row expects.
             if (!DisplayModes(7).GetModes().empty()) std::exit(2);
         },
         0,
         "^The display modes of display 7 cannot be listed \\(SDL_GetNumDisplayModes: displayIndex must be in the "
         "range 0 - 0\\): none is offered\n$"},
        {"the primary display", "dummy",
         [] {
             if (DisplayModes::GetCurrentDisplayMode().width <= 0 || DisplayModes().GetModes().empty()) std::exit(2);
         },
         0, "^$"},
        {"no video", nullptr,
         [] {
             // Without video the current mode equals a default-made DisplayMode and the list is
             // empty.
             if (!(DisplayModes::GetCurrentDisplayMode() == DisplayMode{}) || !DisplayModes().GetModes().empty())
                 std::exit(2);
         },
         0, "^$"},
    };
    for (const auto& c : cases) {
        // Runs in the child only, so the hook and the environment changes do not leak into other
        // tests.
        auto ask = [&] {
            PAL::SetMessageBoxHook(&SilentBox);
            // With both variables gone SDL cannot reach a desktop session of the machine, which
            // the row without a driver depends on.
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            c.driver ? setenv("SDL_VIDEODRIVER", c.driver, 1) : unsetenv("SDL_VIDEODRIVER");
            c.query();
            // Reached only when the query returns; the first row must end with code 1 inside the
            // query instead. EXPECT_EXIT needs the statement to end the process, so success exits
            // as well.
            std::exit(0);
        };
        // The patterns are anchored at both ends, so extra output fails a row, and "^$" demands
        // silence.
        EXPECT_EXIT(ask(), ::testing::ExitedWithCode(c.status), c.report) << c.what;
    }
}

} // namespace
