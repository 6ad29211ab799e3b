// gameshots FOLDER: the screen tour. Plays the whole game by its routes under the OpenGL renderer and
// writes a PNG of every screen on the way into FOLDER, numbered in the order the player meets them
// ("000-intro-1.png" ... "042-level1-play-03.png" ...), and prints each picture's path. What a screen
// must never show (the checks of the whole-game test) is reported on stderr as it is found. Walking in the
// hub is pictured every second ("hub-walk-07"). Level1 is
// pictured once more at its start with the collision data of the player's layer and its sprites shown.
// Needs a display (Xvfb works); the pictures are of the build's generated resources.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Ludora_Level.h"
#include "game/testing/Wendle_ScreenChecks.h"
#include "game/testing/Wendle_ScreenTour.h"
#include "render/Renderer_Frame.h"

namespace {

using WendleTesting::ScreenTour;

// The hub pictured every second of walking in it.
constexpr int32_t kHubWalkInterval = 50;
namespace Checks = WendleTesting::ScreenChecks;

void Report(const std::string& shot, const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) std::fprintf(stderr, "gameshots: %s: %s\n", shot.c_str(), fault.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gameshots FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        std::fprintf(stderr, "gameshots: could not make %s: %s\n", folder.c_str(), made.message().c_str());
        return 1;
    }
    int failures = 0;
    ScreenTour* running = nullptr;
    const auto onShot = [&](const ScreenTour::Shot& shot) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d-", shot.index);
        const std::string path = folder + "/" + number + shot.name + ".png";
        if (!shot.picture || !Renderer::WritePng(Renderer::ToImage(*shot.picture), path)) {
            std::fprintf(stderr, "gameshots: could not write %s\n", path.c_str());
            ++failures;
            return;
        }
        std::printf("%s\n", path.c_str());
        if (const Ludora::Level* level = running->Harness().GetLevel())
            Report(shot.name, Checks::ScreenFaults(*level, running->Harness().GetLevelIndex(), shot));
    };
    ScreenTour tour({.collisionDataIn = 1, .hubWalkInterval = kHubWalkInterval, .onShot = onShot});
    running = &tour;
    bool played = tour.IntoTheHub() && tour.HubPages();
    for (int32_t level = 1; played && level <= Wendle::kLevelCount; ++level) played = tour.PlayLevel(level);
    if (!played) {
        std::fprintf(stderr, "gameshots: the tour stopped: %s\n", tour.GetFailure().c_str());
        ++failures;
    }
    for (const std::string& fault : tour.GetFrameFaults()) std::fprintf(stderr, "gameshots: %s\n", fault.c_str());
    for (const std::string& gap : tour.GetBackdropGaps())
        std::fprintf(stderr, "gameshots: the view reaches past the backdrop: %s\n", gap.c_str());
    std::fprintf(stderr, "gameshots: %d pictures in %d frames\n", tour.GetShotCount(), tour.GetFrames());
    return failures == 0 ? 0 : 1;
}
