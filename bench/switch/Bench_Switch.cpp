// Level switches as a player waits through them: from the hub into every level and back, each as a
// bed's RETURN starts it (the game is told the level's number, as the bed tells it) and as leaving a
// level for the hub does, through the loading screen. For each switch: the longest frame between
// the request and the new level's first frame (the frame that builds it), the whole wait from the
// request to that frame (the loading screen's 0.22 s hold is 11 frames of the harness's fixed
// step here, so it takes only as long as those frames), and the memory resident once the new level
// stands; through OpenGL (llvmpipe under Xvfb) beside the same switches on the recording renderer,
// which loads no pixels. Each renderer runs in a child process of its own, so that each peak is its own.
// A second table shows where the resident memory lies once each level stands, as /proc/self/smaps
// lists it. Last, what the first frame that shows each of the hub's pages (the large pictures only
// hidden sprites draw) costs, beside an ordinary hub frame: the pictures are in the driver already.
//
//   bench_switch [level]      (default every level, 1 to 7; needs a display: xvfb-run -a)

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Core_String.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "game/testing/Wendle_GameHarness.h"
#include "platform/Input_Keyboard.h"
#include "platform/PAL_MemoryUsage.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_RecordingRenderer.h"
#include "scene/Engine_Sprite.h"

namespace {

constexpr unsigned kHubIndex = 2;
constexpr int kLevels = 7;
constexpr unsigned kLevel1Index = 3;  // Level1 to Level7 follow the hub in the factory

using Clock = std::chrono::steady_clock;

double MiB(uint64_t kib) { return static_cast<double>(kib) / 1024.0; }

struct Switch {
    double longestMs = 0.0;  // the longest frame of the wait: the build
    double waitMs = 0.0;     // request to the new level's first frame
    PAL::MemoryUsage memory;  // where the resident memory lies then
    int frames = 0;
    bool done = false;
};

// A hub page and the time of the first frame that shows it.
struct PageShow {
    char name[40] = {};
    double ms = 0.0;
};

struct Results {
    Switch into[kLevels];
    Switch back[kLevels];
    double peakMiB = 0.0;
    PageShow pages[16];
    int pageCount = 0;
    double hubFrameMs = 0.0;  // the median of the hub's frames with every page hidden
    bool ok = false;
};

// One frame; the recording renderer keeps every call it is given, which must not pile up over the run.
void StepFrame(WendleTesting::GameHarness& harness) {
    harness.Step();
    if (auto* recording = dynamic_cast<Renderer::RecordingRenderer*>(harness.GetGame().GetRenderer()))
        recording->ClearCalls();
}

void StepFrames(WendleTesting::GameHarness& harness, int frames) {
    for (int i = 0; i < frames; ++i) StepFrame(harness);
}

double TimeFrame(WendleTesting::GameHarness& harness) {
    const auto start = Clock::now();
    StepFrame(harness);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Pictures of at least this many texels are the pages: screens, menus and pause panels.
constexpr int64_t kPageTexels = 512 * 512;

// The hidden sprites of the level whose picture is a page, one for each picture.
std::vector<Ludora::Sprite*> HiddenPages(const Ludora::Level& level) {
    Ludora::GameObjectList objects;
    level.GetGameObjects(objects);
    std::vector<Ludora::Sprite*> pages;
    std::vector<const Renderer::ITexture*> seen;
    for (const auto& object : objects) {
        auto* sprite = dynamic_cast<Ludora::Sprite*>(object.Get());
        if (!sprite || sprite->GetVisible() || !sprite->GetEngineSprite()) continue;
        const Engine::SpriteAnimationPtr animation = sprite->GetEngineSprite()->GetAnimation(0);
        const Renderer::ITexture* texture = animation ? animation->GetTexture().Get() : nullptr;
        if (!texture || int64_t{texture->GetWidth()} * texture->GetHeight() < kPageTexels ||
            std::find(seen.begin(), seen.end(), texture) != seen.end())
            continue;
        seen.push_back(texture);
        pages.push_back(sprite);
    }
    return pages;
}

// Each hub page shown for one frame, which is timed, and hidden again; beside the median hub frame.
void TimePageShows(WendleTesting::GameHarness& harness, Results& results) {
    std::vector<double> frames;
    for (int i = 0; i < 25; ++i) frames.push_back(TimeFrame(harness));
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    results.hubFrameMs = frames[frames.size() / 2];
    for (Ludora::Sprite* sprite : HiddenPages(*harness.GetLevel())) {
        if (results.pageCount == static_cast<int>(std::size(results.pages))) break;
        PageShow& page = results.pages[results.pageCount++];
        const Renderer::TexturePtr& texture = sprite->GetEngineSprite()->GetAnimation(0)->GetTexture();
        std::snprintf(page.name, sizeof page.name, "%s", Core::GetFileName(texture->GetFileName()).c_str());
        sprite->SetVisible(true);
        page.ms = TimeFrame(harness);
        sprite->SetVisible(false);
        StepFrames(harness, 2);
    }
}

// Steps frame by frame from a request until the level of that index has drawn its first frame.
Switch Wait(WendleTesting::GameHarness& harness, unsigned index) {
    Switch result;
    const auto start = Clock::now();
    for (int frame = 0; frame < 400; ++frame) {
        const auto before = Clock::now();
        StepFrame(harness);
        const auto after = Clock::now();
        result.longestMs = std::max(result.longestMs, std::chrono::duration<double, std::milli>(after - before).count());
        ++result.frames;
        if (harness.GetLevelIndex() == index && !harness.GetGame().IsSwitchRequested()) {
            result.waitMs = std::chrono::duration<double, std::milli>(after - start).count();
            result.memory = PAL::ReadMemoryUsage();
            result.done = true;
            break;
        }
    }
    return result;
}

Results Run(bool realRenderer, int only) {
    Results results;
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    options.drawing = true;
    options.realRenderer = realRenderer;
    WendleTesting::GameHarness harness(options);
    Wendle& game = harness.GetGame();
    // The intro, the jump key (the up arrow), the hub.
    harness.Step(3);
    harness.Tap(Input::Key_Return);
    if (!harness.StepUntil([&] { return harness.GetLevelIndex() == 1 && !game.IsSwitchRequested(); }, 300)) return results;
    harness.Step(2);
    harness.Tap(Input::Key_Up);
    harness.Tap(Input::Key_Return);
    if (!harness.StepUntil([&] { return harness.GetLevelIndex() == kHubIndex && !game.IsSwitchRequested(); }, 300))
        return results;
    StepFrames(harness, 25);
    for (int number = 1; number <= kLevels; ++number) {
        if (only != 0 && number != only) continue;
        game.SetNextLevel(number);  // what the bed's RETURN does
        results.into[number - 1] = Wait(harness, kLevel1Index + static_cast<unsigned>(number - 1));
        if (!results.into[number - 1].done) return results;
        StepFrames(harness, 25);
        game.SetNextLevel(0);  // what leaving the level for the hub does
        results.back[number - 1] = Wait(harness, kHubIndex);
        if (!results.back[number - 1].done) return results;
        StepFrames(harness, 25);
    }
    results.peakMiB = MiB(PAL::ReadMemoryUsage().peakKiB);
    if (realRenderer) TimePageShows(harness, results);
    results.ok = true;
    return results;
}

// Runs one renderer's switches in a child and hands back what it measured.
bool RunInChild(bool realRenderer, int only, Results& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeEnds[0]);
        const Results results = Run(realRenderer, only);
        const ssize_t written = write(pipeEnds[1], &results, sizeof results);
        _exit(written == static_cast<ssize_t>(sizeof results) && results.ok ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&out);
    for (ssize_t n; got < sizeof out && (n = read(pipeEnds[0], bytes + got, sizeof out - got)) > 0;)
        got += static_cast<std::size_t>(n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == sizeof out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PrintRow(const char* what, const Switch& recording, const Switch& opengl) {
    std::printf("  %-16s %8.0f ms %8.0f ms %6.0f MiB  | %8.0f ms %8.0f ms %6.0f MiB  (%d frames)\n", what,
                recording.longestMs, recording.waitMs, MiB(recording.memory.residentKiB), opengl.longestMs, opengl.waitMs,
                MiB(opengl.memory.residentKiB), opengl.frames);
}

void PrintMemoryRow(const char* what, const Switch& recording, const Switch& opengl) {
    const PAL::MemoryUsage& m = opengl.memory;
    std::printf("  %-16s %9.0f %9.0f %9.0f %9.0f %9.0f  | %9.0f %9.0f\n", what, MiB(m.residentKiB), MiB(m.anonymousKiB),
                MiB(m.driverKiB), MiB(m.fileKiB), MiB(m.sharedKiB), MiB(recording.memory.residentKiB),
                MiB(recording.memory.anonymousKiB));
}

}  // namespace

int main(int argc, char** argv) {
    const int only = argc > 1 ? std::atoi(argv[1]) : 0;
    if (only < 0 || only > kLevels) {
        std::fprintf(stderr, "no level %d (1 to 7, or none for every level)\n", only);
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_switch needs a display (xvfb-run)\n");
        return 2;
    }
    double load[3] = {};
    if (getloadavg(load, 3) < 1) load[0] = -1.0;
    std::printf("level switches: %ld cores, load average %.1f at the start\n", sysconf(_SC_NPROCESSORS_ONLN), load[0]);
    std::fflush(stdout);
    Results recording, opengl;
    if (!RunInChild(false, only, recording) || !RunInChild(true, only, opengl)) {
        std::fprintf(stderr, "a switch did not finish\n");
        return 1;
    }
    std::printf("  %-16s %32s  | %32s\n", "", "recording renderer (no pixels)", "OpenGL");
    std::printf("  %-16s %11s %11s %10s  | %11s %11s %10s\n", "", "build frame", "to 1st frame", "resident",
                "build frame", "to 1st frame", "resident");
    double longestInto = 0.0, longestBack = 0.0;
    for (int number = 1; number <= kLevels; ++number) {
        if (only != 0 && number != only) continue;
        const std::string into = "hub -> Level" + std::to_string(number);
        PrintRow(into.c_str(), recording.into[number - 1], opengl.into[number - 1]);
        PrintRow("  -> hub", recording.back[number - 1], opengl.back[number - 1]);
        longestInto = std::max(longestInto, opengl.into[number - 1].longestMs);
        longestBack = std::max(longestBack, opengl.back[number - 1].longestMs);
    }
    std::printf("  resident once the level stands, MiB (anonymous: heaps, stacks and the driver's textures and\n"
                "  shaders; driver: the files of Mesa, LLVM and GL; files: every other file mapped)\n");
    std::printf("  %-16s %9s %9s %9s %9s %9s  | %9s %9s\n", "OpenGL:", "resident", "anonymous", "driver", "files",
                "shared", "recording", "anonymous");
    for (int number = 1; number <= kLevels; ++number) {
        if (only != 0 && number != only) continue;
        const std::string into = "hub -> Level" + std::to_string(number);
        PrintMemoryRow(into.c_str(), recording.into[number - 1], opengl.into[number - 1]);
        PrintMemoryRow("  -> hub", recording.back[number - 1], opengl.back[number - 1]);
    }
    std::printf("  OpenGL: longest build frame %.0f ms into a level, %.0f ms back into the hub\n", longestInto, longestBack);
    std::printf("  peak resident: recording renderer %.0f MiB, OpenGL %.0f MiB\n", recording.peakMiB, opengl.peakMiB);
    std::printf("  OpenGL: the first frame showing each hub page, beside a hub frame of %.1f ms:", opengl.hubFrameMs);
    for (int i = 0; i < opengl.pageCount; ++i)
        std::printf("%s %s %.1f ms", i % 4 == 0 ? "\n   " : ",", opengl.pages[i].name, opengl.pages[i].ms);
    std::printf("\n");
    if (getloadavg(load, 3) >= 1) std::printf("  load average %.1f at the end\n", load[0]);
    return 0;
}
