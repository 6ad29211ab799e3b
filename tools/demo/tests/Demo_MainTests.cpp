#include <gtest/gtest.h>


#include "core/app/Engine_Main.h"
#include "tools/demo/Demo_Game.h"

namespace
{

TEST(DemoOptions, ReadsTheCommandLine)
{
    const Demo::Options o = Demo::ParseOptions("--frames 90 --close-at 5 --cancel-close --unlocked --fullscreen junk");
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.closeAt, 5);
    EXPECT_TRUE(o.cancelClose);
    EXPECT_FALSE(o.locked);
    EXPECT_TRUE(o.fullScreen);
    const Demo::Options d = Demo::ParseOptions("--frames -4 --close-at");
    EXPECT_EQ(d.frames, 0);
    EXPECT_EQ(d.closeAt, 0);
    EXPECT_TRUE(d.locked);
}

// Through the engine main with the real renderer: needs a display (Xvfb in the test suite).
TEST(DemoMain, RunsLockedFramesAndEndsAfterThePostedQuit)
{
    EXPECT_EQ(Engine::Main("--frames 45"), 0);
    const Demo::Stats& s = Demo::GetStats();
    EXPECT_EQ(s.frames, 45);
    EXPECT_EQ(s.shutdowns, 1);
    // 44 locked frames of at least 1000/60 ms lie between the first and the last Update.
    EXPECT_GE(s.lastFrameTime - s.firstFrameTime, 44 * 1000.0 / 60.0);
}

TEST(DemoMain, ACancelledCloseKeepsItRunning)
{
    EXPECT_EQ(Engine::Main("--frames 30 --close-at 5 --cancel-close"), 0);
    EXPECT_EQ(Demo::GetStats().closeRequests, 1);
    EXPECT_EQ(Demo::GetStats().frames, 30);
}

TEST(DemoMain, ACloseRequestEndsTheLoopAtOnce)
{
    EXPECT_EQ(Engine::Main("--frames 30 --close-at 5"), 0);
    EXPECT_EQ(Demo::GetStats().frames, 5);
    EXPECT_EQ(Demo::GetStats().shutdowns, 1);
}

TEST(DemoMain, RunsWithTheFullScreenRecord)
{
    // Whether the display took the mode is the renderer's answer; the loop runs either way.
    EXPECT_EQ(Engine::Main("--frames 3 --fullscreen"), 0);
    EXPECT_EQ(Demo::GetStats().frames, 3);
}

} // namespace
