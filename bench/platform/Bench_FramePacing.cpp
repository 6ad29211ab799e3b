// Frame pacing of the locked frame loop: runs 600 frames at a locked 60 fps through the engine
// main with the real renderer and prints the median, 1st and 99th percentile of the interval
// between frame starts and the processor time the loop used. Needs a display (Xvfb will do).
//   bench_frame_pacing [frames]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/app/Engine_Main.h"
#include "core/app/Engine_RenderingApplication.h"
#include "math/Math_Color.h"

namespace
{
// Length of the run in intervals between frames. N intervals need N + 1 frame starts, so the loop
// performs g_Frames + 1 updates.
int g_Frames = 600;
std::vector<double> g_Starts;
double g_CpuStart = 0.0;
double g_CpuEnd = 0.0;

// Processor time of the whole process in milliseconds, summed over its threads, so the share of
// one core that main prints can exceed 100%. A reading of 2 s and 500000000 ns gives 2500.0.
double CpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

class PacingGame : public Engine::RenderingApplication
{
public:
    explicit PacingGame(const Engine::ApplicationParameters& p) : Engine::RenderingApplication(p)
    {
        SetDesiredFrameRate(60.0);
        LockFrameRate(true);
        // No v-sync: the lock alone paces the loop.
        SetVSync(false);
    }
    void Update() override
    {
        const double now = Core::GetTime();
        // The processor clock starts at the first update, so engine start-up stays out of the
        // figure and it spans the same frames as the wall time.
        if (g_Starts.empty())
            g_CpuStart = CpuMilliseconds();
        g_Starts.push_back(now);
        Math::Color c;
        c.r = 0.2f;
        c.g = 0.3f;
        c.b = static_cast<float>(g_Starts.size() % 60) / 60.0f;
        c.a = 1.0f;
        GetRenderer()->ClearColorBuffer(c);
        // The equality holds for one update only. A further update would add another start, and
        // main would then reject the run.
        if (static_cast<int>(g_Starts.size()) == g_Frames + 1)
        {
            g_CpuEnd = CpuMilliseconds();
            Exit();
        }
    }
};

Core::SmartPointer<Engine::Application>& MakeGame(Core::SmartPointer<Engine::Application>& game, const char*)
{
    Engine::ApplicationParameters p;
    p.fullScreen = false;
    p.verticalSync = false;
    game = LUD_NEW PacingGame(p);
    return game;
}

// Sorts its own copy and interpolates between the two nearest ranks. For 600 values and fraction
// 0.99 the position is 593.01, so the result is 99% of values[593] plus 1% of values[594]. The
// list must not be empty, because size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double position = fraction * static_cast<double>(values.size() - 1);
    const size_t low = static_cast<size_t>(position);
    const size_t high = std::min(low + 1, values.size() - 1);
    const double t = position - static_cast<double>(low);
    return values[low] * (1.0 - t) + values[high] * t;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_Frames = std::max(10, std::min(100000, std::atoi(argv[1])));
    // Room for every start is taken up front, so push_back does not reallocate during the measured
    // frames.
    g_Starts.reserve(static_cast<size_t>(g_Frames) + 1);
    Engine::RunMain("", &MakeGame);
    // A loop that ended early, or ran on, has no full set of intervals, so no figures are printed.
    if (static_cast<int>(g_Starts.size()) != g_Frames + 1)
    {
        std::fprintf(stderr, "the loop ended after %zu frames\n", g_Starts.size());
        return 1;
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < g_Starts.size(); ++i)
        intervals.push_back(g_Starts[i] - g_Starts[i - 1]);
    const double wall = g_Starts.back() - g_Starts.front();
    const double cpu = g_CpuEnd - g_CpuStart;
    std::printf("frames locked at 60 fps: %d\n", g_Frames);
    std::printf("frame interval ms: median %.3f, p1 %.3f, p99 %.3f (min %.3f, max %.3f)\n",
                Percentile(intervals, 0.5), Percentile(intervals, 0.01), Percentile(intervals, 0.99),
                Percentile(intervals, 0.0), Percentile(intervals, 1.0));
    std::printf("wall time %.1f ms, CPU time %.1f ms (%.1f%% of one core, %.3f ms per frame)\n", wall, cpu,
                100.0 * cpu / wall, cpu / g_Frames);
    return 0;
}
