// Writes seeds of the save-game fuzz target: saves of a furnished game (a level sound and a jukebox
// track playing, a HUD form open, a level script with its managed object), one of them with objects
// riding on each other. Usage: lud_make_save_seeds <fuzz/corpus folder> (under a display).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/tests/Ludora_FurnishedGame.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/fuzz_save_game/";
    Ludora::Testing::FurnishedGame game;
    game.Harness().Step(3);
    bool written = Write(folder + "furnished", game.Store());

    Ludora::Layer* layer = game.GetGame().GetCurrentLevel()->GetLayer(0);
    Ludora::GameObject* riders[3];
    for (Ludora::GameObject*& rider : riders) {
        rider = LUD_NEW Ludora::GameObject();
        layer->AddGameObject(rider);
    }
    riders[0]->Mount(riders[1]);
    riders[1]->Mount(riders[2]);
    game.Harness().Step();
    written = Write(folder + "furnished-mounts", game.Store()) && written;
    if (!written) std::fprintf(stderr, "%s: could not write into %s\n", argv[0], folder.c_str());
    return written ? 0 : 1;
}
