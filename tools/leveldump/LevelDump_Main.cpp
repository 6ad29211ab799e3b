// leveldump INDEX: prints the objects of the game's level INDEX as its builders leave them, one
// tab-separated row per object (see LevelDump.h). Needs a display, as the game does.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/testing/Wendle_GameHarness.h"
#include "tools/leveldump/LevelDump.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    const long index = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || *end != '\0' || index < 0 || index > 1000) {
        std::fprintf(stderr, "usage: leveldump INDEX   (0 to 10: the game's levels in factory order)\n");
        return 2;
    }
    WendleTesting::GameHarness game;
    const std::string dump = DumpLevel(game.GetFactory(), static_cast<unsigned>(index));
    if (dump.empty()) {
        std::fprintf(stderr, "leveldump: the game has no level %ld\n", index);
        return 1;
    }
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}
