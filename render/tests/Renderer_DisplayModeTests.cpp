// The display-mode table and its best-match rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/Renderer_AdapterInformation.h"

namespace {

using Renderer::DisplayMode;
using Renderer::DisplayModes;

struct ClosestCase {
    const char* what;
    std::vector<DisplayMode> modes;
    DisplayMode requested;
    DisplayMode expected;
};

// The case's description with underscores for spaces: "depth_rounds_up".
std::string ClosestName(const ClosestCase& c) {
    std::string name = c.what;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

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
    const DisplayModes modes({{1280, 720, 32, 60}, {800, 600, 32, 75}, {1280, 720, 32, 60}, {800, 600, 16, 60}});
    EXPECT_EQ(modes.GetModes().size(), 4u) << "the enumeration keeps duplicates";
    EXPECT_EQ(modes.GetColorDepths(), (std::vector<int32_t>{16, 32}));
    const auto resolutions = modes.GetResolutions(32);
    ASSERT_EQ(resolutions.size(), 2u);
    EXPECT_EQ(resolutions[0], DisplayModes::Resolution(800, 600));
    EXPECT_EQ(modes.GetRefreshRates(32, {1280, 720}), (std::vector<int32_t>{60}));
    EXPECT_TRUE(modes.GetRefreshRates(24, {1280, 720}).empty());
}

TEST(AdapterTest, FullScreenNeedsAWindowAndNeverStacks) {
    Core::SmartPointer<Renderer::Adapter> adapter(LUD_NEW Renderer::Adapter(std::vector<DisplayMode>{{1280, 720, 32, 60}}));
    adapter->SetRequestedDisplayMode({1280, 720, 32, 85});
    EXPECT_FALSE(adapter->TestDisplayMode()) << "no window to change the mode on";
    adapter->SetFullScreenMode(true);
    EXPECT_FALSE(adapter->IsDisplayModeChanged());
    adapter->SetFullScreenMode(false);
    EXPECT_FALSE(adapter->IsDisplayModeChanged());
}

} // namespace
