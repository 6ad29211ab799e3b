// Idle CPU of the game waiting in the menu hub for its player, beside about the least a game could
// spend there. The game (OpenGL through llvmpipe, its frame lock at 50 fps, its sound thread) is
// taken by keys through its screens into the hub and left there with no key down; then the small
// SDL2 program bench_idle_peer (clear, swap, SDL_Delay to the same 20 ms frame) runs as long under
// the same display. Prints processor time as % of one core: the game's main thread (user and
// system) beside the work its frames need (BeginFrame to the end of the buffer swap), the whole
// process beside the small program's, the game's frame intervals (median and 99th percentile) and
// its memory in the hub (resident, and the peak so far, and where it lies: anonymous memory, the GL
// driver's files, other files, shared memory).
//
//   bench_idle [seconds]      (default 10; needs a display: xvfb-run -a -s "-screen 0 1280x720x24")
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Core_Runtime.h"
#include "game/testing/Wendle_GameHarness.h"
#include "platform/Input_Keyboard.h"
#include "platform/PAL_MemoryUsage.h"
#include "render/Internal_TextureOGL.h"

namespace {

constexpr unsigned kHubIndex = 2;

struct Cpu {
    double user = 0.0, system = 0.0;  // milliseconds
};

Cpu Usage(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return {usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0,
            usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0};
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// The game with its frames timed: when each starts, and the main thread's processor time of its work
// (BeginFrame until the locked wait takes over at the frame's first Idle; a frame with no wait is all
// work) and of its wait.
class TimedGame : public Wendle {
public:
    using Wendle::Wendle;
    std::vector<double> starts;
    double workCpuMs = 0.0, waitCpuMs = 0.0, workWallMs = 0.0;

    void BeginFrame() override {
        m_start = Core::GetTime();
        m_cpuStart = ThreadCpuMs();
        starts.push_back(m_start);
        m_waiting = false;
        Wendle::BeginFrame();
    }
    void Idle() override {
        if (!m_waiting) EndWork();
        Wendle::Idle();
    }
    void EndFrame() override {
        Wendle::EndFrame();
        if (!m_waiting) EndWork();
        waitCpuMs += ThreadCpuMs() - m_cpuWaitStart;
    }

private:
    void EndWork() {
        m_cpuWaitStart = ThreadCpuMs();
        workCpuMs += m_cpuWaitStart - m_cpuStart;
        workWallMs += Core::GetTime() - m_start;
        m_waiting = true;
    }
    double m_start = 0.0, m_cpuStart = 0.0, m_cpuWaitStart = 0.0;
    bool m_waiting = false;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

bool RunGame(double seconds) {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    options.drawing = true;
    options.realRenderer = true;
    options.makeGame = [](MyLevelFactory* factory, const Engine::ApplicationParameters& parameters,
                          unsigned startingLevel) -> Wendle* {
        return LUD_NEW TimedGame(factory, parameters, startingLevel);
    };
    WendleTesting::GameHarness harness(options);
    auto& game = static_cast<TimedGame&>(harness.GetGame());
    // The intro, the jump key (the up arrow), the hub.
    harness.Step(3);
    harness.Tap(Input::Key_Return);
    if (!harness.StepUntil([&] { return harness.GetLevelIndex() == 1 && !game.IsSwitchRequested(); }, 300)) return false;
    harness.Step(2);
    harness.Tap(Input::Key_Up);
    harness.Tap(Input::Key_Return);
    if (!harness.StepUntil([&] { return harness.GetLevelIndex() == kHubIndex && !game.IsSwitchRequested(); }, 300))
        return false;
    harness.Step(50);  // the hub's first second: its objects started, the player standing

    game.LockFrameRate(true);
    game.starts.clear();
    game.workCpuMs = game.waitCpuMs = game.workWallMs = 0.0;
    const Cpu thread0 = Usage(RUSAGE_THREAD), process0 = Usage(RUSAGE_SELF);
    const double start = Core::GetTime();
    while (Core::GetTime() - start < seconds * 1000.0) harness.Step();
    const double wall = Core::GetTime() - start;
    const Cpu thread1 = Usage(RUSAGE_THREAD), process1 = Usage(RUSAGE_SELF);

    std::vector<double> intervals;
    for (std::size_t i = 1; i < game.starts.size(); ++i) intervals.push_back(game.starts[i] - game.starts[i - 1]);
    const auto percent = [wall](double ms) { return ms / wall * 100.0; };
    std::printf("game in the hub, %zu frames of %.1f s\n", game.starts.size(), wall / 1000.0);
    std::printf("  main thread                   %5.1f%% of a core (user %.1f%%, system %.1f%%)\n",
                percent(thread1.user - thread0.user + thread1.system - thread0.system),
                percent(thread1.user - thread0.user), percent(thread1.system - thread0.system));
    std::printf("    of it the frames' work      %5.1f%% (%.2f ms a frame, %.2f ms from the frame's start to its wait)\n",
                percent(game.workCpuMs), game.workCpuMs / static_cast<double>(game.starts.size()),
                game.workWallMs / static_cast<double>(game.starts.size()));
    std::printf("    and the locked wait         %5.1f%%\n", percent(game.waitCpuMs));
    std::printf("  process                       %5.1f%% of a core\n",
                percent(process1.user - process0.user + process1.system - process0.system));
    std::printf("  frame interval                median %.2f ms, 99th percentile %.2f ms\n", Percentile(intervals, 0.5),
                Percentile(intervals, 0.99));
    const PAL::MemoryUsage usage = PAL::ReadMemoryUsage();
    const auto mib = [](uint64_t kib) { return static_cast<double>(kib) / 1024.0; };
    const struct mallinfo2 heap = mallinfo2();
    std::printf("  memory                        resident %.0f MiB, peak %.0f MiB; C heap: %.0f MiB in use, %.0f MiB free"
                " but held, %.0f MiB mapped apart; %zu textures of %.0f MiB\n",
                mib(usage.residentKiB), mib(usage.peakKiB), heap.uordblks / 1048576.0, heap.fordblks / 1048576.0,
                heap.hblkhd / 1048576.0, Renderer::GetCachedTextures().size(),
                static_cast<double>(Renderer::GetCachedTextureBytes()) / 1048576.0);
    std::printf("    where it lies               anonymous %.0f MiB (heaps, stacks, the driver's textures and shaders),"
                " driver files %.0f MiB (Mesa, LLVM, GL), other files %.0f MiB, shared %.0f MiB\n",
                mib(usage.anonymousKiB), mib(usage.driverKiB), mib(usage.fileKiB), mib(usage.sharedKiB));
    std::fflush(stdout);
    return true;
}

// The peer program beside this one, for as long, under the same display.
bool RunPeer(const char* self, double seconds) {
    std::string path(self);
    path = path.substr(0, path.find_last_of('/') + 1) + "bench_idle_peer";
    const std::string argument = std::to_string(seconds);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        execl(path.c_str(), path.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        std::perror(path.c_str());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_idle needs a display (xvfb-run)\n");
        return 2;
    }
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    double load[3] = {};
    if (getloadavg(load, 3) < 1) load[0] = -1.0;
    std::printf("idle in the hub: %ld cores, load average %.1f at the start\n", cores, load[0]);
    std::fflush(stdout);
    // The game runs in a child of its own, so that its threads are gone before the peer starts.
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) _exit(RunGame(seconds) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the game did not reach the hub\n");
        return 1;
    }
    return RunPeer(argv[0], seconds) ? 0 : 1;
}
